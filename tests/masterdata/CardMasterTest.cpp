/*
 * Tests the rules for cards, top-ups and vouchers first as plain functions and then through the
 * windows that use them. The check functions judge typed text and return a message, empty when all
 * is well, while generateVouchers() and saveTopUp() write to the database and throw Error when
 * they refuse. A card's balance stands in QTCards and its top-ups in QTAddCardAmount; for a card
 * that started at 0 the two must agree, which cardAmount() and history() make comparable. Tests
 * that open windows register them first, and a script for a modal picker has to be ready before
 * the click that opens it.
 */
#include "masterdata/CardMasterRules.h"

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/TfrmCardsInfo.h"
#include "platform/dataset/DataSet.h"
#include "platform/security/PasswordHash.h"
#include "masterdata/ui/SelectDialogs.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTranslator>

using namespace tolvex;

namespace {

class CardMaster : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        MasterDataDb::SetUp();
        // Emptied so that counts, sums and the next voucher stamp depend on the test's own rows
        // alone. A table name cannot be bound as a parameter, so it is put into the text.
        for (const char *t : {"QTAddCardAmount", "QTVoucher", "QTCardDiscount"})
            conn().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    // Key and card code get the same value, so a test can use one name for both. The stamp starts
    // at 5 for the later check that a top-up raises it. An amount given here has no entry in the
    // history, and it has to be readable as a decimal.
    void addCard(const QString &code, const QString &type, const char *amount = "0")
    {
        conn().exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, CardType, SalesType, Amount, DownLogNo) "
                                   "VALUES(:code, :code, :type, :mode, :amount, 5)"),
                    {{QStringLiteral("code"), code},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("mode"), cardtext::MemberPrice},
                     {QStringLiteral("amount"), Decimal::parse(amount)->toVariant()}});
    }
    Decimal cardAmount(const QString &code)
    {
        // Rounded to four places, like history(), so that both sides of a comparison have the same
        // precision.
        return Decimal::fromVariant(conn().scalar(QStringLiteral("SELECT Amount FROM QTCards WHERE CardsCode = :c"),
                                                  {{QStringLiteral("c"), code}}))
            .round(4);
    }
    Decimal history(const QString &code)
    {
        const QVariant v = conn().scalar(QStringLiteral("SELECT SUM(Amount) FROM QTAddCardAmount WHERE CardsCode = :c"),
                                         {{QStringLiteral("c"), code}});
        // SUM over no rows is NULL, not 0, so a card without top-ups is turned into zero here.
        return v.isNull() ? Decimal() : Decimal::fromVariant(v).round(4);
    }
};

} // namespace

