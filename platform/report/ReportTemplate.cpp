/*
 * Holds the behaviour of the report template data: page dimensions, variables and their values,
 * lookup and ordering of bands, and conversion of the enums to and from text. Band, object and
 * variable names are compared without regard to case, while the identifiers in the enum tables
 * must match exactly. The template methods work directly on its lists, so positions obtained
 * earlier are out of date once the bands are sorted or changed.
 */
#include "platform/report/ReportTemplate.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace tolvex {

// widthMm and heightMm describe the upright sheet, and orientation swaps them on reading. A4 in
// landscape thus gives a width of 297 and a height of 210 with the stored values unchanged.
double ReportPage::effectiveWidthMm() const
{
    return orientation == PageOrientation::Portrait ? widthMm : heightMm;
}

double ReportPage::effectiveHeightMm() const
{
    return orientation == PageOrientation::Portrait ? heightMm : widthMm;
}

// Sizes other than A4 and A5 keep the current dimensions, so they have to be set separately.
// Orientation is not touched.
void ReportPage::setPaper(PaperSize size)
{
    paper = size;
    if (size == PaperSize::A4) {
        widthMm = 210.0;
        heightMm = 297.0;
    } else if (size == PaperSize::A5) {
        widthMm = 148.0;
        heightMm = 210.0;
    }
}

// The variable has to be declared in variables; a value stored under an undeclared name is not
// returned. The entries are walked because a direct key lookup would miss a different spelling of
// case.
QString ReportTemplate::variableValue(const QString &name) const
{
    if (!variables.contains(name, Qt::CaseInsensitive))
        return {};
    for (auto it = variableValues.cbegin(); it != variableValues.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

void ReportTemplate::setVariableValue(const QString &name, const QString &value)
{
    // Values are stored under the declared spelling. With Customer declared, setting CUSTOMER
    // writes the key Customer; an undeclared name is added as it was given.
    QString declared = name;
    for (const QString &v : std::as_const(variables))
        if (v.compare(name, Qt::CaseInsensitive) == 0)
            declared = v;
    if (!variables.contains(declared))
        variables << declared;
    // Every spelling of the key is removed before the insert, otherwise variableValue could find
    // an older entry first. An empty value is not stored, since reading a missing one gives an
    // empty string too.
    for (auto it = variableValues.begin(); it != variableValues.end();) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            it = variableValues.erase(it);
        else
            ++it;
    }
    if (!value.isEmpty())
        variableValues.insert(declared, value);
}

int ReportTemplate::bandIndex(const QString &name) const
{
    for (int i = 0; i < bands.size(); ++i)
        if (bands[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Takes the lowest free number, so gaps are filled: with Band1 and Band3 present, the prefix Band
// gives Band2. Nothing is reserved, and the same name comes back until a band with it is added.
QString ReportTemplate::uniqueBandName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (bandIndex(candidate) < 0)
            return candidate;
    }
}

QString ReportTemplate::uniqueObjectName(const QString &prefix) const
{
    // Object names are unique across all bands, not within one. They are gathered in lower case
    // once, so each candidate costs a single set lookup.
    QSet<QString> used;
    for (const ReportBand &b : bands)
        for (const ReportObject &o : b.objects)
            used.insert(o.name.toLower());
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!used.contains(candidate.toLower()))
            return candidate;
    }
}

void ReportTemplate::sortBands()
{
    // The order follows the numeric values of BandType, so rearranging its enumerators changes the
    // layout. A stable sort is needed to keep bands of one type in their existing order.
    std::stable_sort(bands.begin(), bands.end(), [](const ReportBand &a, const ReportBand &b) {
        return static_cast<int>(a.type) < static_cast<int>(b.type);
    });
}

