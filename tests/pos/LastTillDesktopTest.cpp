// Compiled on its own (the translation helper below): the X11 headers' macros
// stay in this file.
#include "tests/pos/TillFixture.h"

#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/ui/SaleScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tolvex::pos::test {

namespace {

// The hints of the desktop requests, as the edition shows them.
QString tr(const char *text)
{
    // Where no translation is loaded, translate() returns its source text, so the Chinese literals
    // of the test serve as the expected hints there too.
    return QCoreApplication::translate("DesktopRequests", text);
}

// What a window manager received: the message's name, its window and first value.
struct DesktopMessage
{
    QString name;
    unsigned long window = 0;
    long value = 0;
    // Lets a test compare a whole list of requests at once, order included.
    bool operator==(const DesktopMessage &o) const { return name == o.name && window == o.window && value == o.value; }
};

// An X server of the test's own (Xvfb) and a stand-in window manager on it
// that announces the extended hints and records the requests it is sent.
class DesktopServer
{
public:
    DesktopServer()
    {
        // The process id spreads the starting number over 200 to 499, so that tests running side
        // by side seldom try the same display: id 1234 gives 234, then 241, 248 and so on below
        // 600.
        for (int n = 200 + int(getpid() % 300); n < 600 && !m_wm; n += 7) {
            // A socket file here means that the display number is taken, or was left behind by a
            // server; either way the next one is tried.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_name = QStringLiteral(":%1").arg(n);
            m_server.start(QStringLiteral("Xvfb"), {m_name, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                   QStringLiteral("-screen"), QStringLiteral("0"),
                                                   QStringLiteral("640x480x24")});
            // Without an Xvfb program no other number would help, so m_wm stays null and running()
            // reports false.
            if (!m_server.waitForStarted(5000))
                return;
            QElapsedTimer t;
            t.start();
            // The process has started before its socket accepts connections, so opening is retried
            // every 50 ms for up to 10 seconds. A server that exits, for instance because another
            // took the number first, ends the wait early.
            while (!m_wm && t.elapsed() < 10000 && m_server.state() == QProcess::Running) {
                m_wm = XOpenDisplay(m_name.toLatin1().constData());
                if (!m_wm)
                    QThread::msleep(50);
            }
            if (!m_wm) {
                // The same QProcess starts the next server, and it can do so only after this one
                // has finished.
                m_server.kill();
                m_server.waitForFinished();
            }
        }
        if (!m_wm)
            return;
        const Window root = DefaultRootWindow(m_wm);
        // Requests to a window manager are sent to the root window with these masks, so selecting
        // them is what brings the client messages to this connection. X lets one client at a time
        // hold the redirect mask.
        XSelectInput(m_wm, root, SubstructureRedirectMask | SubstructureNotifyMask);
        // These windows are never mapped; their ids are all that the client list needs.
        for (Window &w : m_clients)
            w = XCreateSimpleWindow(m_wm, root, 0, 0, 10, 10, 0, 0, 0);
        // Xlib takes format 32 properties as an array of longs, even where a long has 64 bits,
        // hence unsigned long here and in the other properties.
        unsigned long clients[] = {m_clients[0], m_clients[1]};
        XChangeProperty(m_wm, root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(clients), 2);
        announce(true);
        showing(false);
    }
    ~DesktopServer()
    {
        // The connection closes while the server still runs: closing it afterwards would hit a
        // broken connection, on which Xlib by default exits the whole process.
        if (m_wm)
            XCloseDisplay(m_wm);
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished();
    }
    bool running() const { return m_wm != nullptr; }
    QString name() const { return m_name; }
    unsigned long client(int i) const { return m_clients[i]; }

    // The hints the window manager says it supports: both or none.
    void announce(bool on)
    {
        const Window root = DefaultRootWindow(m_wm);
        if (on) {
            unsigned long hints[] = {atom("_NET_SHOWING_DESKTOP"), atom("_NET_CLIENT_LIST")};
            XChangeProperty(m_wm, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char *>(hints), 2);
        } else {
            XDeleteProperty(m_wm, root, atom("_NET_SUPPORTED"));
        }
        // Waits until the server has handled the change, so that code reading the property over
        // another connection sees it at once.
        XSync(m_wm, False);
    }
    void showing(bool on)
    {
        unsigned long value[] = {on ? 1ul : 0ul};
        XChangeProperty(m_wm, DefaultRootWindow(m_wm), atom("_NET_SHOWING_DESKTOP"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char *>(value), 1);
        XSync(m_wm, False);
    }
    // The requests received until `count` came or a second went by.
    QList<DesktopMessage> received(int count)
    {
        // A caller that expects no request passes 1 and waits out the full second. One pass takes
        // everything already queued, so the list can hold more than `count`.
        QList<DesktopMessage> out;
        QElapsedTimer t;
        t.start();
        while (out.size() < count && t.elapsed() < 1000) {
            XSync(m_wm, False);
            while (XPending(m_wm)) {
                XEvent e;
                XNextEvent(m_wm, &e);
                // The root window's masks also bring events such as the creation of the two client
                // windows, which are no requests.
                if (e.type != ClientMessage)
                    continue;
                char *name = XGetAtomName(m_wm, e.xclient.message_type);
                out << DesktopMessage{QString::fromLatin1(name), e.xclient.window, e.xclient.data.l[0]};
                XFree(name);
            }
            if (out.size() < count)
                QThread::msleep(20);
        }
        return out;
    }

private:
    // False makes the server create a missing atom, which a fresh server needs for the extended
    // hints.
    unsigned long atom(const char *name) { return XInternAtom(m_wm, name, False); }
    QProcess m_server;
    QString m_name;
    Display *m_wm = nullptr;
    Window m_clients[2] = {};
};

// An environment value for the life of the object.
class DesktopEnvironment
{
public:
    // The old value is read in the initialisers, before set() overwrites it. The name is kept as a
    // pointer, so it must outlive the object, as a string literal does.
    DesktopEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        set(value);
    }
    ~DesktopEnvironment()
    {
        // The flag tells a variable that was unset from one that was set but empty.
        if (m_had)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }
    void set(const QByteArray &value)
    {
        // A null array removes the variable, while an empty one that is not null sets it to an
        // empty text.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_before;
};

} // namespace

// An off-line till whose shop and cashier exist only in the local store, with a shift already
// started, so that a test can open the sale screen directly.
class LastTillDesktop : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addCashier(local(), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"), {3});
        TillState &s = till();
        s.blnOnLine = false;
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strStoreNo = QStringLiteral("S01");
        s.strCashierNo = QStringLiteral("A");
        s.intAmountPoint = 2;
        ASSERT_TRUE(StartOnDuty(100));
    }
};

