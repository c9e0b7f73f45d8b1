#pragma once

#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportTemplate.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QPdfWriter;

namespace tolvex {

// Laid-out pages use 1/720 inch as their unit ("decipoints"): fine enough
// for any printer, and font sizes of a tenth of a point map to whole units.
constexpr double kReportUnitsPerInch = 720.0;
constexpr double kReportUnitsPerMm = kReportUnitsPerInch / 25.4;

// Families tried after an object's own font for characters it lacks, so that
// Chinese text prints whatever family the template names.
void setReportFallbackFamilies(const QStringList &families);
QStringList reportFallbackFamilies();
// The font an object prints with, sized in report units.
QFont reportFont(const ReportObject &object);

// A finished layout: pages of positioned items, ready to be drawn any number
// of times (preview, printer, PDF) without evaluating anything again.
class PreparedReport
{
public:
    struct Item
    {
        int style = 0;   // the template object the item comes from
        QRectF rect;     // report units from the sheet's top-left corner
        QString text;    // printed text (text objects)
        int barcode = -1; // index of the encoded symbol (bar codes)
    };

    int pageCount() const { return int(m_pages.size()); }
    const std::vector<Item> &pageItems(int page) const { return m_pages[size_t(page)]; }
    // Sheet size in report units, orientation applied.
    QSizeF pageSizeUnits() const;
    QPageLayout pageLayout() const;
    const ReportPage &page() const { return m_page; }
    QString title() const { return m_title; }
    // The template text an item was laid out from (its literal parts and
    // [expression] parts), by the item's style.
    QString sourceText(int style) const;

    // Draws one page with the painter's coordinates in report units.
    void renderPage(QPainter &painter, int page) const;
    // Draws one page scaled into a rectangle of the painter's device.
    void renderPage(QPainter &painter, int page, const QRectF &target) const;

    bool exportPdf(const QString &fileName, QString *error) const;
    bool exportPdf(QIODevice *device, QString *error) const;

private:
    friend class ReportEngine;
    struct Style
    {
        ObjectKind kind = ObjectKind::Text;
        QString name;
        QString source;      // the template object's text
        QFont font;
        int flags = 0;       // Qt alignment and wrap flags
        QColor textColor;
        QColor fillColor;
        int frame = 0;
        double lineWidth = 0; // units
        QColor lineColor;
        int picture = -1;
        bool keepAspect = true;
        BarcodeType barcodeType = BarcodeType::Code128;
        double ascent = 0;    // font metrics cached for the single-line path
        double height = 0;
    };

    void drawItem(QPainter &painter, const Item &item, int *textStyle) const;
    bool writePdf(QPdfWriter &writer, QString *error) const;

    ReportPage m_page;
    QString m_title;
    std::vector<Style> m_styles;
    std::vector<QImage> m_pictures;
    std::vector<BarcodeShape> m_barcodes;
    std::vector<std::vector<Item>> m_pages;
};

// Lays a template out over data sources and variables.
//
//   ReportEngine engine;
//   engine.setTemplate(t);
//   engine.setDataSource("Master", &master);
//   engine.setDataSource("Detail", &lines);
//   engine.setVariable("操作员", name);
//   auto prepared = engine.prepare(&error);   // null on error
//   prepared->exportPdf(file, &error);
//
// Layout rules: the report title opens the first page; page headers open
// every page (the first too unless switched off), page footers close every
// page at its bottom; the column header precedes the first data row and is
// repeated on every page the data continues on; group headers and footers
// wrap the master rows whenever their expression's value changes; detail
// bands repeat for every master row; summaries follow the data. A band that
// does not fit moves whole to the next page.
//
// Aggregates (SUM etc.) accumulate over the rows of the innermost data band
// (a detail band when there is one, else the master band) or the band named
// in their second argument. Those in group bands restart with every group,
// those in page headers and footers with every page, all others run over the
// whole report.
class ReportEngine
{
public:
    ReportEngine();
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    void setTemplate(const ReportTemplate &report);
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Sources are not owned and must outlive prepare(). Names ignore case.
    void setDataSource(const QString &name, const ReportDataSource *source);
    void clearDataSources();

    void setVariable(const QString &name, const QVariant &value);
    void clearVariables();

    // Functions for this engine only; registerReportFunction() adds them
    // for every report.
    void registerFunction(const QString &name, ReportFunction function);

    // The moment DATE and TIME print; unset: the time prepare() starts.
    void setPrintDateTime(const QDateTime &moment) { m_printTime = moment; }

    // Null with a translated message (naming the band or object at fault)
    // when the template cannot be laid out.
    std::shared_ptr<PreparedReport> prepare(QString *error);

    // Most pages a report may have.
    static constexpr int kMaxPages = 100000;

private:
    struct Layout;
    ReportTemplate m_template;
    std::vector<std::pair<QString, const ReportDataSource *>> m_sources;
    std::vector<std::pair<QString, QVariant>> m_variables;
    std::vector<std::pair<QString, ReportFunction>> m_functions;
    QDateTime m_printTime;
};

} // namespace tolvex
