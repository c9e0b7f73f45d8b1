/*
 * Drives the version dialog and the upgrade builder through their widgets and compares the outcome
 * with the message texts and the rows in XTUpgrade. The keyboard helper works on a dialog the
 * first test shows itself, and in the second test it runs from a modal script while newUpgrade()
 * has the dialog open. loadWindowSeeds("upgrade") has to run before init() of a builder that is to
 * list rows, because the list's statement comes from those seeds. Session and home folder are
 * shared state that the tests set before they create the window.
 */
#include "database/Seed.h"
#include "foundation/admin/ui/UpgradeWindows.h"
#include "platform/AppPaths.h"
#include "platform/grid/DataGrid.h"
#include "tests/foundation/ModalScript.h"
#include "tests/foundation/ReportFixture.h"
#include "tests/foundation/RootFormsFixture.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvex;

namespace {

class UpgradeWindowsUi : public test::RootFormsDb
{
};

// Types a version into the dialog and goes on by keyboard: Enter to the date,
// Enter to the OK button, Space on it.
void typeVersionAndConfirm(QWidget *dialog, const QString &version)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtNewVersion"));
    // A failed ASSERT leaves this helper alone; the calling test carries on and then fails at its
    // own expectations.
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The dialog is filled several times in a row, so the old text must be selected for the keys
    // to replace it. Otherwise "x" after "5.3" would arrive as "5.3x".
    edit->selectAll();
    QTest::keyClicks(edit, version);
    // Keys go to whichever widget has the focus, so the Enter order itself is under test.
    // focusWidget() is null while no widget of the application has the focus, hence the wait for
    // activation in the first test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

} // namespace

TEST_F(UpgradeWindowsUi, VersionDialogTakesOnlyAHigherVersionByKeyboard)
{
    TfrmVesionInput w(nullptr, QStringLiteral("5.30"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("edtLastVersion"))->text(), QStringLiteral("5.30"));
    EXPECT_EQ(w.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->date(), QDate::currentDate());
    // Each value breaks another rule: 5.3 equals 5.30 as a number and so is not higher, "x" is no
    // number, and 5.301 is higher but has three decimals.
    for (const char *refused : {"5.3", "x", "5.301"}) {
        typeVersionAndConfirm(&w, QString::fromLatin1(refused));
        EXPECT_FALSE(w.blnSave) << refused;
        EXPECT_TRUE(w.isVisible());
    }
    typeVersionAndConfirm(&w, QStringLiteral("5.4"));
    EXPECT_TRUE(w.blnSave);
    EXPECT_EQ(w.fltVersion, *Decimal::parse(QStringLiteral("5.40")));
    EXPECT_EQ(w.dtDate, QDate::currentDate());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The full list is compared, so it also proves that each refusal spoke once and that accepting
    // 5.4 raised no message.
    EXPECT_EQ(messageTexts(), (QStringList{"本次版本号必须大于上一次版本号！", "版本号请输入数字！",
                                           "注意：版本号最多只能用2位小数表示"}));
}

TEST_F(UpgradeWindowsUi, BuilderAddsAVersionWithTheTempScriptsAndSavesIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString previousHome = AppPaths::home();
    AppPaths::setHome(home.path());
    ASSERT_TRUE(QDir().mkpath(AppPaths::tempFolder()));
    {
        // The block destroys the file object, which closes it and flushes the text to disk before
        // the window reads it.
        QFile f(QDir(AppPaths::tempFolder()).filePath(QStringLiteral("Table.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE TUpgE (A INTEGER)");
    }
    session().strCurDBName = conn().databaseName();
    loadWindowSeeds("upgrade");
    // Counted after the seeds are in, so that before + 1 holds however many versions they bring.
    const int before = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUpgrade")).toInt();

    TfrmCreateUpgrade w;
    ASSERT_TRUE(w.init());
    test::ModalScript script;
    // The script must be set up before newUpgrade(), which has the dialog open while it runs.
    // Version 9.5 lets the queries below find the new row by CurrVersion > 9.
    script.then(QStringLiteral("frmVesionInput"), [](QWidget *d) { typeVersionAndConfirm(d, QStringLiteral("9.5")); });
    w.newUpgrade();
    EXPECT_TRUE(script.finished()) << script.pending().join(',').toStdString();
    EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("memTableSQL"))->toPlainText(),
              QStringLiteral("CREATE TABLE TUpgE (A INTEGER)"));
    // The memos are read-only until "修改".
    EXPECT_TRUE(w.findChild<QPlainTextEdit *>(QStringLiteral("memDescription"))->isReadOnly());
    w.editRows();
    w.findChild<QPlainTextEdit *>(QStringLiteral("memDescription"))->setPlainText(QStringLiteral("说明"));
    EXPECT_TRUE(w.saveRows());
    EXPECT_EQ(messages.last().text, QStringLiteral("保存成功！"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUpgrade")).toInt(), before + 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Description FROM XTUpgrade WHERE CurrVersion > 9")).toString(),
              QStringLiteral("说明"));
    conn().exec(QStringLiteral("DELETE FROM XTUpgrade WHERE CurrVersion > 9"));
    // The temporary folder is deleted when the test ends, so the application paths must not keep
    // pointing at it.
    AppPaths::setHome(previousHome);
}

