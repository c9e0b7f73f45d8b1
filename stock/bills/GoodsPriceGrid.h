#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::stock {

// The goods price grid ("设置商品价格"), without widgets: the goods rows of
// the named query "SqlSetGoodsPrice", edited in place and written back to
// the goods master.

// The goods columns that show and hold cost: operators without the right
// "CostPriceView" neither see nor change them.
const QStringList &goodsCostColumns();

// Opens the rows of the named query whose code and name contain the typed
// texts (empty: any), as bound parameters.
void OpenGoodsPrices(Connection &conn, DataSet &ds, const QString &code, const QString &name);

// Writes the changed rows that have a goods number and code back to JBGoods
// in one transaction, in goods-number order: only the columns that changed,
// each changed goods stamped with a new DownLogNo so that the tills take its
// prices again. A changed cost price values the goods' stock rows at it too
// (cost price and amount, every store), in the same transaction.
// Refused (tolvex::Error, nothing written) without the edit right, or when a
// cost column changed and the operator lacks the cost right. A database
// failure rolls everything back and propagates; the edits stay pending.
// Returns how many goods were written.
int SaveGoodsPrices(Connection &conn, DataSet &ds, bool mayEdit, bool mayCost);

} // namespace tolvex::stock
