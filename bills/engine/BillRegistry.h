#pragma once

#include "bills/engine/BillDescriptor.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace tolvex::bills {

// Every bill kind the program knows, by class name ("TfrmBuyOrder") or module
// name ("frmBuyOrder"). Each family adds its descriptors once at start-up.
class BillRegistry
{
public:
    static BillRegistry &instance();

    // Replaces an earlier descriptor of the same class.
    void add(const BillDescriptor &desc);
    const BillDescriptor *byClass(const QString &className) const;
    const BillDescriptor *byModule(const QString &moduleNo) const;
    // By master table (the bill kind a report or a link names).
    const BillDescriptor *byMasterTable(const QString &table) const;
    QList<const BillDescriptor *> all() const;

private:
    // Descriptors keep their address for the whole run.
    std::vector<std::unique_ptr<BillDescriptor>> m_bills;
};

} // namespace tolvex::bills
