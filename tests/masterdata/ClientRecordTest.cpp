/*
 * Checks the sale-chance line arithmetic on plain values, then drives the client window and the
 * code-list window against a test database. A window test queues its steps in a modal script
 * first, because the click on add opens the editor and the steps run inside that call. The steps
 * fill fields by object name and press save. Once the click returns, the test compares the stored
 * rows, the collected message texts and the page's row count. The fixture's message list keeps
 * growing during a test, so loops that check messages clear it between cases.
 */
#include "foundation/routines/CommonRoutines.h"
#include "masterdata/ClientRecordRules.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/ClientEditors.h"
#include "masterdata/ui/RecordPage.h"
#include "masterdata/ui/TfrmClientManage.h"
#include "masterdata/ui/TfrmKHBaseData.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/ClientRelationsFixture.h"
#include "tests/masterdata/SelectDialogDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace tolvex;

namespace {

// Dereferences the parse result directly, so the text must be a well-formed number.
Decimal dec(const char *text) { return *Decimal::parse(text); }

// Fixture with two clients and two goods. Tests work on C1, while C2 is there to show that another
// client's data stays out of lists and flags.
class ClientRecords : public test::ClientRelationsDb
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the inserts below go through its connection.
        test::ClientRelationsDb::SetUp();
        registerMasterDataWindows();
        addClient("C1", "K001", "东方商场", "P001P");
        addClient("C2", "K002", "西城百货", "P001P");
        // The codes A01 and A02 are what the goods dialog is searched for. The cost 2.5 of G1
        // returns in the sale-chance test as a stored cost amount of 5 for quantity 2.
        conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES "
                                   "('G1', 'A01', '钢笔', 2.5), ('G2', 'A02', '铅笔', 1)"));
    }

    // Opens the window on client C1 with the page of that index.
    void openOn(TfrmClientManage &w, int pageIndex)
    {
        // A failed assertion here leaves this helper but not the calling test, which is how fatal
        // assertions work in GoogleTest. The page index is set only after C1 has been found.
        w.show();
        ASSERT_TRUE(w.dtsBaseData()->locate(QStringLiteral("ClientNo"), QStringLiteral("C1")));
        w.pcRecords()->setCurrentIndex(pageIndex);
    }
    static void typeText(QWidget *editor, const char *name, const QString &text)
    {
        // The editor field is found by its Qt object name at any depth below the editor. setText()
        // emits textChanged but not textEdited.
        auto *e = editor->findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        e->setText(text);
    }
    static void typeMemo(QWidget *editor, const char *name, const QString &text)
    {
        auto *e = editor->findChild<QPlainTextEdit *>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        e->setPlainText(text);
    }
    static void choose(QWidget *editor, const char *name, const QString &itemText)
    {
        auto *c = editor->findChild<QComboBox *>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        // findText() matches the whole text, case-sensitively, and returns -1 when nothing fits.
        // The check below stops there, because setting index -1 would clear the selection instead
        // of failing.
        const int i = c->findText(itemText);
        ASSERT_GE(i, 0) << itemText.toStdString();
        c->setCurrentIndex(i);
    }
};

} // namespace

