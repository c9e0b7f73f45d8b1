/*
 * Builds a scratch account set for the window walk and turns what the walk saw into test results.
 * WalkBooks::open() seeds a database, adds the base data the bills refer to, hands a second
 * connection to TDMFM, logs the administrator in and then puts each registered bill kind through
 * save, audit and reversal. The resulting bill numbers and refusals sit in file-level variables,
 * which the static accessors hand out and which the bill makers also read. The order in open()
 * matters: bills need the base data, the session and, in one case, the number of a bill made
 * earlier. judgeShownTexts() stands apart from the building and reports wrong texts as failures of
 * the running test.
 */
#include "tests/walk/WalkBooks.h"

#include "bills/BillWindows.h"
#include "bills/engine/BillLifecycle.h"
#include "bills/engine/BillRegistry.h"
#include "database/DemoData.h"
#include "desktop/DesktopWindows.h"
#include "foundation/admin/AdminWindows.h"
#include "foundation/session/Session.h"
#include "foundation/session/Startup.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/dataset/DataSet.h"
#include "reports/ReportWindows.h"
#include "stock/StockWindows.h"
#include "shared/Edition.h"
#include "tests/common/TestDb.h"
#include "tests/walk/VisibleTexts.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace tolvex::test {

namespace {

// Owns the scratch database, and doubles as the open flag: isOpen() and the early return of open()
// test it for null.
std::unique_ptr<ScratchDatabase> g_walkDb;
// Keyed by the window class name. It outlives close() and is emptied by the next open().
QHash<QString, WalkBooks::Bills> g_walkBills;
QStringList g_walkProblems;
// Filled before the bills are made, and empty in an edition other than English.
QStringList g_walkEnglishMissing;
// The administrator's name as the books store it (the English edition's
// books name it in English).
QString g_walkAdminName = QStringLiteral("系统管理员");

// Sets a field only where the data set has it, so one list of values serves masters and lines with
// different columns. A mistyped field name is therefore passed over in silence; fields a bill
// cannot do without are set with setValue() directly.
void setIf(DataSet &ds, const char *field, const QVariant &value)
{
    const QString name = QString::fromLatin1(field);
    if (ds.hasField(name))
        ds.setValue(name, value);
}

// The base data the bills name, beyond the demonstration books: an expense
// item, a receipt type, an assembled goods, and two cards whose kinds, modes
// and holders' sexes the lists show by their labels.
void addWalkBaseData(Connection &c)
{
    c.exec(QStringLiteral("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, Sex, CardType, SalesType, Discount, "
                          "Amount, TotalSaleAmount, TotalSaleCount, PointTotal) VALUES "
                          "('W1', 'VIP01', '钱经理', '男', '普通会员卡', '固定折扣', 90, 0, 0, 0, 0), "
                          "('W2', 'VIP02', '周女士', '女', '储值卡', '会员价消费', 100, 50, 0, 0, 0)"));
    // The number, code and name must match the expense line that saveWalkBill() writes.
    c.exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) "
                          "VALUES ('1111000001', 'E01', '运输费', '10002')"));
    // Types already in the books are kept. saveWalkBill() uses type 1 with InOutFlag 0, which is
    // the first row inserted here.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM JBSTInOutType")).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO JBSTInOutType (STInOutTypeNo, InOutFlag, Name, SysFlag) VALUES "
                              "(1, 0, '赠品入库', 0), (2, 1, '领用出库', 0)"));
    // Goods 1111000005 becomes the assembled one, made of two pieces of 1111000001. The bills
    // repeat that ratio: one assembled piece in the master, two parts in the line.
    c.exec(QStringLiteral("UPDATE JBGoods SET CombineFlag = 1 WHERE GoodsNo = '1111000005'"));
    c.exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES "
                          "('1111000005', '1111000001', 2)"));
}

// The English books read the English metadata; an empty copy would show
// "该模块没有SQL语句" in every window, so it is named at once.
QStringList missingEnglishMetadata(Connection &c)
{
    QStringList missing;
    if (currentEdition() != Edition::English)
        return missing;
    // metadataTable() gives the table name to look in, and that name is what gets reported when
    // the count is zero.
    for (const char *table : {"XTSqlData", "XTSqlField", "XTModule", "XTModuleGroup", "XTFCondition"}) {
        const QString english = metadataTable(QString::fromLatin1(table));
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(english)).toInt() == 0)
            missing << english;
    }
    return missing;
}

