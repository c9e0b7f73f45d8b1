/*
 * Reads, numbers and copies table rows for the till, on the local store or the server. Table and
 * field names that go into SQL as text are checked by checkedName, while values are bound as
 * parameters. A copy runs from readRows, which loads a RowSet, through QTGetInsertSQL, which keeps
 * the columns both sides share, to QTInsertDataSetRows, which converts and inserts row by row
 * using column types cached by tableColumns. Bill numbers combine the store's identity from
 * tillIdentity with a counter in QTBill that is read and advanced in one transaction. The online
 * flag in the till state decides whether the server is asked for the shop and the time.
 */
#include "pos/QTProAndFunc.h"

#include "pos/QTIniRoutines.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/TableInfo.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("QTProAndFunc", text);
}

// Gives empty text for a table without rows as well as for a column holding only nulls;
// serialValue then counts that as 0.
QString maxText(Connection &conn, const QString &table, const QString &field)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(checkedName(field), checkedName(table)));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The integer value of a stored serial ("0041" -> 41); texts that are not
// whole numbers count as 0.
qint64 serialValue(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok)
        return n;
    // Text with decimals is cut, not rounded: "12.7" counts as 12.
    const std::optional<Decimal> d = Decimal::parse(text);
    return d ? d->truncate(0).toInteger() : 0;
}

// The columns of a table, read once per open database: the till copies the
// same few tables over and over and their columns do not change while it runs.
const QList<ColumnInfo> &tableColumns(Connection &conn, const QString &table)
{
    static QHash<QString, QList<ColumnInfo>> cache;
    // The key names the connection, the database it is open on and the table, joined by a control
    // character so that neighbouring parts cannot run together. Reopening the same connection on
    // another database therefore reads the columns afresh. Finish with the returned reference
    // before asking for another table, because an insert into a QHash can move its entries.
    const ConnectParams &p = conn.params();
    const QString key = QStringList{conn.db().connectionName(), p.server, p.dataFolder, p.database, table.toLower()}
                            .join(QChar(0x1f));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, describeTable(conn, checkedName(table)));
    return it.value();
}

// Fits a source value to the target column by the column's type name; a type not named here ends
// up as text. Nulls leave at the top, so the conversions below deal with real values only.
QVariant convertForColumn(const QVariant &v, const ColumnInfo &col)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const QString &t = col.type;
    if (t == QLatin1String("integer") || t == QLatin1String("bigint")) {
        // Whole-number text is taken directly; other text goes through Decimal and is rounded, so
        // "12.6" becomes 13, unlike serialValue, which cuts.
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            if (ok)
                return n;
            return Decimal::fromVariant(v).round(0).toInteger();
        }
        return v.toLongLong();
    }
    if (t == QLatin1String("numeric")) {
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        if (!ok)
            raiseTillError(tr("数值无法转换：") + v.toString(), {}, ErrorKind::Validation);
        // Bound as text, because a double could not hold every decimal exactly.
        return d.toString();
    }
    if (t == QLatin1String("real"))
        return v.toDouble();
    if (t == QLatin1String("date") || t == QLatin1String("datetime")) {
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return v;
        const QString text = v.toString().trimmed();
        // Blank text in a date column means no date and is stored as null; only text that has
        // content and does not parse raises an error.
        if (text.isEmpty())
            return QVariant();
        const QDateTime dt = datavalue::parseDateTime(text);
        if (!dt.isValid())
            raiseTillError(tr("日期无法转换：") + text, {}, ErrorKind::Validation);
        return dt;
    }
    if (t == QLatin1String("blob"))
        return v.toByteArray();
    // A date and time going into a text column gets one fixed format, independent of locale and of
    // QVariant's own default.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

} // namespace

// Returns the caller's own string, so the check can stand directly inside an arg() call. A name
// such as "QTBill b" raises an error because of the space.
const QString &checkedName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        raiseTillError(tr("名称不合法：") + name, {}, ErrorKind::Validation);
    return name;
}

// The output is overwritten even without a match, so an earlier value does not survive a failed
// lookup. The query has no ORDER BY: with several matching rows the database decides which is
// first.
void QTLookupFieldValue(const QString &table, const QString &keyField, const QVariant &keyValue, QString &value,
                        int flag, const QString &field)
{
    Connection &c = dm().target(flag);
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :v")
                             .arg(checkedName(field), checkedName(table), checkedName(keyField)),
                         {{QStringLiteral("v"), keyValue}});
    value = q.next() ? q.value(0).toString() : QString();
}

bool QTValueExists(const QString &table, const QString &field, const QVariant &value, int flag)
{
    Connection &c = dm().target(flag);
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :v").arg(checkedName(table), checkedName(field)),
                    {{QStringLiteral("v"), value}})
               .toLongLong()
           > 0;
}

void QTDeleteTableRows(const QString &table, const QString &field, const QVariant &value, int flag)
{
    Connection &c = dm().target(flag);
    c.execUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = :v").arg(checkedName(table), checkedName(field)),
                 {{QStringLiteral("v"), value}});
}

