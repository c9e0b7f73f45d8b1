/*
 * Finds or makes the catalogue database, and creates and deletes account sets, each being a
 * database plus its AccountInfo row. ConnectCatalogue comes first; CreateDemoAccount then makes
 * sure of the table and adds the default set if this edition has none. CreateAccountSet makes the
 * database before the row and tries to drop it again if a later step fails, while DeleteAccountSet
 * drops the database before the row. Three strings shared by the functions override the catalogue
 * name, the default database name and the shipped-files folder, so they must be set before the
 * calls that use them.
 */
#include "foundation/accounts/AccountSetService.h"

#include "database/DatabaseResources.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/routines/IniRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/AppPaths.h"
#include "shared/Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tolvex {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("AccountSetService", text); }

const QString kDefaultCatalogue = QStringLiteral("MSDB");

// An empty string in any of these three means that no override is set and the built-in choice
// applies.
QString g_catalogueName;
QString g_defaultDBName;
QString g_shippedFolder;

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Copies the connection's parameters without its database, so that callers can name another one on
// the same server. createIfMissing is cleared so that the copy does not carry over a request to
// create what it opens.
ConnectParams serverOf(const Connection &conn)
{
    ConnectParams p = conn.params();
    p.database.clear();
    p.createIfMissing = false;
    return p;
}

// The order is the search priority of shippedFile: the override if set, then the home folder, then
// the program's own folder.
QStringList shippedFolders()
{
    QStringList folders;
    if (!g_shippedFolder.isEmpty())
        folders << g_shippedFolder;
    folders << AppPaths::home();
    const QString exe = QCoreApplication::applicationDirPath();
    if (!exe.isEmpty())
        folders << exe;
    return folders;
}

} // namespace

// ---------------------------------------------------------------------------

QString catalogueDatabaseName() { return g_catalogueName.isEmpty() ? kDefaultCatalogue : g_catalogueName; }
void setCatalogueDatabaseName(const QString &name) { g_catalogueName = name.trimmed(); }

// Without an override the edition number is appended, so kVersionFlag 5 gives "VeDe5".
QString defaultAccountDBName()
{
    return g_defaultDBName.isEmpty() ? QStringLiteral("VeDe%1").arg(kVersionFlag) : g_defaultDBName;
}

void setDefaultAccountDBName(const QString &name) { g_defaultDBName = name.trimmed(); }

QString defaultAccountName()
{
    QString edition;
    GetEditionName(kVersionFlag, edition);
    return edition + tr("(默认帐套)");
}

void setShippedFilesFolder(const QString &folder) { g_shippedFolder = folder; }
QString shippedFilesFolder() { return g_shippedFolder; }

// Backslashes are turned first, so "Data\yszt.dat" is looked up as "Data/yszt.dat" in each folder,
// and the first regular file wins. If none has it, the returned path may not exist, so callers
// must test it before use.
QString shippedFile(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &folder : shippedFolders()) {
        const QString path = QDir(folder).filePath(rel);
        if (QFileInfo(path).isFile())
            return path;
    }
    return AppPaths::file(rel);
}

QString templateFile(bool demonstration)
{
    return shippedFile(demonstration ? QStringLiteral("Data/yszt.dat") : QStringLiteral("Data/Kalb.dat"));
}

// A script file on disk takes precedence over the built-in one. The resources are initialised
// before the built-in path is handed out, so that the caller can open it.
QString catalogueScriptFile(ServerKind kind)
{
    const QString name = kind == ServerKind::Postgres ? QStringLiteral("account.pg.mis") : QStringLiteral("account.mis");
    const QString file = shippedFile(name);
    if (QFileInfo(file).isFile())
        return file;
    database::initDatabaseResources();
    return database::catalogueScriptResource(Dialect(kind));
}

// ---------------------------------------------------------------------------

