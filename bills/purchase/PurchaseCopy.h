#pragma once

#include <QString>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::bills {

// Copies a source bill into a new bill being entered: the header's partner,
// store, department and salesman, the link to the source and a memo, and one
// line per source line with quantity still open, each line naming the source
// line it fulfils. The lines' unit quantity follows the copied quantity.

// A purchase order (returnOrder false) or a purchase return order into a
// receipt: the quantity not yet received (sent back); the stock price is the
// order's price, or the goods' cost for a return order. False when there is
// no such source bill (nothing is copied).
bool copyIntoReceipt(Connection &conn, const QString &sourceNo, bool returnOrder, DataSet &master, DataSet &lines);

// A purchase order into a return: the quantity received and not yet
// returned. `info` gets "该进货订单商品未入库！" when nothing was received.
bool copyIntoReturn(Connection &conn, const QString &orderNo, DataSet &master, DataSet &lines, QString *info);

} // namespace tolvex::bills