QString QTGetNewTableNo(Connection &conn, const QString &table, const QString &field, int width)
{
    // Refused before the database is touched; the caller has to treat empty text as "no number".
    if (width > 6) {
        prompts().message(tr("表序号超过6位"), tr("错误"), TillPrompts::Icon::Error);
        return {};
    }
    // The section is taken only inside a transaction. A caller that needs a number nobody else
    // gets must open the transaction first and insert its row before ending it.
    if (conn.inTransaction())
        conn.lockSection(QStringLiteral("TableNo:") + table.toLower() + QLatin1Char('.') + field.toLower());
    // Numeric maximum, so that "10" follows "9" whatever the padding.
    qint64 best = 0;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT %1 FROM %2").arg(checkedName(field), checkedName(table)));
    while (q.next())
        best = qMax(best, serialValue(q.value(0).toString().trimmed()));
    // With width 4, stored "0009" and "10" give "0011", and a table without rows gives "0001". A
    // number longer than the width is returned uncut: 10000 stays "10000".
    const QString next = QString::number(best + 1);
    return next.size() >= width ? next : next.rightJustified(width, QLatin1Char('0'));
}

QString QTGetNewTableNo(const QString &table, const QString &field, int width)
{
    return QTGetNewTableNo(dm().current(), table, field, width);
}

qint64 QTGetMaxValue(const QString &table, const QString &field)
{
    return serialValue(maxText(dm().current(), table, field));
}

qint64 GetDownLogNo(Connection &local, const QString &table)
{
    // A missing row and a null mark both come back as 0; HasDownLogRow tells whether the row
    // exists.
    const QVariant v = local.scalar(QStringLiteral("SELECT DownLogNo FROM DownLog WHERE DownTable = :t"),
                                    {{QStringLiteral("t"), table}});
    return v.isNull() ? 0 : v.toLongLong();
}

void SetDownLogNo(Connection &local, const QString &table, qint64 number)
{
    local.execUpdate(QStringLiteral("UPDATE DownLog SET DownLogNo = :n WHERE DownTable = :t"),
                     {{QStringLiteral("n"), number}, {QStringLiteral("t"), table}});
}

bool HasDownLogRow(Connection &local, const QString &table)
{
    return local.scalar(QStringLiteral("SELECT COUNT(*) FROM DownLog WHERE DownTable = :t"),
                        {{QStringLiteral("t"), table}})
               .toLongLong()
           > 0;
}

int RowSet::indexOf(const QString &column) const
{
    return indexOfName(columns, column);
}

QVariant RowSet::value(int row, const QString &column) const
{
    const int i = indexOf(column);
    // An unknown column gives an invalid QVariant, but the row is not checked and must lie between
    // 0 and size() - 1.
    return i < 0 ? QVariant() : rows.at(row).at(i);
}

RowSet readRows(Connection &conn, const QString &sql, const QVariantMap &params)
{
    RowSet out;
    QSqlQuery q(conn.db());
    // Set before the query runs: rows are read once from front to back, so the driver need not
    // keep them for moving backwards.
    q.setForwardOnly(true);
    // Asks the driver for numerics as text, so that amounts do not pass through a double on their
    // way to the other database.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text(), sql);
    // The map's keys are parameter names without the colon, which is added here.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), conn.dialect().toBindValue(it.value()));
    if (!q.exec())
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText(),
                      sql);
    // Names come from the result itself, so the columns are known even when no row follows.
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        out.rows << row;
    }
    return out;
}

QString QTGetInsertSQL(Connection &target, const QString &table, const QStringList &sourceColumns)
{
    QStringList cols;
    QStringList values;
    for (const ColumnInfo &c : tableColumns(target, table)) {
        // Generated columns are left out because the database refuses values for them. For a
        // target of Name, Price, Note and a source of Price, Name the result is INSERT INTO
        // T(Name,Price) VALUES(:Name,:Price).
        if (c.alwaysGenerated || indexOfName(sourceColumns, c.name) < 0)
            continue;
        cols << c.name;
        values << QLatin1Char(':') + c.name;
    }
    if (cols.isEmpty())
        return {};
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(QLatin1Char(',')),
                                                               values.join(QLatin1Char(',')));
}

// Opens no transaction of its own; a caller that wants all rows or none must hold one around the
// call.
int QTInsertDataSetRows(Connection &target, const QString &table, const QString &statement, const RowSet &source)
{
    if (statement.isEmpty())
        return 0;
    const QList<ColumnInfo> &info = tableColumns(target, table);
    struct Param
    {
        QString placeholder;
        int sourceIndex;
        ColumnInfo column;
    };
    QList<Param> params;
    for (const ColumnInfo &c : info) {
        // The comma or bracket after the name is part of the search, so :Amount is not found
        // inside :AmountPaid. A statement passed in must therefore have no space after a
        // placeholder, as QTGetInsertSQL writes it.
        if (!statement.contains(QLatin1Char(':') + c.name + QLatin1Char(','))
            && !statement.contains(QLatin1Char(':') + c.name + QLatin1Char(')')))
            continue;
        // Source positions are looked up once here instead of again for each row.
        const int i = source.indexOf(c.name);
        if (i >= 0)
            params.append({QLatin1Char(':') + c.name, i, c});
    }
    // The statement stays prepared on the connection: a till copies the same
    // tables row by row (every sale of an upload).
    for (const QVariantList &row : source.rows) {
        QVariantMap values;
        for (const Param &p : params)
            values.insert(p.placeholder, convertForColumn(row.at(p.sourceIndex), p.column));
        // finish() releases the result, leaving the prepared statement free for the next row.
        target.execCached(statement, values).finish();
    }
    return source.size();
}

