/*
 * Drives the till master windows as a user would, by filling fields, ticking boxes and calling the
 * save handlers, and then reads the tables to see what was stored. Editors are opened through
 * openEditorAsList with a statement, table, key field and mode; the settings window is set up by
 * IniForm() instead. Messages are collected by the fixture, so a refusal is checked both by its
 * text and by the absence of a row. Windows opened a second time show that saved values find their
 * way back into the fields.
 */
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/TillMasterRules.h"
#include "masterdata/ui/TillMasterWindows.h"
#include "platform/core/Decimal.h"
#include "platform/security/PasswordHash.h"
#include "tests/foundation/EnglishEdition.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

using namespace tolvex;

namespace {

class TillMasterWindows : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        // The tests count all rows of these two tables, so both must start out empty.
        conn().exec(QStringLiteral("DELETE FROM QTCashierRight"));
        conn().exec(QStringLiteral("DELETE FROM QTSysSet"));
        conn().exec(QStringLiteral("INSERT INTO JBStore(StoreNo, StoreCode, StoreName) VALUES('S1', 'S1', '一库')"));
        // The shop starts as registered so that the shop editor has something to release.
        conn().exec(QStringLiteral("INSERT INTO QTShop(ShopNo, ShopCode, ShopName, StoreNo, IsRegist) "
                                   "VALUES('P1', 'A', '一店', 'S1', 1)"));
    }
    // An ASSERT in a helper ends only the helper. If the field is missing, the test is marked as
    // failed but still runs on.
    static void typeInto(QWidget &w, const char *objectName, const QString &text)
    {
        auto *edit = w.findChild<QLineEdit *>(QString::fromLatin1(objectName));
        ASSERT_NE(edit, nullptr) << objectName;
        edit->setText(text);
    }
    // Chooses by the stored key and not by position, so the order of the entries does not matter.
    // findData gives -1 for an unknown key, which the check stops before it would clear the
    // selection.
    static void chooseKey(QComboBox *combo, const QString &key)
    {
        ASSERT_NE(combo, nullptr);
        const int i = combo->findData(key);
        ASSERT_GE(i, 0) << key.toStdString();
        combo->setCurrentIndex(i);
    }
    QList<int> heldRights(const QString &cashierNo) { return readCashierRights(conn(), cashierNo); }
};

} // namespace

// The cashier editor: the 20 boxes write the rights as a whole, the typed
// password is stored only as a salted hash, and an existing cashier keeps it
// when the field is left empty.
TEST_F(TillMasterWindows, CashierEditorWritesRightsAndAHashedPassword)
{
    QString cashierNo;
    {
        TfrmCashierEdit e;
        openEditorAsList(e, "SQLCashier", "QTCashier", "CashierNo", RecordMode::New);
        // Boxes are picked by index below, up to 19, so the number is made sure of first.
        ASSERT_EQ(e.rightBoxes.size(), 20);
        typeInto(e, "edtCashierCode", QStringLiteral("007"));
        typeInto(e, "edtCashierName", QStringLiteral("收银员甲"));
        chooseKey(e.cmbShop, QStringLiteral("P1"));
        // Without a password a new cashier is refused.
        e.suibtSaveClick();
        EXPECT_TRUE(sawMessageStarting(QStringLiteral("密码不能为空!"))) << messageTexts().join('|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTCashier")), 0);
        // The refused editor keeps what was typed, so adding the password is enough for the second
        // save.
        e.edtPassword->setText(QStringLiteral("s3cret"));
        e.rightBoxes[0]->setChecked(true);
        e.rightBoxes[4]->setChecked(true);
        e.rightBoxes[19]->setChecked(true);
        e.suibtSaveClick();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTCashier")), 1) << messageTexts().join('|').toStdString();
    }
    // The test did not choose the cashier's number, so it is read back here for the edit that
    // follows.
    cashierNo = value(QStringLiteral("SELECT CashierNo FROM QTCashier"));
    const QString stored = value(QStringLiteral("SELECT Password FROM QTCashier"));
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("s3cret"), stored));
    // A box and the entry of cashierRightBoxes() at the same index belong together, so the
    // expected rights are taken from that table and not written as numbers.
    EXPECT_EQ(heldRights(cashierNo),
              QList<int>({cashierRightBoxes()[0].rightId, cashierRightBoxes()[4].rightId, cashierRightBoxes()[19].rightId}));

    {
        // Edit: the boxes show the held rights; 全清 and one box replace them;
        // the empty password field keeps the stored hash.
        TfrmCashierEdit e;
        openEditorAsList(e, "SQLCashier", "QTCashier", "CashierNo", RecordMode::Edit, cashierNo);
        EXPECT_TRUE(e.rightBoxes[4]->isChecked());
        EXPECT_FALSE(e.rightBoxes[5]->isChecked());
        EXPECT_TRUE(e.edtPassword->text().isEmpty());
        // Unticks all boxes, so that only box 2 is ticked at the save and the three earlier rights
        // must all be gone.
        e.selectAllRights(false);
        e.rightBoxes[2]->setChecked(true);
        e.suibtSaveClick();
    }
    EXPECT_EQ(heldRights(cashierNo), QList<int>({cashierRightBoxes()[2].rightId}));
    // The text itself is compared, not just verified: hashing the same password again would use a
    // new salt and give another text, so equality shows the column was left alone.
    EXPECT_EQ(value(QStringLiteral("SELECT Password FROM QTCashier")), stored);

    // Deleting from the list takes the rights along.
    std::unique_ptr<QWidget> list(WindowRegistry::instance().create(QStringLiteral("TfrmCashierInfo"), nullptr));
    // The cast gives null both when nothing was created and when the window is of another class,
    // so one check covers both.
    ASSERT_NE(qobject_cast<TfrmCashierInfo *>(list.get()), nullptr);
    DeleteCashierRecord(conn(), cashierNo);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTCashierRight")), 0);
}

