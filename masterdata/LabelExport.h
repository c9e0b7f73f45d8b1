#pragma once

#include "platform/core/Decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex {

// The goods labels and the price files of shop scales, without widgets.

// One goods of the label list with the number of labels wanted.
struct LabelRow
{
    QString GoodsCode;
    QString GoodsName;
    QString Model;
    QString BaseUnit;
    Decimal BRefPrice;
    Decimal SRefPrice;
    QString BarCode;
    int Num = 1;
};

// One row per label: `Num` copies of every list row, each with Num 1 and the
// bar code, or the goods code when the bar code is empty; sorted by the bar
// code printed (rows of one code keep their list order).
QList<LabelRow> labelPrintSet(const QList<LabelRow> &rows);

// Text typed into an editable cell of the label list: the number of labels
// a whole number not below 0, a price a number; an empty cell counts as 0.
// Empty when it holds, else the message naming the column (`caption`).
QString labelCellRefusal(const QString &caption, const QString &text, bool wholeNumber);

// Text as the Chinese edition writes its files for other programs: GBK.
// False (with the characters that GBK cannot hold) when the text does not
// fit in it.
bool encodeGbk(const QString &text, QByteArray *out, QString *error);

// The three files of a label program, one line per label copy in list order:
// Style.txt the goods code, Price.txt the reference sale price, BarCode.txt
// the bar code as stored (possibly empty). Lines end with CR LF.
struct LabelFiles
{
    QByteArray style;
    QByteArray price;
    QByteArray barCode;
    int lines = 0;
};
bool labelFiles(const QList<LabelRow> &rows, LabelFiles *out, QString *error);
inline QStringList labelFileNames() { return {QStringLiteral("Style.txt"), QStringLiteral("Price.txt"), QStringLiteral("BarCode.txt")}; }

// The scale makes with a price-file format, in the order offered.
enum class ScaleMake { Toledo, Dingjian, DigiSm80, Taihang, Ishida };
QList<ScaleMake> scaleMakes();
QString scaleMakeName(ScaleMake make);
// The file's ending (".csv", ".scl", ".txt") and the save dialog's filter.
QString scaleFileSuffix(ScaleMake make);
QString scaleFileFilter(ScaleMake make);

// Whether the list can go to a scale: it has rows, and every goods code is
// five digits. Empty when it can; else the message that stops the export.
QString checkScaleList(const QList<LabelRow> &rows);

// The price as the formats write it.
QString scalePlainPrice(const Decimal &price);   // shortest text: "12.5"
QString scalePrice7(const Decimal &price);       // "00000.00" without the point: "0001250"
QString scalePrice5(const Decimal &price);       // the first five characters of "00000.00"
QString scalePrice100(const Decimal &price);     // hundredths, shortest text: "1250"

// One line of a make's file (without its end), `rowNumber` counting from 1.
QString scaleLine(ScaleMake make, const LabelRow &row, int rowNumber);
// The whole file: one line per list row (copies are ignored), each ended by
// CR and then CR LF, in GBK. False with the reason when the text does not
// fit in GBK.
bool scaleFile(ScaleMake make, const QList<LabelRow> &rows, QByteArray *out, QString *error);

} // namespace tolvex
