/*
 * Copies a database's tables into a single SQLite file and puts them back. Writing fills a
 * temporary file from one transaction of the source, records columns, row counts and SHA-256
 * digests, and only then renames it over the target. Reading starts with a check of the file's
 * marker, version and names; a full verification then reads the rows and compares digests, while a
 * restore compares the table digests as it copies. A restore replaces the target's rows inside one
 * transaction with its triggers paused. The digests match only if columns are taken in recorded
 * order and rows by rowid in all of these paths.
 */
#include "platform/db/BackupFile.h"

#include "platform/AppPaths.h"
#include "platform/db/PendingFiles.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>

#include <cstring>
#include <filesystem>

namespace tolvex {

// Stored as the Format value and compared by inspect(). Changing it makes files written with the
// old text unreadable.
const QString BackupFile::formatMarker = QStringLiteral("TolvexAccountBackup");

namespace {

// These three names are part of the file format: inspect() demands that all three tables exist
// before it reads anything else.
const QString kInfoTable = QStringLiteral("TolvexBackupInfo");
const QString kTablesTable = QStringLiteral("TolvexBackupTables");
const QString kColumnsTable = QStringLiteral("TolvexBackupColumns");

// Gives every FileDb its own connection name. Qt replaces an existing connection when a name is
// used twice, and a second file may be open at the same time.
QAtomicInt g_fileCounter;

QString tr(const char *text)
{
    // These free functions have no QObject context, so the context is named here; it must match
    // the one in the translation files.
    return QCoreApplication::translate("BackupFile", text);
}

QString errorText(const QSqlError &e)
{
    // The database's own message says more than the driver's, which serves only when the first is
    // blank.
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

// The backup file itself, opened through its own Qt connection.
class FileDb
{
public:
    FileDb(const QString &path, bool readOnly)
        : m_name(QStringLiteral("tolvex-backup-%1").arg(g_fileCounter.fetchAndAddRelaxed(1)))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        // Opened this way, SQLite neither creates a missing file nor changes an existing one.
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!m_db.open())
            throw DbError(errorText(m_db.lastError()));
    }
    ~FileDb()
    {
        m_db.close();
        // Qt wants no handle left on a connection when it is removed, so the member lets go first.
        // Queries made from this object must be gone by then too; declare them after it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db);
        // Rows are not cached on the way, which keeps large tables out of memory; results can only
        // be read once, from front to back.
        q.setForwardOnly(true);
        // Values are bound by position to the question marks. A failure carries the statement in
        // the DbError, and inspect() uses that to tell SQLite's errors from its own.
        if (values.isEmpty()) {
            if (!q.exec(sql))
                throw DbError(errorText(q.lastError()), sql);
            return q;
        }
        if (!q.prepare(sql))
            throw DbError(errorText(q.lastError()), sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(errorText(q.lastError()), sql);
        return q;
    }
    QSqlQuery prepare(const QString &sql)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(errorText(q.lastError()), sql);
        return q;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

QString placeholders(int n)
{
    QStringList p;
    // 3 gives "?,?,?".
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QLatin1Char(','));
}

bool isTemporal(const ColumnInfo &c)
{
    // The names are compared exactly as describeTable() reports them; only these two types are
    // read as text on PostgreSQL.
    return c.type == QLatin1String("date") || c.type == QLatin1String("datetime");
}

QString notABackup(const QString &file)
{
    return tr("文件%1不是本系统的备份文件").arg(QDir::toNativeSeparators(file));
}

// Adds one value, as the backup file returns it, to a table's digest.
void addToDigest(QCryptographicHash &hash, const QVariant &v)
{
    // A tag byte and then the eight bytes from low to high, so the digest is the same on any
    // machine. The integer 258 is added as 'I', 2, 1 and six zero bytes.
    const auto addNumber = [&](char tag, quint64 bits) {
        char buf[9];
        buf[0] = tag;
        for (int i = 0; i < 8; ++i)
            buf[1 + i] = char((bits >> (8 * i)) & 0xff);
        hash.addData(QByteArrayView(buf, 9));
    };
    const auto addBytes = [&](char tag, const QByteArray &bytes) {
        // The length goes first, so that "ab" followed by "c" doesn't hash like "a" followed by
        // "bc".
        addNumber(tag, quint64(bytes.size()));
        hash.addData(bytes);
    };
    if (!v.isValid() || v.isNull()) {
        // Null has a tag of its own and stays distinct from empty text, which is an 'S' with
        // length 0.
        hash.addData(QByteArrayView("N", 1));
        return;
    }
    // The tags and the grouping of types are part of the file format: another grouping would make
    // the digests in existing files fail.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers of any width hash alike, so it doesn't matter which of these types the driver
        // returns.
        addNumber('I', quint64(v.toLongLong()));
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        quint64 bits = 0;
        // The exact bits are hashed, so no rounding or number format can hide or cause a
        // difference.
        std::memcpy(&bits, &d, sizeof bits);
        addNumber('D', bits);
        return;
    }
    case QMetaType::QByteArray:
        addBytes('B', v.toByteArray());
        return;
    default:
        addBytes('S', v.toString().toUtf8());
        return;
    }
}

