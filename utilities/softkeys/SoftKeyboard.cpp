/*
 * Turns presses of drawn keys into key events on a KeyInjector and keeps the state from which the
 * keys are drawn. A fixed table describes the keys of three panels; press() picks the action by a
 * key's kind, and ordinary keys go on to pressTag(), which picks it by tag. Shift, Alt, Ctrl and
 * Win latch: the key-down is sent at once and the key-up follows a later press, so the latch
 * fields have to agree with what the injector was sent. After a change the listener is called and
 * can ask highlighted() and caption() again.
 */
#include "utilities/softkeys/SoftKeyboard.h"

namespace tolvex::softkeys {

namespace {

using Kind = KeyButton::Kind;

// Extension keys carry the keyboard scan codes of their keys as tags.
int extensionKey(int tagValue)
{
    // These tags must be translated and not sent as they are, because as virtual key codes they
    // mean other keys: 72 stands for Up here, but is also the code of the letter H.
    switch (tagValue) {
    case 71: return vk::Home;
    case 72: return vk::Up;
    case 73: return vk::PageUp;
    case 75: return vk::Left;
    case 77: return vk::Right;
    case 79: return vk::End;
    case 80: return vk::Down;
    case 81: return vk::PageDown;
    case 82: return vk::Insert;
    case 83: return vk::Delete;
    default: return 0;
    }
}

// Zero can serve as "not an extension key" because no entry of the table maps to key code 0.
bool isExtension(int tagValue)
{
    return extensionKey(tagValue) != 0;
}

// The F key a digit-row key sends in F-key mode: "1".."9" F1..F9, "0" F10,
// "-" F11, "=" F12; 0 for the other keys.
int fKeyOf(int tagValue)
{
    // The F key codes are consecutive, so the digit's distance from "1" is enough: tag 53 ("5")
    // gives 112 + 4 = 116, which is F5. "0" needs its own case, since its code 48 comes before "1"
    // but its key stands after "9".
    if (tagValue >= 49 && tagValue <= 57)
        return vk::F1 + (tagValue - 49);
    if (tagValue == 48)
        return vk::F1 + 9;
    if (tagValue == 189)
        return vk::F1 + 10;
    if (tagValue == 187)
        return vk::F1 + 11;
    return 0;
}

// Columns and spans count in units of half a letter key. Each row of the full panel adds up to 30
// units, so a key that is widened or added must take its units from others in the same row.
QList<KeyButton> buildLayout()
{
    QList<KeyButton> keys;
    auto key = [&keys](const QString &id, Panel p, int row, int col, int span, Kind kind, int t, const QString &plain,
                       const QString &shifted, const char *look) {
        keys.append({id, p, row, col, span, kind, t, plain, shifted, QLatin1String(look)});
    };
    const Panel F = Panel::Full;
    // Row 0: the sign and digit row.
    const QList<std::tuple<int, QString, QString>> row0{
        {192, QStringLiteral("`"), QStringLiteral("~")}, {49, QStringLiteral("1"), QStringLiteral("!")},
        {50, QStringLiteral("2"), QStringLiteral("@")},  {51, QStringLiteral("3"), QStringLiteral("#")},
        {52, QStringLiteral("4"), QStringLiteral("$")},  {53, QStringLiteral("5"), QStringLiteral("%")},
        {54, QStringLiteral("6"), QStringLiteral("^")},  {55, QStringLiteral("7"), QStringLiteral("&")},
        {56, QStringLiteral("8"), QStringLiteral("*")},  {57, QStringLiteral("9"), QStringLiteral("(")},
        {48, QStringLiteral("0"), QStringLiteral(")")},  {189, QStringLiteral("-"), QStringLiteral("_")},
        {187, QStringLiteral("="), QStringLiteral("+")}};
    int c = 0;
    // The 13 keys take two units each and fill columns 0 to 25, which leaves 26 to 29 for Back.
    // The number is both the tag and the virtual key code that is sent outside F-key mode.
    for (const auto &[t, plain, shifted] : row0) {
        key(QStringLiteral("key%1").arg(t), F, 0, c, 2, Kind::Key, t, plain, shifted,
            t >= 48 && t <= 57 ? "digit" : "letter");
        c += 2;
    }
    key(QStringLiteral("keyBack"), F, 0, c, 4, Kind::Key, tag::Back, QStringLiteral("Back"), {}, "danger");

    // Letter rows.
    auto letters = [&](int row, int col, const char *chars) {
        for (const char *p = chars; *p; ++p, col += 2) {
            // All letters share one tag, so pressTag() finds the key to send from this caption; it
            // has to stay a letter from A to Z.
            const QString upper = QString(QChar(*p)).toUpper();
            key(QStringLiteral("key") + upper, F, row, col, 2, Kind::Key, tag::Letter, upper, {}, "letter");
        }
        return col;
    };
    key(QStringLiteral("keyTab"), F, 1, 0, 3, Kind::Key, tag::Tab, QStringLiteral("Tab"), {}, "modifier");
    // letters() returns the first free column: ten letters from column 3 end at 23, so the
    // brackets stand at 23 and 25 and the backslash key fills 27 to 29.
    c = letters(1, 3, "qwertyuiop");
    key(QStringLiteral("key219"), F, 1, c, 2, Kind::Key, 219, QStringLiteral("["), QStringLiteral("{"), "letter");
    key(QStringLiteral("key221"), F, 1, c + 2, 2, Kind::Key, 221, QStringLiteral("]"), QStringLiteral("}"), "letter");
    key(QStringLiteral("key220"), F, 1, c + 4, 3, Kind::Key, 220, QStringLiteral("\\"), QStringLiteral("|"), "letter");

    // Keys of a kind other than Key pass 0 as tag, as press() handles them by kind alone.
    key(QStringLiteral("keyCaps"), F, 2, 0, 4, Kind::Caps, 0, QStringLiteral("Caps"), {}, "modifier");
    c = letters(2, 4, "asdfghjkl");
    key(QStringLiteral("key186"), F, 2, c, 2, Kind::Key, 186, QStringLiteral(";"), QStringLiteral(":"), "letter");
    key(QStringLiteral("key222"), F, 2, c + 2, 2, Kind::Key, 222, QStringLiteral("'"), QStringLiteral("\""), "letter");
    key(QStringLiteral("keyEnter"), F, 2, c + 4, 4, Kind::Key, tag::Enter, QStringLiteral("Enter"), {}, "modifier");

    key(QStringLiteral("keyShiftLeft"), F, 3, 0, 4, Kind::Key, tag::ShiftLeft, QStringLiteral("Shift"), {}, "modifier");
    c = letters(3, 4, "zxcvbnm");
    key(QStringLiteral("key188"), F, 3, c, 2, Kind::Key, 188, QStringLiteral(","), QStringLiteral("<"), "letter");
    key(QStringLiteral("key190"), F, 3, c + 2, 2, Kind::Key, 190, QStringLiteral("."), QStringLiteral(">"), "letter");
    key(QStringLiteral("key191"), F, 3, c + 4, 2, Kind::Key, 191, QStringLiteral("/"), QStringLiteral("?"), "letter");
    key(QStringLiteral("keyShiftRight"), F, 3, c + 6, 3, Kind::Key, tag::ShiftRight, QStringLiteral("Shift"), {},
        "modifier");
    key(QStringLiteral("keyEsc"), F, 3, c + 9, 3, Kind::Key, tag::Esc, QStringLiteral("Esc"), {}, "danger");

    key(QStringLiteral("keyCtrlLeft"), F, 4, 0, 3, Kind::Key, tag::CtrlLeft, QStringLiteral("Ctrl"), {}, "modifier");
    key(QStringLiteral("keyWin"), F, 4, 3, 2, Kind::Key, tag::Win, QStringLiteral("Win"), {}, "modifier");
    key(QStringLiteral("keyAltLeft"), F, 4, 5, 2, Kind::Key, tag::AltLeft, QStringLiteral("Alt"), {}, "modifier");
    key(QStringLiteral("keyFKeys"), F, 4, 7, 4, Kind::FKeys, 0, QStringLiteral("F1..F12"), {}, "modifier");
    key(QStringLiteral("keySpace"), F, 4, 11, 10, Kind::Key, tag::Space, QStringLiteral(" "), {}, "letter");
    key(QStringLiteral("keyKex"), F, 4, 21, 2, Kind::Kex, 0, QStringLiteral("KEX"), {}, "modifier");
    key(QStringLiteral("keyAltRight"), F, 4, 23, 2, Kind::Key, tag::AltRight, QStringLiteral("Alt"), {}, "modifier");
    key(QStringLiteral("keyApp"), F, 4, 25, 2, Kind::Key, tag::App, QStringLiteral("App"), {}, "modifier");
    key(QStringLiteral("keyCtrlRight"), F, 4, 27, 3, Kind::Key, tag::CtrlRight, QStringLiteral("Ctrl"), {}, "modifier");

    // Extension panel.
    const Panel E = Panel::Extension;
    // This panel has its own grid, six units wide. Its ids differ from those of the numeric pad
    // even where both carry the same tag (extIns and padIns are both 82), because findKey() looks
    // keys up by id.
    key(QStringLiteral("extMove"), E, 0, 0, 4, Kind::Move, 0, QStringLiteral("Move"), {}, "modifier");
    key(QStringLiteral("extMin"), E, 0, 4, 2, Kind::Min, 0, QStringLiteral("Min"), {}, "modifier");
    key(QStringLiteral("extIns"), E, 1, 0, 2, Kind::Key, 82, QStringLiteral("Ins"), {}, "modifier");
    key(QStringLiteral("extHome"), E, 1, 2, 2, Kind::Key, 71, QStringLiteral("Home"), {}, "modifier");
    key(QStringLiteral("extPgUp"), E, 1, 4, 2, Kind::Key, 73, QStringLiteral("PgUp"), {}, "modifier");
    key(QStringLiteral("extDel"), E, 2, 0, 2, Kind::Key, 83, QStringLiteral("Del"), {}, "danger");
    key(QStringLiteral("extEnd"), E, 2, 2, 2, Kind::Key, 79, QStringLiteral("End"), {}, "modifier");
    key(QStringLiteral("extPgDn"), E, 2, 4, 2, Kind::Key, 81, QStringLiteral("PgDn"), {}, "modifier");
    key(QStringLiteral("extNum"), E, 3, 0, 2, Kind::Num, 0, QStringLiteral("Num"), {}, "modifier");
    key(QStringLiteral("extUp"), E, 3, 2, 2, Kind::Key, 72, QStringLiteral("↑"), {}, "arrow");
    key(QStringLiteral("extIme"), E, 3, 4, 2, Kind::Ime, 0, QStringLiteral("Ime"), {}, "modifier");
    key(QStringLiteral("extLeft"), E, 4, 0, 2, Kind::Key, 75, QStringLiteral("←"), {}, "arrow");
    key(QStringLiteral("extDown"), E, 4, 2, 2, Kind::Key, 80, QStringLiteral("↓"), {}, "arrow");
    key(QStringLiteral("extRight"), E, 4, 4, 2, Kind::Key, 77, QStringLiteral("→"), {}, "arrow");

    // Numeric pad.
    const Panel N = Panel::Numeric;
    key(QStringLiteral("padMove"), N, 0, 0, 4, Kind::Move, 0, QStringLiteral("Move"), {}, "modifier");
    key(QStringLiteral("padMin"), N, 0, 4, 2, Kind::Min, 0, QStringLiteral("Min"), {}, "modifier");
    key(QStringLiteral("padNum"), N, 0, 6, 2, Kind::Num, 0, QStringLiteral("Num"), {}, "modifier");
    // A -1 leaves the cell free: the two beside "0" are covered by padEnter, which is four units
    // wide. The tag is 96 plus the digit, so "7" gets 103 and is sent as a numeric pad key, not as
    // the 55 of the digit row.
    const int pad[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -1}};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 3; ++col)
            if (pad[r][col] >= 0)
                key(QStringLiteral("pad%1").arg(pad[r][col]), N, r + 1, col * 2, 2, Kind::Key, 96 + pad[r][col],
                    QString::number(pad[r][col]), {}, "digit");
    key(QStringLiteral("padMinus"), N, 1, 6, 2, Kind::Key, 189, QStringLiteral("-"), {}, "letter");
    key(QStringLiteral("padDot"), N, 2, 6, 2, Kind::Key, 190, QStringLiteral("."), {}, "letter");
    key(QStringLiteral("padBack"), N, 3, 6, 2, Kind::Key, tag::Back, QStringLiteral("←"), {}, "danger");
    key(QStringLiteral("padEnter"), N, 4, 2, 4, Kind::Key, tag::Enter, QStringLiteral("Enter"), {}, "modifier");
    key(QStringLiteral("padEsc"), N, 4, 6, 2, Kind::Key, tag::Esc, QStringLiteral("Esc"), {}, "danger");
    key(QStringLiteral("padDel"), N, 5, 0, 2, Kind::Key, 83, QStringLiteral("Del"), {}, "danger");
    key(QStringLiteral("padIns"), N, 5, 2, 2, Kind::Key, 82, QStringLiteral("Ins"), {}, "modifier");
    key(QStringLiteral("padUp"), N, 5, 4, 2, Kind::Key, 72, QStringLiteral("↑"), {}, "arrow");
    key(QStringLiteral("padDown"), N, 6, 4, 2, Kind::Key, 80, QStringLiteral("↓"), {}, "arrow");
    key(QStringLiteral("padRight"), N, 6, 6, 2, Kind::Key, 77, QStringLiteral("→"), {}, "arrow");
    return keys;
}

} // namespace

