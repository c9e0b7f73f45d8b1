/*
 * Turns virtual key codes into key events on an X11 display, over a connection of its own that is
 * separate from Qt's. The constructor decides once whether sending is possible and keeps the
 * reason if not; available() reports that result. Both key directions meet in fake(), which goes
 * from virtual key to key symbol to keycode and then asks the server for the event. Nothing here
 * remembers which keys are down, so the caller must pair each keyDown() with a keyUp().
 */
#include "utilities/softkeys/X11Injector.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tolvex::softkeys {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SoftKeys", text);
}

Display *display(void *d)
{
    return static_cast<Display *>(d);
}

} // namespace

// Letters give the lower-case symbol: 'C' is 'A' + 2, so the result is XK_a + 2, which is XK_c.
// Upper case comes from the Shift or Caps Lock state on the server, not from this table.
unsigned long keysymOf(int key)
{
    if (key >= 'A' && key <= 'Z')
        return XK_a + (key - 'A');
    if (key >= '0' && key <= '9')
        return XK_0 + (key - '0');
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return XK_KP_0 + (key - vk::Numpad0);
    if (key >= vk::F1 && key < vk::F1 + 24)
        return XK_F1 + (key - vk::F1);
    switch (key) {
    case vk::Back: return XK_BackSpace;
    case vk::Tab: return XK_Tab;
    case vk::Enter: return XK_Return;
    case vk::Shift: return XK_Shift_L;
    case vk::Ctrl: return XK_Control_L;
    case vk::Alt: return XK_Alt_L;
    case vk::CapsLock: return XK_Caps_Lock;
    case vk::Esc: return XK_Escape;
    case vk::Space: return XK_space;
    case vk::PageUp: return XK_Prior;
    case vk::PageDown: return XK_Next;
    case vk::End: return XK_End;
    case vk::Home: return XK_Home;
    case vk::Left: return XK_Left;
    case vk::Up: return XK_Up;
    case vk::Right: return XK_Right;
    case vk::Down: return XK_Down;
    case vk::Insert: return XK_Insert;
    case vk::Delete: return XK_Delete;
    case vk::LeftWin: return XK_Super_L;
    case vk::Apps: return XK_Menu;
    case 186: return XK_semicolon;
    case 187: return XK_equal;
    case 188: return XK_comma;
    case 189: return XK_minus;
    case 190: return XK_period;
    case 191: return XK_slash;
    case 192: return XK_grave;
    case 219: return XK_bracketleft;
    case 220: return XK_backslash;
    case 221: return XK_bracketright;
    case 222: return XK_apostrophe;
    default: return 0;
    }
}

X11Injector::X11Injector()
{
    const QString platform = QGuiApplication::platformName();
    // Must come before XOpenDisplay(): a Wayland session often offers an X server as well, so
    // opening the display could succeed there.
    if (platform.startsWith(QLatin1String("wayland"))) {
        m_why = tr("当前桌面为 Wayland，屏幕键盘无法向其他程序发送按键。请在 X11 桌面会话中使用。");
        return;
    }
    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        m_why = tr("无法连接 X11 显示，屏幕键盘无法发送按键。");
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    m_xtest = XTestQueryExtension(display(m_display), &event, &error, &major, &minor);
    if (!m_xtest)
        m_why = tr("X11 显示不支持 XTest 扩展，屏幕键盘无法发送按键。");
}

X11Injector::~X11Injector()
{
    if (m_display)
        XCloseDisplay(display(m_display));
}

bool X11Injector::available(QString *why) const
{
    if (why)
        *why = m_why;
    return m_display && m_xtest;
}

void X11Injector::fake(int virtualKey, bool down)
{
    if (!available())
        return;
    const unsigned long sym = keysymOf(virtualKey);
    if (!sym)
        return;
    // The keycode depends on the current keyboard mapping; 0 means no key carries the symbol, and
    // the press is dropped silently.
    const KeyCode code = XKeysymToKeycode(display(m_display), sym);
    if (!code)
        return;
    XTestFakeKeyEvent(display(m_display), code, down ? True : False, CurrentTime);
    // The request may sit in Xlib's output buffer until flushed, and no event loop serves this
    // connection.
    XFlush(display(m_display));
}

void X11Injector::keyDown(int virtualKey)
{
    fake(virtualKey, true);
}

void X11Injector::keyUp(int virtualKey)
{
    fake(virtualKey, false);
}

bool X11Injector::capsLockOn() const
{
    if (!m_display)
        return false;
    unsigned int state = 0;
    if (XkbGetIndicatorState(display(m_display), XkbUseCoreKbd, &state) != Success)
        return false;
    return state & 1u;
}

// Waits about 50 ms in a nested event loop. Timers go on meanwhile, but clicks are held back until
// it ends, so another button press cannot cut into the caller's key sequence.
void X11Injector::settle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tolvex::softkeys
