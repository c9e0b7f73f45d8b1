/*
 * Brings an account set up to the version an upgrade package offers. UpdateOldAccount compares the
 * newest version row of the books with the package, asks the operator and then takes one of two
 * paths. Within the same whole version number the books are changed in place by RunMinorUpgrade. A
 * higher whole number goes to runMajorUpgrade, which copies the books into a newly created account
 * set and moves the catalogue options there with CarryAccountOptions. The paths share
 * UpgradeContext and the result codes: 2 upgraded, 1 nothing done and no error, 0 failed.
 */
#include "foundation/admin/DatabaseUpgrade.h"

#include "foundation/admin/AdminRoutines.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/AppPaths.h"
#include "platform/db/BackupFile.h"
#include "platform/db/DatabaseServer.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tolvex {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("DatabaseUpgrade", text); }

void infoBox(const QString &text)
{
    showMessage(MessageIcon::Information, tr("提示"), text);
}

void errorBox(const QString &text)
{
    showMessage(MessageIcon::Critical, tr("错误"), text);
}

QString serverName(ServerKind kind)
{
    return kind == ServerKind::Postgres ? tr("PostgreSQL 服务器") : tr("本机数据库");
}

// The system tables the minor step replaces from the package (the templates
// are merged instead; the bill counters and field settings stay the books').
QStringList replacedTables()
{
    // XTUpgrade has to stay in this list: the books' version is judged by those rows, so without
    // them the same upgrade would be offered again at the next check.
    return {QStringLiteral("XTFCondition"), QStringLiteral("XTFConditionE"), QStringLiteral("XTModuleGroup"),
            QStringLiteral("XTModuleGroupE"), QStringLiteral("XTSysRight"),  QStringLiteral("XTGroupRight"),
            QStringLiteral("XTModule"),      QStringLiteral("XTModuleE"),     QStringLiteral("XTSqlData"),
            QStringLiteral("XTSqlField"),    QStringLiteral("XTSqlDataE"),    QStringLiteral("XTSqlFieldE"),
            QStringLiteral("XTTables"),      QStringLiteral("XTUpgrade")};
}

// Writes a step's script to Temp/<name> and runs it; false when it failed (the
// script runner has shown the statement and the database's reason).
bool runScript(Connection &conn, const QString &script, const QString &name)
{
    // A step may bring only one of its two scripts; a blank one counts as done.
    if (script.trimmed().isEmpty())
        return true;
    QString why;
    if (!makePrivateFolder(AppPaths::tempFolder(), &why))
        throw DbError(why);
    const QString file = QDir(AppPaths::tempFolder()).filePath(name);
    QSaveFile out(file);
    // QSaveFile puts the file in place only on commit, so ExecSQLFile cannot meet a half-written
    // script. Steps share the file name, each overwriting the one before. A file that cannot be
    // written throws, while a failing script returns false and leaves the message to the caller.
    if (!out.open(QIODevice::WriteOnly) || out.write(script.toUtf8()) < 0 || !out.commit())
        throw DbError(tr("无法写入文件%1：%2").arg(QDir::toNativeSeparators(file), out.errorString()));
    return ExecSQLFile(conn, file);
}

// Sends the empty text, which ends the busy display, on every way out of the scope. It holds a
// reference, so the callback must outlive it.
struct BusyCloser
{
    const std::function<void(const QString &)> &busy;
    ~BusyCloser()
    {
        if (busy)
            busy(QString());
    }
};

