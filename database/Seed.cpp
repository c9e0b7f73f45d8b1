/*
 * Fills a new account set's tables with the rows it starts with, and later puts English rows over
 * Chinese ones. Data files are matched to schema tables by file name, parsed into typed values or
 * statement batches, then written over the given connection. Parsing is finished before the first
 * row of a .tsv file is written, and errors surface as DbError carrying the file and line. Load
 * order follows the schema's table levels, so parent rows exist before the rows that refer to
 * them. Entry points that write several files or tables hold one transaction around the whole job
 * and commit at its end.
 */
#include "database/Seed.h"

#include "database/DatabaseResources.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"
#include "shared/Edition.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace tolvex::database {

namespace {

[[noreturn]] void fail(const QString &path, int line, const QString &what)
{
    throw DbError(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what));
}

// A name without a dot comes back whole, because indexOf() then gives -1 and left(-1) returns the
// full string.
QString tableOfFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.indexOf(QLatin1Char('.')));
}

// Splits a data line into fields and resolves the escapes; \N gives a null
// string (told apart from an empty one by isNull()).
QStringList splitFields(const QString &line, const QString &path, int lineNo)
{
    // Splitting before the escapes are resolved is what lets a value hold a tab: a raw tab is
    // always a separator, and a tab inside a value is still the two characters \t here.
    QStringList out;
    const QStringList raw = line.split(QLatin1Char('\t'));
    for (const QString &f : raw) {
        // Only a whole field counts as null. Within a longer field \N ends in the unknown escape
        // error, and the text \N itself is written \\N.
        if (f == QLatin1String("\\N")) {
            out << QString();
            continue;
        }
        // Starts from an empty string that is not null; a default QString would make an empty
        // field look like \N to fieldValue().
        QString v = QStringLiteral("");
        v.reserve(f.size());
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f.at(i);
            if (c != QLatin1Char('\\')) {
                v += c;
                continue;
            }
            // Steps onto the character after the backslash, and the loop's own ++i then passes it:
            // the four characters a\tb become three.
            if (++i >= f.size())
                fail(path, lineNo, QStringLiteral("a backslash ends a field"));
            switch (f.at(i).unicode()) {
            case 't': v += QLatin1Char('\t'); break;
            case 'n': v += QLatin1Char('\n'); break;
            case 'r': v += QLatin1Char('\r'); break;
            case '\\': v += QLatin1Char('\\'); break;
            default:
                fail(path, lineNo, QStringLiteral("unknown escape \\%1").arg(f.at(i)));
            }
        }
        out << v;
    }
    return out;
}

