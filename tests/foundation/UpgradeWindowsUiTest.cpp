#include "foundation/admin/ui/UpgradeWindows.h"
#include "platform/AppPaths.h"
#include "tests/foundation/ModalScript.h"
#include "tests/foundation/RootFormsFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, version);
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
        QFile f(QDir(AppPaths::tempFolder()).filePath(QStringLiteral("Table.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE TUpgE (A INTEGER)");
    }
    session().strCurDBName = conn().databaseName();
    const int before = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUpgrade")).toInt();

    TfrmCreateUpgrade w;
    ASSERT_TRUE(w.init());
    test::ModalScript script;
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
    AppPaths::setHome(previousHome);
}
