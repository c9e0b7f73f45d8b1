/*
 * Turns rows of the label list into single-label rows, three parallel text files and the price
 * files of shop scales. Nothing here writes to disk: results come back as rows or GBK bytes, and
 * refusals as a message. For a scale, checkScaleList tells whether the list qualifies; scaleFile
 * does not repeat that test, but joins the lines of scaleLine, which picks the price form for the
 * make, and encodes the whole text at once. The functions share no state, so calls do not affect
 * each other.
 */
#include "masterdata/LabelExport.h"

#include <QCoreApplication>
#include <QStringEncoder>

#include <algorithm>

namespace tolvex {

namespace {
QString labelTr(const char *text) { return QCoreApplication::translate("LabelExport", text); }
} // namespace

// A row whose Num is 0 or negative never enters the copy loop and so gives no label.
QList<LabelRow> labelPrintSet(const QList<LabelRow> &rows)
{
    QList<LabelRow> out;
    for (const LabelRow &r : rows) {
        LabelRow one = r;
        // A row with Num 3 becomes three rows that each stand for one label; keeping 3 here would
        // count nine.
        one.Num = 1;
        // A bar code of blanks counts as empty, but one with content is kept with its surrounding
        // blanks.
        if (one.BarCode.trimmed().isEmpty())
            one.BarCode = r.GoodsCode;
        for (int i = 0; i < r.Num; ++i)
            out << one;
    }
    std::stable_sort(out.begin(), out.end(), [](const LabelRow &a, const LabelRow &b) { return a.BarCode < b.BarCode; });
    return out;
}

// Writes to out only on success, so a caller's earlier bytes survive a failure. The error pointer
// may be null, out may not.
bool encodeGbk(const QString &text, QByteArray *out, QString *error)
{
    QStringEncoder gbk("GBK");
    if (!gbk.isValid()) {
        if (error)
            *error = labelTr("本机不支持GBK编码");
        return false;
    }
    QByteArray bytes = gbk.encode(text);
    if (gbk.hasError()) {
        // Name the characters that do not fit.
        QString bad;
        // The encoder's error flag covers the whole text and does not say where it failed, so each
        // character is tried again with a fresh encoder. Each one is listed once, however often it
        // occurs.
        for (const QChar c : text) {
            QStringEncoder one("GBK");
            const QByteArray b = one.encode(QString(c));
            Q_UNUSED(b);
            if (one.hasError() && !bad.contains(c))
                bad += c;
        }
        if (error)
            *error = labelTr("以下字符不能用GBK编码写出：") + bad;
        return false;
    }
    *out = bytes;
    return true;
}

bool labelFiles(const QList<LabelRow> &rows, LabelFiles *out, QString *error)
{
    QString style, price, barCode;
    int lines = 0;
    for (const LabelRow &r : rows) {
        // Every copy adds a line to all three texts, even for an empty bar code, so line n of each
        // file describes the same label.
        for (int i = 0; i < r.Num; ++i) {
            style += r.GoodsCode + QStringLiteral("\r\n");
            price += r.SRefPrice.toString() + QStringLiteral("\r\n");
            barCode += r.BarCode + QStringLiteral("\r\n");
            ++lines;
        }
    }
    LabelFiles f;
    // Filled in a local first: if any text does not fit, out stays untouched and error describes
    // the first of the three that failed.
    if (!encodeGbk(style, &f.style, error) || !encodeGbk(price, &f.price, error) || !encodeGbk(barCode, &f.barCode, error))
        return false;
    f.lines = lines;
    *out = f;
    return true;
}

QList<ScaleMake> scaleMakes()
{
    return {ScaleMake::Toledo, ScaleMake::Dingjian, ScaleMake::DigiSm80, ScaleMake::Taihang, ScaleMake::Ishida};
}

QString scaleMakeName(ScaleMake make)
{
    switch (make) {
    case ScaleMake::Toledo: return labelTr("托利多");
    case ScaleMake::Dingjian: return labelTr("顶尖");
    case ScaleMake::DigiSm80: return QStringLiteral("DIGI SM-80");
    case ScaleMake::Taihang: return labelTr("太航");
    case ScaleMake::Ishida: return labelTr("石田");
    }
    return {};
}

// Keep in step with scaleFileFilter, which groups the makes the same way, or the dialog would
// filter on another ending than the one given here.
QString scaleFileSuffix(ScaleMake make)
{
    switch (make) {
    case ScaleMake::Dingjian: return QStringLiteral(".csv");
    case ScaleMake::DigiSm80: return QStringLiteral(".scl");
    default: return QStringLiteral(".txt");
    }
}

QString scaleFileFilter(ScaleMake make)
{
    switch (make) {
    case ScaleMake::Dingjian: return QStringLiteral("Files (*.csv)");
    case ScaleMake::DigiSm80: return QStringLiteral("Files (*.scl)");
    default: return QStringLiteral("Text files (*.txt)");
    }
}

QString labelCellRefusal(const QString &caption, const QString &text, bool wholeNumber)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    // toInt sets ok before the right side reads it. Both tests count: "abc" gives 0 with ok false,
    // and "-1" converts but is below 0.
    if (wholeNumber)
        ok = t.toInt(&ok) >= 0 && ok;
    else
        ok = Decimal::parse(t).has_value();
    // Both values go into one arg call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return ok ? QString() : labelTr("“%1”不是字段“%2”的有效值").arg(text, caption);
}

