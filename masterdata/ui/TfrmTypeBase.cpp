/*
 * Runs the dialogs that maintain a tree of types held in one database table, and lets another
 * window pick a node from it. A TypeTreeSpec supplies table, fields and captions, so the same code
 * serves different tables. Adding and editing share one reused editor, whose public fields carry
 * the parent or key in and the saved name and key out. Saving and deleting go through rule
 * functions, and the dialogs turn their results into messages. PickType opens the tree in picker
 * mode and reads the choice from its Return fields.
 */
#include "masterdata/ui/TfrmTypeBase.h"

#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/TypeTreeItems.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "platform/grid/GridExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace tolvex {

namespace {

QString trTree(const char *text) { return QCoreApplication::translate("TypeTree", text); }

void hint(const QString &text, QWidget *parent, const QString &title)
{
    showMessage(MessageIcon::Information, title, text, parent);
}

// Holds the replacement for the picker dialog in one function-local object that setTypePickStep
// and PickType share. It starts as an empty std::function, which tests false and leaves PickType
// on its normal path.
TypePickStep &pickStep()
{
    static TypePickStep step;
    return step;
}

} // namespace

// ---------------------------------------------------------------------------
// Editor

TfrmTypeEdit::TfrmTypeEdit(const TypeTreeSpec &spec, QWidget *parent) : TfrmRootDialog(parent), m_spec(spec)
{
    // Dropping the first character turns a class name TfrmX into the object name frmX. The spec is
    // kept by reference, so it has to outlive the dialog.
    setObjectName(QString::fromLatin1(spec.editorClass).mid(1));
    setWindowTitle(trTree(spec.editorCaption));
    auto *form = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtCode"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    // Account subjects alone get a memo box. For other kinds m_memo stays null, so later uses test
    // it first.
    if (spec.kind == TypeTreeKind::AccountObj) {
        form->addRow(tr("科目编号"), m_code);
        form->addRow(tr("科目名称"), m_name);
        m_memo = new QPlainTextEdit(this);
        m_memo->setObjectName(QStringLiteral("edtMemo"));
        form->addRow(tr("科目注释"), m_memo);
    } else {
        form->addRow(tr("类别编号"), m_code);
        form->addRow(tr("类别名称"), m_name);
    }
    m_save = new QPushButton(tr("保存"), this);
    m_save->setObjectName(QStringLiteral("btSave"));
    m_quit = new QPushButton(tr("退出"), this);
    m_quit->setObjectName(QStringLiteral("btQuit"));
    for (QPushButton *b : {m_save, m_quit})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_quit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &TfrmTypeEdit::btSaveClick);
    connect(m_quit, &QPushButton::clicked, this, &TfrmTypeEdit::close);
}