// Row count and digest of a table of the backup file, read in the order the
// restore reads it.
QPair<qint64, QByteArray> tableDigest(QSqlQuery &rows, int width)
{
    // The query must have been executed and not yet read. Ends of rows are not marked in the hash;
    // the row count returned beside it is compared separately.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 count = 0;
    while (rows.next()) {
        for (int i = 0; i < width; ++i)
            addToDigest(hash, rows.value(i));
        ++count;
    }
    // next() also returns false on an error, so without this test a damaged table would look like
    // a shorter one.
    if (rows.lastError().isValid())
        throw DbError(tr("读取备份文件时出错：%1").arg(errorText(rows.lastError())), rows.lastQuery());
    return {count, hash.result().toHex()};
}

const QString kContentDigest = QStringLiteral("ContentDigest");

// The digest of a whole file: its information rows (by name, the record of
// this digest excepted) and each table's name, row count and digest in order.
QByteArray contentDigest(const QHash<QString, QString> &info, const QList<BackupFile::Table> &tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList names = info.keys();
    // QHash gives its keys in no fixed order; sorting makes writing and verifying hash the same
    // sequence.
    names.sort();
    for (const QString &name : std::as_const(names)) {
        // The record can't be part of its own value. verify() passes in a hash that contains it,
        // write() one that doesn't, and both must get the same result.
        if (name == kContentDigest)
            continue;
        addToDigest(hash, name);
        addToDigest(hash, info.value(name));
    }
    // The order of the tables counts: it is the order of writing, which the Position column keeps.
    for (const BackupFile::Table &t : tables) {
        addToDigest(hash, t.name);
        addToDigest(hash, t.rows);
        addToDigest(hash, QString::fromLatin1(t.digest));
    }
    return hash.result().toHex();
}

bool isPlainName(const QString &name)
{
    // At most 63 characters, one first character and up to 62 more, from ASCII letters, digits and
    // underscore. Names are put into statements unquoted, so spaces and quote marks can't be
    // allowed.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

QString nameList(const QStringList &names)
{
    // Names from a damaged file can be many and long, so the message shows 20 of them with up to
    // 80 characters each. The number added is the total: 25 names show 20 and then 25.
    QStringList shown = names.mid(0, 20);
    for (QString &n : shown)
        n = n.left(80);
    QString text = shown.join(QStringLiteral("、"));
    if (names.size() > shown.size())
        text += tr(" 等%1个").arg(names.size());
    return text;
}

// Triggers of the target are kept from firing while rows are copied in.
struct TriggerPause
{
    // Held by reference, so the connection has to outlive this object.
    Connection &conn;
    QStringList sqliteTriggers;   // CREATE statements to run again
    QStringList pgTables;

    // The constructor already switches the triggers off, and there is no destructor to bring them
    // back. They return through resume(), or when the transaction around it is undone, so this
    // must be used inside a transaction.
    explicit TriggerPause(Connection &c) : conn(c)
    {
        if (conn.isPostgres()) {
            // Internal triggers are left out here, and DISABLE TRIGGER USER leaves them on:
            // PostgreSQL enforces foreign keys through them. Only tables of the current schema are
            // touched.
            QSqlQuery q = conn.exec(QStringLiteral(
                "SELECT DISTINCT c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE NOT t.tgisinternal AND n.nspname = current_schema()"));
            while (q.next())
                pgTables << q.value(0).toString();
            for (const QString &t : pgTables)
                conn.execBatch(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(t));
        } else {
            // SQLite can't switch a trigger off, so it is dropped and later created again from its
            // saved text. The list is read to its end before the first drop changes the table it
            // comes from.
            QStringList names;
            QSqlQuery q = conn.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"));
            while (q.next()) {
                names << q.value(0).toString();
                sqliteTriggers << q.value(1).toString();
            }
            for (const QString &n : names)
                conn.execBatch(QStringLiteral("DROP TRIGGER %1").arg(n));
        }
    }
    void resume()
    {
        for (const QString &t : pgTables)
            conn.execBatch(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(t));
        for (const QString &sql : sqliteTriggers)
            conn.execBatch(sql);
    }
};

} // namespace

