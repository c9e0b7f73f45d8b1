/*
 * Drives the record editor against a test database: a test opens it in a mode, types into its
 * widgets, saves or leaves, and then compares the stored rows, the messages and the log. Mode 1
 * adds a record, 2 edits one and 3 only shows it. The expected keys and stamps are counted from
 * the two stores inserted before each test. One editor object can be opened several times, with
 * its table, key and mode set again before init(). The last test needs no database and checks the
 * text rules behind the queries.
 */
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/forms/ui/TfrmRootSet.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/RootFormsFixture.h"
#include "tests/foundation/StoreWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>
#include <QVBoxLayout>

using namespace tolvex;
using tolvex::test::StoreEditor;

namespace {

class RecordEditor : public test::RootFormsDb
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the insert below needs the connection it prepares.
        test::RootFormsDb::SetUp();
        // The highest key is 01000002 and the highest stamp is 7, so the next ones are 01000003
        // and 8. The second store has no stamp, which shows how an edit treats NULL.
        conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, DownLogNo) VALUES "
                                   "('01000001', 'A1', '总仓', 7), ('01000002', 'B1', '分仓', NULL)"));
    }
    // Sets everything init() reads before calling it, in each mode and on each reopening, so
    // nothing remains from the opening before.
    void open(StoreEditor &e, int mode, const QString &key = QString(), const QString &table = QStringLiteral("JBStore"),
              const QString &keyColumn = QStringLiteral("StoreNo"))
    {
        e.setTableName(table);
        e.setTableKey(keyColumn);
        // A new record starts from a query that finds nothing but still brings the table's
        // columns. The other modes start from all rows, and the key value narrows them to one.
        e.setBaseSQL(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, mode == 1 ? "1=2" : "1=1"));
        e.setKeyValue(key);
        e.setEditFlag(mode);
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // goes on with an editor that is not ready.
        ASSERT_TRUE(e.init());
    }
    // Reads a row straight from the database, past the editor. If the key does not exist the map
    // is empty, and its values then read as empty text or 0.
    QVariantMap store(const QString &no)
    {
        QSqlQuery q = conn().exec(QStringLiteral("SELECT StoreCode, StoreName, DownLogNo, StopFlag FROM JBStore "
                                                 "WHERE StoreNo = :no"),
                                  {{"no", no}});
        QVariantMap m;
        // The four steps match the four selected columns. The names are put in lower case so that
        // lookups do not depend on how the database writes them.
        if (q.next())
            for (int i = 0; i < 4; ++i)
                m.insert(q.record().fieldName(i).toLower(), q.value(i));
        return m;
    }
    // Serves any query with a single number, such as MAX as well as COUNT. NULL becomes 0.
    int count(const QString &sql) { return conn().scalar(sql).toInt(); }
};

} // namespace

TEST_F(RecordEditor, NewRecordGetsItsKeyAndTheNextStampInsideTheSave)
{
    StoreEditor e;
    QSignalSpy saved(&e, &TfrmRootSet::baseInfoSaved);
    open(e, 1);
    EXPECT_TRUE(e.suibtSave()->isEnabled());
    // The condition 1=2 fetches no row, so the dataset holds none before the save.
    EXPECT_EQ(e.dtsBaseInfo()->recordCount(), 0);
    e.code->setText(QStringLiteral("K9"));
    e.name->setText(QStringLiteral("新仓"));
    e.stop->setChecked(true);
    e.suibtSaveClick();

    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(e.KeyValue(), QStringLiteral("01000003"));
    const QVariantMap row = store(QStringLiteral("01000003"));
    EXPECT_EQ(row.value("storecode").toString(), QStringLiteral("K9"));
    // The stamp is one above the highest in the whole table: 7 + 1 = 8.
    EXPECT_EQ(row.value("downlogno").toInt(), 8);
    EXPECT_EQ(row.value("stopflag").toInt(), 1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("保存成功")});
    EXPECT_EQ(e.result(), int(QDialog::Accepted));
    // The whole list is compared, so an extra or missing log line fails too.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral(" 进入仓库编辑 模块"), QStringLiteral(" 退出仓库编辑 模块"),
                                       QStringLiteral("新增完毕仓库编辑")}));
}