// The quote arithmetic of a line: what each typed field recomputes.
TEST(SaleChanceLines, ArithmeticOfEachTypedField)
{
    // One typed field with the line before and after it. The before values may disagree with each
    // other on purpose: the stale ones show what gets recomputed and what is left alone.
    struct Case
    {
        const char *name;
        SaleChanceField changed;
        SaleChanceLine before;
        SaleChanceLine after;
    };
    // cPrice, quantity, cAmount, wePrice, weAmount, clientPrice, clientAmount, diff
    const QList<Case> cases{
        {"quantity recomputes every amount", SaleChanceField::Quantity,
         {dec("2.5"), dec("4"), 0, dec("3"), 0, dec("2.75"), 0, 0},
         {dec("2.5"), dec("4"), dec("10"), dec("3"), dec("12"), dec("2.75"), dec("11"), dec("1")}},
        {"our price recomputes our amount", SaleChanceField::WePrice,
         {1, dec("3"), dec("3"), dec("1.1"), dec("9"), 1, dec("3"), dec("6")},
         {1, dec("3"), dec("3"), dec("1.1"), dec("3.3"), 1, dec("3"), dec("0.3")}},
        {"client price recomputes the client amount", SaleChanceField::ClientPrice,
         {1, dec("3"), dec("3"), 2, dec("6"), dec("2.5"), 0, 0},
         {1, dec("3"), dec("3"), 2, dec("6"), dec("2.5"), dec("7.5"), dec("-1.5")}},
        {"our amount gives our price", SaleChanceField::WeAmount,
         {1, dec("8"), dec("8"), 0, dec("10"), 1, dec("8"), 0},
         {1, dec("8"), dec("8"), dec("1.25"), dec("10"), 1, dec("8"), dec("2")}},
        {"client amount gives the client price", SaleChanceField::ClientAmount,
         {1, dec("3"), dec("3"), 1, dec("3"), 0, dec("1"), 0},
         {1, dec("3"), dec("3"), 1, dec("3"), dec("0.3333"), dec("1"), dec("2")}},
        {"an amount at quantity 0 keeps the price, the difference follows", SaleChanceField::WeAmount,
         {1, 0, 0, dec("4"), dec("9"), dec("2"), dec("5"), 0},
         {1, 0, 0, dec("4"), dec("9"), dec("2"), dec("5"), dec("4")}},
        {"another field changes nothing", SaleChanceField::Other,
         {1, dec("3"), 0, 1, 0, 1, 0, dec("7")},
         {1, dec("3"), 0, 1, 0, 1, 0, dec("7")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The function changes the line in place, so it works on a copy of the constant case.
        SaleChanceLine l = c.before;
        recomputeSaleChanceLine(l, c.changed);
        EXPECT_EQ(l.cAmount, c.after.cAmount);
        EXPECT_EQ(l.wePrice, c.after.wePrice);
        EXPECT_EQ(l.weAmount, c.after.weAmount);
        EXPECT_EQ(l.clientPrice, c.after.clientPrice);
        EXPECT_EQ(l.clientAmount, c.after.clientAmount);
        EXPECT_EQ(l.diffAmount, c.after.diffAmount);
    }
}

// A sale chance entered through the window: the lines compute as quantities
// and prices are typed, the header's difference is their sum, and the
// header and its lines are stored together; without lines the typed
// difference stands.
TEST_F(ClientRecords, SaleChanceHeaderTakesTheLinesDifference)
{
    struct Case
    {
        const char *name;
        bool withLines;
        QString typedDiff;
        Decimal storedDiff;
        int lines;
    };
    // Both cases type 7.5. With lines, G1 gives 2 x 4 - 2 x 3 = 2 and G2 gives 4.5 - 3 = 1.5, so
    // the header must store 3.5 in place of the typed value.
    const QList<Case> cases{{"no lines: the typed difference", false, QStringLiteral("7.5"), dec("7.5"), 0},
                            {"lines: their sum", true, QStringLiteral("7.5"), dec("3.5"), 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The queries further down have no WHERE clause, so each case must start with both tables
        // empty. Details are deleted before the headers they belong to.
        conn().exec(QStringLiteral("DELETE FROM KHSaleChanceDetail"));
        conn().exec(QStringLiteral("DELETE FROM KHSaleChance"));
        TfrmClientManage w;
        openOn(w, 2);
        // Each line's goods is searched for by its code in the goods dialog.
        const auto pick = [](const char *code) {
            // The callback runs later, inside the dialog, and keeps just the pointer to the code.
            // That holds because the codes passed in are string literals.
            return [code](QWidget *dialog) {
                EXPECT_TRUE(test::pickInSelectDialog(dialog, QString::fromLatin1(code))) << code;
            };
        };
        test::ModalScript script;
        // Captures by reference are valid here because the step runs during addClick() below,
        // while the locals still exist.
        script.then(QStringLiteral("frmKHSaleChance"), [&](QWidget *editor) {
            // The cast is unchecked and relies on the window name given to the script belonging to
            // this type.
            auto *e = static_cast<TfrmKHSaleChance *>(editor);
            typeText(e, "edtTheme", QStringLiteral("开学季"));
            choose(e, "cmbChanceLevelNo", QStringLiteral("高"));
            typeText(e, "edtDiffAmount", c.typedDiff);
            if (c.withLines) {
                DataSet *lines = e->dtsDetail();
                // Opens the goods dialog, which takes the next queued step while this one is still
                // running. The new line can be located as soon as the call returns.
                e->addLine();
                lines->locate(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
                lines->edit();
                lines->setValue(QStringLiteral("Quantity"), dec("2").toVariant());
                lines->setValue(QStringLiteral("WePrice"), dec("4").toVariant());
                lines->setValue(QStringLiteral("ClientPrice"), dec("3").toVariant());
                lines->post();
                e->addLine();
                // The same goods again adds nothing.
                e->addLine();
                lines->locate(QStringLiteral("GoodsNo"), QStringLiteral("G2"));
                lines->edit();
                // Quantity goes in before the amounts. A typed amount is divided by the quantity
                // at that moment, 4.5 / 3 = 1.5, and a quantity typed afterwards would overwrite
                // both amounts with price times quantity.
                lines->setValue(QStringLiteral("Quantity"), dec("3").toVariant());
                lines->setValue(QStringLiteral("WeAmount"), dec("4.5").toVariant());
                lines->setValue(QStringLiteral("ClientAmount"), dec("3").toVariant());
                lines->post();
            }
            e->suibtSave()->click();
        });
        // The goods steps are queued only when lines are added, since steps that never run would
        // leave the script unfinished. The three picks answer the three addLine() calls in order,
        // the last one being the duplicate.
        if (c.withLines)
            script.then(QStringLiteral("frmSelectGoodsOne"), pick("A01"))
                .then(QStringLiteral("frmSelectGoodsOne"), pick("A02"))
                .then(QStringLiteral("frmSelectGoodsOne"), pick("A02"));
        // Does not return until the editor is done, so the whole script must be queued by now.
        w.addClick();
        EXPECT_TRUE(script.finished() && !script.gaveUp()) << script.pending().join(',').toStdString();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("保存成功"))) << messageTexts().join('|').toStdString();
        EXPECT_EQ(Decimal::fromVariant(conn().scalar(QStringLiteral("SELECT DiffAmount FROM KHSaleChance"))),
                  c.storedDiff);
        EXPECT_EQ(value(QStringLiteral("SELECT ClientNo FROM KHSaleChance")), QStringLiteral("C1"));
        // Two rows for three picks: the repeated A02 left no line behind.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHSaleChanceDetail")), c.lines);
        if (c.withLines) {
            EXPECT_TRUE(messageTexts().contains(QStringLiteral("已存在该商品！")));
            // This price was never typed. It comes from the amount: 4.5 / 3 = 1.5.
            EXPECT_EQ(Decimal::fromVariant(conn().scalar(
                          QStringLiteral("SELECT WePrice FROM KHSaleChanceDetail WHERE GoodsNo = 'G2'"))),
                      dec("1.5"));
            // Nobody typed a cost either. The line took 2.5 from the goods row, and 2.5 x 2 = 5.
            EXPECT_EQ(Decimal::fromVariant(conn().scalar(
                          QStringLiteral("SELECT CAmount FROM KHSaleChanceDetail WHERE GoodsNo = 'G1'"))),
                      dec("5"));
        }
        // The page already lists the new record without a refresh from the test.
        EXPECT_EQ(w.page(2)->data()->recordCount(), 1);
        // Otherwise the success message of this case would satisfy the next one.
        messages.clear();
    }
}

// A stop record marks its client stopped; the editor stays open and its
// second save changes the same record; deleting the last stop record of a
// client clears the mark.
TEST_F(ClientRecords, StopRecordMarksTheClientAndItsDeleteClearsTheMark)
{
    TfrmClientManage w;
    openOn(w, 6);
    test::ModalScript script;
    script.then(QStringLiteral("frmKHStop"), [&](QWidget *editor) {
        auto *e = static_cast<TfrmKHStop *>(editor);
        // With no reason entered the save must be refused. The single row counted at the end shows
        // that this attempt stored nothing.
        e->suibtSave()->click();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("终止原因不能为空")));
        typeMemo(e, "mmoReasons", QStringLiteral("停业"));
        e->suibtSave()->click();
        EXPECT_TRUE(e->isVisible());
        typeMemo(e, "mmoReasons", QStringLiteral("停业转让"));
        e->suibtSave()->click();
        e->close();
    });
    w.addClick();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHStop")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Reasons FROM KHStop")), QStringLiteral("停业转让"));
    // The helper serves here as a reader of one number: it returns the flag's value, not a number
    // of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT StopFlag FROM JBClient WHERE ClientNo = 'C1'")), 1);
    // C2 may hold NULL in the flag because it was never stopped, so NULL is read as 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(StopFlag, 0) FROM JBClient WHERE ClientNo = 'C2'")), 0);
    ASSERT_EQ(w.page(6)->data()->recordCount(), 1);

    // Two stop records: the client stays stopped until the last goes.
    conn().exec(QStringLiteral("INSERT INTO KHStop (StopNo, ClientNo, Reasons) VALUES ('S2', 'C1', '再次')"));
    // The second record was written straight to the table, so the page must reload before it can
    // be located.
    w.refreshActivePage();
    ASSERT_TRUE(w.page(6)->data()->locate(QStringLiteral("StopNo"), QStringLiteral("S2")));
    w.deleteClick();
    // S2 is gone but the record entered through the editor remains, so the flag must still be 1.
    EXPECT_EQ(count(QStringLiteral("SELECT StopFlag FROM JBClient WHERE ClientNo = 'C1'")), 1);
    // Puts the cursor on the remaining record, as deleteClick() acts on the current row.
    w.page(6)->data()->first();
    w.deleteClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHStop")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT StopFlag FROM JBClient WHERE ClientNo = 'C1'")), 0);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("确实要删除该资料吗？")));
}

