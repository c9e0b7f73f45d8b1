/*
 * Gives root windows their common frame: named actions, operator rights, entry and exit log, print
 * menu, query dialog and keyboard travel. Showing a window runs init(), which reads the rights,
 * lets the derived window set itself up in IniForm(), and queues a close if either step refuses.
 * done() and closeEvent() both lead to FormClose() and clear the initialised flag, so the next
 * show starts over. Key presses come in through a filter on the application and are decided in
 * FormKeyDown(), which moves the focus or leaves the key to the control.
 */
#include "foundation/forms/ui/TfrmRoot.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/forms/BaseRecordRules.h"

#include "foundation/metadata/ModuleMetadata.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/session/UserLog.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/reports/PrintService.h"
#include "foundation/reports/ReportTemplates.h"
#include "foundation/reports/ui/TfrmReportDesign.h"
#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "shared/Edition.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DateBoxes.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/Messages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>

namespace tolvex {

namespace {

// Module numbers whose windows write no entry or exit line. They are compared with ModuleNo(), so
// a window without a number of its own is matched by its object name.
const QStringList &noLogWindows()
{
    static const QStringList names{QStringLiteral("frmCreateAccount"), QStringLiteral("frmSplash"),
                                   QStringLiteral("frmUseAccount"), QStringLiteral("frmMain"),
                                   QStringLiteral("frmGuidForm")};
    return names;
}

bool isMemo(const QWidget *w) { return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w); }
bool isTree(const QWidget *w) { return qobject_cast<const QTreeView *>(w) != nullptr; }
bool isTable(const QWidget *w) { return qobject_cast<const QTableView *>(w) != nullptr; }

// A widget inside the open editor of a list's or grid's cell.
bool isCellEditor(const QWidget *w)
{
    // Item views parent their cell editors to the viewport, so the pattern sought is view,
    // viewport, editor. Climbing also finds a line edit nested inside a combo or spin box editor.
    // The view itself does not match, and a null widget gives false.
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return false;
        if (auto *view = qobject_cast<const QAbstractItemView *>(parent->parentWidget()); view && view->viewport() == parent)
            return true;
    }
    return false;
}

// The nearest root window holding a widget (the widget itself included).
TfrmRoot *owningRoot(QObject *o)
{
    for (; o; o = o->parent()) {
        if (auto *r = qobject_cast<TfrmRoot *>(o))
            return r;
        // Tested after the cast, because a root is a window too. Stopping here keeps a root from
        // claiming keys typed in another dialog that merely has the root as its parent.
        if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
            return nullptr;
    }
    return nullptr;
}

} // namespace

TfrmRoot::TfrmRoot(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Every window fixes the program's date and time formats, for the whole
    // run, so that a typed date reads the same on every system locale.
    installProgramDateFormats(editionLocale(currentEdition()));
    static const QHash<QString, const char *> captions{
        {QStringLiteral("bFirOrder"), QT_TRANSLATE_NOOP("TfrmRoot", "第一单")},
        {QStringLiteral("bLastOrder"), QT_TRANSLATE_NOOP("TfrmRoot", "最后单")},
        {QStringLiteral("bPreOrder"), QT_TRANSLATE_NOOP("TfrmRoot", "上一单")},
        {QStringLiteral("bNextOrder"), QT_TRANSLATE_NOOP("TfrmRoot", "下一单")},
        {QStringLiteral("bUnCheck"), QT_TRANSLATE_NOOP("TfrmRoot", "反审核")}};
    for (const QString &name : actionNames()) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        // A name missing from the table gives null, and the action then shows its own name: bSave
        // reads "bSave" until a caption is set. The table holds untranslated text, so tr() runs
        // anew for each window.
        const char *caption = captions.value(name);
        a->setText(caption ? tr(caption) : name);
        setActionTag(a, 0);
        m_actions << a;
        m_actionByName.insert(name, a);
    }
    m_detailMenu = new QMenu(this);
    m_detailMenu->setObjectName(QStringLiteral("suiDetailMenu"));
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("suiPrintMenu"));
    // Key presses are delivered to the focused child, not to the window, hence a filter on the
    // application. Each living root installs one, so eventFilter() has to check that the focus
    // belongs to its own window.
    if (qApp)
        qApp->installEventFilter(this);
}

TfrmRoot::~TfrmRoot()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