// The order of the tests matters: null first, then text, so that an empty text stays empty, and
// only then does empty mean NULL for the other types.
QVariant fieldValue(const SchemaColumn &column, const QString &field, const QString &path, int lineNo)
{
    const QVariant null{QMetaType(QMetaType::QString)};
    if (field.isNull())
        return null;
    if (column.isText())
        return field;
    if (field.isEmpty())
        return null;
    // Decoding is strict, so a damaged blob stops the load instead of being stored shortened.
    if (column.type == ColumnType::Blob) {
        const auto decoded = QByteArray::fromBase64Encoding(field.toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(path, lineNo, QStringLiteral("column %1 is not base64").arg(column.name));
        return decoded.decoded;
    }
    // The conversion only checks the field. The text itself is returned, so a decimal such as 0.1
    // is not rounded through a double on its way to the database.
    if (column.isNumeric()) {
        bool ok = false;
        field.toDouble(&ok);
        if (!ok)
            fail(path, lineNo, QStringLiteral("column %1 is not a number: %2").arg(column.name, field));
    }
    return field;
}

// The rows of a .tsv seed file, values ready to bind.
struct TsvRows
{
    // In header order, which may differ from the schema's. The pointers lead into the SchemaTable
    // given to readTsv(), which must outlive this object.
    QList<const SchemaColumn *> columns;
    QList<QVariantList> rows;
    // Runs parallel to rows, so that a failed statement can be traced back to its line in the
    // file.
    QList<int> lineNos;
};

TsvRows readTsv(const SchemaTable &table, const QString &path, const QString &text)
{
    TsvRows out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lineNo = 0;
    bool header = false;
    for (QString line : lines) {
        // Counted before anything is skipped, so that comments and blank lines do not shift the
        // numbers in error messages.
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Comments and lines of white space are skipped only until the header is found; after it,
        // a line starting with '#' is data.
        if (!header) {
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            for (const QString &name : line.split(QLatin1Char('\t'))) {
                const SchemaColumn *c = table.column(name.trimmed());
                if (!c)
                    fail(path, lineNo, QStringLiteral("%1 has no column %2").arg(table.name, name));
                out.columns << c;
            }
            header = true;
            continue;
        }
        // Not trimmed, unlike above: under a three-column header, a line of two tabs is a row of
        // three empty fields.
        if (line.isEmpty())
            continue;
        const QStringList fields = splitFields(line, path, lineNo);
        // Values are paired with columns by position alone, so a lost or extra tab has to stop the
        // load before values land in the wrong columns.
        if (fields.size() != out.columns.size())
            fail(path, lineNo, QStringLiteral("%1 fields where the header has %2")
                                   .arg(fields.size()).arg(out.columns.size()));
        QVariantList row;
        for (int i = 0; i < fields.size(); ++i)
            row << fieldValue(*out.columns.at(i), fields.at(i), path, lineNo);
        out.rows << row;
        out.lineNos << lineNo;
    }
    // A header without rows is valid and gives zero rows; only a missing header is an error.
    if (!header)
        fail(path, lineNo, QStringLiteral("no header line"));
    return out;
}

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, 0, QStringLiteral("cannot read the file: %1").arg(f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// The reference points into the shared Schema instance, so callers may keep it, and column
// pointers taken from it, while they work.
const SchemaTable &tableOfSeed(const QString &path)
{
    const QString tableName = tableOfFile(path);
    const SchemaTable *table = Schema::instance().table(tableName);
    if (!table)
        fail(path, 0, QStringLiteral("no table %1 in the schema").arg(tableName));
    return *table;
}

int loadTsv(Connection &conn, const SchemaTable &table, const QString &path, const QString &text)
{
    const TsvRows data = readTsv(table, path, text);
    QStringList names;
    QStringList marks;
    for (const SchemaColumn *c : data.columns) {
        names << c->name;
        marks << QStringLiteral("?");
    }
    // Names only the header's columns, so the database fills the others itself. A header of A and
    // B gives "(A, B) VALUES (?, ?)".
    QSqlQuery insert = conn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table.name, names.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", "))));
    for (int r = 0; r < data.rows.size(); ++r) {
        const QVariantList &row = data.rows.at(r);
        // Every placeholder is bound again for each row, nulls included, so no value of the
        // previous row remains in the reused statement.
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row.at(i));
        try {
            conn.execPrepared(insert);
        } catch (const DbError &e) {
            fail(path, data.lineNos.at(r), e.reason());
        }
    }
    return int(data.rows.size());
}

int loadSql(Connection &conn, const QString &path, const QString &text)
{
    int batches = 0;
    QStringList batch;
    int lineNo = 0;
    int batchStart = 1;
    // Serves both the separator and the end of the file. The batch is cleared before the blank
    // test, so two separators in a row leave nothing behind and add nothing to the count.
    auto flush = [&] {
        const QString sql = batch.join(QLatin1Char('\n'));
        batch.clear();
        if (sql.trimmed().isEmpty())
            return;
        try {
            conn.execBatch(sql);
        } catch (const DbError &e) {
            fail(path, batchStart, e.reason());
        }
        ++batches;
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The whole line must be GO, in either case; with a space before or after it, the line
        // stays part of the statement text.
        if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            flush();
            batchStart = lineNo + 1;
            continue;
        }
        batch << line;
    }
    flush();
    return batches;
}

} // namespace

