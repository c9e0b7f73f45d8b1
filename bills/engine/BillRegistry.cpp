/*
 * Keeps the bill descriptors in one process-wide list and finds them by a linear scan in the order
 * they were added. Lookups ignore case and give the first match or null. The list has no lock of
 * its own, so registration must be over before other threads search it.
 */
#include "bills/engine/BillRegistry.h"

namespace tolvex::bills {

BillRegistry &BillRegistry::instance()
{
    static BillRegistry registry;
    return registry;
}

void BillRegistry::add(const BillDescriptor &desc)
{
    for (auto &d : m_bills) {
        if (d->className == desc.className) {
            *d = desc;
            return;
        }
    }
    m_bills.push_back(std::make_unique<BillDescriptor>(desc));
}

const BillDescriptor *BillRegistry::byClass(const QString &className) const
{
    for (const auto &p : m_bills)
        if (p->className.compare(className, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

const BillDescriptor *BillRegistry::byModule(const QString &moduleNo) const
{
    for (const auto &p : m_bills)
        if (p->moduleNo.compare(moduleNo, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

const BillDescriptor *BillRegistry::byMasterTable(const QString &table) const
{
    for (const auto &p : m_bills)
        if (p->masterTable.compare(table, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

QList<const BillDescriptor *> BillRegistry::all() const
{
    QList<const BillDescriptor *> out;
    for (const auto &p : m_bills)
        out << p.get();
    return out;
}

} // namespace tolvex::bills