void BackupFile::write(Connection &source, const QString &file, const QString &programVersion)
{
    write(source, file, programVersion, WriteOptions{});
}

void BackupFile::write(Connection &source, const QString &file, const QString &programVersion,
                       const WriteOptions &options)
{
    const QFileInfo target(file);
    // These checks come before anything is created, so a wrong path leaves no trace.
    if (target.fileName().isEmpty())
        throw DbError(tr("未指定备份文件"));
    if (!target.absoluteDir().exists())
        throw DbError(tr("文件夹%1不存在").arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw DbError(tr("%1是一个文件夹").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    // The temporary file sits in the target's own folder, because a rename replaces a file in one
    // step only within the same file system. Eight random hex digits keep two backups to the same
    // name apart.
    const QString temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                     QLatin1Char('0')));
    // An interrupted backup's temporary file is removed at the next start.
    const PendingFile pending(temp);

    // If the caller already has a transaction open, the tables are read inside it, and it is
    // neither committed nor rolled back here.
    const bool ownTransaction = !source.inTransaction();
    try {
        {
            // The block around this object closes the file before it is flushed and renamed.
            FileDb out(temp, false);
            // SQLite's journal and syncing would only cost time: a failed file is deleted whole,
            // and flushToDisk() is called on a finished one before the rename.
            out.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
            out.exec(QStringLiteral("PRAGMA synchronous=OFF"));
            // One transaction for the whole file; otherwise SQLite would commit after each single
            // insert.
            out.exec(QStringLiteral("BEGIN"));
            out.exec(QStringLiteral("CREATE TABLE %1 (Name TEXT PRIMARY KEY, Value TEXT)").arg(kInfoTable));
            out.exec(QStringLiteral("CREATE TABLE %1 (Position INTEGER PRIMARY KEY, TableName TEXT NOT NULL, "
                                    "RowCount INTEGER NOT NULL, Digest TEXT NOT NULL)").arg(kTablesTable));
            out.exec(QStringLiteral("CREATE TABLE %1 (TableName TEXT NOT NULL, Position INTEGER NOT NULL, "
                                    "ColumnName TEXT NOT NULL, DataType TEXT NOT NULL, Size INTEGER, "
                                    "Scale INTEGER, Required INTEGER, KeyOrder INTEGER, IgnoreCase INTEGER, "
                                    "AutoNumber INTEGER, PRIMARY KEY (TableName, Position))").arg(kColumnsTable));
            QList<QPair<QString, QString>> info{
                {QStringLiteral("Format"), options.marker.isEmpty() ? formatMarker : options.marker},
                {QStringLiteral("FormatVersion"), QString::number(formatVersion)},
                {QStringLiteral("ProgramVersion"), programVersion},
                {QStringLiteral("SourceServer"),
                 source.isPostgres() ? QStringLiteral("postgres") : QStringLiteral("embedded")},
                {QStringLiteral("DatabaseName"), source.databaseName()},
                {QStringLiteral("Created"),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            };
            // Extra entries need names of their own, different from those above and from
            // ContentDigest: Name is the primary key, and a repeated name fails the backup.
            info += options.info;
            // The same entries as a hash, for the content digest at the end. It has to match the
            // rows inserted below, since verify() computes the digest from those.
            QHash<QString, QString> written;
            for (const auto &[name, value] : std::as_const(info))
                written.insert(name, value);
            QList<Table> done;
            for (const auto &[name, value] : std::as_const(info))
                out.exec(QStringLiteral("INSERT INTO %1 (Name, Value) VALUES (?, ?)").arg(kInfoTable),
                         {name, value});

            // One snapshot of the whole database.
            if (ownTransaction) {
                // By default each PostgreSQL statement sees the data of its own moment, so two
                // tables could disagree; REPEATABLE READ holds one moment for all of them. In
                // SQLite a plain transaction does the same from its first read on.
                source.execBatch(source.isPostgres()
                                     ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                     : QStringLiteral("BEGIN"));
            }
            // The casts to text below follow this setting. LOCAL limits it to the transaction,
            // after which the session has its own style again.
            if (source.isPostgres())
                source.execBatch(QStringLiteral("SET LOCAL DateStyle TO 'ISO, YMD'"));

            QStringList tables = source.tables();
            if (!options.tables.isEmpty()) {
                QStringList chosen;
                for (const QString &wanted : options.tables) {
                    // The wanted name is looked up and replaced by the database's spelling; the
                    // order of the request is kept and becomes the order in the file.
                    const int i = indexOfName(tables, wanted);
                    if (i < 0)
                        throw DbError(tr("数据库中没有数据表%1").arg(wanted));
                    chosen << tables.at(i);
                }
                tables = chosen;
            }
            int position = 0;
            for (const QString &table : tables) {
                const QList<ColumnInfo> columns = describeTable(source, table);
                // Such a table is left out without using up a position.
                if (columns.isEmpty())
                    continue;
                QStringList names, reads;
                for (int i = 0; i < columns.size(); ++i) {
                    const ColumnInfo &c = columns.at(i);
                    names << c.name;
                    // PostgreSQL dates travel as their ISO text, untouched by time zones.
                    reads << (source.isPostgres() && isTemporal(c)
                                  ? QStringLiteral("CAST(%1 AS TEXT)").arg(c.name) : c.name);
                    // Positions count from 1 and fix the column order that inspect() returns and
                    // the digests depend on.
                    out.exec(QStringLiteral("INSERT INTO %1 (TableName, Position, ColumnName, DataType, Size, "
                                            "Scale, Required, KeyOrder, IgnoreCase, AutoNumber) "
                                            "VALUES (?,?,?,?,?,?,?,?,?,?)").arg(kColumnsTable),
                             {table, i + 1, c.name, c.type, c.size, c.scale, int(c.notNull), c.primaryKey,
                              int(c.noCase), int(c.autoNumber)});
                }
                // Columns without a declared type keep every value exactly as read.
                out.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, names.join(QStringLiteral(", "))));
                // Prepared once per table and run again for each row with new values.
                QSqlQuery insert = out.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(table, names.join(QStringLiteral(", ")),
                                                        placeholders(names.size())));
                QSqlQuery rows(source.db());
                rows.setForwardOnly(true);
                // Exact numerics arrive as text instead of rounded doubles. This has to be set
                // before the query runs.
                rows.setNumericalPrecisionPolicy(QSql::HighPrecision);
                const QString select = QStringLiteral("SELECT %1 FROM %2").arg(reads.join(QStringLiteral(", ")), table);
                if (!rows.exec(select))
                    throw DbError(errorText(rows.lastError()), select);
                qint64 count = 0;
                while (rows.next()) {
                    for (int i = 0; i < names.size(); ++i)
                        insert.bindValue(i, rows.value(i));
                    if (!insert.exec())
                        throw DbError(errorText(insert.lastError()), insert.lastQuery());
                    ++count;
                }
                // A read error ends the loop like the last row does.
                if (rows.lastError().isValid())
                    throw DbError(errorText(rows.lastError()), select);
                // The digest is taken from the file as written, as a restore reads it.
                QSqlQuery written = out.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                 .arg(names.join(QStringLiteral(", ")), table));
                // Rows get rising rowids as they are inserted, so this order is the order of
                // writing.
                const auto [writtenCount, digest] = tableDigest(written, int(names.size()));
                if (writtenCount != count)
                    throw DbError(tr("写入备份文件的数据表%1行数不符").arg(table));
                out.exec(QStringLiteral("INSERT INTO %1 (Position, TableName, RowCount, Digest) VALUES (?, ?, ?, ?)")
                             .arg(kTablesTable), {++position, table, count, QString::fromLatin1(digest)});
                // The columns stay empty, as contentDigest() doesn't look at them.
                done << Table{table, {}, count, digest};
            }
            // Comes last because it needs the digest of every table. `written` is the hash of
            // information entries here; the query of that name lived only inside the loop.
            out.exec(QStringLiteral("INSERT INTO %1 (Name, Value) VALUES (?, ?)").arg(kInfoTable),
                     {kContentDigest, QString::fromLatin1(contentDigest(written, done))});
            // The reading is over, so the source is released before the file's own commit.
            if (ownTransaction)
                source.execBatch(QStringLiteral("COMMIT"));
            out.exec(QStringLiteral("COMMIT"));
        }
        // A backup holds the whole book: its owner's only.
        makePrivateFile(temp);
        // On disk before it replaces the previous backup, and the rename too.
        QString why;
        // Flushing before the rename matters: otherwise a power failure could leave the new name
        // on incomplete data with the previous backup already gone.
        if (!flushToDisk(temp, &why))
            throw DbError(tr("无法写入文件%1：%2").arg(QDir::toNativeSeparators(file), why));
        std::error_code ec;
        // Replaces an existing file in one step. If it fails, the previous backup is still there
        // under its name.
        std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(file).toStdString(), ec);
        if (ec)
            throw DbError(tr("无法写入文件%1：%2")
                              .arg(QDir::toNativeSeparators(file), QString::fromLocal8Bit(ec.message().c_str())));
        // The result is ignored, since the new file is already in place by now.
        flushToDisk(target.absolutePath());
    } catch (...) {
        // A plain query is used because it reports failure by its return value and doesn't throw,
        // so the original exception survives. It may run when no transaction is left, for example
        // after a failed rename, and then has nothing to undo.
        if (ownTransaction && source.isOpen()) {
            QSqlQuery q(source.db());
            q.exec(QStringLiteral("ROLLBACK"));
        }
        QFile::remove(temp);
        throw;
    }
}

