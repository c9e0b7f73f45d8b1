#pragma once

#include "foundation/forms/BaseRecordRules.h"
#include "platform/core/Decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolvex {

class Connection;
class DataSet;
struct SheetTable;

// The rules of goods, without widgets: bar codes, components, the save of a
// goods with its auxiliary codes and components in one transaction, the
// delete, the exchange of auxiliary codes and the reference goods file.

// One auxiliary bar code: 0 base unit, 1 small unit, 2 big unit.
struct AuxBarCode
{
    QString barCode;
    int unitType = 0;
};

// One component of a goods made of components.
struct GoodsComponent
{
    QString cGoodsNo;
    Decimal quantity = Decimal(1);
    Decimal loseRate;
    // Shown with the line, read from the component's goods row.
    QString goodsCode;
    QString goodsName;
    QString model;
    QString baseUnit;
};

// The checks of the save before its transaction, in order: code, name,
// units and their quantities. Returns the message (empty: fine) and the
// field to focus.
struct GoodsCheck
{
    QString message;
    QString focus;
    bool ok() const { return message.isEmpty(); }
};
GoodsCheck ValidateGoodsRow(const DataSet &ds);

// Whether a bar code is another goods' main bar code or any goods'
// auxiliary code (`goodsNo` empty for a new goods).
bool IsBarCodeUsed(Connection &conn, const QString &barCode, const QString &goodsNo);

// The first bar-code conflict of a goods about to be saved: a code twice in
// its own list (main code included), or a code another goods holds as main
// or auxiliary code. Empty when there is none.
QString BarCodeConflict(Connection &conn, const QString &goodsNo, const QString &mainCode,
                        const QList<AuxBarCode> &codes);

// The first component conflict: the goods itself among its components, a
// component twice, or a component that is made (directly or further down)
// of the goods. Empty when there is none.
QString ComponentConflict(Connection &conn, const QString &goodsNo, const QList<GoodsComponent> &components);

// The goods row, its auxiliary codes and its components written in one
// serialised transaction: the key is taken once (for a new goods) and used
// for all three; empty type and null flags are written as null and 0;
// `picture` (when `pictureChanged`) replaces the stored picture (empty:
// none). Any failure rolls everything back, puts the row back as it was and
// propagates (DbError). Returns the goods number.
struct GoodsSaveInput
{
    RecordMode mode = RecordMode::New;
    QList<AuxBarCode> codes;
    QList<GoodsComponent> components;
    bool pictureChanged = false;
    QByteArray picture;
};
QString SaveGoods(Connection &conn, DataSet &ds, const GoodsSaveInput &input);

// The goods' auxiliary codes and components as stored.
QList<AuxBarCode> ReadAuxBarCodes(Connection &conn, const QString &goodsNo);
QList<GoodsComponent> ReadComponents(Connection &conn, const QString &goodsNo);
// A component line filled from the goods row of that number.
bool ReadComponentGoods(Connection &conn, const QString &goodsNo, GoodsComponent &line);
QByteArray ReadPicture(Connection &conn, const QString &goodsNo);

// The stock of a goods in every store (one row per store; the goods' figures
// where the store holds a stock row, null otherwise).
void OpenGoodsStock(Connection &conn, const QString &goodsNo, DataSet &ds);

enum class GoodsDeleteResult { Deleted, SystemRow, InUse, Missing };
// Deletes a goods with its components, auxiliary codes and empty stock rows
// in one transaction; stock with a quantity, bills or other rows referring
// to the goods refuse it (InUse, `reason` gets the database's text).
GoodsDeleteResult DeleteGoods(Connection &conn, const QString &goodsNo, QString *reason = nullptr);

// Writes every auxiliary code (GoodsCode, BarCode, UnitType) with a title
// row; false and `error` on failure.
bool ExportAuxBarCodes(Connection &conn, const QString &file, QString *error = nullptr);

// Adds the auxiliary codes of a sheet with the columns GoodsCode, BarCode and
// UnitType: rows of unknown goods and codes already in use are skipped.
struct AuxImportResult
{
    int added = 0;
    int skipped = 0;
    QString error; // a sheet without the columns
    // Rows refused for a value that cannot be read, each naming its row,
    // column and value; nothing of such a row is written.
    QStringList refused;
};
AuxImportResult ImportAuxBarCodes(Connection &conn, const SheetTable &sheet);

// The reference goods file (`Data/sysgoods.db`, table xtgoods): the row of a
// bar code. False when the file is absent or holds no such row.
struct ReferenceGoods
{
    QString barcode;
    QString goodsName;
    QString model;
    QString unit;
    QString produceArea;
};
bool LookupSysGoods(const QString &file, const QString &barCode, ReferenceGoods &out);
// Where the program looks for the reference goods file.
QString sysGoodsFile();

} // namespace tolvex
