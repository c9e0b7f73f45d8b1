#include "masterdata/ui/TfrmClientManage.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "shared/Edition.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/ClientRecordRules.h"
#include "masterdata/ui/BaseEditors.h"
#include "masterdata/ui/ClientEditors.h"
#include "masterdata/ui/RecordPage.h"
#include "masterdata/ui/TfrmShareClient.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {

TfrmMain *crmMainWindow()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (auto *m = qobject_cast<TfrmMain *>(w))
            return m;
    return nullptr;
}

template <typename Editor>
std::function<TfrmRootSet *(QWidget *)> editorOf()
{
    return [](QWidget *owner) -> TfrmRootSet * { return new Editor(owner); };
}

} // namespace

TfrmClientManage::TfrmClientManage(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmClientManage"), tr("客户进程管理"))
{
    setMDataSQL(QStringLiteral("SQLClient"));
    setMTableName(QStringLiteral("JBClient"));
    setBTableKey(QStringLiteral("ClientNo"));
    setTypeTree(QStringLiteral("JBClientType"));
    setRootSetForm(new TfrmClientEdit(this));

    const struct
    {
        const char *caption;
        const char *dataNo;
        const char *table;
        const char *key;
        const char *word;
        std::function<TfrmRootSet *(QWidget *)> editor;
    } pages[] = {
        {QT_TR_NOOP("联 系 记 录"), "KH_SQLContact", "KHContact", "ContactNo", QT_TR_NOOP("联系记录"),
         editorOf<TfrmContactEdit>()},
        {QT_TR_NOOP("联 系 人"), "KH_SQLContactMan", "KHContactMan", "LinkManNo", QT_TR_NOOP("联系人"),
         editorOf<TfrmContactManEdit>()},
        {QT_TR_NOOP("销 售 机 会"), "KH_SQLSaleChance", "KHSaleChance", "SaleChanceNo", QT_TR_NOOP("销售机会"),
         editorOf<TfrmKHSaleChance>()},
        {QT_TR_NOOP("服 务 记 录"), "KH_SQLSever", "KHServer", "KHSeverNo", QT_TR_NOOP("服务记录"),
         editorOf<TfrmKHServer>()},
        {QT_TR_NOOP("回 访 记 录"), "KH_SQLInterview", "KHInterview", "InteviewNo", QT_TR_NOOP("回访记录"),
         editorOf<TfrmKHInterview>()},
        {QT_TR_NOOP("相 关 合 同"), "KH_SQLCompact", "KHCompact", "CompactNo", QT_TR_NOOP("相关合同"),
         editorOf<TfrmKHCompact>()},
        {QT_TR_NOOP("终 止 客 户"), "KH_SQLStop", "KHStop", "StopNo", QT_TR_NOOP("终止合作"),
         editorOf<TfrmKHStop>()},
        {QT_TR_NOOP("经手人变更记录"), "KH_SQLOPChange", "KHOPChange", "KHOPChangeNo", "", {}},
    };
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcRecords"));
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("suipopRecord"));
    for (const auto &p : pages) {
        RecordPageSpec spec;
        spec.caption = tr(p.caption);
        spec.dataNo = QString::fromLatin1(p.dataNo);
        spec.table = QString::fromLatin1(p.table);
        spec.key = QString::fromLatin1(p.key);
        spec.word = *p.word ? tr(p.word) : QString();
        spec.makeEditor = p.editor;
        auto *page = new RecordPage(*this, spec, m_tabs);
        page->setEditorPreparation([this](TfrmRootSet &e) {
            if (auto *c = qobject_cast<TfrmRootClientSet *>(&e))
                c->setClientNo(currentClientNo());
        });
        const QString table = spec.table;
        const QString key = spec.key;
        page->setDeleter([table, key](const QVariant &k) { deleteClientRecord(mainConnection(), table, key, k); });
        connect(page->grid(), &QWidget::customContextMenuRequested, this,
                [this, page](const QPoint &pos) { m_popup->popup(page->grid()->mapToGlobal(pos)); });
        m_tabs->addTab(page, spec.caption);
        m_pages << page;
    }
    auto addItem = [this](const char *name, void (TfrmClientManage::*slot)()) {
        QAction *a = m_popup->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    addItem("NAdd", &TfrmClientManage::addClick);
    addItem("NEdit", &TfrmClientManage::editClick);
    addItem("NDelete", &TfrmClientManage::deleteClick);
    addItem("NOpen", &TfrmClientManage::openClick);
    pageAction("NOpen")->setText(tr("打开"));
    updateMenuCaptions();

    QAction *share = suiDetailMenu()->addAction(tr("共享客户"));
    share->setObjectName(QStringLiteral("NShareClient"));
    QAction *move = suiDetailMenu()->addAction(tr("移交客户"));
    move->setObjectName(QStringLiteral("NMoveClient"));
    connect(share, &QAction::triggered, this, [this] { shareClick(); });
    connect(move, &QAction::triggered, this, [this] { moveClick(); });

    // A new client only under a type without children.
    QAction *add = action(QStringLiteral("bAdd"));
    disconnect(add, &QAction::triggered, this, nullptr);
    connect(add, &QAction::triggered, this, &TfrmClientManage::addClientClick);

    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->addWidget(m_tabs, 1);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        updateMenuCaptions();
        refreshActivePage();
    });
    connect(dtsBaseData(), &DataSet::currentRowChanged, this, [this] { refreshActivePage(); });
    connect(dtsBaseData(), &DataSet::dataReset, this, [this] { refreshActivePage(); });
}

