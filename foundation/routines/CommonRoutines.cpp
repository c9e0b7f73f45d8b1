/*
 * Collects shared lookups for the business modules: stored query texts and key fields, server
 * time, version arithmetic, new keys and single-field reads. The key routines check the names,
 * insist on an open transaction, take a named lock and only then search for the largest existing
 * key, so that order must stay. The stored-query lookups turn database errors into a message box
 * and an empty result, while the other queries let them reach the caller. Overloads without a
 * connection forward to the main one.
 */
#include "foundation/routines/CommonRoutines.h"

#include "shared/Edition.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSysInfo>
#include <QWidget>

namespace tolvex {

namespace {

void errorBox(const QString &text)
{
    MessageRequest r;
    r.icon = MessageIcon::Critical;
    r.title = QCoreApplication::translate("ProAndFunc", "错误！");
    r.text = text;
    showMessage(r);
}

QString noSqlText() { return QCoreApplication::translate("ProAndFunc", "该模块没有SQL语句！"); }
QString dbAccessText() { return QCoreApplication::translate("ProAndFunc", "存取数据库错误！"); }

// Adds one to a string of decimal digits.
QString incrementDigits(const QString &digits)
{
    // Works on text so that leading zeros and the length survive: "0199" becomes "0200". Only when
    // every character is 9 does the result grow, as "999" to "1000".
    QString s = digits;
    int i = s.size() - 1;
    for (; i >= 0; --i) {
        if (s.at(i) == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
        } else {
            s[i] = QChar(s.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        s.prepend(QLatin1Char('1'));
    return s;
}

// Largest value of a column among rows holding exactly `length` digits and
// starting with `prefix`. Such values sort like their numbers and lie between
// prefix + "00..." and prefix + "99...", so the column's index is walked down
// from the top of that range; values of another length or with other
// characters that sort inside the range are passed over a window at a time.
QString largestDigits(Connection &conn, const QString &table, const QString &column, int length,
                      const QString &prefix)
{
    const int digits = length - int(prefix.size());
    if (digits <= 0)
        return {};
    // For prefix "01" and length 6 the range runs from "010000" to "019999".
    const QString low = prefix + QString(digits, QLatin1Char('0'));
    QString high = prefix + QString(digits, QLatin1Char('9'));
    // The range compares as text, so a value such as "0100A1" or "01005" can fall inside it and
    // has to be filtered out here.
    const auto matches = [&](const QString &v) {
        if (v.size() != length || !v.startsWith(prefix))
            return false;
        for (qsizetype i = prefix.size(); i < v.size(); ++i)
            if (v.at(i) < QLatin1Char('0') || v.at(i) > QLatin1Char('9'))
                return false;
        return true;
    };
    bool first = true;
    for (;;) {
        // Usually the first value read is the one: a small first window.
        const int window = first ? 4 : 128;
        // The first pass includes `high` because the top key itself may exist. Later passes
        // exclude it, as it is then the last value already read and rejected.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= :low AND %1 %3 :high ORDER BY %1 DESC")
                                .arg(column, table, first ? QStringLiteral("<=") : QStringLiteral("<"))
            + conn.dialect().limit(window);
        QSqlQuery q = conn.exec(sql, {{QStringLiteral("low"), low}, {QStringLiteral("high"), high}});
        int seen = 0;
        QString last;
        // Rows come in descending order, so the first match is the largest.
        while (q.next()) {
            ++seen;
            last = q.value(0).toString();
            if (matches(last))
                return last;
        }
        // A window that is not full means the range has been read to its lower end without a
        // match.
        if (seen < window)
            return {};
        if (last == high)
            return {}; // cannot move on (only when a window holds one value many times)
        high = last;
        first = false;
    }
}

void requireTransaction(Connection &conn, const char *routine)
{
    if (!conn.inTransaction())
        throw DbError(QCoreApplication::translate("ProAndFunc", "%1只能在保存记录的事务中调用，否则会取到重复的编号")
                          .arg(QString::fromLatin1(routine)));
}

} // namespace

QString checkedIdentifier(const QString &name)
{
    // Names are spliced into the SQL text because they cannot be bound as parameters. Dots, spaces
    // and quotes are refused, so a schema-qualified name does not pass either.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw DbError(QCoreApplication::translate("ProAndFunc", "非法的名称：%1").arg(name));
    return name;
}

QString GetModuleSQL(Connection &conn, const QString &dataNo)
{
    try {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT DataSql FROM %1 WHERE DataNo = :no")
                                    .arg(metadataTable(QStringLiteral("XTSqlData"))),
                                {{QStringLiteral("no"), dataNo}});
        // Only a missing row is reported; a row whose DataSql is null returns an empty text
        // without a message.
        if (!q.next()) {
            errorBox(noSqlText());
            return {};
        }
        return q.value(0).toString();
    } catch (const DbError &e) {
        errorBox(dbAccessText() + QLatin1Char('\n') + e.reason());
        return {};
    }
}

QString GetModuleSQL(const QString &dataNo) { return GetModuleSQL(mainConnection(), dataNo); }

QString GetModuleKeyField(Connection &conn, const QString &dataNo)
{
    try {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT SqFieldName, KeyFlag FROM %1 WHERE DataNo = :no "
                                               "ORDER BY SerialNo")
                                    .arg(metadataTable(QStringLiteral("XTSqlField"))),
                                {{QStringLiteral("no"), dataNo}});
        bool any = false;
        while (q.next()) {
            any = true;
            // The first flagged field in SerialNo order wins, and a null KeyFlag counts as not
            // set.
            if (q.value(1).toInt() != 0)
                return q.value(0).toString();
        }
        // `any` separates a module whose fields are listed without a key from one that has no
        // field rows at all.
        errorBox(any ? QCoreApplication::translate("ProAndFunc", "该模块的SQL语句没有设置主键！")
                     : noSqlText());
        return {};
    } catch (const DbError &e) {
        errorBox(dbAccessText() + QLatin1Char('\n') + e.reason());
        return {};
    }
}

QString GetModuleKeyField(const QString &dataNo) { return GetModuleKeyField(mainConnection(), dataNo); }

QString GetModuleName(Connection &conn, const QString &moduleNo)
{
    const QVariant v = conn.scalarCached(QStringLiteral("SELECT ModuleName FROM %1 WHERE IsMain = 1 AND ModuleNo = :no")
                                             .arg(metadataTable(QStringLiteral("XTModule"))),
                                         {{QStringLiteral("no"), moduleNo}});
    return v.isNull() ? QString() : v.toString();
}

QString GetModuleName(const QString &moduleNo) { return GetModuleName(mainConnection(), moduleNo); }

QDateTime GetServerTime(Connection &conn)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT ") + conn.dialect().now() + QStringLiteral(" AS ServerTime"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A driver may deliver the time as text. "2024-03-05T08:09:10.123" is cut to whole seconds and
    // its T replaced to fit the pattern; text that still does not fit gives an invalid QDateTime.
    const QString text = v.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime GetServerTime() { return GetServerTime(mainConnection()); }

bool IsFormOpen(const QString &name)
{
    if (!qApp)
        return false;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (w->objectName() != name)
            continue;
        // A form inside an MDI area is not a window of its own, so it is recognised by its
        // QMdiSubWindow parent. Other child widgets that happen to share the name are ignored.
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return true;
    }
    return false;
}

