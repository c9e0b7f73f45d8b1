// The till walked as a cashier walks it: every key of the main window's two
// pages and every key of the sale screen, online and offline, with the real
// windows, pickers and statements. Only what a person types into a modal
// window is scripted; every message the till shows is recorded, and an error
// box fails the walk.
#include "tests/pos/TillFixture.h"
#include "tests/pos/KeyboardScript.h"

#include "pos/CashierRules.h"
#include "pos/GoodsEntry.h"
#include "pos/PaymentRules.h"
#include "pos/QTIniRoutines.h"
#include "pos/Receipts.h"
#include "pos/TillConnections.h"
#include "pos/ShiftRules.h"
#include "pos/ui/SaleScreen.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/TillWindows.h"
#include "shared/Edition.h"
#include "tests/walk/VisibleTexts.h"

#include "platform/report/ReportEngine.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace tolvex::pos::test {

namespace tillwalk {

// Answers every modal window the walk opens, by its object name, once per
// window; a window nobody answers for, or one still open long after its
// answer, is closed and counted as a fault.
class ModalAnswers
{
public:
    using Action = std::function<void(QWidget *)>;
    explicit ModalAnswers(QMap<QString, Action> actions) : m_actions(std::move(actions))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(25);
    }
    QStringList opened;
    QStringList faults;
    // Where the texts of the windows answered are kept.
    tolvex::test::VisibleTexts *texts = nullptr;

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (qsizetype i = m_done.size() - 1; i >= 0; --i)
            if (!m_done.at(i).first)
                m_done.removeAt(i);
        for (auto &[window, since] : m_done) {
            if (window != modal)
                continue;
            // Answered, still open: its answer may still be running.
            if (since.elapsed() > 180000) {
                faults << modal->objectName() + QStringLiteral(" stayed open");
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
                since.restart();
            }
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        if ((!focus || (focus != modal && !modal->isAncestorOf(focus))) && ++m_focusWaits < 60) {
            modal->activateWindow();
            return;
        }
        m_focusWaits = 0;
        QElapsedTimer since;
        since.start();
        m_done.append({QPointer<QWidget>(modal), since});
        opened << modal->objectName();
        if (texts)
            texts->collect(modal, QStringLiteral("modal ") + modal->objectName());
        const auto it = m_actions.constFind(modal->objectName());
        if (it == m_actions.constEnd()) {
            faults << modal->objectName() + QStringLiteral(" has no answer");
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            return;
        }
        const Action action = it.value();
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, modal, [action, target] {
            if (target)
                action(target);
        });
    }

    QMap<QString, Action> m_actions;
    QList<std::pair<QPointer<QWidget>, QElapsedTimer>> m_done;
    QTimer m_timer;
    int m_focusWaits = 0;
};

struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

void press(QWidget *target, const Key &k)
{
    QTest::keyClick(target, k.key, k.mods);
    QApplication::processEvents();
}

void enterGoods(TfrmQTSale *screen)
{
    QTest::keyClicks(screen->edtGoods, QStringLiteral("01234"));
    QTest::keyClick(screen->edtGoods, Qt::Key_Return);
}

