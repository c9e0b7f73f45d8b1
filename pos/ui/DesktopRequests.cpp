/*
 * Asks the X11 window manager to show the desktop or to iconify the managed windows. Both entry
 * points take the same path: open a short-lived X connection of their own, check in _NET_SUPPORTED
 * that the hint is offered, then send client messages to the root window. An empty result means
 * the messages went out; it does not confirm that the window manager acted on them.
 */
#include "pos/ui/DesktopRequests.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

namespace tolvex::pos {

namespace {

// Compiled on its own: the X11 headers' macros must not reach other files.
QString tr(const char *text)
{
    return QCoreApplication::translate("DesktopRequests", text);
}

struct DisplayCloser
{
    void operator()(Display *d) const
    {
        if (d)
            XCloseDisplay(d);
    }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The display the requests go to, or the hint why there is none.
DisplayHandle openDesktopDisplay(QString &why)
{
    // The session type is tested too, because Qt can run on X11 through XWayland inside a Wayland
    // session, where XOpenDisplay() would succeed.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0) {
        why = tr(QT_TRANSLATE_NOOP("DesktopRequests",
                                            "当前桌面为 Wayland，不允许程序显示桌面或最小化所有窗口，请使用桌面自己的快捷键。"));
        return {};
    }
    DisplayHandle d(XOpenDisplay(nullptr));
    if (!d)
        why = tr(QT_TRANSLATE_NOOP("DesktopRequests", "无法连接 X11 显示，不能显示桌面或最小化所有窗口。"));
    return d;
}

// The window manager's root property as a list of 32-bit values.
std::vector<unsigned long> rootList(Display *d, const char *property, Atom type)
{
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom name = XInternAtom(d, property, False);
    // Xlib hands format 32 data over as an array of long, 8 bytes each on 64-bit Linux, hence the
    // unsigned long cast. A property that is absent or of another type gives an empty list.
    if (XGetWindowProperty(d, DefaultRootWindow(d), name, 0, 65536, False, type, &actual, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto *values = reinterpret_cast<unsigned long *>(data);
        out.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return out;
}

bool supports(Display *d, const char *hint)
{
    const Atom wanted = XInternAtom(d, hint, False);
    for (unsigned long a : rootList(d, "_NET_SUPPORTED", XA_ATOM))
        if (a == wanted)
            return true;
    return false;
}

void sendToRoot(Display *d, Window window, const char *message, long value)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, message, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = value;
    // These masks address the client that manages the root's children, the window manager. The
    // window a request concerns travels inside the event, so it can differ from the root.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

QString noHint()
{
    return tr(QT_TRANSLATE_NOOP("DesktopRequests", "窗口管理器不支持显示桌面，不能显示桌面或最小化所有窗口。"));
}

} // namespace

QString toggleShowingDesktop()
{
    QString why;
    DisplayHandle d = openDesktopDisplay(why);
    if (!d)
        return why;
    if (!supports(d.get(), "_NET_SHOWING_DESKTOP"))
        return noHint();
    const std::vector<unsigned long> now = rootList(d.get(), "_NET_SHOWING_DESKTOP", XA_CARDINAL);
    // A missing or empty property counts as "not showing", so the request sent is then 1.
    const bool showing = !now.empty() && now.front() != 0;
    sendToRoot(d.get(), DefaultRootWindow(d.get()), "_NET_SHOWING_DESKTOP", showing ? 0 : 1);
    XFlush(d.get());
    return {};
}

QString minimiseAllWindows()
{
    QString why;
    DisplayHandle d = openDesktopDisplay(why);
    if (!d)
        return why;
    if (!supports(d.get(), "_NET_CLIENT_LIST"))
        return noHint();
    // Asking each window to become iconic is how a client minimises (ICCCM).
    for (unsigned long w : rootList(d.get(), "_NET_CLIENT_LIST", XA_WINDOW))
        sendToRoot(d.get(), Window(w), "WM_CHANGE_STATE", IconicState);
    XFlush(d.get());
    return {};
}

} // namespace tolvex::pos