void TfrmTypeEdit::IniForm()
{
    TfrmRootDialog::IniForm();
    // The dialog is reused between rows, so results and texts of the previous use have to go
    // first. An empty NameVaule or SavedKey tells the tree that nothing was saved.
    NameVaule.clear();
    SavedKey.clear();
    m_code->clear();
    m_name->clear();
    if (m_memo)
        m_memo->clear();
    if (EditKey.isEmpty())
        return;
    try {
        // Table and field names are placed into the text from the spec, while the key is bound as
        // a parameter. With hasMemo the columns are code, name, Memo, so the memo is value(2); an
        // editor with a memo box needs a spec with hasMemo set.
        const QString memo = m_spec.hasMemo ? QStringLiteral(", Memo") : QString();
        QSqlQuery q = connection().exec(QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %5 = :Key")
                                            .arg(QString::fromLatin1(m_spec.codeField),
                                                 QString::fromLatin1(m_spec.nameField), memo,
                                                 QString::fromLatin1(m_spec.table),
                                                 QString::fromLatin1(m_spec.keyField)),
                                        {{QStringLiteral("Key"), EditKey}});
        if (q.next()) {
            m_code->setText(q.value(0).toString());
            m_name->setText(q.value(1).toString());
            if (m_memo)
                m_memo->setPlainText(q.value(2).toString());
        }
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
}

// Saves the boxes as a new row below ParentId when EditKey is empty, otherwise as a change of that
// row. A database error or a refusal leaves the dialog open for another try and sets no result
// fields.
void TfrmTypeEdit::btSaveClick()
{
    TypeRecord rec{m_code->text(), m_name->text(), m_memo ? m_memo->toPlainText() : QString()};
    TypeSaveResult r;
    try {
        r = EditKey.isEmpty() ? SaveNewType(connection(), m_spec, ParentId, rec)
                              : SaveTypeChange(connection(), m_spec, EditKey, rec);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("保存失败") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    // Copied back before the result is tested, so the box shows the code as it stands in rec after
    // the call, for a refusal too.
    m_code->setText(rec.code);
    if (!r.ok()) {
        ShowHintMsg(r.message, this);
        if (r.focus == QLatin1String("code"))
            m_code->setFocus();
        else if (r.focus == QLatin1String("name"))
            m_name->setFocus();
        return;
    }
    // The tree reads these two after the modal call returns, and puts the name from rec on the
    // node.
    SavedKey = r.key;
    NameVaule = rec.name;
    accept();
}

// ---------------------------------------------------------------------------
// Tree

TfrmTypeBase::TfrmTypeBase(const TypeTreeSpec &spec, QWidget *parent) : TfrmRootDialog(parent), m_spec(spec)
{
    setObjectName(QString::fromLatin1(spec.className).mid(1));
    setWindowTitle(trTree(spec.caption));
    resize(460, 420);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvType"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *panel = new QVBoxLayout;
    struct Button
    {
        const char *name;
        const char *action;
        const char *caption;
    };
    const Button buttons[] = {{"btAdd", "bAdd", QT_TR_NOOP("新 增")},
                              {"btEdit", "bEdit", QT_TR_NOOP("修  改")},
                              {"btDelete", "bDeleteOrder", QT_TR_NOOP("删   除")},
                              {"btExport", "bExport", QT_TR_NOOP("导   出")},
                              {"btQuit", "bQuit", QT_TR_NOOP("退   出")}};
    for (const Button &b : buttons) {
        QAction *a = action(QString::fromLatin1(b.action));
        a->setText(tr(b.caption));
        auto *pb = new QPushButton(a->text(), this);
        pb->setObjectName(QString::fromLatin1(b.name));
        pb->setAutoDefault(false);
        // A click goes through the action, and the action's enabled state is copied back to the
        // button. Disabling an action in IniOperatorRight therefore greys out its button as well.
        connect(pb, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, pb, [pb, a] { pb->setEnabled(a->isEnabled()); });
        panel->addWidget(pb);
    }
    panel->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(panel);

    connect(action(QStringLiteral("bAdd")), &QAction::triggered, this, &TfrmTypeBase::bAddExecute);
    connect(action(QStringLiteral("bEdit")), &QAction::triggered, this, &TfrmTypeBase::bEditExecute);
    connect(action(QStringLiteral("bDeleteOrder")), &QAction::triggered, this, &TfrmTypeBase::bDeleteOrderExecute);
    connect(action(QStringLiteral("bExport")), &QAction::triggered, this, &TfrmTypeBase::bExportExecute);
    connect(action(QStringLiteral("bQuit")), &QAction::triggered, this, &TfrmTypeBase::close);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { ReturnSelectedType(); });

    // A new tree dialog forgets the last choice.
    ReturnTypeNo.clear();
    session().SelectedTypeNo.clear();
    session().SelectedTypeName.clear();
}

TfrmTypeBase::~TfrmTypeBase() = default;

TfrmTypeEdit *TfrmTypeBase::createEditor() { return new TfrmTypeEdit(m_spec, this); }

TfrmTypeEdit *TfrmTypeBase::TypeEdit()
{
    // Built on demand because createEditor is virtual: called from the constructor it would reach
    // this class's version, not a subclass's. m_editor is a QPointer, so an editor destroyed in
    // the meantime is made anew.
    if (!m_editor)
        m_editor = createEditor();
    return m_editor;
}

// In maintenance mode the base class decides the rights. In picker mode they are read here and
// applied action by action, so setPickerMode has to be called before this runs.
void TfrmTypeBase::IniOperatorRight()
{
    if (!m_picker) {
        TfrmRootDialog::IniOperatorRight();
        return;
    }
    // A picker serves the window that opened it: it never closes for want of
    // the view right, while adding, changing and deleting keep their rights.
    OpNoViewRight = 0;
    WindowRights w;
    try {
        w = decideWindowRights(connection(), rightsModuleNo(), session().strUserNo, session().strUserCode,
                               session().strUserName);
    } catch (const DbError &) {
        w = WindowRights{};
    }
    if (w.unrestricted)
        return;
    // A controlled action that is not granted is disabled and tagged 0, a granted one enabled and
    // tagged 1. Other actions keep their state.
    for (const QString &name : rightsControlledActions()) {
        const bool granted = w.grantedActions.contains(name);
        action(name)->setEnabled(granted);
        setActionTag(action(name), granted ? 1 : 0);
    }
}

void TfrmTypeBase::IniForm()
{
    TfrmRootDialog::IniForm();
    LoadTypeTree();
}

// Rebuilds the tree below a root item that carries the caption and stands for no row. Clearing
// deletes the old items, so item pointers kept from before are invalid afterwards.
void TfrmTypeBase::LoadTypeTree()
{
    m_tree->clear();
    m_root = new QTreeWidgetItem(m_tree);
    m_root->setText(0, trTree(m_spec.caption));
    try {
        // The qualified name is needed: inside the class, plain LoadTypeTree finds this member,
        // which hides the free function that reads the rows.
        addTypeTreeItems(m_root, ::tolvex::LoadTypeTree(connection(), m_spec));
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    m_tree->expandAll();
    m_tree->setCurrentItem(m_root);
}

// Searches depth-first with an explicit stack. The root is never returned, and before the first
// load m_root is null, which the loop skips, so the result is nullptr.
QTreeWidgetItem *TfrmTypeBase::findNode(const QString &key) const
{
    QList<QTreeWidgetItem *> stack{m_root};
    while (!stack.isEmpty()) {
        QTreeWidgetItem *i = stack.takeLast();
        if (!i)
            continue;
        if (i != m_root && i->data(0, SonIdRole).toString() == key)
            return i;
        for (int c = 0; c < i->childCount(); ++c)
            stack << i->child(c);
    }
    return nullptr;
}

// Publishes the current node in the Return fields and in the session, then closes the dialog. The
// root cannot be chosen, and outside picker mode a double click ends here without effect.
void TfrmTypeBase::ReturnSelectedType()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!m_picker || !item || item == m_root)
        return;
    ReturnTypeNo = item->data(0, SonIdRole).toString();
    ReturnAutoCode = item->data(0, AutoValueRole).toString();
    ReturnTypeName = item->text(0).trimmed();
    session().SelectedTypeNo = ReturnTypeNo;
    session().SelectedTypeName = ReturnTypeName;
    accept();
}

