#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "shared/Edition.h"
#include "tests/walk/WalkBooks.h"
#include "tests/walk/WindowWalk.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The top menus that hold at least one window, in menu order.
std::vector<std::string> walkGroups()
{
    std::vector<std::string> out;
    for (const MainMenuItem &item : mainMenuTable()) {
        if (!item.opensWindow())
            continue;
        const std::string group = WindowWalk::topMenuOf(item).toStdString();
        if (std::find(out.begin(), out.end(), group) == out.end())
            out.push_back(group);
    }
    return out;
}

// Every window the main menu opens, walked on the demonstration books with a
// saved, an audited and a reversed bill of every kind; one test per top menu.
class WindowWalkTest : public ::testing::TestWithParam<std::string>
{
public:
    // The windows are registered as at the program's start, and the main
    // window adds its own; the books are made for the first group with a
    // window to walk.
    static void SetUpTestSuite()
    {
        WalkBooks::registerWindows();
        s_main = std::make_unique<TfrmMain>();
    }
    static void TearDownTestSuite()
    {
        s_main.reset();
        WalkBooks::close();
    }

protected:
    static inline std::unique_ptr<TfrmMain> s_main;
};

void printList(const char *title, const QStringList &lines)
{
    std::cout << title << " (" << lines.size() << ")\n";
    for (const QString &l : lines)
        std::cout << "  " << l.toStdString() << '\n';
}

} // namespace

TEST_P(WindowWalkTest, EveryWindowOfTheMenuGroup)
{
    const QString group = QString::fromStdString(GetParam());
    if (!WindowWalk::groupHasWindows(group))
        GTEST_SKIP() << "no window of this menu is built yet";
    if (!WalkBooks::isOpen()) {
        WalkBooks::open();
        s_main->refreshMenuAvailability();
        s_main->show();
        QApplication::processEvents();
    }
    WindowWalk walk(*s_main);
    walk.walkGroup(group);

    printList("windows walked", walk.walked());
    printList("menu windows not built yet", walk.skipped());
    printList("message boxes seen", walk.boxes());
    printList("modal windows answered", walk.modals());
    printList("report windows on their default period", walk.notes());

    // A bill the books could not make is missing from its window's walk.
    for (const QString &p : WalkBooks::problems())
        for (const QString &w : walk.walked())
            if (w.section(QLatin1Char(' '), 0, 0) == p.section(QLatin1Char(' '), 0, 0))
                ADD_FAILURE() << "the books could not make a bill: " << p.toStdString();

    QStringList expected;
    for (const WalkFinding &f : walk.findings()) {
        if (const ExpectedFailure *e = matchExpected(f))
            expected << f.text() + QStringLiteral("  <- known: ") + QString::fromUtf8(e->fault);
        else
            ADD_FAILURE() << f.text().toStdString();
    }
    printList("known faults met (expected failures)", expected);

    // Every text shown is in the edition's language.
    judgeShownTexts(walk.texts());
}

INSTANTIATE_TEST_SUITE_P(Menu, WindowWalkTest, ::testing::ValuesIn(walkGroups()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });
