#pragma once

#include "platform/ui/Messages.h"
#include "tests/walk/ExpectedFailures.h"
#include "tests/walk/ModalAnswers.h"
#include "tests/walk/VisibleTexts.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QAction;

namespace tolvex {
class TfrmGuidForm;
class TfrmMain;
class TfrmRoot;
class TfrmRootBaseInfo;
class TfrmRootOrder;
class TfrmRootReport;
struct MainMenuItem;
}

namespace tolvex::test {

// Walks the windows of one group of the main menu: opens each window a menu
// item opens, fires every action that needs no typing and closes it again.
// Every message box is recorded with the step that showed it; an error box
// (an escaped error among them) and a window that fails to do what the step
// asks are findings.
class WindowWalk
{
public:
    explicit WindowWalk(TfrmMain &main);
    ~WindowWalk();

    // Walks every window class whose first menu item lies under the top menu
    // `group` ("NJB", "NJH", ...). Classes without a registered window are
    // listed in skipped().
    void walkGroup(const QString &group);

    const QList<WalkFinding> &findings() const { return m_findings; }
    // Every box seen, "class / step: [icon] text".
    const QStringList &boxes() const { return m_boxes; }
    const QStringList &walked() const { return m_walked; }
    const QStringList &skipped() const { return m_skipped; }
    // Modal windows answered, with the step that opened them.
    const QStringList &modals() const { return m_modals; }
    // What the report windows showed for their default period.
    const QStringList &notes() const { return m_notes; }
    // Every text the walk showed, with where it was first seen.
    const VisibleTexts &texts() const { return m_texts; }

    // Clicks every shown tile of every page of the navigation desktop, or
    // every leaf of its side bar whose item no tile fires, once per menu
    // item: a window must open without an error box (a dialog is cancelled)
    // and is closed again. Items that run commands (switches, calculator,
    // exit, help) are left. The tiles' items are shared out among `shares`
    // walks in the order met (this one fires those whose place modulo
    // `shares` is `share`). Returns the items fired.
    enum class DesktopPart { Tiles, SideBar };
    QStringList walkDesktop(TfrmGuidForm &desk, DesktopPart part, int share = 0, int shares = 1);

    // Whether a window of the top menu `group` is registered.
    static bool groupHasWindows(const QString &group);
    // The top menu an item lies under.
    static QString topMenuOf(const MainMenuItem &item);

private:
    void walkItem(const MainMenuItem &item);
    void walkDialogItem(const MainMenuItem &item);
    QWidget *openFromMenu(const MainMenuItem &item);
    void closeWindow(QWidget *window);
    void fireFromDesk(const QString &label, const QString &name, const std::function<void()> &click);

    void walkBill(const MainMenuItem &item, TfrmRootOrder *window);
    void walkReport(TfrmRootReport *window);
    void walkList(TfrmRootBaseInfo *window);
    void walkOther(TfrmRoot *window);

    // The shared steps of the windows that print and export.
    // A window with rows to print must show them in the preview.
    void printPreview(TfrmRoot *window, bool hasRows);
    // A window with rows must write them to the chosen file.
    void exportFile(TfrmRoot *window, bool mustWrite);
    void queryBoth(TfrmRoot *window, const QString &caption, const std::function<void()> &checkFirst = {});

    // Runs one step: every box it shows is recorded under it; an error box
    // or an error that leaves the step is a finding.
    void step(const QString &label, const std::function<void()> &action);
    void trigger(TfrmRoot *window, const char *actionName);
    void finding(const QString &problem);

    TfrmMain &m_main;
    ModalAnswers m_modal;
    QTemporaryDir m_exports;
    int m_exportCount = 0;
    MessageHandler m_previousHandler;
    QString m_class;
    QString m_step;
    QList<WalkFinding> m_findings;
    QStringList m_boxes;
    QStringList m_walked;
    QStringList m_skipped;
    QStringList m_modals;
    QStringList m_notes;
    VisibleTexts m_texts;
};

} // namespace tolvex::test
