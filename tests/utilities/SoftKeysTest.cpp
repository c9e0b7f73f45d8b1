/*
 * Drives the on-screen keyboard with an injector that records key events instead of sending them
 * to the system. The first three tests use the keyboard's logic alone: the codes sent, the
 * captions shown and the mapping to X keys. The last one clicks through the real window and checks
 * its position, its numeric pad and what it saves. Modifiers latch, so the result of a press
 * depends on the presses before it, and the tests start from a new keyboard where that matters.
 */
#include "utilities/softkeys/SoftKeyboard.h"
#include "utilities/softkeys/X11Injector.h"
#include "utilities/softkeys/ui/SoftKeysWindow.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvex::softkeys {

namespace {

// Presses the buttons by their names; returns what the target received.
QString play(const QStringList &buttons, bool capsOn = false)
{
    // The Caps Lock state is set before the keyboard starts, because the keyboard takes over the
    // state it finds then.
    RecordingInjector injector;
    injector.caps = capsOn;
    SoftKeyboard keyboard(injector);
    keyboard.start();
    for (const QString &id : buttons) {
        const KeyButton *key = findKey(id);
        // An unknown name fails the test but does not end it; the check for null below lets the
        // remaining buttons still be played.
        EXPECT_NE(key, nullptr) << id.toStdString();
        if (key)
            keyboard.press(*key);
    }
    // Nothing releases the latches before the trace is read, so a key still held shows as a plus
    // without its minus. Ctrl then Win gives "+17 +91 -17": Ctrl is up again, Win is still down.
    return injector.trace();
}

} // namespace

// Runs each row's buttons in order and compares the complete trace, so an extra, missing or
// reordered event fails as well. The order of Shift and the F-key mode matters: Shift first and
// the mode second turns 5 into 116 and leaves 16 down, while Shift pressed in the mode ends it, so
// 5 goes out as 53 and 16 is released after it.
TEST(SoftKeys, KeysSentForEachButtonAndLatch)
{
    struct Case
    {
        const char *what;
        QStringList buttons;
        QString sent;
    };
    // Virtual keys: + down, - up.
    const QList<Case> cases{
        {"a letter", {"keyQ"}, "+81 -81"},
        {"Shift, then a: Shift down, A, Shift up", {"keyShiftLeft", "keyA"}, "+16 +65 -65 -16"},
        {"Shift pressed twice lets go", {"keyShiftLeft", "keyShiftRight"}, "+16 -16"},
        {"Ctrl and Alt stay down until a key", {"keyCtrlLeft", "keyAltRight", "extDel"},
         "+17 +18 +46 -46 -18 -17"},
        {"F-key mode: 5 is F5 and Shift stays down", {"keyShiftLeft", "keyFKeys", "key53"}, "+16 +116 -116"},
        {"F-key mode after Shift", {"keyFKeys", "keyShiftLeft", "key53"}, "+16 +53 -53 -16"},
        {"F-key mode: 1 9 0 - = are F1 F9 F10 F11 F12", {"keyFKeys", "key49", "key57", "key48", "key189", "key187"},
         "+112 -112 +120 -120 +121 -121 +122 -122 +123 -123"},
        {"F-key mode: other signs send themselves", {"keyFKeys", "key186"}, "+186 -186"},
        {"F-key mode with Ctrl: Ctrl+F5, Ctrl stays", {"keyFKeys", "keyCtrlLeft", "key53"}, "+17 +116 -116"},
        {"Ctrl latched, then Win: Win goes down and Ctrl is released", {"keyCtrlLeft", "keyWin"}, "+17 +91 -17"},
        {"Win latched, then a letter: Win released after it", {"keyWin", "keyE"}, "+91 +69 -69 -91"},
        {"Win pressed twice", {"keyWin", "keyWin"}, "+91 -91"},
        {"App key releases the modifiers", {"keyAltLeft", "keyApp"}, "+18 +93 -93 -18"},
        {"Enter, Esc, Back, Tab, Space", {"keyEnter", "keyEsc", "keyBack", "keyTab", "keySpace"},
         "+13 -13 +27 -27 +8 -8 +9 -9 +32 -32"},
        {"signs", {"key192", "key219", "key220", "key221", "key222", "key191"},
         "+192 -192 +219 -219 +220 -220 +221 -221 +222 -222 +191 -191"},
        {"numeric pad", {"pad0", "pad7", "padDot", "padMinus", "padBack", "padEnter"},
         "+96 -96 +103 -103 +190 -190 +189 -189 +8 -8 +13 -13"},
        {"extension keys", {"extHome", "extUp", "extPgUp", "extLeft", "extRight", "extEnd", "extDown", "extPgDn",
                            "extIns"},
         "+36 -36 +38 -38 +33 -33 +37 -37 +39 -39 +35 -35 +40 -40 +34 -34 +45 -45"},
        {"the pad's arrow under the up arrow sends Down", {"padUp", "padDown", "padRight"},
         "+38 -38 +40 -40 +39 -39"},
        {"Caps sends Caps Lock", {"keyCaps"}, "+20 -20"},
        {"the input-method key is Ctrl+Space", {"extIme"}, "+17 +32 -32 -17"},
        {"Move, Num, Min and KEX send nothing", {"extMove", "extNum", "extMin", "keyKex", "padMove"}, ""},
    };
    // play() builds a new keyboard for each row, so a modifier left down by one row can't change
    // the next.
    for (const Case &c : cases)
        EXPECT_EQ(play(c.buttons), c.sent) << c.what;
}