// Every key of the sale screen's key table; Esc last closes the screen.
void walkSaleScreen(TfrmQTSale *screen, QStringList &log, tolvex::test::VisibleTexts &texts)
{
    const Key keys[] = {
        {"F1", Qt::Key_F1, {}},
        {"F2", Qt::Key_F2, {}},
        {"F3", Qt::Key_F3, {}},
        {"F4", Qt::Key_F4, {}},
        {"F5", Qt::Key_F5, {}},
        {"F6", Qt::Key_F6, {}},
        {"F7", Qt::Key_F7, {}},
        {"F8", Qt::Key_F8, {}},
        {"F9", Qt::Key_F9, {}},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier},
        {"Ctrl+T", Qt::Key_T, Qt::ControlModifier},
        {"Del", Qt::Key_Delete, {}},
        {"F10", Qt::Key_F10, {}},
        {"F11", Qt::Key_F11, {}},
        {"F12", Qt::Key_F12, {}},
        {"Ctrl+F", Qt::Key_F, Qt::ControlModifier},
        {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier},
        {"Ctrl+K", Qt::Key_K, Qt::ControlModifier},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
        {"Ctrl+Alt+Z", Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Alt+Z again", Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+F3", Qt::Key_F3, Qt::ControlModifier},
        {"Ctrl+D", Qt::Key_D, Qt::ControlModifier},
        {"Ctrl+L", Qt::Key_L, Qt::ControlModifier},
        {"F12 on the new lay-by", Qt::Key_F12, {}},
        {"Ctrl+H", Qt::Key_H, Qt::ControlModifier},
        {"F12 on the chosen lay-by", Qt::Key_F12, {}},
        {"Ctrl+J", Qt::Key_J, Qt::ControlModifier},
        {"Ctrl+Alt+Y", Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier},
        {"Esc", Qt::Key_Escape, {}},
    };
    for (const Key &k : keys) {
        // The keys that work on a line or a bill get one.
        if (screen->bill.lines.isEmpty() && k.key != Qt::Key_F11 && k.key != Qt::Key_H)
            enterGoods(screen);
        log << QStringLiteral("sale screen ") + QLatin1String(k.name);
        press(screen->edtGoods, k);
        if (screen->isVisible())
            texts.collect(screen, QStringLiteral("sale screen after ") + QLatin1String(k.name));
    }
}

} // namespace tillwalk

// A name of the walk's books, as a shop of the edition would enter it.
QString walkName(const char *chinese, const char *english)
{
    return QString::fromUtf8(currentEdition() == Edition::English ? english : chinese);
}

