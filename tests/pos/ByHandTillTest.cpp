#include "tests/pos/TillFixture.h"
#include "tests/pos/KeyboardScript.h"

#include "pos/QTIniRoutines.h"
#include "pos/SaleBill.h"
#include "pos/SecondScreen.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/ui/DoubleScreenWindow.h"
#include "pos/TillConnections.h"
#include "pos/TillStartup.h"
#include "pos/ui/SaleScreen.h"
#include "pos/ui/TillWindows.h"
#include "shared/Edition.h"
#include "tests/walk/VisibleTexts.h"

#include "platform/AppPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QTranslator>
#include <QtEndian>

#include <cstdio>

namespace tolvex::pos::test {

namespace byhandtill {

constexpr const char *kHomeVar = "TOLVEX_BYHAND_TILL_HOME";
constexpr const char *kVideoVar = "TOLVEX_BYHAND_TILL_VIDEO";

void byHandSay(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void aviU32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void aviU16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

QByteArray aviChunk(const char *id, const QByteArray &data)
{
    QByteArray b(id, 4);
    aviU32(b, quint32(data.size()));
    b += data;
    if (data.size() % 2)
        b.append('\0');
    return b;
}

QByteArray aviList(const char *type, const QByteArray &data)
{
    return aviChunk("LIST", QByteArray(type, 4) + data);
}

// A short Motion-JPEG AVI, one of the formats a shop's advertising clips
// come in: `frames` coloured frames at 5 frames a second.
bool writeTestVideo(const QString &file, int frames)
{
    const int w = 64, h = 48, fps = 5;
    QByteArray movi, index;
    for (int i = 0; i < frames; ++i) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((i * 40) % 360, 255, 255));
        QByteArray jpg;
        QBuffer buf(&jpg);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, "JPG"))
            return false;
        const quint32 offset = 4 + quint32(movi.size());
        movi += aviChunk("00dc", jpg);
        index.append("00dc", 4);
        aviU32(index, 0x10);
        aviU32(index, offset);
        aviU32(index, quint32(jpg.size()));
    }
    QByteArray avih;
    for (quint32 v : {quint32(1000000 / fps), 0u, 0u, 0x10u, quint32(frames), 0u, 1u, 0u, quint32(w), quint32(h), 0u, 0u, 0u, 0u})
        aviU32(avih, v);
    QByteArray strh("vidsMJPG", 8);
    aviU32(strh, 0);
    aviU16(strh, 0);
    aviU16(strh, 0);
    for (quint32 v : {0u, 1u, quint32(fps), 0u, quint32(frames), 0u, 0xffffffffu, 0u})
        aviU32(strh, v);
    for (quint16 v : {quint16(0), quint16(0), quint16(w), quint16(h)})
        aviU16(strh, v);
    QByteArray strf;
    for (quint32 v : {40u, quint32(w), quint32(h)})
        aviU32(strf, v);
    aviU16(strf, 1);
    aviU16(strf, 24);
    strf.append("MJPG", 4);
    for (quint32 v : {quint32(w * h * 3), 0u, 0u, 0u, 0u})
        aviU32(strf, v);
    const QByteArray hdrl =
        aviList("hdrl", aviChunk("avih", avih) + aviList("strl", aviChunk("strh", strh) + aviChunk("strf", strf)));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(aviChunk("RIFF", QByteArray("AVI ", 4) + hdrl + aviList("movi", movi) + aviChunk("idx1", index)));
    return true;
}

} // namespace byhandtill