const QStringList &TfrmRoot::actionNames()
{
    static const QStringList names{
        QStringLiteral("bAdd"), QStringLiteral("bEdit"), QStringLiteral("bDeleteLine"), QStringLiteral("bDeleteOrder"),
        QStringLiteral("bSave"), QStringLiteral("bCancel"), QStringLiteral("bPrint"), QStringLiteral("bExport"),
        QStringLiteral("bExcel"), QStringLiteral("bRed"), QStringLiteral("bCheck"), QStringLiteral("bQuit"),
        QStringLiteral("bQuery"), QStringLiteral("bCopy"), QStringLiteral("bOtherA"), QStringLiteral("bOtherB"),
        QStringLiteral("bOtherC"), QStringLiteral("bOtherD"), QStringLiteral("bFirOrder"), QStringLiteral("bLastOrder"),
        QStringLiteral("bPreOrder"), QStringLiteral("bNextOrder"), QStringLiteral("bUnCheck")};
    return names;
}

QAction *TfrmRoot::action(const QString &name) const { return m_actionByName.value(name); }

// The tag is a dynamic property and reads 0 for a null action. IniOperatorRight() stores 1 for a
// granted action and 0 for a refused one, so the right can still be read after the enabled state
// has changed.
int TfrmRoot::actionTag(const QAction *action) { return action ? action->property("Tag").toInt() : 0; }

void TfrmRoot::setActionTag(QAction *action, int tag)
{
    if (action)
        action->setProperty("Tag", tag);
}

QString TfrmRoot::ModuleNo() const { return strModuleNo.isEmpty() ? objectName() : strModuleNo; }

// Falls back twice: without its own text it gives the module number, and without that the object
// name.
QString TfrmRoot::MDataSQL() const { return strMDataSQL.isEmpty() ? ModuleNo() : strMDataSQL; }

Connection &TfrmRoot::connection() const { return mainConnection(); }

// ---------------------------------------------------------------------------
// Set-up and close

bool TfrmRoot::logsEntryAndExit() const { return !noLogWindows().contains(ModuleNo()); }

void TfrmRoot::refreshModuleCName()
{
    QString name;
    try {
        name = GetModuleName(connection(), ModuleNo());
    } catch (const DbError &) {
        // The caption serves when the module table cannot be read.
    }
    // An empty name, from a failed read or from the look-up itself, gives way to the window title.
    // That may be empty too, in which case moduleCaption() goes on to the module number.
    strModuleCName = name.isEmpty() ? windowTitle() : name;
}

QString TfrmRoot::moduleCaption() const
{
    if (!strModuleCName.isEmpty())
        return strModuleCName;
    return windowTitle().isEmpty() ? ModuleNo() : windowTitle();
}

bool TfrmRoot::init()
{
    if (m_initialised)
        return OpNoViewRight != 1;
    // Set before any set-up runs, so that a show triggered from within IniForm() does not enter
    // init() again.
    m_initialised = true;
    SetControlsIme(session().strImeName);
    IniOperatorRight();
    bool refused = OpNoViewRight == 1;
    if (!refused) {
        // The caption is known to the window's own set-up (its default
        // print template is named after it).
        refreshModuleCName();
        try {
            IniForm();
        } catch (const std::exception &e) {
            // A window that cannot set itself up says why and closes; the
            // error never reaches the event loop.
            ShowErrorMsg(tr("窗口“%1”打开失败：").arg(strModuleCName) + QLatin1Char('\n') + describeError(e), this);
            refused = true;
        }
    }
    if (refused) {
        // Closed before (or instead of) the window's own set-up, so it never
        // works on data.
        QPointer<TfrmRoot> self(this);
        // Queued because init() can run inside setVisible() or showEvent(); the close waits until
        // control is back in the event loop. The guarded pointer covers a window deleted in the
        // meantime.
        QMetaObject::invokeMethod(
            this, [self] { if (self) self->close(); }, Qt::QueuedConnection);
    }
    if (logsEntryAndExit()) {
        // Reading the name again picks up a title or module number that IniForm() has set, and
        // supplies the name on the path where missing rights skipped the first read.
        refreshModuleCName();
        WriteUserLog(tr(" 进入") + strModuleCName + tr(" 模块"));
        m_entered = true;
    }
    return !refused;
}