int runMajorUpgrade(UpgradeContext &ctx)
{
    infoBox(tr("系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中.\r\n 升级后请使用新帐套！"));
    // A missing callback is treated like a cancelled dialog: both give an empty database name and
    // end the upgrade before anything needs undoing.
    const NewAccountSet made = ctx.createAccountSet ? ctx.createAccountSet() : NewAccountSet{};
    if (made.dbName.trimmed().isEmpty()) {
        errorBox(tr("未创建升级帐套！"));
        return 0;
    }
    Connection &catalogue = ctx.catalogue ? *ctx.catalogue : TDMFM::instance().catalogue();
    // Only the server part of the catalogue's parameters is wanted here; the new database's name
    // is put in when the target is opened.
    ConnectParams server = catalogue.params();
    server.database.clear();
    server.createIfMissing = false;

    QString reason;
    {
        // The inner block ends the target connection before the clean-up below, since a server
        // such as PostgreSQL refuses to drop a database that still has connections.
        Connection target;
        if (ctx.busy)
            ctx.busy(tr("正在升级数据库......"));
        if (!target.open(DatabaseServer::databaseParams(server, made.dbName))) {
            reason = tr("与新建数据库连接失败，请检查系统连接设置！") + QLatin1Char('\n') + target.lastError();
        } else {
            try {
                if (ctx.busy)
                    ctx.busy(tr("正在将数据从旧帐套中导入新帐套，这可能要花几分钟时间......"));
                CopyOldAccountData(*ctx.account, target);
                target.close();
                // The new books carry the old catalogue options only once they
                // hold the old books.
                CarryAccountOptions(catalogue, ctx.accountDbName, made.dbName);
                return 2;
            } catch (const Error &e) {
                // A failure in CarryAccountOptions lands here too, so the new account set is
                // dropped even when its data was already copied.
                reason = e.text();
            }
        }
    }
    if (ctx.busy)
        ctx.busy(QString());
    infoBox(tr("升级失败！失败原因：") + reason);
    try {
        // The database goes first and its catalogue row second: if the drop throws, the row stays
        // and the leftover account set can still be found in the catalogue.
        DropDataBase(server, made.dbName);
        catalogue.exec(QStringLiteral("DELETE FROM AccountInfo WHERE AccountName = :name"),
                       {{QStringLiteral("name"), made.accountName}});
    } catch (const Error &e) {
        infoBox(tr("删除新建升级帐套时失败！可能有人正在使用该帐套！") + QLatin1Char('\n') + e.text());
    }
    return 0;
}

} // namespace

UpgradeStepKind upgradeStepKind(const Decimal &current, const Decimal &newest)
{
    // Whole parts of positive versions: 5.90 -> 5, 6.10 -> 6.
    const qint64 scale = Decimal(1).raw();
    const qint64 from = current.raw() / scale;
    const qint64 to = newest.raw() / scale;
    // Only the whole parts count: 5.10 to 5.90 gives 5 - 5 = 0, a minor step, while 5.90 to 6.00
    // gives 6 - 5 = 1, a major one.
    return to - from >= 1 ? UpgradeStepKind::Major : UpgradeStepKind::Minor;
}

QString upgradePackageFile()
{
    return AppPaths::file(QStringLiteral("Upgrade.dat"));
}

// Handles its own Errors, telling the operator the reason and returning 0. The commit is reached
// only when every script, the system rows and the templates have gone through.
int RunMinorUpgrade(Connection &account, database::UpgradePackage &package,
                    const QList<database::UpgradeStep> &newer, const std::function<void(const QString &)> &busy)
{
    const auto show = [&](const QString &text) {
        if (busy)
            busy(text);
    };
    try {
        Transaction tx(account);
        // The structure first, so that the system rows find every column
        // they bring.
        show(tr("正在升级数据库的表结构、存储过程和视图......."));
        // The table scripts of all steps run before any rows are loaded, because the package holds
        // one set of rows, not one per step.
        for (const database::UpgradeStep &step : newer) {
            if (!runScript(account, step.tableSql, QStringLiteral("Table.txt")))
                throw DbError(tr("升级表结构时发生错误！"));
        }
        show(tr("正在升级数据库的系统数据......"));
        // The account set's version rows become the package's.
        BackupFile::load(package.file(), account, database::kUpgradePackageMarker, replacedTables());
        // Templates the operator changed stay; new ones are added.
        MergeReports(package.conn(), account);
        show(tr("正在升级数据库的表结构、存储过程和视图......."));
        // A second pass over the steps, so that procedures and views are built when the tables of
        // even the last step are complete.
        for (const database::UpgradeStep &step : newer) {
            if (!runScript(account, step.procViewSql, QStringLiteral("ProcedureView.txt")))
                throw DbError(tr("升级存储过程和视图时发生错误！"));
        }
        tx.commit();
        return 2;
    } catch (const Error &e) {
        // The busy display is closed before the message box waits for the operator.
        show(QString());
        infoBox(tr("升级失败！失败原因：") + e.text());
    }
    return 0;
}

