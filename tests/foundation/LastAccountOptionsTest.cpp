#include "foundation/accounts/AccountCatalogue.h"
#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/session/ConfigServer.h"
#include "foundation/session/Session.h"
#include "shared/Edition.h"
#include "tests/foundation/AccountSetTestSupport.h"
#include "tests/foundation/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// The options page of an account set numbered by a plain serial.
class LastAccountOptions : public test::AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open(catalogue.params()));
        TDMFM::instance().adoptCatalogueConnection(std::move(conn));
        session().strConfigFile = config.filePath(QStringLiteral("ConfigServer.ini"));
        ConfigServer(session().strConfigFile, Edition::Chinese).writeServerLogin(test::serverName(), user(), password());
        db = makeAccountSet(QStringLiteral("一号店"));
        catalogue.exec(QStringLiteral("UPDATE AccountInfo SET GetBillType = 1 WHERE lower(DBName) = lower(:db)"),
                       {{QStringLiteral("db"), db}});
        openAsProgram(db);
        session().strUserCode = QStringLiteral("system");
    }

    void storeLength(int length)
    {
        catalogue.exec(QStringLiteral("UPDATE AccountInfo SET OrderNoLength = :n WHERE lower(DBName) = lower(:db)"),
                       {{QStringLiteral("n"), length}, {QStringLiteral("db"), db}});
        GetAccountSet(AccountCatalogue(catalogue).accountByDBName(db));
    }

    int storedLength()
    {
        return catalogue
            .scalar(QStringLiteral("SELECT OrderNoLength FROM AccountInfo WHERE lower(DBName) = lower(:db)"),
                    {{QStringLiteral("db"), db}})
            .toInt();
    }

    // Opens the options, types `typed` into "流水号长度" (nothing typed when
    // empty) and presses "确定"; returns what the box showed on opening.
    int editLength(const QString &typed)
    {
        TfrmCreateAccount dialog(nullptr);
        dialog.setPageIndex(1);
        int shown = -1;
        test::ModalScript script;
        script.then(QStringLiteral("frmCreateAccount"), [&](QWidget *w) {
            QApplication::setActiveWindow(w);
            auto *length = w->findChild<QSpinBox *>(QStringLiteral("suiOrderNo"));
            shown = length->value();
            if (!typed.isEmpty()) {
                length->setFocus();
                length->selectAll();
                QTest::keyClicks(length, typed);
                QTest::keyClick(length, Qt::Key_Tab);
            }
            test::clickButton(w, "suibtSave");
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        return shown;
    }

    QTemporaryDir config;
    test::ScriptedMessages said;
    QString db;
};

} // namespace

// A stored length of 11 or 12 stays as it is through a save of the options,
// and a typed 12 is taken; the box goes no further than 12.
TEST_F(LastAccountOptions, SerialLengthUpToTwelveSurvivesTheOptions)
{
    for (const int stored : {11, 12}) {
        storeLength(stored);
        EXPECT_EQ(editLength(QString()), stored);
        EXPECT_EQ(storedLength(), stored);
        EXPECT_EQ(session().intOrderNoLength, stored);
    }
    storeLength(4);
    EXPECT_EQ(editLength(QStringLiteral("12")), 4);
    EXPECT_EQ(storedLength(), 12);
    EXPECT_EQ(session().intOrderNoLength, 12);
    // "13" is no length: the box keeps its last good value.
    editLength(QStringLiteral("13"));
    EXPECT_LE(storedLength(), 12);
    EXPECT_GE(storedLength(), 1);
}
