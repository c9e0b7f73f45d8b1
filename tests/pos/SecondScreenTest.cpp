/*
 * Exercises the customer-facing second screen at three levels: the settings functions that store
 * it in the [doublescreen] section of the ini file, the model that chooses between video and sale
 * amounts, and the real window on top of both. The model tests need no timer and no media back
 * end: they call scroll and refresh by hand and watch a fake player. Settings flow from the ini
 * file into the window when it is built and back when it saves. A model is opened before it is
 * stepped, and sale amounts reach the screen only through those steps.
 */
#include "tests/pos/TillFixture.h"

#include "pos/QTIniRoutines.h"
#include "pos/SaleBill.h"
#include "pos/SecondScreen.h"
#include "pos/ui/DoubleScreenWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>

namespace tolvex::pos::test {

namespace secondscreen {

// Plays what it is told, or refuses every file (no media back end).
class FakePlayer : public DoubleScreenPlayer
{
public:
    explicit FakePlayer(bool works = true) : m_works(works) {}
    bool play(const QString &file) override
    {
        // The file is recorded before the outcome is decided, so refused calls are listed as well.
        plays << file;
        // A refused play also clears an earlier playing state, so the flag never claims a video
        // that did not start.
        playing = m_works;
        return m_works;
    }
    void stop() override { playing = false; }
    QStringList plays;
    bool playing = false;

private:
    bool m_works;
};

DoubleScreenAmounts amounts(int qty, int amount, int received = 0, int change = 0)
{
    // Positional: quantity, amount, received, change. For example amounts(2, 30, 50, 20) is 30
    // due, 50 paid and 20 back.
    return {Decimal(qty), Decimal(amount), Decimal(received), Decimal(change)};
}

} // namespace secondscreen

using secondscreen::amounts;
using secondscreen::FakePlayer;

class SecondScreen : public TillTest
{
};

// The settings written by "保存设置" and the paths read back as they were,
// colours as Windows colour numbers (blue in the high byte).
TEST_F(SecondScreen, SettingsRoundTripWithColours)
{
    EXPECT_EQ(windowsColour(255, 0, 0), 255);
    // Blue 255 * 65536 + green 128 * 256 + red 0 = 16711680 + 32768 = 16744448.
    EXPECT_EQ(windowsColour(0, 128, 255), 16744448);
    int r = 0, g = 0, b = 0;
    colourParts(16711680, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(0, 0, 255));

    DoubleScreenSettings s;
    s.topMain = QStringLiteral("本店欢迎您");
    s.topMainFontName = QStringLiteral("Arial");
    s.topMainFontColor = windowsColour(255, 0, 0);
    s.topMainFontSize = 40;
    s.accMain = QStringLiteral("今日特价");
    s.accMainFontColor = windowsColour(0, 128, 255);
    // Three different channels: 3 * 65536 + 2 * 256 + 1 = 197121.
    s.mainFontColor = windowsColour(1, 2, 3);
    s.mainFontSize = 30;
    s.showType = 2;
    s.showTopPic = true;
    s.topScroll = true;
    writeDoubleScreenSettings(iniFile(), s);
    // Paths have a writer of their own. s.moviePath is never set here, so the path checked at the
    // end comes from this call.
    writeDoubleScreenPath(iniFile(), QStringLiteral("Moviepath"), QStringLiteral("/media/ad.mp4"));
    // Reads the raw text to pin the stored format: colours as decimal numbers, flags as "1".
    EXPECT_EQ(QTReadIniString(iniFile(), QStringLiteral("doublescreen"), QStringLiteral("TopMainFontColor")),
              QStringLiteral("255"));
    EXPECT_EQ(QTReadIniString(iniFile(), QStringLiteral("doublescreen"), QStringLiteral("TopScroll")),
              QStringLiteral("1"));
    QStringList bad;
    const DoubleScreenSettings back = readDoubleScreenSettings(iniFile(), &bad);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(back.topMain, s.topMain);
    EXPECT_EQ(back.topMainFontName, s.topMainFontName);
    EXPECT_EQ(back.topMainFontColor, 255);
    EXPECT_EQ(back.accMainFontColor, 16744448);
    EXPECT_EQ(back.mainFontColor, windowsColour(1, 2, 3));
    EXPECT_EQ(back.topMainFontSize, 40);
    EXPECT_EQ(back.mainFontSize, 30);
    EXPECT_EQ(back.showType, 2);
    EXPECT_TRUE(back.showTopPic);
    // Never set in s, so this also shows that the two picture flags are not mixed up.
    EXPECT_FALSE(back.showMainPic);
    EXPECT_TRUE(back.topScroll);
    EXPECT_EQ(back.moviePath, QStringLiteral("/media/ad.mp4"));
}

// A bad number keeps its default and names its key; every later key loads.
TEST_F(SecondScreen, BadNumbersFallBackAndTheRestLoads)
{
    // Three ways to be bad: "red" is no number, "12.5" is no whole number, and 7 is a whole number
    // but no known show type. Two valid keys follow them to prove that reading goes on.
    QTWriteIniValues(iniFile(), {{QStringLiteral("doublescreen"), QStringLiteral("TopMain"), QStringLiteral("标题")},
                                 {QStringLiteral("doublescreen"), QStringLiteral("TopMainFontColor"), QStringLiteral("red")},
                                 {QStringLiteral("doublescreen"), QStringLiteral("TopMainFontSize"), QStringLiteral("12.5")},
                                 {QStringLiteral("doublescreen"), QStringLiteral("ShowType"), QStringLiteral("7")},
                                 {QStringLiteral("doublescreen"), QStringLiteral("MainFontSize"), QStringLiteral("20")},
                                 {QStringLiteral("doublescreen"), QStringLiteral("ShowMainPic"), QStringLiteral("1")}});
    QStringList bad;
    const DoubleScreenSettings s = readDoubleScreenSettings(iniFile(), &bad);
    // The expected fallbacks come from a default-constructed object, so changing the default
    // colour or size does not break this test.
    const DoubleScreenSettings defaults;
    EXPECT_TRUE(bad.contains(QStringLiteral("TopMainFontColor")));
    EXPECT_TRUE(bad.contains(QStringLiteral("TopMainFontSize")));
    EXPECT_TRUE(bad.contains(QStringLiteral("ShowType")));
    EXPECT_EQ(s.topMainFontColor, defaults.topMainFontColor);
    EXPECT_EQ(s.topMainFontSize, defaults.topMainFontSize);
    EXPECT_EQ(s.showType, 0);
    EXPECT_EQ(s.topMain, QStringLiteral("标题"));
    EXPECT_EQ(s.mainFontSize, 20);
    EXPECT_TRUE(s.showMainPic);

    // The window still opens and says which values it replaced.
    TfrmDoubelScreen w(std::make_unique<FakePlayer>());
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(shown->saw(QStringLiteral("TopMainFontColor")));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("标题"));
}