void TfrmRoot::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Set-up comes before the base class makes the window visible. When init() refuses,
        // nothing is shown and the queued close reaches closeEvent() with the window still hidden.
        if (!m_initialised && !init())
            return;
        // A refused window closes without being shown.
        if (m_initialised && OpNoViewRight == 1)
            return;
    }
    QDialog::setVisible(visible);
}

void TfrmRoot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Catches a show event that arrives without init() having run. The window is already visible
    // then, so a refusal closes it through done().
    if (!m_initialised)
        init();
}

void TfrmRoot::closeEvent(QCloseEvent *event)
{
    // A shown window closes through done(); one never shown ends here.
    if (!isVisible() && !m_closing && m_initialised) {
        m_closing = true;
        FormClose();
        m_initialised = false;
        m_closing = false;
    }
    // For a visible window the base class calls reject(), which leads to done(). If
    // FormCloseQuery() says no there, the window is still visible afterwards and the base class
    // ignores the close.
    QDialog::closeEvent(event);
}

bool TfrmRoot::FormCloseQuery() { return true; }

void TfrmRoot::FormClose()
{
    // m_entered pairs the lines: no exit is written for a window that logged no entry. A window
    // refused for lack of the view right writes no exit either.
    if (m_entered && logsEntryAndExit() && OpNoViewRight != 1) {
        refreshModuleCName();
        WriteUserLog(tr(" 退出") + strModuleCName + tr(" 模块"));
    }
    m_entered = false;
}

void TfrmRoot::done(int result)
{
    // A close started from within FormClose() lands here again and goes straight to the base
    // class, so FormClose() does not run twice.
    if (m_closing) {
        QDialog::done(result);
        return;
    }
    if (isVisible() && !FormCloseQuery())
        return;
    m_closing = true;
    FormClose();
    m_initialised = false;
    // m_closing stays set and m_initialised is already clear during this call, so a close event
    // raised on the now hidden window cannot run FormClose() again.
    QDialog::done(result);
    m_closing = false;
}

// ---------------------------------------------------------------------------
// Virtual operations

void TfrmRoot::IniOperatorRight()
{
    OpNoViewRight = 0;
    m_administrator = false;
    const Session &s = session();
    WindowRights w;
    try {
        w = decideWindowRights(connection(), rightsModuleNo(), s.strUserNo, s.strUserCode, s.strUserName);
    } catch (const DbError &e) {
        // Rights that cannot be read are refused.
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        w = WindowRights{};
        w.noViewRight = true;
    }
    m_administrator = w.administrator;
    // Windows around the log-in and runs without an operator keep their actions.
    if (w.unrestricted)
        return;
    for (const QString &name : rightsControlledActions()) {
        QAction *a = action(name);
        const bool granted = w.grantedActions.contains(name);
        a->setEnabled(granted);
        setActionTag(a, granted ? 1 : 0);
    }
    if (w.noViewRight) {
        OpNoViewRight = 1;
        ShowHintMsg(tr("对不起！您没有权限使用该功能，请与系统管理员联系!"), this);
    }
}

void TfrmRoot::IniForm() {}

void TfrmRoot::sortRowsAsMarked(DataSet &rows, const DataGrid &grid)
{
    QList<SortMark> marks;
    // The order of the grid's keys is kept, so the first marked column stays the leading one; the
    // flag is true for descending.
    for (const DataGrid::SortKey &k : grid.sortKeys())
        marks << SortMark{k.field, k.order == Qt::DescendingOrder};
    try {
        rows.setSort(sortTextOf(marks));
    } catch (const DataSetError &) {
        // A column that is not a field of the rows sorts only on screen.
    }
}

