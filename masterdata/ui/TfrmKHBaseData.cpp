/*
 * Runs one window over ten customer code lists from a single table of descriptions. Each entry of
 * khCodeLists becomes a type box item, a RecordPage and an editor factory in the constructor, so a
 * list's position is the index shared by the box, the page stack and m_pageList. Buttons and popup
 * items both end in the click methods, which pass the work to currentPage. showPage keeps box and
 * page in step and has a page read on its first showing; IniForm must run to bring up the first
 * one, since the constructor refreshes no page.
 */
#include "masterdata/ui/TfrmKHBaseData.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "masterdata/ui/RecordPage.h"
#include "platform/grid/DataGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolvex {

// Built on the first call and kept for the life of the program, so the returned reference and the
// char pointers inside stay valid. Texts are stored untranslated; QT_TRANSLATE_NOOP only marks
// them for extraction. The context named here must match the one in the later translate call:
// TfrmKHBaseData for item and page, KHCodeEditor for labels, editor caption and failure text. With
// a different context the lookup would find no translation and show the source text.
const QList<KHCodeList> &khCodeLists()
{
    // Values are positional, in the field order of KHCodeList. codeField and codeLabel are null
    // together for a list of names only. A null editorName, as in the first entry, means
    // KHCodeEditor is not used for that list, which is why its labels, editor caption and failure
    // text can be null too.
    static const QList<KHCodeList> lists{
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "客户等级"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "客 户 等 级"),
         "JBClientLevel", "ClientLevelNo", "LevelCode", nullptr, "LevelName", nullptr, nullptr, nullptr, nullptr},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "客户来源"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "客 户 来 源"),
         "KHBSourece", "KHSoureceNo", "KHSoureceCode", QT_TRANSLATE_NOOP("KHCodeEditor", "来源编号"),
         "KHSoureceName", QT_TRANSLATE_NOOP("KHCodeEditor", "来源名称"), "frmClientSoureEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "客户来源编辑"), QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "客户状态"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "客 户 状 态"),
         "KHBStatus", "KHStatusNo", "KHStatusCode", QT_TRANSLATE_NOOP("KHCodeEditor", "状态编号"), "KHStatusNAme",
         QT_TRANSLATE_NOOP("KHCodeEditor", "状态名称"), "frmClientStatusEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "客户状态编辑"), QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "客户类型"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "客户类型"),
         "KHBClientKind", "ClientKindNo", nullptr, nullptr, "ClientKindName",
         QT_TRANSLATE_NOOP("KHCodeEditor", "客户类型名称"), "frmCllientKindEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "客户类型编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号或名称")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "行业类型"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "行业类型"),
         "KHBIndustry", "IndustryNo", nullptr, nullptr, "IndustryName",
         QT_TRANSLATE_NOOP("KHCodeEditor", "信用等级名称"), "frmIndustryEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "信用等级编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号或名称")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "信用等级"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "信用等级"),
         "KHBCreditLevel", "CreditNo", nullptr, nullptr, "CreaditNAme",
         QT_TRANSLATE_NOOP("KHCodeEditor", "信用等级名称"), "frmCreditLevelEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "信用等级编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号或名称")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "联系方式"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "联 系 方 式"),
         "KHContactMeans", "CMeansNo", nullptr, nullptr, "CMeansName",
         QT_TRANSLATE_NOOP("KHCodeEditor", "联系方式名称"), "frmContactMeansEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "联系方式编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号或名称")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "联系性质"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "联 系 性 质"),
         "KHContactKind", "CKindNo", nullptr, nullptr, "CKindNAme", QT_TRANSLATE_NOOP("KHCodeEditor", "联系性质名称"),
         "frmContactKindEdit", QT_TRANSLATE_NOOP("KHCodeEditor", "联系性质编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号或名称")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "机会等级"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "机 会 等 级"),
         "KHBChanceLevel", "ChanceLevelNo", nullptr, nullptr, "ChanceLeveName",
         QT_TRANSLATE_NOOP("KHCodeEditor", "机会等级名称"), "frmSaleChanceLevelEdit",
         QT_TRANSLATE_NOOP("KHCodeEditor", "销售机会等级编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号或名称")},
        {QT_TRANSLATE_NOOP("TfrmKHBaseData", "回访类型"), QT_TRANSLATE_NOOP("TfrmKHBaseData", "回 访 类 型"),
         "KHBInterviewType", "InteviewTypeNo", nullptr, nullptr, "InteviewTypeName",
         QT_TRANSLATE_NOOP("KHCodeEditor", "回访类型名称"), "frmInterviewType",
         QT_TRANSLATE_NOOP("KHCodeEditor", "客户回访类型编辑"),
         QT_TRANSLATE_NOOP("KHCodeEditor", "保存失败，已存在相同编号")},
    };
    return lists;
}