// The list is built on the first call and lives unchanged until the program ends, so references
// and pointers to its keys stay valid.
const QList<KeyButton> &keyboardLayout()
{
    static const QList<KeyButton> keys = buildLayout();
    return keys;
}

// Searches the list in order and returns null for an unknown id. The loop must go by reference,
// since the address of the key found is handed out.
const KeyButton *findKey(const QString &id)
{
    for (const KeyButton &k : keyboardLayout())
        if (k.id == id)
            return &k;
    return nullptr;
}

// KeyInjector is abstract and is kept by reference, so the injector must outlive the keyboard.
// Nothing is sent or read here; start() takes over the Caps Lock state.
SoftKeyboard::SoftKeyboard(KeyInjector &injector)
    : m_inj(injector)
{
}

// The listener may be unset. It is called after the state has changed, so that what it reads back
// is already the new state.
void SoftKeyboard::notify()
{
    if (changed)
        changed();
}

// Resets the fields without sending any key-up. A modifier still latched at this point would stay
// down in the system, so releaseAll() has to come first in that case.
void SoftKeyboard::start()
{
    m_caps = m_inj.capsLockOn();
    m_shift = m_alt = m_ctrl = 0;
    m_win = false;
    m_fKeys = false;
    notify();
}

void SoftKeyboard::send(int virtualKey)
{
    m_inj.tap(virtualKey);
}