int copyRows(Connection &target, const QString &table, const RowSet &source)
{
    return QTInsertDataSetRows(target, table, QTGetInsertSQL(target, table, source.columns), source);
}

bool IsShopConfigured()
{
    const TillState &s = till();
    const QString shopNo = QTReadIniString(s.strQTIniFile, ini::SysSet, QStringLiteral("ShopNo"));
    const QString storeNo = QTReadIniString(s.strQTIniFile, ini::SysSet, QStringLiteral("StoreNo"));
    if (shopNo.isEmpty() || storeNo.isEmpty())
        return false;
    // Offline the settings alone decide; online the server must still have the shop.
    if (!s.blnOnLine)
        return true;
    return dm().conServer.scalar(QStringLiteral("SELECT COUNT(*) FROM QTShop WHERE ShopNo = :s"),
                                 {{QStringLiteral("s"), shopNo}})
               .toLongLong()
           > 0;
}

QDateTime QTGetServerTime()
{
    if (!till().blnOnLine)
        return QDateTime::currentDateTime();
    Connection &c = dm().conServer;
    const QVariant v = c.scalar(QStringLiteral("SELECT ") + c.dialect().now());
    // Some drivers deliver the time as text, which is parsed instead.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return datavalue::parseDateTime(v.toString());
}

QString tillIdentity(Connection &local)
{
    // MIN gives one settled answer even if the table holds several rows.
    const QVariant v = local.scalar(QStringLiteral("SELECT MIN(TillId) FROM QTTillInfo"));
    if (!v.isNull() && !v.toString().trimmed().isEmpty())
        return v.toString().trimmed();
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString id;
    for (int i = 0; i < 4; ++i)
        id += QLatin1Char(digits[QRandomGenerator::system()->bounded(36)]);
    Transaction tx(local);
    // Looked up again inside the transaction: if another caller stored an identity after the first
    // look, that one is returned and the fresh one dropped. A store must keep one identity because
    // it is part of its bill numbers.
    const QVariant again = local.scalar(QStringLiteral("SELECT MIN(TillId) FROM QTTillInfo"));
    if (!again.isNull() && !again.toString().trimmed().isEmpty())
        return again.toString().trimmed();
    local.execUpdate(QStringLiteral("INSERT INTO QTTillInfo(TillId) VALUES(:id)"), {{QStringLiteral("id"), id}});
    tx.commit();
    return id;
}

QString QTGetBillNo(Connection &local, const QString &billName, const QString &shopCode, const QDate &today)
{
    // Fetched before the transaction below opens, since tillIdentity runs one of its own when it
    // has to create the identity.
    const QString id = tillIdentity(local);
    Transaction tx(local);
    QSqlQuery q = local.exec(QStringLiteral("SELECT BillDate, BillLine, PreNo FROM QTBill WHERE BillName = :n"),
                             {{QStringLiteral("n"), billName}});
    if (!q.next())
        return {};
    // The driver may deliver the date as text or as a date type; the typed value replaces the
    // parsed one. A null date stays invalid and is handled as a new day below.
    QDate billDate = q.value(0).isNull() ? QDate() : datavalue::parseDateTime(q.value(0).toString()).date();
    if (q.value(0).typeId() == QMetaType::QDateTime || q.value(0).typeId() == QMetaType::QDate)
        billDate = q.value(0).toDate();
    qint64 line = q.value(1).isNull() ? 1 : q.value(1).toLongLong();
    const QString prefix = q.value(2).toString().trimmed();
    // Ends the read before the same row is updated.
    q.finish();
    // If the clock was set back, the stored later date stays in use and its serial goes on, so
    // numbers already given out do not come up again.
    if (!billDate.isValid() || billDate < today) {
        billDate = today;
        line = 1;
    }
    const QString serial = QString::number(line).rightJustified(5, QLatin1Char('0'));
    const QString number = prefix + shopCode + id + billDate.toString(QStringLiteral("yyyyMMdd")) + serial;
    // BillLine holds the serial to hand out next: with 7 stored, the bill ends in 00007 and 8 is
    // written back. Both happen in one transaction, so a number is returned only after the counter
    // has moved on.
    local.execUpdate(QStringLiteral("UPDATE QTBill SET BillDate = :d, BillLine = :l WHERE BillName = :n"),
                     {{QStringLiteral("d"), QDateTime(billDate, QTime(0, 0))},
                      {QStringLiteral("l"), line + 1},
                      {QStringLiteral("n"), billName}});
    tx.commit();
    return number;
}

QString QTGetBillNo(const QString &billName)
{
    return QTGetBillNo(dm().conClient, billName, till().strShopCode);
}

} // namespace tolvex::pos
