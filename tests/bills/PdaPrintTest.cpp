/*
 * Follows the handheld print service from the bytes a terminal sends to the text on the printed
 * page. Byte cases go straight to the line parser; the loopback tests then open a real socket and
 * let a PdaPrintServer hand what it reads to a handler, whose result line comes back through the
 * logged signal. Server and clients share the test's thread, so nothing moves unless the event
 * loop is pumped while waiting. The database tests print one delivery, XS-PDA-1, under the Chinese
 * or the English edition, which decides the data sources its template is offered. The last tests
 * drive the settings windows and read back what was stored.
 */
#include "bills/pda/MobileSettings.h"
#include "bills/pda/PdaPrint.h"
#include "bills/ui/HandHeldWindows.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/session/ConfigServer.h"
#include "platform/AppPaths.h"
#include "platform/report/ReportXml.h"
#include "tests/bills/BillsFixture.h"
#include "tests/foundation/EnglishEdition.h"
#include "tests/foundation/ModalScript.h"
#include "tests/foundation/ReportFixture.h"

#include <QLineEdit>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <optional>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The request lines a terminal may send and what each amounts to.
TEST(PdaRequestLine, ReadAsTheTerminalSendsIt)
{
    using S = PdaLine::State;
    // The kind byte counts towards the limit: one '1' and kPdaMaxLineBytes - 1 order characters
    // make a line of exactly the limit.
    const QByteArray longest = "1" + QByteArray(kPdaMaxLineBytes - 1, 'N');
    struct Case
    {
        const char *what;
        QByteArray received;
        // Whether the peer has ended the connection. This alone turns an unfinished line from
        // Waiting into a request.
        bool closed;
        S state;
        // Null for the states that carry no request, so it may be dereferenced only after the
        // state is known to be Request.
        const char *kind;
        QString orderNo;
    };
    // The line end is not counted in the limit: the longest line plus CR LF is two bytes over and
    // still accepted. The same two extra bytes as "NN" cannot be a line end, so the parser answers
    // TooLong at once instead of waiting for more. "1XS0001" appears twice, Waiting while open and
    // a request once closed.
    const QList<Case> cases{
        {"delivery", "1XS0001\r\n", false, S::Request, "1", QStringLiteral("XS0001")},
        {"transfer", "2DB0002\r\n", false, S::Request, "2", QStringLiteral("DB0002")},
        {"count", "3PD0003\r\n", false, S::Request, "3", QStringLiteral("PD0003")},
        {"bytes after the line end are not read", "1XS0001\r\n2DB0002\r\n", false, S::Request, "1", QStringLiteral("XS0001")},
        {"empty line", "\r\n", false, S::Empty, nullptr, QString()},
        {"nothing before the close", "", true, S::Empty, nullptr, QString()},
        {"no line end yet", "1XS0001", false, S::Waiting, nullptr, QString()},
        {"half a line end", "1XS0001\r", false, S::Waiting, nullptr, QString()},
        {"closed without a line end", "1XS0001", true, S::Request, "1", QStringLiteral("XS0001")},
        {"unknown kind", "9XS0001\r\n", false, S::UnknownKind, nullptr, QString()},
        {"a line of the most bytes", longest + "\r\n", false, S::Request, "1", QString::fromLatin1(longest.mid(1))},
        {"a line of one byte more", longest + "N\r\n", false, S::TooLong, nullptr, QString()},
        {"too long before any line end", longest + "NN", false, S::TooLong, nullptr, QString()},
        {"too long at the close", longest + "N", true, S::TooLong, nullptr, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PdaLine line = readPdaLine(c.received, c.closed);
        EXPECT_EQ(line.state, c.state);
        // Kind and order number are compared for requests alone; the other states promise nothing
        // about them.
        if (c.state == S::Request) {
            EXPECT_EQ(line.kind, QLatin1Char(*c.kind));
            EXPECT_EQ(line.orderNo, c.orderNo);
        }
    }
}

// A port nobody listens on at the moment.
quint16 pdaFreePort()
{
    // Port 0 lets the system pick a free port. The probe stops listening when it goes out of
    // scope, so the number is usable by the server but reserved by nobody; ask for it just before
    // listening.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Sends bytes from a loopback client; `close` ends the connection after them.
void pdaSend(quint16 port, const QByteArray &bytes, bool close)
{
    // On the heap because the connection must outlive this function: with `close` false the server
    // has to see a client that stays connected and silent.
    auto *client = new QTcpSocket;
    client->connectToHost(QHostAddress::LocalHost, port);
    // This blocks without the event loop, yet it succeeds although the server shares the thread:
    // the system completes a loopback connection from the listen queue before the server accepts
    // it. A failed assertion leaves this helper, not the calling test.
    ASSERT_TRUE(client->waitForConnected(3000));
    client->write(bytes);
    // Hands the bytes to the system now, since no event loop runs until the test starts waiting.
    client->flush();
    if (close)
        client->disconnectFromHost();
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
}

// Pumps the event loop until the condition holds or the time is up. A plain sleep would stall the
// sockets and the idle timer, which work in this same thread. The condition is asked once more at
// the end, so one that came true in the last slice still counts.
bool pdaWaitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Requests from several connections are printed one after another in the
// order they arrive; what is not a request prints nothing; an over-long or
// idle connection is closed.
TEST(PdaPrintServerLoopback, QueuesRequestsAndClosesBadConnections)
{
    QStringList printed;
    QStringList log;
    // The handler records instead of printing, so this test needs no database. The lists are
    // declared before the server because its callbacks hold references to them and must not
    // outlive them.
    PdaPrintServer server([&](QChar kind, const QString &no) {
        printed << QString(kind) + no;
        return PdaPrintResult{true, QStringLiteral("ok ") + no};
    });
    // Short enough for the silent client below to be dropped well inside the 3 seconds the test
    // waits.
    server.setIdleMilliseconds(300);
    QObject::connect(&server, &PdaPrintServer::logged, [&](const QString &l) { log << l; });
    QString error;
    // Text that is no address is refused by the return value, and the same server object can still
    // listen properly afterwards.
    ASSERT_FALSE(server.listen(QStringLiteral("not an address"), QStringLiteral("1"), &error));
    const quint16 port = pdaFreePort();
    ASSERT_TRUE(server.listen(QStringLiteral("127.0.0.1"), QString::number(port), &error)) << error.toStdString();
    EXPECT_EQ(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));

    // The client stays connected, so this print shows that a line end completes a request without
    // a close.
    pdaSend(port, "1A1\r\n", false);
    ASSERT_TRUE(pdaWaitFor([&] { return printed.size() == 1; }));
    // Here the close takes the place of the line end. Waiting for the first print before sending
    // the second request fixes the expected order.
    pdaSend(port, "2B2", true);
    ASSERT_TRUE(pdaWaitFor([&] { return printed.size() == 2; }));
    // Four connections that must not print: an empty line, an unknown kind, 100 bytes against a
    // limit of 64, and a known kind whose line never ends. They are sent without waiting in
    // between, so they are open side by side.
    pdaSend(port, "\r\n", false);
    pdaSend(port, "7X\r\n", false);
    pdaSend(port, QByteArray(100, '1'), false);
    pdaSend(port, "3C", false); // then silence
    // The two print results and the three refusals looked for below make five entries. The idle
    // one cannot come before 300 ms of silence.
    ASSERT_TRUE(pdaWaitFor([&] { return log.size() >= 5; }, 3000)) << log.join(QLatin1Char('\n')).toStdString();
    // Being dropped for idleness is not the same as a close by the client: "3C" would be a request
    // if the terminal had hung up, but here it is discarded.
    EXPECT_EQ(printed, (QStringList{QStringLiteral("1A1"), QStringLiteral("2B2")}));
    const QString all = log.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("无效的请求：7X"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("请求超过64字节"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("连接空闲"))) << all.toStdString();
    server.close();
    EXPECT_FALSE(server.isListening());
}

// Deliveries D1 (two lines) on the bills' account set.
class PdaPrinting : public BillsDb
{
protected:
    // The base class must run first, because the inserts need the connection it opens.
    void SetUp() override
    {
        BillsDb::SetUp();
        conn().exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, ClientName, StoreNo, StoreName, "
                                   "Operator, CheckFlag) VALUES ('XS-PDA-1', '2026-03-05 10:00:00', 'C1', '客户甲', 'K1', "
                                   "'主仓库', '手机端用户', 1)"));
        // 3 at 2 gives 6 and 1 at 4.5 gives 4.5, together the 10.50 looked for on the printed
        // page. The goods codes A001 and A003 identify the two lines in the later checks.
        conn().exec(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Unit, "
                                   "Quantity, Price, Amount) VALUES ('XS-PDA-1', 1, 'G1', 'A001', '铅笔', '支', 3, 2, 6), "
                                   "('XS-PDA-1', 2, 'G3', 'A003', '墨水', '瓶', 1, 4.5, 4.5)"));
        // Templates are files and outlast a test. Without the removal, a band added by
        // saveTemplateWithSecondLines could show up in a test that expects the default layout.
        QFile::remove(pdaTemplatePath(*pdaBillKind(QLatin1Char('1'))));
    }

    // The delivery's template with a band over the lines by colour and size.
    static void saveTemplateWithSecondLines()
    {
        // Starts from the default layout, so the master and detail bands stay, and binds one more
        // band to the second line source. The result is stored as the kind's template file, where
        // printPdaBill finds it without being told.
        const PdaBillKind &kind = *pdaBillKind(QLatin1Char('1'));
        ReportTemplate t = pdaDefaultTemplate(kind);
        ReportBand band;
        band.type = BandType::DetailData;
        band.name = t.uniqueBandName(QStringLiteral("ColourSize"));
        band.heightMm = 6;
        band.dataSource = secondDetailSourceName();
        ReportObject text;
        text.name = t.uniqueObjectName(QStringLiteral("ColourSize"));
        text.geometry = QRectF(0, 0, 150, 6);
        // The fixed characters around the fields make empty values visible: A001 without colour
        // and size prints as "CS-A001--", A003 in Blue and M as "CS-A003-BlueM-".
        text.text = QStringLiteral("CS-[Detail2.GoodsCode]-[Detail2.ColorName][Detail2.SizeName]-");
        band.objects << text;
        t.bands << band;
        // The new band was appended last; sorting puts it in its place among the others before the
        // template is written.
        t.sortBands();
        QString error;
        ASSERT_TRUE(savePdaTemplate(kind, writeReportXml(t), &error)) << error.toStdString();
    }

    // A column of the lines by colour and size, in their order.
    static QStringList columnOf(const DataSet &lines, const char *field)
    {
        QStringList out;
        // The field is looked up once by name, then read row by row. Null values become empty
        // strings, so the callers cannot tell null from empty.
        const int f = lines.fieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < lines.recordCount(); ++row)
            out << lines.valueAt(row, f).toString();
        return out;
    }
};

} // namespace

