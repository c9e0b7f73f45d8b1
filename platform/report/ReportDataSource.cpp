/*
 * Reads report values by field name or by position: the base class turns a position into a name,
 * while the in-memory list turns a name into a position and reads there.
 */
#include "platform/report/ReportDataSource.h"

namespace tolvex {

ReportDataSource::~ReportDataSource() = default;

QVariant ReportDataSource::value(int row, int column) const
{
    const QStringList names = fieldNames();
    if (column < 0 || column >= names.size())
        return {};
    return value(row, names.at(column));
}

QVariant ListReportDataSource::value(int row, const QString &fieldName) const
{
    // If two fields differ in case alone, the first one wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return value(row, i);
    return {};
}

QVariant ListReportDataSource::value(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const QVariantList &r = m_rows[size_t(row)];
    return column >= 0 && column < r.size() ? r.at(column) : QVariant();
}

} // namespace tolvex
