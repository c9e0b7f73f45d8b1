/*
 * Checks which actions a bill offers and what happens to stored bills as they move through their
 * life cycle. The first test is a plain table over enabledActions. The BillEngine tests drive
 * save, load, audit, unAudit, red and remove through life(d), where d is a bill descriptor, then
 * read the bill tables and the log back. Each step judges the outcome's status and text as well as
 * the rows, because a refusal must also leave the data as it was. Order matters: a bill is audited
 * before it can be un-audited or reversed, and a reversal ends its life cycle.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/engine/BillState.h"

#include <functional>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// ---------------------------------------------------------------------------
// The action table: window mode x stored state x rights.

struct ActionCase
{
    // Shown by SCOPED_TRACE when a row fails. The checks sit in one loop, so without it a failure
    // would not tell which row broke.
    const char *name;
    WindowMode mode;
    StoredFlags stored;
    ActionRights rights;
    // Says whether this kind of bill offers a reversal at all. It is separate from stored.hasRed,
    // which says that this one bill has already been reversed; the row "bill without red" sets it
    // to false.
    bool hasRed;
    // expected: edit, delete, check, red, uncheck, save, add
    bool edit, del, check, red, unCheck, save, add;
};

// The three ints are easy to swap at the call: after exists come check, red, hasRed. So (true, 1,
// 0, 1) is an audited bill that has been reversed, while (true, 1, 1, 0) is the red copy itself.
StoredFlags flags(bool exists, int check, int red, int hasRed, bool generated = false)
{
    StoredFlags f;
    f.exists = exists;
    f.checkFlag = check;
    f.redFlag = red;
    f.hasRed = hasRed;
    f.generated = generated;
    return f;
}

// Starts from all rights and overwrites just these three, so the edit, delete and add rights stay
// granted and a button that goes dark can be put down to the right under test.
ActionRights rightsWithout(bool check, bool red, bool unCheck)
{
    ActionRights r = ActionRights::all();
    r.check = check;
    r.red = red;
    r.unCheck = unCheck;
    return r;
}

// In each row the first bool after the rights is hasRed, and the other seven are the expected
// edit, delete, check, red, uncheck, save and add. "browse audited" thus reads: reversals offered;
// edit, delete and check off; red and uncheck on; save off; add on. "no red right" and "bill
// without red" expect the same buttons from two different causes, so both are needed.
TEST(BillActions, TableOfModesStatesAndRights)
{
    const ActionRights all = ActionRights::all();
    const ActionCase cases[] = {
        {"browse unaudited", WindowMode::Browse, flags(true, 0, 0, 0), all, true, true, true, true, false, false, false, true},
        {"browse audited", WindowMode::Browse, flags(true, 1, 0, 0), all, true, false, false, false, true, true, false, true},
        {"browse reversed", WindowMode::Browse, flags(true, 1, 0, 1), all, true, false, false, false, false, false, false, true},
        {"browse red copy", WindowMode::Browse, flags(true, 1, 1, 0), all, true, false, false, false, false, false, false, true},
        {"browse generated", WindowMode::Browse, flags(true, 1, 0, 0, true), all, true, false, false, false, false, false, false, true},
        {"browse nothing", WindowMode::Browse, flags(false, 0, 0, 0), all, true, false, false, false, false, false, false, true},
        {"no audit right", WindowMode::Browse, flags(true, 0, 0, 0), rightsWithout(false, true, true), true, true, true, false, false, false, false, true},
        {"no red right", WindowMode::Browse, flags(true, 1, 0, 0), rightsWithout(true, false, true), true, false, false, false, false, true, false, true},
        {"bill without red", WindowMode::Browse, flags(true, 1, 0, 0), all, false, false, false, false, false, true, false, true},
        {"new", WindowMode::New, flags(false, 0, 0, 0), all, true, false, false, false, false, false, true, false},
        {"edit", WindowMode::Edit, flags(true, 0, 0, 0), all, true, false, false, false, false, false, true, false},
        {"new without audit right", WindowMode::New, flags(false, 0, 0, 0), rightsWithout(false, false, false), true, false, false, false, false, false, true, false},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ActionStates a = enabledActions(c.mode, c.stored, c.rights, c.hasRed);
        EXPECT_EQ(a.edit, c.edit);
        EXPECT_EQ(a.deleteOrder, c.del);
        EXPECT_EQ(a.check, c.check);
        EXPECT_EQ(a.red, c.red);
        EXPECT_EQ(a.unCheck, c.unCheck);
        EXPECT_EQ(a.save, c.save);
        // Cancel has no column of its own: it is expected to follow save, on in New and Edit and
        // off in Browse.
        EXPECT_EQ(a.cancel, c.save);
        EXPECT_EQ(a.add, c.add);
        EXPECT_TRUE(a.quit);
    }
}

// ---------------------------------------------------------------------------
// Life cycle on a real database

class BillEngine : public BillsDb
{
};

TEST_F(BillEngine, NewBillTakesItsNumberWhenSavedAndLogsIt)
{
    const BillDescriptor &d = buyOrderDescriptor();
    // The number is only proposed here. Asking twice must give the same answer, and the counter
    // moves on to 01JH0002 only once the bill is saved.
    EXPECT_EQ(life(d).proposeNumber(), QStringLiteral("01JH0001"));
    EXPECT_EQ(life(d).proposeNumber(), QStringLiteral("01JH0001")) << "a proposal writes nothing";
    // Each line gives goods, quantity, price and an optional tax percentage. G1 is 10 x 2.5 = 25
    // without tax; G2 is 3 x 1.2 = 3.6, with 17 percent tax = 0.612.
    const QString no = newBill(d, {}, {{"G1", "10", "2.5"}, {"G2", "3", "1.2", "17"}});
    ASSERT_EQ(no, QStringLiteral("01JH0001"));
    EXPECT_EQ(life(d).proposeNumber(), QStringLiteral("01JH0002"));
    EXPECT_EQ(count("JHOrderDetail", "OrderNo = '01JH0001'"), 2);
    // The master totals are the lines' sums: 25 + 3.6 + tax 0.612.
    EXPECT_EQ(amount("JHOrder", no, "BuyAmount"), dec("28.6"));
    EXPECT_EQ(amount("JHOrder", no, "TaxAmount"), dec("0.612"));
    // Amount includes the tax: 28.6 + 0.612 = 29.212.
    EXPECT_EQ(amount("JHOrder", no, "Amount"), dec("29.212"));
    EXPECT_EQ(field("JHOrder", no, "CheckFlag").toInt(), 0);
    // Compares the whole log, not just one entry, so a proposal that wrote a line would fail here
    // too.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("新增[采购订单]完毕,单据编号为(01JH0001)")});
}

TEST_F(BillEngine, BlankLinesAreNeverStoredAndABillWithoutLinesIsRefused)
{
    const BillDescriptor &d = buyOrderDescriptor();
    DataSet master, detail;
    openEmpty(d, master, detail);
    master.append();
    master.setValue(QStringLiteral("OrderNo"), QStringLiteral("X"));
    master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
    master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
    master.post();
    // These lines carry nothing but a serial number. That does not count as content, so the save
    // sees a bill without lines although the data set holds three.
    for (int i = 0; i < 3; ++i) {
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), i + 1);
        detail.post();
    }
    BillOutcome o = life(d).save(master, detail, WindowMode::New);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("单据明细不能为空！"));
    // Stops the test before the next line reads through an empty validation. onLines tells the
    // window that the complaint concerns the lines and not the header.
    ASSERT_TRUE(o.validation);
    EXPECT_TRUE(o.validation->onLines);
    EXPECT_EQ(count("JHOrder"), 0);
    EXPECT_EQ(life(d).proposeNumber(), QStringLiteral("01JH0001")) << "a refused save takes no number";
    // The log names X, the number held in the data set, because the refused save assigned none.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("新增[采购订单]发生错误,单据编号为(X),原因:单据明细不能为空！")});

    // The same data sets are saved again, now with one real line. The single stored row shows that
    // the blank lines posted above do not reach the table.
    fillLine(detail, 9, {"G1", "1", "1"});
    o = life(d).save(master, detail, WindowMode::New);
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    EXPECT_EQ(count("JHOrderDetail"), 1);
}

TEST_F(BillEngine, ValidationMessagesInTheirOrder)
{
    struct Case
    {
        const char *name;
        const BillDescriptor *desc;
        // Values laid over the header that newBill fills in by default. A null QVariant blanks a
        // default, which is how a row makes the date, supplier or store missing.
        QVariantMap header;
        bool lines;
        // Compared character by character, trailing blank included. The order and the return word
        // the same complaint differently, so trimming or unifying these texts breaks the rows.
        const char *message;
        // The column the window should point to. It can differ from the one that was blanked: a
        // missing SupplierNo is reported on SupplierName.
        const char *column;
    };
    const QVariantMap noDate{{"OrderDate", QVariant()}};
    const Case cases[] = {
        {"order without date", &buyOrderDescriptor(), noDate, true, "开单日期不能为空！", "OrderDate"},
        {"order without supplier", &buyOrderDescriptor(), {{"SupplierNo", QVariant()}}, true, "供应商不能为空！", "SupplierName"},
        {"return without supplier", &buyReturnOrderDescriptor(), {{"SupplierNo", QVariant()}}, true, "供应商不能为空！ ", "SupplierName"},
        {"goods settled without store", &buyOrderDescriptor(), {{"SettleTypeFlag", 1}, {"StoreNo", QVariant()}}, true,
         "清货或货款结清时请选择仓库！", "StoreName"},
        {"prepay without amount", &buyOrderDescriptor(), {{"SettleTypeFlag", 2}, {"RePayType", "001"}}, true,
         "预付时,请先输入预付金额！", "PreAmount"},
        {"return prepay without amount", &buyReturnOrderDescriptor(), {{"SettleTypeFlag", 2}, {"RePayType", "001"}}, true,
         "预付时,请选输入预付金额！ ", "PreAmount"},
        {"prepay not positive", &buyOrderDescriptor(), {{"SettleTypeFlag", 2}, {"PreAmount", "-5"}, {"RePayType", "001"}}, true,
         "预付金额必须大于零！", "PreAmount"},
        {"prepay without account", &buyOrderDescriptor(), {{"SettleTypeFlag", 2}, {"PreAmount", "5"}}, true,
         "货款结清或预付时,请选择结算帐户！ ", "RePayName"},
        {"receipt without store", &ckjhOrderDescriptor(), {{"StoreNo", QVariant()}}, true, "仓库不能为空！", "StoreName"},
        {"receipt without lines", &ckjhOrderDescriptor(), {}, false, "单据明细不能为空！ ", "GoodsCode"},
        {"receipt settled without account", &ckjhOrderDescriptor(), {{"CollateType", 1}}, true, "结款时,请选择结算帐户！ ",
         "RePayName"},
        {"receipt without stock type", &ckjhOrderDescriptor(), {{"InOutTypeNo", QVariant()}}, true, "请选择入库类型",
         "InOutTypeNo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BillOutcome o;
        // newBill returns an empty number when the save is refused and hands the details back
        // through o. The lines are given except where their absence is the very thing tested.
        const QString no = newBill(*c.desc, c.header, c.lines ? QList<TestLine>{{"G1", "1", "1"}} : QList<TestLine>{}, &o);
        EXPECT_TRUE(no.isEmpty());
        EXPECT_EQ(o.status, BillOutcome::Refused);
        ASSERT_TRUE(o.validation);
        EXPECT_EQ(o.validation->message, QString::fromUtf8(c.message));
        EXPECT_EQ(o.validation->column, QString::fromUtf8(c.column));
    }
    // One sum covers all three header tables: it is zero only if none of the refused bills left a
    // row.
    EXPECT_EQ(count("JHOrder") + count("JHReOrder") + count("CKJHCheck"), 0);
}

TEST_F(BillEngine, AStaleWindowNeverOverwritesOrDeletesAnAuditedBill)
{
    const BillDescriptor &d = buyOrderDescriptor();
    const QString no = newBill(d, {}, {{"G1", "10", "1"}});
    ASSERT_FALSE(no.isEmpty());
    // A window opens the bill for editing ...
    BillRecord shown = life(d).load(no);
    // ... another audits it meanwhile.
    ASSERT_TRUE(life(d).audit(no).ok());
    shown.master->setValue(QStringLiteral("Memo"), QStringLiteral("changed"));
    // The window's copy claims the bill is unaudited. The refusal must therefore come from the
    // stored row, and the flag in the copy must not overwrite the stored 1.
    shown.master->setValue(QStringLiteral("CheckFlag"), 0);
    BillOutcome o = life(d).save(*shown.master, *shown.detail, WindowMode::Edit);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("该单已审核，不能修改！"));
    EXPECT_EQ(field("JHOrder", no, "CheckFlag").toInt(), 1);
    EXPECT_TRUE(field("JHOrder", no, "Memo").toString().isEmpty());
    EXPECT_EQ(count("JHOrderDetail"), 1);

    // remove gets just the number, so it too has to decide by what is stored now and not by what
    // the window showed.
    o = life(d).remove(no);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(count("JHOrder"), 1);
    EXPECT_TRUE(logLines().contains(QStringLiteral("删除[采购订单]失败！,单据编号为(%1)  原因:该单已审核，不能删除！").arg(no)));
}

TEST_F(BillEngine, EditingAnUnauditedBillKeepsItsNumberAndReplacesItsRows)
{
    const BillDescriptor &d = buyOrderDescriptor();
    const QString no = newBill(d, {}, {{"G1", "10", "1"}, {"G2", "5", "1"}});
    BillRecord shown = life(d).load(no);
    // Lifts the filter so that first() and deleteRow() work on the full set of lines.
    shown.detail->setFiltered(false);
    shown.detail->first();
    shown.detail->deleteRow();
    shown.detail->first();
    // 7 matches neither 10 x 1 nor 5 x 1. The master is left alone, so a stored total of 7 shows
    // that the save sums the lines' Amount values instead of keeping the old total or multiplying
    // quantity by price again.
    shown.detail->setValue(QStringLiteral("Amount"), QStringLiteral("7"));
    shown.detail->post();
    const BillOutcome o = life(d).save(*shown.master, *shown.detail, WindowMode::Edit);
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    EXPECT_EQ(o.orderNo, no);
    EXPECT_EQ(count("JHOrderDetail"), 1);
    EXPECT_EQ(amount("JHOrder", no, "Amount"), dec("7"));
    EXPECT_TRUE(logLines().contains(QStringLiteral("修改[采购订单]完毕,单据编号为(%1)").arg(no)));
}

TEST_F(BillEngine, AuditRedReversalAndUnauditGuardsAndLogLines)
{
    const BillDescriptor &d = buyOrderDescriptor();
    const QString no = newBill(d, {}, {{"G1", "10", "1"}});
    // Still unaudited, so there is nothing to take back and nothing to reverse: both calls must be
    // refused.
    BillOutcome o = life(d).unAudit(no);
    EXPECT_EQ(o.boxText, QStringLiteral("该单未审核，不能反审核。"));
    o = life(d).red(no);
    EXPECT_EQ(o.status, BillOutcome::Refused);

    ASSERT_TRUE(life(d).audit(no).ok());
    o = life(d).audit(no);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("该单已审核，不能再次审核。"));
    EXPECT_EQ(field("JHOrder", no, "CheckMan").toString(), QStringLiteral("系统管理员"));

    ASSERT_TRUE(life(d).unAudit(no).ok());
    EXPECT_EQ(field("JHOrder", no, "CheckFlag").toInt(), 0);
    // Un-auditing clears the traces of the audit as well as the flag. The date must be NULL, while
    // for the name an empty text passes too, since Qt treats a null and an empty QString as equal.
    EXPECT_TRUE(field("JHOrder", no, "CheckDate").isNull());
    EXPECT_EQ(field("JHOrder", no, "CheckMan").toString(), QString());

    // Audited a second time because red refuses an unaudited bill. This also shows that an
    // un-audited bill can go through the cycle again.
    ASSERT_TRUE(life(d).audit(no).ok());
    o = life(d).red(no);
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    // On success orderNo carries the number of the new red copy; after the refusal below it
    // carries the number of the bill that was asked for.
    const QString redNo = o.orderNo;
    EXPECT_NE(redNo, no);
    o = life(d).red(no);
    EXPECT_EQ(o.boxText, QStringLiteral("该单已冲红，不能再次冲红。"));
    EXPECT_EQ(o.orderNo, no) << "after a refused reversal the window stays on the bill";
    // After a reversal neither bill can move: the original can't be un-audited, and the red copy
    // can't be un-audited, reversed or deleted. Otherwise one half of the pair could vanish and
    // leave the other unbalanced.
    EXPECT_EQ(life(d).unAudit(no).status, BillOutcome::Refused);
    EXPECT_EQ(life(d).unAudit(redNo).status, BillOutcome::Refused);
    EXPECT_EQ(life(d).red(redNo).status, BillOutcome::Refused);
    EXPECT_EQ(life(d).remove(redNo).status, BillOutcome::Refused);

    const QStringList log = logLines();
    // Whole lines are matched. The success texts have a blank before the closing square bracket
    // and the refusals have none, and a reversal is logged under the number of the red copy, not
    // of the original.
    EXPECT_TRUE(log.contains(QStringLiteral("审核[采购订单 ]完毕,单据编号为(%1)").arg(no)));
    EXPECT_TRUE(log.contains(QStringLiteral("反审核[采购订单 ]完毕,单据编号为(%1)").arg(no)));
    EXPECT_TRUE(log.contains(QStringLiteral("冲红[采购订单 ]完毕,单据编号为(%1)").arg(redNo)));
    EXPECT_TRUE(log.contains(QStringLiteral("审核[采购订单]发生错误,单据编号为(%1,原因:该单已审核，不能再次审核。").arg(no)));
    EXPECT_TRUE(log.contains(QStringLiteral("冲红[采购订单]发生错误,单据编号为(%1,原因:该单已冲红，不能再次冲红。").arg(no)));
}

TEST_F(BillEngine, RedCopyIsTheNegatedStoredBillUnderANewNumber)
{
    const BillDescriptor &d = buyOrderDescriptor();
    // G1 gives 20; G2 gives 4 x 3 = 12 plus 10 percent tax = 1.2. The bill totals 33.2 and its red
    // copy -33.2.
    const QString no = newBill(d, {{"Memo", "原备注"}}, {{"G1", "10", "2"}, {"G2", "4", "3", "10"}});
    // A gap in the serial numbers stays a gap.
    conn().exec(QStringLiteral("UPDATE JHOrderDetail SET SerialNo = 5 WHERE SerialNo = 2"));
    ASSERT_TRUE(life(d).audit(no).ok());
    const BillOutcome o = life(d).red(no);
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    const QString redNo = o.orderNo;
    EXPECT_EQ(field("JHOrder", redNo, "RedFlag").toInt(), 1);
    EXPECT_EQ(field("JHOrder", redNo, "CheckFlag").toInt(), 1);
    // The two flags split the roles: RedFlag marks the copy and HasRed marks the bill it reverses,
    // so the copy has HasRed 0 and the original 1.
    EXPECT_EQ(field("JHOrder", redNo, "HasRed").toInt(), 0);
    EXPECT_EQ(field("JHOrder", redNo, "RedMan").toString(), QStringLiteral("系统管理员"));
    // The original memo is replaced, not copied, by a text that names the reversed bill.
    EXPECT_EQ(field("JHOrder", redNo, "Memo").toString(), QStringLiteral("冲红单据[%1]").arg(no));
    EXPECT_EQ(amount("JHOrder", redNo, "Amount"), -amount("JHOrder", no, "Amount"));
    EXPECT_EQ(amount("JHOrder", redNo, "TaxAmount"), dec("-1.2"));
    EXPECT_EQ(field("JHOrder", no, "HasRed").toInt(), 1);
    EXPECT_EQ(lineValue("JHOrderDetail", redNo, 1, "Quantity"), dec("-10"));
    EXPECT_EQ(lineValue("JHOrderDetail", redNo, 5, "Quantity"), dec("-4"));
    // The price keeps its sign. Only the quantity turns: -4 x 3 = -12, whereas negating both would
    // give +12 again and cancel nothing.
    EXPECT_EQ(lineValue("JHOrderDetail", redNo, 5, "Price"), dec("3"));
    EXPECT_EQ(count("JHOrderDetail", QStringLiteral("OrderNo = '%1'").arg(redNo)), 2);
}

TEST_F(BillEngine, DeleteRemovesAnUnauditedBillAndLogsInItsTransaction)
{
    const BillDescriptor &d = buyOrderDescriptor();
    const QString no = newBill(d, {}, {{"G1", "10", "1"}});
    const BillOutcome o = life(d).remove(no);
    ASSERT_TRUE(o.ok());
    // Header and line rows are added up, so a line left behind without its header is caught as
    // well.
    EXPECT_EQ(count("JHOrder") + count("JHOrderDetail"), 0);
    EXPECT_TRUE(logLines().contains(QStringLiteral("删除[采购订单]完毕,单据编号为(%1)").arg(no)));
}

TEST_F(BillEngine, DuplicateNumberShowsTheDuplicateMessageOnBothServers)
{
    const BillDescriptor &d = buyOrderDescriptor();
    const QString no = newBill(d, {}, {{"G1", "1", "1"}});
    // Sets the counter back, so the next save works out 01JH0001 again, which the first bill
    // already holds.
    conn().exec(QStringLiteral("UPDATE JBBill SET OrderNo = 0 WHERE BillName = 'JHOrder'"));
    BillOutcome o;
    EXPECT_TRUE(newBill(d, {}, {{"G1", "1", "1"}}, &o).isEmpty());
    // Failed, not Refused as with the validation rules. The count below shows that the second bill
    // left no header row.
    EXPECT_EQ(o.status, BillOutcome::Failed);
    EXPECT_EQ(o.boxText, QStringLiteral("单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。"));
    EXPECT_EQ(count("JHOrder"), 1);
    Q_UNUSED(no);
}

// The status columns are the engine's own: a new bill is stored unaudited
// whatever its data set says, and a copy loaded while the bill was audited is
// refused after another operator un-audited it (it would store an audited
// bill with nothing posted).
TEST_F(BillEngine, TheStatusColumnsAreTheEnginesOwn)
{
    const BillDescriptor &d = ckjhOrderDescriptor();
    // The header arrives claiming to be audited, reversed and red. The save succeeds but must drop
    // these values rather than store or refuse them.
    const QString no = newBill(d, {{"CheckFlag", 1}, {"CheckMan", "某人"}, {"CheckDate", QDate(2026, 3, 1)}, {"HasRed", 1},
                                   {"RedFlag", 1}, {"CollateType", 0}},
                               {{"G1", "10", "1"}});
    ASSERT_FALSE(no.isEmpty());
    for (const char *flag : {"CheckFlag", "HasRed", "RedFlag"})
        EXPECT_EQ(field("CKJHCheck", no, flag).toInt(), 0) << flag;
    EXPECT_TRUE(field("CKJHCheck", no, "CheckMan").toString().isEmpty());
    EXPECT_TRUE(field("CKJHCheck", no, "CheckDate").isNull());
    ASSERT_TRUE(life(d).audit(no).ok());
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("10"));

    BillRecord shown = life(d).load(no); // loaded while audited
    ASSERT_TRUE(life(d).unAudit(no).ok()); // by another operator
    shown.master->setValue(QStringLiteral("Memo"), QStringLiteral("changed"));
    const BillOutcome o = life(d).save(*shown.master, *shown.detail, WindowMode::Edit);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("该单已被其他用户修改，请重新打开后再保存！"));
    EXPECT_EQ(field("CKJHCheck", no, "CheckFlag").toInt(), 0);
    EXPECT_TRUE(field("CKJHCheck", no, "Memo").toString().isEmpty());
    // The bill can be audited again, and the stock is 10 rather than 20, which shows that the
    // un-audit took the first posting back.
    ASSERT_TRUE(life(d).audit(no).ok());
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("10"));
}

// Every action checks the operator's right on the bill's module in the
// engine, whoever calls it: without it the action is refused and nothing
// changes; with it the action is done.
TEST_F(BillEngine, EveryActionNeedsTheOperatorsRightOnTheModule)
{
    const BillDescriptor &d = xsPayDescriptor();
    const QStringList all{QStringLiteral("bView"), QStringLiteral("bAdd"),  QStringLiteral("bEdit"),
                          QStringLiteral("bDelete"), QStringLiteral("bCheck"), QStringLiteral("bRed"),
                          QStringLiteral("bUnCheck")};
    // Deletes the operator's rights and grants all of them again except the one named, for this
    // bill's module only, then makes that operator the session's user. An empty name matches no
    // right, so asOperator(QString()) grants the full set.
    auto asOperator = [&](const QString &missing) {
        conn().exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = '002'"));
        for (const QString &r : all)
            if (r != missing)
                conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) "
                                           "SELECT '002', s.RightTypeNo, m.ModuleId FROM XTSysRight s, XTModule m "
                                           "WHERE s.AsRightName = :r AND m.ModuleNo = :m"),
                            {{"r", r}, {"m", d.moduleNo}});
        session().strUserNo = QStringLiteral("002");
        session().strUserCode = QStringLiteral("op2");
        session().strUserName = QStringLiteral("张三");
    };
    // A direct receipt of 10 (no lines), as the session's operator saves it.
    auto save = [&](WindowMode mode, const QString &no) {
        DataSet master, detail;
        // An edit stores the bill back just as it was loaded: the right is what is tested, not a
        // change of content.
        if (mode == WindowMode::Edit) {
            BillRecord r = life(d).load(no);
            return life(d).save(*r.master, *r.detail, mode);
        }
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 18));
        master.setValue(QStringLiteral("ClientNo"), QStringLiteral("C1"));
        master.setValue(QStringLiteral("PayType"), 5);
        master.setValue(QStringLiteral("Amount"), QStringLiteral("10"));
        master.setValue(QStringLiteral("RePayType"), QStringLiteral("001"));
        master.post();
        // The detail set stays empty on purpose. Unlike the orders above, this bill is accepted
        // without lines.
        return life(d).save(master, detail, mode);
    };
    struct Case
    {
        const char *right;
        bool audited; // the receipt the action finds
        std::function<BillOutcome(const QString &)> act;
    };
    // The flag puts each bill in the state its action needs: un-audit and reversal find an audited
    // receipt, the others an unaudited one. In the wrong state the action would be refused for
    // that reason, and the retry with full rights would fail.
    const Case cases[] = {
        {"bAdd", false, [&](const QString &) { return save(WindowMode::New, {}); }},
        {"bEdit", false, [&](const QString &no) { return save(WindowMode::Edit, no); }},
        {"bDelete", false, [&](const QString &no) { return life(d).remove(no); }},
        {"bCheck", false, [&](const QString &no) { return life(d).audit(no); }},
        {"bUnCheck", true, [&](const QString &no) { return life(d).unAudit(no); }},
        {"bRed", true, [&](const QString &no) { return life(d).red(no); }},
    };
    // Deleting first lets the insert work even if an earlier run stopped before the clean-up at
    // the end; an ASSERT that fails in the loop returns from the test at once.
    conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo = '002'"));
    conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                               "VALUES ('002', 'op2', '张三', 0, 0)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.right);
        // GoogleTest calls SetUp once per test, not once per turn of this loop, so it is called by
        // hand to give each case its own start.
        SetUp();
        const QString no = save(WindowMode::New, {}).orderNo;
        ASSERT_FALSE(no.isEmpty());
        if (c.audited) {
            ASSERT_TRUE(life(d).audit(no).ok());
        }
        // A snapshot that shows each kind of side effect: the count catches an added or deleted
        // receipt, the two flags an audit or reversal, and the account balance any money posted.
        auto state = [&] {
            return QStringList{QString::number(count(QStringLiteral("XSReceive"))),
                               field(QStringLiteral("XSReceive"), no, QStringLiteral("CheckFlag")).toString(),
                               field(QStringLiteral("XSReceive"), no, QStringLiteral("HasRed")).toString(),
                               account().toString()};
        };
        const QStringList before = state();
        asOperator(QString::fromLatin1(c.right));
        BillOutcome o = c.act(no);
        EXPECT_EQ(o.status, BillOutcome::Refused);
        EXPECT_EQ(o.boxText, QStringLiteral("对不起，你没有权限使用该功能！"));
        EXPECT_EQ(state(), before);
        // The same action on the same bill, now with the full set of rights. Since only the right
        // has changed, its success proves that the refusal above was due to the right and not to
        // the state of the bill.
        asOperator(QString());
        o = c.act(no);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
    }
    conn().exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = '002'"));
    conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo = '002'"));
}

} // namespace
