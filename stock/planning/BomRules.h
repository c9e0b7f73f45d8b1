#pragma once

#include "platform/core/Decimal.h"

#include <QList>
#include <QString>

namespace tolvex {
class Connection;
}

namespace tolvex::stock {

// One component of a goods' bill of materials as the editor holds it.
struct BomComponent
{
    QString componentNo;
    Decimal quantity;
    double loseRate = 0;
};

// The goods in use that may be assembled (a possible component) whose name,
// then whose code, is the text; empty when none.
QString FindBomComponent(Connection &conn, const QString &text);

// Why the component cannot enter the goods' bill of materials: it is the goods
// itself or contains the goods through its own components. Empty when it can.
QString BomComponentRefusal(Connection &conn, const QString &goodsNo, const QString &componentNo);

// Replaces the goods' components by `components` (rows without a component are
// skipped), in one transaction that no other rewrite of a bill of materials
// runs beside. Refuses, before anything is kept, a component listed twice or
// one that would let the goods contain itself (tolvex::Error, Refused).
void SaveBom(Connection &conn, const QString &goodsNo, const QList<BomComponent> &components);

} // namespace tolvex::stock
