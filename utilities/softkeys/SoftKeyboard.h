#pragma once

#include "utilities/softkeys/KeyInjector.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

namespace tolvex::softkeys {

// What a key button means (its tag).
namespace tag {
inline constexpr int Letter = 4, Win = 10, App = 12, ShiftLeft = 13, ShiftRight = 14, AltLeft = 15, AltRight = 16,
                     CtrlLeft = 17, CtrlRight = 18, Enter = 19, Esc = 20, Back = 21, Tab = 22, Space = 23;
}

enum class Panel { Full, Extension, Numeric };

// One button of the keyboard window.
struct KeyButton
{
    enum class Kind { Key, Caps, FKeys, Kex, Num, Min, Move, Ime };
    QString id;      // object name of the button
    Panel panel;
    int row;
    int column;
    int span;        // width in half keys
    Kind kind;
    int tag;         // for Kind::Key
    QString plain;   // caption
    QString shifted; // caption while Shift is latched (sign and digit row)
    QString look;    // colour group: modifier, danger, arrow, digit, letter
};
// Every button of the three panels, row by row.
const QList<KeyButton> &keyboardLayout();
const KeyButton *findKey(const QString &id);

// The keyboard's state and the keys it sends for each button: latches of
// Shift, Alt, Ctrl and Win, the F-key mode and the Caps state.
class SoftKeyboard
{
public:
    explicit SoftKeyboard(KeyInjector &injector);

    // At program start: the Caps state from the system, no latch, no F-key mode.
    void start();
    // A key button was pressed (Kind::Key by its tag, and the other kinds).
    void press(const KeyButton &key);
    // The key of a tag; `caption` names the letter of a letter key.
    void pressTag(int tag, const QString &caption = {});
    // Caps on button release: the opposite of the system's state is sent.
    void pressCaps();
    void toggleFKeyMode();
    // The input-method key: Ctrl+Space, the usual switch of input methods.
    void pressIme();
    // Key-up of every latched Shift, Alt and Ctrl (after a short pause).
    void releaseModifiers();
    // Key-up of a latched Win.
    void releaseWin();
    // Before the window hides or the program ends.
    void releaseAll();

    int shiftLatch() const { return m_shift; }
    int altLatch() const { return m_alt; }
    int ctrlLatch() const { return m_ctrl; }
    bool winLatched() const { return m_win; }
    bool fKeyMode() const { return m_fKeys; }
    bool capsOn() const { return m_caps; }
    // Whether the button is shown as held (blue).
    bool highlighted(const KeyButton &key) const;
    bool lettersUpper() const { return m_caps || m_shift != 0; }
    QString caption(const KeyButton &key) const;

    // Called whenever captions or highlights may have changed.
    std::function<void()> changed;

private:
    void send(int virtualKey);
    void latch(int &slot, int tagValue, int virtualKey);
    void notify();

    KeyInjector &m_inj;
    int m_shift = 0;
    int m_alt = 0;
    int m_ctrl = 0;
    bool m_win = false;
    bool m_fKeys = false;
    bool m_caps = false;
};

// Window geometry of the keyboard.
inline constexpr QSize kFullSize(857, 245);
inline constexpr QSize kNumericSize(291, 197);
// A stored left edge kept on the screen.
int clampedLeft(int left, int windowWidth, int screenWidth);
// The left edge after switching to the numeric pad (right edge kept) and back.
int leftForNumeric(int left, int screenWidth);
int leftForFull(int left);

} // namespace tolvex::softkeys