// Stops at the first offending row. The fixed width matters because one format in scaleLine has no
// separators between its fields.
QString checkScaleList(const QList<LabelRow> &rows)
{
    if (rows.isEmpty())
        return labelTr("数据为空，不能导出");
    for (const LabelRow &r : rows) {
        if (r.GoodsCode.size() != 5)
            return r.GoodsCode + labelTr(" 长度不为5位，不能导出！");
        // Compared with ASCII digits directly, since QChar::isDigit would also let full-width and
        // other scripts' digits through.
        for (const QChar c : r.GoodsCode)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return labelTr("电子称导出必须为数字！");
    }
    return {};
}

QString scalePlainPrice(const Decimal &price) { return price.toString(); }

namespace {
// "00000.00": at least five digits before the point, two after.
QString scalePattern(const Decimal &price)
{
    // The sign is taken off before padding and put back after: 12.5 becomes "12.50", its point
    // stands at 2, three zeros are added and the result is "00012.50"; -3.5 gives "-00003.50".
    QString text = price.toString(2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 5)
        text.prepend(QString(5 - point, QLatin1Char('0')));
    return negative ? QLatin1Char('-') + text : text;
}
} // namespace

QString scalePrice7(const Decimal &price) { return scalePattern(price).remove(QLatin1Char('.')); }

// For 12.50 this is "00012", the whole units without the decimals.
QString scalePrice5(const Decimal &price) { return scalePattern(price).left(5); }

QString scalePrice100(const Decimal &price) { return (price * Decimal(100)).toString(); }

QString scaleLine(ScaleMake make, const LabelRow &r, int rowNumber)
{
    const QString &code = r.GoodsCode;
    const QString &name = r.GoodsName;
    // Only the Dingjian line uses rowNumber. There is no default case, so a compiler can warn when
    // a new make is left out.
    switch (make) {
    case ScaleMake::Toledo:
        return code + QLatin1Char(',') + code + QStringLiteral(",0,") + scalePlainPrice(r.SRefPrice)
               + QStringLiteral(",0,0,0,0,0,0,0,0,0,") + name + QLatin1Char(',');
    case ScaleMake::Dingjian:
        return QString::number(rowNumber) + QLatin1Char(',') + name + QStringLiteral(",0,") + code + QStringLiteral(",0,")
               + scalePrice7(r.SRefPrice) + QStringLiteral(",4,0,0.000,0,0,0.000,0,0,0,0,0,0,0");
    case ScaleMake::DigiSm80:
        // No separators, so position alone marks the fields up to the name. Code 10001 at 12.50
        // gives "0", "10001", "0001250", "01", "39", "10001", "00012", "0", "000", then the name
        // and "@ @".
        return QStringLiteral("0") + code + scalePrice7(r.SRefPrice) + QStringLiteral("01") + QStringLiteral("39") + code
               + scalePrice5(r.SRefPrice) + QStringLiteral("0") + QStringLiteral("000") + name + QStringLiteral("@")
               + QStringLiteral(" @");
    case ScaleMake::Taihang:
        return code + QStringLiteral(",39") + code + QLatin1Char(',') + name + QLatin1Char(',')
               + scalePlainPrice(r.SRefPrice) + QStringLiteral(",0,0,0,0,0,22,0,0,0,0,0,????????");
    case ScaleMake::Ishida:
        return code + QStringLiteral(",0,39,") + scalePrice100(r.SRefPrice) + QStringLiteral(",0,") + code
               + QStringLiteral(",2,") + name;
    }
    return {};
}

bool scaleFile(ScaleMake make, const QList<LabelRow> &rows, QByteArray *out, QString *error)
{
    QString text;
    int n = 0;
    // The counter is raised before use, so the first row is number 1. An empty list gives an empty
    // text.
    for (const LabelRow &r : rows)
        text += scaleLine(make, r, ++n) + QStringLiteral("\r\r\n");
    return encodeGbk(text, out, error);
}

} // namespace tolvex
