/*
 * Turns a data set's pending rows into DELETE, UPDATE and INSERT statements and runs them in one
 * transaction. Fields are first matched to the table's columns and the key fields checked, so bad
 * input throws before anything is written. A row then spells its shape into a byte key: a letter
 * for the kind of change, plus flags for the choices that alter the SQL text. The key picks a
 * statement already prepared or has one built, and the values are bound in the order in which the
 * text names its placeholders. The change log is accepted last, after the commit.
 */
#include "platform/db/DataSetWriter.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tolvex {

namespace {

// Statements of one write-back, each prepared once and run for every row of
// its shape (which columns it writes, which keys are null).
class StatementCache
{
public:
    explicit StatementCache(Connection &c) : m_conn(c) {}

    // The text maker is called on a miss only, so a repeated shape costs no string building.
    // Whatever alters the SQL text must therefore be in the key: rows with equal keys share one
    // statement, built from the first one's data. The reference stays valid as the list grows,
    // because each query sits behind its own pointer.
    template <typename MakeSql>
    QSqlQuery &get(const QByteArray &key, MakeSql &&sql)
    {
        // Rows of one write mostly share one shape: try the last one first.
        if (m_last < m_entries.size() && m_entries[m_last].first == key)
            return *m_entries[m_last].second;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == key) {
                m_last = i;
                return *m_entries[i].second;
            }
        }
        m_entries.emplace_back(key, std::make_unique<QSqlQuery>(m_conn.prepare(sql())));
        m_last = m_entries.size() - 1;
        return *m_entries.back().second;
    }

private:
    Connection &m_conn;
    std::vector<std::pair<QByteArray, std::unique_ptr<QSqlQuery>>> m_entries;
    size_t m_last = 0;
};

} // namespace

void applyUpdates(DataSet &set, Connection &conn, const QString &table, const QStringList &keyFields)
{
    const std::vector<DataSet::PendingRow> pending = set.pendingRows();
    if (pending.empty())
        return;

    const QStringList columns = conn.columns(table);
    if (columns.isEmpty())
        throw DataSetError(DataSet::tr("数据表“%1”不存在").arg(table));
    const int n = set.fieldCount();
    // The table's own spelling of each field's column; empty for a field without one, which is
    // then left out of what is written. Fields ID, Name, Total against columns id, name give id,
    // name, empty.
    std::vector<QString> columnOf(static_cast<size_t>(n));
    for (int f = 0; f < n; ++f) {
        for (const QString &c : columns) {
            if (QString::compare(c, set.fieldDef(f).name, Qt::CaseInsensitive) == 0) {
                columnOf[size_t(f)] = c;
                break;
            }
        }
    }
    // Positions of the key fields in the caller's order. whereText, markKeys and bindKeys walk
    // this list alike, so that marks, placeholders and values line up.
    std::vector<int> keys;
    for (const QString &k : keyFields) {
        const int f = set.fieldIndex(k);
        if (f < 0 || columnOf[size_t(f)].isEmpty())
            throw DataSetError(DataSet::tr("关键字段“%1”不在数据集或数据表“%2”中").arg(k, table));
        keys.push_back(f);
    }
    const bool changesStored = std::any_of(pending.begin(), pending.end(), [](const DataSet::PendingRow &r) {
        return r.status != DataSet::RowStatus::Inserted;
    });
    // Without keys nothing in the WHERE clause would name the row, so a log with a change or a
    // deletion is refused; a log of inserts alone goes through.
    if (keys.empty() && changesStored)
        throw DataSetError(DataSet::tr("没有关键字段，不能保存对数据表“%1”的修改和删除").arg(table));

    const Dialect &dialect = conn.dialect();
    StatementCache cache(conn);
    QByteArray key; // the shape of a row's statement; reused without reallocating
    key.reserve(2 * n + 8);

    // Appends "k1=? AND k2 IS NULL" for the row's original key values and
    // marks the null keys in the statement key.
    auto whereText = [&](const QList<QVariant> &orig) {
        QStringList parts;
        for (int f : keys) {
            parts << (orig.at(f).isNull() ? columnOf[size_t(f)] + QStringLiteral(" IS NULL")
                                          : columnOf[size_t(f)] + QStringLiteral("=?"));
        }
        return parts.join(QStringLiteral(" AND "));
    };
    auto markKeys = [&](const QList<QVariant> &orig) {
        for (int f : keys)
            key.append(orig.at(f).isNull() ? '0' : '1');
    };
    // A null key has no placeholder in the text, so it is skipped without advancing pos; binding
    // it would shift the later values by one.
    auto bindKeys = [&](QSqlQuery &q, int &pos, const QList<QVariant> &orig) {
        for (int f : keys) {
            if (!orig.at(f).isNull())
                q.bindValue(pos++, dialect.toBindValue(orig.at(f)));
        }
    };
    // An update finds its row also by the original values of the columns it
    // changes, so that a row another operator changed meanwhile is touched
    // by no statement and the save is refused instead of overwriting it.
    // Values compare as the column holds them: amounts to four places,
    // floating-point numbers within rounding, times to the second.
    auto originalCondition = [&](int f, const QVariant &orig) {
        const QString &col = columnOf[size_t(f)];
        if (orig.isNull())
            return col + QStringLiteral(" IS NULL");
        const bool pg = dialect.isPostgres();
        switch (set.fieldDef(f).type) {
        case DataFieldType::Decimal:
            return pg ? QStringLiteral("ROUND(%1, 4) = ROUND(CAST(? AS NUMERIC), 4)").arg(col)
                      : QStringLiteral("ROUND(%1, 4) = ROUND(?, 4)").arg(col);
        case DataFieldType::Float:
            // The tolerance grows with the stored value: 1e-9 at 0, about 1.001e-6 at 1000.
            return QStringLiteral("ABS(%1 - ?) <= 1e-9 * (1 + ABS(%1))").arg(col);
        case DataFieldType::DateTime:
            return pg ? QStringLiteral("date_trunc('second', %1) = CAST(? AS TIMESTAMP)").arg(col)
                      : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', %1) = ?").arg(col);
        case DataFieldType::Date:
            return pg ? QStringLiteral("CAST(%1 AS DATE) = CAST(? AS DATE)").arg(col)
                      : QStringLiteral("date(%1) = ?").arg(col);
        default:
            return col + QStringLiteral(" = ?");
        }
    };
    // Runs after each update and delete, before the commit, so one stale or ambiguous row fails
    // the save as a whole.
    auto requireOneRow = [&](QSqlQuery &q) {
        const int affected = q.numRowsAffected();
        if (affected == 1)
            return;
        if (affected == 0)
            throw DbError(DataSet::tr("要保存的行在数据表“%1”中已不存在或已被他人修改").arg(table), q.lastQuery());
        throw DbError(DataSet::tr("关键字段不能唯一确定数据表“%1”中的行，保存将改动%2行").arg(table).arg(affected),
                      q.lastQuery());
    };

    Transaction tx(conn);

    for (const DataSet::PendingRow &row : pending) {
        const QList<QVariant> &orig = *row.original;
        const QVariant *values = row.values;
        key.resize(0);
        switch (row.status) {
        case DataSet::RowStatus::Deleted: {
            // Deletes match on the key fields alone. D1 stands for WHERE id=?, D0 for WHERE id IS
            // NULL.
            key.append('D');
            markKeys(orig);
            QSqlQuery &q = cache.get(key, [&] {
                return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, whereText(orig));
            });
            int pos = 0;
            bindKeys(q, pos, orig);
            conn.execPrepared(q);
            requireOneRow(q);
            break;
        }
        case DataSet::RowStatus::Modified: {
            // The key is U, a flag per field, a null mark per key field, then n or v per changed
            // field. With fields id, name, note, key id, and note changed from null, it is U0011n
            // and the text is UPDATE t SET note=? WHERE id=? AND note IS NULL.
            key.append('U');
            bool any = false;
            for (int f = 0; f < n; ++f) {
                // Flag f lands at position f + 1, behind the letter; the loops below read it back
                // from there.
                const bool changed = !columnOf[size_t(f)].isEmpty() && values[f] != orig.at(f);
                key.append(changed ? '1' : '0');
                any = any || changed;
            }
            // A row set back to its original values, or changed only in fields without a column,
            // needs no statement.
            if (!any)
                break;
            markKeys(orig);
            // Which of the changed columns held null (a different condition).
            for (int f = 0; f < n; ++f) {
                if (key.at(f + 1) == '1')
                    key.append(orig.at(f).isNull() ? 'n' : 'v');
            }
            QSqlQuery &q = cache.get(key, [&] {
                QStringList sets, checks;
                for (int f = 0; f < n; ++f) {
                    if (key.at(f + 1) == '1') {
                        sets << columnOf[size_t(f)] + QStringLiteral("=?");
                        checks << originalCondition(f, orig.at(f));
                    }
                }
                return QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4")
                    .arg(table, sets.join(QStringLiteral(",")), whereText(orig), checks.join(QStringLiteral(" AND ")));
            });
            // Three runs of values follow the text: new values, non-null keys, non-null originals
            // of the changed columns. A changed key field that was not null is thus bound three
            // times, once new and twice original.
            int pos = 0;
            for (int f = 0; f < n; ++f) {
                if (key.at(f + 1) == '1')
                    q.bindValue(pos++, dialect.toBindValue(values[f]));
            }
            bindKeys(q, pos, orig);
            for (int f = 0; f < n; ++f) {
                if (key.at(f + 1) == '1' && !orig.at(f).isNull())
                    q.bindValue(pos++, dialect.toBindValue(orig.at(f)));
            }
            conn.execPrepared(q);
            requireOneRow(q);
            break;
        }
        case DataSet::RowStatus::Inserted: {
            // Inserts name the columns that have a value, so that the table's
            // defaults apply to the others.
            key.append('I');
            bool any = false;
            for (int f = 0; f < n; ++f) {
                // With fields id, name, note and a null name, the key is I101 and the text INSERT
                // INTO t (id,note) VALUES (?,?).
                const bool used = !columnOf[size_t(f)].isEmpty() && !values[f].isNull();
                key.append(used ? '1' : '0');
                any = any || used;
            }
            QSqlQuery &q = cache.get(key, [&] {
                QStringList names, marks;
                for (int f = 0; f < n; ++f) {
                    if (key.at(f + 1) == '1') {
                        names << columnOf[size_t(f)];
                        marks << QStringLiteral("?");
                    }
                }
                // An INSERT cannot have an empty column list on PostgreSQL or SQLite, so a row
                // without any value takes this form.
                if (!any)
                    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
                return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(",")), marks.join(QStringLiteral(",")));
            });
            int pos = 0;
            for (int f = 0; f < n; ++f) {
                if (key.at(f + 1) == '1')
                    q.bindValue(pos++, dialect.toBindValue(values[f]));
            }
            conn.execPrepared(q);
            break;
        }
        case DataSet::RowStatus::Unchanged:
            break;
        }
    }

    tx.commit();
    // Must follow the commit: if that throws, the log still holds the rows for another try.
    set.acceptUpdates();
}

} // namespace tolvex
