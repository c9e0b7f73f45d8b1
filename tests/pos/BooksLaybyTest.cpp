#include "tests/pos/LaybyFixture.h"

#include "pos/LocalStore.h"
#include "pos/SaleSave.h"
#include "pos/TillConnections.h"
#include "pos/TransferRules.h"
#include "pos/ui/LaybyWindows.h"
#include "tests/pos/KeyboardScript.h"

#include "platform/AppPaths.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>

namespace tolvex::pos::test {

namespace {

// A lay-by (not stored yet) of `quantity` G1 at `price`.
Layby booksLaybyOf(const char *price, int quantity)
{
    Layby l;
    l.header = newLaybyHeader();
    l.header.ClientNo = QStringLiteral("客户");
    SaleLine line;
    line.SerialNo = 1;
    line.GoodsNo = QStringLiteral("G1");
    line.GoodsCode = QStringLiteral("01234");
    line.GoodsNAme = QStringLiteral("Goods one");
    line.Price = *Decimal::parse(QLatin1String(price));
    setLineQuantity(line, Decimal(quantity));
    l.lines << line;
    return l;
}

} // namespace

// Two tills of shop P1 on one server, each with its own local store (till
// identity T1 and T2) and its own open shift.
class BooksLaybyTills : public LaybyTest
{
protected:
    void SetUp() override
    {
        LaybyTest::SetUp();
        tillFile[0] = till().strLocalStoreFile;
        shiftNo[0] = till().strOnOverOrderNo;
        local().exec(QStringLiteral("INSERT INTO QTTillInfo(TillId) VALUES('T1')"));
        tillFile[1] = AppPaths::file(QStringLiteral("SysFile/Velko2.db"));
        createLocalStore(tillFile[1]);
        ASSERT_TRUE(OpenLocalDatabase(tillFile[1]));
        local().exec(QStringLiteral("INSERT INTO QTTillInfo(TillId) VALUES('T2')"));
        addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addCashier(local(), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                   {1, 2, 3, 13, 15});
        local().exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, CostPrice) "
                                    "VALUES('G1', '01234', 'Goods one', '690001', 100, 1), "
                                    "('LB', 'LayBy001', 'LayBy', 'LayBy001', 0, 0)"));
        ASSERT_TRUE(StartOnDuty(0));
        shiftNo[1] = till().strOnOverOrderNo;
        useTill(0, true);
    }

    void useTill(int n, bool online)
    {
        ASSERT_TRUE(OpenLocalDatabase(tillFile[n]));
        till().strOnOverOrderNo = shiftNo[n];
        till().blnOnLine = online;
    }

    // The payment on a lay-by of the local store, as the sale screen takes it.
    bool payOn(const QString &no, const char *pay, bool pickUp = false)
    {
        Layby l;
        if (!loadLayby(no, l))
            return false;
        SaleBill bill = billOf(l);
        putLaybyOnBill(l, bill);
        return payLayby(bill, l, 2, pay, pickUp);
    }

    // A lay-by of 10 x G1 at 10 with a deposit of 20 taken online by till 1
    // and copied to till 2, which is left in use, online.
    void laybyOnBothTills(QString &no)
    {
        useTill(0, true);
        Layby l = booksLaybyOf("10", 10);
        SaleBill bill = billOf(l);
        ASSERT_TRUE(payLayby(bill, l, 1, "20"));
        no = l.header.OrderNo;
        useTill(1, true);
        DownloadLayby(no);
    }

    // Each till's shift holds in cash what its sales on the server took, and
    // nothing of either till waits for an upload.
    void expectTillsSettled()
    {
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(n == 0 ? "till 1" : "till 2");
            useTill(n, true);
            EXPECT_EQ(shiftColumn("CashAmount"),
                      Decimal::fromVariant(server().scalar(
                          QStringLiteral("SELECT COALESCE(SUM(CashAmount), 0) FROM QTSaleOrder WHERE OnOverOrderNo = :s"),
                          {{QStringLiteral("s"), shiftNo[n]}})));
            EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), 0);
            EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTLayByChange")), 0);
            EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTLayBy WHERE COALESCE(UPFlag, 0) = 0")), 0);
            EXPECT_TRUE(heldLaybyChanges().isEmpty());
            EXPECT_TRUE(UploadLaybyOrders().isEmpty());
        }
    }

    QString tillFile[2];
    QString shiftNo[2];
};