// A plain TEST without the fixture, since these functions work on their arguments and need no
// database.
TEST(CardMasterChecks, BatchCodesKeepThePrefixAndGrow)
{
    struct Case
    {
        const char *start;
        int count;
        QStringList codes;
    };
    // The digits at the end are counted up and padded to their old width: 0098 gives 0099 and
    // 0100. When the number outgrows that width it gets longer, so A99 is followed by A100. In
    // GIFT-2024-7 only the last run of digits counts and 2024 stays part of the prefix.
    const Case cases[] = {
        {"A0098", 3, {"A0098", "A0099", "A0100"}},
        {"A99", 2, {"A99", "A100"}},
        {"GIFT-2024-7", 2, {"GIFT-2024-7", "GIFT-2024-8"}},
        {"9", 2, {"9", "10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(voucherBatchCodes(QString::fromUtf8(c.start), c.count), c.codes);
    }
    // Digits inside the code belong to the leading part; only 034 is split off. As a number it is
    // 34, so its width of three cannot be told from the number alone.
    const CodeNumber split = SplitCodeNumber(QStringLiteral("AB12C034"));
    EXPECT_EQ(split.leading, QStringLiteral("AB12C"));
    EXPECT_EQ(split.number, 34);
    EXPECT_FALSE(SplitCodeNumber(QStringLiteral("ABC")).hasNumber);

    struct Refusal
    {
        VoucherBatch batch;
        const char *message;
    };
    // The fields are start code, number of vouchers, first day, last day and face value. The
    // refused entries each spoil one of them and leave the others good, so the message shows which
    // rule spoke. The last entry is good throughout and expects an empty message.
    const QDate d(2024, 6, 1);
    const Refusal refusals[] = {
        {{"", "3", d, d, "50"}, "起始号码不能为空！"},
        {{"05", "3", d, d, "50"}, "起始号码不能以0开头！"},
        {{"ABC", "3", d, d, "50"}, "起始号码必须以数字结尾！"},
        {{"A1", "0", d, d, "50"}, "生成张数必须大于0！"},
        {{"A1", "x", d, d, "50"}, "生成张数必须大于0！"},
        {{"A1", "3", d, d, "0"}, "面值必须大于0！"},
        {{"A1", "3", QDate(), d, "50"}, "开始日期和有效日期不能为空"},
        {{"A999999999999999999", "2", d, d, "50"}, "起始号码不能超过19位！"},
        {{"A1", "3", d, d, "50"}, ""},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.batch.startNumber.toStdString());
        EXPECT_EQ(checkVoucherBatch(r.batch).message, QString::fromUtf8(r.message));
    }
}

TEST_F(CardMaster, BatchGenerationIsAllOrNothingAndStamped)
{
    // This voucher serves twice: its stamp 7 makes the next one 8, and its code B0102 lies in the
    // way of the second batch.
    conn().exec(QStringLiteral("INSERT INTO QTVoucher(VoucherNo, VoucherCode, Amount, IsBack, DownLogNo) "
                               "VALUES('X1', 'B0102', 10, 0, 7)"));
    const QDate begin(2024, 6, 1), end(2024, 12, 31);
    QStringList codes;
    ASSERT_TRUE(generateVouchers(conn(), {"A0098", "3", begin, end, "50"}, &codes).ok());
    EXPECT_EQ(codes, (QStringList{"A0098", "A0099", "A0100"}));
    QSqlQuery q = conn().exec(QStringLiteral("SELECT VoucherCode, Amount, IsBack, DownLogNo, EndDate, VoucherNo FROM "
                                             "QTVoucher WHERE VoucherCode LIKE 'A%' ORDER BY VoucherCode"));
    QStringList keys;
    while (q.next()) {
        EXPECT_EQ(Decimal::fromVariant(q.value(1)), Decimal(50));
        EXPECT_EQ(q.value(2).toInt(), 0);
        // All three vouchers carry the same stamp, 8, so a batch counts as one change.
        EXPECT_EQ(q.value(3).toInt(), 8);
        // Only the beginning is compared, as the stored value may carry a time of day after the
        // date.
        EXPECT_TRUE(q.value(4).toString().startsWith(QLatin1String("2024-12-31")));
        keys << q.value(5).toString();
    }
    EXPECT_EQ(keys.size(), 3);
    // The set drops duplicates, so a size of three means that each voucher got a key of its own.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 3);

    // A batch meeting an existing code leaves none of its vouchers.
    EXPECT_THROW(generateVouchers(conn(), {"B0100", "5", begin, end, "20"}), Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTVoucher WHERE VoucherCode LIKE 'B%'")), 1);
}

TEST_F(CardMaster, TopUpsAddToTheBalanceSoItEqualsTheHistory)
{
    addCard(QStringLiteral("V1"), cardtext::StoredValueCard);
    addCard(QStringLiteral("M1"), cardtext::MemberCard);
    const QDate day(2024, 6, 1);

    const TopUpSaved first = saveTopUp(conn(), QStringLiteral("V1"), 100, QStringLiteral("系统管理员"), day);
    EXPECT_EQ(first.balanceBefore, Decimal());
    EXPECT_EQ(first.balanceAfter, Decimal(100));
    // A correction is a further top-up (100 should have been 80).
    const TopUpSaved fix = saveTopUp(conn(), QStringLiteral("V1"), -20, QStringLiteral("系统管理员"), day);
    EXPECT_EQ(fix.balanceBefore, Decimal(100));
    EXPECT_EQ(cardAmount(QStringLiteral("V1")), Decimal(80));
    EXPECT_EQ(history(QStringLiteral("V1")), cardAmount(QStringLiteral("V1")));
    // EndAmount of a top-up holds the balance before it, here 100, and not the 80 that results.
    EXPECT_EQ(Decimal::fromVariant(conn().scalar(QStringLiteral("SELECT EndAmount FROM QTAddCardAmount WHERE AddCardNo = :n"),
                                                 {{QStringLiteral("n"), fix.addCardNo}})),
              Decimal(100));
    // Stamped for the tills.
    EXPECT_GT(count(QStringLiteral("SELECT DownLogNo FROM QTCards WHERE CardsCode = 'V1'")), 5);
    EXPECT_TRUE(first.addCardNo.startsWith(QLatin1String("1111")));

    // Refused, with nothing written: a member card, a balance below 0, 0.
    EXPECT_THROW(saveTopUp(conn(), QStringLiteral("M1"), 10, QStringLiteral("x"), day), Error);
    // The balance is 80, so -81 is the smallest whole correction that would take it below zero.
    EXPECT_THROW(saveTopUp(conn(), QStringLiteral("V1"), -81, QStringLiteral("x"), day), Error);
    EXPECT_THROW(saveTopUp(conn(), QStringLiteral("V1"), 0, QStringLiteral("x"), day), Error);
    // The two accepted top-ups are all there is, and both balances are unchanged, so the three
    // refusals wrote neither an entry nor an amount.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTAddCardAmount")), 2);
    EXPECT_EQ(cardAmount(QStringLiteral("V1")), Decimal(80));
    EXPECT_EQ(cardAmount(QStringLiteral("M1")), Decimal());

    // checkTopUp() looks at the typed texts only. It names the field to go back to and lets a
    // negative amount pass; whether the balance can bear it is decided in saveTopUp().
    EXPECT_EQ(checkTopUp(QString(), QStringLiteral("5")).message, QStringLiteral("卡号不能为空"));
    EXPECT_EQ(checkTopUp(QStringLiteral("V1"), QString()).field, QStringLiteral("Amount"));
    EXPECT_TRUE(checkTopUp(QStringLiteral("V1"), QStringLiteral("-5")).ok());
    // M1 exists, but as a member card, so the search treats it like an unknown code.
    EXPECT_FALSE(findStoredValueCard(conn(), QStringLiteral("M1")).has_value());
}

TEST_F(CardMaster, ScaleAndVoucherEditorsCheckInOrder)
{
    struct Case
    {
        const char *down, *up, *rate, *message;
    };
    // The fields are judged in the order lower limit, upper limit, rate. A blank counts as empty,
    // a lower limit of 0 is valid, and a rate of 0 gets a message other than the one for a missing
    // rate.
    for (const Case &c : {Case{" ", "10", "90", "积分下限不能为空！"}, Case{"0", "", "90", "积分上限不能为空！"},
                          Case{"0", "10", "", "折扣不能为空！"}, Case{"0", "10", "0", "折扣率必须大于0！"},
                          Case{"0", "10", "95", ""}}) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(checkCardDiscount(QString::fromUtf8(c.down), QString::fromUtf8(c.up), QString::fromUtf8(c.rate)).message,
                  QString::fromUtf8(c.message));
    }
    const QDate d(2024, 6, 1);
    // The calls show the order: code first, then face value, then the two dates, where one missing
    // date is enough for a refusal.
    EXPECT_EQ(checkVoucher(QString(), QStringLiteral("5"), d, d).message, QStringLiteral("编号不能为空"));
    EXPECT_EQ(checkVoucher(QStringLiteral("G1"), QString(), d, d).message, QStringLiteral("面值不能为空"));
    EXPECT_EQ(checkVoucher(QStringLiteral("G1"), QStringLiteral("5"), d, QDate()).message,
              QStringLiteral("开始日期和有效日期不能为空"));
}

// The card editor: a new card starts at 0 whatever the row carried, keeps
// its password as a salted hash, and loses its rate when the mode changes.
TEST_F(CardMaster, CardEditorSavesANewCardAtZeroWithAHashedPassword)
{
    registerMasterDataWindows();
    TfrmCardsInfoEdit e;
    openEditorAsList(e, "SQLCards", "QTCards", "CardNo", RecordMode::New);
    DataSet *ds = e.dtsBaseInfo();
    ds->setValue(QStringLiteral("CardsCode"), QStringLiteral("N1"));
    ds->setValue(QStringLiteral("CardType"), cardtext::StoredValueCard);
    ds->setValue(QStringLiteral("SalesType"), cardtext::FixedDiscount);
    ds->setValue(QStringLiteral("Discount"), 90);
    // Put into the row on purpose to show that the save does not take it over; the stored balance
    // has to be 0.
    ds->setValue(QStringLiteral("Amount"), 500);
    EXPECT_TRUE(e.edtAmount()->isReadOnly());
    // Switching the mode away from a fixed rate empties the rate.
    e.cmbSalesType()->setCurrentText(cardtext::MemberPrice);
    // setCurrentText() does not emit activated(), which Qt sends when a user picks an entry, so
    // the test sends it by hand to have the mode change handled as a user's choice.
    emit e.cmbSalesType()->activated(e.cmbSalesType()->currentIndex());
    EXPECT_TRUE(ds->isNull(QStringLiteral("Discount")));
    e.edtPassword()->setText(QStringLiteral("6789"));
    e.suibtSaveClick();
    ASSERT_TRUE(messageTexts().contains(QStringLiteral("保存成功"))) << messageTexts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTCards WHERE CardsCode = 'N1'")), 1);
    EXPECT_EQ(cardAmount(QStringLiteral("N1")), Decimal());
    // With a salt the same password gives another hash each time, so the stored text can only be
    // checked by verify() and not by comparing it.
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("6789"),
                                     value(QStringLiteral("SELECT Password FROM QTCards WHERE CardsCode = 'N1'"))));
    EXPECT_EQ(value(QStringLiteral("SELECT SendOperator FROM QTCards WHERE CardsCode = 'N1'")), QStringLiteral("系统管理员"));

    // A valid date on the issue date is refused.
    TfrmCardsInfoEdit again;
    openEditorAsList(again, "SQLCards", "QTCards", "CardNo", RecordMode::New);
    DataSet *d2 = again.dtsBaseInfo();
    d2->setValue(QStringLiteral("CardsCode"), QStringLiteral("N2"));
    d2->setValue(QStringLiteral("CardType"), cardtext::MemberCard);
    d2->setValue(QStringLiteral("SalesType"), cardtext::MemberPrice);
    d2->setValue(QStringLiteral("SendDate"), QDate(2024, 5, 2));
    d2->setValue(QStringLiteral("BeginDate"), QDate(2024, 5, 2));
    again.suibtSaveClick();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("有效日期不能小于发卡日期！")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTCards WHERE CardsCode = 'N2'")), 0);
}