// A shop released in the back office (已使用 unticked) is free for a till
// again; the counter-group editor needs its shop.
TEST_F(TillMasterWindows, ShopEditorReleasesAShopAndCounterGroupsNeedOne)
{
    {
        TfrmShopInfoEdit e;
        openEditorAsList(e, "SQLShopInfo", "QTShop", "ShopNo", RecordMode::Edit, QStringLiteral("P1"));
        // If the box were not ticked at the start, unticking it would prove nothing.
        ASSERT_TRUE(e.chkIsRegist->isChecked());
        e.chkIsRegist->setChecked(false);
        e.suibtSaveClick();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTShop WHERE COALESCE(IsRegist, 0) = 0")), 1)
        << messageTexts().join('|').toStdString();

    TfrmShopTemEdit g;
    openEditorAsList(g, "SQLShopTemInfo", "QTShopTem", "ShopTemNo", RecordMode::New);
    typeInto(g, "edtShopTemCode", QStringLiteral("G1"));
    typeInto(g, "edtShopTemName", QStringLiteral("食品柜"));
    // Drops earlier messages so that the check below can only be met by this save.
    messages.clear();
    g.suibtSaveClick();
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTShopTem")), 0);
    // The same editor saves once the shop is chosen, which shows that the missing shop was the
    // only obstacle.
    chooseKey(g.cmbShop, QStringLiteral("P1"));
    g.suibtSaveClick();
    EXPECT_EQ(value(QStringLiteral("SELECT ShopNo FROM QTShopTem WHERE ShopTemCode = 'G1'")), QStringLiteral("P1"));
}

// The till settings window makes the one row when missing, refuses places
// outside 0..4 and a per-point amount that is no number, and keeps amounts
// exact.
TEST_F(TillMasterWindows, TillSettingsWindowSavesTheOneRow)
{
    TfrmSHOPSysSet w;
    w.IniForm();
    w.edtHeader->setText(QStringLiteral("天天超市"));
    w.chkPrintDiscount->setChecked(true);
    // Each row has one bad value and one good one, so the message can only come from the field
    // under test. The places fail once by range, 5 being just above the limit of 4, and once by
    // not being a number; the amount fails by its decimal comma.
    const struct
    {
        const char *places;
        const char *perPoint;
        const char *message;
    } refused[] = {{"5", "1", "金额小数位数必须是0到4的整数！"},
                   {"x", "1", "金额小数位数必须是0到4的整数！"},
                   {"2", "1,5", "每一积分金额必须是数值！"}};
    for (const auto &r : refused) {
        // The first two rows expect the same message, so a leftover from one pass would satisfy
        // the next.
        messages.clear();
        w.edtAmountPoint->setText(QString::fromLatin1(r.places));
        w.edtPerJFAmount->setText(QString::fromLatin1(r.perPoint));
        EXPECT_FALSE(w.save()) << r.places << " " << r.perPoint;
        EXPECT_TRUE(sawMessageStarting(QString::fromUtf8(r.message))) << messageTexts().join('|').toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTSysSet")), 0);
    w.edtAmountPoint->setText(QStringLiteral("2"));
    w.edtPerJFAmount->setText(QStringLiteral("12.3456"));
    ASSERT_TRUE(w.save()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT SysSetNo FROM QTSysSet")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT Header FROM QTSysSet")), QStringLiteral("天天超市"));
    // Compared as Decimal, so neither rounding to two places nor a detour through a binary number
    // would go unnoticed.
    EXPECT_EQ(Decimal::fromVariant(conn().scalar(QStringLiteral("SELECT PerJFAmount FROM QTSysSet"))),
              Decimal::parse(u"12.3456").value());

    // Opened again it shows what was saved.
    TfrmSHOPSysSet again;
    // The second window shares nothing with the first but the database, so what it shows must come
    // from the stored row.
    again.IniForm();
    EXPECT_EQ(again.edtHeader->text(), QStringLiteral("天天超市"));
    EXPECT_TRUE(again.chkPrintDiscount->isChecked());
    EXPECT_EQ(again.edtPerJFAmount->text(), QStringLiteral("12.3456"));
}

// The receipt layout is stored as the same text in either edition (the till
// compares with it); the English edition only shows it in English.
TEST_F(TillMasterWindows, EnglishTillSettingsWindowStoresTheSameLayoutText)
{
    // Must exist before the windows are created and lasts to the end of the test, so both of them
    // are built in English.
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());

    TfrmSHOPSysSet w;
    w.IniForm();
    ASSERT_EQ(w.cmbPrintContent->count(), 3);
    // Matches any Chinese character, so an entry left untranslated fails and its text is printed.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (int i = 0; i < w.cmbPrintContent->count(); ++i)
        EXPECT_FALSE(w.cmbPrintContent->itemText(i).contains(han)) << w.cmbPrintContent->itemText(i).toStdString();
    w.cmbPrintContent->setCurrentIndex(2);
    w.edtAmountPoint->setText(QStringLiteral("2"));
    w.edtPerJFAmount->setText(QStringLiteral("1"));
    ASSERT_TRUE(w.save()) << messageTexts().join('|').toStdString();
    // The entry at index 2 is shown in English, yet the column holds the Chinese text, so the save
    // has to go by the entry and not by its visible text.
    EXPECT_EQ(value(QStringLiteral("SELECT PrintContent FROM QTSysSet")), QStringLiteral("条码+数量+单价+金额"));

    TfrmSHOPSysSet again;
    again.IniForm();
    // The way back works too: the stored Chinese text selects the same entry in an English list.
    EXPECT_EQ(again.cmbPrintContent->currentIndex(), 2);
}