QString GetLocalComputerName()
{
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return QCoreApplication::translate("ProAndFunc", "未知计算机");
    return name;
}

qint64 VersionToHundredths(const QString &text)
{
    // At most 12 whole digits are accepted, which keeps the multiplication by 100 well within 64
    // bits. Signs and second dots fail the match and give -1.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,12})(?:\\.(\\d*))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return -1;
    qint64 whole = m.captured(1).toLongLong();
    QString frac = m.captured(2);
    // Half away from zero on the third decimal, as amounts are rounded.
    int cents = 0;
    if (!frac.isEmpty()) {
        // The padding makes "1.5" count as 150, not 105. Only the third decimal decides the
        // rounding: "1.046" gives 105 and "1.0449" gives 104. "1.995" brings cents to 100, which
        // carries into 200 in the sum below.
        const QString two = (frac + QStringLiteral("00")).left(2);
        cents = two.toInt();
        if (frac.size() > 2 && frac.at(2) >= QLatin1Char('5'))
            ++cents;
    }
    return whole * 100 + cents;
}

QString HundredthsToVersion(qint64 hundredths)
{
    // Takes the -1 of VersionToHundredths, so text that is no version ends up as an empty string.
    if (hundredths < 0)
        return {};
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString GetCurrVersion(Connection &conn)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT MAX(CurrVersion) AS CurrVersion FROM XTUpgrade"));
    // MAX over an empty table yields null, which is returned as an empty version.
    if (v.isNull())
        return {};
    QString text = v.toString();
    // Fixed notation always has the digits-and-dot form that VersionToHundredths accepts, whereas
    // exponent notation would be rejected as no version.
    if (v.typeId() == QMetaType::Double)
        text = QString::number(v.toDouble(), 'f', 4);
    return HundredthsToVersion(VersionToHundredths(text));
}

QString GetNewTableNo(Connection &conn, const QString &table, const QString &keyColumn, int width)
{
    if (width >= 7) {
        errorBox(QCoreApplication::translate("ProAndFunc", "表序号超过6位"));
        return {};
    }
    checkedIdentifier(table);
    checkedIdentifier(keyColumn);
    requireTransaction(conn, "GetNewTableNo");
    const QString org = session().strOrgDptNo;
    // The lock must come before the search, otherwise two saves could read the same largest key
    // and both use its successor. The table name is lower-cased so that differently spelled calls
    // meet at the same lock, which GetNewTableNos also takes.
    conn.lockSection(QStringLiteral("GetNewTableNo:") + table.toLower());
    const QString largest = largestDigits(conn, table, keyColumn, org.size() + width, org);
    if (largest.isEmpty())
        return org + QStringLiteral("000001").right(width);
    const QString next = incrementDigits(largest);
    // The increment runs over the whole key, prefix included, so an exhausted serial shows up as a
    // changed prefix or a longer key. With organisation "01" and width 4, "010041" gives "010042",
    // but "019999" gives "020000" and is refused.
    if (next.size() != largest.size() || !next.startsWith(org)) {
        errorBox(QCoreApplication::translate("ProAndFunc", "表序号已用完"));
        return {};
    }
    return next;
}