// The show types through opening, a sale and the time between sales, the
// timers stepped by hand; a player that cannot play leaves the amounts.
TEST_F(SecondScreen, ShowTypeStateMachine)
{
    // One tick of both timers: the amounts fed in and the state expected once scroll and refresh
    // have run.
    struct Step
    {
        DoubleScreenAmounts a;
        bool video;     // after the scroll and the refresh
        bool refreshOn; // after them
        const char *firstValue;
    };
    struct Case
    {
        const char *what;
        int showType;
        bool playerWorks;
        bool videoAtOpening;
        QList<Step> steps;
    };
    // In "by turns" the video runs at opening, amounts(1, 10) stops it and shows "1", and zero
    // amounts bring it back. With a refusing player the same type stays on the amounts, and
    // refresh stays on at zero too.
    const Case cases[] = {
        {"amounts only", 0, true, false,
         {{amounts(0, 0), false, false, ""}, {amounts(2, 30), false, true, "2"},
          {amounts(2, 30, 50, 20), false, true, "2"}, {amounts(0, 0), false, true, ""}}},
        {"video only", 1, true, true, {{amounts(2, 30), true, false, ""}, {amounts(0, 0), true, false, ""}}},
        {"by turns", 2, true, true,
         {{amounts(0, 0), true, false, ""}, {amounts(1, 10), false, true, "1"}, {amounts(0, 0), true, false, ""},
          {amounts(3, 5), false, true, "3"}}},
        {"by turns without a media back end", 2, false, false,
         {{amounts(1, 10), false, true, "1"}, {amounts(0, 0), false, true, ""}}},
        {"video only without a media back end", 1, false, false, {{amounts(1, 10), false, true, "1"}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        DoubleScreenSettings s;
        s.showType = k.showType;
        s.moviePath = QStringLiteral("/media/ad.mp4");
        // Declared before the model, so it is destroyed after the model that uses it.
        FakePlayer player(k.playerWorks);
        DoubleScreenModel m(s, player);
        m.open();
        EXPECT_EQ(m.videoShown(), k.videoAtOpening);
        // A hint is expected only when a video was wanted and refused; type 0 never asks the
        // player, so it gives none.
        EXPECT_EQ(m.hint.isEmpty(), k.playerWorks || k.showType == 0);
        int i = 0;
        for (const Step &step : k.steps) {
            SCOPED_TRACE(++i);
            m.scroll(500, 0, 700, step.a);
            m.refresh(step.a);
            EXPECT_EQ(m.videoShown(), step.video);
            // Leaving the video has to stop the player, not just hide the picture.
            EXPECT_EQ(player.playing, step.video);
            EXPECT_EQ(m.refreshOn(), step.refreshOn);
            // value(0) yields an empty text when there is no entry, so "" covers both an empty
            // first value and an empty list.
            EXPECT_EQ(m.values().value(0), QLatin1String(step.firstValue));
        }
    }
}

// The welcome line moves 10 pixels per step, jumps back at the panel's left
// edge, and stands still when "副标题不滚动" is ticked.
TEST_F(SecondScreen, WelcomeLineScrolls)
{
    FakePlayer player;
    DoubleScreenSettings s;
    DoubleScreenModel moving(s, player);
    moving.open();
    EXPECT_EQ(moving.scroll(200, 0, 924, amounts(0, 0)), 190);
    // Position 0 is already at the left edge 0, so the line restarts at 924 instead of going to
    // -10.
    EXPECT_EQ(moving.scroll(0, 0, 924, amounts(0, 0)), 924);
    // The flag reads the opposite of its name: true makes the line stand still.
    s.topScroll = true;
    DoubleScreenModel still(s, player);
    still.open();
    EXPECT_EQ(still.scroll(200, 0, 924, amounts(0, 0)), 200);
}

// One monitor: "双屏显示" refuses and the settings strip stays; "保存设置"
// writes the window's values.
TEST_F(SecondScreen, WindowOnOneMonitor)
{
    TfrmDoubelScreen w(std::make_unique<FakePlayer>());
    w.show();
    QApplication::processEvents();
    // Relies on the tests running with a single screen.
    EXPECT_FALSE(w.showOnSecondMonitor());
    EXPECT_TRUE(shown->saw(QStringLiteral("您只有一个显示器，无法双屏显示！")));
    EXPECT_TRUE(w.settingsStrip->isVisible());
    w.edtTitle->setText(QStringLiteral("新标题"));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("新标题"));
    w.chkNoScroll->setChecked(true);
    // The button's index is the stored show type, so the order of this list must not change.
    w.showTypes.at(2)->setChecked(true);
    // Found by object name; if the name changes, findChild returns null and the click fails.
    w.findChild<QPushButton *>(QStringLiteral("btnSaveSettings"))->click();
    const DoubleScreenSettings s = readDoubleScreenSettings(iniFile());
    EXPECT_EQ(s.topMain, QStringLiteral("新标题"));
    EXPECT_TRUE(s.topScroll);
    EXPECT_EQ(s.showType, 2);
    // A sale's amounts reach the values at the next steps.
    saleState().fltSaleQty = Decimal(2);
    saleState().fltSaleAmount = Decimal(25);
    // The steps stand in for timer ticks. Entry 1 of the values is the amount, entry 0 the
    // quantity.
    w.scrollStep();
    w.refreshStep();
    EXPECT_EQ(w.values.at(1)->text(), QStringLiteral("25"));
    // The sale state outlives the window, so it is reset to keep 2 and 25 out of later tests.
    saleState() = SaleState();
}

} // namespace tolvex::pos::test