// The till on a machine with two monitors, run by the test below in a
// process of its own (the offscreen platform takes its screens at start).
// The cashier scans a goods item, then presses Ctrl+D.
TEST(ByHandTillChild, DISABLED_CtrlDOnTwoScreens)
{
    using namespace byhandtill;
    const QString home = qEnvironmentVariable(kHomeVar);
    if (home.isEmpty())
        GTEST_SKIP();
    auto shown = std::make_shared<RecordingPrompts>();
    setPrompts(shown);
    AppPaths::setHome(home);
    TillState &s = till();
    s.strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
    s.strLocalStoreFile = AppPaths::file(QStringLiteral("SysFile/Velko.db"));
    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    s.blnOnLine = false;
    s.strShopNo = QStringLiteral("P1");
    s.strShopCode = QStringLiteral("SH01");
    s.strStoreNo = QStringLiteral("S01");
    s.strCashierNo = QStringLiteral("A");
    s.intAmountPoint = 2;
    ASSERT_TRUE(StartOnDuty(100));
    ASSERT_EQ(QGuiApplication::screens().size(), 2);

    TfrmQTSale screen;
    screen.show();
    QApplication::processEvents();
    QTest::keyClicks(screen.edtGoods, QStringLiteral("01234"));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
    ASSERT_EQ(screen.bill.lines.size(), 1);

    QTest::keyClick(screen.edtGoods, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(screen.secondScreen);
    TfrmDoubelScreen *customer = screen.secondScreen.get();
    EXPECT_EQ(customer->screen(), QGuiApplication::screens().constLast());
    EXPECT_FALSE(customer->settingsStrip->isVisible());

    const QString video = qEnvironmentVariable(kVideoVar);
    if (video == QLatin1String("plays")) {
        // The real player on the back end the till picks draws the clip.
        auto *view = qobject_cast<QVideoWidget *>(customer->videoArea);
        ASSERT_TRUE(view);
        int frames = 0;
        QObject::connect(view->videoSink(), &QVideoSink::videoFrameChanged,
                         [&frames](const QVideoFrame &f) { frames += f.isValid() ? 1 : 0; });
        EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames > 0; }, 10000));
        EXPECT_TRUE(customer->videoArea->isVisible());
        EXPECT_FALSE(customer->lblPlayerFault->isVisible());
        byHandSay(QStringLiteral("frames %1").arg(frames));
    } else if (video == QLatin1String("broken")) {
        // A file the player cannot read: said on the customer screen, whose
        // amounts take the video's place.
        EXPECT_TRUE(QTest::qWaitFor([customer] { return customer->lblPlayerFault->isVisible(); }, 10000));
        EXPECT_FALSE(customer->videoArea->isVisible());
        EXPECT_TRUE(customer->captions.at(0)->isVisible());
        byHandSay(QStringLiteral("fault ") + customer->lblPlayerFault->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    } else {
        QTest::qWait(300);
        EXPECT_TRUE(customer->captions.at(1)->isVisible());
        EXPECT_FALSE(customer->lblPlayerFault->isVisible());
    }
    // The bill on the sale screen is untouched and the next scan carries on.
    customer->scrollStep();
    customer->refreshStep();
    EXPECT_EQ(screen.bill.lines.size(), 1);
    QTest::keyClicks(screen.edtGoods, QStringLiteral("01234"));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
    EXPECT_EQ(screen.bill.lines.at(0).Quantity, Decimal(2));
    byHandSay(QStringLiteral("amount ") + screen.lblTotalAmount->text());
    for (const QString &t : shown->texts())
        byHandSay(QStringLiteral("box ") + t);
    screen.secondScreen.reset();
    screen.hide();
    dm().conClient.close();
    setPrompts(nullptr);
}

class ByHandTillSecondMonitor : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addCashier(local(), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"), {1, 2, 3});
        local().exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, CostPrice) "
                                    "VALUES('G1', '01234', '商品01234', '6900000000011', 10, 1)"));
        dm().conClient.close();
        QFile screens(home->filePath(QStringLiteral("screens.json")));
        ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
        screens.write(R"({"screens": [{"name": "till", "x": 0, "y": 0, "width": 1024, "height": 768},
                                       {"name": "customer", "x": 1024, "y": 0, "width": 800, "height": 600}]})");
    }

    // Runs the child till; its output, and false when it did not end well.
    bool runTill(const QString &video, const QString &backend, QByteArray &out)
    {
        auto child = startChildTest(QStringLiteral("ByHandTillChild.DISABLED_CtrlDOnTwoScreens"),
                                    {{QLatin1String(byhandtill::kHomeVar), home->path()},
                                     {QLatin1String(byhandtill::kVideoVar), video},
                                     {QStringLiteral("QT_MEDIA_BACKEND"), backend},
                                     {QStringLiteral("QT_QPA_PLATFORM"),
                                      QStringLiteral("offscreen:configfile=") + home->filePath(QStringLiteral("screens.json"))}});
        const bool ended = child->waitForFinished(120000);
        out = child->readAllStandardOutput() + child->readAllStandardError();
        return ended && child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0;
    }
    void showType(int type, const QString &movie)
    {
        QTWriteIniValues(iniFile(), {{QStringLiteral("doublescreen"), QStringLiteral("ShowType"), QString::number(type)},
                                     {QStringLiteral("doublescreen"), QStringLiteral("Moviepath"), movie}});
    }
};