// A lay-by of 10 x G1 at 10 with a deposit of 20, copied to both tills; till
// 1 works on it online while till 2, offline on its older copy, takes money
// (and maybe hands the goods out). Till 2's upload holds its change back,
// naming the lay-by, without its sale; the cashier resolves it. Afterwards
// the goods are sold at most once, the deposit is what the instalments took,
// and each shift's cash is its sales.
TEST_F(BooksLaybyTills, OfflineChangeOnAnOlderCopy)
{
    enum Till1 { Nothing, Pay30, PayRestAndPickUp, Cancel };
    struct Case
    {
        const char *what;
        Till1 till1;
        const char *till2Pay;
        bool till2PickUp;
        bool held;              // till 2's upload refuses its change
        bool reapplyRefused;    // re-applying it is refused (the cashier refunds)
        HeldLaybyResolution how;
        const char *deposit;    // on the server at the end; nullptr: the lay-by is gone
        bool pickedUp;
        const char *instalmentNet; // the instalment goods' net on the server
    };
    using R = HeldLaybyResolution;
    const Case cases[] = {
        {"a payment, re-applied", Pay30, "40", false, true, false, R::Reapply, "90", false, "90"},
        {"a payment ending on the same deposit, refunded", Pay30, "30", false, true, false, R::Refund, "50", false, "50"},
        {"a pick-up on both tills", PayRestAndPickUp, "80", true, true, true, R::Refund, "100", true, "0"},
        {"a cancellation and a payment", Cancel, "40", false, true, true, R::Refund, nullptr, false, "10"},
        {"nothing on till 1: the change goes up", Nothing, "80", true, false, false, R::Refund, "100", true, "0"},
    };
    till().fltPoundage = Decimal(10);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        QString no;
        ASSERT_NO_FATAL_FAILURE(laybyOnBothTills(no));
        useTill(1, false);

        useTill(0, true);
        switch (k.till1) {
        case Nothing:
            break;
        case Pay30:
            ASSERT_TRUE(payOn(no, "30")) << shown->texts().join(QLatin1Char('|')).toStdString();
            break;
        case PayRestAndPickUp:
            ASSERT_TRUE(payOn(no, "80", true)) << shown->texts().join(QLatin1Char('|')).toStdString();
            break;
        case Cancel:
            ASSERT_TRUE(DeleteLayby(no)) << shown->texts().join(QLatin1Char('|')).toStdString();
            break;
        }
        useTill(1, false);
        ASSERT_TRUE(payOn(no, k.till2Pay, k.till2PickUp)) << shown->texts().join(QLatin1Char('|')).toStdString();

        // Till 2 back online: the ordinary upload leaves the lay-by's sale alone.
        useTill(1, true);
        const Decimal serverDeposit = laybyValue(server(), no, "Deposit");
        const int serverSales = count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder"));
        EXPECT_EQ(UploadLocalData(), 0);
        EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), serverSales);
        const QStringList failures = UploadLaybyOrders();
        if (k.held) {
            ASSERT_EQ(failures.size(), 1);
            EXPECT_TRUE(failures.first().contains(no)) << failures.first().toStdString();
            EXPECT_TRUE(failures.first().contains(QStringLiteral("待处理收款"))) << failures.first().toStdString();
            EXPECT_EQ(laybyValue(server(), no, "Deposit"), serverDeposit);
            EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), serverSales);
            const QList<HeldLaybyChange> held = heldLaybyChanges();
            ASSERT_EQ(held.size(), 1);
            EXPECT_EQ(held.first().orderNo, no);
            EXPECT_EQ(held.first().paid, *Decimal::parse(QLatin1String(k.till2Pay)));
            EXPECT_EQ(held.first().pickUp, k.till2PickUp);
            EXPECT_FALSE(held.first().refusal.isEmpty());
            if (k.reapplyRefused) {
                shown->shown.clear();
                EXPECT_FALSE(resolveHeldLaybyChange(no, R::Reapply));
                EXPECT_FALSE(shown->shown.isEmpty());
                EXPECT_EQ(heldLaybyChanges().size(), 1);
            }
            ASSERT_TRUE(resolveHeldLaybyChange(no, k.how)) << shown->texts().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(UploadLocalData() == 0);

        if (k.deposit) {
            EXPECT_EQ(laybyValue(server(), no, "Deposit"), *Decimal::parse(QLatin1String(k.deposit)));
            EXPECT_EQ(laybyValue(server(), no, "Balance"), Decimal(100) - *Decimal::parse(QLatin1String(k.deposit)));
            EXPECT_EQ(server().scalar(QStringLiteral("SELECT COALESCE(CheckFlag, 0) FROM QTLayBy WHERE OrderNo = :no"),
                                      {{QStringLiteral("no"), no}})
                          .toInt(),
                      k.pickedUp ? 1 : 0);
            EXPECT_EQ(laybyValue(local(), no, "Deposit"), laybyValue(server(), no, "Deposit"));
        } else {
            EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 0);
            EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 0);
        }
        // The goods are sold once at most, and only when picked up.
        EXPECT_EQ(value(server(), QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM QTSaleOrderDetail "
                                                 "WHERE GoodsNo = 'G1'")),
                  Decimal(k.pickedUp ? 10 : 0));
        EXPECT_EQ(instalmentSum(server()), *Decimal::parse(QLatin1String(k.instalmentNet)));
        expectTillsSettled();

        for (int n = 1; n >= 0; --n) {
            useTill(n, true);
            clearStores();
            local().exec(QStringLiteral("DELETE FROM QTLayByChange"));
        }
    }
}