// Joins a fixed prefix to the table name, so KHBStatus gives KHB_KHBStatus. Renaming a table in
// khCodeLists therefore also changes the statement its page asks for.
QString khCodeListDataNo(const KHCodeList &list) { return QStringLiteral("KHB_") + QString::fromLatin1(list.table); }

// ---------------------------------------------------------------------------

KHCodeEditor::KHCodeEditor(const KHCodeList &list, QWidget *parent)
    : MasterEditor(parent, QString::fromLatin1(list.editorName),
                   QCoreApplication::translate("KHCodeEditor", list.editorCaption)),
      m_list(list)
{
    // Builds the form from the list's description, with the required fields gathered along the way
    // and handed over once at the end. The field names double as the keys of the required rules,
    // so a rule has to use the same name as the input it belongs to.
    FormBuilder f(pnlBody(), 1);
    QList<Required> required;
    // codeLabel is read only inside this branch, so a list without a code may leave it null.
    // KHBStatus ends up with two required fields, code and name; KHBClientKind with the name
    // alone.
    if (list.codeField) {
        addText(f, QCoreApplication::translate("KHCodeEditor", list.codeLabel), QString::fromLatin1(list.codeField));
        required.append({QString::fromLatin1(list.codeField), tr("编号不能为空")});
    }
    addText(f, QCoreApplication::translate("KHCodeEditor", list.nameLabel), QString::fromLatin1(list.nameField));
    required.append({QString::fromLatin1(list.nameField), tr("名称不能为空")});
    // The memo gets no entry in the required list, so it may stay empty.
    addMemo(f, tr("备  注"), QStringLiteral("Memo"), 1);
    f.addStretch();
    setRequired(required);
    useOwnSave(true);
}

// Uses the list's own wording, since some lists report a duplicate code and others a duplicate
// code or name. The one entry with a null text also has a null editorName and so does not reach
// this class.
QString KHCodeEditor::saveFailureText() const
{
    return QCoreApplication::translate("KHCodeEditor", m_list.failureText);
}

// ---------------------------------------------------------------------------

TfrmKHBaseData::TfrmKHBaseData(QWidget *parent) : TfrmRootMDI(parent)
{
    setObjectName(QStringLiteral("frmKHBaseData"));
    setWindowTitle(tr("客户基础数据"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("suicmbDataType"));
    m_type->setEditable(false);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcData"));
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("suipopData"));

    // Each pass adds one item, one page and one m_pageList entry. Skipping a list in just one of
    // the three would shift the later indexes and show the wrong page for a chosen type.
    for (const KHCodeList &list : khCodeLists()) {
        m_type->addItem(QCoreApplication::translate("TfrmKHBaseData", list.item));
        RecordPageSpec spec;
        spec.caption = QCoreApplication::translate("TfrmKHBaseData", list.page);
        spec.dataNo = khCodeListDataNo(list);
        spec.table = QString::fromLatin1(list.table);
        spec.key = QString::fromLatin1(list.key);
        spec.word = QCoreApplication::translate("TfrmKHBaseData", list.item);
        if (list.editorName) {
            // The description is captured by value, so the factory does not depend on the loop
            // variable when the page calls it later. The page decides when an editor is made and
            // passes in its owner.
            spec.makeEditor = [list](QWidget *owner) -> TfrmRootSet * { return new KHCodeEditor(list, owner); };
        } else {
            // The customer level list has an editor window of its own, created by name through the
            // registry. That name has to be registered before the editor is asked for; the cast
            // gives null if the created window is no TfrmRootSet.
            spec.makeEditor = [](QWidget *owner) -> TfrmRootSet * {
                return qobject_cast<TfrmRootSet *>(
                    WindowRegistry::instance().create(QStringLiteral("TfrmClientLevelEdit"), owner));
            };
        }
        auto *page = new RecordPage(*this, spec, m_pages);
        m_pages->addWidget(page);
        m_pageList << page;
        // One menu serves all pages. The position arrives in grid coordinates and must be mapped
        // to the screen before the popup opens. The menu's actions work on currentPage, which is
        // this page, as the stack shows one page at a time.
        connect(page->grid(), &QWidget::customContextMenuRequested, this,
                [this, page](const QPoint &pos) { m_popup->popup(page->grid()->mapToGlobal(pos)); });
    }

    // The action is returned so that a caller can keep it; only the delete item is kept, because
    // deleteClick needs its text.
    auto addItem = [this](const QString &text, const char *name, void (TfrmKHBaseData::*slot)()) {
        QAction *a = m_popup->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    addItem(tr("新增"), "NAdd", &TfrmKHBaseData::addClick);
    addItem(tr("修改"), "NEdit", &TfrmKHBaseData::editClick);
    m_deleteItem = addItem(tr("删除"), "NDelete", &TfrmKHBaseData::deleteClick);
    addItem(tr("打开"), "NOpen", &TfrmKHBaseData::openClick);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("选择编辑的数据类型"), this));
    top->addWidget(m_type);
    top->addStretch();
    // The slot is a template parameter because each lambda passed in has its own type.
    auto button = [this, top](const QString &text, const char *name, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        top->addWidget(b);
    };
    button(tr("新 增"), "suibtAdd", [this] { addClick(); });
    button(tr("修 改"), "suibtEdit", [this] { editClick(); });
    button(tr("删 除"), "suibtDelete", [this] { deleteClick(); });
    button(tr("退 出"), "suibtQuit", [this] { close(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    // activated is sent for a choice made by the user and not for setCurrentIndex, so showPage can
    // move the box without being called again.
    connect(m_type, &QComboBox::activated, this, &TfrmKHBaseData::showPage);
}

// The explicit showPage call is needed because setCurrentIndex does not send activated. Without it
// the first page would stay unread.
void TfrmKHBaseData::IniForm()
{
    TfrmRootMDI::IniForm();
    m_type->setCurrentIndex(0);
    showPage(0);
}

// Null when the stack has no current page; the click methods test for that and then do nothing.
RecordPage *TfrmKHBaseData::currentPage() const { return qobject_cast<RecordPage *>(m_pages->currentWidget()); }

// An index outside the list, including -1, yields a null page and changes nothing. With ten lists,
// showPage(9) shows the last page and showPage(10) returns at once.
void TfrmKHBaseData::showPage(int index)
{
    RecordPage *page = m_pageList.value(index);
    if (!page)
        return;
    // Matters for callers other than the type box, where the box still shows the former type.
    if (m_type->currentIndex() != index)
        m_type->setCurrentIndex(index);
    m_pages->setCurrentWidget(page);
    // A page is read once; saves read it again.
    if (!page->isLoaded())
        page->refresh();
}

void TfrmKHBaseData::addClick()
{
    if (RecordPage *p = currentPage())
        p->addRecord();
}

void TfrmKHBaseData::editClick()
{
    if (RecordPage *p = currentPage())
        p->editRecord();
}

void TfrmKHBaseData::openClick()
{
    if (RecordPage *p = currentPage())
        p->openRecord();
}

// Passes on the menu item's caption, so a delete started from the button, whose own caption is
// spaced out, uses the same word as one started from the menu.
void TfrmKHBaseData::deleteClick()
{
    if (RecordPage *p = currentPage())
        p->deleteRecord(m_deleteItem->text());
}

// Has to run before the window is asked for by this name.
void registerKHBaseData()
{
    WindowRegistry::instance().registerWindow<TfrmKHBaseData>(QStringLiteral("TfrmKHBaseData"));
}

} // namespace tolvex