void TfrmTypeBase::bAddExecute()
{
    if (session().strOrgDptNo.isEmpty()) {
        ShowHintMsg(tr("请在本单位信息中设置机构标志"), this);
        return;
    }
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (!selected)
        return;
    TfrmTypeEdit *e = TypeEdit();
    // The editor may still hold the key of an earlier edit; without clearing it the save would
    // change that row instead of adding one.
    e->EditKey.clear();
    e->ParentId = selected == m_root ? QStringLiteral("0") : selected->data(0, SonIdRole).toString();
    execDialog(*e);
    if (e->NameVaule.isEmpty() || e->SavedKey.isEmpty())
        return;
    // Adding one node in place spares a reload, which would expand everything and move the
    // selection to the root.
    auto *node = new QTreeWidgetItem(selected);
    node->setText(0, e->NameVaule);
    node->setData(0, SonIdRole, e->SavedKey);
    node->setData(0, ParentIdRole, e->ParentId);
    try {
        node->setData(0, AutoValueRole, GetTypeAutoCode(connection(), QString::fromLatin1(m_spec.table),
                                                        QString::fromLatin1(m_spec.keyField), e->SavedKey));
    } catch (const DbError &) {
        // The path is read again with the next load of the tree.
    }
    selected->setExpanded(true);
    m_tree->setCurrentItem(node);
}

