#include "tests/walk/WindowWalk.h"

#include "bills/ui/TfrmRootOrder.h"
#include "foundation/forms/ui/TfrmRootBaseInfo.h"
#include "platform/grid/DataGrid.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/GuardedApplication.h"
#include "reports/ReportQuery.h"
#include "reports/ui/TfrmRootReport.h"
#include "tests/walk/WalkBooks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

namespace tolvex::test {

namespace {

QString iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QStringLiteral("information");
    case MessageIcon::Warning: return QStringLiteral("warning");
    case MessageIcon::Critical: return QStringLiteral("error");
    case MessageIcon::Question: return QStringLiteral("question");
    }
    return {};
}

void settleEvents()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The bill a bill window shows: the number of its master row, empty while it
// shows none or enters a new one.
QString shownBill(const TfrmRootOrder *w)
{
    const DataSet *m = w->dtsMain();
    if (!m || !m->isActive() || m->recordCount() == 0 || w->mode() == bills::WindowMode::New)
        return {};
    return m->value(w->descriptor().keyColumn).toString();
}

struct WalkNavigation
{
    const char *action;
    const char *caption;
};
const WalkNavigation kWalkNavigation[] = {
    {"bFirOrder", "第一单"}, {"bPreOrder", "上一单"}, {"bNextOrder", "下一单"}, {"bLastOrder", "最后单"}};
// From a shown bill: to the last, back one, to the first, on one; an action
// that cannot move (the first bill has no previous one) is disabled.
const WalkNavigation kWalkNavigationShown[] = {
    {"bLastOrder", "最后单"}, {"bPreOrder", "上一单"}, {"bFirOrder", "第一单"}, {"bNextOrder", "下一单"}};

} // namespace

WindowWalk::WindowWalk(TfrmMain &main) : m_main(main)
{
    m_modal.texts = &m_texts;
    m_previousHandler = setMessageHandler([this](const MessageRequest &r) {
        m_boxes << QStringLiteral("%1 / %2: [%3] %4").arg(m_class, m_step, iconName(r.icon), r.text);
        const QString where = m_class + QStringLiteral(" / ") + m_step + QStringLiteral(" · message box");
        m_texts.add(r.title, where);
        m_texts.add(r.text, where);
        // An error box: the error icon, or the title of the error boxes
        // ("错误！" of the shared routines, "错误" of the database errors,
        // "Error" in the English edition).
        if (r.icon == MessageIcon::Critical || r.title.startsWith(QStringLiteral("错误"))
            || r.title.startsWith(QStringLiteral("error"), Qt::CaseInsensitive))
            finding(QStringLiteral("error box: ") + r.text);
        else if (r.text.contains(QStringLiteral("错误")) || r.text.contains(QStringLiteral("失败"))
                 || r.text.contains(QStringLiteral("error"), Qt::CaseInsensitive)
                 || r.text.contains(QStringLiteral("failed"), Qt::CaseInsensitive))
            // An error told in a box of another kind is an error all the same.
            finding(QStringLiteral("error told as a hint: ") + r.text);
        // Questions are answered Yes: the walk only asks to leave, cancel
        // or look, never to delete or reverse.
        return r.buttons == MessageButtons::YesNo || r.buttons == MessageButtons::YesNoCancel ? MessageResult::Yes
                                                                                              : MessageResult::Ok;
    });
}

WindowWalk::~WindowWalk() { setMessageHandler(m_previousHandler); }

QString WindowWalk::topMenuOf(const MainMenuItem &item)
{
    const MainMenuItem *at = &item;
    while (at && at->parent[0] != '\0')
        at = findMainMenuItem(at->parentName());
    return at ? at->itemName() : QString();
}

bool WindowWalk::groupHasWindows(const QString &group)
{
    for (const MainMenuItem &item : mainMenuTable())
        if (item.opensWindow() && topMenuOf(item) == group && WindowRegistry::instance().contains(item.className()))
            return true;
    return false;
}

void WindowWalk::finding(const QString &problem) { m_findings.append({m_class, m_step, problem}); }

void WindowWalk::step(const QString &label, const std::function<void()> &action)
{
    m_step = label;
    m_modal.where = m_class + QStringLiteral(" / ") + label;
    const int modalMark = int(m_modal.seen.size());
    // An error that leaves the step's own call is what the event loop would
    // have met: the program's application object shows it as an error box.
    deliverGuarded([&] {
        action();
        return true;
    });
    settleEvents();
    m_texts.collectShownWindows(m_modal.where);
    for (const QString &m : m_modal.since(modalMark))
        m_modals << m_class + QStringLiteral(" / ") + label + QStringLiteral(": ") + m;
}