TEST_F(RecordEditor, EditFindsTheRowByABoundKeyAndRaisesItsStamp)
{
    StoreEditor e;
    // A key value that would widen a pasted condition finds nothing.
    open(e, 2, QStringLiteral("01000001 OR 1=1"));
    // The text is compared with StoreNo as one value and equals no key. Pasted into the SQL, its
    // OR 1=1 would have matched both stores.
    EXPECT_EQ(e.dtsBaseInfo()->recordCount(), 0);
    e.close();

    open(e, 2, QStringLiteral("01000002"));
    ASSERT_EQ(e.dtsBaseInfo()->recordCount(), 1);
    EXPECT_EQ(e.name->text(), QStringLiteral("分仓"));
    e.name->setText(QStringLiteral("二号仓"));
    e.suibtSaveClick();
    EXPECT_EQ(store(QStringLiteral("01000002")).value("storename").toString(), QStringLiteral("二号仓"));
    // This row had no stamp and gets 8, one above the other store's 7. The new stamp comes from
    // the table's maximum, not from the row's own old value.
    EXPECT_EQ(store(QStringLiteral("01000002")).value("downlogno").toInt(), 8);
    EXPECT_EQ(store(QStringLiteral("01000001")).value("downlogno").toInt(), 7);
    EXPECT_TRUE(logLines().contains(QStringLiteral("修改完毕仓库编辑")));
    // Still two rows: the edit changed the existing one and added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore")), 2);
}

TEST_F(RecordEditor, DuplicateCodeIsRefusedWithTheDatabaseReasonAndNothingStays)
{
    StoreEditor e;
    QSignalSpy saved(&e, &TfrmRootSet::baseInfoSaved);
    open(e, 1);
    e.show();
    // Key events and focus need an active window, so the test waits for activation before it sends
    // F5.
    QApplication::setActiveWindow(&e);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.code->setFocus();
    // Codes compare without regard to case.
    e.code->setText(QStringLiteral("a1"));
    e.name->setText(QStringLiteral("重复"));
    QTest::keyClick(e.code, Qt::Key_F5);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().title, QStringLiteral("错误"));
    EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("保存失败，已存在相同编号\n")));
    // The message must be longer than its fixed first line, which proves that a reason follows
    // without tying the test to the database's wording.
    EXPECT_GT(messages.first().text.size(), QStringLiteral("保存失败，已存在相同编号\n").size());
    EXPECT_EQ(saved.count(), 0);
    // Neither the row nor a raised stamp is left: still two stores, and the maximum is still 7.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(DownLogNo) FROM JBStore")), 7);
    EXPECT_FALSE(logLines().contains(QStringLiteral("新增完毕仓库编辑")));
    EXPECT_TRUE(e.isVisible());
    // The row stays in editing, which is what allows the corrected code to be saved below without
    // entering everything again.
    EXPECT_TRUE(e.dtsBaseInfo()->isEditing());

    // Leaving now asks; "No" keeps the editor with the typed values.
    messages.clear();
    // The answer is queued before the key is sent, because the question is asked and answered
    // while the key is being handled.
    answers << MessageResult::No;
    QTest::keyClick(e.name, Qt::Key_Escape);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().text, QStringLiteral("基本资料未保存,是否要退出吗？"));
    EXPECT_EQ(messages.first().title, QStringLiteral("询问"));
    EXPECT_TRUE(messages.first().defaultNo);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.name->text(), QStringLiteral("重复"));

    // Corrected, the same row saves with a fresh key.
    e.code->setText(QStringLiteral("D1"));
    QTest::keyClick(e.code, Qt::Key_F5);
    EXPECT_EQ(saved.count(), 1);
    // The key is 01000003 and the stamp 8, the same as for a first attempt, so the refused save
    // used up neither.
    EXPECT_EQ(store(QStringLiteral("01000003")).value("storecode").toString(), QStringLiteral("D1"));
    EXPECT_EQ(store(QStringLiteral("01000003")).value("downlogno").toInt(), 8);
    EXPECT_FALSE(e.isVisible());
}