// One bill of a kind as a clerk would fill it: the demonstration books'
// first supplier, a client, the main store, cash, and one line of two
// pieces at 5.00 (or an expense of 10.00, or a transfer of 10.00 from cash
// to the bank). A payment or receipt is a direct one of 10.00.
bills::BillOutcome saveWalkBill(Connection &c, const bills::BillDescriptor &d)
{
    // The environment is taken from the session, so logIn() has to run before a bill is made.
    bills::BillLifecycle life(c, d, bills::BillEnv::fromSession());
    DataSet master, detail;
    // The condition is never true, so the data set opens without rows but with its columns. That
    // lets hasField() be asked and leaves the appended row as the only one.
    master.open(c, QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.masterTable));
    if (d.hasLines())
        detail.open(c, QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.detailTable));
    const QVariant goodsCode = c.scalar(QStringLiteral("SELECT GoodsCode FROM JBGoods WHERE GoodsNo = '1111000001'"));
    const QVariant goodsName = c.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = '1111000001'"));
    const QVariant baseUnit = c.scalar(QStringLiteral("SELECT BaseUnit FROM JBGoods WHERE GoodsNo = '1111000001'"));

    master.append();
    // Number and date are set without asking for the field, so a master table needs both columns.
    master.setValue(QStringLiteral("OrderNo"), life.proposeNumber());
    master.setValue(QStringLiteral("OrderDate"), QDate::currentDate());
    setIf(master, "Operator", session().strUserName);
    setIf(master, "SupplierNo", QStringLiteral("1111000001"));
    setIf(master, "SupplierName", QStringLiteral("华东食品批发有限公司"));
    setIf(master, "ClientNo", QStringLiteral("1111000002"));
    setIf(master, "ClientName", QStringLiteral("城南便利店"));
    setIf(master, "StoreNo", QStringLiteral("1111000001"));
    setIf(master, "StoreName", QStringLiteral("总仓"));
    setIf(master, "OutStoreNo", QStringLiteral("1111000001"));
    setIf(master, "OutStoreName", QStringLiteral("总仓"));
    setIf(master, "InStoreNo", QStringLiteral("1111000002"));
    setIf(master, "InStoreName", QStringLiteral("门店仓"));
    setIf(master, "RePayType", QStringLiteral("001"));
    setIf(master, "RePayName", QStringLiteral("现金"));
    setIf(master, "PayType", 5);
    setIf(master, "ExpenseType", QStringLiteral("3"));
    setIf(master, "CollateType", 0);
    setIf(master, "SettleTypeFlag", 0);
    setIf(master, "InOutTypeNo", 1);
    setIf(master, "STInOutTypeNo", 1);
    setIf(master, "InOutFlag", 0);
    // A count's input belongs to the saved whole count.
    setIf(master, "WholeOrderNo", g_walkBills.value(QStringLiteral("TfrmCKAllCheck")).saved);
    setIf(master, "BeginTime", QDateTime::currentDateTime());
    setIf(master, "EndTime", QDateTime::currentDateTime());
    // The production bills' workshop and dates.
    setIf(master, "DepartmentNo", QStringLiteral("11110001"));
    setIf(master, "DepartmentName", QStringLiteral("总经办"));
    setIf(master, "BeginDate", QDate::currentDate());
    setIf(master, "EndDate", QDate::currentDate());
    setIf(master, "FinishDate", QDate::currentDate());
    // An in-store bill stocks in a finished order of its own whose one line
    // took the two pieces the bill's line uses.
    QString manuOrder;
    if (d.masterTable == QLatin1String("SCInStoreOrder")) {
        // The number follows the count of stored orders: with none it is WALKSC1, and since the
        // insert below raises the count, the next bill gets WALKSC2. Each in-store bill so has an
        // order to itself.
        manuOrder = QStringLiteral("WALKSC%1").arg(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SCManuOrder")).toInt() + 1);
        c.exec(QStringLiteral("INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, InStoreQty, "
                              "InAllFlag, CheckFlag) VALUES (:o, :d, '11110001', '1111000005', 1, 0, 1, 1)"),
               {{QStringLiteral("o"), manuOrder}, {QStringLiteral("d"), QDate::currentDate()}});
        // Two pieces taken and none used leave exactly the two that the bill's line consumes.
        c.exec(QStringLiteral("INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) "
                              "VALUES (:o, 1, '1111000001', 2, 2, 0)"),
               {{QStringLiteral("o"), manuOrder}});
        master.setValue(QStringLiteral("ManuOrderNo"), manuOrder);
        master.setValue(QStringLiteral("ManuQuantity"), 1);
    }
    if (master.hasField(QStringLiteral("GoodsNo"))) {
        // The goods an assembly makes or a disassembly takes apart.
        master.setValue(QStringLiteral("GoodsNo"), QStringLiteral("1111000005"));
        setIf(master, "GoodsCode", c.scalar(QStringLiteral("SELECT GoodsCode FROM JBGoods WHERE GoodsNo = '1111000005'")));
        setIf(master, "GoodsName", c.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = '1111000005'")));
        // One piece at a cost of 10 equals the line's two parts at 5, so both sides of an assembly
        // carry the same value.
        setIf(master, "Quantity", 1);
        setIf(master, "CKPrice", 10);
        setIf(master, "CKAmount", 10);
    }
    // The total has to agree with the line written below: 2 x 5 = 10 for goods, or a single amount
    // of 10 for an expense or a transfer.
    setIf(master, "Amount", 10);
    master.post();

    if (d.hasLines()) {
        // The columns of the detail table decide the kind of line, tried in the order goods,
        // expense, transfer. A table with none of these columns gets no line, and the bill is
        // saved with an empty detail.
        if (detail.hasField(QStringLiteral("GoodsNo"))) {
            detail.append();
            setIf(detail, "SerialNo", 1);
            detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("1111000001"));
            setIf(detail, "GoodsCode", goodsCode);
            setIf(detail, "GoodsName", goodsName);
            setIf(detail, "BaseUnit", baseUnit);
            // The line is counted in the base unit at rate 1, so UnitQuantity 2 x 1 gives Quantity
            // 2.
            setIf(detail, "Unit", baseUnit);
            setIf(detail, "StoreNo", QStringLiteral("1111000001"));
            setIf(detail, "StoreName", QStringLiteral("总仓"));
            setIf(detail, "Quantity", 2);
            setIf(detail, "UnitQuantity", 2);
            setIf(detail, "UnitRate", 1);
            setIf(detail, "OrigPrice", 5);
            setIf(detail, "Price", 5);
            setIf(detail, "UnitPrice", 5);
            // At 100 the discount leaves the price at its original 5, and with no tax the amounts
            // below stay at 2 x 5 = 10.
            setIf(detail, "Discount", 100);
            setIf(detail, "TaxRate", 0);
            setIf(detail, "TaxAmount", 0);
            setIf(detail, "BuyAmount", 10);
            setIf(detail, "SaleAmount", 10);
            setIf(detail, "Amount", 10);
            setIf(detail, "CKPrice", 5);
            setIf(detail, "CKAmount", 10);
            setIf(detail, "AccountQuantity", 0);
            setIf(detail, "RealQuantity", 2);
            // The two prices differ on purpose of the fixture: 5 against 6 gives a line that has
            // both a difference of 1.
            setIf(detail, "CkOPrice", 5);
            setIf(detail, "CkNPrice", 6);
            if (!manuOrder.isEmpty()) {
                setIf(detail, "RelateOrderNo", manuOrder);
                setIf(detail, "OrderSerialNo", 1);
            }
            detail.post();
        } else if (detail.hasField(QStringLiteral("ExpenseNo"))) {
            detail.append();
            setIf(detail, "SerialNo", 1);
            detail.setValue(QStringLiteral("ExpenseNo"), QStringLiteral("1111000001"));
            setIf(detail, "ExpenseCode", QStringLiteral("E01"));
            setIf(detail, "ExpenseName", QStringLiteral("运输费"));
            setIf(detail, "Amount", 10);
            detail.post();
        } else if (detail.hasField(QStringLiteral("OutRePayType"))) {
            detail.append();
            setIf(detail, "SerialNo", 1);
            detail.setValue(QStringLiteral("OutRePayType"), QStringLiteral("001"));
            setIf(detail, "OutRePayName", QStringLiteral("现金"));
            setIf(detail, "InRePayType", QStringLiteral("002"));
            setIf(detail, "InRePayName", QStringLiteral("工商银行"));
            setIf(detail, "Amount", 10);
            detail.post();
        }
    }
    // A refusal is not handled here: it comes back in the outcome, and the caller records it.
    return life.save(master, detail, bills::WindowMode::New);
}

