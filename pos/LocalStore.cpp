/*
 * Makes the till's database file when it does not exist yet, and leaves an existing one untouched.
 * ensureLocalStore first tries a copy of the shipped store and, if that cannot be put in place,
 * builds one from the table definitions and seed files. Both ways work under a temporary name in
 * the target's folder and rename at the end, so a half-made store never carries the final name.
 * The English rows are written after that rename, into the finished file.
 */
#include "pos/LocalStore.h"

#include "pos/TillError.h"

#include "database/Schema.h"
#include "database/Seed.h"
#include "platform/db/Connection.h"
#include "shared/Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvex::pos {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("LocalStore", text);
}
} // namespace

// The tables must exist already. All three files load under one transaction, committed after the
// last of them.
void seedLocalStore(Connection &conn)
{
    Transaction tx(conn);
    for (const char *file : {"QTBill", "DownLog", "FuncKeySet"})
        database::loadSeedFile(conn, QStringLiteral(":/pos/seed/%1.tsv").arg(QLatin1String(file)));
    tx.commit();
}

// The store ships with the Chinese rows; the English edition puts its own
// over them (the function keys' descriptions) when it makes its copy.
void writeEnglishStoreRows(const QString &path)
{
    if (currentEdition() != Edition::English)
        return;
    Connection c;
    ConnectParams p;
    const QFileInfo fi(path);
    p.dataFolder = fi.absolutePath();
    p.database = fi.completeBaseName();
    if (!c.open(p))
        raiseTillError(tr("不能建立本地数据库：") + path, c.lastError());
    Transaction tx(c);
    for (const char *file : {"FuncKeySet"}) {
        const QString english = QStringLiteral(":/pos/seed/english/%1.tsv").arg(QLatin1String(file));
        // Without an English counterpart the delivered Chinese rows stay as they are.
        if (QFileInfo::exists(english))
            database::replaceSeedRows(c, QStringLiteral(":/pos/seed/%1.tsv").arg(QLatin1String(file)), english);
    }
    tx.commit();
}

// For a path ending in "Till.db" the database is opened as "Till_new", its closed file is renamed
// to "Till.db.new", and that becomes "Till.db". Leftovers of an earlier attempt are removed first.
void createLocalStore(const QString &path)
{
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    {
        Connection c;
        ConnectParams p;
        p.dataFolder = fi.absolutePath();
        p.database = fi.completeBaseName() + QStringLiteral("_new");
        p.createIfMissing = true;
        const QString made = Connection::embeddedFile(p.dataFolder, p.database);
        QFile::remove(made);
        if (!c.open(p))
            raiseTillError(tr("不能建立本地数据库：") + path, c.lastError());
        {
            Transaction tx(c);
            for (const QString &sql : database::tillStoreDdl())
                c.exec(sql);
            tx.commit();
        }
        seedLocalStore(c);
        // Closed before the rename, because Windows refuses to rename a file that is still open.
        c.close();
        if (!QFile::rename(made, temp))
            raiseTillError(tr("不能建立本地数据库：") + path);
    }
    // QFile::rename does not overwrite, so the old store has to go first; by now its replacement
    // is complete.
    QFile::remove(path);
    if (!QFile::rename(temp, path))
        raiseTillError(tr("不能建立本地数据库：") + path);
}

QString shippedLocalStore()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SysFile/Velko.db"));
}

bool ensureLocalStore(const QString &path, QString *error)
{
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString shipped = shippedLocalStore();
    if (QFileInfo::exists(shipped) && QFileInfo(shipped).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        const QString temp = path + QStringLiteral(".copy");
        QFile::remove(temp);
        if (QFile::copy(shipped, temp) && QFile::rename(temp, path)) {
            // QFile::copy carries the source's permissions over, so a read-only shipped store
            // would otherwise give a till that cannot write.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            try {
                writeEnglishStoreRows(path);
            } catch (const std::exception &e) {
                if (error)
                    *error = errorText(e);
                return false;
            }
            return true;
        }
        QFile::remove(temp);
    }
    try {
        createLocalStore(path);
        writeEnglishStoreRows(path);
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = errorText(e);
        return false;
    }
}

} // namespace tolvex::pos
