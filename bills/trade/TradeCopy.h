#pragma once

#include <QString>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::bills {

struct TradeSide;

// Copies a source bill into a new bill being entered: the header's partner,
// store, department and salesman, the link to the source and a memo, and one
// line per source line with quantity still open, each line naming the source
// line it fulfils. The lines' unit quantity follows the copied quantity.

// An order (returnOrder false) or a return into a stock bill of the side: the
// quantity not yet received (delivered, sent back); the stock price is a
// purchase order's price, else the goods' cost. False when there is no such
// source bill (nothing is copied).
bool copyIntoStockBill(Connection &conn, const TradeSide &side, const QString &sourceNo, bool returnOrder,
                       DataSet &master, DataSet &lines);

// An order into a return of the side: the quantity received (delivered) and
// not yet returned. `info` gets "该进货订单商品未入库！" ("该销售订单商品未出库！")
// when nothing was.
bool copyIntoReturn(Connection &conn, const TradeSide &side, const QString &orderNo, DataSet &master, DataSet &lines,
                    QString *info);

} // namespace tolvex::bills