void WindowWalk::trigger(TfrmRoot *window, const char *actionName)
{
    QAction *a = window->action(QString::fromLatin1(actionName));
    if (!a) {
        finding(QStringLiteral("no action ") + QString::fromLatin1(actionName));
        return;
    }
    if (!a->isEnabled()) {
        finding(QStringLiteral("action ") + QString::fromLatin1(actionName) + QStringLiteral(" is disabled"));
        return;
    }
    a->trigger();
}

void WindowWalk::walkGroup(const QString &group)
{
    QSet<QString> done;
    for (const MainMenuItem &item : mainMenuTable()) {
        if (!item.opensWindow() || topMenuOf(item) != group)
            continue;
        const QString cls = item.className();
        // A class opened by several items is walked at its first item.
        if (firstMenuItemOfClass(cls) != &item || done.contains(cls))
            continue;
        done.insert(cls);
        if (!WindowRegistry::instance().contains(cls)) {
            m_skipped << cls;
            continue;
        }
        m_class = cls;
        m_walked << cls;
        walkItem(item);
        m_class.clear();
        m_step.clear();
    }
}

void WindowWalk::walkItem(const MainMenuItem &item)
{
    WalkBooks::logIn();
    if (item.mode == OpenMode::Dialog) {
        m_walked.last() += QStringLiteral(" (dialog)");
        walkDialogItem(item);
        return;
    }
    QWidget *w = openFromMenu(item);
    if (!w)
        return;
    auto kind = [this](const char *k) { m_walked.last() += QStringLiteral(" (") + QLatin1String(k) + QLatin1Char(')'); };
    if (auto *bill = qobject_cast<TfrmRootOrder *>(w)) {
        kind("bill");
        walkBill(item, bill);
        return;
    }
    if (auto *report = qobject_cast<TfrmRootReport *>(w)) {
        kind("report");
        walkReport(report);
    } else if (auto *list = qobject_cast<TfrmRootBaseInfo *>(w)) {
        kind("list");
        walkList(list);
    } else if (auto *root = qobject_cast<TfrmRoot *>(w)) {
        kind("window of its own");
        walkOther(root);
    }
    closeWindow(w);
}

void WindowWalk::walkDialogItem(const MainMenuItem &item)
{
    // A dialog of the menu is looked at and cancelled: its own buttons
    // change the books (reset, restore, recompute) or need typing.
    m_modal.pick = ModalAnswers::Pick::Cancel;
    const int before = int(m_modal.seen.size());
    step(QStringLiteral("open and cancel"), [&] {
        if (!m_main.fireMenuItem(item.itemName()))
            finding(QStringLiteral("the menu item cannot be used"));
    });
    if (int(m_modal.seen.size()) == before)
        finding(QStringLiteral("no dialog opened"));
}

QWidget *WindowWalk::openFromMenu(const MainMenuItem &item)
{
    QPointer<QWidget> opened;
    step(QStringLiteral("open"), [&] {
        if (!m_main.fireMenuItem(item.itemName())) {
            finding(QStringLiteral("the menu item cannot be used"));
            return;
        }
        for (QWidget *child : m_main.mdiChildren())
            if (child->objectName() == formNameOfClass(item.className()))
                opened = child;
    });
    if (!opened || !opened->isVisible()) {
        finding(QStringLiteral("the window did not open"));
        return nullptr;
    }
    return opened;
}

void WindowWalk::closeWindow(QWidget *window)
{
    QPointer<QWidget> w = window;
    step(QStringLiteral("close"), [&] { w->close(); });
    settleEvents();
    if (w && w->isVisible())
        finding(QStringLiteral("the window stayed open"));
}

void WindowWalk::printPreview(TfrmRoot *window, bool hasRows)
{
    QAction *print = nullptr;
    for (QAction *a : window->suiPrintMenu()->actions())
        if (a->objectName().startsWith(QLatin1String("Pm"))) {
            print = a;
            break;
        }
    const int before = m_modal.previews;
    step(QStringLiteral("打印预览"), [&] {
        if (!print) {
            finding(QStringLiteral("no print template offered"));
            return;
        }
        print->trigger();
    });
    if (print && hasRows && m_modal.previews == before)
        finding(QStringLiteral("no preview shown"));
}

