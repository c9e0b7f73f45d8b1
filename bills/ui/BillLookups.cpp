/*
 * Maps the tag of a header control to a master data look-up and to the header columns that the
 * found row fills. lookupHeaderRow fetches one row through the department routine or the general
 * one, and lookupColumns pairs each header column with its source in that row. The key and name
 * columns are derived from those pairs, so a new tag needs its list there and its case in
 * lookupKindOf. Nothing is kept between calls.
 */
#include "bills/ui/BillLookups.h"

#include "bills/engine/BillDescriptor.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"


#include <optional>

namespace tolvex::bills {

namespace {

// The look-up of a tag (the department has its own tree).
std::optional<LookupKind> lookupKindOf(int tag)
{
    // The three store tags share one kind; only the header columns in lookupColumns tell them
    // apart.
    switch (tag) {
    case TagSupplier: return LookupKind::Supplier;
    case TagClient: return LookupKind::Client;
    case TagStore:
    case TagOutStore:
    case TagInStore: return LookupKind::Store;
    case TagAccount: return LookupKind::RePay;
    case TagSalesman: return LookupKind::Counterman;
    case TagEmployee: return LookupKind::Employee;
    default: return std::nullopt;
    }
}

} // namespace

bool lookupHeaderRow(Connection &conn, int tag, const QString &text, QVariantMap &row)
{
    // Cleared first, so a false return leaves no columns of an earlier row behind.
    row.clear();
    DataSet ds;
    bool found = false;
    if (tag == TagDepartment) {
        found = FindOrSelectDepartment(conn, ds);
    } else if (const auto kind = lookupKindOf(tag)) {
        found = FindOrSelect(conn, *kind, QString::fromLatin1(lookupSpec(*kind).codeField), text.trimmed(), QString(), ds);
    }
    if (!found || ds.isEmpty())
        return false;
    ds.first();
    // The keys become lower case while LookupColumn::row keeps mixed case, so the value for
    // "StoreNo" sits under "storeno".
    for (const QString &f : ds.fieldNames())
        row.insert(f.toLower(), ds.value(f));
    return true;
}

// The key pair must stay first in each list, because lookupKeyColumn takes the first entry. An
// unknown tag gives an empty list.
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

// Takes the first header column ending in "Name", with case respected: TagOutStore gives
// OutStoreName, TagAccount gives RePayName.
QString lookupNameColumn(int tag)
{
    for (const LookupColumn &c : lookupColumns(tag))
        if (c.master.endsWith(QLatin1String("Name")))
            return c.master;
    return {};
}

} // namespace tolvex::bills