BackupFile::Contents BackupFile::inspect(const QString &file, const QString &marker)
{
    if (!QFileInfo(file).isFile())
        throw DbError(tr("文件%1不存在").arg(QDir::toNativeSeparators(file)));
    {
        // SQLite takes an empty file for an empty database, so the header is read directly first.
        // The 16 bytes include the closing zero, which is why the length is given.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(tr("无法读取文件%1：%2").arg(QDir::toNativeSeparators(file), f.errorString()));
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            throw DbError(notABackup(file));
    }
    Contents out;
    FileDb in(file, true);
    try {
        // The three names are unique in sqlite_master, so a count of 3 means that none is missing.
        QSqlQuery n = in.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                             "AND name IN (?, ?, ?)"), {kInfoTable, kTablesTable, kColumnsTable});
        if (!n.next() || n.value(0).toInt() != 3)
            throw DbError(notABackup(file));
        QHash<QString, QString> info;
        QSqlQuery q = in.exec(QStringLiteral("SELECT Name, Value FROM %1").arg(kInfoTable));
        while (q.next())
            info.insert(q.value(0).toString(), q.value(1).toString());
        // A file written for another purpose has the same layout but another marker, and is
        // refused like a foreign file.
        if (info.value(QStringLiteral("Format")) != marker)
            throw DbError(notABackup(file));
        out.info = info;
        // A missing or non-numeric version becomes 0 and fails the range test along with versions
        // newer than this program knows.
        out.formatVersion = info.value(QStringLiteral("FormatVersion")).toInt();
        if (out.formatVersion < 1 || out.formatVersion > formatVersion)
            throw DbError(tr("备份文件的格式版本%1不能被本程序读取").arg(info.value(QStringLiteral("FormatVersion"))));
        out.programVersion = info.value(QStringLiteral("ProgramVersion"));
        out.sourceServer = info.value(QStringLiteral("SourceServer"));
        out.database = info.value(QStringLiteral("DatabaseName"));
        out.created = info.value(QStringLiteral("Created"));

        // Backups of the first format carry no digest.
        QSqlQuery d = in.exec(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = 'Digest'"),
                              {kTablesTable});
        const bool hasDigest = d.next() && d.value(0).toInt() == 1;
        // NULL takes the column's place in older files, so the positions read below stay the same
        // and the digest comes out empty.
        QSqlQuery t = in.exec(QStringLiteral("SELECT TableName, RowCount, %1 FROM %2 ORDER BY Position")
                                  .arg(hasDigest ? QStringLiteral("Digest") : QStringLiteral("NULL"), kTablesTable));
        while (t.next()) {
            Table table;
            table.name = t.value(0).toString();
            table.rows = t.value(1).toLongLong();
            table.digest = t.value(2).toString().toLatin1();
            out.tables << table;
        }
        // An empty digest makes verify() and load() skip the comparison, so it is accepted only
        // from the first format.
        if (out.formatVersion >= 2) {
            for (const Table &table : std::as_const(out.tables))
                if (table.digest.isEmpty())
                    throw DbError(tr("备份文件已损坏：数据表%1没有校验值").arg(table.name.left(80)));
        }
        // The names reach statements: only plain names are accepted.
        QStringList badNames;
        // Bad names are collected and reported together after the loop. Until then table names are
        // only bound as values and don't become part of a statement.
        for (const Table &table : std::as_const(out.tables))
            if (!isPlainName(table.name))
                badNames << table.name;
        for (Table &table : out.tables) {
            QSqlQuery c = in.exec(QStringLiteral("SELECT ColumnName, DataType, Size, Scale, Required, KeyOrder, "
                                                 "IgnoreCase, AutoNumber FROM %1 WHERE TableName = ? ORDER BY Position")
                                      .arg(kColumnsTable), {table.name});
            while (c.next()) {
                ColumnInfo col;
                col.name = c.value(0).toString();
                col.type = c.value(1).toString();
                col.size = c.value(2).toInt();
                col.scale = c.value(3).toInt();
                col.notNull = c.value(4).toInt() != 0;
                col.primaryKey = c.value(5).toInt();
                col.noCase = c.value(6).toInt() != 0;
                col.autoNumber = c.value(7).toInt() != 0;
                table.columns << col;
            }
            for (const ColumnInfo &col : std::as_const(table.columns))
                if (!isPlainName(col.name))
                    badNames << table.name + QLatin1Char('.') + col.name;
            // The list of tables is only a claim; the table itself must be in the file too, under
            // exactly this name and with at least one column. load() relies on that when it
            // divides by the number of columns.
            QSqlQuery e = in.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                  {table.name});
            if (table.columns.isEmpty() || !e.next() || e.value(0).toInt() != 1)
                throw DbError(tr("备份文件已损坏：缺少数据表%1").arg(table.name.left(80)));
        }
        if (!badNames.isEmpty())
            throw DbError(tr("备份文件中有不合法的数据表或列名：%1").arg(nameList(badNames)));
    } catch (const DbError &e) {
        // "file is not a database" and the like: the file is no backup.
        if (e.sql().isEmpty())
            throw;
        throw DbError(notABackup(file) + QStringLiteral(": ") + e.reason());
    }
    return out;
}