QAction *TfrmClientManage::pageAction(const char *name) const
{
    return m_popup->findChild<QAction *>(QString::fromLatin1(name));
}

RecordPage *TfrmClientManage::activePage() const { return qobject_cast<RecordPage *>(m_tabs->currentWidget()); }

void TfrmClientManage::IniForm()
{
    MasterList::IniForm();
    if (QTreeWidgetItem *root = tvBaseType()->topLevelItem(0))
        tvBaseType()->setCurrentItem(root);
    m_tabs->setCurrentIndex(0);
    refreshActivePage();
}

QString TfrmClientManage::currentClientNo() const
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty())
        return {};
    return ds->value(QStringLiteral("ClientNo")).toString();
}

void TfrmClientManage::updateMenuCaptions()
{
    RecordPage *page = activePage();
    const QString word = page ? page->spec().word : QString();
    pageAction("NAdd")->setText(tr("新增") + word);
    pageAction("NEdit")->setText(tr("修改") + word);
    pageAction("NDelete")->setText(tr("删除") + word);
}

void TfrmClientManage::refreshActivePage()
{
    RecordPage *page = activePage();
    if (!page || !isInitialised())
        return;
    page->setCondition(QStringLiteral("a.ClientNo = :PageClient"), {{QStringLiteral("PageClient"), currentClientNo()}});
    page->refresh();
}

void TfrmClientManage::addClick()
{
    RecordPage *page = activePage();
    if (!page || page->isReadOnly())
        return;
    if (session().strOrgDptNo.isEmpty()) {
        ShowHintMsg(tr("请在本单位信息中设置机构标志"), this);
        return;
    }
    if (currentClientNo().isEmpty())
        return;
    page->addRecord();
}

void TfrmClientManage::editClick()
{
    if (RecordPage *page = activePage())
        page->editRecord();
}

void TfrmClientManage::openClick()
{
    if (RecordPage *page = activePage())
        page->openRecord();
}

void TfrmClientManage::deleteClick()
{
    if (RecordPage *page = activePage())
        page->deleteRecord(pageAction("NDelete")->text());
}

void TfrmClientManage::addClientClick()
{
    QTreeWidgetItem *node = tvBaseType()->currentItem();
    if (node && node->childCount() > 0 && currentEdition() != Edition::English) {
        ShowHintMsg(tr("只能在最后一级增加！ "), this);
        return;
    }
    bAddExecute();
}

ClientChangeWindow *TfrmClientManage::openChangeWindow(const QString &className)
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty())
        return nullptr;
    const QString code = ds->value(QStringLiteral("ClientCode")).toString();
    QWidget *w = nullptr;
    if (TfrmMain *main = crmMainWindow()) {
        w = main->openWindow(className, OpenMode::MdiSingle);
    } else {
        w = WindowRegistry::instance().create(className, nullptr);
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
        }
    }
    auto *window = qobject_cast<ClientChangeWindow *>(w);
    if (!window)
        return nullptr;
    window->showClient(code);
    window->showNormal();
    return window;
}

ClientChangeWindow *TfrmClientManage::shareClick() { return openChangeWindow(QStringLiteral("TfrmShareClient")); }

ClientChangeWindow *TfrmClientManage::moveClick()
{
    bool admin = false;
    try {
        admin = IsAdminUser(mainConnection(), session().strUserCode);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return nullptr;
    }
    if (admin) {
        ShowHintMsg(tr("系统管理员不能移交客户，请共享客户！"), this);
        return nullptr;
    }
    return openChangeWindow(QStringLiteral("TfrmMoveClient"));
}

void registerClientManage()
{
    WindowRegistry::instance().registerWindow<TfrmClientManage>(QStringLiteral("TfrmClientManage"));
}

} // namespace tolvex