void WindowWalk::exportFile(TfrmRoot *window, bool mustWrite)
{
    const QString file = m_exports.filePath(QStringLiteral("walk-%1.xlsx").arg(++m_exportCount));
    m_modal.exportFile = file;
    const int dialogs = m_modal.fileDialogs;
    // A window that offers no export (a bill without lines) hides the action.
    if (QAction *excel = window->action(QStringLiteral("bExcel")); excel && !excel->isVisible())
        return;
    step(QStringLiteral("导出"), [&] { trigger(window, "bExcel"); });
    // Without rows the window says so and writes nothing.
    if (!mustWrite)
        return;
    if (m_modal.fileDialogs == dialogs)
        finding(QStringLiteral("no file dialog opened"));
    if (QFileInfo::exists(file + QStringLiteral(".xlsx")))
        finding(QStringLiteral("the export wrote ") + QFileInfo(file).fileName()
                + QStringLiteral(".xlsx instead of the chosen name"));
    else if (!QFileInfo::exists(file))
        finding(QStringLiteral("the export wrote no file"));
}

void WindowWalk::queryBoth(TfrmRoot *window, const QString &caption, const std::function<void()> &checkFirst)
{
    m_modal.pick = ModalAnswers::Pick::Cancel;
    step(caption + QStringLiteral(": cancel"), [&] { trigger(window, "bQuery"); });
    m_modal.pick = ModalAnswers::Pick::First;
    step(caption + QStringLiteral(": first row"), [&] { trigger(window, "bQuery"); });
    m_modal.pick = ModalAnswers::Pick::Cancel;
    if (checkFirst)
        checkFirst();
}

// ---------------------------------------------------------------------------

