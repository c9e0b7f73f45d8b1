#pragma once

#include "platform/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::bills {

// The first sheet of a spreadsheet: its first row as titles, the others as
// cells (numbers stay numbers, text stays text).
struct SheetRows
{
    QStringList titles;
    QList<QVariantList> rows;

    int column(const QString &title) const; // -1 when missing (case ignored, trimmed)
};

// Reads the first sheet by position from .xlsx, .xls or .csv (UTF-8, else
// GBK); false with the reason when the file cannot be read, when a line of a
// .csv ends inside a quoted cell, or when its lines mix UTF-8 and GBK.
bool readSheet(const QString &fileName, SheetRows &sheet, QString *error);

// Text from one encoding into another (iconv names); a byte the source
// encoding does not know becomes '?'. `ok` is false when the pair is unknown.
QByteArray recodeText(const QByteArray &bytes, const char *from, const char *to, bool *ok = nullptr);

// One sheet row to become a line.
struct ImportRow
{
    int sheetRow = 0;  // the row of the sheet, its title row being 1
    QString goodsCode;
    QString goodsNo;   // empty: the goods does not exist (yet)
    QString goodsName; // for a goods to create
    QString baseUnit;
    QString model;
    std::optional<Decimal> quantity;
    std::optional<Decimal> price;
    std::optional<Decimal> discount;
    std::optional<Decimal> taxRate;
    std::optional<Decimal> realQuantity; // the stock count's counted quantity
    std::optional<QVariant> memo;
};

struct ImportPlan
{
    QList<ImportRow> rows;
};

// Maps the sheet's titles (the Chinese or the English edition's) and finds
// each row's goods by its code; rows without a code or whose code is the
// total row's ("合计" / "Total") are left out. `error` names a missing
// required column, or the first number that cannot be read (its row, the
// column's title and the value); then the plan is empty.
ImportPlan planImport(Connection &conn, const SheetRows &sheet, const QString &moduleNo, bool english,
                      QString *error);

// For an operator who may not add goods: empty when every row's goods
// exists, else the refusal that names each row whose goods is missing.
QString missingGoodsRefusal(const ImportPlan &plan);

// Writes a row's values into the current line in the order quantity, price,
// discount, tax rate, memo (the stock count: counted quantity and memo);
// `calc` runs the line arithmetic after each number, as typed input would.
void applyImportValues(DataSet &lines, const ImportRow &row, const QString &moduleNo,
                       const std::function<void(const QString &field)> &calc);

// The placeholder key a line carries for a goods that the save creates.
QString pendingGoodsKey(const QString &goodsCode);
bool isPendingGoodsKey(const QString &goodsNo);

// A goods the import creates, written by the bill's save.
struct NewGoods
{
    QString goodsCode;
    QString goodsName;
    QString baseUnit;
    QString model;
};

// Inside the save's transaction: creates the goods (JBGoods, key by
// GetNewTableNo) and puts their keys into the lines that carry their
// placeholders.
void createPendingGoods(Connection &conn, const QList<NewGoods> &goods, DataSet &lines);

} // namespace tolvex::bills
