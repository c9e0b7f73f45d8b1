/*
 * Checks how the till's settings travel between the ini file, the settings form and the dialogs,
 * together with screen locking, user-defined keys and themes. The file tests load a form from the
 * ini file and save it again without a window, so they pin down the stored texts and defaults. The
 * dialog tests use the local database and the run-time till state, and queue a keyboard script
 * before exec() because exec() blocks until the dialog closes. Messages are checked through the
 * fixture's record of what was shown. Within a test, later blocks often build on what earlier ones
 * left in the file, the database or the till.
 */
#include "tests/pos/KeyboardScript.h"
#include "tests/pos/TillFixture.h"

#include "pos/FuncKeyRules.h"
#include "pos/KeyNames.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillSettings.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/TillForms.h"

#include "platform/settings/IniFile.h"
#include "tests/foundation/EnglishEdition.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <QTableView>

namespace tolvex::pos::test {

namespace {

// Keys are passed as Latin-1 literals, which suits the ASCII key names; only the values hold
// Chinese text.
QString read(const QString &file, const QString &section, const char *key)
{
    return QTReadIniString(file, section, QLatin1String(key));
}

// A value for every key that the settings window accepts as it stands.
QString validValue(const SettingKey &k)
{
    // Keys whose value must come from a list or follow a format; an arbitrary text would be
    // replaced on load and fail the round trip. The lookup goes by key alone, whatever the
    // section.
    static const QHash<QString, QString> values{
        {QStringLiteral("PrintContent"), QStringLiteral("条码+数量+单价+金额")},
        {QStringLiteral("prefix"), QStringLiteral("21")},
        {QStringLiteral("Barcodetype"), QStringLiteral("4")},
        {QStringLiteral("PrintPort"), QStringLiteral("USB|Kitchen")},
        {QStringLiteral("PrintModel"), QStringLiteral("1")},
        {QStringLiteral("PaperType"), QStringLiteral("1")},
        {QStringLiteral("ScreenType"), QStringLiteral("IC-851A")},
        {QStringLiteral("ScreenPort"), QStringLiteral("Com3")},
        {QStringLiteral("CashBoxPort"), QStringLiteral("1")},
        {QStringLiteral("CashBoxCommand"), QStringLiteral("Open3.com")},
    };
    // Must come before the prefix tests: PrintContent, PrintPort and PrintModel also start with
    // "Print" and would otherwise get "1".
    if (values.contains(k.key))
        return values.value(k.key);
    if (k.key.startsWith(QLatin1String("Have")))
        return QStringLiteral("Y");
    if (k.key.startsWith(QLatin1String("Print")))
        return QStringLiteral("1");
    // Free text made from section and key differs for every key, so two swapped keys show up. The
    // Chinese suffix also tests the encoding.
    return k.section + QLatin1Char('.') + k.key + QStringLiteral(" 值");
}

} // namespace

class TillSettingsFile : public TillTest
{
};

// Guards against a key that the form forgets or alters. A key added to settingKeys() is covered
// automatically, but needs an entry in validValue if it accepts only certain values.
TEST_F(TillSettingsFile, EveryKeySurvivesTheSettingsWindowsLoadAndSave)
{
    QList<IniEntry> all;
    for (const SettingKey &k : settingKeys())
        all.append({k.section, k.key, validValue(k)});
    QTWriteIniValues(iniFile(), all);

    SaveSystemSet(iniFile(), loadSettingsForm(iniFile()));

    const IniFile f(iniFile());
    for (const IniEntry &e : all)
        EXPECT_EQ(f.value(e.section, e.key), e.value) << e.section.toStdString() << '/' << e.key.toStdString();
    // Nothing but the known keys is written.
    int keys = 0;
    // Together with the loop above, an equal count proves that no extra key was written. It also
    // needs settingKeys() to be free of duplicates, since two equal entries would share one key in
    // the file.
    for (const QString &section : f.sections())
        keys += int(f.keys(section).size());
    EXPECT_EQ(keys, int(all.size()));
}

// Loads without any stored key, then saves the untouched form to show that defaults are written
// out in full, not left missing.
TEST_F(TillSettingsFile, AFreshFileShowsNoDevicesAndTheStartUpDefaults)
{
    const TillSettingsForm f = loadSettingsForm(iniFile());
    EXPECT_FALSE(f.havePrinter);
    EXPECT_FALSE(f.haveScreen);
    EXPECT_FALSE(f.haveCashBox);
    EXPECT_EQ(f.barcodeType, QStringLiteral("5")); // as at start-up
    EXPECT_EQ(f.printContent, 0);
    EXPECT_EQ(f.cashBoxCommand, QStringLiteral("27+112+0+50+250"));

    SaveSystemSet(iniFile(), f);
    EXPECT_EQ(read(iniFile(), ini::HardWareSet, "HavePrinter"), QStringLiteral("N"));
    EXPECT_EQ(read(iniFile(), ini::HardWareSet, "CashBoxPort"), QStringLiteral("0"));
    // The form holds the layout as an index and the file holds its text: index 0 becomes the first
    // layout.
    EXPECT_EQ(read(iniFile(), ini::Options, "PrintContent"), QStringLiteral("品名+数量+单价+金额"));
    EXPECT_EQ(read(iniFile(), ini::Options, "Barcodetype"), QStringLiteral("5"));
}

// The English till shows the receipt layouts in English and still stores the
// texts the receipt compares with.
TEST_F(TillSettingsFile, EnglishEditionStoresTheSameLayoutText)
{
    const EnglishEdition english;
    // Stops here if the translation is missing, because the comparisons below would then say
    // nothing about the English edition.
    ASSERT_TRUE(english.loaded());
    // printContent indexes both lists, so the translated choices must match the stored layouts in
    // number and order.
    EXPECT_EQ(printContentChoices().size(), receiptContents().size());
    EXPECT_NE(printContentChoices().at(1), receiptContents().at(1));

    TillSettingsForm f = loadSettingsForm(iniFile());
    f.printContent = 1;
    SaveSystemSet(iniFile(), f);
    EXPECT_EQ(read(iniFile(), ini::Options, "PrintContent"), QStringLiteral("代码+数量+单价+金额"));
    // The way back: the stored Chinese text is found at index 1 although the window shows English.
    EXPECT_EQ(loadSettingsForm(iniFile()).printContent, 1);
}

// Only an unknown printer is kept as it stands. Other values outside the lists are replaced by an
// offered one, so a command typed into the ini file by hand does not get into the form.
TEST_F(TillSettingsFile, StoredValuesTheListsDoNotOffer)
{
    struct Case
    {
        const char *what;
        QList<IniEntry> stored;
        // Each row brings its own check, as the rows look at different fields of the form.
        std::function<void(const TillSettingsForm &)> check;
    };
    const QString &h = ini::HardWareSet;
    const QList<Case> cases{
        {"a printer no longer installed is kept as written",
         {{h, QStringLiteral("PrintPort"), QStringLiteral("USB|Gone Printer")}},
         [](const TillSettingsForm &f) { EXPECT_EQ(f.printPort, QStringLiteral("USB|Gone Printer")); }},
        {"a port in another case takes the list's spelling",
         {{h, QStringLiteral("PrintPort"), QStringLiteral("com2")}},
         [](const TillSettingsForm &f) { EXPECT_EQ(f.printPort, QStringLiteral("Com2")); }},
        {"the display port of the drawer offers its one command",
         {{h, QStringLiteral("CashBoxPort"), QStringLiteral("2")}, {h, QStringLiteral("CashBoxCommand"), QString()}},
         [](const TillSettingsForm &f) {
             // Port 2 is stored with an empty command, and the form still comes back with the
             // single command of that port.
             EXPECT_EQ(f.cashBoxPort, 2);
             EXPECT_EQ(f.cashBoxCommand, QStringLiteral("2+77"));
         }},
        {"a drawer command outside the list becomes the port's first command",
         {{h, QStringLiteral("CashBoxPort"), QStringLiteral("1")},
          {h, QStringLiteral("CashBoxCommand"), QStringLiteral("/bin/sh -c reboot")}},
         [](const TillSettingsForm &f) { EXPECT_EQ(f.cashBoxCommand, QStringLiteral("Open1.com")); }},
        {"an unknown receipt layout shows the first",
         {{ini::Options, QStringLiteral("PrintContent"), QStringLiteral("?")}},
         [](const TillSettingsForm &f) { EXPECT_EQ(f.printContent, 0); }},
        {"a code length of 6 shows 5",
         {{ini::Options, QStringLiteral("Barcodetype"), QStringLiteral("6")}},
         [](const TillSettingsForm &f) { EXPECT_EQ(f.barcodeType, QStringLiteral("5")); }},
    };
    for (const Case &c : cases) {
        // Starts each row from an empty file, so a port or command from an earlier row cannot
        // affect it.
        QFile::remove(iniFile());
        QTWriteIniValues(iniFile(), c.stored);
        SCOPED_TRACE(c.what);
        c.check(loadSettingsForm(iniFile()));
    }
}

TEST_F(TillSettingsFile, TheScaleFormatIsCheckedBeforeAnythingIsWritten)
{
    struct Case
    {
        QString prefix;
        QString codeLength;
        QString hint;
    };
    // Each refused row spoils one value only, so the hint tells which check caught it. "5" and
    // "123" have the wrong length; "2a" and "-1" have two characters but are not two digits; 6 is
    // no offered code length. The last row passes and expects no hint.
    const QList<Case> cases{
        {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("电子称条码前缀必须是2位！")},
        {QStringLiteral("123"), QStringLiteral("5"), QStringLiteral("电子称条码前缀必须是2位！")},
        {QStringLiteral("2a"), QStringLiteral("5"), QStringLiteral("请设置电子称条码前缀！")},
        {QStringLiteral("-1"), QStringLiteral("5"), QStringLiteral("请设置电子称条码前缀！")},
        {QStringLiteral("21"), QStringLiteral("6"), QStringLiteral("请设置电子称条码位数！")},
        {QStringLiteral("21"), QStringLiteral("4"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " / " + c.codeLength.toStdString());
        // With the file gone beforehand, its absence afterwards proves that a refusal wrote
        // nothing.
        QFile::remove(iniFile());
        // 29 and 5 differ from the accepted 21 and 4, so both a change and the lack of one can be
        // seen.
        till().intScalePrefix = 29;
        till().intScaleCodeLen = 5;
        TillSettingsForm f;
        f.prefix = c.prefix;
        f.barcodeType = c.codeLength;
        // A field outside the scale format, used to show that an accepted form is saved as a
        // whole.
        f.header = QStringLiteral("标题");
        const SettingsCheck check = confirmSystemSet(iniFile(), f);
        EXPECT_EQ(check.hint, c.hint);
        if (c.hint.isEmpty()) {
            EXPECT_EQ(till().intScalePrefix, 21);
            EXPECT_EQ(till().intScaleCodeLen, 4);
            EXPECT_EQ(read(iniFile(), ini::Options, "Header"), QStringLiteral("标题"));
        } else {
            // A refused value changes neither the run-time state nor the file.
            EXPECT_EQ(till().intScalePrefix, 29);
            EXPECT_EQ(till().intScaleCodeLen, 5);
            EXPECT_FALSE(QFile::exists(iniFile()));
        }
    }
}

// ---------------------------------------------------------------------------

class TillDialogs : public TillTest
{
protected:
    // Overriding SetUp replaces the base version, so that one is called explicitly, and first,
    // before the shop is added to the local database. The shop row and strShopNo must name the
    // same shop, P1, which is also the shop of the cashier in logIn.
    void SetUp() override
    {
        TillTest::SetUp();
        addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        till().strShopNo = QStringLiteral("P1");
    }
    // Skips the login dialog: stores a cashier with the given right numbers and makes that cashier
    // the current one.
    void logIn(const QList<int> &rights)
    {
        addCashier(local(), QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"),
                   rights);
        till().strCashierNo = QStringLiteral("C1");
    }
};

TEST_F(TillDialogs, SettingsWindowNeedsItsRightAndSavesWhatIsShown)
{
    logIn({1, 3});
    {
        TfrmQTSystemSet window(nullptr, {}, false);
        // No script is queued here, so the refusal has to come before the dialog waits for input;
        // otherwise the test would hang.
        EXPECT_EQ(window.exec(), QDialog::Rejected);
        EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有权限使用该功能, 请与后台管理员联系！")));
    }
    // Grants the missing right straight in the database. The second window sees it without a new
    // login.
    local().exec(QStringLiteral("INSERT INTO QTCashierRight(CashierNo, RightID) VALUES('C1', 6)"));
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("PrintPort"), QStringLiteral("USB|Gone")},
                                 {ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")},
                                 {ini::HardWareSet, QStringLiteral("CashBoxPort"), QStringLiteral("2")},
                                 {ini::Options, QStringLiteral("prefix"), QStringLiteral("29")}});
    // The list names the installed printers, each offered as "USB|" plus its name. "Gone" is
    // deliberately not among them.
    TfrmQTSystemSet window(nullptr, {QStringLiteral("Front")}, false);
    KeyboardScript script({{QStringLiteral("frmQTSystemSet"), [](QWidget *w) {
                                // The cast is unchecked and relies on the object name belonging to
                                // this window class.
                                auto *set = static_cast<TfrmQTSystemSet *>(w);
                                EXPECT_EQ(set->cmbPrintPort->currentText(), QStringLiteral("USB|Gone"));
                                EXPECT_NE(set->cmbPrintPort->findText(QStringLiteral("USB|Front")), -1);
                                // A device's fields follow its Have flag: the printer is stored as
                                // Y, while the screen has no entry and starts disabled.
                                EXPECT_TRUE(set->cmbPrintPort->isEnabled());
                                EXPECT_FALSE(set->cmbScreenType->isEnabled());
                                EXPECT_EQ(set->cmbCashBoxCommand->currentText(), QStringLiteral("2+77"));
                                // A one-digit prefix keeps the window open.
                                set->edtPrefix->setText(QStringLiteral("5"));
                                // confirm() returns false and leaves the dialog open, which is
                                // what lets the script correct the prefix and go on.
                                EXPECT_FALSE(set->confirm());
                                set->edtPrefix->setText(QStringLiteral("22"));
                                set->chkHaveScreen->setChecked(true);
                                EXPECT_TRUE(set->cmbScreenType->isEnabled());
                                set->cmbScreenType->setCurrentText(QStringLiteral("LED12"));
                                EXPECT_TRUE(set->confirm());
                            }}});
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    // Without this, a script that never ran would go unnoticed along with the checks inside it.
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(shown->saw(QStringLiteral("电子称条码前缀必须是2位！")));
    // The uninstalled printer survives the save, since the user did not pick another one.
    EXPECT_EQ(read(iniFile(), ini::HardWareSet, "PrintPort"), QStringLiteral("USB|Gone"));
    EXPECT_EQ(read(iniFile(), ini::HardWareSet, "HaveScreen"), QStringLiteral("Y"));
    EXPECT_EQ(read(iniFile(), ini::HardWareSet, "ScreenType"), QStringLiteral("LED12"));
    EXPECT_EQ(read(iniFile(), ini::Options, "prefix"), QStringLiteral("22"));
    // Saving also updates the running till, so the new prefix counts without a restart.
    EXPECT_EQ(till().intScalePrefix, 22);
}

