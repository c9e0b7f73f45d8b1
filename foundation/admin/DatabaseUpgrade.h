#pragma once

#include "database/UpgradePackage.h"
#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"

#include <QString>

#include <functional>

namespace tolvex {

// The data version of an account set moves to a release's version in a minor
// step (the same books: system tables, templates and scripts replaced inside
// one transaction) or, when the whole part of the version grows by one or
// more, in a major step (a new account set from the release's template, the
// books copied into it).
enum class UpgradeStepKind { Minor, Major };
UpgradeStepKind upgradeStepKind(const Decimal &current, const Decimal &newest);

// The package the program applies: Upgrade.dat in its home folder.
QString upgradePackageFile();

// The names of the account set the major step creates; empty when none was made.
struct NewAccountSet
{
    QString accountName;
    QString dbName;
};

// What the upgrade check works on. Empty members take the program's own:
// the open account set, the catalogue, the package file, the operator.
struct UpgradeContext
{
    Connection *account = nullptr;
    QString accountDbName;          // the open account set's database (catalogue row)
    Connection *catalogue = nullptr;
    QString packageFile;
    QString userCode;
    // The major step's new account set (the creation dialog on its first page).
    std::function<NewAccountSet()> createAccountSet;
    // The busy window: shows the text; an empty text closes it.
    std::function<void(const QString &text)> busy;
};

// The check after the log-in: 0 the upgrade failed, 1 nothing was done (no
// newer version, declined, or the operator is no administrator), 2 the
// upgrade completed. The package is opened and checked before any question;
// a package that cannot be used, or books without version rows, fail (0)
// with the reason shown.
int UpdateOldAccount(UpgradeContext context);

// The minor step alone, on a checked package: scripts, system tables and
// templates in one transaction on the account set; any failure rolls all of
// it back and is shown. 2 done, 0 failed.
int RunMinorUpgrade(Connection &account, database::UpgradePackage &package,
                    const QList<database::UpgradeStep> &newer, const std::function<void(const QString &)> &busy = {});

// Gives the new account set of a major step the catalogue options of the old
// one: costing, numbering (mode and length), organisation code and the till's
// flag (moved from the old row when it had it). One transaction; throws DbError.
void CarryAccountOptions(Connection &catalogue, const QString &oldDbName, const QString &newDbName);

} // namespace tolvex