// The top-up window finds its card every way a person chooses it: a code
// typed in full, a part of a code through the card picker, or the picker
// closed without a choice; only stored-value cards are offered.
// With the English translation the card editor lists the kinds and modes by
// their English names and stores the same texts as the Chinese edition.
TEST_F(CardMaster, CardKindsShowTheirLabelsAndStoreTheSameTexts)
{
    // A small translator that knows two texts. For any other it returns a null string, upon which
    // Qt tries the next translator and in the end shows the source text.
    class CardEnglish : public QTranslator
    {
    public:
        QString translate(const char *, const char *source, const char *, int) const override
        {
            const QString s = QString::fromUtf8(source);
            return s == cardtext::StoredValueCard ? QStringLiteral("Stored-value card")
                   : s == cardtext::FixedDiscount ? QStringLiteral("Fixed discount")
                                                  : QString();
        }
        // A translator that has loaded no file reports itself as empty, and installTranslator()
        // does not accept an empty one as installed. This one has its texts in code and so must
        // say otherwise.
        bool isEmpty() const override { return false; }
    } english;
    // Installed before the editor is built, so that the lists are filled with the English names.
    // The inner block ends the editor before the translator is taken away again.
    QCoreApplication::installTranslator(&english);
    registerMasterDataWindows();
    {
        TfrmCardsInfoEdit e;
        openEditorAsList(e, "SQLCards", "QTCards", "CardNo", RecordMode::New);
        DataSet *ds = e.dtsBaseInfo();
        ds->setValue(QStringLiteral("CardType"), cardtext::StoredValueCard);
        // setValue() was called on the dataset, so the bound widgets are brought up to date before
        // the box is read.
        e.binder()->refresh();
        auto *kind = e.findChild<QComboBox *>(QStringLiteral("cmbCardType"));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->currentText(), QStringLiteral("Stored-value card"));
        e.cmbSalesType()->setCurrentText(QStringLiteral("Fixed discount"));
        // The English label was chosen, but the dataset has to receive the source text, since the
        // rules and stored rows compare with that. The kind likewise is still the source text
        // after having been shown in English.
        EXPECT_EQ(ds->value(QStringLiteral("SalesType")).toString(), cardtext::FixedDiscount);
        EXPECT_EQ(ds->value(QStringLiteral("CardType")).toString(), cardtext::StoredValueCard);
    }
    QCoreApplication::removeTranslator(&english);
}