// A record keeps its client through a continued entry, the contact-person
// lists show the current client's people only, and a save the database
// refuses shows the database's reason.
TEST_F(ClientRecords, ContactRecordsBelongToTheirClient)
{
    // Both people carry the code 01, so only the client number tells them apart.
    conn().exec(QStringLiteral("INSERT INTO KHContactMan (LinkManNo, ClientNo, LinkManCode, LinkManName) VALUES "
                               "('L1', 'C1', '01', '李经理'), ('L2', 'C2', '01', '王主任')"));
    TfrmClientManage w;
    openOn(w, 0);
    QStringList people;
    test::ModalScript script;
    script.then(QStringLiteral("frmContactEdit"), [&](QWidget *editor) {
        auto *e = static_cast<TfrmContactEdit *>(editor);
        // The list is copied while the editor is open and compared after the window call has
        // returned.
        auto *men = e->findChild<QComboBox *>(QStringLiteral("cmbLinkManNo"));
        for (int i = 0; i < men->count(); ++i)
            people << men->itemText(i);
        choose(e, "cmbCMeansNo", QStringLiteral("电话"));
        // Takes whatever stands second in the list, so the test does not depend on the wording of
        // the contact kinds.
        choose(e, "cmbCKindNo", e->findChild<QComboBox *>(QStringLiteral("cmbCKindNo"))->itemText(1));
        choose(e, "cmbLinkManNo", QStringLiteral("李经理"));
        typeMemo(e, "mmoContent", QStringLiteral("询价"));
        // With this box checked, a save stores the record and leaves the editor ready for another.
        // Means, kind and person are not chosen again below, so the second record depends on them
        // being carried over.
        e->suichkContinue()->setChecked(true);
        e->suibtSave()->click();
        typeMemo(e, "mmoContent", QStringLiteral("回电"));
        // The contact means is deleted meanwhile: the database refuses.
        conn().exec(QStringLiteral("UPDATE KHContact SET CMeansNo = NULL"));
        // The first record's reference was set to NULL just before, because a means still in use
        // could not be deleted. The editor still has the deleted value selected, which makes the
        // next save fail.
        conn().exec(QStringLiteral("DELETE FROM KHContactMeans WHERE CMeansName = '电话'"));
        e->suibtSave()->click();
        // The refused entry is still in the editor. Choosing an existing means is enough to store
        // it, which brings the total to two records.
        e->suichkContinue()->setChecked(false);
        choose(e, "cmbCMeansNo", QStringLiteral("传真"));
        e->suibtSave()->click();
    });
    w.addClick();
    EXPECT_TRUE(script.finished());
    // The list starts with an empty entry, and the other client's 王主任 must be missing.
    EXPECT_EQ(people, (QStringList{"", "李经理"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHContact WHERE ClientNo = 'C1'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KHContact WHERE LinkManNo = 'L1'")), 2);
    bool reasonShown = false;
    // The prefix has 8 characters, so a text longer than 9 carries at least two characters of
    // actual reason.
    for (const MessageRequest &m : messages)
        if (m.text.startsWith(QStringLiteral("保存失败！原因：")) && m.text.size() > 9)
            reasonShown = true;
    EXPECT_TRUE(reasonShown) << messageTexts().join('|').toStdString();
    // A refused reference must not be reported as a duplicate number.
    EXPECT_FALSE(sawMessageStarting(QStringLiteral("保存失败，已存在相同编号")));
    EXPECT_EQ(w.page(0)->data()->recordCount(), 2);
}

// A code-list value still used by a client or a record is not deleted, with
// the window's message; a value nobody uses is.
TEST_F(ClientRecords, CodeListsRefuseDeletingValuesInUse)
{
    // A case without a key works on the first row of its page. Its statement uses the lowest key
    // of the list, so the page has to show that key first.
    struct Case
    {
        const char *name;
        int page;
        const char *key;
        const char *use; // statement that makes a row use the value
    };
    // LV1 is put to use by the first case. LV2 stays unused for the deletion at the end.
    conn().exec(QStringLiteral("INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES "
                               "('LV1', '01', '金牌'), ('LV2', '02', '银牌')"));
    const QList<Case> cases{
        {"client level of a client", 0, "LV1", "UPDATE JBClient SET ClientLevelNo = 'LV1' WHERE ClientNo = 'C1'"},
        {"source of a client", 1, nullptr, "UPDATE JBClient SET KHSoureceNo = (SELECT MIN(KHSoureceNo) FROM KHBSourece)"},
        {"contact means of a contact record", 6, nullptr,
         "INSERT INTO KHContact (ContactNo, ClientNo, CMeansNo, Content) "
         "SELECT 'X1', 'C1', MIN(CMeansNo), 'x' FROM KHContactMeans"},
        {"follow-up type of a follow-up", 9, nullptr,
         "INSERT INTO KHInterview (InteviewNo, ClientNo, InteviewTypeNo, InterviewContent) "
         "SELECT 'X2', 'C1', MIN(InteviewTypeNo), 'x' FROM KHBInterviewType"},
        {"chance level of a sale chance", 8, nullptr,
         "INSERT INTO KHSaleChance (SaleChanceNo, ClientNo, ChanceLevelNo, Theme) "
         "SELECT 'X3', 'C1', MIN(ChanceLevelNo), 'x' FROM KHBChanceLevel"},
    };
    TfrmKHBaseData w;
    w.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        conn().exec(QString::fromUtf8(c.use));
        w.showPage(c.page);
        RecordPage *page = w.currentPage();
        // The rows were changed by direct SQL, so the page is reloaded before a row is picked.
        page->refresh();
        ASSERT_GT(page->data()->recordCount(), 0);
        if (c.key)
            ASSERT_TRUE(page->data()->locate(page->spec().key, QString::fromLatin1(c.key)));
        else
            page->data()->first();
        // Remembered before the attempt, because a refused deletion must keep both the row count
        // and the cursor's place.
        const QString key = page->currentKey().toString();
        const int before = page->data()->recordCount();
        w.deleteClick();
        EXPECT_TRUE(sawMessageStarting(QStringLiteral("该记录可能已经发生业务关系！，不能删除")))
            << messageTexts().join('|').toStdString();
        EXPECT_EQ(page->data()->recordCount(), before);
        EXPECT_EQ(page->currentKey().toString(), key);
    }
    // An unused level goes.
    messages.clear();
    w.showPage(0);
    ASSERT_TRUE(w.currentPage()->data()->locate(QStringLiteral("ClientLevelNo"), QStringLiteral("LV2")));
    w.deleteClick();
    // The prefix is shorter than the one above, so a refusal with a different ending is caught
    // too. Clearing the messages first keeps the earlier refusals out of this check.
    EXPECT_FALSE(sawMessageStarting(QStringLiteral("该记录可能已经发生业务关系")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBClientLevel WHERE ClientLevelNo = 'LV2'")), 0);
}

// A code-list editor saves, stays open, and the page shows the new row.
TEST_F(ClientRecords, CodeListEditorSavesAndStaysOpen)
{
    TfrmKHBaseData w;
    w.show();
    w.showPage(2);
    // The list may already have rows, so the test compares against a starting count.
    const int before = w.currentPage()->data()->recordCount();
    test::ModalScript script;
    script.then(QStringLiteral("frmClientStatusEdit"), [&](QWidget *editor) {
        auto *e = static_cast<KHCodeEditor *>(editor);
        e->suibtSave()->click();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("编号不能为空")));
        typeText(e, "edtKHStatusCode", QStringLiteral("S9"));
        // The odd capital letter belongs to the object name, and findChild() compares names
        // exactly.
        typeText(e, "edtKHStatusNAme", QStringLiteral("休眠"));
        e->suibtSave()->click();
        EXPECT_TRUE(e->isVisible());
        e->close();
    });
    w.addClick();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("保存成功"))) << messageTexts().join('|').toStdString();
    // One more row, not two: the save without a code stored nothing, and the page reloaded by
    // itself after the valid one.
    EXPECT_EQ(w.currentPage()->data()->recordCount(), before + 1);
}

