/*
 * Tests messages between operators from sending to display. The send window moves operators from a
 * source list to a receiver list and writes a row in FZOAInfo for each receiver. A receiving
 * session reads its unread rows and claims each before showing it, and the claim decides between
 * two sessions of the same operator. The last test moves the pop-up by calling its steps directly,
 * so it does not wait for the timer.
 */
#include "foundation/mainwindow/OperatorMessages.h"
#include "masterdata/ui/OperatorMessageWindows.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>

using namespace tolvex;

namespace {

class OperatorMessages : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        // FZOAInfo is not among the tables the base fixture empties, and the tests count its rows
        // from zero.
        conn().exec(QStringLiteral("DELETE FROM FZOAInfo"));
        conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES "
                                   "('002', 'op2', '张三', 0, 0), ('003', 'op3', '李四', 0, 0), "
                                   "('004', 'op4', '王五', 0, 0)"));
    }
    // Finds an operator by the number in the third column; -1 when it is not in the list, for
    // instance because it has been moved to the other one.
    static int rowOf(QTableWidget *grid, const QString &userNo)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2)->text() == userNo)
                return r;
        return -1;
    }
};

} // namespace

// The send window: its refusals, one row per receiver, and the lists back
// to their start after a send.
TEST_F(OperatorMessages, SendWritesOneRowPerReceiver)
{
    TfrmOASend w;
    ASSERT_TRUE(w.init());
    QTableWidget *source = w.DBGSource();
    // The three operators added in SetUp and 001, who is logged in and may be a receiver too.
    ASSERT_EQ(source->rowCount(), 4);

    struct Case {
        const char *text;
        QStringList receivers;  // moved one by one; {"*"} moves all
        const char *message;
        int rows;               // rows written
    };
    // The two refusals come first and write nothing; the sends after them add 3 and 4 rows.
    const Case cases[] = {
        {"", {"002"}, "请输入发送内容!", 0},
        {"明天盘点", {}, "请选择信息接收人员!", 0},
        {"明天盘点", {"002", "003", "004"}, "OA发送成功!", 3},
        {"全体开会", {"*"}, "OA发送成功!", 4},
    };
    int total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        // A refused send keeps its lists: the first case leaves 002 among the receivers. Moving
        // everyone back gives each case the full source list, and without it the second case would
        // have a receiver.
        w.moveBackAll();
        if (c.receivers == QStringList{"*"}) {
            w.moveAll();
        } else {
            for (const QString &r : c.receivers) {
                // The row is looked up anew for each receiver, because a move takes a row out of
                // the source and shifts those below it.
                source->setCurrentCell(rowOf(source, r), 0);
                w.moveOne();
            }
        }
        w.EdtMsg()->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(w.sendClick(), c.rows > 0);
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        // The table is not emptied between cases, so the count runs 0, 0, 3, 7.
        total += c.rows;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FZOAInfo")), total);
    }
    // The state after the last case, a successful send to everybody: the lists and the text have
    // been reset without a call to moveBackAll.
    EXPECT_EQ(source->rowCount(), 4);
    EXPECT_EQ(w.DBGDst()->rowCount(), 0);
    EXPECT_TRUE(w.EdtMsg()->toPlainText().isEmpty());
    // Sender, unread, an empty subject kept, the server's time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FZOAInfo WHERE SendOperaterID = '001' AND Flag = 0 "
                                   "AND SendSubject = '' AND SendTime IS NOT NULL AND ReceiveOperaterID = '003'")),
              2);
}

// Two sessions of one receiver poll in turns: each message is claimed by
// one of them and shown once, and stamped with the server's time.
TEST_F(OperatorMessages, TwoSessionsOfOneReceiverShowEachMessageOnce)
{
    // 001 is named twice and gets two rows, 003 gets one. With the message from 004 below, 001 has
    // three unread rows and the table four.
    SendOperatorMessage(conn(), QStringLiteral("002"), {QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("001")},
                        QStringLiteral("s"), QStringLiteral("甲"));
    SendOperatorMessage(conn(), QStringLiteral("004"), {QStringLiteral("001")}, QString(), QStringLiteral("乙"));
    Connection second;
    ASSERT_TRUE(second.open(params())) << second.lastError().toStdString();
    OperatorMessagePoll a, b;
    // Both sessions read the same unread rows before either claims them.
    const QList<OperatorMessage> seenByA = ReadUnreadOperatorMessages(conn(), QStringLiteral("001"));
    const QList<OperatorMessage> seenByB = ReadUnreadOperatorMessages(second, QStringLiteral("001"));
    ASSERT_EQ(seenByA.size(), 3);
    ASSERT_EQ(seenByB.size(), 3);
    int claimed = 0;
    // Both sessions hold the same three rows, so each is claimed twice and exactly one claim may
    // succeed. Reading a row as unread is thus no leave to show it.
    for (int i = 0; i < 3; ++i) {
        const bool byA = ClaimOperatorMessage(conn(), seenByA[i]);
        const bool byB = ClaimOperatorMessage(second, seenByB[i]);
        EXPECT_NE(byA, byB) << i;
        claimed += int(byA) + int(byB);
    }
    EXPECT_EQ(claimed, 3);
    // The claimed rows no longer count as unread, so neither session's poll brings them up again.
    EXPECT_TRUE(a.tick(conn(), QStringLiteral("001")).toShow.isEmpty());
    EXPECT_TRUE(b.tick(second, QStringLiteral("001")).toShow.isEmpty());
    // The other receiver's message is theirs alone, shown once.
    const auto first = b.tick(second, QStringLiteral("003"));
    ASSERT_EQ(first.toShow.size(), 1);
    EXPECT_EQ(first.toShow.first().SenDName, QStringLiteral("张三"));
    EXPECT_TRUE(a.tick(conn(), QStringLiteral("003")).toShow.isEmpty());
    // The three rows of 001 and the one of 003, whether they were claimed directly or through
    // tick.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FZOAInfo WHERE Flag = 1 AND ReceiveTime IS NOT NULL")), 4);
}

// The pop-up slides up from below the available area and rests on its bottom.
TEST_F(OperatorMessages, PopupRestsOnTheBottomOfTheAvailableArea)
{
    OperatorMessage m;
    m.SenDName = QStringLiteral("张三");
    m.SendSubject = QStringLiteral("订货");
    m.SendMsg = QStringLiteral("明天到货");
    m.SendTime = QDateTime(QDate(2024, 3, 1), QTime(9, 30, 5));
    auto *popup = new TfrmOARec;
    popup->setMessage(m);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    popup->showAt(operatorMessagePopupOrigin(available));
    EXPECT_TRUE(popup->Timer1()->isActive());
    EXPECT_EQ(popup->lblSendTime()->text(), QStringLiteral("2024-03-01 09:30:05"));
    // The bound ends the loop if the slide never comes to rest; the check after it then fails
    // instead of the test hanging.
    for (int i = 0; i < 100 && popup->Timer1()->isActive(); ++i)
        popup->slideStep();
    EXPECT_FALSE(popup->Timer1()->isActive());
    EXPECT_EQ(popup->frameGeometry().top(), popup->restTop());
    // Top plus height is used on both sides because QRect::bottom() lies one pixel higher than
    // that sum.
    EXPECT_EQ(popup->frameGeometry().top() + popup->frameGeometry().height(), available.top() + available.height());
    // A step moves up by 60: 900 becomes 840. From 720 it would reach 660, past the rest position
    // 700, so it stops at 700.
    EXPECT_EQ(operatorMessagePopupStep(900, 700), 840);
    EXPECT_EQ(operatorMessagePopupStep(720, 700), 700);
    popup->close();
}