void WindowWalk::walkBill(const MainMenuItem &item, TfrmRootOrder *w)
{
    // Moving through the bills from a window that shows none: each from a
    // window just opened from the menu.
    for (const WalkNavigation &nav : kWalkNavigation) {
        const QString label = QString::fromUtf8(nav.caption) + QStringLiteral(" (no bill shown)");
        step(label, [&] { trigger(w, nav.action); });
        if (shownBill(w).isEmpty())
            finding(QStringLiteral("no bill shown"));
        closeWindow(w);
        w = qobject_cast<TfrmRootOrder *>(openFromMenu(item));
        if (!w)
            return;
    }
    m_step.clear();

    queryBoth(w, QStringLiteral("查询单"), [&] {
        if (shownBill(w).isEmpty())
            finding(QStringLiteral("no bill shown after picking the first row"));
    });
    if (shownBill(w).isEmpty()) {
        // The rest of the walk needs a bill: the audited one of the books.
        const QString audited = WalkBooks::bills().value(m_class).audited;
        step(QStringLiteral("show the audited bill"), [&] {
            if (!audited.isEmpty())
                w->showBill(audited);
        });
    }
    for (const WalkNavigation &nav : kWalkNavigationShown) {
        QAction *a = w->action(QString::fromLatin1(nav.action));
        if (!a || !a->isEnabled())
            continue;
        step(QString::fromUtf8(nav.caption) + QStringLiteral(" (bill shown)"), [&] { a->trigger(); });
        if (shownBill(w).isEmpty())
            finding(QStringLiteral("no bill shown"));
    }
    // The shown bill is printed and exported.
    printPreview(w, !shownBill(w).isEmpty());
    exportFile(w, !shownBill(w).isEmpty());
    if (w->descriptor().viewOnly) {
        // A viewer offers nothing that would change a bill.
        for (const char *name : {"bAdd", "bEdit", "bDeleteOrder", "bSave", "bCheck", "bUnCheck", "bRed"})
            if (w->action(QString::fromLatin1(name))->isEnabled())
                finding(QStringLiteral("%1 is enabled in a viewer").arg(QLatin1String(name)));
        closeWindow(w);
        return;
    }

    const QString before = shownBill(w);
    step(QStringLiteral("新增"), [&] { trigger(w, "bAdd"); });
    if (w->mode() != bills::WindowMode::New)
        finding(QStringLiteral("no new bill begun"));
    // What a clerk clicks before "选 单": the partner, through its picker
    // (Enter in the empty box), and the kind of bill copied or paid.
    for (const bills::HeaderField &h : w->descriptor().header) {
        if (h.kind != bills::HeaderField::LookUp || (h.tag != bills::TagSupplier && h.tag != bills::TagClient))
            continue;
        auto *box = qobject_cast<QLineEdit *>(w->headerControl(h.column));
        if (!box || !box->isVisible() || box->isReadOnly())
            continue;
        m_modal.pick = ModalAnswers::Pick::First;
        step(h.caption + QStringLiteral(": picker, first row"), [&] {
            QApplication::setActiveWindow(&m_main);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_modal.pick = ModalAnswers::Pick::Cancel;
        if (box->text().isEmpty())
            finding(QStringLiteral("no partner chosen"));
    }
    for (const char *name : {"suiCmbInStoreType", "suicmbPayType"}) {
        auto *kind = w->findChild<QComboBox *>(QString::fromLatin1(name));
        if (!kind || !kind->isVisible() || !kind->isEnabled() || kind->count() == 0)
            continue;
        step(QStringLiteral("choose ") + kind->itemText(0), [&] {
            kind->setCurrentIndex(0);
            emit kind->activated(0);
        });
    }
    // "选 单": the source bills a new bill copies from.
    for (const char *name : {"bt", "btBB"}) {
        auto *pick = w->findChild<QAbstractButton *>(QString::fromLatin1(name));
        if (!pick || !pick->isVisible())
            continue;
        m_modal.pick = ModalAnswers::Pick::Cancel;
        step(QStringLiteral("选单: cancel"), [&] { pick->click(); });
        m_modal.pick = ModalAnswers::Pick::First;
        step(QStringLiteral("选单: first row"), [&] { pick->click(); });
        m_modal.pick = ModalAnswers::Pick::Cancel;
    }
    step(QStringLiteral("新增 then 取消"), [&] { trigger(w, "bCancel"); });
    if (shownBill(w) != before)
        finding(QStringLiteral("after 取消 the window shows \"%1\" instead of %2").arg(shownBill(w), before));
    closeWindow(w);
}

void WindowWalk::walkReport(TfrmRootReport *w)
{
    step(QStringLiteral("查询 (default period)"), [&] {
        auto *query = w->findChild<QAbstractButton *>(QStringLiteral("suiBtQuery"));
        if (query && query->isVisible())
            query->click();
        else
            w->suiBtQueryClick();
    });
    m_notes << QStringLiteral("%1: %2 rows for %3").arg(m_class).arg(w->dtsReport()->isActive() ? w->dtsReport()->recordCount() : -1).arg(w->explainText());
    auto *period = w->findChild<QToolButton *>(QStringLiteral("suitbPeriod"));
    if (period && period->isVisibleTo(w) && period->menu()) {
        QAction *thisMonth = nullptr;
        for (QAction *a : period->menu()->actions()) {
            step(QStringLiteral("时间段 ") + a->text(), [&] { a->trigger(); });
            if (a->text() == periodMenuText(PeriodShortcut::ThisMonth))
                thisMonth = a;
        }
        // Back to this month, which holds the books' bills.
        if (thisMonth)
            step(QStringLiteral("时间段 ") + thisMonth->text(), [&] { thisMonth->trigger(); });
    }
    auto *refresh = w->findChild<QToolButton *>(QStringLiteral("suitbRefresh"));
    if (refresh && refresh->isVisibleTo(w))
        step(QStringLiteral("刷新"), [&] { trigger(w, "bOtherB"); });
    const bool hasRows = w->dtsReport()->isActive() && w->dtsReport()->recordCount() > 0;
    printPreview(w, hasRows);
    exportFile(w, hasRows);
}

void WindowWalk::walkList(TfrmRootBaseInfo *w)
{
    queryBoth(w, QStringLiteral("查询"));
    m_modal.pick = ModalAnswers::Pick::Cancel;
    step(QStringLiteral("新增 then 取消"), [&] { trigger(w, "bAdd"); });
    // 修改 on the first row that may be edited (system rows are refused).
    DataSet *rows = w->dtsBaseData();
    int editable = -1;
    for (int r = 0; rows && rows->isActive() && r < rows->recordCount() && editable < 0; ++r) {
        rows->moveToRow(r);
        if (!rows->hasField(QStringLiteral("SysFlag")) || rows->value(QStringLiteral("SysFlag")).toInt() != 1)
            editable = r;
    }
    if (editable >= 0) {
        w->dbgBaseInfo()->setCurrentSourceRow(editable);
        step(QStringLiteral("修改 then 取消"), [&] { trigger(w, "bEdit"); });
    }
    const bool hasRows = w->dtsBaseData()->isActive() && w->dtsBaseData()->recordCount() > 0;
    printPreview(w, hasRows);
    exportFile(w, hasRows);
}

void WindowWalk::walkOther(TfrmRoot *w)
{
    // A window of its own kind: the standard actions it offers that need no
    // typing.
    QAction *query = w->action(QStringLiteral("bQuery"));
    if (query && query->isEnabled() && query->isVisible())
        queryBoth(w, QStringLiteral("查询"));
    if (w->CanPrint())
        printPreview(w, false);
    QAction *excel = w->action(QStringLiteral("bExcel"));
    if (excel && excel->isEnabled() && excel->isVisible())
        exportFile(w, false);
}

} // namespace tolvex::test
