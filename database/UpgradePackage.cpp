/*
 * Writes, checks and reads the SQLite package that carries a release's version rows and scripts.
 * Opening one follows a fixed order: the location is checked, the file is copied into a private
 * temporary folder, the copy is verified, its tables and server kind are confirmed, and only then
 * is a connection opened and the rows read. Strict and lenient reading of version rows share one
 * routine, the strict form for packages and the lenient one for account sets. Failures while
 * opening leave as DbError, while the quick peek at a version goes round all these steps and
 * answers with nothing instead.
 */
#include "database/UpgradePackage.h"

#include "platform/AppPaths.h"
#include "platform/db/BackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvex::database {

const QString kUpgradePackageMarker = QStringLiteral("TolvexUpgradePackage");

namespace {

QString tr(const char *text) { return QCoreApplication::translate("UpgradePackage", text); }

const QString kScriptServer = QStringLiteral("ScriptServer");

// These words are stored in the package and compared again on opening, so changing one makes
// packages already written unreadable.
QString serverWord(ServerKind kind)
{
    return kind == ServerKind::Postgres ? QStringLiteral("postgres") : QStringLiteral("embedded");
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Takes a date from whatever type the driver delivers. Text that fits none of the forms gives an
// invalid QDateTime rather than an error.
QDateTime dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString text = v.toString().trimmed();
    // 19 characters is the length of the pattern, so a fraction is cut off: "2024-03-05
    // 10:20:30.123" reads as 10:20:30.
    QDateTime d = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(text.left(19), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
    return d;
}

// The version rows of a connection; `strict` refuses rows without a number or
// a version, versions with more than two decimals and versions that do not rise
// with the number.
QList<UpgradeStep> readSteps(Connection &conn, bool strict)
{
    QList<UpgradeStep> steps;
    QSqlQuery q = conn.prepare(QStringLiteral("SELECT UpgradeID, CurrVersion, UpgradeDate, TableSQL, ProceViewSQL, "
                                              "Description FROM XTUpgrade ORDER BY UpgradeID"));
    // The policy applies to the next execution, so it has to be set before the query runs; it asks
    // the driver not to reduce the version's precision.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    conn.execPrepared(q);
    QSet<int> ids;
    while (q.next()) {
        UpgradeStep s;
        bool idOk = false;
        s.upgradeId = q.value(0).toInt(&idOk);
        bool versionOk = false;
        s.version = Decimal::fromVariant(q.value(1), &versionOk);
        if (strict) {
            // NULL is tested apart from the conversion, because a converted NULL is just 0 and
            // would look like a real number.
            if (q.value(0).isNull() || !idOk || ids.contains(s.upgradeId))
                throw DbError(tr("升级文件的版本记录有误：升级序号为空或重复"));
            // Rounding must leave the version unchanged: 3.1 and 3.12 pass, 3.125 is refused, and
            // so are 0 and negative numbers.
            if (q.value(1).isNull() || !versionOk || s.version.round(2) != s.version || s.version.sign() <= 0)
                throw DbError(tr("升级文件的版本记录有误：第%1条记录的版本号“%2”不是最多两位小数的正数")
                                  .arg(s.upgradeId).arg(q.value(1).toString()));
            // Rows arrive by UpgradeID, so comparing with the last accepted one is enough.
            // Versions 3.10, 3.20, 3.15 fail at the third, and an equal version fails too.
            if (!steps.isEmpty() && !(steps.last().version < s.version))
                throw DbError(tr("升级文件的版本记录有误：版本号%1没有大于之前的版本号%2")
                                  .arg(s.version.toString(2), steps.last().version.toString(2)));
        } else if (q.value(1).isNull() || !versionOk) {
            // The lenient reading drops only rows without a usable version; a number that cannot
            // be converted stays in the list as 0.
            continue;
        }
        ids.insert(s.upgradeId);
        s.date = dateOf(q.value(2));
        s.tableSql = q.value(3).toString();
        s.procViewSql = q.value(4).toString();
        s.description = q.value(5).toString();
        steps << s;
    }
    // Changes nothing after a strict read, which has proved the order already. In a lenient read
    // versions may be out of order, and the stable sort keeps rows of equal version by UpgradeID.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const UpgradeStep &a, const UpgradeStep &b) { return a.version < b.version; });
    return steps;
}

// Compares with the effective user id, the one whose rights the process runs with, not the real
// one.
bool trustedOwner(const struct stat &st) { return st.st_uid == 0 || st.st_uid == ::geteuid(); }

bool othersMayWrite(const struct stat &st)
{
    if (st.st_mode & S_IWOTH)
        return true;
    // Mode 0664 counts as writable by others when the group is shared, but not when it is the
    // owner's private group.
    return (st.st_mode & S_IWGRP) && !isPrivateGroup(st.st_uid, st.st_gid);
}

} // namespace

// Text of spaces and line breaks alone counts as no script.
bool UpgradeStep::hasScripts() const
{
    return !tableSql.trimmed().isEmpty() || !procViewSql.trimmed().isEmpty();
}

// Used both for writing and as the list the constructor demands, so a name added here makes
// packages written before it fail to open.
QStringList upgradePackageTables()
{
    return {QStringLiteral("JBBill"),        QStringLiteral("XTFCondition"),   QStringLiteral("XTGroupRight"),
            QStringLiteral("XTModule"),      QStringLiteral("XTModuleGroup"),  QStringLiteral("XTReport"),
            QStringLiteral("XTSetField"),    QStringLiteral("XTSqlData"),      QStringLiteral("XTSqlField"),
            QStringLiteral("XTSysRight"),    QStringLiteral("XTFConditionE"),  QStringLiteral("XTModuleE"),
            QStringLiteral("XTModuleGroupE"), QStringLiteral("XTSqlDataE"),    QStringLiteral("XTSqlFieldE"),
            QStringLiteral("XTTables"),      QStringLiteral("XTUpgrade")};
}

void writeUpgradePackage(Connection &account, const QString &file, const QString &programVersion)
{
    BackupFile::WriteOptions options;
    options.marker = kUpgradePackageMarker;
    options.tables = upgradePackageTables();
    // The constructor reads this row back and refuses a package without it.
    options.info << qMakePair(kScriptServer, serverWord(account.kind()));
    BackupFile::write(account, file, programVersion, options);
}

// An owner or group that cannot be looked up gives false, so a group write bit then counts as
// access by others.
bool isPrivateGroup(unsigned owner, unsigned gid)
{
    const struct passwd *pw = ::getpwuid(owner);
    if (!pw || pw->pw_gid != gid)
        return false;
    // Copied because the entry lies in storage owned by the C library, which later lookups may
    // reuse.
    const QByteArray user(pw->pw_name);
    const struct group *gr = ::getgrgid(gid);
    if (!gr || user != QByteArray(gr->gr_name))
        return false;
    return !gr->gr_mem || !gr->gr_mem[0];
}

// Checks the file, then climbs from its folder to the root and returns the first problem met. For
// /home/u/pkg/Upgrade.dat that means the file, /home/u/pkg, /home/u, /home and /.
QString untrustedPackageLocation(const QString &path)
{
    const QFileInfo info(path);
    // Resolving links first makes the folders checked below those of the real file; a missing file
    // or a dangling link gives an empty text.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return tr("升级文件%1不存在").arg(shown(path));
    struct stat st {};
    if (::stat(QFile::encodeName(real).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return tr("升级文件%1不是普通文件").arg(shown(real));
    if (!trustedOwner(st))
        return tr("升级文件%1的所有者既不是root也不是当前用户").arg(shown(real));
    if (othersMayWrite(st))
        return tr("升级文件%1可以被其他用户修改").arg(shown(real));
    QString folder = QFileInfo(real).absolutePath();
    // True only for the folder that holds the file, where the sticky bit is no excuse. A file
    // directly in a /tmp of mode 1777 is refused, while one in a private folder below /tmp gets
    // past /tmp.
    bool holding = true;
    for (;;) {
        struct stat ds {};
        if (::stat(QFile::encodeName(folder).constData(), &ds) != 0 || !S_ISDIR(ds.st_mode))
            return tr("无法检查文件夹%1").arg(shown(folder));
        if (!trustedOwner(ds))
            return tr("文件夹%1的所有者既不是root也不是当前用户").arg(shown(folder));
        const bool othersWrite = othersMayWrite(ds);
        if (othersWrite && (holding || !(ds.st_mode & S_ISVTX)))
            return tr("文件夹%1可以被其他用户写入").arg(shown(folder));
        holding = false;
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, so the loop ends only after the root itself has been
        // checked.
        if (parent == folder || folder == QLatin1String("/"))
            break;
        folder = parent;
    }
    return {};
}

UpgradePackage::UpgradePackage(const QString &file)
{
    const QString problem = untrustedPackageLocation(file);
    if (!problem.isEmpty())
        throw DbError(tr("不能使用升级文件：%1").arg(problem));

    QString why;
    // QTemporaryDir creates just the last folder of its template, so the parent has to exist
    // before it.
    if (!makePrivateFolder(AppPaths::tempFolder(), &why))
        throw DbError(why);
    m_folder = std::make_unique<QTemporaryDir>(QDir(AppPaths::tempFolder()).filePath(QStringLiteral("upgrade-XXXXXX")));
    if (!m_folder->isValid())
        throw DbError(tr("无法建立临时文件夹：%1").arg(m_folder->errorString()));
    // The file name goes with the data folder and database name given to the connection further
    // down; change them together.
    const QString copy = QDir(m_folder->path()).filePath(QStringLiteral("Upgrade.db"));
    {
        QFile in(file);
        if (!in.copy(copy))
            throw DbError(tr("无法读取升级文件%1：%2").arg(shown(file), in.errorString()));
    }
    // Has to follow the copying, since QFile::copy passes the source's permissions on to the new
    // file.
    makePrivateFile(copy);
    m_file = copy;

    BackupFile::Contents contents;
    try {
        contents = BackupFile::verify(copy, kUpgradePackageMarker, true);
    } catch (const DbError &e) {
        // Thrown anew so that the message names the file the caller gave, not the temporary copy.
        throw DbError(tr("升级文件%1没有通过检查：%2").arg(shown(file), e.reason()));
    }
    QStringList missing;
    // Collects every missing name first, so one message lists them all.
    for (const QString &t : upgradePackageTables()) {
        bool found = false;
        for (const BackupFile::Table &have : std::as_const(contents.tables))
            found = found || have.name.compare(t, Qt::CaseInsensitive) == 0;
        if (!found)
            missing << t;
    }
    if (!missing.isEmpty())
        throw DbError(tr("升级文件%1缺少数据表：%2").arg(shown(file), missing.join(QStringLiteral("、"))));
    // A missing or unknown word is an error; the member's default of Embedded never stands in for
    // it.
    const QString server = contents.info.value(kScriptServer);
    if (server == serverWord(ServerKind::Postgres))
        m_scriptServer = ServerKind::Postgres;
    else if (server == serverWord(ServerKind::Embedded))
        m_scriptServer = ServerKind::Embedded;
    else
        throw DbError(tr("升级文件%1没有注明其脚本所用的数据库").arg(shown(file)));
    m_programVersion = contents.programVersion;

    m_conn = std::make_unique<Connection>();
    ConnectParams p;
    p.dataFolder = m_folder->path();
    p.database = QStringLiteral("Upgrade");
    if (!m_conn->open(p))
        throw DbError(tr("无法打开升级文件%1：%2").arg(shown(file), m_conn->lastError()));
    try {
        m_steps = readSteps(*m_conn, true);
    } catch (const DbError &e) {
        throw DbError(tr("升级文件%1没有通过检查：%2").arg(shown(file), e.reason()));
    }
    // The strict reading throws on a bad row, so an empty list here means the table has no rows at
    // all.
    if (m_steps.isEmpty())
        throw DbError(tr("升级文件%1中没有版本记录").arg(shown(file)));
}

// Members are destroyed in reverse order of declaration, m_conn before m_folder, so the database
// is closed before the temporary folder is deleted. Keep that order in the class.
UpgradePackage::~UpgradePackage()
{
    if (m_conn)
        m_conn->close();
}

// Relies on m_steps being sorted already. With 3.10, 3.20 and 3.30 loaded, 3.20 returns only 3.30.
QList<UpgradeStep> UpgradePackage::stepsAfter(const Decimal &version) const
{
    QList<UpgradeStep> out;
    for (const UpgradeStep &s : m_steps)
        if (version < s.version)
            out << s;
    return out;
}

std::optional<Decimal> peekUpgradeVersion(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    std::optional<Decimal> newest;
    // The address of a local variable keeps the connection names of peeks running at the same time
    // apart.
    const QString name = QStringLiteral("upgrade-peek-%1").arg(quintptr(&newest));
    {
        // The block ends the life of the query and the handle before removeDatabase, which
        // complains about a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Without this option SQLite would open the file for writing and create it if it had
        // vanished since the check above.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (q.exec(QStringLiteral("SELECT CurrVersion FROM XTUpgrade"))) {
                // One NULL or unreadable version ends the loop and clears the result, so a maximum
                // over part of the rows is never returned.
                bool readable = true;
                while (readable && q.next()) {
                    bool ok = false;
                    const Decimal v = Decimal::fromVariant(q.value(0), &ok);
                    readable = ok && !q.value(0).isNull();
                    if (readable && (!newest || *newest < v))
                        newest = v;
                }
                if (!readable)
                    newest.reset();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return newest;
}

QList<UpgradeStep> readUpgradeSteps(Connection &conn)
{
    return readSteps(conn, false);
}

} // namespace tolvex::database