TEST_F(CardMaster, TopUpWindowChoosesItsCardEveryWay)
{
    registerMasterDataWindows();
    // V1 and V2 may be topped up and V3M may not, though all three codes begin with V. A search
    // for "V" therefore shows whether the kind of card is looked at.
    addCard(QStringLiteral("V1"), cardtext::StoredValueCard, "80");
    addCard(QStringLiteral("V2"), cardtext::StoredValueCard, "5");
    addCard(QStringLiteral("V3M"), cardtext::MemberCard);
    TfrmAddCardAmountEdit e;
    openEditorAsList(e, "SQLQTAddCardAmount", "QTAddCardAmount", "AddCardNo", RecordMode::New);
    DataSet *ds = e.dtsBaseInfo();

    // The whole code and Enter.
    e.edtCardsCode()->setText(QStringLiteral("V1"));
    // No script is waiting for a picker at this point, so a full code has to be resolved without
    // one.
    emit e.edtCardsCode()->returnPressed();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(ds->value(QStringLiteral("CardsCode")).toString(), QStringLiteral("V1"));
    // The window shows the balance before the top-up in EndAmount, the same meaning the stored
    // entry has.
    EXPECT_EQ(Decimal::fromVariant(ds->value(QStringLiteral("EndAmount"))).round(4), Decimal(80));

    // A part of a code: the picker lists the stored-value cards only.
    QStringList offered;
    test::ModalScript script;
    script.then(QStringLiteral("frmSelectCards"), [&](QWidget *w) {
        // The script runs this step for the window named frmSelectCards, and the cast relies on
        // that name belonging to TfrmSelectCards.
        auto *d = static_cast<TfrmSelectCards *>(w);
        DataSet *rows = d->dtsSelect();
        for (int r = 0; r < rows->recordCount(); ++r)
            offered << rows->valueAt(r, rows->fieldIndex(QStringLiteral("CardsCode"))).toString();
        // The select button takes the current row, so V2 has to be made current first.
        rows->locate(QStringLiteral("CardsCode"), QStringLiteral("V2"));
        d->btSelectClick();
    });
    e.edtCardsCode()->setText(QStringLiteral("V"));
    e.btnCard()->click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("V3M"))) << offered.join(',').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("V2"))) << offered.join(',').toStdString();
    EXPECT_EQ(ds->value(QStringLiteral("CardsCode")).toString(), QStringLiteral("V2"));

    // A member card's code is no stored-value card: the picker opens, and
    // closing it chooses nothing.
    test::ModalScript cancel;
    // A second script object, because the first one has already finished its single step.
    cancel.then(QStringLiteral("frmSelectCards"), [](QWidget *w) { test::clickButton(w, "btQuit"); });
    e.edtCardsCode()->setText(QStringLiteral("V3M"));
    e.btnCard()->click();
    EXPECT_TRUE(cancel.finished());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    // V2 was chosen before. Giving up the search clears the card instead of keeping V2 beside the
    // other code typed in the field.
    EXPECT_TRUE(ds->isNull(QStringLiteral("CardsCode")));

    // Chosen again and topped up through the window.
    e.edtCardsCode()->setText(QStringLiteral("V2"));
    emit e.edtCardsCode()->returnPressed();
    e.edtAmount()->setText(QStringLiteral("20"));
    e.suibtSave()->click();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("冲值成功"))) << messageTexts().join('|').toStdString();
    EXPECT_EQ(cardAmount(QStringLiteral("V2")), Decimal(25));
    // The balance is 5 + 20 = 25 but the history holds just 20, because the first 5 were inserted
    // with the card and not topped up.
    EXPECT_EQ(history(QStringLiteral("V2")), Decimal(20));
}

