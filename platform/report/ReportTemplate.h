#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tolvex {

// A band report template: a page description and a list of bands, each band
// holding positioned objects. Lengths are millimetres, font sizes points.
// The template is plain data: it is read and written as XML (ReportXml.h),
// laid out by ReportEngine and edited by the designer.

enum class PaperSize { A4, A5, Custom };

enum class PageOrientation { Portrait, Landscape };

struct ReportPage
{
    PaperSize paper = PaperSize::A4;
    // Portrait dimensions of the sheet; for A4/A5 they follow the paper size.
    double widthMm = 210.0;
    double heightMm = 297.0;
    PageOrientation orientation = PageOrientation::Portrait;
    double leftMm = 10.0;
    double topMm = 10.0;
    double rightMm = 10.0;
    double bottomMm = 10.0;

    // Sheet size as printed (orientation applied).
    double effectiveWidthMm() const;
    double effectiveHeightMm() const;
    double printableWidthMm() const { return effectiveWidthMm() - leftMm - rightMm; }
    double printableHeightMm() const { return effectiveHeightMm() - topMm - bottomMm; }
    // Sets paper and the matching portrait dimensions (Custom keeps them).
    void setPaper(PaperSize size);

    bool operator==(const ReportPage &) const = default;
};

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    ReportSummary,
    PageFooter,
};

enum class ObjectKind { Text, Line, Rectangle, Picture, Barcode };

enum class BarcodeType { Code128, Ean13, QrCode };

// Sides of a text object's frame.
enum FrameSide : int { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // Position inside the band (top-left of the band is 0,0). A line runs from
    // the top-left corner to the bottom-right corner of this rectangle, so a
    // horizontal line has height 0.
    QRectF geometry;

    // Text: literal text with embedded [expression] parts. Bar code: the data,
    // also with [expression] parts.
    QString text;

    // Text appearance.
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = false;
    bool autoHeight = false; // grow (and grow the band) to fit the text
    QColor textColor = QColor(Qt::black);
    QColor fillColor;        // invalid: transparent

    // Frame of a text object; pen of a line or rectangle.
    int frame = FrameNone;
    double lineWidthMm = 0.2;
    QColor lineColor = QColor(Qt::black);

    // Picture: PNG bytes, drawn inside the geometry.
    QByteArray picture;
    bool keepAspect = true;

    // Bar code.
    BarcodeType barcodeType = BarcodeType::Code128;
    bool showBarcodeText = true;

    bool operator==(const ReportObject &) const = default;
};

struct ReportBand
{
    BandType type = BandType::MasterData;
    QString name;
    double heightMm = 10.0;
    // Data bands: name of the data source whose rows the band repeats for.
    // Empty: the band prints once.
    QString dataSource;
    // Group header: the expression whose change of value starts a new group.
    QString groupExpression;
    // Group footer: name of the group header it closes (empty: the innermost).
    QString groupHeader;
    // Page header: also on the first page.
    bool printOnFirstPage = true;
    // Column header and group header: repeated at the top of every page
    // their data continues on.
    bool repeatOnEveryPage = true;

    QList<ReportObject> objects;

    bool operator==(const ReportBand &) const = default;
};

struct ReportTemplate
{
    QString title;
    ReportPage page;
    // Variables the template expects from the printing window; a declared
    // variable the window does not set prints the template's own value for
    // it, or empty.
    QStringList variables;
    // The template's own values of some of its declared variables, by the
    // name as declared ("StortStr" -> "GoodsCode DESC": a template's own row
    // order). Empty values are not kept.
    QMap<QString, QString> variableValues;
    QList<ReportBand> bands;

    bool operator==(const ReportTemplate &) const = default;

    // The template's value of a declared variable (name case ignored);
    // empty when the variable is not declared or has no value.
    QString variableValue(const QString &name) const;
    // Declares the variable (once, case ignored) and sets its value; an
    // empty value removes the value and keeps the declaration.
    void setVariableValue(const QString &name, const QString &value);

    // Index of the band named so (case-insensitive), -1 when none.
    int bandIndex(const QString &name) const;
    // A band or object name not used yet, "<prefix><n>".
    QString uniqueBandName(const QString &prefix) const;
    QString uniqueObjectName(const QString &prefix) const;
    // Puts the bands into layout order (the order of BandType), keeping the
    // relative order of bands of one type (outer group headers first).
    void sortBands();
};

// Stable names used in the XML and shown in the designer.
QString bandTypeName(BandType type);
bool bandTypeFromName(const QString &name, BandType *type);
QString bandTypeCaption(BandType type); // translated caption
// The caption of the data sources the windows print ("Master" 主表, "Detail"
// 明细); empty for other names.
QString dataSourceCaption(const QString &source);
QString objectKindName(ObjectKind kind);
bool objectKindFromName(const QString &name, ObjectKind *kind);
QString barcodeTypeName(BarcodeType type);
bool barcodeTypeFromName(const QString &name, BarcodeType *type);
bool isDataBand(BandType type);

} // namespace tolvex
