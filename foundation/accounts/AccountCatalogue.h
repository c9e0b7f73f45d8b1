#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tolvex {

struct Session;

// This program's edition number; it writes and lists only catalogue rows of it.
constexpr int kVersionFlag = 5;

// One row of the account-set catalogue (`AccountInfo`).
struct AccountRow
{
    int AccountNo = 0;
    QString AccountName;
    QString DBName;
    QString SqlPath;
    int PosFlag = 0;
    QVariantMap values; // every column, by the name the server reports
};

// Outcome of checking the names of a new account set.
struct AccountCheck
{
    bool ok = true;
    QString message;
    QString focus; // "suiedtAccountName" or "suiedtDBName"
};

// The catalogue of account sets. All values go to the statements as bound
// parameters.
class AccountCatalogue
{
public:
    explicit AccountCatalogue(Connection &catalogue) : m_conn(catalogue) {}

    // The validation of the "new account set" page; names are trimmed by the caller.
    AccountCheck CheckAccount(const QString &strAccountName, const QString &stDBName);

    // Inserts the row of a new account set; the first row of a server becomes
    // the till's (`PosFlag` 1), except in the English edition, which writes 0
    // into every new row. False when a name is empty.
    bool insetToAccount(const QString &strAccount, const QString &strDBName, const QString &strSqlPath);

    // Rows of this edition that are not hidden; with `hostedDBName` only that row.
    QList<AccountRow> listAccounts(const QString &hostedDBName = {});
    AccountRow accountByNo(int accountNo);
    AccountRow accountByDBName(const QString &dbName);
    bool hasRowOfThisEdition();
    bool nameOrDatabaseTaken(const QString &accountName, const QString &dbName);

    // Another row than `exceptAccountNo` that is the till's.
    bool otherPosAccountExists(int exceptAccountNo);
    // Saves the options of one row (the page of the options dialog).
    void saveOptions(int accountNo, const QVariantMap &options);

    void setHidden(int accountNo);
    void showAll();
    void DeleteMSDBRecord(int intAccount);

private:
    AccountRow rowFrom(QSqlQuery &q);
    Connection &m_conn;
};

} // namespace tolvex

namespace tolvex {
// Copies the options of a catalogue row into the run-time state: at the choice
// of an account set (all options) and after its options are saved (all but
// the use of operator messages, which keeps its log-in value).
void GetAccountSet(const AccountRow &row);
// The same into a state prepared aside (a switch in progress).
void GetAccountSet(const AccountRow &row, Session &target);
void LoadAccountOptions(const AccountRow &row);
} // namespace tolvex