class TillWalk : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        ASSERT_TRUE(goOnline());
        QList<int> every;
        for (int r = 1; r <= kCashierRightCount; ++r)
            every << r;
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), walkName("一店", "First shop"));
            c->exec(QStringLiteral("UPDATE JBStore SET StoreName = :n WHERE StoreNo = 'S01'"),
                    {{QStringLiteral("n"), walkName("仓库S01", "Store S01")}});
            addCashier(*c, QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), every);
            c->exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, CostPrice, "
                                   "MemberPrice) VALUES('G1', '01234', :g, '6900000000011', 10, 1, 9), "
                                   "('LB', 'LayBy001', 'LayBy', 'LayBy001', 0, 0, 0)"),
                    {{QStringLiteral("g"), walkName("铅笔", "Pencil")}});
            c->exec(QStringLiteral("INSERT INTO JBEmployee(EmployeeNo, EmployeeCode, EmployeeName, QTEmployeeFlag, "
                                   "StopFlag) VALUES('E1', 'E01', :e, 1, 0)"),
                    {{QStringLiteral("e"), walkName("导购甲", "Guide Ann")}});
            // A member card at a fixed rate, stored with the Chinese texts
            // whichever edition issued it.
            c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, CardType, SalesType, Discount, Amount, "
                                   "TotalSaleAmount, TotalSaleCount, PointTotal) "
                                   "VALUES('C1', 'VIP1', '普通会员卡', '固定折扣', 90, 0, 0, 0, 0)"));
        }
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strShopName = walkName("一店", "First shop");
        s.strStoreNo = QStringLiteral("S01");
        s.strCashierNo = QStringLiteral("C1");
        s.strCashierCode = QStringLiteral("001");
        s.strCashierName = walkName("收银甲", "Cashier Bob");
        s.intAmountPoint = 2;
        QTWriteIniValues(iniFile(), {{ini::SysSet, QStringLiteral("ShopNo"), QStringLiteral("P1")},
                                     {ini::SysSet, QStringLiteral("StoreNo"), QStringLiteral("S01")}});
        // What the start-up leaves: the server's log-in in the settings (the
        // mode switch reads it) and the receipt templates beside them.
        const ConnectParams p = tolvex::test::serverParams();
        writeServerLogin(iniFile(), {tolvex::test::onPostgres() ? tolvex::test::serverName() : QStringLiteral("."),
                                     tolvex::test::onPostgres() ? p.user : QStringLiteral("sa"), p.password});
        ensureReceiptTemplates(QFileInfo(iniFile()).absolutePath());
        // Receipts print through the templates; what they print is kept.
        QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")},
                                     {ini::HardWareSet, QStringLiteral("PrintModel"), QStringLiteral("1")}});
        setReceiptReportSink([this](const PreparedReport &r) {
            QStringList printed;
            for (int p = 0; p < r.pageCount(); ++p)
                for (const PreparedReport::Item &i : r.pageItems(p))
                    if (!i.text.isEmpty())
                        printed << i.text;
            receipts << printed;
        });
        ASSERT_TRUE(StartOnDuty(100));
        // The program's own hooks of the sale screen (card, payment parts,
        // display, drawer, receipts, goods picker).
        installSaleScreenHooks();
    }
    void TearDown() override
    {
        saleHooks() = SaleHooks();
        setGoodsPicker({});
        setReceiptReportSink({});
        TillTest::TearDown();
    }
    QList<QStringList> receipts;

    // Walks the main window's keys, the sale screen's inside F6; returns the
    // log of keys pressed.
    QStringList walk()
    {
        using namespace tillwalk;
        QStringList log;
        auto escape = [](QWidget *) { key(Qt::Key_Escape); };
        // A look-up runs its query once more and closes.
        auto lookUp = [](QWidget *w) {
            w->findChild<QPushButton *>(QStringLiteral("btnQuery"))->click();
            static_cast<QDialog *>(w)->reject();
        };
        ModalAnswers answers({
            {QStringLiteral("frmInputNumber"), [](QWidget *w) { typeInto(w, "suiEdtInput", QStringLiteral("2"), true); }},
            {QStringLiteral("frmInputText"), [](QWidget *w) { typeInto(w, "suiEdtInput", QStringLiteral("E01"), true); }},
            {QStringLiteral("frmHaltSaleOrder"),
             [](QWidget *w) { key(w->findChild<QTableWidget *>()->rowCount() > 0 ? Qt::Key_Return : Qt::Key_Escape); }},
            {QStringLiteral("frmQTXSPay"),
             [](QWidget *w) {
                 // In a lay-by mode 5 is paid now.
                 if (auto *payNow = w->findChild<QLineEdit *>(QStringLiteral("edtPayNow")); payNow && payNow->isVisible())
                     typeInto(w, "edtPayNow", QStringLiteral("5"));
                 typeInto(w, "edtReceived", QStringLiteral("1000"), true);
             }},
            {QStringLiteral("frmLayby"),
             [](QWidget *w) {
                 typeInto(w, "edtClient", QStringLiteral("Ann"));
                 w->findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
             }},
            {QStringLiteral("frmSelectlayby"),
             [](QWidget *w) { key(w->findChild<QTableWidget *>()->rowCount() > 0 ? Qt::Key_Return : Qt::Key_Escape); }},
            {QStringLiteral("frmQryFellBack"),
             [](QWidget *w) {
                 w->findChild<QPushButton *>(QStringLiteral("btnSelectAll"))->click();
                 w->findChild<QPushButton *>(QStringLiteral("btnDelete"))->click();
                 static_cast<QDialog *>(w)->reject();
             }},
            {QStringLiteral("frmQrySaleDetail"), lookUp},
            {QStringLiteral("frmQryGoods"), lookUp},
            {QStringLiteral("frmQrySPGoods"), lookUp},
            {QStringLiteral("frmQryCKCurrStore"), lookUp},
            {QStringLiteral("frmQryCards"),
             [](QWidget *w) {
                 w->findChild<QPushButton *>(QStringLiteral("btnQuery"))->click();
                 w->findChild<QPushButton *>(QStringLiteral("btnNewCard"))->click();
                 static_cast<QDialog *>(w)->reject();
             }},
            {QStringLiteral("frmSearchLayby"),
             [](QWidget *w) {
                 w->findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
                 static_cast<QDialog *>(w)->reject();
             }},
            {QStringLiteral("frmConnectToServer"),
             [](QWidget *w) { logInByKeyboard(w, QStringLiteral("001"), QStringLiteral("pw")); }},
            {QStringLiteral("frmLockScreen"),
             [](QWidget *w) {
                 typeInto(w, "edtPassword", QStringLiteral("1"), true);
                 typeInto(w, "edtConfirm", QStringLiteral("1"), true);
             }},
            {QStringLiteral("frmOpenLock"), [](QWidget *w) { typeInto(w, "edtPassword", QStringLiteral("1"), true); }},
            {QStringLiteral("frmGetBoxMoney"), [](QWidget *w) { typeInto(w, "suiEdtInput", QStringLiteral("100"), true); }},
            {QStringLiteral("ReportDesigner"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); }},
            // F4: the member card is accepted and the sale goes on with it.
            {QStringLiteral("frmSelectCards"),
             [](QWidget *w) {
                 typeInto(w, "edtCardCode", QStringLiteral("VIP1"), true);
                 key(Qt::Key_F12);
             }},
            {QStringLiteral("frmDownloadOptions"), escape},
            {QStringLiteral("frmFunKeySet"),
             [](QWidget *w) {
                 for (auto *b : w->findChildren<QPushButton *>())
                     if (b->text() == TfrmFunKeySet::tr("取消"))
                         b->click();
             }},
            {QStringLiteral("frmQTAddCards"), escape},
            {QStringLiteral("frmChangePasswor"), escape},
            {QStringLiteral("frmQTSystemSet"), escape},
            {QStringLiteral("frmShowOverMsg"), escape},
            {QStringLiteral("frmQTSale"),
             [&log, this](QWidget *w) { walkSaleScreen(qobject_cast<TfrmQTSale *>(w), log, texts); }},
        });
        answers.texts = &texts;
        TfrmMain window;
        window.show();
        QApplication::processEvents();
        const Key keys[] = {
            {"F4", Qt::Key_F4, {}},
            {"F7", Qt::Key_F7, {}},
            {"F8", Qt::Key_F8, {}},
            {"F8 again", Qt::Key_F8, {}},
            {"F2", Qt::Key_F2, {}},
            {"F6", Qt::Key_F6, {}},
            {"F5", Qt::Key_F5, {}},
            {"F9", Qt::Key_F9, {}},
            {"F10", Qt::Key_F10, {}},
            {"F11", Qt::Key_F11, {}},
            {"F12", Qt::Key_F12, {}},
            {"Ctrl+K", Qt::Key_K, Qt::ControlModifier},
            {"Ctrl+L", Qt::Key_L, Qt::ControlModifier},
            {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier},
            {"Ctrl+F1", Qt::Key_F1, Qt::ControlModifier},
            {"F3", Qt::Key_F3, {}},
            {"F2 after the hand-over", Qt::Key_F2, {}},
        };
        for (const Key &k : keys) {
            log << QStringLiteral("main window ") + QLatin1String(k.name);
            press(&window, k);
            texts.collect(&window, QStringLiteral("main window after ") + QLatin1String(k.name));
        }
        // Esc asks; "No" keeps the till running.
        shown->answers = {false};
        log << QStringLiteral("main window Esc");
        press(&window, Key{"Esc", Qt::Key_Escape, {}});
        EXPECT_TRUE(window.isVisible());
        window.hide();
        for (const QString &f : answers.faults)
            ADD_FAILURE() << f.toStdString();
        for (const char *name : {"frmQTSale", "frmQTXSPay", "frmHaltSaleOrder", "frmLockScreen", "frmOpenLock",
                                 "frmLayby", "frmSelectlayby", "frmQryFellBack", "frmSearchLayby", "frmQrySaleDetail",
                                 "frmQryGoods", "frmQryCards", "frmQrySPGoods",
                                 "ReportDesigner", "frmFunKeySet", "frmConnectToServer", "frmShowOverMsg"})
            EXPECT_TRUE(answers.opened.contains(QLatin1String(name))) << name;
        log << QStringLiteral("windows: ") + answers.opened.join(QLatin1Char(' '));
        return log;
    }

    // Prints every message the walk saw; fails on an error box and on a
    // message that names an internal class.
    void judgeMessages(const QStringList &log)
    {
        std::fprintf(stdout, "%s\n", qPrintable(log.join(QLatin1Char('\n'))));
        for (const RecordingPrompts::Shown &m : shown->shown) {
            std::fprintf(stdout, "box [%s] %s\n", qPrintable(m.caption), qPrintable(m.text));
            const bool error = m.icon == TillPrompts::Icon::Error || m.caption.startsWith(QStringLiteral("错误"));
            EXPECT_FALSE(error) << m.text.toStdString();
            EXPECT_FALSE(m.text.contains(QLatin1String("Tfrm"))) << m.text.toStdString();
            texts.add(m.caption, QStringLiteral("message box"));
            texts.add(m.text, QStringLiteral("message box"));
        }
        for (const QString &q : shown->asked) {
            std::fprintf(stdout, "question %s\n", qPrintable(q));
            texts.add(q, QStringLiteral("question box"));
        }
        // The receipts printed: the sale with its card, the lay-bys, the reprint.
        EXPECT_GE(receipts.size(), 3);
        for (const QStringList &r : std::as_const(receipts)) {
            std::fprintf(stdout, "receipt %s\n", qPrintable(r.join(QLatin1Char('|'))));
            // The shop and the cashier are filled in whichever template prints.
            EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const QString &t) {
                for (const QString &label : {QStringLiteral("Cashier: "), QStringLiteral("收银员：")})
                    if (t.startsWith(label) && !t.mid(label.size()).trimmed().isEmpty())
                        return true;
                return false;
            })) << r.join(QLatin1Char('|')).toStdString();
            if (currentEdition() == Edition::English)
                for (const QString &t : r)
                    texts.add(t, QStringLiteral("receipt"));
        }
        std::fflush(stdout);
        // Every text shown is in the edition's language.
        for (const QString &p : texts.problems(currentEdition()))
            ADD_FAILURE() << editionName(currentEdition()) << " edition shows " << p.toStdString();
        for (const QString &e : texts.extraHanTexts())
            std::fprintf(stdout, "extra text: %s\n", qPrintable(e));
    }

    void walkOnline();
    void walkOffline();

    tolvex::test::VisibleTexts texts;
};