// The three blocks build on each other: the first leaves no password, the second sets "abc", and
// the unlock dialog at the end needs exactly that one.
TEST_F(TillDialogs, ScreenLockAndUnlock)
{
    // Locking through the button with no password at all sets no lock.
    {
        TfrmLockScreen lock;
        KeyboardScript script({{QStringLiteral("frmLockScreen"),
                                [](QWidget *w) { static_cast<TfrmLockScreen *>(w)->confirm(); }}});
        lock.exec();
        EXPECT_TRUE(till().strLockPassword.isEmpty());
    }
    // Enter in an empty first field stays; different passwords are refused.
    {
        TfrmLockScreen lock;
        KeyboardScript script({{QStringLiteral("frmLockScreen"), [](QWidget *w) {
                                    auto *l = static_cast<TfrmLockScreen *>(w);
                                    // Return in the empty field gives the first message. Then
                                    // "abc" against "abd" gives the second and keeps the dialog
                                    // open, and only the corrected "abc" closes it.
                                    QTest::keyClick(l->edtPassword, Qt::Key_Return);
                                    typeInto(w, "edtPassword", QStringLiteral("abc"), true);
                                    // A widget has focus only in an active window, and a test
                                    // platform may not activate it, so the focus is checked only
                                    // where it can be.
                                    EXPECT_TRUE(l->edtConfirm->hasFocus() || !w->isActiveWindow());
                                    typeInto(w, "edtConfirm", QStringLiteral("abd"));
                                    l->confirm();
                                    l->edtConfirm->setText(QStringLiteral("abc"));
                                    l->confirm();
                                }}});
        EXPECT_EQ(lock.exec(), QDialog::Accepted);
        EXPECT_TRUE(shown->saw(QStringLiteral("密码不能为空！")));
        EXPECT_TRUE(shown->saw(QStringLiteral("前后密码不一致！")));
        EXPECT_EQ(till().strLockPassword, QStringLiteral("abc"));
    }
    // The unlock dialog ignores Esc and a wrong password; the right one closes it.
    TfrmOpenLock unlock;
    KeyboardScript script({{QStringLiteral("frmOpenLock"), [](QWidget *w) {
                                auto *u = static_cast<TfrmOpenLock *>(w);
                                // Esc and close() would both end an ordinary QDialog; here neither
                                // may, or the lock could be dismissed without the password.
                                QTest::keyClick(u->edtPassword, Qt::Key_Escape);
                                w->close();
                                EXPECT_TRUE(w->isVisible());
                                typeInto(w, "edtPassword", QStringLiteral("xyz"), true);
                                EXPECT_TRUE(w->isVisible());
                                u->edtPassword->setText(QStringLiteral("abc"));
                                QTest::keyClick(u->edtPassword, Qt::Key_Return);
                            }}});
    EXPECT_EQ(unlock.exec(), QDialog::Accepted);
    EXPECT_TRUE(shown->saw(QStringLiteral("密码错误，不能解锁！")));
    // An empty password means "not locked", so unlocking has to clear it.
    EXPECT_TRUE(till().strLockPassword.isEmpty());
}