// The slot holds the tag of the side that was pressed, and 0 means up. Either side releases the
// latch: left Shift sends the key-down, and a following right Shift sends the key-up and clears
// the slot.
void SoftKeyboard::latch(int &slot, int tagValue, int virtualKey)
{
    if (slot == 0) {
        m_inj.keyDown(virtualKey);
        slot = tagValue;
    } else {
        m_inj.keyUp(virtualKey);
        slot = 0;
    }
}

void SoftKeyboard::releaseModifiers()
{
    if (!m_shift && !m_alt && !m_ctrl)
        return;
    // The focused window gets time to handle the key while the modifiers are still down; released
    // too early, Ctrl+C could arrive as a plain C. The check above saves this pause when nothing
    // is latched.
    m_inj.settle();
    if (m_shift) {
        m_inj.keyUp(vk::Shift);
        m_shift = 0;
    }
    if (m_alt) {
        m_inj.keyUp(vk::Alt);
        m_alt = 0;
    }
    if (m_ctrl) {
        m_inj.keyUp(vk::Ctrl);
        m_ctrl = 0;
    }
}

void SoftKeyboard::releaseWin()
{
    if (!m_win)
        return;
    m_inj.keyUp(vk::LeftWin);
    m_win = false;
}

// Sends the key-up for every latched key, Win included. F-key mode and the Caps state stay as they
// are.
void SoftKeyboard::releaseAll()
{
    releaseModifiers();
    releaseWin();
    notify();
}