// A text of the till as the edition shows it.
QString tillText(const char *chinese)
{
    return QCoreApplication::translate("TillWalk", chinese);
}

void TillWalk::walkOnline()
{
    till().blnOnLine = true;
    const QStringList log = walk();
    judgeMessages(log);
    EXPECT_TRUE(till().blnOnLine);
    // The sale stored by F12 reached the server, under a real number.
    EXPECT_GT(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo <> '0'")).toInt(), 0);
    // The lay-by paid twice (5 and 5) was cancelled from the main window with its refund.
    EXPECT_TRUE(shown->saw(QStringLiteral("Deleted!")));
    EXPECT_TRUE(log.constLast().contains(QStringLiteral("frmQryCKCurrStore")));
    // Ctrl+D on a till with one monitor.
    EXPECT_TRUE(shown->saw(tillText("您只有一个显示器，无法双屏显示！")));
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayBy")).toInt(), 0);
}

void TillWalk::walkOffline()
{
    till().blnOnLine = false;
    const QStringList log = walk();
    judgeMessages(log);
    EXPECT_FALSE(till().blnOnLine);
    EXPECT_TRUE(shown->saw(tillText("新增会员必须在连网下进行！")));
    EXPECT_TRUE(shown->saw(tillText("该功能只在连网模式下有效！")));
    // The lay-by made and paid offline stays in the local store, not cancelled offline.
    EXPECT_TRUE(shown->saw(QStringLiteral("Please choose the Linked-Net Sale mode")));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT Deposit FROM QTLayBy")).toInt(), 10);
}

TEST_F(TillWalk, EveryWindowAndKeyOnline) { walkOnline(); }

TEST_F(TillWalk, EveryWindowAndKeyOffline) { walkOffline(); }

// The same walks in the English edition: every text passes through the
// till's translation and no Han character shows.
class TillWalkInEnglish : public TillWalk
{
protected:
    void SetUp() override
    {
        m_translator = tolvex::test::installWalkTranslator(Edition::English);
        TillWalk::SetUp();
    }
    void TearDown() override
    {
        TillWalk::TearDown();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        setCurrentEdition(Edition::Chinese);
    }

private:
    QTranslator *m_translator = nullptr;
};

TEST_F(TillWalkInEnglish, EveryWindowAndKeyOnline) { walkOnline(); }

TEST_F(TillWalkInEnglish, EveryWindowAndKeyOffline) { walkOffline(); }

} // namespace tolvex::pos::test