// Follows one keyboard through its states, each step building on the one before. Captions are
// asked for again after every press because they are worked out from the latches, the Caps state
// and the F-key mode.
TEST(SoftKeys, CaptionsFollowShiftCapsAndFKeyMode)
{
    RecordingInjector injector;
    SoftKeyboard keyboard(injector);
    keyboard.start();
    const KeyButton &a = *findKey(QStringLiteral("keyA"));
    const KeyButton &one = *findKey(QStringLiteral("key49"));
    const KeyButton &equal = *findKey(QStringLiteral("key187"));
    const KeyButton &shift = *findKey(QStringLiteral("keyShiftLeft"));
    const KeyButton &other = *findKey(QStringLiteral("keyShiftRight"));
    EXPECT_EQ(keyboard.caption(a), QStringLiteral("a"));
    EXPECT_EQ(keyboard.caption(one), QStringLiteral("1"));

    keyboard.press(shift);
    EXPECT_EQ(keyboard.caption(a), QStringLiteral("A"));
    EXPECT_EQ(keyboard.caption(one), QStringLiteral("!"));
    // The equals key has three captions in this test: "+" with Shift, "F12" in the F-key mode, and
    // its plain sign otherwise.
    EXPECT_EQ(keyboard.caption(equal), QStringLiteral("+"));
    EXPECT_TRUE(keyboard.highlighted(shift));
    EXPECT_TRUE(keyboard.highlighted(other)); // both Shift captions are painted
    keyboard.press(a); // the letter lets Shift go: captions back
    EXPECT_EQ(keyboard.caption(a), QStringLiteral("a"));
    EXPECT_EQ(keyboard.caption(one), QStringLiteral("1"));
    EXPECT_FALSE(keyboard.highlighted(shift));

    // Shift was let go by the letter above, so the F-key captions are seen without a modifier. A
    // key with no F number, such as key192, keeps its own sign.
    keyboard.toggleFKeyMode();
    EXPECT_EQ(keyboard.caption(one), QStringLiteral("F1"));
    EXPECT_EQ(keyboard.caption(equal), QStringLiteral("F12"));
    EXPECT_EQ(keyboard.caption(*findKey(QStringLiteral("key192"))), QStringLiteral("`"));
    keyboard.press(shift); // Shift ends the F-key mode
    EXPECT_FALSE(keyboard.fKeyMode());
    EXPECT_EQ(keyboard.caption(one), QStringLiteral("!"));
    // Shift is still latched from the press that ended the F-key mode. It must go before the Caps
    // checks, or the upper case "A" could come from Shift.
    keyboard.releaseAll();

    // Caps: the opposite of the system's state, letters follow it.
    injector.caps = false;
    keyboard.pressCaps();
    EXPECT_TRUE(keyboard.capsOn());
    EXPECT_EQ(keyboard.caption(a), QStringLiteral("A"));
    keyboard.pressCaps();
    EXPECT_FALSE(keyboard.capsOn());
    // A keyboard started while the system's Caps Lock is on shows upper case.
    RecordingInjector capsOn;
    // Set before start(), as in play(), so that the keyboard finds Caps Lock already on.
    capsOn.caps = true;
    SoftKeyboard started(capsOn);
    started.start();
    EXPECT_EQ(started.caption(a), QStringLiteral("A"));
}

