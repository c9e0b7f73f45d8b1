#include "database/Seed.h"

#include "database/DatabaseResources.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"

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

QString tableOfFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.indexOf(QLatin1Char('.')));
}

// Splits a data line into fields and resolves the escapes; \N gives a null
// string (told apart from an empty one by isNull()).
QStringList splitFields(const QString &line, const QString &path, int lineNo)
{
    QStringList out;
    const QStringList raw = line.split(QLatin1Char('\t'));
    for (const QString &f : raw) {
        if (f == QLatin1String("\\N")) {
            out << QString();
            continue;
        }
        QString v = QStringLiteral("");
        v.reserve(f.size());
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f.at(i);
            if (c != QLatin1Char('\\')) {
                v += c;
                continue;
            }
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

QVariant fieldValue(const SchemaColumn &column, const QString &field, const QString &path, int lineNo)
{
    const QVariant null{QMetaType(QMetaType::QString)};
    if (field.isNull())
        return null;
    if (column.isText())
        return field;
    if (field.isEmpty())
        return null;
    if (column.type == ColumnType::Blob) {
        const auto decoded = QByteArray::fromBase64Encoding(field.toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(path, lineNo, QStringLiteral("column %1 is not base64").arg(column.name));
        return decoded.decoded;
    }
    if (column.isNumeric()) {
        bool ok = false;
        field.toDouble(&ok);
        if (!ok)
            fail(path, lineNo, QStringLiteral("column %1 is not a number: %2").arg(column.name, field));
    }
    return field;
}

int loadTsv(Connection &conn, const SchemaTable &table, const QString &path, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lineNo = 0;
    QList<const SchemaColumn *> columns;
    QSqlQuery insert;
    int rows = 0;
    for (QString line : lines) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (columns.isEmpty()) {
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QStringList names;
            for (const QString &name : line.split(QLatin1Char('\t'))) {
                const SchemaColumn *c = table.column(name.trimmed());
                if (!c)
                    fail(path, lineNo, QStringLiteral("%1 has no column %2").arg(table.name, name));
                columns << c;
                names << c->name;
            }
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            insert = conn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table.name, names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", "))));
            continue;
        }
        if (line.isEmpty())
            continue;
        const QStringList fields = splitFields(line, path, lineNo);
        if (fields.size() != columns.size())
            fail(path, lineNo, QStringLiteral("%1 fields where the header has %2")
                                   .arg(fields.size()).arg(columns.size()));
        for (int i = 0; i < fields.size(); ++i)
            insert.bindValue(i, fieldValue(*columns.at(i), fields.at(i), path, lineNo));
        try {
            conn.execPrepared(insert);
        } catch (const DbError &e) {
            fail(path, lineNo, e.reason());
        }
        ++rows;
    }
    if (columns.isEmpty())
        fail(path, lineNo, QStringLiteral("no header line"));
    return rows;
}

int loadSql(Connection &conn, const QString &path, const QString &text)
{
    int batches = 0;
    QStringList batch;
    int lineNo = 0;
    int batchStart = 1;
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
    const QString tableName = tableOfFile(path);
    const SchemaTable *table = Schema::instance().table(tableName);
    if (!table)
        fail(path, 0, QStringLiteral("no table %1 in the schema").arg(tableName));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, 0, QStringLiteral("cannot read the file: %1").arg(f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());

    Transaction tx(conn);
    const int count = path.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive)
                          ? loadSql(conn, path, text)
                          : loadTsv(conn, *table, path, text);
    resetIdentity(conn, *table);
    tx.commit();
    return count;
}

QStringList seedFiles()
{
    initDatabaseResources();
    QStringList files;
    QDirIterator it(QStringLiteral(":/database/seed"), {QStringLiteral("*.tsv"), QStringLiteral("*.sql")},
                    QDir::Files);
    while (it.hasNext())
        files << it.next();
    const Schema &schema = Schema::instance();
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
        row.type = t.tableClass == TableClass::Base ? 1 : 0;
        row.sysDefault = t.tableClass == TableClass::System ? 1 : 0;
        out << row;
    }
    return out;
}

void seedSystemRows(Connection &conn)
{
    Transaction tx(conn);
    for (const QString &file : seedFiles())
        loadSeedFile(conn, file);

    conn.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag, StopFlag) "
                             "VALUES (:no, :code, :name, :pwd, 1, 0)"),
              {{QStringLiteral("no"), QString::fromLatin1(kAdminUserNo)},
               {QStringLiteral("code"), QString::fromLatin1(kAdminUserCode)},
               {QStringLiteral("name"), QStringLiteral("系统管理员")},
               {QStringLiteral("pwd"), PasswordHash::hash(QString())}});

    QSqlQuery insert = conn.prepare(QStringLiteral(
        "INSERT INTO XTTables (TableName, TLevel, TType, SysDefault) VALUES (?, ?, ?, ?)"));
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