// A terminal on loopback asks for the delivery: it prints through the
// template of PDAPrint/ (written with its default layout) with the bill's
// number and lines; an unknown number prints nothing and says so.
TEST_F(PdaPrinting, LoopbackRequestPrintsTheBill)
{
    QTemporaryDir dir;
    // Nothing takes this object as an argument: while it exists, print jobs land in its file and
    // are counted in `jobs`. It must therefore be created before the first request.
    PdfPrinter pdf(dir.filePath(QStringLiteral("pda.pdf")));
    QStringList log;
    // The handler runs inside pdaWaitFor, on the test's thread, so it may use the fixture's
    // connection directly.
    PdaPrintServer server([&](QChar kind, const QString &no) { return printPdaBill(conn(), kind, no); });
    QObject::connect(&server, &PdaPrintServer::logged, [&](const QString &l) { log << l; });
    QString error;
    const quint16 port = pdaFreePort();
    ASSERT_TRUE(server.listen(QStringLiteral("127.0.0.1"), QString::number(port), &error)) << error.toStdString();

    pdaSend(port, "1XS-PDA-1\r\n", false);
    // The log entry is the handler's result line, so once it is there the print has finished and
    // the file can be read.
    ASSERT_TRUE(pdaWaitFor([&] { return !log.isEmpty(); }));
    EXPECT_EQ(log, QStringList{QStringLiteral("打印成功：XS-PDA-1")});
    ASSERT_EQ(pdf.jobs, 1);
    // SetUp removed this file, so its presence shows that printing wrote the default template.
    EXPECT_TRUE(QFile::exists(AppPaths::file(QStringLiteral("PDAPrint/CKXSCheck.frf"))));
    const QString text = pdfPageTexts(pdf.file).join(QLatin1Char('\n'));
    for (const char *s : {"销售出库单", "XS-PDA-1", "客户甲", "A001", "铅笔", "A003", "墨水", "10.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    // The wait asks for a second log entry, because the first is still in the list. The job count
    // stays at 1, so no empty page was started for the unknown number.
    pdaSend(port, "1XS-NONE\r\n", true);
    ASSERT_TRUE(pdaWaitFor([&] { return log.size() == 2; }));
    EXPECT_TRUE(log.last().contains(QStringLiteral("没有找到单据"))) << log.last().toStdString();
    EXPECT_EQ(pdf.jobs, 1);
}

// Only the English edition opens the delivery's lines by colour and size,
// and only where the account set has their statement; either way the bill
// prints and the log says so in the edition's language.
TEST_F(PdaPrinting, EnglishEditionOpensTheLinesByColourAndSizeWhereTheAccountSetHasThem)
{
    struct Case
    {
        const char *what;
        bool english;
        // Whether the account set keeps its stored statement for the lines by colour and size.
        bool statement;
        // Expected to be true only when both flags above are true.
        bool opened;
        const char *logged;
    };
    // The statement is present in the Chinese case and still not used, and its absence in the
    // third case does not stop the print. The log text follows the edition alone.
    const QList<Case> cases{
        {"Chinese edition", false, true, false, "打印成功：XS-PDA-1"},
        {"English edition", true, true, true, "Printed:XS-PDA-1"},
        {"English books made before the statement", true, false, false, "Printed:XS-PDA-1"},
    };
    const PdaBillKind &kind = *pdaBillKind(QLatin1Char('1'));
    QTemporaryDir dir;
    PdfPrinter pdf(dir.filePath(QStringLiteral("pda.pdf")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that the edition ends with the pass; an English case must
        // not colour the one after it.
        std::optional<EnglishEdition> english;
        if (c.english) {
            english.emplace();
            ASSERT_TRUE(english->loaded());
        }
        // No commit follows, so the deletion below is confined to this pass.
        Transaction books(conn());
        if (!c.statement)
            conn().exec(QStringLiteral("DELETE FROM XTSqlDataE WHERE DataNo = 'SQLCKXSCheckeDetailCS'"));
        PdaBill bill;
        // True means the bill was found, whether or not the optional third data set could be
        // opened; that is read from detailCS itself.
        ASSERT_TRUE(openPdaBill(conn(), kind, QStringLiteral("XS-PDA-1"), bill));
        EXPECT_EQ(bill.detailCS.isActive(), c.opened);
        // Built on the opened bill and declared after it, so it is destroyed first.
        const PdaBillSources sources(bill);
        QStringList names;
        for (const auto &source : sources.sources())
            names << source.first;
        QStringList expected{masterSourceName(), detailSourceName()};
        // A source that was not opened must be missing from the list, not offered empty. When
        // present it comes last, after master and detail.
        if (c.opened) {
            expected << secondDetailSourceName();
            // The test delivery has no colours or sizes, yet both its lines appear in this source,
            // with those two columns empty.
            EXPECT_EQ(columnOf(bill.detailCS, "GoodsCode"), (QStringList{QStringLiteral("A001"), QStringLiteral("A003")}));
            EXPECT_EQ(columnOf(bill.detailCS, "ColorName"), (QStringList{QString(), QString()}));
            EXPECT_EQ(columnOf(bill.detailCS, "SizeName"), (QStringList{QString(), QString()}));
        }
        EXPECT_EQ(names, expected);
        // Printing opens the bill anew by its number, so it has to run while the edition and the
        // changed statement are still in force.
        const PdaPrintResult result = printPdaBill(conn(), kind.kind, QStringLiteral("XS-PDA-1"));
        EXPECT_TRUE(result.printed) << result.line.toStdString();
        EXPECT_EQ(result.line, QString::fromUtf8(c.logged));
    }
    // One job for each of the three cases, also where the second source was missing.
    EXPECT_EQ(pdf.jobs, int(cases.size()));
}

// A template of the English edition prints fields of the lines by colour and
// size; lines that have both come by line, then colour, then size.
TEST_F(PdaPrinting, EnglishTemplatePrintsTheLinesByColourAndSize)
{
    EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    // Saved before printing, since an existing template file is used in place of the default
    // layout.
    saveTemplateWithSecondLines();
    QTemporaryDir dir;
    PdfPrinter pdf(dir.filePath(QStringLiteral("pda.pdf")));
    const PdaPrintResult result = printPdaBill(conn(), QLatin1Char('1'), QStringLiteral("XS-PDA-1"));
    ASSERT_TRUE(result.printed) << result.line.toStdString();
    const QString text = pdfPageTexts(pdf.file).join(QLatin1Char('\n'));
    for (const char *s : {"CS-A001--", "CS-A003--"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    // A missing first text would give index -1 and pass this comparison, so it means something
    // only together with the two checks above.
    EXPECT_LT(text.indexOf(QStringLiteral("CS-A001")), text.indexOf(QStringLiteral("CS-A003")));

    // Books whose statement gives each line in two colours and sizes.
    Transaction books(conn());
    // The doubled quotes are SQL escapes inside the stored text. Two lines crossed with two colour
    // and size pairs give four rows. The union lists Red before Blue and the statement has no
    // ORDER BY, so any sorting has to come from opening the bill.
    conn().exec(QStringLiteral("UPDATE XTSqlDataE SET DataSql = 'SELECT a.*, c.ColorName, c.SizeName FROM CKXSCheckDetail a "
                               "CROSS JOIN (SELECT ''Red'' AS ColorName, ''L'' AS SizeName UNION ALL "
                               "SELECT ''Blue'', ''M'') c' WHERE DataNo = 'SQLCKXSCheckeDetailCS'"));
    PdaBill bill;
    ASSERT_TRUE(openPdaBill(conn(), *pdaBillKind(QLatin1Char('1')), QStringLiteral("XS-PDA-1"), bill));
    EXPECT_EQ(columnOf(bill.detailCS, "GoodsCode"),
              (QStringList{QStringLiteral("A001"), QStringLiteral("A001"), QStringLiteral("A003"), QStringLiteral("A003")}));
    // Within each goods Blue precedes Red, the reverse of the union above: the rows were sorted by
    // line first and colour second.
    EXPECT_EQ(columnOf(bill.detailCS, "ColorName"),
              (QStringList{QStringLiteral("Blue"), QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Red")}));
    ASSERT_TRUE(printPdaBill(conn(), QLatin1Char('1'), QStringLiteral("XS-PDA-1")).printed);
    const QString colours = pdfPageTexts(pdf.file).join(QLatin1Char('\n'));
    // Traced through the template text: goods code A003, colour Blue and size M, the last two with
    // nothing between them.
    EXPECT_TRUE(colours.contains(QStringLiteral("CS-A003-BlueM-"))) << colours.toStdString();
}

// "修改打印样式" of the English edition offers the lines by colour and size of
// the lowest bill to the template.
TEST_F(PdaPrinting, EnglishDesignerSeesTheLinesByColourAndSize)
{
    EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    QTemporaryDir dir;
    // Points the settings at a file in the temporary folder before the window is created, so the
    // test neither reads nor changes real settings.
    session().strConfigFile = dir.filePath(QStringLiteral("ConfigServer.ini"));
    auto *w = new TfrmPDAPrint2;
    w->init();
    // Chosen by the entry's data, the kind "1", so the test does not depend on the order of the
    // list.
    w->suiComboBox1->setCurrentIndex(w->suiComboBox1->findData(QStringLiteral("1")));
    QStringList detail2;
    // The script has to be prepared first: designTemplate returns only after the designer is
    // closed, so the looking and the closing both happen from inside that call.
    ModalScript script(5000);
    script.then(QStringLiteral("ReportDesigner"), [&](QWidget *designer) {
        // The sources are top-level entries of a tree and their fields the children. Names are
        // lowered so that the case of a column name does not matter. Without the reject at the end
        // the designer would stay open and designTemplate would not return.
        for (const QTreeWidget *tree : designer->findChildren<QTreeWidget *>())
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->text(0) == secondDetailSourceName())
                    for (int f = 0; f < tree->topLevelItem(i)->childCount(); ++f)
                        detail2 << tree->topLevelItem(i)->child(f)->text(0).toLower();
        qobject_cast<QDialog *>(designer)->reject();
    });
    w->designTemplate();
    // Separates a designer that never opened from one that opened without the wanted fields; both
    // leave the list empty.
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(detail2.contains(QStringLiteral("goodscode"))) << detail2.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(detail2.contains(QStringLiteral("colorname")));
    EXPECT_TRUE(detail2.contains(QStringLiteral("sizename")));
    w->close();
    delete w;
}

// The window listens on the saved address at once; an address that is not
// the machine's is refused and the file keeps the old settings.
TEST_F(PdaPrinting, WindowSavesOnlyAnAddressItCanListenOn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ConfigServer.ini"));
    session().strConfigFile = file;
    auto *w = new TfrmPDAPrint2;
    w->init();
    // The settings file does not exist yet, so opening the window asks for an address and port
    // instead of listening.
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("请设置IP和端口！")));
    const QString port = QString::number(pdaFreePort());
    w->suiEdit1->setText(QStringLiteral("127.0.0.1"));
    w->suiEdit2->setText(port);
    ASSERT_TRUE(w->saveSettings());
    EXPECT_TRUE(w->server()->isListening());
    // A fresh ConfigServer reads the stored value, so this checks what was saved and not what the
    // edit field shows.
    EXPECT_EQ(ConfigServer().connectionValue(ConfigServer::ConnectionKey::Port), port);
    // An address from a block reserved for documentation, which no machine should carry, so
    // listening on it fails.
    w->suiEdit1->setText(QStringLiteral("192.0.2.77"));
    EXPECT_FALSE(w->saveSettings());
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("出错原因："))) << messages.last().text.toStdString();
    EXPECT_EQ(ConfigServer().connectionValue(ConfigServer::ConnectionKey::IP), QStringLiteral("127.0.0.1"));
    w->close();
    delete w;
}

// The mobile defaults: a missing row is inserted, an existing one changed,
// never a second row.
TEST_F(PdaPrinting, MobileSettingsKeepOneRow)
{
    // Starts without a row, so that the first save below has to insert and the second has to
    // update.
    conn().exec(QStringLiteral("DELETE FROM MB_SysSet"));
    MobileSettingsRow row;
    row.addGoodsCount = 15;
    row.chart3D = true;
    row.chartMonth = 1;
    saveMobileSettings(conn(), row);
    // Changes one value only. The other fields are read back below to show that the second save
    // keeps them.
    row.rptLines = 80;
    saveMobileSettings(conn(), row);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM MB_SysSet")).toInt(), 1);
    const MobileSettingsRow back = readMobileSettings(conn());
    EXPECT_EQ(back.addGoodsCount, 15);
    EXPECT_EQ(back.rptLines, 80);
    EXPECT_TRUE(back.chart3D);
    EXPECT_EQ(back.chartMonth, 1);

    TfrmMobileSet dialog;
    dialog.init();
    // The dialog shows the stored 80, and its own save is then confirmed by a fresh read from the
    // table, not from the dialog.
    EXPECT_EQ(dialog.edtRptLines->value(), 80);
    dialog.edtRptLines->setValue(120);
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(readMobileSettings(conn()).rptLines, 120);
}