TEST_F(RecordEditor, ClosingWithUnsavedChangesDropsThemOnYes)
{
    StoreEditor e;
    open(e, 2, QStringLiteral("01000001"));
    e.show();
    e.name->setText(QStringLiteral("改了"));
    answers << MessageResult::Yes;
    e.suibtCancel()->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("基本资料未保存,是否要退出吗？")});
    EXPECT_EQ(store(QStringLiteral("01000001")).value("storename").toString(), QStringLiteral("总仓"));
    // The dropped change must also leave the dataset, or the next opening would ask about it
    // again.
    EXPECT_FALSE(e.dtsBaseInfo()->hasUpdates());

    // Nothing changed: no question.
    messages.clear();
    open(e, 2, QStringLiteral("01000001"));
    e.show();
    e.close();
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RecordEditor, ViewModeCannotSave)
{
    StoreEditor e;
    open(e, 3, QStringLiteral("01000001"));
    e.show();
    QApplication::setActiveWindow(&e);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    EXPECT_FALSE(e.suibtSave()->isEnabled());
    EXPECT_FALSE(e.code->isEnabled());
    EXPECT_FALSE(e.stop->isEnabled());
    EXPECT_FALSE(e.suichkContinue()->isEnabled());
    e.suibtCancel()->setFocus();
    // The key is sent to the Cancel button because the entry fields are disabled and would not
    // take it. F5 must do nothing in this mode, although it saves in the others.
    QTest::keyClick(e.suibtCancel(), Qt::Key_F5);
    EXPECT_TRUE(messages.isEmpty());
    // A save would have raised the stamp to 8, so the unchanged 7 shows that none took place.
    EXPECT_EQ(store(QStringLiteral("01000001")).value("downlogno").toInt(), 7);
    // Edit mode enables the controls again on the next opening.
    e.close();
    open(e, 2, QStringLiteral("01000001"));
    EXPECT_TRUE(e.code->isEnabled());
    EXPECT_TRUE(e.suibtSave()->isEnabled());
}

TEST_F(RecordEditor, ContinuedEntryKeepsTheValuesButTheEmptiedOnes)
{
    StoreEditor e;
    open(e, 1);
    e.suichkContinue()->setChecked(true);
    e.code->setText(QStringLiteral("E1"));
    e.name->setText(QStringLiteral("连续"));
    e.stop->setChecked(true);
    e.suibtSaveClick();
    EXPECT_EQ(e.EditFlag(), 1);
    // The next record has no key yet. It gets one inside its own save, as the first did.
    EXPECT_TRUE(e.KeyValue().isEmpty());
    // Only the code is emptied, as two stores may not share one. The name and the stop mark carry
    // over to the next record.
    EXPECT_TRUE(e.code->text().isEmpty());
    EXPECT_EQ(e.name->text(), QStringLiteral("连续"));
    EXPECT_TRUE(e.stop->isChecked());
    e.code->setText(QStringLiteral("E2"));
    e.suibtSaveClick();
    EXPECT_EQ(store(QStringLiteral("01000003")).value("storecode").toString(), QStringLiteral("E1"));
    const QVariantMap second = store(QStringLiteral("01000004"));
    EXPECT_EQ(second.value("storecode").toString(), QStringLiteral("E2"));
    EXPECT_EQ(second.value("storename").toString(), QStringLiteral("连续"));
    // The first record took stamp 8, so the second one gets 9.
    EXPECT_EQ(second.value("downlogno").toInt(), 9);

    // Without the organisation code no new row is started.
    session().strOrgDptNo.clear();
    messages.clear();
    EXPECT_FALSE(e.AddData());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("请先设置机构标志号！")});
}