// inspect() looks only at the descriptions; this reads every row of every table. Nothing is
// written, so it can be run before a restore.
BackupFile::Contents BackupFile::verify(const QString &file, const QString &marker, bool requireContentDigest)
{
    const Contents contents = inspect(file, marker);
    FileDb in(file, true);
    QList<Table> read;
    for (const Table &t : contents.tables) {
        QStringList names;
        for (const ColumnInfo &c : t.columns)
            names << c.name;
        // The columns and the order must be those write() used for its digest, or an intact file
        // would fail.
        QSqlQuery rows = in.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                     .arg(names.join(QStringLiteral(", ")), t.name));
        const auto [count, digest] = tableDigest(rows, int(names.size()));
        if (count != t.rows)
            throw DbError(tr("文件已损坏：数据表%1应有%2行，读出%3行").arg(t.name).arg(t.rows).arg(count));
        // Files of the first format have no digest, so only their row count is checked.
        if (!t.digest.isEmpty() && digest != t.digest)
            throw DbError(tr("文件已损坏：数据表%1的内容与校验值不符").arg(t.name));
        // The digests computed now are passed on, not the recorded ones, so the content digest
        // rests on the rows themselves.
        read << Table{t.name, {}, count, digest};
    }
    // This digest also covers the information entries: a changed database name, for instance, is
    // noticed although no table differs.
    const QString recorded = contents.info.value(kContentDigest);
    if (recorded.isEmpty()) {
        // Files without the record pass unless the caller insists on it.
        if (requireContentDigest)
            throw DbError(tr("文件已损坏：没有内容校验值"));
    } else if (recorded.toLatin1() != contentDigest(contents.info, read)) {
        throw DbError(tr("文件已损坏：内容与制作时记录的校验值不符"));
    }
    return contents;
}

