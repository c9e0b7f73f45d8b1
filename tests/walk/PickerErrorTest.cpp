/*
 * Runs a bill picker on a deliberately failing list statement and checks what the user gets to
 * see. The error box is caught by a message handler that records each request and answers Ok, so
 * no real box waits for a click. The books are opened once for the suite, and the test logs in
 * before it builds the picker.
 */
#include "bills/engine/PickerQuery.h"
#include "bills/ui/BillPickers.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Messages.h"
#include "tests/walk/WalkBooks.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::test;

namespace {

class WalkPicker : public ::testing::Test
{
public:
    static void SetUpTestSuite() { WalkBooks::open(); }
    static void TearDownTestSuite() { WalkBooks::close(); }
};

} // namespace

// A bill picker whose list statement fails says so in an error box with the
// database's own reason, and lists nothing.
TEST_F(WalkPicker, ListThatFailsShowsTheDatabasesReason)
{
    WalkBooks::logIn();
    QList<MessageRequest> boxes;
    const MessageHandler previous = setMessageHandler([&](const MessageRequest &r) {
        boxes << r;
        return MessageResult::Ok;
    });
    const bills::PickerDescriptor *d = bills::findBillPicker(QStringLiteral("TfrmSelectBOrder"));
    ASSERT_NE(d, nullptr);
    {
        TfrmRootSelectOrder picker(*d);
        bills::PickerCondition broken;
        // A column that does not exist makes the database refuse the statement, and its name can
        // be looked for in the reason shown.
        broken.andWhere(QStringLiteral("a.NoSuchColumn = 1"));
        picker.setWhere(broken);
        picker.init();
        // A closed data set and an open one without records both count as listing nothing.
        EXPECT_FALSE(picker.dtsMain()->isActive() && picker.dtsMain()->recordCount() > 0);
    }
    // The old handler returns only after the picker is gone, so a box raised while it is destroyed
    // would be counted too. It must be back before the test ends, as the recording one refers to
    // the local `boxes`.
    setMessageHandler(previous);
    ASSERT_EQ(boxes.size(), 1);
    // The texts as the edition shows them.
    EXPECT_EQ(boxes.first().title, QCoreApplication::translate("WalkPicker", "错误！"));
    EXPECT_TRUE(boxes.first().text.startsWith(QCoreApplication::translate("WalkPicker", "SQL语句存在语法错误！")
                                              + QLatin1Char('\n')))
        << boxes.first().text.toStdString();
    // The case is ignored because a database may fold the column name to lower case in its
    // message.
    EXPECT_TRUE(boxes.first().text.contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive))
        << boxes.first().text.toStdString();
}
