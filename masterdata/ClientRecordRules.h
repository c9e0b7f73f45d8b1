#pragma once

#include "platform/core/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tolvex {

class Connection;
class DataSet;

// Rules of the customer-relations records and code lists, without widgets.

// One goods line of a sale chance: cost, our quote and the client's quote.
struct SaleChanceLine
{
    Decimal cPrice, quantity, cAmount;
    Decimal wePrice, weAmount;
    Decimal clientPrice, clientAmount;
    Decimal diffAmount;
};

// The line's fields a typed change recomputes from: a quantity recomputes
// every amount; a price its amount; an amount its price (when the quantity
// is not zero). The difference of the two quotes follows every change.
enum class SaleChanceField { Quantity, WePrice, ClientPrice, WeAmount, ClientAmount, Other };
SaleChanceField saleChanceFieldOf(const QString &fieldName);
void recomputeSaleChanceLine(SaleChanceLine &line, SaleChanceField changed);

// Reads and writes the line fields of a data-set row.
SaleChanceLine saleChanceLineOf(const DataSet &lines);
void putSaleChanceLine(DataSet &lines, const SaleChanceLine &line);
// Recomputes the current row of a line set after `fieldName` changed.
void recomputeSaleChanceRow(DataSet &lines, const QString &fieldName);

// The header's difference: the sum of the lines' differences when there are
// lines with goods, else the typed value.
Decimal saleChanceDiffAmount(const DataSet &lines, const Decimal &typed);

// Rewrites the stored lines of a sale chance from the rows of `lines` that
// hold a goods (inside the caller's transaction).
void writeSaleChanceLines(Connection &conn, const QString &saleChanceNo, const DataSet &lines);

// Whether a line set already holds the goods.
bool saleChanceHasGoods(const DataSet &lines, const QString &goodsNo);

// Deletes one record of a customer-relations page by its key in one
// transaction: a sale chance with its lines; a stop record clears its
// client's stop mark unless another stop record of the client remains.
// Throws DbError when the database refuses.
void deleteClientRecord(Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key);

// Marks a stop record's client stopped (inside the saving transaction).
void markClientStopped(Connection &conn, const QString &stopNo);

} // namespace tolvex
