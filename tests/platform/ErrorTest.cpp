/*
 * Throws each kind of platform exception from a table of lambdas and catches it by reference to
 * Error, so the derived type is kept and one handler can compare kind, message, reason and text.
 * An exception outside that root would escape the handler and fail the test.
 */
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportExpression.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tolvex;

// Every failure of the platform is caught as the one root with its kind, the
// user's text and the database's reason kept apart.
TEST(ErrorRoot, EveryFailureIsCaughtAsTheRootWithItsKindAndTexts)
{
    struct Case
    {
        std::function<void()> raise;
        ErrorKind kind;
        QString message;
        QString reason;
        // With both parts present the text is message, line break, reason; with one part empty it
        // is the other alone, without a line break.
        QString text;
    };
    const Case cases[] = {
        {[] { throw DbError(QStringLiteral("no such table: X"), QStringLiteral("SELECT 1 FROM X")); },
         ErrorKind::Database, QString(), QStringLiteral("no such table: X"), QStringLiteral("no such table: X")},
        {[] { throw DataSetError(QStringLiteral("字段无效")); },
         ErrorKind::Data, QStringLiteral("字段无效"), QString(), QStringLiteral("字段无效")},
        {[] { throw ReportError(QStringLiteral("除数为零")); },
         ErrorKind::Report, QStringLiteral("除数为零"), QString(), QStringLiteral("除数为零")},
        {[] { throw Error(ErrorKind::Validation, QStringLiteral("保存失败"), QStringLiteral("disk full")); },
         ErrorKind::Validation, QStringLiteral("保存失败"), QStringLiteral("disk full"),
         QStringLiteral("保存失败\ndisk full")},
    };
    for (const Case &c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.text(), c.text);
            // fromStdString decodes UTF-8, so what() has to return the Chinese texts in that
            // encoding.
            EXPECT_EQ(QString::fromStdString(e.what()), c.text);
        }
    }
}