bool ConnectCatalogue(Connection &conn, const QString &server, const QString &user, const QString &password,
                      QString *reason, QString *hostedDBName)
{
    // There are up to three stages: open the catalogue directly, then connect without a database
    // to see whether the server answers, then create the catalogue and connect again. The last two
    // run only if the first failed because the database was missing.
    const QString name = catalogueDatabaseName();
    QString why;
    try {
        const bool opened = ConnectServer(conn, server, user, name, password);
        // The look-up of a hosted service names the customer's database.
        const QString hosted = hostedDatabaseName();
        // With an out parameter the session stays untouched, so a caller can try another server
        // without disturbing the current state. The name is passed on even when the open failed.
        if (hostedDBName)
            *hostedDBName = hosted;
        else
            session().strHostedDBName = hosted;
        if (opened) {
            if (hosted.isEmpty() || sameName(conn.databaseName(), name))
                return true;
            // A hosted customer: the catalogue of the hosting server.
            ConnectParams p = conn.params();
            // Only the database name changes; server and credentials stay those of the connection
            // that was just opened.
            p.database = name;
            if (conn.open(p))
                return true;
            if (reason)
                *reason = conn.lastError();
            conn.close();
            return false;
        }
        why = conn.lastError();
        // Only a server that answered that the catalogue is missing is asked
        // again (to make it); one that did not answer has already used up
        // its time-out once.
        if (!conn.lastOpenMissedDatabase()) {
            if (reason)
                *reason = why;
            return false;
        }
        ConnectParams params;
        {
            // The probe lives only in this block. Its parameters are copied out first, so it is
            // gone before the database is created.
            Connection probe;
            if (!ConnectServer(probe, server, user, QString(), password)) {
                if (reason)
                    *reason = probe.lastError().isEmpty() ? why : probe.lastError();
                return false;
            }
            params = serverOf(probe);
        }
        // If the database does exist by now, nothing is created and the first open error is
        // reported below.
        if (!DataBaseExists(params, name)) {
            CreateDataBase(params, name);
            if (ConnectServer(conn, server, user, name, password))
                return true;
        }
        // Holds the error of the first open, or that of the second if the catalogue was created
        // but could not be opened.
        why = conn.lastError();
    } catch (const DbError &e) {
        why = e.reason();
    }
    conn.close();
    if (reason)
        *reason = why;
    return false;
}

// The script runs only when the table is absent, so existing rows are not touched. A failed
// look-up is shown to the user and returns false instead of being taken for a missing table.
bool EnsureCatalogueTable(Connection &catalogue)
{
    try {
        if (ObjectExists(catalogue, QString(), QStringLiteral("ACCountInfo")))
            return true;
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason());
        return false;
    }
    return ExecSQLFile(catalogue, catalogueScriptFile(catalogue.kind()));
}

// ---------------------------------------------------------------------------

DemoAccountOutcome CreateDemoAccount(Connection &catalogue, const CreationFeedback &feedback)
{
    // Records that the begin stage was passed, so the handler calls end only for feedback that was
    // started.
    bool begun = false;
    try {
        if (!EnsureCatalogueTable(catalogue))
            return DemoAccountOutcome::Failed;
        AccountCatalogue cat(catalogue);
        // Hidden rows count as well, so hiding the last account set does not bring the default one
        // back.
        if (cat.hasRowOfThisEdition())
            return DemoAccountOutcome::Present;
        const QString dbName = defaultAccountDBName();
        const QString accountName = defaultAccountName();
        // Reached only without a row of this edition, so a match here belongs to another edition's
        // row. It is reported as Present and nothing is made.
        if (cat.nameOrDatabaseTaken(accountName, dbName))
            return DemoAccountOutcome::Present;
        // The template is tested before begin is called, so a missing one ends quietly with no
        // progress message shown.
        const QString tpl = templateFile(false);
        if (!QFileInfo(tpl).isFile())
            return DemoAccountOutcome::NoTemplate;

        if (feedback.begin)
            feedback.begin(tr("正在创建默认帐套，请销候......"));
        begun = true;
        const bool made = CreateAccountSet(catalogue, accountName, dbName, tpl, QString(), feedback.step);
        if (feedback.end)
            feedback.end();
        return made ? DemoAccountOutcome::Created : DemoAccountOutcome::Failed;
    } catch (const DbError &e) {
        if (begun && feedback.end)
            feedback.end();
        ShowErrorMsg(tr("创建默认帐套！原因：") + e.reason());
        return DemoAccountOutcome::Failed;
    }
}

// Postgres has no folder to record. Otherwise the absolute data folder gets a closing slash, as in
// "/srv/books" becoming "/srv/books/".
QString accountSqlPath(const Connection &catalogue)
{
    if (catalogue.isPostgres())
        return {};
    return QDir(catalogue.params().dataFolder).absolutePath() + QLatin1Char('/');
}