namespace {
struct BandName { BandType type; const char *name; };
// Read in both directions, by bandTypeName and bandTypeFromName. A type without a row gets an
// empty name and cannot be read back.
const BandName kBandNames[] = {
    {BandType::ReportTitle, "reportTitle"},   {BandType::PageHeader, "pageHeader"},
    {BandType::ColumnHeader, "columnHeader"}, {BandType::GroupHeader, "groupHeader"},
    {BandType::MasterData, "masterData"},     {BandType::DetailData, "detailData"},
    {BandType::GroupFooter, "groupFooter"},   {BandType::ReportSummary, "reportSummary"},
    {BandType::PageFooter, "pageFooter"},
};
struct KindName { ObjectKind kind; const char *name; };
const KindName kKindNames[] = {
    {ObjectKind::Text, "text"},       {ObjectKind::Line, "line"},
    {ObjectKind::Rectangle, "rect"},  {ObjectKind::Picture, "picture"},
    {ObjectKind::Barcode, "barcode"},
};
struct CodeName { BarcodeType type; const char *name; };
const CodeName kCodeNames[] = {
    {BarcodeType::Code128, "code128"}, {BarcodeType::Ean13, "ean13"}, {BarcodeType::QrCode, "qr"},
};
} // namespace

QString bandTypeName(BandType type)
{
    for (const BandName &n : kBandNames)
        if (n.type == type)
            return QString::fromLatin1(n.name);
    return {};
}

// On an unknown name *type is left as it was, so the caller must check the result or set a default
// first. The two similar functions below behave alike.
bool bandTypeFromName(const QString &name, BandType *type)
{
    for (const BandName &n : kBandNames)
        if (name == QLatin1String(n.name)) {
            *type = n.type;
            return true;
        }
    return false;
}

// Translates on each call, so the caption follows the translator installed at that time.
QString bandTypeCaption(BandType type)
{
    switch (type) {
    case BandType::ReportTitle: return QCoreApplication::translate("tolvex::Report", "报表标题");
    case BandType::PageHeader: return QCoreApplication::translate("tolvex::Report", "页眉");
    case BandType::ColumnHeader: return QCoreApplication::translate("tolvex::Report", "栏目头");
    case BandType::GroupHeader: return QCoreApplication::translate("tolvex::Report", "分组头");
    case BandType::MasterData: return QCoreApplication::translate("tolvex::Report", "主项数据");
    case BandType::DetailData: return QCoreApplication::translate("tolvex::Report", "明细数据");
    case BandType::GroupFooter: return QCoreApplication::translate("tolvex::Report", "分组尾");
    case BandType::ReportSummary: return QCoreApplication::translate("tolvex::Report", "报表合计");
    case BandType::PageFooter: return QCoreApplication::translate("tolvex::Report", "页脚");
    }
    return {};
}

// Just the two names compared here have a caption; for any other source the result is empty and
// the caller needs its own fallback.
QString dataSourceCaption(const QString &source)
{
    if (source.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("tolvex::Report", "主表");
    if (source.compare(QLatin1String("Detail"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("tolvex::Report", "明细");
    return {};
}

QString objectKindName(ObjectKind kind)
{
    for (const KindName &n : kKindNames)
        if (n.kind == kind)
            return QString::fromLatin1(n.name);
    return {};
}

bool objectKindFromName(const QString &name, ObjectKind *kind)
{
    for (const KindName &n : kKindNames)
        if (name == QLatin1String(n.name)) {
            *kind = n.kind;
            return true;
        }
    return false;
}

QString barcodeTypeName(BarcodeType type)
{
    for (const CodeName &n : kCodeNames)
        if (n.type == type)
            return QString::fromLatin1(n.name);
    return {};
}

bool barcodeTypeFromName(const QString &name, BarcodeType *type)
{
    for (const CodeName &n : kCodeNames)
        if (name == QLatin1String(n.name)) {
            *type = n.type;
            return true;
        }
    return false;
}

bool isDataBand(BandType type)
{
    return type == BandType::MasterData || type == BandType::DetailData;
}

} // namespace tolvex