int loadSeedFile(Connection &conn, const QString &path)
{
    initDatabaseResources();
    // Needed for .sql files too: their statements may name any table, but the identity reset below
    // works on the one in the file name.
    const SchemaTable &table = tableOfSeed(path);
    const QString text = readText(path);

    Transaction tx(conn);
    const int count = path.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive)
                          ? loadSql(conn, path, text)
                          : loadTsv(conn, table, path, text);
    // Comes after the rows, since it depends on the largest key loaded, and before the commit, so
    // that rows and counter change together.
    resetIdentity(conn, table);
    tx.commit();
    return count;
}

// Both files are parsed in full before the first UPDATE. No transaction is opened here, so undoing
// the earlier rows after a failure is up to the caller, as writeEditionRows() arranges.
int replaceSeedRows(Connection &conn, const QString &chinesePath, const QString &englishPath)
{
    const SchemaTable &table = tableOfSeed(chinesePath);
    const TsvRows zh = readTsv(table, chinesePath, readText(chinesePath));
    const TsvRows en = readTsv(table, englishPath, readText(englishPath));
    // The column lists hold pointers into the same table, so this compares identity and order; the
    // same columns in another order are refused.
    if (zh.columns != en.columns || zh.rows.size() != en.rows.size())
        fail(englishPath, 0, QStringLiteral("the rows or columns differ from %1").arg(chinesePath));
    QList<int> keys;
    for (int i = 0; i < zh.columns.size(); ++i) {
        if (table.primaryKey.contains(zh.columns.at(i)->name, Qt::CaseInsensitive))
            keys << i;
    }
    // A partly present key could match several rows, so it is dropped. With a two-column key and
    // one of them in the header, keys holds 1 entry against 2 and all columns but blobs are
    // compared instead.
    if (keys.size() != table.primaryKey.size() || keys.isEmpty()) {
        keys.clear();
        for (int i = 0; i < zh.columns.size(); ++i) {
            if (zh.columns.at(i)->type != ColumnType::Blob)
                keys << i;
        }
    }
    int changed = 0;
    for (int r = 0; r < zh.rows.size(); ++r) {
        QStringList sets;
        QStringList where;
        QVariantMap params;
        for (int i = 0; i < en.columns.size(); ++i) {
            // Separate prefixes are needed because a column can appear in both SET and WHERE: for
            // column 2, :s2 carries the English value and :k2 the Chinese one.
            sets << QStringLiteral("%1 = :s%2").arg(en.columns.at(i)->name).arg(i);
            params.insert(QStringLiteral("s%1").arg(i), en.rows.at(r).at(i));
        }
        for (int i : keys) {
            const QVariant &v = zh.rows.at(r).at(i);
            // In SQL "= NULL" matches no row, so a null needs its own test and binds no parameter.
            if (v.isNull()) {
                where << QStringLiteral("%1 IS NULL").arg(zh.columns.at(i)->name);
                continue;
            }
            where << QStringLiteral("%1 = :k%2").arg(zh.columns.at(i)->name).arg(i);
            params.insert(QStringLiteral("k%1").arg(i), v);
        }
        try {
            changed += conn.execUpdate(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                           .arg(table.name, sets.join(QStringLiteral(", ")),
                                                where.join(QStringLiteral(" AND "))),
                                       params);
        } catch (const DbError &e) {
            fail(englishPath, en.lineNos.at(r), e.reason());
        }
    }
    return changed;
}

QString editionSeedFile(const QString &path)
{
    // The copy has the same file name, so tableOfFile() gives the same table for both and an order
    // worked out from the original paths still holds.
    if (currentEdition() != Edition::English)
        return path;
    const QFileInfo fi(path);
    const QString english = fi.dir().filePath(QStringLiteral("english/") + fi.fileName());
    return QFileInfo::exists(english) ? english : path;
}