TEST_F(RecordEditor, TableWithoutStampSavesPlainlyAndAnUnchangedRowSendsNothing)
{
    StoreEditor e;
    // The editor's widgets are bound to store columns, so these bindings are dropped before the
    // supplier columns take over. The stop box stays unbound.
    e.binder()->unbind(e.code);
    e.binder()->unbind(e.name);
    e.binder()->unbind(e.stop);
    e.binder()->bind(e.code, QStringLiteral("SupplierCode"));
    e.binder()->bind(e.name, QStringLiteral("SupplierName"));
    QSignalSpy saved(&e, &TfrmRootSet::baseInfoSaved);
    open(e, 1, QString(), QStringLiteral("JBSupplier"), QStringLiteral("SupplierNo"));
    e.code->setText(QStringLiteral("S1"));
    e.name->setText(QStringLiteral("供应商"));
    e.suibtSaveClick();
    EXPECT_EQ(saved.count(), 1);
    // The supplier gets 01000001 although the stores already use that key, so keys are numbered
    // for each table separately.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SupplierName FROM JBSupplier WHERE SupplierNo = '01000001'")).toString(),
              QStringLiteral("供应商"));

    open(e, 2, QStringLiteral("01000001"), QStringLiteral("JBSupplier"), QStringLiteral("SupplierNo"));
    // Clears the log, so the list below holds only what SaveRecord() writes.
    conn().exec(QStringLiteral("DELETE FROM XTUserLog"));
    e.SaveRecord();
    // The count stays at 1: saving an unchanged row sends no signal, yet the line for a finished
    // edit is still logged.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("修改完毕仓库编辑")});
}

TEST(BaseRecordRules, PlaceholderKeyQueryAndSortText)
{
    // The condition replaces %s where it stands, before ORDER BY. A query without the placeholder
    // is returned unchanged, and the condition is then not used.
    EXPECT_EQ(FillModuleSQL(QStringLiteral("SELECT * FROM T WHERE %s ORDER BY A"), QStringLiteral("1=1")),
              QStringLiteral("SELECT * FROM T WHERE 1=1 ORDER BY A"));
    EXPECT_EQ(FillModuleSQL(QStringLiteral("SELECT * FROM T"), QStringLiteral("1=1")), QStringLiteral("SELECT * FROM T"));
    // The key text with its quotes goes into the parameters as it is, and the SQL holds only the
    // name :RecordKey, so quotes in a key cannot end the condition.
    const RecordQuery edit = recordQuery(QStringLiteral("SELECT * FROM T WHERE 1=1"), QStringLiteral("TNo"),
                                         QStringLiteral("5' OR '1'='1"), RecordMode::Edit);
    EXPECT_EQ(edit.sql, QStringLiteral("SELECT * FROM T WHERE 1=1 And TNo = :RecordKey"));
    EXPECT_EQ(edit.params.value(QStringLiteral("RecordKey")).toString(), QStringLiteral("5' OR '1'='1"));
    // A new record asks for an empty result by adding 1=2 and needs no key.
    EXPECT_EQ(recordQuery(QStringLiteral("Q"), QStringLiteral("TNo"), QString(), RecordMode::New).sql,
              QStringLiteral("Q and 1=2"));
    // The flag marks descending order: false gives ASC and true gives DESC. No columns give an
    // empty text.
    EXPECT_EQ(sortTextOf({{QStringLiteral("A"), false}, {QStringLiteral("B"), true}}), QStringLiteral("A ASC,B DESC"));
    EXPECT_TRUE(sortTextOf({}).isEmpty());
    EXPECT_TRUE(isDownloadStampedTable(QStringLiteral("qtcashier")));
    EXPECT_FALSE(isDownloadStampedTable(QStringLiteral("QTSysSet")));
    // The client lists carry the visibility condition; other lists do not.
    const QString right = QStringLiteral(" X LIKE 'P1P' ");
    // Each part stands in its own parentheses, so an OR inside one cannot spread into the other.
    EXPECT_EQ(baseListCondition(QStringLiteral("frmClientInfo"), QStringLiteral("1=1"), right),
              QStringLiteral("(1=1) And ( X LIKE 'P1P' )"));
    EXPECT_EQ(baseListCondition(QStringLiteral("frmClientManage"), QStringLiteral("1=1"), right),
              QStringLiteral("(1=1) And ( X LIKE 'P1P' )"));
    EXPECT_EQ(baseListCondition(QStringLiteral("frmSupplierInfo"), QStringLiteral("1=1"), right), QStringLiteral("1=1"));
}