// Two offline payments on till 2 against a copy till 1 has moved on: both
// are held as one and resolved together; a re-applied pick-up needs the
// balance paid exactly.
TEST_F(BooksLaybyTills, SeveralOfflinePaymentsResolveTogether)
{
    QString no;
    ASSERT_NO_FATAL_FAILURE(laybyOnBothTills(no));
    useTill(0, true);
    ASSERT_TRUE(payOn(no, "10"));
    useTill(1, false);
    ASSERT_TRUE(payOn(no, "30"));
    ASSERT_TRUE(payOn(no, "50", true));
    useTill(1, true);
    ASSERT_EQ(UploadLaybyOrders().size(), 1);
    const QList<HeldLaybyChange> held = heldLaybyChanges();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first().paid, Decimal(80));
    EXPECT_TRUE(held.first().pickUp);
    // Balance 70 on the server: 80 cannot go on it, the goods stay.
    EXPECT_FALSE(resolveHeldLaybyChange(no, HeldLaybyResolution::Reapply));
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(30));
    ASSERT_TRUE(resolveHeldLaybyChange(no, HeldLaybyResolution::Refund));
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(30));
    EXPECT_EQ(instalmentSum(server()), Decimal(30));
    EXPECT_EQ(value(server(), QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM QTSaleOrderDetail "
                                             "WHERE GoodsNo = 'G1'")),
              Decimal());
    // The lay-by goes on from the server's copy on till 2.
    ASSERT_TRUE(payOn(no, "70", true)) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(100));
    EXPECT_EQ(value(server(), QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM QTSaleOrderDetail "
                                             "WHERE GoodsNo = 'G1'")),
              Decimal(10));
    expectTillsSettled();
}

