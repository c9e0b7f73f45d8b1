/*
 * Reads a module's print templates and filterable fields into plain value lists, each with one
 * query bound to the module number. The template query runs on a statement the connection keeps,
 * so it has to be released after reading; the filter query owns its own.
 */
#include "foundation/metadata/ModuleMetadata.h"

#include "shared/Edition.h"
#include "platform/db/Connection.h"

namespace tolvex {

QList<ModuleReport> ReadModuleReports(Connection &conn, const QString &moduleNo)
{
    QList<ModuleReport> out;
    // Kept by the connection: every window reads its templates when it opens.
    QSqlQuery &q = conn.execCached(
        QStringLiteral("SELECT ReportNo, ReportName FROM XTReport WHERE ModuleNo = :m ORDER BY ReportNo"),
        {{QStringLiteral("m"), moduleNo}});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    // The statement outlives this call, so its result set is closed here; the rows are already
    // copied into `out`.
    q.finish();
    return out;
}

QList<FilterField> ReadModuleFilterFields(Connection &conn, const QString &moduleNo)
{
    QList<FilterField> out;
    // There is no ORDER BY, so callers cannot count on a particular order of the fields.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT FieldsName, CFieldName, DataType, TypeValue, DemandFlag "
                                           "FROM %1 WHERE ModuleNo = :m")
                                .arg(metadataTable(QStringLiteral("XTFCondition"))),
                            {{QStringLiteral("m"), moduleNo}});
    while (q.next()) {
        FilterField f;
        f.FieldsName = q.value(0).toString();
        f.CFieldName = q.value(1).toString();
        f.DataType = q.value(2).toInt();
        f.TypeValue = q.value(3).toInt();
        // Only 1 means demanded; 0, NULL and other numbers read as false.
        f.DemandFlag = q.value(4).toInt() == 1;
        out.append(f);
    }
    return out;
}

} // namespace tolvex
