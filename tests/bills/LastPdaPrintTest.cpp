#include "bills/pda/PdaPrint.h"
#include "bills/ui/HandHeldWindows.h"
#include "foundation/session/ConfigServer.h"
#include "tests/bills/BillsFixture.h"
#include "tests/foundation/ReportFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// One delivery, XS-LAST-1, for the print server window.
class LastPdaPrint : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        conn().exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, ClientName, StoreNo, StoreName, "
                                   "Operator, CheckFlag) VALUES ('XS-LAST-1', '2026-03-05 10:00:00', 'C1', '客户甲', 'K1', "
                                   "'主仓库', '手机端用户', 1)"));
        conn().exec(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Unit, "
                                   "Quantity, Price, Amount) VALUES ('XS-LAST-1', 1, 'G1', 'A001', '铅笔', '支', 3, 2, 6)"));
        QFile::remove(pdaTemplatePath(*pdaBillKind(QLatin1Char('1'))));
    }
    void TearDown() override
    {
        QFile::remove(pdaTemplatePath(*pdaBillKind(QLatin1Char('1'))));
        BillsDb::TearDown();
    }

    // Sends one request line from a loopback terminal and waits until the
    // window has logged it.
    static void lastPdaRequest(TfrmPDAPrint2 &window, const QByteArray &line)
    {
        const int before = window.log().size();
        QTcpSocket terminal;
        terminal.connectToHost(QHostAddress::LocalHost, window.server()->serverPort());
        ASSERT_TRUE(terminal.waitForConnected(3000));
        terminal.write(line);
        terminal.flush();
        terminal.disconnectFromHost();
        QElapsedTimer t;
        t.start();
        while (window.log().size() == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GT(window.log().size(), before) << line.constData();
    }
};

} // namespace

// The window may print when the bill of the latest request has its master
// row, whether or not the printer took it; a number that names no bill
// leaves nothing to print, even after a bill was printed before.
TEST_F(LastPdaPrint, PrintCheckCountsTheBillNotThePrintJobs)
{
    QTemporaryDir dir;
    session().strConfigFile = dir.filePath(QStringLiteral("ConfigServer.ini"));
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString port = QString::number(probe.serverPort());
    probe.close();
    ConfigServer config;
    config.setConnectionValue(ConfigServer::ConnectionKey::IP, QStringLiteral("127.0.0.1"));
    config.setConnectionValue(ConfigServer::ConnectionKey::Port, port);

    PdfPrinter pdf(dir.filePath(QStringLiteral("pda.pdf")));
    TfrmPDAPrint2 window;
    window.init();
    ASSERT_TRUE(window.server()->isListening());
    EXPECT_FALSE(window.CanPrint());
    EXPECT_EQ(messages.last().text, QStringLiteral("没有可打印的数据！"));

    lastPdaRequest(window, "1XS-LAST-1\r\n");
    EXPECT_EQ(pdf.jobs, 1);
    EXPECT_TRUE(window.CanPrint());

    lastPdaRequest(window, "1XS-NONE\r\n");
    EXPECT_EQ(pdf.jobs, 1);
    messages.clear();
    EXPECT_FALSE(window.CanPrint());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral("没有可打印的数据！"));

    // A template that cannot be read prints nothing; the bill is there.
    QFile bad(pdaTemplatePath(*pdaBillKind(QLatin1Char('1'))));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a template");
    bad.close();
    lastPdaRequest(window, "1XS-LAST-1\r\n");
    EXPECT_EQ(pdf.jobs, 1);
    EXPECT_TRUE(window.log().last().contains(QStringLiteral("XS-LAST-1")));
    EXPECT_TRUE(window.CanPrint());
}
