#pragma once

#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTemporaryDir;

namespace tolvex::database {

// The upgrade package of a release (Upgrade.dat): an SQLite file in the layout
// of the program's backups (BackupFile) under its own marker, holding the
// account set's system tables, its version rows (XTUpgrade, with the scripts
// of each step) and, as information rows, the kind of server its scripts are
// written for and the digest of the whole content taken when it was built.

extern const QString kUpgradePackageMarker;

// The tables a package holds, in the order they are written.
QStringList upgradePackageTables();

// One version row (XTUpgrade).
struct UpgradeStep
{
    int upgradeId = 0;
    Decimal version;
    QDateTime date;
    QString tableSql;       // tables and fields, batches separated by "GO" lines
    QString procViewSql;    // procedures and views
    QString description;
    bool hasScripts() const;
};

// Writes the package of the account set on `account` to `file` (replacing it
// only when complete). Throws DbError.
void writeUpgradePackage(Connection &account, const QString &file, const QString &programVersion);

// Why a package at `path` may not be used, or an empty text when it may. The
// package runs its scripts with the administrator's rights on the books, so
// nobody but root and the user running the program may have been able to
// place or change it: the file (links followed) must be a regular file owned
// by root or by this user and writable by nobody else; the folder holding it
// likewise; every folder above it must be owned by root or this user and be
// writable by nobody else unless it carries the sticky bit (like /tmp, whose
// entries only their owners may rename or remove). Writable by the group
// counts as writable by the owner alone where the group is the owner's
// private group (see isPrivateGroup), as systems with per-user groups make
// their users' folders.
QString untrustedPackageLocation(const QString &path);

// A group named after the user `owner`, being that user's primary group, with
// no further members.
bool isPrivateGroup(unsigned owner, unsigned gid);

// An opened package, checked before anything of it is used: its location
// (above), then a private copy is made and checked - the marker and the names
// of its tables and columns, each table's row count and digest and the digest
// of the whole content, every table of upgradePackageTables() present, and its
// version rows (at least one, each with a number and a version of at most two
// decimals, versions rising with the number). The copy is what is read
// afterwards, so the file cannot change between the check and the use.
class UpgradePackage
{
public:
    // Throws DbError with the reason when the package is missing or fails a check.
    explicit UpgradePackage(const QString &file);
    ~UpgradePackage();
    UpgradePackage(const UpgradePackage &) = delete;
    UpgradePackage &operator=(const UpgradePackage &) = delete;

    // A connection to the checked copy (embedded server).
    Connection &conn() { return *m_conn; }
    // The checked copy itself (for BackupFile::load with kUpgradePackageMarker).
    QString file() const { return m_file; }
    // The server the package's scripts are written for.
    ServerKind scriptServer() const { return m_scriptServer; }
    QString programVersion() const { return m_programVersion; }
    // Every version row, by version.
    const QList<UpgradeStep> &steps() const { return m_steps; }
    // The rows of a version above `version`, by version.
    QList<UpgradeStep> stepsAfter(const Decimal &version) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Connection> m_conn;
    QString m_file;
    ServerKind m_scriptServer = ServerKind::Embedded;
    QString m_programVersion;
    QList<UpgradeStep> m_steps;
};

// The highest version a package at `path` names, read without the checks of
// UpgradePackage and without running anything of it; nothing when the file is
// missing or its version rows cannot be read. It only decides whether a
// package is worth opening: whatever is applied comes from an UpgradePackage.
std::optional<Decimal> peekUpgradeVersion(const QString &path);

// The version rows of an account set (XTUpgrade), by version.
QList<UpgradeStep> readUpgradeSteps(Connection &conn);

} // namespace tolvex::database
