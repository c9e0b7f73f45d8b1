#include "bills/ui/BillLookups.h"

#include "bills/engine/BillDescriptor.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tolvex::bills {

namespace {

struct Target
{
    const char *table;
    const char *key;
    const char *code;
    const char *condition; // rows in use
};

const Target *targetOf(int tag)
{
    static const Target supplier{"JBSupplier", "SupplierNo", "SupplierCode", "COALESCE(StopFlag,0)=0"};
    static const Target client{"JBClient", "ClientNo", "ClientCode", "COALESCE(StopFlag,0)=0"};
    static const Target store{"JBStore", "StoreNo", "StoreCode", "COALESCE(StopFlag,0)=0"};
    static const Target account{"JBAccountDetail", "AccSubjectNo", "AccSubjectCode", "1=1"};
    static const Target department{"JBDepartMent", "DepartmentNo", "DepartmentCode", "1=1"};
    static const Target employee{"JBEmployee", "EmployeeNo", "EmployeeCode", "COALESCE(StopFlag,0)=0"};
    switch (tag) {
    case TagSupplier: return &supplier;
    case TagClient: return &client;
    case TagStore:
    case TagOutStore:
    case TagInStore: return &store;
    case TagAccount: return &account;
    case TagDepartment: return &department;
    case TagSalesman:
    case TagEmployee: return &employee;
    default: return nullptr;
    }
}

HeaderPickStep &pickStep()
{
    static HeaderPickStep step;
    return step;
}

bool readRow(Connection &conn, const Target &t, const QString &where, const QVariantMap &params, QVariantMap &row)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 AND %3")
                                .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.condition), where),
                            params);
    if (!q.next())
        return false;
    QVariantMap first;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        first.insert(r.fieldName(i).toLower(), q.value(i));
    if (q.next())
        return false; // several: the dialog decides
    row = first;
    return true;
}

} // namespace

HeaderPickStep setHeaderPickStep(HeaderPickStep step)
{
    HeaderPickStep previous = pickStep();
    pickStep() = std::move(step);
    return previous;
}

bool lookupHeaderRow(Connection &conn, int tag, const QString &text, QVariantMap &row)
{
    const Target *t = targetOf(tag);
    if (!t)
        return false;
    row.clear();
    const QString typed = text.trimmed();
    if (!typed.isEmpty() && tag != TagDepartment
        && readRow(conn, *t, QStringLiteral("%1 = :v").arg(QString::fromLatin1(t->code)), {{QStringLiteral("v"), typed}}, row))
        return true;
    if (!pickStep())
        return false;
    const QString key = pickStep()(tag, typed);
    if (key.isEmpty())
        return false;
    return readRow(conn, *t, QStringLiteral("%1 = :k").arg(QString::fromLatin1(t->key)), {{QStringLiteral("k"), key}}, row);
}

QList<LookupColumn> lookupColumns(int tag)
{
    auto c = [](const char *m, const char *r) { return LookupColumn{QString::fromLatin1(m), QString::fromLatin1(r)}; };
    switch (tag) {
    case TagSupplier:
        return {c("SupplierNo", "SupplierNo"), c("SupplierName", "SupplierName"), c("Address", "Address"),
                c("SendAddress", "SendAddress"), c("TelePhone", "TelePhone"), c("LinkMan", "LinkMan"),
                c("NeedRecive", "NeedRecive")};
    case TagClient:
        return {c("ClientNo", "ClientNo"), c("ClientName", "ClientName"), c("Address", "Address"),
                c("SendAddress", "SendAddress"), c("TelePhone", "TelePhone"), c("LinkMan", "LinkMan"),
                c("NeedRecive", "NeedRecive")};
    case TagStore: return {c("StoreNo", "StoreNo"), c("StoreCode", "StoreCode"), c("StoreName", "StoreName")};
    case TagOutStore: return {c("OutStoreNo", "StoreNo"), c("OutStoreCode", "StoreCode"), c("OutStoreName", "StoreName")};
    case TagInStore: return {c("InStoreNo", "StoreNo"), c("InStoreCode", "StoreCode"), c("InStoreName", "StoreName")};
    case TagAccount: return {c("RePayType", "AccSubjectNo"), c("RePayName", "AccSubjectName")};
    case TagDepartment: return {c("DepartmentNo", "DepartmentNo"), c("DepartmentName", "DepartmentName")};
    case TagSalesman:
    case TagEmployee: return {c("EmployeeNo", "EmployeeNo"), c("EmployeeName", "EmployeeName")};
    default: return {};
    }
}

QString lookupKeyColumn(int tag)
{
    const QList<LookupColumn> cols = lookupColumns(tag);
    return cols.isEmpty() ? QString() : cols.first().master;
}

QString lookupNameColumn(int tag)
{
    for (const LookupColumn &c : lookupColumns(tag))
        if (c.master.endsWith(QLatin1String("Name")))
            return c.master;
    return {};
}

} // namespace tolvex::bills
