#pragma once

#include "database/Schema.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/accounts/AccountCatalogue.h"
#include "foundation/accounts/AccountSetService.h"
#include "foundation/admin/AdminRoutines.h"
#include "tests/common/TestDb.h"
#include "tests/foundation/AdminTestSupport.h"

#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace tolvex::test {

// Drops a database the test made, without waiting for the server.
inline void dropAfterwards(const QString &name)
{
    try {
        dropDatabaseLater(name);
    } catch (const DbError &e) {
        ADD_FAILURE() << "cannot drop " << name.toStdString() << ": " << e.reason().toStdString();
    }
}

// A server with a catalogue of its own: the catalogue and the default
// account set get names private to the test, so that tests can share a
// PostgreSQL server. Every database made through `track` is dropped at the end.
class AccountSetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session() = Session{};
        setAccountSchemaBuilder(database::createAccountSchema);
        setShippedFilesFolder(QStringLiteral(TOLVEX_SHIPPED_DIR));
        catalogueName = uniqueDatabaseName(QStringLiteral("msdb"));
        setCatalogueDatabaseName(catalogueName);
        defaultDb = track(uniqueDatabaseName(QStringLiteral("VeDe")));
        setDefaultAccountDBName(defaultDb);
        QString why;
        ASSERT_TRUE(ConnectCatalogue(catalogue, serverName(), user(), password(), &why)) << why.toStdString();
        ASSERT_TRUE(EnsureCatalogueTable(catalogue));
    }

    void TearDown() override
    {
        catalogue.close();
        TDMFM::instance().closeAll();
        session() = Session{};
        for (const QString &name : std::as_const(databases))
            dropAfterwards(name);
        dropAfterwards(catalogueName);
        setCatalogueDatabaseName({});
        setDefaultAccountDBName({});
        setShippedFilesFolder({});
    }

    static QString user() { return serverParams().user; }
    static QString password() { return serverParams().password; }

    QString track(const QString &name)
    {
        databases << name;
        return name;
    }

    // A new account set from the empty books.
    QString makeAccountSet(const QString &accountName, const QString &prefix = QStringLiteral("books"))
    {
        const QString db = track(uniqueDatabaseName(prefix));
        EXPECT_TRUE(CreateAccountSet(catalogue, accountName, db, templateFile(false)));
        return db;
    }

    bool databaseExists(const QString &name)
    {
        return DataBaseExists(serverParams(), name);
    }

    int catalogueRows(const QString &where = QStringLiteral("1=1"))
    {
        return catalogue.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo WHERE ") + where).toInt();
    }

    // Opens the program's account-set connection on a database, as a log-in does.
    void openAsProgram(const QString &db)
    {
        auto conn = std::make_unique<Connection>();
        ConnectParams p = serverParams();
        p.database = db;
        ASSERT_TRUE(conn->open(p)) << conn->lastError().toStdString();
        conn->scalar(QStringLiteral("SELECT COUNT(*) FROM JBUser"));  // the program has read from it
        TDMFM::instance().adoptAccountConnection(std::move(conn));
    }

    TestHome home;
    MessageRecorder messages;
    Connection catalogue;
    QString catalogueName;
    QString defaultDb;
    QStringList databases;
};

} // namespace tolvex::test
