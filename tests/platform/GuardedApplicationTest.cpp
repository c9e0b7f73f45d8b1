/*
 * Checks that an exception leaving an event handler is caught by deliverGuarded, shown as one
 * critical message and turned into a false result. A widget that throws on key presses supplies
 * the faults, and a replaced message handler records the messages instead of opening boxes. The
 * handler is global to the process, so each test has to put the previous one back.
 */
#include "platform/db/DbError.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tolvex;

namespace {

// A window whose key handler fails the way a faulty window would.
class FaultyWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F5)
            throw DbError(QStringLiteral("relation \"jbgoods\" does not exist"), QStringLiteral("SELECT 1"));
        // An int does not derive from std::exception, so only a catch-all can stop it.
        throw 42;
    }
};

struct Shown
{
    QList<MessageRequest> messages;
    MessageHandler previous;
    Shown()
    {
        // The handler captures this, so it must be removed before the recorder is gone; the
        // destructor does that even when an ASSERT leaves the test early.
        previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r;
            return MessageResult::Ok;
        });
    }
    ~Shown() { setMessageHandler(previous); }
};

} // namespace

TEST(GuardedApplication, AnErrorLeavingAnEventIsShownWithItsReason)
{
    FaultyWindow w;
    struct Case {
        const char *what;
        Qt::Key key;
        const char *shown;
    };
    const Case cases[] = {
        {"database error: its reason", Qt::Key_F5, "relation \"jbgoods\" does not exist"},
        {"anything else thrown", Qt::Key_F6, "未知错误"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case keeps the count below at one.
        Shown shown;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // The event goes through the application's dispatch, as in the loop.
        const bool handled = deliverGuarded([&] { return QApplication::sendEvent(&w, &press); });
        EXPECT_FALSE(handled);
        // Fatal, because the checks after it index the first message.
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages[0].icon, MessageIcon::Critical);
        EXPECT_TRUE(shown.messages[0].text.contains(QString::fromUtf8(c.shown))) << shown.messages[0].text.toStdString();
    }
    // Delivery without a fault passes its result through and shows nothing.
    Shown shown;
    EXPECT_TRUE(deliverGuarded([] { return true; }));
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(GuardedApplication, AnErrorWhileShowingTheErrorIsNotShownAgain)
{
    int calls = 0;
    // The nested call throws while the first error is still being shown. Without a guard against
    // re-entry, each report would trigger another without end.
    const MessageHandler previous = setMessageHandler([&](const MessageRequest &) -> MessageResult {
        ++calls;
        // The message box itself fails and its event is guarded again.
        deliverGuarded([]() -> bool { throw std::runtime_error("box failed"); });
        return MessageResult::Ok;
    });
    EXPECT_FALSE(deliverGuarded([]() -> bool { throw std::runtime_error("first"); }));
    setMessageHandler(previous);
    EXPECT_EQ(calls, 1);
}