// Shift+F1 toggles showing the desktop and Shift+F2 minimises every window,
// both asked of the X11 window manager, from the keys and from their
// side-panel buttons; where the desktop cannot be asked a hint says why.
TEST_F(LastTillDesktop, ShiftF1AndShiftF2AskTheWindowManager)
{
    // Declared before the environment values, so that it is destroyed after them: DISPLAY is
    // restored before the server it names goes away.
    DesktopServer x;
    if (!x.running())
        GTEST_SKIP() << "no Xvfb to stand in for the desktop";
    DesktopEnvironment display("DISPLAY", x.name().toLatin1());
    DesktopEnvironment session("XDG_SESSION_TYPE", QByteArrayLiteral("x11"));
    TfrmQTSale screen;
    screen.show();
    QApplication::processEvents();
    const QString showing = QStringLiteral("_NET_SHOWING_DESKTOP");
    const QString iconic = QStringLiteral("WM_CHANGE_STATE");

    QTest::keyClick(screen.edtGoods, Qt::Key_F1, Qt::ShiftModifier);
    QList<DesktopMessage> got = x.received(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).name, showing);
    EXPECT_EQ(got.at(0).value, 1);
    // The window manager shows the desktop: the next Shift+F1 brings the windows back.
    x.showing(true);
    QTest::keyClick(screen.edtGoods, Qt::Key_F1, Qt::ShiftModifier);
    got = x.received(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).value, 0);

    QTest::keyClick(screen.edtGoods, Qt::Key_F2, Qt::ShiftModifier);
    // One request for each window of the client list, in the list's order.
    got = x.received(2);
    EXPECT_EQ(got, QList<DesktopMessage>({{iconic, x.client(0), IconicState}, {iconic, x.client(1), IconicState}}));

    // The side panel's buttons do the same.
    QPushButton *showDesktop = nullptr, *minimise = nullptr;
    // The captions pass through the screen's own tr(), so the match follows the loaded
    // translation. A caption that matches nothing leaves its pointer null and stops the test
    // below.
    for (QPushButton *b : screen.findChildren<QPushButton *>()) {
        if (b->text() == TfrmQTSale::tr("Show taskbar[Shift+F1]"))
            showDesktop = b;
        if (b->text() == TfrmQTSale::tr("显示任务栏[Shift+F2]"))
            minimise = b;
    }
    ASSERT_TRUE(showDesktop && minimise);
    QTest::mouseClick(showDesktop, Qt::LeftButton);
    got = x.received(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).name, showing);
    QTest::mouseClick(minimise, Qt::LeftButton);
    EXPECT_EQ(x.received(2).size(), 2);
    // A request that was sent must not also raise a hint.
    EXPECT_TRUE(shown->shown.isEmpty()) << shown->texts().join(QLatin1Char('|')).toStdString();

    struct Refusal
    {
        const char *what;
        Qt::Key key;
        const char *hint;
    };
    // The order matters, as each row builds on the state left by the one before: the hints stay
    // withdrawn from the first row on, and the Wayland row expects its own hint in spite of that.
    const Refusal refusals[] = {
        {"a window manager without the hints", Qt::Key_F1, "窗口管理器不支持显示桌面，不能显示桌面或最小化所有窗口。"},
        {"a Wayland session", Qt::Key_F2, "当前桌面为 Wayland，不允许程序显示桌面或最小化所有窗口，请使用桌面自己的快捷键。"},
        {"no X display", Qt::Key_F1, "无法连接 X11 显示，不能显示桌面或最小化所有窗口。"},
    };
    x.announce(false);
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        if (QLatin1String(r.what) == QLatin1String("a Wayland session"))
            session.set(QByteArrayLiteral("wayland"));
        if (QLatin1String(r.what) == QLatin1String("no X display")) {
            // Back to x11, so that the last refusal comes from the missing display and not from
            // the session type.
            session.set(QByteArrayLiteral("x11"));
            display.set(QByteArray());
        }
        shown->shown.clear();
        QTest::keyClick(screen.edtGoods, r.key, Qt::ShiftModifier);
        ASSERT_EQ(shown->shown.size(), 1);
        EXPECT_EQ(shown->shown.first().text, tr(r.hint));
        EXPECT_TRUE(x.received(1).isEmpty());
    }
    screen.hide();
}

} // namespace tolvex::pos::test
