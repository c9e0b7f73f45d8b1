#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tolvex;

// Dates in editors and lists: a day shows without a time, an empty date
// shows empty and stays empty (never a made-up day such as 2000-01-01).
TEST(DataBinderDates, EmptyDatesStayEmptyAndDaysShowWithoutATime)
{
    DataSet set;
    set.addField(QStringLiteral("BillDate"), DataFieldType::DateTime);
    set.addField(QStringLiteral("EndDate"), DataFieldType::DateTime);
    set.createDataSet();
    set.append();
    set.setValue(QStringLiteral("BillDate"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    set.post();
    set.append();
    set.setValue(QStringLiteral("BillDate"), QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)));
    set.setValue(QStringLiteral("EndDate"), QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    set.post();

    DataBinder binder(&set);
    QLineEdit text;
    QDateEdit day;
    day.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    binder.bind(&text, QStringLiteral("BillDate"));
    binder.bind(&day, QStringLiteral("EndDate"));

    set.first();
    binder.refresh();
    EXPECT_EQ(text.text(), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(day.text().trimmed().isEmpty()) << day.text().toStdString();
    EXPECT_TRUE(set.value(QStringLiteral("EndDate")).isNull());

    set.next();
    binder.refresh();
    EXPECT_EQ(text.text(), QStringLiteral("2024-03-01 08:05:09"));
    EXPECT_EQ(day.date(), QDate(2024, 3, 9));
    // Back on the row without a date the box is empty again, not the last day shown.
    set.first();
    binder.refresh();
    EXPECT_TRUE(day.text().trimmed().isEmpty()) << day.text().toStdString();

    // A day typed into the empty box is stored; emptying the box stores no date.
    set.edit();
    day.setDate(QDate(2024, 5, 6));
    EXPECT_EQ(set.value(QStringLiteral("EndDate")).toDate(), QDate(2024, 5, 6));
    day.setDate(day.minimumDate());
    EXPECT_TRUE(set.value(QStringLiteral("EndDate")).isNull());
    set.post();

    // Lists show the same texts.
    DataSetModel model(&set);
    EXPECT_EQ(model.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(model.index(1, 0).data(Qt::DisplayRole).toString(), QStringLiteral("2024-03-01 08:05:09"));
    EXPECT_TRUE(model.index(0, 1).data(Qt::DisplayRole).isNull());
}