TEST_F(TillDialogs, UserKeysAreRecordedAsTextAndKeptOnlyWhenSaved)
{
    // Gives an empty text when the function has no row or no key of its own.
    auto stored = [this](const char *fun) {
        return local()
            .scalar(QStringLiteral("SELECT NewKeyString FROM FuncKeySet WHERE FunName = :f"),
                    {{QStringLiteral("f"), QLatin1String(fun)}})
            .toString();
    };
    {
        TfrmFunKeySet window;
        KeyboardScript script({{QStringLiteral("frmFunKeySet"), [](QWidget *w) {
                                    auto *f = static_cast<TfrmFunKeySet *>(w);
                                    QTableView *grid = f->grid;
                                    // Rows 0, 1 and 2 are SaleEmployee, BillDiscount and
                                    // MemberCard, as the queries below expect; reordering the
                                    // functions breaks this test.
                                    grid->selectRow(0);
                                    QTest::keyClick(grid, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
                                    grid->selectRow(1);
                                    // A modifier pressed alone counts as a key and is recorded
                                    // once, as "Ctrl", not joined to itself.
                                    QTest::keyClick(grid, Qt::Key_Control, Qt::ControlModifier);
                                    grid->selectRow(2);
                                    QTest::keyClick(grid, Qt::Key_A, Qt::ShiftModifier);
                                    f->save();
                                    // Closing by reject after a save must not undo what was saved.
                                    f->reject();
                                }}});
        window.exec();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(shown->saw(QStringLiteral("保存成功！")));
    }
    EXPECT_EQ(stored("SaleEmployee"), QStringLiteral("Ctrl+Shift+F5"));
    EXPECT_EQ(stored("BillDiscount"), QStringLiteral("Ctrl"));
    EXPECT_EQ(stored("MemberCard"), QStringLiteral("Shift+A"));

    // "恢复默认" and then "取消" leaves the stored keys as they were.
    FuncKeyTable table;
    table.open(local());
    // Changes only the table in memory. The database still returns Ctrl+Shift+F5 until apply()
    // runs, which is why dropping the table amounts to a cancel.
    table.restoreDefaults();
    EXPECT_TRUE(table.hasChanges());
    EXPECT_EQ(stored("SaleEmployee"), QStringLiteral("Ctrl+Shift+F5"));
    table.apply(local());
    // Qt treats a null and an empty string as equal, so this holds whether the key was emptied or
    // its row removed.
    EXPECT_EQ(stored("SaleEmployee"), QString());
    // Covers the remaining functions; NULL does not satisfy the comparison and is not counted.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM FuncKeySet WHERE NewKeyString <> ''")).toInt(), 0);
}

// The six looks: the setting Theme of [Options] picks one of six shipped
// style sheets, each its own; a name that is none of them takes the first.
TEST_F(TillTest, EachThemeSettingGivesTheWindowsItsOwnStyleSheet)
{
    // A set drops duplicates, so two themes sharing one sheet would leave fewer than six entries.
    QSet<QString> sheets;
    for (const QString &name : themeNames()) {
        SCOPED_TRACE(name.toStdString());
        QTWriteIniValues(iniFile(), {{ini::Options, QStringLiteral("Theme"), name}});
        EXPECT_EQ(currentThemeName(), name);
        // A new window per round, built after the setting is written, so that it takes up the
        // theme just stored.
        TfrmRootInput window;
        window.show();
        QApplication::processEvents();
        EXPECT_FALSE(window.styleSheet().isEmpty());
        sheets.insert(window.styleSheet());
        window.hide();
    }
    EXPECT_EQ(sheets.size(), 6);
    QTWriteIniValues(iniFile(), {{ini::Options, QStringLiteral("Theme"), QStringLiteral("Purple")}});
    EXPECT_EQ(currentThemeName(), QStringLiteral("MSN"));
}

} // namespace tolvex::pos::test