// A card without a valid date or a birthday shows both empty, not a made-up
// day, and saving it keeps them empty; a date typed is written.
TEST_F(CardMaster, EmptyDatesOfACardStayEmpty)
{
    registerMasterDataWindows();
    addCard(QStringLiteral("D1"), cardtext::MemberCard);
    // The issue date is filled so that the test also shows an ordinary date coming through next to
    // the two empty ones.
    conn().exec(QStringLiteral("UPDATE QTCards SET BeginDate = NULL, BirhtDate = NULL, SendDate = '2024-05-02' "
                               "WHERE CardsCode = 'D1'"));
    TfrmCardsInfoEdit e;
    openEditorAsList(e, "SQLCards", "QTCards", "CardNo", RecordMode::Edit, QStringLiteral("D1"));
    auto *birthday = e.findChild<QDateEdit *>(QStringLiteral("dtpBirhtDate"));
    auto *valid = e.findChild<QDateEdit *>(QStringLiteral("dtpBeginDate"));
    auto *sent = e.findChild<QDateEdit *>(QStringLiteral("dtpSendDate"));
    ASSERT_TRUE(birthday && valid && sent);
    // A QDateEdit has a date at all times, so emptiness can be seen only in its text; date() would
    // still return some day.
    EXPECT_EQ(birthday->text().trimmed(), QString());
    EXPECT_EQ(valid->text().trimmed(), QString());
    EXPECT_EQ(sent->date(), QDate(2024, 5, 2));
    // addCard() stores no password, so one is typed before the card is saved from the editor.
    e.edtPassword()->setText(QStringLiteral("1234"));
    e.suibtSaveClick();
    ASSERT_TRUE(messageTexts().contains(QStringLiteral("保存成功"))) << messageTexts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTCards WHERE CardsCode = 'D1' AND BeginDate IS NULL "
                                   "AND BirhtDate IS NULL")),
              1);

    // A birthday chosen is kept.
    TfrmCardsInfoEdit again;
    openEditorAsList(again, "SQLCards", "QTCards", "CardNo", RecordMode::Edit, QStringLiteral("D1"));
    // Set on the widget and not in the dataset, so the way from the date field into the stored row
    // is covered as well.
    again.findChild<QDateEdit *>(QStringLiteral("dtpBirhtDate"))->setDate(QDate(1990, 3, 4));
    again.edtPassword()->setText(QStringLiteral("1234"));
    again.suibtSaveClick();
    // The first ten characters are the date; a time of day that may follow is cut off.
    EXPECT_EQ(value(QStringLiteral("SELECT BirhtDate FROM QTCards WHERE CardsCode = 'D1'")).left(10),
              QStringLiteral("1990-03-04"));
}