// Goes through the whole layout, so a button added later is covered without a change here. Each
// button is pressed twice with the F-key mode toggled in between, because the two modes can send
// different codes, as 53 and 116 for key53. The latches are released after each button so that
// they don't pile up.
TEST(SoftKeys, EveryKeyTheKeyboardSendsHasAnXKey)
{
    RecordingInjector injector;
    SoftKeyboard keyboard(injector);
    for (const KeyButton &k : keyboardLayout()) {
        keyboard.press(k);
        keyboard.toggleFKeyMode();
        keyboard.press(k);
        keyboard.toggleFKeyMode();
        keyboard.releaseAll();
    }
    // The codes are checked after all presses, from the recorded events, so those sent by
    // releaseAll() are included. A keysym of 0 counts as no X key.
    for (const RecordingInjector::Event &e : injector.events)
        EXPECT_NE(keysymOf(e.key), 0ul) << e.key;
}

// Two windows in turn share one settings file in a temporary folder, which stands for closing the
// program and starting it again. The first must be destroyed before the saved values are read,
// hence the inner block.
TEST(SoftKeys, WindowKeepsItsPlaceAndPadAcrossHidingAndRestarts)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("soft.ini")), QSettings::IniFormat);
    RecordingInjector injector;
    // The expected position of the pad depends on the width of the screen the test happens to run
    // on.
    const int screen = QGuiApplication::primaryScreen()->geometry().width();
    {
        SoftKeysWindow window(injector, &settings);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Form1"));
        EXPECT_EQ(window.size(), kFullSize);
        window.show();
        window.move(100, 50);
        // Shift latched when the window closes is let go.
        QTest::mouseClick(window.button(QStringLiteral("keyShiftLeft")), Qt::LeftButton);
        EXPECT_EQ(window.button(QStringLiteral("keyA"))->text(), QStringLiteral("A"));
        // To the numeric pad: the right edge stays, unless that leaves the
        // pad off the screen on the right.
        QTest::mouseClick(window.button(QStringLiteral("extNum")), Qt::LeftButton);
        EXPECT_TRUE(window.numericMode());
        EXPECT_EQ(window.size(), kNumericSize);
        // The right edge stays where it was, so the left one moves by the difference of the two
        // widths. The second value is the furthest left edge at which the pad still fits, and the
        // smaller of the two wins.
        const int padLeft = std::min(100 + kFullSize.width() - kNumericSize.width(), screen - kNumericSize.width());
        EXPECT_EQ(window.x(), padLeft);
        // "Min" hides; the till's show brings it back where it was.
        QTest::mouseClick(window.button(QStringLiteral("padMin")), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        window.showAgain();
        EXPECT_TRUE(window.isVisible());
        // Hiding and showing must not move the window, so the same left edge is expected as before
        // "Min".
        EXPECT_EQ(window.x(), padLeft);
        // A close request hides the window and keeps the program.
        EXPECT_FALSE(window.close());
        EXPECT_FALSE(window.isVisible());
        // One press and one release in all, although the window was hidden twice, by "Min" and by
        // the close request.
        EXPECT_EQ(injector.trace(), QStringLiteral("+16 -16"));
    }
    // The numeric pad was the last mode used, and the top is the 50 given to move() above:
    // switching the mode changes the left edge and the size, not the top.
    EXPECT_TRUE(settings.value(QStringLiteral("TouchKey/NumKey/Numkey")).toBool());
    EXPECT_EQ(settings.value(QStringLiteral("TouchKey/Window/Top")).toInt(), 50);

    // The next start opens on the numeric pad; back to the full keyboard
    // keeps the right edge again.
    SoftKeysWindow again(injector, &settings);
    EXPECT_TRUE(again.numericMode());
    again.show();
    // Taken before the switch, since both the left edge and the width change with it.
    const int right = again.x() + again.width();
    again.setNumericMode(false);
    EXPECT_EQ(again.x() + again.width(), right);
    EXPECT_EQ(again.size(), kFullSize);
    // Geometry rules at the screen's edge.
    EXPECT_EQ(clampedLeft(screen, kFullSize.width(), screen), screen - kFullSize.width());
    // Keeping the right edge would put the pad partly off the screen here, so it is pulled back to
    // the last place where it fits. With the left edge at 0 on a screen 2000 wide, the next check,
    // there is room and only the difference of the widths counts.
    EXPECT_EQ(leftForNumeric(screen - 10, screen), screen - kNumericSize.width());
    EXPECT_EQ(leftForNumeric(0, 2000), kFullSize.width() - kNumericSize.width());
    EXPECT_EQ(leftForFull(566), 0);
}

} // namespace tolvex::softkeys