// The shipped statements of the pages and code lists run on the server and
// expose the columns their metadata names, with one key each; the window
// ships its list's default template.
TEST_F(ClientRecords, ShippedStatementsRunWithTheirColumns)
{
    QStringList keys;
    QSqlQuery q = conn().exec(QStringLiteral("SELECT DataNo FROM XTSqlData WHERE DataNo LIKE 'KH%' ORDER BY DataNo"));
    while (q.next())
        keys << q.value(0).toString();
    // Pins the number of shipped statements, so adding or removing one with this prefix means
    // changing the number here.
    EXPECT_EQ(keys.size(), 18);
    for (const QString &key : std::as_const(keys)) {
        SCOPED_TRACE(key.toStdString());
        DataSet ds;
        // Statements whose key begins with KH_ are filtered by client, so they must give the alias
        // a to a table with ClientNo. The others get a condition that lets every row through.
        const QString condition = key.startsWith(QLatin1String("KH_")) ? QStringLiteral("a.ClientNo = 'C1'")
                                                                    : QStringLiteral("1=1");
        ds.open(conn(), FillModuleSQL(GetModuleSQL(conn(), key), condition));
        QSqlQuery f = conn().exec(QStringLiteral("SELECT SqFieldName, KeyFlag FROM XTSqlField WHERE DataNo = :k"),
                                  {{"k", key}});
        // The loop keeps the last column flagged as key. The check for exactly one key column
        // below makes that choice unambiguous for the editor queries.
        int keyColumns = 0;
        QString keyField;
        while (f.next()) {
            EXPECT_TRUE(ds.hasField(f.value(0).toString())) << f.value(0).toString().toStdString();
            if (f.value(1).toInt() == 1) {
                ++keyColumns;
                keyField = f.value(0).toString();
            }
        }
        EXPECT_EQ(keyColumns, 1);
        // The editors narrow the statement to their record.
        for (RecordMode mode : {RecordMode::New, RecordMode::Edit}) {
            // The key value 1 need not exist. What matters is that the server accepts the narrowed
            // statement in both modes, even if no row comes back.
            const RecordQuery rq = recordQuery(FillModuleSQL(GetModuleSQL(conn(), key), QStringLiteral("1=1")),
                                               keyField, QStringLiteral("1"), mode);
            DataSet one;
            EXPECT_NO_THROW(one.open(conn(), rq.sql, rq.params));
        }
    }
    // Exactly one template may be marked as default, so a second one fails this check just as a
    // missing one does.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTReport WHERE ModuleNo = 'frmClientManage' AND IsDefault = 1")),
              1);
}
