#pragma once

#include "pos/QTProAndFunc.h"
#include "pos/TDMFM.h"
#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTableWidget;
class QWidget;

namespace tolvex::pos {

// Pieces the sale screen and its pickers share.

// A read-only grid with one row selected at a time.
QTableWidget *makeSaleGrid(const QStringList &captions, QWidget *owner);
// Fills one row of a grid with texts.
void setSaleGridRow(QTableWidget *g, int row, const QStringList &values);
// A text or date column of a read row as the grid shows it.
QString saleCellText(const RowSet &r, int row, const char *column);
// A number column in its shortest form ("12.5"); empty for null.
QString saleNumberText(const RowSet &r, int row, const char *column);
// The till's number and text input dialogs; nullopt when cancelled.
std::optional<Decimal> inputSaleNumber(QWidget *parent, const QString &caption, const QString &label);
std::optional<QString> inputSaleText(QWidget *parent, const QString &caption, const QString &label);

} // namespace tolvex::pos