void BackupFile::load(const QString &file, Connection &target)
{
    load(file, target, formatMarker, {});
}

void BackupFile::load(const QString &file, Connection &target, const QString &marker, const QStringList &only)
{
    // Row data is checked during the copy, table by table. The content digest of the whole file is
    // not compared here; that is done by verify().
    Contents contents = inspect(file, marker);
    if (!only.isEmpty()) {
        QList<Table> chosen;
        for (const QString &wanted : only) {
            // Names match without regard to case. One that isn't in the file stops the restore
            // before the target is touched.
            auto it = std::find_if(contents.tables.cbegin(), contents.tables.cend(), [&](const Table &t) {
                return t.name.compare(wanted, Qt::CaseInsensitive) == 0;
            });
            if (it == contents.tables.cend())
                throw DbError(tr("文件中没有数据表%1").arg(wanted));
            chosen << *it;
        }
        contents.tables = chosen;
    }
    FileDb in(file, true);

    // Deletes, inserts and trigger changes all belong to this transaction and become final only
    // with commit() at the very end; the exceptions below rely on that.
    Transaction tx(target);
    // Foreign keys are to be checked at commit, as tables may refer to each other in circles. In
    // PostgreSQL this reaches only constraints declared deferrable, so the order of the tables
    // still matters. Both settings end with the transaction.
    if (target.isPostgres())
        target.execBatch(QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
    else
        target.execBatch(QStringLiteral("PRAGMA defer_foreign_keys=ON"));

    // Every table and column of the backup must be one the database has: the
    // backup is outside input, and nothing of it is dropped silently.
    const QHash<QString, QString> existing = tablesByLowerName(target);
    // The pointers lead into contents.tables, so that list must not change from here on.
    QHash<QString, const Table *> byTarget;      // target's name -> backup table
    QHash<QString, QList<ColumnInfo>> targetColumns;
    QStringList names, unknownTables, unknownColumns;
    for (const Table &t : contents.tables) {
        // An empty result means that the target has no such table; the value found is the target's
        // own spelling.
        const QString name = existing.value(t.name.toLower());
        if (name.isEmpty()) {
            unknownTables << t.name;
            continue;
        }
        const QList<ColumnInfo> columns = describeTable(target, name);
        QStringList have;
        for (const ColumnInfo &c : columns)
            have << c.name;
        // Only columns missing in the target are an error. A column that only the target has is
        // left out of the inserts and gets its default.
        for (const ColumnInfo &c : t.columns)
            if (indexOfName(have, c.name) < 0)
                unknownColumns << t.name + QLatin1Char('.') + c.name;
        byTarget.insert(name, &t);
        targetColumns.insert(name, columns);
        names << name;
    }
    // Comes before the first delete, so a file that doesn't fit leaves the data alone. Both lists
    // are complete by now and are reported at once.
    if (!unknownTables.isEmpty() || !unknownColumns.isEmpty()) {
        QString reason = tr("备份文件与本系统的数据库结构不符，没有还原任何数据。");
        if (!unknownTables.isEmpty())
            reason += QLatin1Char('\n') + tr("本系统没有的数据表：%1").arg(nameList(unknownTables));
        if (!unknownColumns.isEmpty())
            reason += QLatin1Char('\n') + tr("本系统没有的列：%1").arg(nameList(unknownColumns));
        throw DbError(reason);
    }
    const QStringList order = orderByDependencies(target, names);
    // Placed after the checks but inside the transaction, so an error later on also undoes the
    // dropped or disabled triggers.
    TriggerPause triggers(target);

    // Emptied in the reverse of the order used for filling, so that rows go before the rows they
    // refer to. Tables that are not in the backup, or not asked for, keep their rows.
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        target.execBatch(QStringLiteral("DELETE FROM %1").arg(*it));

    for (const QString &name : order) {
        const Table &t = *byTarget.value(name);
        const QList<ColumnInfo> &columns = targetColumns[name];
        QStringList have;
        for (const ColumnInfo &c : columns)
            have << c.name;
        // Every column of the backup, in its order (the order of its digest).
        QStringList into, from;
        QStringList numbered;
        bool overriding = false;
        for (const ColumnInfo &b : t.columns) {
            // The index can't be -1: unknown columns have already stopped the restore. `have` and
            // `columns` run in parallel, so one index serves both.
            const ColumnInfo &c = columns.at(indexOfName(have, b.name));
            into << c.name;
            from << b.name;
            if (c.autoNumber)
                numbered << c.name;
            // One such column is enough, as the clause applies to the whole statement. PostgreSQL
            // refuses explicit values for GENERATED ALWAYS columns without it.
            overriding = overriding || c.alwaysGenerated;
        }
        // Several rows per statement: one round trip carries many rows. The
        // embedded server's driver looks up every parameter's name by position,
        // a cost that grows with the square of the parameters in one statement,
        // so its statements stay small.
        const int width = int(into.size());
        // With 10 columns PostgreSQL gets 200 rows per statement, capped from 2000, and SQLite 40.
        // With 500 columns it is 40 and 1, where the lower bound lifts 400 / 500 = 0.
        const int perStatement = target.isPostgres() ? qBound(1, 20000 / width, 200) : qBound(1, 400 / width, 50);
        // Builds the statement for a given number of rows: two rows of two columns end in "VALUES
        // (?,?), (?,?)".
        const auto insertOf = [&](int count) {
            QStringList groups;
            const QString one = QLatin1Char('(') + placeholders(width) + QLatin1Char(')');
            for (int i = 0; i < count; ++i)
                groups << one;
            return target.prepare(QStringLiteral("INSERT INTO %1 (%2) %3VALUES %4")
                                      .arg(name, into.join(QStringLiteral(", ")),
                                           overriding ? QStringLiteral("OVERRIDING SYSTEM VALUE ") : QString(),
                                           groups.join(QStringLiteral(", "))));
        };
        // Prepared once per table and used for all full batches.
        QSqlQuery full = insertOf(perStatement);
        QVariantList pending;
        pending.reserve(perStatement * width);
        // The number of waiting values must equal the number of question marks in the statement
        // passed in. Clearing the list starts the next batch.
        const auto flush = [&](QSqlQuery &insert) {
            for (int i = 0; i < pending.size(); ++i)
                insert.bindValue(i, pending.at(i));
            target.execPrepared(insert);
            pending.clear();
        };
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 count = 0;
        // The same columns in the same order as in write(), which the digest needs.
        QSqlQuery rows = in.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                     .arg(from.join(QStringLiteral(", ")), t.name));
        while (rows.next()) {
            for (int i = 0; i < width; ++i) {
                const QVariant v = rows.value(i);
                // The value is hashed as read from the file, before the target's types can change
                // it.
                addToDigest(hash, v);
                pending << v;
            }
            ++count;
            if (pending.size() == perStatement * width)
                flush(full);
        }
        // A damaged file ends the loop early with an error, or gives other
        // rows: either fails the restore.
        if (rows.lastError().isValid())
            throw DbError(tr("读取备份文件时出错，数据表%1：%2").arg(t.name, errorText(rows.lastError())));
        // Rows of this table may already be inserted by now; the exception leaves before commit().
        if (count != t.rows)
            throw DbError(tr("备份文件已损坏：数据表%1应有%2行，读出%3行").arg(t.name).arg(t.rows).arg(count));
        if (!t.digest.isEmpty() && hash.result().toHex() != t.digest)
            throw DbError(tr("备份文件已损坏：数据表%1的内容与校验值不符").arg(t.name));
        // The rest needs a shorter statement: 450 rows at 200 per batch make two full ones, and 50
        // are left for this one.
        if (!pending.isEmpty()) {
            QSqlQuery rest = insertOf(int(pending.size() / width));
            flush(rest);
        }
        if (target.isPostgres()) {
            for (const QString &col : numbered) {
                // Inserting explicit numbers doesn't move a PostgreSQL sequence, so the next new
                // row could get a number already used. Setting it to the maximum makes the next
                // number one higher; an empty table gives no maximum and leaves the sequence
                // alone. The names are in lower case because PostgreSQL folds unquoted names and
                // takes the column argument literally.
                target.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(:t, :c), m) FROM "
                                           "(SELECT MAX(%1) AS m FROM %2) x WHERE m IS NOT NULL").arg(col, name),
                            {{QStringLiteral("t"), name.toLower()}, {QStringLiteral("c"), col.toLower()}});
            }
        }
    }
    // Has to come before the commit, so that the rows and the restored triggers become final
    // together.
    triggers.resume();
    tx.commit();
}

} // namespace tolvex
