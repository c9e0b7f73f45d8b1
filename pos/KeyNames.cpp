/*
 * Gives keys the names under which shortcuts are shown and compared. A Qt key event goes through
 * virtualKeyOf and modifierStateOf, which yield a virtual key code and a three-bit modifier state;
 * ShortCutToName joins the two into text such as "Ctrl+F5" and asks KeyCodeToName for the key's
 * own name. The functions keep no state beyond constant tables, so they may be called in any
 * order, and a key without a code or name comes out as 0 or an empty string rather than an error.
 */
#include "pos/KeyNames.h"

#include <QHash>

namespace tolvex::pos {

// The switch handles codes with a fixed name or a plain/shifted pair; what it does not name falls
// through to the range checks for digits, letters, keypad digits and function keys. A code that
// matches nothing gives an empty string.
QString KeyCodeToName(bool shifted, bool caps, int vk)
{
    // Indexed by the digit on the key, not by position on the keyboard: index 0 is the sign above
    // 0. The signs follow the US layout, as do the punctuation pairs below.
    static const char *const digitsShifted[] = {")", "!", "@", "#", "$", "%", "^", "&", "*", "("};
    switch (vk) {
    case 8: return QStringLiteral("BackSpace");
    case 9: return QStringLiteral("TAB");
    case 12: return QStringLiteral("Clear");
    case 13: return QStringLiteral("Enter");
    case 16: return QStringLiteral("Shift");
    case 17: return QStringLiteral("Ctrl");
    case 18: return QStringLiteral("Alt");
    case 19: return QStringLiteral("Pause Break");
    case 20: return QStringLiteral("Caps Lock");
    case 27: return QStringLiteral("Esc");
    case 32: return QStringLiteral("Space");
    case 33: return QStringLiteral("Page Up");
    case 34: return QStringLiteral("Page Down");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("Left Arrow");
    case 38: return QStringLiteral("Up Arrow");
    case 39: return QStringLiteral("Right Arrow");
    case 40: return QStringLiteral("Down Arrow");
    case 41: return QStringLiteral("Select");
    case 42: return QStringLiteral("Print");
    case 43: return QStringLiteral("Execute");
    case 44: return QStringLiteral("Print Screen");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    case 47: return QStringLiteral("Help");
    case 91: return QStringLiteral("Left Windows");
    case 92: return QStringLiteral("Right Windows");
    case 93: return QStringLiteral("Applications");
    // The keypad signs ignore `shifted`, unlike the main keyboard's keys for the same signs: 107
    // is "+" either way, while 187 is "=" or "+".
    case 106: return QStringLiteral("*");
    case 107: return QStringLiteral("+");
    case 108: return QString();
    case 109: return QStringLiteral("-");
    case 110: return QStringLiteral(".");
    case 111: return QStringLiteral("/");
    case 144: return QStringLiteral("Num Lock");
    case 145: return QStringLiteral("Scroll Lock");
    case 160: return QStringLiteral("Left Shift");
    case 161: return QStringLiteral("Right Shift");
    case 162: return QStringLiteral("Left Ctrl");
    case 163: return QStringLiteral("Right Ctrl");
    case 164: return QStringLiteral("Left Alt");
    case 165: return QStringLiteral("Right Alt");
    case 186: return shifted ? QStringLiteral(":") : QStringLiteral(";");
    case 187: return shifted ? QStringLiteral("+") : QStringLiteral("=");
    case 188: return shifted ? QStringLiteral("<") : QStringLiteral(",");
    case 189: return shifted ? QStringLiteral("_") : QStringLiteral("-");
    case 190: return shifted ? QStringLiteral(">") : QStringLiteral(".");
    case 191: return shifted ? QStringLiteral("?") : QStringLiteral("/");
    case 192: return shifted ? QStringLiteral("~") : QStringLiteral("`");
    case 219: return shifted ? QStringLiteral("{") : QStringLiteral("[");
    case 220: return shifted ? QStringLiteral("|") : QStringLiteral("\\");
    case 221: return shifted ? QStringLiteral("}") : QStringLiteral("]");
    case 222: return shifted ? QStringLiteral("\"") : QStringLiteral("'");
    case 229: return QStringLiteral("Process");
    case 246: return QStringLiteral("Attn");
    case 247: return QStringLiteral("CrSel");
    case 248: return QStringLiteral("ExSel");
    case 249: return QStringLiteral("Erase EOF");
    case 250: return QStringLiteral("Play");
    case 251: return QStringLiteral("Zoom");
    case 252: return QStringLiteral("Reserved for future use");
    case 253: return QStringLiteral("PA1");
    case 254: return QStringLiteral("Clear");
    case 443: return QStringLiteral("+");
    default: break;
    }
    // With Shift, code 49 reads index 1 and gives "!"; without it the code is itself the character
    // "1". Caps Lock has no effect on digits.
    if (vk >= 48 && vk <= 57)
        return shifted ? QLatin1String(digitsShifted[vk - 48]) : QString(QChar(vk));
    if (vk >= 65 && vk <= 90) {
        const QChar c(vk);
        // Shift and Caps Lock cancel each other: code 65 gives "A" with exactly one of them and
        // "a" with both or neither.
        return shifted != caps ? QString(c) : QString(c.toLower());
    }
    // Keypad digits: 101 gives '0' + 5, so "5", whatever the shift state.
    if (vk >= 96 && vk <= 105)
        return QString(QChar('0' + vk - 96));
    // 112 gives F1 and 135 gives F24.
    if (vk >= 112 && vk <= 135)
        return QStringLiteral("F%1").arg(vk - 111);
    // These codes give the shifted sign even when `shifted` is false: 305 gives "!".
    if (vk >= 304 && vk <= 313)
        return QLatin1String(digitsShifted[vk - 304]);
    return {};
}

// Works on the modifier bits of KeyModifier, so 5 means Shift plus Ctrl. The order of the names in
// the text is set by the table, not by the order in which the keys were pressed.
QString ShortCutToName(int modifiers, int vk)
{
    struct Row
    {
        const char *prefix;
        QList<int> alone; // keys that give the prefix alone
    };
    static const QHash<int, Row> rows{
        {1, {"Shift", {16}}},          {2, {"Alt", {18}}},          {3, {"Alt+Shift", {16, 18}}},
        {4, {"Ctrl", {17}}},           {5, {"Ctrl+Shift", {16, 17}}}, {6, {"Ctrl+Alt", {17, 18}}},
        {7, {"Ctrl+Alt+Shift", {16, 17, 18}}},
    };
    // Drops bits beyond the three modifiers. What remains is 0 to 7, and as 0 returns below, the
    // table lookup finds a row.
    const int m = modifiers & 7;
    // Without modifiers the plain name is used, so a letter reads in lower case: 65 gives "a".
    if (m == 0)
        return KeyCodeToName(false, false, vk);
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const Row &row = rows.value(m);
    const QString prefix = QLatin1String(row.prefix);
    // A modifier's own key press reports that modifier too. Without this test, holding Ctrl (state
    // 4, code 17) would read "Ctrl+Ctrl" instead of "Ctrl".
    if (row.alone.contains(vk))
        return prefix;
    // The key is named in its shifted form whichever modifier is held, so letters are upper case:
    // state 4 with code 65 gives "Ctrl+A".
    return prefix + QLatin1Char('+') + KeyCodeToName(true, false, vk);
}

// The keypad is tested first because Qt uses the same key value for a digit on the pad and on the
// main row; only `keypad` tells 5 on the pad (101) from 5 on the row (53).
int virtualKeyOf(int key, bool keypad)
{
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    // Other pad keys, such as Enter, fall through to the common table.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // Several Qt keys share one code, since Qt reports the character typed while the code stands
    // for the physical key: both ";" and ":" give 186. KeyCodeToName gets the shift state
    // separately to choose between them.
    static const QHash<int, int> map{
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_Select, 41}, {Qt::Key_Print, 44}, {Qt::Key_Execute, 43}, {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46}, {Qt::Key_Help, 47}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92},
        {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        // signs and their shifted forms on one key
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
        // shifted digits arrive as their signs
        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51},
        {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
        {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},
    };
    return map.value(key, 0);
}

// Builds the bit state that ShortCutToName looks up; Shift with Ctrl gives 1 + 4 = 5. Other Qt
// modifiers, such as the keypad flag, are left out.
int modifierStateOf(Qt::KeyboardModifiers m)
{
    int state = 0;
    if (m & Qt::ShiftModifier)
        state |= ModShift;
    if (m & Qt::AltModifier)
        state |= ModAlt;
    if (m & Qt::ControlModifier)
        state |= ModCtrl;
    return state;
}

} // namespace tolvex::pos
