#pragma once

#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "tests/common/TestDb.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tolvex::pos::test {

// The till's server side on the test server: a catalogue naming one account
// set as the till's, made once per test program, and a fresh home folder
// with an empty local store for every test.
class TillServer
{
public:
    static TillServer &instance();
    QString catalogue;
    QString account;
    // Empties the till's tables of the account set.
    void clearTillTables();
    Connection &conn();

private:
    TillServer();
    Connection m_conn;
};

class TillTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Goes online on the test server's till account set.
    bool goOnline();
    QString iniFile() const { return till().strQTIniFile; }
    Connection &server() { return TillServer::instance().conn(); }
    Connection &local() { return dm().conClient; }
    // A shop with its store on the server (and optionally the local store).
    void addShop(Connection &c, const QString &shopNo, const QString &code, const QString &name,
                 const QString &storeNo = QStringLiteral("S01"), int isRegist = 0);
    // A cashier with a hashed password and rights.
    void addCashier(Connection &c, const QString &cashierNo, const QString &code, const QString &shopNo,
                    const QString &password, const QList<int> &rights);

    std::unique_ptr<QTemporaryDir> home;
    std::shared_ptr<RecordingPrompts> shown;
};

// Runs one disabled test of this program in a process of its own (a second
// till, a till to be killed), with more environment values.
std::unique_ptr<QProcess> startChildTest(const QString &test, const QList<QPair<QString, QString>> &environment);
// Reads the child's output into `out` until it holds `word`; false when the
// child ended or the time ran out first.
bool waitForChildWord(QProcess &child, QByteArray &out, const QByteArray &word, int milliseconds = 30000);

} // namespace tolvex::pos::test
