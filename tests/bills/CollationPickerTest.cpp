/*
 * Drives the picker of a partner's open bills through its buttons, grid menu and dialogs against a
 * test database. Modal dialogs are answered by a callback held in the picker, so a test sets the
 * answer first, presses the button and then compares the listed bill numbers, the message log, the
 * written file or the stored column widths. The fixture creates and audits the bills, opens the
 * picker and owns it. A test that opens one per trade side has to delete the first before opening
 * the next.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/money/MoneyBills.h"
#include "bills/trade/TradeSide.h"
#include "bills/ui/BillPickers.h"
#include "bills/ui/MoneyWindows.h"
#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/ui/TfrmSetColumns.h"
#include "platform/spreadsheet/SpreadsheetReader.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace collation_picker_test {

// The collation picker with its dialogs driven by the test.
class ScriptedCollationPicker : public TfrmSelectPayDetail
{
public:
    using TfrmSelectPayDetail::TfrmSelectPayDetail;

    // Called with each dialog that reaches execDialog, and its return value becomes the dialog's
    // result. Left empty, the dialog counts as cancelled.
    std::function<int(QDialog &)> drive;
    // Handed back in place of a file dialog's answer, so it must be set before suiButton5Click.
    QString exportName;

    int execDialog(QDialog &dialog) override { return drive ? drive(dialog) : int(QDialog::Rejected); }

protected:
    QString askExportFileName() override { return exportName; }
};

// The filter dialog given rows of (field caption, operator, joiner, value), then confirmed.
struct FilterStep
{
    const char *field;
    const char *op;
    // Null leaves the dialog's joiner box as it stands, which suits a first row with nothing
    // before it to join.
    const char *joiner;
    QString value;
};

// Returns an answer for `drive` that works the filter dialog's own controls, row by row. The steps
// are captured by value because the callback runs later, when the caller's temporary list is gone.
// The cast is unchecked, so install it only where the filter dialog is the next one to open.
std::function<int(QDialog &)> confirmFilter(const QList<FilterStep> &steps)
{
    return [steps](QDialog &d) {
        auto &f = static_cast<TfrmFilterCondition &>(d);
        for (const FilterStep &s : steps) {
            int index = -1;
            for (int i = 0; i < f.fields().size(); ++i)
                if (f.fields().at(i).CFieldName == QString::fromUtf8(s.field))
                    index = i;
            if (index < 0) {
                // ADD_FAILURE is used because the ASSERT macros do a plain return and would not
                // compile in a lambda that returns int. Captions are compared exactly, so a
                // renamed field ends here.
                ADD_FAILURE() << "no filter field " << s.field;
                return int(QDialog::Rejected);
            }
            f.selectField(index);
            f.cmbOperator->setCurrentText(QString::fromUtf8(s.op));
            if (s.joiner)
                f.suiComboBox1->setCurrentText(QString::fromUtf8(s.joiner));
            f.edtValue->setText(s.value);
            f.addCondition();
        }
        f.confirm();
        return int(QDialog::Accepted);
    };
}

// Sorted, so that a comparison does not depend on the grid's row order; a data set that is not
// active counts as an empty list. Callers write the expected numbers in order of creation, which
// relies on later bills getting numbers that sort higher as text.
QStringList listedNumbers(const TfrmSelectPayDetail &p)
{
    QStringList out;
    DataSet *d = p.dtsMain();
    if (!d->isActive())
        return out;
    for (int r = 0; r < d->recordCount(); ++r)
        out << d->valueAt(r, d->fieldIndex(QStringLiteral("PDOrderNo"))).toString();
    out.sort();
    return out;
}

class CollationPicker : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        session().blnMinusStorage = true;
    }
    void TearDown() override
    {
        // Also covers a test that left early through an ASSERT. After a loop that deleted its own
        // picker the pointer is null and this does nothing.
        delete picker;
        BillsDb::TearDown();
    }

    // An audited stock bill of `qty` G1 at 12, not settled at once.
    QString openBill(bool sales, const char *qty, bool audit = true)
    {
        const BillDescriptor &d = sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor();
        const QString no = newBill(d, {{"CollateType", 0}}, {{"G1", qty, "12"}});
        if (audit) {
            const BillOutcome o = life(d).audit(no);
            EXPECT_TRUE(o.ok()) << o.error.toStdString();
        }
        return no;
    }

    // Overwrites `picker` without deleting the old one, so a second call needs a delete first.
    ScriptedCollationPicker *open(bool sales)
    {
        picker = new ScriptedCollationPicker(sales ? TradeSide::sale() : TradeSide::purchase(),
                                             sales ? QStringLiteral("C1") : QStringLiteral("S1"));
        picker->show();
        return picker;
    }

    ScriptedCollationPicker *picker = nullptr;
};

// The advanced filter narrows the partner's open bills: the period and the
// number are emptied and ignored, an "or" of the user's cannot bring in a bill
// that is not open (here one not audited), and a later find needs dates again.
TEST_F(CollationPicker, AdvancedFilterNarrowsTheOpenBills)
{
    // Both rounds share one database, so the sales round also shows that the purchase bills stay
    // out of its list.
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "receipt" : "payment");
        const QString small = openBill(sales, "1");   // 12
        const QString mid = openBill(sales, "10");    // 120
        const QString big = openBill(sales, "20");    // 240
        const QString draft = openBill(sales, "30", false);
        ScriptedCollationPicker *p = open(sales);
        // A number typed in beforehand: if the filter still honoured it, mid and big would be
        // missing below.
        p->edtOrderNo()->setText(small);

        // Small comes to 12 and fails "over 100", while mid with 120 and big with 240 pass. The
        // draft, 30 x 12 = 360, meets both conditions and must still be absent.
        p->drive = confirmFilter({{"应结金额", "大于", nullptr, QStringLiteral("100")},
                                  {"单据编号", "包含", "或者", draft}});
        p->suiButton3Click();
        EXPECT_EQ(listedNumbers(*p), (QStringList{mid, big}));
        EXPECT_FALSE(pickerDate(p->dbtBeginDate()).isValid());
        EXPECT_FALSE(pickerDate(p->dbtEndDate()).isValid());
        EXPECT_TRUE(p->edtOrderNo()->text().isEmpty());
        EXPECT_EQ(p->dtsMain()->recNo(), 1);

        // A cancelled filter leaves the list as it is.
        p->drive = [](QDialog &d) {
            static_cast<TfrmFilterCondition &>(d).cancelDialog();
            return int(QDialog::Rejected);
        };
        p->suiButton3Click();
        EXPECT_EQ(listedNumbers(*p), (QStringList{mid, big}));

        // Emptied so that the message checked comes from this query. The ASSERT guards last(),
        // which must not be called on an empty list.
        messages.clear();
        p->btQueryClick();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last().text, QStringLiteral("请选择开始日期和结束日期！"));
        EXPECT_EQ(listedNumbers(*p), (QStringList{mid, big}));

        // With dates again the period applies (the bills are of 15 March 2026).
        p->dbtBeginDate()->setDate(QDate(2026, 3, 15));
        p->dbtEndDate()->setDate(QDate(2026, 3, 15));
        p->btQueryClick();
        // Small, at 12, is back, so the plain find does not carry over the amount condition. Begin
        // and end are the same day, so both bounds count as inside the period.
        EXPECT_EQ(listedNumbers(*p), (QStringList{small, mid, big}));
        delete picker;
        picker = nullptr;
    }
}

// "导出" writes the listed bills to a file that reads back; ".xlsx" is added
// only when the chosen name lacks it; an empty list writes nothing.
TEST_F(CollationPicker, ExportWritesTheListReadably)
{
    const QString a = openBill(false, "1");
    const QString b = openBill(false, "2");
    QTemporaryDir dir;
    ScriptedCollationPicker *p = open(false);
    p->dbtBeginDate()->setDate(QDate(2026, 3, 1));
    p->dbtEndDate()->setDate(QDate(2026, 3, 31));
    p->btQueryClick();
    // An ASSERT, as the exported files are compared with this same list.
    ASSERT_EQ(listedNumbers(*p), (QStringList{a, b}));

    struct Case
    {
        const char *chosen;
        const char *written;
    };
    // The first name gains the extension and the second is kept letter for letter, so the check
    // for it has to ignore case.
    for (const Case &c : {Case{"open", "open.xlsx"}, Case{"again.XLSX", "again.XLSX"}}) {
        SCOPED_TRACE(c.chosen);
        p->exportName = dir.filePath(QString::fromLatin1(c.chosen));
        p->suiButton5Click();
        const QString file = dir.filePath(QString::fromLatin1(c.written));
        SheetTable sheet;
        QString error;
        ASSERT_TRUE(ReadFirstSheet(file, sheet, &error)) << error.toStdString();
        // Found by title, so a changed column order does not matter. A negative index means the
        // title is absent, and the failure then prints the titles that were read.
        const int numberColumn = sheet.column(QStringLiteral("单据编号"));
        ASSERT_GE(numberColumn, 0) << sheet.titles.join(',').toStdString();
        QStringList numbers;
        for (const QStringList &row : sheet.rows)
            numbers << row.value(numberColumn);
        numbers.sort();
        EXPECT_EQ(numbers, (QStringList{a, b}));
    }
    // Looks for the doubled extension that a case-sensitive check would produce.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("again.XLSX.xlsx"))));

    // Nothing listed: the hint, no file.
    p->dbtBeginDate()->setDate(QDate(2026, 4, 1));
    p->dbtEndDate()->setDate(QDate(2026, 4, 2));
    p->btQueryClick();
    // Cleared after the query, so the count of one below covers the export alone.
    messages.clear();
    p->exportName = dir.filePath(QStringLiteral("none"));
    p->suiButton5Click();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.xlsx"))));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("没有可导出的数据"));
}

// The grid's menu works on the picker's own column key: "保存界面" stores the
// widths and the column editor opens on it for administrators only.
TEST_F(CollationPicker, GridMenuKeepsTheColumnsOfItsKey)
{
    for (bool sales : {false, true}) {
        const QString key = sales ? QStringLiteral("SQLSelectReciveDetail") : QStringLiteral("SQLSelectPayDetail");
        SCOPED_TRACE(key.toStdString());
        // Reads the width from the database rather than the grid, so a change shows up only once
        // it has been saved.
        auto width = [&] {
            return conn().scalar(QStringLiteral("SELECT ClientWidth FROM XTSqlField WHERE DataNo = :k AND SqFieldName = 'PDOrderNo'"),
                                 {{QStringLiteral("k"), key}}).toInt();
        };
        const int stored = width();
        ScriptedCollationPicker *p = open(sales);
        QAction *save = p->findChild<QAction *>(QStringLiteral("N1"));
        QAction *edit = p->findChild<QAction *>(QStringLiteral("N2"));
        // findChild gives null for a missing name, and both actions are dereferenced from here on.
        ASSERT_TRUE(save && edit);
        EXPECT_EQ(edit->text(), sales ? QStringLiteral("修改模块列设置") : QStringLiteral("修改模块列"));

        // An offset from the stored value, so the new width differs whatever the start: 80 would
        // become 117.
        p->dbgMain()->setColumnWidth(QStringLiteral("PDOrderNo"), stored + 37);
        save->trigger();
        EXPECT_EQ(width(), stored + 37);

        QString opened;
        p->drive = [&](QDialog &d) {
            // Another kind of dialog leaves `opened` empty and so fails the comparison with the
            // key.
            if (auto *s = qobject_cast<TfrmSetColumns *>(&d))
                opened = s->iniDataNo();
            return int(QDialog::Rejected);
        };
        edit->trigger();
        EXPECT_EQ(opened, key);

        // Someone else is refused; the stored widths stay.
        session().strUserCode = QStringLiteral("clerk");
        messages.clear();
        opened.clear();
        edit->trigger();
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last().text, QStringLiteral("对不起，只有系统管理才有该权限！"));
        // Tries to save the old width again. Had that gone through, the database would read
        // `stored`; a value still 37 higher shows the refusal.
        p->dbgMain()->setColumnWidth(QStringLiteral("PDOrderNo"), stored);
        save->trigger();
        EXPECT_EQ(width(), stored + 37);

        // The saved width outlives the picker, so the row is put back as it was found.
        conn().exec(QStringLiteral("UPDATE XTSqlField SET ClientWidth = :w WHERE DataNo = :k AND SqFieldName = 'PDOrderNo'"),
                    {{QStringLiteral("w"), stored}, {QStringLiteral("k"), key}});
        // The next round again begins with a save and an editor call that need the administrator.
        session().strUserCode = QStringLiteral("system");
        delete picker;
        picker = nullptr;
    }
}

} // namespace collation_picker_test
