#pragma once

#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tolvex {

class Connection;

// The rules of the upgrade builder: the account set's version rows kept in a
// data set until saved, a new version with the scripts of the Temp folder, and
// the package with the template built from the open account set (an export
// of its system tables and a backup: no server is stopped and no file of a
// running server is copied).
class UpgradeBuilder
{
public:
    // The named statement of the version list (XTSqlData); its condition
    // stands at its "%s".
    static QString dataNo();

    explicit UpgradeBuilder(Connection &account, const QString &dbName);

    // The version rows (all, by version).
    DataSet &steps() { return m_steps; }
    // Lists the rows through the named statement filled with "1=1". Throws
    // Error when the account set lacks the statement, DbError when it fails.
    void open();
    // The account set's data version (GetCurrVersion), "" without rows.
    QString lastVersion();

    // The version dialog's check of a typed version against the last one: an
    // empty text when it is accepted (the value in `version`), else the message.
    static QString checkVersion(const QString &text, const QString &lastVersion, Decimal *version = nullptr);

    // "新升级": a row with the next UpgradeID, the version and the date, and
    // Temp/Table.txt, Temp/ProcedureView.txt and Temp/Description.txt loaded
    // into TableSQL, ProceViewSQL and Description (missing files as empty).
    // Kept in the data set until saved.
    void addStep(const Decimal &version, const QDate &date);
    // "删除": the current row (kept until saved).
    void deleteCurrent();
    // "保存": writes the pending rows in one transaction; throws Error.
    void save();
    bool hasPendingChanges() const;

    // "开始制作升级程序" after the questions: exports the package to
    // Upgrade.dat, backs the account set up to Data/Kalb.dat and fills Pack/
    // (Upgrade.dat, the program, Data/Kalb.dat), all in the home folder.
    // `status` hears the texts of the steps and a progress from 0 to 100.
    // Failures are shown; false when the package was not completed.
    bool build(const std::function<void(const QString &text, int progress)> &status = {});

    // The program file copied into Pack/ (default: the running program).
    void setProgramFile(const QString &file) { m_programFile = file; }

    // Where the builder writes.
    static QString packageFile();
    static QString packFolder();

private:
    Connection &m_conn;
    QString m_dbName;
    DataSet m_steps;
    QString m_programFile;
};

} // namespace tolvex
