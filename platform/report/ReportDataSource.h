#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tolvex {

// What the report engine reads its rows from. Any data set of the suite can
// be shown to a report through a small adapter; the engine knows nothing
// else about it.
class ReportDataSource
{
public:
    virtual ~ReportDataSource();
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The value of a field by name; the name is matched without regard to
    // case. An unknown field or a row out of range gives a null QVariant.
    virtual QVariant value(int row, const QString &fieldName) const = 0;
    // The value by position in fieldNames(). The engine resolves names once
    // and then reads through this; the default forwards to the name form.
    virtual QVariant value(int row, int column) const;
};

// A source that holds its rows in memory: tests, default templates and
// windows that print a computed list use it.
class ListReportDataSource : public ReportDataSource
{
public:
    ListReportDataSource() = default;
    explicit ListReportDataSource(const QStringList &fields) : m_fields(fields) {}

    void setFields(const QStringList &fields) { m_fields = fields; }
    // Values in the order of the fields; missing values are null.
    void addRow(const QVariantList &values) { m_rows.push_back(values); }
    void clear() { m_rows.clear(); }
    void reserve(int rows) { m_rows.reserve(rows); }

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, const QString &fieldName) const override;
    QVariant value(int row, int column) const override;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

} // namespace tolvex
