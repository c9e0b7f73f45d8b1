#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvex {

class Connection;

// Many rows handed to one statement as one parameter per column: a text
// array per column on PostgreSQL, one JSON array of rows on the embedded
// server. A statement reads them as a table, "FROM <from()>", its columns
// column(i, type) and position() (1, 2, ... in the order appended). Values
// travel as text; on the embedded server a column's affinity makes numbers
// of numeric text, as a bound value would be stored.
class ParamRows
{
public:
    // `name` names the parameter(s): ":name" (embedded) or ":name0",
    // ":name1", ... (PostgreSQL).
    ParamRows(const Connection &conn, const QString &name, int columns);

    void append(const QStringList &values);
    int size() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }

    QString from() const;
    // Column i, cast to `pgType` on PostgreSQL (VARCHAR, DATE, NUMERIC(18,4),
    // ...); as stored text on the embedded server.
    QString column(int i, const char *pgType) const;
    QString position() const;
    QVariantMap params() const;

private:
    bool m_postgres;
    QString m_name;
    int m_columns;
    int m_rows = 0;
    QList<QStringList> m_values; // per column
};

} // namespace tolvex