// Ctrl+D with two monitors: a screen of amounts builds no media player at
// all (so a media back end that cannot start is never touched), a clip plays
// through the back end the till picks, and a clip that cannot play is said on
// the customer screen; the bill stays on the sale screen in every case.
TEST_F(ByHandTillSecondMonitor, CtrlDOpensTheCustomerScreenAndKeepsTheBill)
{
    const QString clip = home->filePath(QStringLiteral("advert.avi"));
    ASSERT_TRUE(byhandtill::writeTestVideo(clip, 10));
    const QString broken = home->filePath(QStringLiteral("broken.avi"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    struct Case
    {
        const char *what;
        int showType;
        QString movie;
        const char *video;
        const char *backend; // "" = the till's own choice
        const char *expect;
    };
    const Case cases[] = {
        // GStreamer without its plugin packages fails inside the player's
        // constructor: amounts only must never get that far.
        {"amounts only, on a back end that cannot start", 0, clip, "none", "gstreamer", "amount 20"},
        {"video on the till's back end", 1, clip, "plays", "", "frames "},
        {"video that cannot play, by turns", 2, broken, "broken", "", "fault "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        showType(c.showType, c.movie);
        QByteArray out;
        EXPECT_TRUE(runTill(QLatin1String(c.video), QLatin1String(c.backend), out)) << out.toStdString();
        EXPECT_TRUE(out.contains(c.expect)) << out.toStdString();
        EXPECT_TRUE(out.contains("amount 20")) << out.toStdString();
    }
}

// The installed English till started for the first time on a server whose
// account sets are none of them the till's (the English default one is not).
class ByHandTillFirstStart : public TillTest
{
protected:
    void SetUp() override
    {
        m_translator = tolvex::test::installWalkTranslator(Edition::English);
        TillTest::SetUp();
        dm().conClient.close();
        ConnectParams p = tolvex::test::serverParams();
        p.database = TillServer::instance().catalogue;
        ASSERT_TRUE(m_catalogue.open(p)) << m_catalogue.lastError().toStdString();
        m_catalogue.exec(QStringLiteral("UPDATE AccountInfo SET PosFlag = 0"));
        writeServerLogin(tillIniFile(), {tolvex::test::onPostgres() ? tolvex::test::serverName() : QStringLiteral("."),
                                         tolvex::test::onPostgres() ? p.user : QStringLiteral("sa"), p.password});
    }
    void TearDown() override
    {
        m_catalogue.exec(QStringLiteral("UPDATE AccountInfo SET PosFlag = 1"));
        m_catalogue.close();
        TillTest::TearDown();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        setCurrentEdition(Edition::Chinese);
    }
    Connection m_catalogue;

private:
    QTranslator *m_translator = nullptr;
};

// The cashier picks online work with F4: one box says what is missing and
// where to mark it; nothing claims the server cannot be reached and no
// offline work is offered, since the server answered.
TEST_F(ByHandTillFirstStart, NoTillAccountSetSaysWhatToDoInOneBox)
{
    KeyboardScript startup({{QStringLiteral("frmLoginOptions"), [](QWidget *) { key(Qt::Key_F4); }}});
    WidgetStartupScreens screens;
    EXPECT_FALSE(IniMain(screens));
    EXPECT_TRUE(startup.done());
    ASSERT_EQ(shown->shown.size(), 1) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown->asked.isEmpty()) << shown->asked.join(QLatin1Char('|')).toStdString();
    const QString text = shown->shown.first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("No POS account set found!"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Account Set Options"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cannot connect"))) << text.toStdString();
    EXPECT_FALSE(till().blnOnLine);

    // Switching to online work later says the same once, and no more.
    shown->shown.clear();
    EXPECT_FALSE(SwitchWorkMode());
    ASSERT_EQ(shown->shown.size(), 1) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown->shown.first().text.startsWith(QStringLiteral("No POS account set found!")));

    // Marked in the back office, the next start goes on to choose the shop.
    m_catalogue.exec(QStringLiteral("UPDATE AccountInfo SET PosFlag = 1"));
    shown->shown.clear();
    EXPECT_TRUE(ConnectPosAccount(readServerLogin(tillIniFile()).server, readServerLogin(tillIniFile()).login,
                                  readServerLogin(tillIniFile()).password));
    EXPECT_TRUE(shown->shown.isEmpty()) << shown->texts().join(QLatin1Char('|')).toStdString();
}

} // namespace tolvex::pos::test