QStringList englishSeedFiles()
{
    initDatabaseResources();
    QStringList files;
    // Takes .tsv files only, since replaceSeedRows() pairs rows and a .sql file has none to pair.
    QDirIterator it(QStringLiteral(":/database/seed/english"), {QStringLiteral("*.tsv")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString adminUserName()
{
    return currentEdition() == Edition::English ? QStringLiteral("Administrator") : QStringLiteral("系统管理员");
}

int writeEditionRows(Connection &conn, const QStringList &tables)
{
    if (currentEdition() != Edition::English)
        return 0;
    auto wanted = [&](const QString &table) {
        return tables.isEmpty() || tables.contains(table, Qt::CaseInsensitive);
    };
    int changed = 0;
    Transaction tx(conn);
    for (const QString &english : englishSeedFiles()) {
        if (!wanted(tableOfFile(english)))
            continue;
        const QString chinese = QStringLiteral(":/database/seed/") + QFileInfo(english).fileName();
        changed += replaceSeedRows(conn, chinese, english);
    }
    // The old name is part of the condition, so an operator who has been renamed keeps that name,
    // and a second run changes nothing here.
    if (wanted(QStringLiteral("JBUser")))
        changed += conn.execUpdate(QStringLiteral("UPDATE JBUser SET UserName = :name WHERE UserNo = :no AND UserName = :old"),
                                   {{QStringLiteral("name"), adminUserName()},
                                    {QStringLiteral("no"), QString::fromLatin1(kAdminUserNo)},
                                    {QStringLiteral("old"), QStringLiteral("系统管理员")}});
    tx.commit();
    return changed;
}

QStringList seedFiles()
{
    initDatabaseResources();
    QStringList files;
    // Does not descend into subfolders, so the files under english/ are not listed as well and
    // their rows are not loaded twice.
    QDirIterator it(QStringLiteral(":/database/seed"), {QStringLiteral("*.tsv"), QStringLiteral("*.sql")},
                    QDir::Files);
    while (it.hasNext())
        files << it.next();
    const Schema &schema = Schema::instance();
    // Lower levels load first, which puts system tables, at -1, ahead of the rest. The file name
    // settles ties, so several files for one table load in a fixed order.
    std::sort(files.begin(), files.end(), [&](const QString &a, const QString &b) {
        const int la = schema.level(tableOfFile(a));
        const int lb = schema.level(tableOfFile(b));
        if (la != lb)
            return la < lb;
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });
    return files;
}

QList<TableListRow> accountTableList()
{
    const Schema &schema = Schema::instance();
    QList<TableListRow> out;
    for (const SchemaTable &t : schema.tables(SchemaScope::Account)) {
        TableListRow row;
        row.tableName = t.name;
        row.level = schema.level(t.name);
        // System, base and business tables become the pairs (0, 1), (1, 0) and (0, 0) of type and
        // sysDefault.
        row.type = t.tableClass == TableClass::Base ? 1 : 0;
        row.sysDefault = t.tableClass == TableClass::System ? 1 : 0;
        out << row;
    }
    return out;
}

void seedSystemRows(Connection &conn)
{
    // Each loadSeedFile() call joins this transaction, so a failure in any file, the operator or
    // the table list leaves no half-filled account set.
    Transaction tx(conn);
    for (const QString &file : seedFiles())
        loadSeedFile(conn, editionSeedFile(file));

    conn.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag, StopFlag) "
                             "VALUES (:no, :code, :name, :pwd, 1, 0)"),
              {{QStringLiteral("no"), QString::fromLatin1(kAdminUserNo)},
               {QStringLiteral("code"), QString::fromLatin1(kAdminUserCode)},
               {QStringLiteral("name"), adminUserName()},
               {QStringLiteral("pwd"), PasswordHash::hash(QString())}});

    QSqlQuery insert = conn.prepare(QStringLiteral(
        "INSERT INTO XTTables (TableName, TLevel, TType, SysDefault) VALUES (?, ?, ?, ?)"));
    // Taken from the schema rather than a data file, so a table added to the schema gets its
    // XTTables row without further work.
    for (const TableListRow &row : accountTableList()) {
        insert.bindValue(0, row.tableName);
        insert.bindValue(1, row.level);
        insert.bindValue(2, row.type);
        insert.bindValue(3, row.sysDefault);
        conn.execPrepared(insert);
    }
    tx.commit();
}

} // namespace tolvex::database