void TfrmRoot::IniPrintMenu()
{
    m_printMenu->clear();
    QList<ModuleReport> reports;
    try {
        // Has to run before the reports are read, so that a newly made default template is in the
        // list. Each step catches its own errors: a failure here or in the read still leaves a
        // menu with whatever could be built.
        ensureDefaultReport();
    } catch (const std::exception &e) {
        // The window works without its default template.
        ShowErrorMsg(tr("无法生成默认打印样式：") + QLatin1Char('\n') + describeError(e), this);
    }
    try {
        reports = ReadModuleReports(connection(), ModuleNo());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    for (const ModuleReport &r : reports) {
        QAction *a = m_printMenu->addAction(r.ReportName);
        // The object name carries the report number to PrintMenuClick(): report 12 becomes "Pm12",
        // and cutting off the first two characters gives 12 again.
        a->setObjectName(QStringLiteral("Pm") + QString::number(r.ReportNo));
        connect(a, &QAction::triggered, this, [this, a] { PrintMenuClick(a); });
    }
    m_printMenu->addSeparator();
    // Only operators who may change templates are offered the designer.
    bool mayDesign = false;
    try {
        mayDesign = canDesignTemplates(connection(), session().strUserNo, session().strUserCode, ModuleNo());
    } catch (const DbError &) {
        mayDesign = false;
    }
    if (!mayDesign)
        return;
    QAction *designer = m_printMenu->addAction(tr("报表设计器"));
    designer->setObjectName(QStringLiteral("Designer"));
    connect(designer, &QAction::triggered, this, [this, designer] { PrintMenuClick(designer); });
}

void TfrmRoot::SetReportVar(QVariantMap &variables)
{
    // The name of the variable passes through tr(), so the key in the map follows the language in
    // use.
    variables.insert(tr("操作员"), session().strUserName);
}

// Refuses by default: until a derived window overrides this, PrintMenuClick() does nothing, for
// the designer entry as well.
bool TfrmRoot::CanPrint() { return false; }

void TfrmRoot::PrintMenuClick(QAction *item)
{
    if (!item || !CanPrint())
        return;
    const QString name = item->objectName();
    if (name == QLatin1String("Designer")) {
        openReportDesigner();
        // Rebuilding picks up templates changed in the designer. It clears the menu and deletes
        // the clicked action with it, so nothing may use item after this call.
        IniPrintMenu();
        return;
    }
    bool ok = false;
    const int reportNo = name.mid(2).toInt(&ok);
    if (ok)
        printTemplate(reportNo, session().blnPrintPrivew);
}

QList<QPair<QString, const ReportDataSource *>> TfrmRoot::reportSources() { return {}; }

void TfrmRoot::ensureDefaultReport() {}

void TfrmRoot::printTemplate(int reportNo, bool preview)
{
    QVariantMap variables;
    SetReportVar(variables);
    PrintDataEvents events;
    // Both callbacks hold this window and forward to its virtual hooks, so it must exist for as
    // long as the print service may call them.
    events.opening = [this](const ReportTemplate &report) { printDataOpening(report); };
    events.closed = [this] { printDataClosed(); };
    printWithTemplate(connection(), reportNo, reportSources(), variables, preview, this, events);
}

void TfrmRoot::printDataOpening(const ReportTemplate &) {}

void TfrmRoot::printDataClosed() {}

void TfrmRoot::openReportDesigner()
{
    QVariantMap variables;
    SetReportVar(variables);
    ShowReportDesign(connection(), ModuleNo(), reportSources(), variables, this);
}

// ---------------------------------------------------------------------------
// Services

void TfrmRoot::WriteUserLog(const QString &content)
{
    // The leading scope reaches the free function, which the member of the same name hides. A
    // failed write is shown to the operator and not passed on, so logging cannot break off an
    // entry or a close.
    try {
        ::tolvex::WriteUserLog(connection(), session().strUserName, content);
    } catch (const DbError &) {
        ShowErrorMsg(tr("日志写入错误，连接服务器失败或日志已满！"), this);
    }
}

void TfrmRoot::ClearControls()
{
    const auto widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Pop-up lists of combo boxes live in windows of their own.
        if (w->window() != window())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The line edit inside an editable combo box or spin box is the
            // owner's business.
            if (!qobject_cast<QComboBox *>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                e->clear();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->clearEditText();
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            t->clear();
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            p->clear();
        } else if (auto *l = qobject_cast<QListWidget *>(w)) {
            // QListWidget derives from QListView and so must be tested first: it loses its items,
            // while a plain list view loses only its selection and keeps its model's rows.
            l->clear();
        } else if (auto *lv = qobject_cast<QListView *>(w)) {
            lv->clearSelection();
        } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w); s && !qobject_cast<QDateTimeEdit *>(w)) {
            // Only the displayed text is blanked. Date boxes are spin boxes by inheritance and are
            // left out, so they keep their dates.
            s->clear();
        }
    }
}