// Copies the options from the old database's catalogue row to the new one's, matching names
// without regard to case. Both rows must exist already, otherwise it throws before the commit.
void CarryAccountOptions(Connection &catalogue, const QString &oldDbName, const QString &newDbName)
{
    Transaction tx(catalogue);
    const QVariantMap oldDb{{QStringLiteral("db"), oldDbName}};
    QSqlQuery q = catalogue.exec(QStringLiteral("SELECT StorageCountType, GetBillType, OrderNoLength, OrgDptNo, "
                                                "COALESCE(PosFlag, 0) FROM AccountInfo WHERE lower(DBName) = lower(:db)"),
                                 oldDb);
    if (!q.next())
        throw DbError(tr("帐套目录中没有数据库%1的帐套").arg(oldDbName));
    QVariantMap values{{QStringLiteral("db"), newDbName},
                       {QStringLiteral("cost"), q.value(0)},
                       {QStringLiteral("billType"), q.value(1)},
                       {QStringLiteral("length"), q.value(2)},
                       {QStringLiteral("org"), q.value(3)},
                       {QStringLiteral("pos"), q.value(4).toInt()}};
    // The values were copied out above because a finished query no longer gives them; finishing
    // releases the result before the same connection updates the table.
    q.finish();
    // One till account set per server: the flag moves.
    if (values.value(QStringLiteral("pos")).toInt() == 1)
        catalogue.exec(QStringLiteral("UPDATE AccountInfo SET PosFlag = 0 WHERE lower(DBName) = lower(:db)"), oldDb);
    // With an old PosFlag of 1 the old row is now 0 and this sets the new one to 1; with 0 the old
    // row was left alone. Exactly one row must change, or the throw skips the commit for both
    // updates.
    const int changed = catalogue.execUpdate(
        QStringLiteral("UPDATE AccountInfo SET StorageCountType = :cost, GetBillType = :billType, "
                       "OrderNoLength = :length, OrgDptNo = :org, PosFlag = :pos WHERE lower(DBName) = lower(:db)"),
        values);
    if (changed != 1)
        throw DbError(tr("帐套目录中没有数据库%1的帐套").arg(newDbName));
    tx.commit();
}

// The context is taken by value, so the defaults filled in here do not reach the caller.
int UpdateOldAccount(UpgradeContext ctx)
{
    if (!ctx.account)
        ctx.account = &mainConnection();
    if (ctx.accountDbName.isEmpty())
        ctx.accountDbName = session().strCurDBName.isEmpty() ? ctx.account->databaseName() : session().strCurDBName;
    if (ctx.packageFile.isEmpty())
        ctx.packageFile = upgradePackageFile();
    if (ctx.userCode.isEmpty())
        ctx.userCode = session().strUserCode;
    const BusyCloser closer{ctx.busy};
    Connection &account = *ctx.account;
    try {
        const QList<database::UpgradeStep> own = database::readUpgradeSteps(account);
        if (own.isEmpty())
            throw DbError(tr("帐套中没有版本记录（XTUpgrade），无法判断帐套的版本"));
        // The last step is taken as the current version, so the list has to be in ascending order;
        // the same holds for the package's newer steps below.
        const Decimal current = own.last().version;
        // The package is checked (its location, its digests) only when it
        // offers something newer: a release whose books are current starts
        // whatever folder its package lies in.
        const std::optional<Decimal> offered = database::peekUpgradeVersion(ctx.packageFile);
        // Books at 6.10 with 6.10 offered stop here. When no version could be peeked, the check
        // goes on to the full package instead of ending.
        if (offered && !(current < *offered))
            return 1;
        database::UpgradePackage package(ctx.packageFile);
        const QList<database::UpgradeStep> newer = package.stepsAfter(current);
        // Besides ending the check, this keeps last() below from being called on an empty list.
        if (newer.isEmpty())
            return 1;
        const UpgradeStepKind kind = upgradeStepKind(current, newer.last().version);
        // Only the minor path runs the package's scripts, so the server kind matters only there,
        // and only if some newer step has a script. Steps without any pass on either server.
        if (kind == UpgradeStepKind::Minor && package.scriptServer() != account.kind()) {
            for (const database::UpgradeStep &step : newer) {
                if (step.hasScripts())
                    throw DbError(tr("升级文件中的SQL脚本是为%1编写的，本帐套在%2上，不能使用该升级文件")
                                      .arg(serverName(package.scriptServer()), serverName(account.kind())));
            }
        }
        if (!AskYesNo(tr("系统检测到新版本，将升级到新版本。\r\n 强烈建议您升级前先备份该帐套数据！\r\n是否需要升级？"),
                      tr("提示")))
            return 1;
        // The right is checked after the question but before either path starts, so a refused user
        // leaves the books untouched.
        if (!IsAdminUser(account, ctx.userCode)) {
            infoBox(tr("对不起，只有系统管理员才可以升级！"));
            return 1;
        }
        if (kind == UpgradeStepKind::Major)
            return runMajorUpgrade(ctx);
        return RunMinorUpgrade(account, package, newer, ctx.busy);
    } catch (const Error &e) {
        // Reached by errors of the checks above and by those runMajorUpgrade does not catch
        // itself, such as one thrown while the new account set is created.
        errorBox(tr("升级检查失败！原因：") + e.text());
    }
    return 0;
}

} // namespace tolvex