// System rows are refused before the editor opens. After a save just the node's text is replaced;
// its key and path stay.
void TfrmTypeBase::bEditExecute()
{
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (!selected || selected == m_root)
        return;
    const QString key = selected->data(0, SonIdRole).toString();
    try {
        if (IsSystemType(connection(), m_spec, key)) {
            ShowHintMsg(tr("该科目系统默认,不能修改!"), this);
            return;
        }
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    TfrmTypeEdit *e = TypeEdit();
    e->EditKey = key;
    execDialog(*e);
    if (!e->NameVaule.isEmpty())
        selected->setText(0, e->NameVaule);
}

void TfrmTypeBase::bDeleteOrderExecute()
{
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (!selected || selected == m_root)
        return;
    // Children shown in the tree are refused without a question or a database call. DeleteType can
    // still answer HasChildren, for instance when rows were added since the tree was loaded.
    if (selected->childCount() > 0) {
        hint(tr("该结点包含下级子结点,不能删除！ "), this, tr("提示"));
        return;
    }
    if (!AskYesNo(tr("确实要删除该节点吗？"), this))
        return;
    QString reason;
    TypeDeleteResult r;
    try {
        r = DeleteType(connection(), m_spec, selected->data(0, SonIdRole).toString(), &reason);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    switch (r) {
    // Missing is handled like Deleted: the row is gone either way, so the node goes too. Deleting
    // a QTreeWidgetItem also takes it out of its tree.
    case TypeDeleteResult::Deleted:
    case TypeDeleteResult::Missing:
        delete selected;
        break;
    case TypeDeleteResult::HasChildren:
        hint(tr("该结点包含下级子结点,不能删除！ "), this, tr("提示"));
        break;
    case TypeDeleteResult::SystemRow:
        hint(tr("该科目系统默认,不能删除!"), this, tr("提示"));
        break;
    case TypeDeleteResult::InUse:
        hint(tr("该结点已产生业务关系,不能删除！ ") + QLatin1Char('\n') + reason, this, tr("提示"));
        break;
    }
}

QString TfrmTypeBase::askExportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("导出文件"), QString(), tr("Excel Files(*.xlsx)"));
}

void TfrmTypeBase::bExportExecute()
{
    QString file = askExportFileName();
    if (file.isEmpty())
        return;
    file = xlsxFileName(file);
    // The export reads the table afresh with all its columns, so it is not limited to what the
    // tree shows.
    DataSet ds;
    QString error;
    try {
        ds.open(connection(), QStringLiteral("SELECT * FROM ") + QString::fromLatin1(m_spec.table));
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    if (!DataSetToXls(file, true, ds, &error))
        ShowErrorMsg(error, this);
}

bool TfrmTypeBase::FormKeyDown(QKeyEvent *event)
{
    if (TfrmRootDialog::FormKeyDown(event))
        return true;
    if (event->key() == Qt::Key_F2 && m_spec.kind == TypeTreeKind::Department) {
        ToggleDevelopmentMenu(this);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

TypePickStep setTypePickStep(TypePickStep step)
{
    // Moves the old step out and returns it, so a caller can restore it later by passing it in
    // again. An empty function brings back the dialog.
    TypePickStep previous = std::move(pickStep());
    pickStep() = std::move(step);
    return previous;
}

QString PickType(TypeTreeKind kind, QWidget *parent, QString *name, QString *autoCode)
{
    if (pickStep())
        return pickStep()(kind, parent, name, autoCode);
    // A registered class for this kind is preferred; if the registry yields no type tree, a plain
    // TfrmTypeBase takes its place. Both unique_ptrs live to the end of the function, so the
    // Return fields can be read after the dialog closes.
    std::unique_ptr<QWidget> w(
        WindowRegistry::instance().create(QString::fromLatin1(typeTreeSpec(kind).className), parent));
    auto *tree = qobject_cast<TfrmTypeBase *>(w.get());
    std::unique_ptr<TfrmTypeBase> fallback;
    if (!tree) {
        fallback = std::make_unique<TfrmTypeBase>(typeTreeSpec(kind), parent);
        tree = fallback.get();
    }
    // Has to come before exec, because the rights handling and the double click depend on the
    // mode.
    tree->setPickerMode(true);
    tree->exec();
    if (name)
        *name = tree->ReturnTypeName;
    if (autoCode)
        *autoCode = tree->ReturnAutoCode;
    return tree->ReturnTypeNo;
}

void ToggleDevelopmentMenu(QWidget *from)
{
    try {
        // Users who are not administrators, and a failed query, leave the menu unchanged without a
        // message.
        if (!IsAdminUser(mainConnection(), session().strUserCode))
            return;
    } catch (const DbError &) {
        return;
    }
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        auto *main = qobject_cast<TfrmMain *>(w);
        if (!main)
            continue;
        // Flips the item, so a second call hides it again. The search ends at the first main
        // window found, even if it lacks the item.
        if (QAction *item = main->menuItem(QStringLiteral("NDesign")))
            item->setVisible(!item->isVisible());
        return;
    }
    Q_UNUSED(from);
}

} // namespace tolvex