TEST_F(UpgradeWindowsUi, BuilderListsAndPrintsTheVersionsThroughWhatTheAccountSetShips)
{
    session().strCurDBName = conn().databaseName();
    conn().exec(QStringLiteral("DELETE FROM XTUpgrade"));
    // The ids run against the versions on purpose. Ordering by id would give 7.25, 3.5, 12 and
    // ordering as text would put 12 first; only numeric order gives 3.5, 7.25, 12.
    const struct { int id; const char *version; const char *date; } steps[] = {
        {1, "7.25", "2026-05-01"}, {2, "3.5", "2025-01-02"}, {3, "12", "2026-11-30"},
    };
    for (const auto &st : steps)
        conn().exec(QStringLiteral("INSERT INTO XTUpgrade (UpgradeID, CurrVersion, UpgradeDate) VALUES (:i, :v, :d)"),
                    {{"i", st.id}, {"v", Decimal::parse(QString::fromLatin1(st.version))->toVariant()},
                     {"d", QDate::fromString(QString::fromLatin1(st.date), Qt::ISODate).startOfDay()}});

    // Without the shipped statement the window says so and lists nothing.
    {
        TfrmCreateUpgrade w;
        // init() still returns true here: the lacking statement is reported by one message and
        // leaves an empty grid.
        ASSERT_TRUE(w.init());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("该模块没有SQL语句！"))) << messages[0].text.toStdString();
        EXPECT_EQ(w.suiDBGrid1()->rowCount(), 0);
    }

    loadWindowSeeds("upgrade");
    messages.clear();
    TfrmCreateUpgrade w;
    ASSERT_TRUE(w.init());
    EXPECT_EQ(messageTexts(), QStringList());
    // The columns are the metadata's, captions and order; the rows come by version.
    QStringList captions;
    for (const GridColumn &c : w.suiDBGrid1()->columns())
        if (c.visible)
            captions << c.caption;
    EXPECT_EQ(captions, QStringList({"升级日期", "版本号"}));
    QStringList versions;
    for (int r = 0; r < w.suiDBGrid1()->rowCount(); ++r)
        versions << w.suiDBGrid1()->displayText(r, QStringLiteral("CurrVersion"));
    ASSERT_EQ(versions.size(), 3);
    // Compared by its beginning because the number of decimals shown is not the point here; 3.5
    // and 3.50 both pass.
    EXPECT_TRUE(versions[0].startsWith(QStringLiteral("3.5"))) << versions.join(',').toStdString();
    EXPECT_TRUE(versions[1].startsWith(QStringLiteral("7.25"))) << versions.join(',').toStdString();
    EXPECT_TRUE(versions[2].startsWith(QStringLiteral("12"))) << versions.join(',').toStdString();

    // The print menu offers the shipped read-only template (no other one is
    // made), which prints the listed versions in their order.
    QStringList items;
    for (QAction *a : w.suiPrintMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), QStringLiteral("制作升级程序"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTReport WHERE ModuleNo = 'frmCreateUpgrade' "
                                           "AND IsDefault = 1")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTReport WHERE ModuleNo = 'frmCreateUpgrade'")).toInt(), 1);
    QTemporaryDir dir;
    test::PdfPrinter printer(dir.filePath(QStringLiteral("versions.pdf")));
    session().blnPrintPrivew = false;
    // The action's object name carries the report number after two leading characters, so mid(2)
    // cuts those off before the conversion.
    const int reportNo = w.suiPrintMenu()->actions().first()->objectName().mid(2).toInt();
    // Title and captions come first, then each row with its date before its version, which is the
    // column order checked above.
    test::expectPrintedInOrder(w, reportNo, printer,
                               {"制作升级程序", "升级日期", "版本号", "2025-01-02", "3.5", "2026-05-01", "7.25",
                                "2026-11-30", "12"});

    // Nothing listed: nothing to print.
    conn().exec(QStringLiteral("DELETE FROM XTUpgrade"));
    // The rows were deleted behind the window's back, so the list has to be read again before
    // CanPrint() can find it empty.
    w.IniForm();
    messages.clear();
    EXPECT_FALSE(w.CanPrint());
    EXPECT_EQ(messageTexts(), QStringList({"没有可打印的数据！"}));
}