// Puts an outcome into one line for the problem list. The error comes first, or the box text when
// there is none, followed by the validation message and the reason where present: error E,
// validation V and reason R give "E [V] (R)".
QString outcomeText(const bills::BillOutcome &o)
{
    QString text = o.error.isEmpty() ? o.boxText : o.error;
    if (o.validation)
        text += QStringLiteral(" [") + o.validation->message + QLatin1Char(']');
    if (!o.reason.isEmpty())
        text += QStringLiteral(" (") + o.reason + QLatin1Char(')');
    return text;
}

// Two bills of a kind the back office only shows (the till's sales), as
// the till's upload leaves them: one posted by a day-end, one waiting.
void makeWalkViewedBills(Connection &c, const bills::BillDescriptor &d)
{
    WalkBooks::Bills made;
    for (const char *no : {"WT0001", "WT0002"}) {
        // Written by SQL, without the life cycle. qstrcmp() returns 0 on a match, so WT0001 gets
        // TotalFlag 1 and WT0002 gets 0. The amount of 10 matches the single line of 2 x 5
        // inserted next.
        c.exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, StoreNo, StoreName, Amount, RealAmount, "
                              "AdjustAmount, TotalFlag) VALUES (:n, :d, '1111000001', '总仓', 10, 10, 0, :t)")
                   .arg(d.masterTable),
               {{QStringLiteral("n"), QString::fromLatin1(no)}, {QStringLiteral("d"), QDateTime::currentDateTime()},
                {QStringLiteral("t"), qstrcmp(no, "WT0001") == 0 ? 1 : 0}});
        c.exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount) "
                              "VALUES (:n, 1, '1111000001', 2, 5, 100, 10)")
                   .arg(d.detailTable),
               {{QStringLiteral("n"), QString::fromLatin1(no)}});
    }
    // The posted bill takes the place of the audited one and the waiting bill that of the saved
    // one; reversed stays empty.
    made.audited = QStringLiteral("WT0001");
    made.saved = QStringLiteral("WT0002");
    g_walkBills.insert(d.className, made);
}

