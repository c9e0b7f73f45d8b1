#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <functional>

namespace tolvex {

// What a system rebuild keeps besides the system tables.
struct RebuildOptions
{
    bool keepBase = false;    // base data (balances and counters reset)
    bool keepOpening = false; // with base data: opening balances and audited opening stock
    bool keepOperators = false;
    // The password of the administrator written when operators are not kept;
    // it may not be empty.
    QString adminPassword;
};

// Empties an account set of its business data in one transaction, level by
// level of XTTables (higher levels first), keeping what the options say, and
// writes the default rows again. Acting for the logged-in operator
// (`actingCode` / `actingName`, written to the operator log).
class SystemRebuild
{
public:
    SystemRebuild(Connection &account, const QString &actingCode, const QString &actingName)
        : m_conn(account), m_actingCode(actingCode), m_actingName(actingName) {}

    // The empty-books template whose code lists are copied back when base data
    // is not kept (a backup file of the program's format).
    void setTemplateFile(const QString &file) { m_template = file; }
    // Called when the account set's organisation row was recreated (base data
    // not kept), inside the transaction, with the connection: it writes the
    // organisation code where the program keeps it (catalogue, run-time state).
    void setOrganHook(std::function<void(Connection &)> hook) { m_organHook = std::move(hook); }
    // Progress 0..100.
    void setProgress(std::function<void(int)> progress) { m_progress = std::move(progress); }

    // Runs the rebuild. Refusals throw Error (Refused: not an administrator;
    // Validation: no administrator password); any failure rolls everything
    // back and throws the database's error.
    void run(const RebuildOptions &options);

private:
    void clearLevels(const RebuildOptions &o);
    void resetKeptBase(bool keepOpening);
    void repostOpeningStock();
    void step(int percent);

    Connection &m_conn;
    QString m_actingCode;
    QString m_actingName;
    QString m_template;
    std::function<void(Connection &)> m_organHook;
    std::function<void(int)> m_progress;
    int m_percent = 0;
};

} // namespace tolvex
