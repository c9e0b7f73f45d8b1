#pragma once

#include "pos/QTProAndFunc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex::pos {

// The five look-ups of the till's main window. Each reads only the columns
// it shows, on the connection it is given (the server online, the local
// store offline; the stock always on the server). Every typed filter value
// is bound and matched as "contains", its wildcards taken literally, the
// same (case-insensitive) way on both servers.
enum class TillQuery { SaleDetail, Goods, Cards, PromotionGoods, Stock };

// The cashier right each look-up needs and its refusal.
int tillQueryRight(TillQuery q);
QString tillQueryRefusal(TillQuery q);

// A grid column: the field read and its caption.
struct QueryColumn
{
    const char *field;
    const char *caption;
};
QList<QueryColumn> tillQueryColumns(TillQuery q);

// The filter values of a look-up, by field name ("OrderNo", "CashierName",
// "GoodsCode" and so on); empty values are left out.
struct TillQueryFilter
{
    QList<QPair<QString, QString>> contains;
    QDate from; // the sales look-up's whole days
    QDate to;
    int promotionKind = 0; // 0 by time, 1 by quantity, 2 by time and quantity
    QString cardKind;      // the cards look-up's kind ("普通会员卡", "储值卡")
};

// Runs a look-up: this shop's sales (with their quantity), the goods, the
// cards, the promotion goods of the kind, or the stock of this till's store
// that is not 0.
RowSet runTillQuery(Connection &c, TillQuery q, const TillQueryFilter &f);
// The lines of one sale of the sales look-up.
RowSet tillSaleLines(Connection &c, const QString &orderNo);
QList<QueryColumn> tillSaleLineColumns();
// Columns the promotion kind hides (its dates or its quantities).
QStringList promotionHiddenFields(int kind);

// The look-ups' sorting by marked columns, as the other grids mark them: a
// click marks one column (again: the other direction); a click with Ctrl adds
// a column (again: descending, a third time: unmarked). Rows are sorted on the
// marked columns in the order of marking; rows equal on all of them keep
// their order. The numeric fields compare as numbers, other values as texts
// by the locale's rules; empty values come first.
struct TillSortKey
{
    QString field;
    Qt::SortOrder order = Qt::AscendingOrder;
};
void markTillSortColumn(QList<TillSortKey> &keys, const QString &field, bool add);
void sortTillRows(RowSet &rows, const QList<TillSortKey> &keys, const QStringList &numericFields);

// Writes rows with the columns' captions through the spreadsheet writer;
// false with the reason in `error`.
bool exportQueryRows(const RowSet &rows, const QList<QueryColumn> &columns, const QString &file,
                     QString *error = nullptr);

} // namespace tolvex::pos