QStringList GetNewTableNos(Connection &conn, const QString &table, const QString &keyColumn, int width, int count)
{
    if (width < 1 || width > 12)
        throw Error(ErrorKind::Refused, QCoreApplication::translate("ProAndFunc", "表序号超过12位"));
    checkedIdentifier(table);
    checkedIdentifier(keyColumn);
    requireTransaction(conn, "GetNewTableNos");
    QStringList keys;
    // Nothing to number, so the lock is not taken.
    if (count <= 0)
        return keys;
    const QString org = session().strOrgDptNo;
    conn.lockSection(QStringLiteral("GetNewTableNo:") + table.toLower());
    const QString largest = largestDigits(conn, table, keyColumn, org.size() + width, org);
    // Only the part after the organisation code is parsed as a number; with no key yet, numbering
    // starts at 1.
    const qint64 last = largest.isEmpty() ? 0 : QStringView(largest).mid(org.size()).toLongLong();
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    // `limit` is ten to the power of `width`. With width 2 and 97 as the last serial, two more
    // keys fit (98 and 99), while three would reach 100 and the whole request is refused before
    // any key is built.
    if (last + count >= limit)
        throw Error(ErrorKind::Refused, QCoreApplication::translate("ProAndFunc", "表序号已用完"));
    keys.reserve(count);
    for (qint64 n = last + 1; n <= last + count; ++n)
        keys << org + QString::number(n).rightJustified(width, QLatin1Char('0'));
    return keys;
}

QString GetNewTableNo(const QString &table, const QString &keyColumn, int width)
{
    return GetNewTableNo(mainConnection(), table, keyColumn, width);
}

QString GetNextCode(Connection &conn, const QString &table, const QString &field, int width)
{
    checkedIdentifier(table);
    checkedIdentifier(field);
    requireTransaction(conn, "GetNextCode");
    conn.lockSection(QStringLiteral("GetNextCode:") + table.toLower());
    const QString largest = largestDigits(conn, table, field, width, QString());
    // An empty column starts at one, so width 4 gives "0001". Values of another length or with
    // letters do not count as existing codes.
    if (largest.isEmpty())
        return QString(qMax(0, width - 1), QLatin1Char('0')) + QLatin1Char('1');
    QString next = incrementDigits(largest);
    if (next.size() < width)
        next = next.rightJustified(width, QLatin1Char('0'));
    return next;
}

QString GetNextCode(const QString &table, const QString &field, int width)
{
    return GetNextCode(mainConnection(), table, field, width);
}

qint64 GetMaxFieldValue(Connection &conn, const QString &table, const QString &field)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT MAX(%1) AS MField FROM %2")
                                       .arg(checkedIdentifier(field), checkedIdentifier(table)));
    // Gives the largest value itself, or 0 for an empty table. It takes no lock, so adding one to
    // it does not reserve a number.
    return v.isNull() ? 0 : v.toLongLong();
}

qint64 GetMaxFieldValue(const QString &table, const QString &field)
{
    return GetMaxFieldValue(mainConnection(), table, field);
}

QString LookupFieldValue(Connection &conn, const QString &table, const QString &keyColumn,
                         const QString &column, const QVariant &value)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :ParaValue")
                                       .arg(checkedIdentifier(column), checkedIdentifier(table),
                                            checkedIdentifier(keyColumn))
                                       + conn.dialect().limit(1),
                                   {{QStringLiteral("ParaValue"), value}});
    // A missing row and a null column both come back as an empty string. If several rows match,
    // the one read is unspecified, as the query has no order.
    return v.isNull() ? QString() : v.toString();
}

QString LookupFieldValue(const QString &table, const QString &keyColumn, const QString &column,
                         const QVariant &value)
{
    return LookupFieldValue(mainConnection(), table, keyColumn, column, value);
}

bool FieldValueExists(Connection &conn, const QString &table, const QString &field, const QVariant &value)
{
    // Selects the constant 1 so that the result depends only on a row being found. A null `value`
    // matches nothing, because SQL equality with null is never true.
    const QVariant v = conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v")
                                       .arg(checkedIdentifier(table), checkedIdentifier(field))
                                       + conn.dialect().limit(1),
                                   {{QStringLiteral("v"), value}});
    return v.isValid() && !v.isNull();
}

bool FieldValueExists(const QString &table, const QString &field, const QVariant &value)
{
    return FieldValueExists(mainConnection(), table, field, value);
}

} // namespace tolvex