bool CreateAccountSet(Connection &catalogue, const QString &accountName, const QString &dbName,
                      const QString &templateFile, const QString &attachFile, const std::function<void(int)> &step)
{
    // Refusals throw, while a restore or attach that fails returns false, so callers have to
    // handle both. The name is checked first because it goes on to name a database.
    if (!isValidDatabaseName(dbName))
        throw DbError(tr("数据库名称不合法：%1").arg(dbName));
    const ConnectParams server = serverOf(catalogue);
    // An account set is never made over a database that is already there,
    // whether or not the catalogue knows it.
    if (sameName(dbName, catalogueDatabaseName()) || DataBaseExists(server, dbName))
        throw DbError(tr("数据库%1已经存在").arg(dbName));

    // An empty attachFile selects restoring from the template; otherwise the given file is
    // attached and the template is not read.
    const bool made = attachFile.isEmpty() ? RestoreDataBase(templateFile, dbName, server)
                                           : AttachDataBase(catalogue, attachFile, dbName);
    if (!made)
        return false;
    if (step)
        step(20);

    // From here on the new database exists, so a DbError in this block must lead to the drop
    // below; otherwise a database without a row would stay behind and block the name.
    try {
        // The templates are built with the Chinese rows; the English edition
        // puts its own over them (names, code lists, print templates).
        if (attachFile.isEmpty() && currentEdition() == Edition::English) {
            // This connection ends with its block, also when an exception leaves it, so it does
            // not hold the database open during a later drop. Attached files skip this step and
            // keep their own rows.
            Connection books;
            ConnectParams p = server;
            p.database = dbName;
            if (!books.open(p))
                throw DbError(books.lastError());
            database::writeEditionRows(books);
        }
        // A false result means an empty name. It is turned into an exception so that it takes the
        // same path to the drop.
        if (!AccountCatalogue(catalogue).insetToAccount(accountName, dbName, accountSqlPath(catalogue)))
            throw DbError(tr("帐套名称和数据库名称不能为空"));
        // Books made from the demonstration template are marked as such; the
        // till tells demonstration books by this flag, never by their name.
        if (!templateFile.isEmpty() && QFileInfo(templateFile) == QFileInfo(::tolvex::templateFile(true)))
            catalogue.exec(QStringLiteral("UPDATE AccountInfo SET DemoFlag = 1 WHERE DBName = :db"),
                           {{QStringLiteral("db"), dbName}});
    } catch (const DbError &e) {
        // The row is missing: the new database goes again.
        QString reason = e.reason();
        // A failing drop must not hide the first error, so its reason is added on a new line and
        // the original one stays in front.
        try {
            DropDataBase(server, dbName);
        } catch (const DbError &dropped) {
            reason += QLatin1Char('\n') + dropped.reason();
        }
        throw DbError(reason);
    }
    if (step)
        step(50);
    return true;
}

// Returns the first *.db file, by name, that no catalogue row knows, or an empty string. With
// catalogue MSDB, a row VeDe5 and the files MSDB.db, VeDe5.db and books2.db, the result is
// books2.db.
QString attachableDatabaseFile(Connection &catalogue)
{
    if (catalogue.isPostgres())
        return {};
    // The catalogue's own file lies in the same folder and has no row, so its name is entered by
    // hand. Names are kept in lower case to match the test below.
    QSet<QString> known{catalogueDatabaseName().toLower()};
    QSqlQuery q = catalogue.exec(QStringLiteral("SELECT DBName FROM AccountInfo"));
    while (q.next())
        known.insert(q.value(0).toString().trimmed().toLower());
    const QDir folder(catalogue.params().dataFolder);
    const QStringList files = folder.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        // completeBaseName removes only the last suffix: "old.copy.db" gives "old.copy", which the
        // name check then refuses because of the dot.
        const QString stem = QFileInfo(f).completeBaseName();
        if (isValidDatabaseName(stem) && !known.contains(stem.toLower()))
            return folder.filePath(f);
    }
    return {};
}

// The number and the name are not compared with each other, so both must come from the same row.
// If the database is already gone, the row is still removed.
void DeleteAccountSet(Connection &catalogue, int accountNo, const QString &dbName)
{
    const ConnectParams server = serverOf(catalogue);
    if (sameName(dbName, catalogueDatabaseName()))
        throw DbError(tr("不能删除帐套目录数据库%1").arg(dbName));
    // The drop comes first: a database in use refuses it and both stay.
    if (DataBaseExists(server, dbName))
        DropDataBase(server, dbName);
    AccountCatalogue(catalogue).DeleteMSDBRecord(accountNo);
}

// ---------------------------------------------------------------------------

namespace {
// The account set the program works on: the database of its connection.
bool isOpenAccountSet(const QString &dbName)
{
    Connection &conn = mainConnection();
    return conn.isOpen() && !dbName.isEmpty() && sameName(conn.databaseName(), dbName);
}
} // namespace

// With no account set open there is no logged-in user to test, so editing is allowed; otherwise
// the current user must be an administrator.
bool MayEditAccountOptions()
{
    Connection &conn = mainConnection();
    if (!conn.isOpen() || session().strCurDBName.isEmpty())
        return true;
    return IsAdminUser(conn, session().strUserCode);
}

void SaveAccountOptions(Connection &catalogue, int accountNo, const QVariantMap &options)
{
    AccountCatalogue cat(catalogue);
    cat.saveOptions(accountNo, options);
    // The row is read back because options may hold only some columns, while the session is filled
    // from a whole row. Comparing AccountNo rules out the default row of a failed look-up, and the
    // session changes only if the saved set is the open one.
    const AccountRow row = cat.accountByNo(accountNo);
    if (row.AccountNo == accountNo && isOpenAccountSet(row.DBName))
        LoadAccountOptions(row);
}

} // namespace tolvex