// The cashier meets the held payments in the cancellation window: "待处理收款"
// lists them; one is taken onto the server's copy with "重新收款", the other,
// whose goods another till handed out, cannot be and is paid back with "退款".
TEST_F(BooksLaybyTills, CashierResolvesHeldPaymentsInTheCancellationWindow)
{
    QStringList numbers;
    for (const bool pickUp : {false, true}) {
        QString no;
        ASSERT_NO_FATAL_FAILURE(laybyOnBothTills(no));
        numbers << no;
        useTill(0, true);
        ASSERT_TRUE(payOn(no, pickUp ? "80" : "30", pickUp));
        useTill(1, false);
        ASSERT_TRUE(payOn(no, pickUp ? "80" : "40", pickUp));
    }
    useTill(1, true);
    ASSERT_EQ(UploadLaybyOrders().size(), 2);

    auto click = [](QWidget *window, const char *name) {
        auto *b = window->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    auto clickFirstRow = [](QWidget *window) {
        auto *grid = window->findChild<QTableWidget *>(QStringLiteral("orders"));
        ASSERT_TRUE(grid && grid->rowCount() > 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
    };
    QStringList listed;
    auto rowsOf = [](QWidget *window) {
        auto *grid = window->findChild<QTableWidget *>(QStringLiteral("orders"));
        QStringList out;
        for (int i = 0; i < grid->rowCount(); ++i)
            out << grid->item(i, 0)->text();
        return out;
    };
    KeyboardScript script({{QStringLiteral("frmHeldLayby"), [&](QWidget *held) {
                                listed = rowsOf(held);
                                clickFirstRow(held);
                                click(held, "btnReapply");
                                shown->shown.clear();
                                clickFirstRow(held);
                                click(held, "btnReapply");
                                EXPECT_FALSE(shown->shown.isEmpty());
                                EXPECT_EQ(rowsOf(held), QStringList{numbers[1]});
                                click(held, "btnRefund");
                                EXPECT_TRUE(rowsOf(held).isEmpty());
                                click(held, "btnExit");
                            }}});
    TfrmQryFellBack w;
    w.show();
    click(&w, "btnHeld");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(listed, numbers);
    EXPECT_EQ(laybyValue(server(), numbers[0], "Deposit"), Decimal(90));
    EXPECT_EQ(laybyValue(server(), numbers[1], "Deposit"), Decimal(100));
    EXPECT_EQ(value(server(), QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM QTSaleOrderDetail "
                                             "WHERE GoodsNo = 'G1'")),
              Decimal(10));
    expectTillsSettled();
}

// The till ends right after the server took an upload or a re-applied
// payment, so that its local half is lost (till 2's store as it was before):
// the next upload settles it once, without a second sale or a refusal. (A
// refund marks its sale in the local store before the server's transaction,
// as an online payment does, and is settled from that mark.)
TEST_F(BooksLaybyTills, LostLocalHalfIsSettledOnce)
{
    enum Step { Upload, Reapply };
    struct Case
    {
        const char *what;
        Step step;
        const char *deposit;
        const char *till2Cash;
    };
    const Case cases[] = {{"upload", Upload, "60", "40"}, {"re-applied", Reapply, "90", "40"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        QString no;
        ASSERT_NO_FATAL_FAILURE(laybyOnBothTills(no));
        if (k.step != Upload) {
            useTill(0, true);
            ASSERT_TRUE(payOn(no, "30"));
        }
        useTill(1, false);
        ASSERT_TRUE(payOn(no, "40"));
        useTill(1, true);
        if (k.step != Upload) {
            ASSERT_EQ(UploadLaybyOrders().size(), 1);
        }
        const int sales = count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder"));
        const QString saved = tillFile[1] + QStringLiteral(".before");
        dm().conClient.close();
        QFile::remove(saved);
        ASSERT_TRUE(QFile::copy(tillFile[1], saved));
        useTill(1, true);
        switch (k.step) {
        case Upload:
            ASSERT_TRUE(UploadLaybyOrders().isEmpty());
            break;
        case Reapply:
            ASSERT_TRUE(resolveHeldLaybyChange(no, HeldLaybyResolution::Reapply));
            break;
        }
        const int salesAfter = count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder"));
        EXPECT_GT(salesAfter, sales);
        dm().conClient.close();
        for (const char *tail : {"", "-wal", "-shm"})
            QFile::remove(tillFile[1] + QLatin1String(tail));
        ASSERT_TRUE(QFile::copy(saved, tillFile[1]));
        useTill(1, true);

        EXPECT_TRUE(UploadLaybyOrders().isEmpty());
        EXPECT_EQ(UploadLocalData(), 0);
        EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), salesAfter);
        EXPECT_EQ(laybyValue(server(), no, "Deposit"), *Decimal::parse(QLatin1String(k.deposit)));
        EXPECT_EQ(instalmentSum(server()), *Decimal::parse(QLatin1String(k.deposit)));
        EXPECT_EQ(shiftColumn("CashAmount"), *Decimal::parse(QLatin1String(k.till2Cash)));
        expectTillsSettled();

        for (int n = 1; n >= 0; --n) {
            useTill(n, true);
            clearStores();
            local().exec(QStringLiteral("DELETE FROM QTLayByChange"));
        }
    }
}

class BooksLaybyRefund : public LaybyTest
{
};

// The cancellation list's sum to give back is what the cancellation pays
// out, to the cent, also where the local store holds whole numbers.
TEST_F(BooksLaybyRefund, ListedRefundIsPaidOut)
{
    struct Case
    {
        const char *price; // x 10 pieces
        const char *deposit;
        const char *refund;
    };
    const Case cases[] = {{"2.5", "10", "7.5"}, {"246.9", "987.6", "740.7"}, {"30", "100", "70"}};
    till().fltPoundage = Decimal(10);
    useStore(true);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.price);
        Layby l = booksLaybyOf(k.price, 10);
        SaleBill bill = billOf(l);
        ASSERT_TRUE(payLayby(bill, l, 1, k.deposit));
        const QString no = l.header.OrderNo;
        // The local store keeps 25 as a whole number.
        local().exec(QStringLiteral("UPDATE QTLayBy SET Amount = CAST(Amount AS INTEGER) WHERE Amount = CAST(Amount AS INTEGER)"));
        const Decimal refund = *Decimal::parse(QLatin1String(k.refund));
        EXPECT_EQ(laybyRefund(laybyValue(local(), no, "Amount"), laybyValue(local(), no, "Deposit"), Decimal(10)), refund);
        const RowSet listed = listLaybys(LaybyListFilter{}, Decimal(10));
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(Decimal::fromVariant(listed.value(0, QStringLiteral("REFOUND"))), refund);
        const Decimal cash = shiftColumn("CashAmount");
        ASSERT_TRUE(DeleteLayby(no)) << shown->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(value(server(), QStringLiteral("SELECT SUM(Amount) FROM QTSaleOrderDetail WHERE Memo = '%1'").arg(no)),
                  -refund);
        EXPECT_EQ(shiftColumn("CashAmount"), cash - refund);
        clearStores();
    }
}

} // namespace tolvex::pos::test
