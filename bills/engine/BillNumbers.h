#pragma once

#include <QString>

namespace tolvex {
class Connection;
}

namespace tolvex::bills {

struct BillEnv;

// Bill numbers of a kind in JBBill: a proposal (nothing written) or a
// committed number taken inside the caller's transaction. Empty when the kind
// has no JBBill row (the numbering routine has told the user).
QString proposeBillNo(Connection &conn, const BillEnv &env, const QString &billName);
QString takeBillNo(Connection &conn, const BillEnv &env, const QString &billName);

} // namespace tolvex::bills