void SoftKeyboard::press(const KeyButton &key)
{
    switch (key.kind) {
    case Kind::Key: pressTag(key.tag, key.plain); break;
    case Kind::Caps: pressCaps(); break;
    case Kind::FKeys: toggleFKeyMode(); break;
    case Kind::Ime: pressIme(); break;
    // Move, Min, Num and Kex send no key and change no state here, so the listener is not called
    // for them either.
    default: break;
    }
}

// An ordinary key is sent first and the latches are released after it, which makes the
// combination: Shift and then A gives +16 +65 -65 -16. A tag that fits no branch sends nothing.
void SoftKeyboard::pressTag(int t, const QString &caption)
{
    auto releaseBoth = [this] {
        releaseModifiers();
        releaseWin();
    };
    if (t == tag::Letter) {
        // The upper-case character is also the virtual key code, "Q" being 81. Whether the window
        // receives "q" or "Q" is decided by Shift and Caps Lock in the system. An empty caption
        // sends nothing but still releases the latches.
        const QChar letter = caption.isEmpty() ? QChar() : caption.at(0).toUpper();
        if (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z'))
            send(letter.unicode());
        releaseBoth();
    } else if (t == tag::Win) {
        if (!m_win) {
            m_inj.keyDown(vk::LeftWin);
            m_win = true;
        } else {
            m_inj.keyUp(vk::LeftWin);
            m_win = false;
        }
        // Win is not held together with the other modifiers: pressing it releases Shift, Alt and
        // Ctrl, and pressing one of those releases Win.
        releaseModifiers();
    } else if (t == tag::App) {
        send(vk::Apps);
        releaseModifiers();
    } else if (t == tag::ShiftLeft || t == tag::ShiftRight) {
        latch(m_shift, t, vk::Shift);
        // Any press of Shift, also the one that releases it, ends F-key mode. To combine Shift
        // with an F key, Shift is pressed first and F-key mode switched on after it.
        m_fKeys = false;
        releaseWin();
    } else if (t == tag::AltLeft || t == tag::AltRight) {
        latch(m_alt, t, vk::Alt);
        releaseWin();
    } else if (t == tag::CtrlLeft || t == tag::CtrlRight) {
        latch(m_ctrl, t, vk::Ctrl);
        releaseWin();
    } else if (t >= tag::Enter && t <= tag::Space) {
        // The array is indexed by the distance from tag::Enter, so its order must follow the tag
        // values from Enter to Space.
        static const int keys[] = {vk::Enter, vk::Esc, vk::Back, vk::Tab, vk::Space};
        send(keys[t - tag::Enter]);
        releaseBoth();
    } else if (t >= 48 && t <= 57) {
        // An F key leaves the latches down: with Alt latched, several F keys can follow each other
        // while Alt is held. An ordinary key or a second press of Alt releases it.
        if (m_fKeys) {
            send(fKeyOf(t));
        } else {
            send(t);
            releaseBoth();
        }
    } else if (t >= 96 && t <= 105) {
        send(t);
        releaseBoth();
    } else if (t >= 186 && t <= 192) {
        // In F-key mode "-" and "=" are F11 and F12; the other signs send
        // themselves as they do outside that mode.
        if (m_fKeys && fKeyOf(t)) {
            send(fKeyOf(t));
        } else {
            send(t);
            releaseBoth();
        }
    } else if (t >= 219 && t <= 222) {
        send(t);
        releaseBoth();
    } else if (isExtension(t)) {
        send(extensionKey(t));
        releaseBoth();
    }
    notify();
}

void SoftKeyboard::pressCaps()
{
    // The state is read before the key is sent and then inverted, so the result does not depend on
    // how soon the system reports the change.
    m_caps = !m_inj.capsLockOn();
    send(vk::CapsLock);
    notify();
}

void SoftKeyboard::toggleFKeyMode()
{
    m_fKeys = !m_fKeys;
    notify();
}

void SoftKeyboard::pressIme()
{
    // Ctrl must enclose the whole tap of Space, giving +17 +32 -32 -17, so that the window sees
    // Ctrl+Space and not a blank.
    m_inj.keyDown(vk::Ctrl);
    send(vk::Space);
    m_inj.keyUp(vk::Ctrl);
    notify();
}

// Left and right keys light up together, since only the slot being non-zero counts and not which
// side is in it.
bool SoftKeyboard::highlighted(const KeyButton &key) const
{
    if (key.kind == Kind::FKeys)
        return m_fKeys;
    if (key.kind != Kind::Key)
        return false;
    switch (key.tag) {
    case tag::ShiftLeft:
    case tag::ShiftRight: return m_shift != 0;
    case tag::AltLeft:
    case tag::AltRight: return m_alt != 0;
    case tag::CtrlLeft:
    case tag::CtrlRight: return m_ctrl != 0;
    case tag::Win: return m_win;
    default: return false;
    }
}

QString SoftKeyboard::caption(const KeyButton &key) const
{
    if (key.kind == Kind::Key && key.tag == tag::Letter)
        return lettersUpper() ? key.plain.toUpper() : key.plain.toLower();
    // F-key mode is tested before Shift, in step with pressTag(): with both on, the "1" key sends
    // F1 and shows "F1", not "!". For "0" the number is 121 - 112 + 1 = 10.
    if (key.kind == Kind::Key && key.panel == Panel::Full && m_fKeys && fKeyOf(key.tag)) {
        const int n = fKeyOf(key.tag) - vk::F1 + 1;
        return QStringLiteral("F%1").arg(n);
    }
    if (!key.shifted.isEmpty() && m_shift)
        return key.shifted;
    return key.plain;
}

// Limits the right edge only: at a screen width of 1024, a window 900 wide may start at 124 at
// most, so 200 becomes 124 and 50 stays. A window wider than the screen gets a negative position.
int clampedLeft(int left, int windowWidth, int screenWidth)
{
    const int limit = screenWidth - windowWidth;
    return left > limit ? limit : left;
}

int leftForNumeric(int left, int screenWidth)
{
    // Keeps the right edge where the full keyboard had it, and moves the pad left only if that
    // edge lies beyond the screen.
    int l = left - kNumericSize.width() + kFullSize.width();
    if (l + kNumericSize.width() > screenWidth)
        l = screenWidth - kNumericSize.width();
    return l;
}

// Undoes the shift of leftForNumeric(), again around the right edge. No screen limit is applied,
// so the result can be negative when the pad stands near the left side.
int leftForFull(int left)
{
    return left + kNumericSize.width() - kFullSize.width();
}

// Lists the events in the order sent, each with its sign, and gives an empty string when there
// were none.
QString RecordingInjector::trace() const
{
    QStringList parts;
    for (const Event &e : events)
        parts << (e.down ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(e.key);
    return parts.join(QLatin1Char(' '));
}

} // namespace tolvex::softkeys