// A saved bill, an audited one and a reversed one of the kind.
void makeWalkBills(Connection &c, const bills::BillDescriptor &d)
{
    if (d.viewOnly) {
        makeWalkViewedBills(c, d);
        return;
    }
    WalkBooks::Bills made;
    // Records a refusal with the bill kind and the step, and returns whether the step passed, so
    // that calls chained with && stop at the first refusal.
    auto step = [&](const char *what, const bills::BillOutcome &o) {
        if (!o.ok())
            g_walkProblems << d.className + QLatin1Char(' ') + QLatin1String(what) + QStringLiteral(": ") + outcomeText(o);
        return o.ok();
    };
    bills::BillLifecycle life(c, d, bills::BillEnv::fromSession());
    // A separate bill is saved for each state, because auditing or reversing this one would leave
    // no bill that is merely saved.
    bills::BillOutcome saved = saveWalkBill(c, d);
    if (step("save", saved))
        made.saved = saved.orderNo;
    bills::BillOutcome toAudit = saveWalkBill(c, d);
    // The audit runs only after the save was accepted, as && does not evaluate its right side
    // otherwise. After a refusal the number stays empty.
    if (step("save", toAudit) && step("audit", life.audit(toAudit.orderNo)))
        made.audited = toAudit.orderNo;
    if (d.hasRed) {
        bills::BillOutcome toReverse = saveWalkBill(c, d);
        // The bill is audited before it is reversed, and its number is kept only if all three
        // steps pass. A kind without reversal leaves the number empty.
        if (step("save", toReverse) && step("audit", life.audit(toReverse.orderNo))
            && step("red", life.red(toReverse.orderNo)))
            made.reversed = toReverse.orderNo;
    }
    // Stored even after refusals, so a reader must expect empty numbers; the walk tests for an
    // empty audited number before it shows that bill.
    g_walkBills.insert(d.className, made);
}

} // namespace