// The name passed in is not used. init() calls this before IniForm(), so that call reaches just
// the controls that exist by then.
void TfrmRoot::SetControlsIme(const QString &)
{
    // The input method chooses its own mode; edit controls only have to accept it.
    const auto widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || isMemo(w)
            || qobject_cast<QAbstractItemView *>(w))
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
    }
}

bool TfrmRoot::GetQueryCondition(QueryCondition &condition)
{
    // Emptied first, so a cancelled dialog returns true with an empty condition. False means only
    // that the filter fields could not be read.
    condition = QueryCondition{};
    QList<FilterField> fields;
    try {
        fields = ReadModuleFilterFields(connection(), ModuleNo());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    TfrmFilterCondition dialog(fields, &m_queryRows, connection().dialect(), this);
    execDialog(dialog);
    if (dialog.blnIsOK)
        condition = stripLeadingJoiner(dialog.result());
    return true;
}

int TfrmRoot::execDialog(QDialog &dialog) { return dialog.exec(); }

// ---------------------------------------------------------------------------
// Keys

bool TfrmRoot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Each key is seen once, at the widget that has the focus.
        auto *w = static_cast<QWidget *>(watched);
        // A key the focused widget does not accept travels on to its parents and passes the filter
        // again each time; comparing with the focus widget lets only the first pass through.
        // Returning true keeps the key from the widget altogether.
        if (w == QApplication::focusWidget() && owningRoot(w) == this && isVisible()) {
            if (FormKeyDown(static_cast<QKeyEvent *>(event)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmRoot::FormKeyDown(QKeyEvent *event)
{
    QWidget *f = QApplication::focusWidget();
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Esc in a cell being typed cancels that cell's edit only; the next
        // Esc closes the window (asking first when it holds changes).
        if (isCellEditor(f))
            return false;
        close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A grid moves on by itself, from a cell being typed too.
        if (isTable(f) || isMemo(f) || isTree(f) || isCellEditor(f))
            return false;
        // UpKey records the direction of the last move by key: false for Enter and Down, true for
        // Up. Push buttons are not excepted above, so Enter moves on from them too, and it does
        // not reach the dialog's default button.
        UpKey = false;
        moveFocus(true);
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const bool up = key == Qt::Key_Up;
    if (isMemo(f) || isTree(f))
        return false;
    if (auto *c = qobject_cast<QComboBox *>(f)) {
        // A data-bound list takes Up and Down to change its value; a plain
        // one only while it is dropped down or with Alt.
        if (c->property(kBoundFieldProperty).isValid() || (c->view() && c->view()->isVisible())
            || (event->modifiers() & Qt::AltModifier))
            return false;
    } else if (auto *v = qobject_cast<QAbstractItemView *>(f)) {
        // With five rows last is 4: Down on row 4 leaves a list box, on row 3 it stays inside.
        // Without a current row, row is -1 and counts as the first. An empty view has -1 for both
        // and can be left either way, except a data grid, which lets only Up out.
        const int row = v->currentIndex().isValid() ? v->currentIndex().row() : -1;
        const int last = v->model() ? v->model()->rowCount(v->rootIndex()) - 1 : -1;
        const bool firstRow = row <= 0;
        const bool lastRow = row >= last;
        bool leave = false;
        // QTableWidget is also a QTableView, so it must be tested before isTable() or it would
        // follow the data grid's rule.
        if (qobject_cast<QTableWidget *>(f))
            leave = up ? firstRow : lastRow;         // a grid of cells, not bound to data
        else if (isTable(f))
            leave = up && firstRow;                  // a data grid leaves only upwards
        else
            leave = up ? firstRow : lastRow;         // list boxes
        if (!leave)
            return false;
    }
    UpKey = up;
    // Line edits, spin boxes and date boxes arrive here too, so in a root window the arrows leave
    // a spin box instead of stepping its value.
    moveFocus(!up);
    return true;
}

void TfrmRoot::moveFocus(bool forward)
{
    QWidget *start = QApplication::focusWidget();
    // When the focus is nowhere or in another window, the walk begins at the window itself and
    // takes the first usable control in the chosen direction.
    if (!start || owningRoot(start) != this)
        start = this;
    QWidget *w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start means no other control qualifies, and the focus stays put.
        if (!w || w == start)
            return;
        if (w == this || !isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        // The mask keeps just the Tab bit: StrongFocus (11) contains it (1) and passes, while
        // ClickFocus (2) gives 0 and is skipped.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

} // namespace tolvex