void WalkBooks::logIn()
{
    // Starting from a blank session drops whatever an earlier window left in it. The walk logs in
    // again before each menu item for this reason.
    session() = Session{};
    session().strUserNo = QStringLiteral("001");
    session().strUserCode = QStringLiteral("system");
    // Before open() has read the books this is the built-in Chinese name; afterwards it is the
    // stored one.
    session().strUserName = g_walkAdminName;
    session().strOrgDptNo = QStringLiteral("1111");
    session().intGetBillType = 1;
    session().intOrderNoLength = 4;
    session().blnMinusStorage = true;
    session().blnUnderCostSale = true;
    session().blnPrintPrivew = true;
    session().blnPosFlag = true;
}

// open() calls this each time it builds the books, so after a close() the same functions run
// again.
void WalkBooks::registerWindows()
{
    registerAccountWindows();
    registerAdminWindows();
    registerMasterDataWindows();
    registerBillWindows();
    registerStockWindows();
    registerReportWindows();
    registerDesktopWindows();
}

bool WalkBooks::isOpen() { return g_walkDb != nullptr; }

void WalkBooks::open()
{
    // A repeated call keeps the existing books, so tests can share one set and its bills.
    if (g_walkDb)
        return;
    registerWindows();

    g_walkDb = std::make_unique<ScratchDatabase>(QStringLiteral("walk"), Books::Seeded);
    Connection &c = g_walkDb->conn();
    // The demonstration data goes in first: addWalkBaseData() updates a goods row that has to
    // exist by then, and the bills name its supplier, client and stores.
    database::loadDemoData(c);
    addWalkBaseData(c);
    // The result depends on the current edition, which therefore has to be set before open() is
    // called.
    g_walkEnglishMissing = missingEnglishMetadata(c);
    // Opened with the scratch database's own parameters, so both connections see the same books.
    // Ownership passes to TDMFM, while conn() keeps returning the other connection.
    auto main = std::make_unique<Connection>();
    if (!main->open(g_walkDb->params()))
        throw DbError(main->lastError());
    TDMFM::instance().adoptAccountConnection(std::move(main));

    // Read before logIn(), which copies the name into the session; saveWalkBill() then writes it
    // as the bills' operator.
    g_walkAdminName = c.scalar(QStringLiteral("SELECT UserName FROM JBUser WHERE UserNo = '001'")).toString();
    logIn();
    // close() leaves these lists filled. Without clearing, a count's input could pick up the
    // number of a whole count from the former books.
    g_walkBills.clear();
    g_walkProblems.clear();
    // The order of the registry counts: a count's input looks up the saved TfrmCKAllCheck bill,
    // and the lookup gives an empty number until that kind has been made.
    for (const bills::BillDescriptor *d : bills::BillRegistry::instance().all())
        makeWalkBills(c, *d);
}

void WalkBooks::close()
{
    // The main connection is given up before the scratch database behind it is destroyed.
    TDMFM::instance().adoptAccountConnection(nullptr);
    g_walkDb.reset();
    session() = Session{};
}

// Valid only between open() and close(), since the pointer is dereferenced without a test;
// isOpen() tells.
Connection &WalkBooks::conn() { return g_walkDb->conn(); }

const QHash<QString, WalkBooks::Bills> &WalkBooks::bills() { return g_walkBills; }

const QStringList &WalkBooks::problems() { return g_walkProblems; }

const QStringList &WalkBooks::emptyEnglishMetadata() { return g_walkEnglishMissing; }

// Uses non-fatal failures, so one run lists the whole set of wrong texts instead of ending at the
// first.
void judgeShownTexts(const VisibleTexts &texts)
{
    const Edition edition = currentEdition();
    const QStringList wrong = texts.problems(edition);
    // Reported ahead of the texts, because empty metadata can be the cause of what follows.
    for (const QString &table : WalkBooks::emptyEnglishMetadata())
        ADD_FAILURE() << "the English books have no rows in " << table.toStdString();
    for (const QString &p : wrong)
        ADD_FAILURE() << editionName(edition) << " edition shows " << p.toStdString();
    // These texts are only printed for a person to look through; they neither fail the test nor
    // enter the count below.
    for (const QString &e : texts.extraHanTexts())
        std::printf("extra text: %s\n", qPrintable(e));
    std::printf("texts seen: %d, in the wrong language: %d\n", texts.size(), int(wrong.size()));
    // Standard output may be buffered; flushing brings the summary out at this point, even if the
    // process ends abnormally later.
    std::fflush(stdout);
}

} // namespace tolvex::test
