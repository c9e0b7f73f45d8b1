/*
 * Builds default print templates from on-screen columns or from a bill's layout. For a list, the
 * grid's visible columns become report columns, which are made into a template and handed on to be
 * ensured as the module's default. For a bill, the column widths decide paper orientation and
 * scale first, because the later bands are laid out from them. A builder then places text objects
 * in millimetres, numbering them across the bands, and the finished bands are added to the
 * template last.
 */
#include "foundation/reports/DefaultTemplates.h"

#include "foundation/reports/ReportTemplates.h"
#include "platform/grid/DataGrid.h"

#include <QCoreApplication>

#include <algorithm>

namespace tolvex {

namespace {

// Free functions have no class context for translation, so the context is named here; the
// translation entries must use the same one.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::DefaultTemplates", text);
}

// Doubling inner quotes keeps the literal whole: 0'0 becomes '0''0'.
QString quoted(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// A field reference as the template writes it; names with brackets are
// not valid references and are left to the reader to refuse.
QString ref(const QString &source, const QString &field)
{
    return QStringLiteral("[%1.%2]").arg(source, field);
}

// With format 0.00, the expression [Detail.Qty] gives [FormatFloat('0.00', [Detail.Qty])]. Without
// a format the expression is only wrapped in brackets, which suits SUM(...) but would double those
// of a plain field reference.
QString formatted(const QString &expression, const QString &format)
{
    return format.isEmpty() ? QStringLiteral("[%1]").arg(expression)
                            : QStringLiteral("[FormatFloat(%1, %2)]").arg(quoted(format), expression);
}

// One instance serves a whole template, so its counter gives each text object a distinct name:
// Text1, Text2 and so on.
class Builder
{
public:
    // The reference points into the band's object list, so finish with it before adding another
    // object to the same band; the list may move its elements when it grows.
    ReportObject &text(ReportBand &band, const QRectF &geometry, const QString &content)
    {
        ReportObject o;
        o.kind = ObjectKind::Text;
        o.name = QStringLiteral("Text%1").arg(++m_objects);
        o.geometry = geometry;
        o.text = content;
        band.objects << o;
        return band.objects.last();
    }

    static ReportBand band(BandType type, const QString &name, double height)
    {
        ReportBand b;
        b.type = type;
        b.name = name;
        b.heightMm = height;
        return b;
    }

    // "caption：[Master.field]" cells, `perRow` to a row of `rowHeight`
    // millimetres from `top`; returns the height used.
    double fieldRows(ReportBand &band, double top, double width, int perRow, const QList<BillReportField> &fields,
                     const QStringList &extra = {})
    {
        constexpr double rowHeight = 6;
        QStringList cells;
        for (const BillReportField &f : fields)
            cells << f.caption + tr("：") + ref(masterSourceName(), f.field);
        cells << extra;
        // Guards the divisions below against a layout with zero or negative fields per row.
        perRow = std::max(perRow, 1);
        const double cell = width / perRow;
        for (int i = 0; i < cells.size(); ++i) {
            // Cells fill from left to right, then down: with 3 per row, cell 4 lands in the second
            // column of the second row, at top + 6.
            ReportObject &o = text(band, QRectF(cell * (i % perRow), top + rowHeight * (i / perRow), cell, rowHeight),
                                   cells[i]);
            o.wordWrap = false;
        }
        // Rounds up so a partly filled row counts: 7 cells at 3 per row give (7 + 2) / 3 = 3 rows,
        // 18 mm. No cells give 0.
        const int rows = (int(cells.size()) + perRow - 1) / perRow;
        return rows * rowHeight;
    }

private:
    int m_objects = 0;
};

} // namespace

QString masterSourceName()
{
    return QStringLiteral("Master");
}

QString detailSourceName()
{
    return QStringLiteral("Detail");
}

QString secondDetailSourceName()
{
    return QStringLiteral("Detail2");
}

QList<ReportColumn> reportColumnsFromGrid(const DataGrid &grid)
{
    QList<ReportColumn> out;
    for (const GridColumn &c : grid.columns()) {
        // A column whose field the grid's model does not have is left out, even if visible.
        if (!c.visible || grid.modelColumn(c.field) < 0)
            continue;
        ReportColumn r;
        r.field = c.field;
        r.caption = c.caption.isEmpty() ? c.field : c.caption;
        r.width = c.width;
        const bool masked = grid.isMasked(c.field);
        r.sum = c.footer == FooterKind::Sum && !masked;
        r.numberFormat = masked ? QString() : c.displayFormat;
        out << r;
    }
    return out;
}

int ensureDefaultTemplate(Connection &conn, const QString &moduleNo, const QString &caption,
                          const QList<ReportColumn> &columns)
{
    // The template argument selects the overload that takes a finished template. It is built
    // before the call, whether or not the module already has a default.
    return ensureDefaultTemplate(conn, moduleNo, caption,
                                 makeListReportTemplate(caption, columns, masterSourceName()));
}

ReportTemplate makeBillReportTemplate(const BillReportLayout &layout)
{
    ReportTemplate t;
    t.title = layout.title;
    t.page.setPaper(PaperSize::A4);
    // These names stay untranslated because the summary refers to them literally as [操作员] and
    // [打印员]; only the labels beside them are translated.
    t.variables = {QStringLiteral("操作员"), QStringLiteral("打印员")};
    Builder b;

    // Column widths: the grid's pixels at 96 dpi, a number column first;
    // too wide for portrait turns the page, then everything is narrowed.
    constexpr double mmPerPixel = 25.4 / 96.0;
    constexpr double numberWidth = 10;
    // A 96 pixel column counts 25.4 mm, and widths under 10 pixels count as 10. The line column
    // loop applies the same minimum, so its cells add up to this total.
    double total = numberWidth;
    for (const ReportColumn &c : layout.lineColumns)
        total += std::max(c.width, 10) * mmPerPixel;
    if (total > t.page.printableWidthMm())
        t.page.orientation = PageOrientation::Landscape;
    // Read again because the orientation may have just changed. If 320 mm must fit into 240 mm,
    // the scale is 0.75 and the number column shrinks to 7.5 mm; columns that fit are not
    // stretched.
    const double printable = t.page.printableWidthMm();
    const double scale = total > printable ? printable / total : 1.0;

    // The height stays 0 until the field rows are placed and their number is known.
    ReportBand header = Builder::band(BandType::PageHeader, bandTypeCaption(BandType::PageHeader) + QLatin1Char('1'), 0);
    {
        ReportObject &title = b.text(header, QRectF(0, 0, printable, 9), layout.title);
        title.fontSize = 16;
        title.bold = true;
        title.hAlign = HAlign::Center;
        ReportObject &page = b.text(header, QRectF(printable - 50, 4, 50, 5), tr("第[PAGE#]页 共[TOTALPAGES]页"));
        page.hAlign = HAlign::Right;
        page.fontSize = 9;
        const double used = b.fieldRows(header, 11, printable, layout.fieldsPerRow, layout.headerFields);
        // 11 mm for title and page number, the field rows, then a 2 mm gap: 7 fields at 3 per row
        // give 11 + 18 + 2 = 31.
        header.heightMm = 11 + used + 2;
    }

    ReportBand columns = Builder::band(BandType::ColumnHeader, bandTypeCaption(BandType::ColumnHeader) + QLatin1Char('1'), 7);
    // This band gets no objects and no height; it carries the Master data source, while the master
    // fields themselves are placed in the page header and the summary.
    ReportBand master = Builder::band(BandType::MasterData, bandTypeCaption(BandType::MasterData) + QLatin1Char('1'), 0);
    master.dataSource = masterSourceName();
    ReportBand lines = Builder::band(BandType::DetailData, bandTypeCaption(BandType::DetailData) + QLatin1Char('1'), 6);
    lines.dataSource = detailSourceName();
    ReportBand summary = Builder::band(BandType::ReportSummary, bandTypeCaption(BandType::ReportSummary) + QLatin1Char('1'), 0);

    // The left edge is shared by the column header, lines and summary, so their cell borders line
    // up.
    double x = 0;
    {
        const double w = numberWidth * scale;
        ReportObject &h = b.text(columns, QRectF(x, 0, w, columns.heightMm), tr("序号"));
        h.bold = true;
        h.hAlign = HAlign::Center;
        h.frame = FrameAll;
        h.autoHeight = true;
        ReportObject &d = b.text(lines, QRectF(x, 0, w, lines.heightMm), QStringLiteral("[LINE#]"));
        d.hAlign = HAlign::Center;
        d.frame = FrameAll;
        d.autoHeight = true;
        ReportObject &s = b.text(summary, QRectF(x, 0, w, 7), tr("合计"));
        s.bold = true;
        s.hAlign = HAlign::Center;
        s.frame = FrameAll;
        x += w;
    }
    for (const ReportColumn &c : layout.lineColumns) {
        // At 100 pixels and a scale of 0.75 this is about 19.8 mm.
        const double w = std::max(c.width, 10) * mmPerPixel * scale;
        const QString value = ref(detailSourceName(), c.field);
        // Long captions and values wrap and their row grows: nothing is cut.
        ReportObject &h = b.text(columns, QRectF(x, 0, w, columns.heightMm), c.caption);
        h.bold = true;
        h.hAlign = HAlign::Center;
        h.frame = FrameAll;
        h.autoHeight = true;
        // A value without a format is used as it is, since it already has its brackets.
        ReportObject &d = b.text(lines, QRectF(x, 0, w, lines.heightMm),
                                 c.numberFormat.isEmpty() ? value : formatted(value, c.numberFormat));
        d.hAlign = c.sum ? HAlign::Right : HAlign::Left;
        d.frame = FrameAll;
        d.autoHeight = true;
        const QString sum = QStringLiteral("SUM(%1)").arg(value);
        // A column without a total still gets an empty framed cell, so the total row has no gap.
        ReportObject &s = b.text(summary, QRectF(x, 0, w, 7), c.sum ? formatted(sum, c.numberFormat) : QString());
        s.bold = true;
        s.hAlign = HAlign::Right;
        s.frame = FrameAll;
        x += w;
    }

    // Starts below the 7 mm total row, with 1 mm between.
    double y = 7 + 1;
    if (!layout.amountField.isEmpty()) {
        const QString sum = QStringLiteral("SUM(%1)").arg(ref(detailSourceName(), layout.amountField));
        b.text(summary, QRectF(0, y, printable, 6), tr("金额大写：") + QStringLiteral("[ChangeToCh(%1)]").arg(sum));
        y += 6;
    }
    // The operator and printer cells follow the footer fields in the same rows. With an amount
    // line and one footer field at 3 per row, y goes from 8 to 14 to 20, and the band becomes 21
    // mm high.
    y += b.fieldRows(summary, y, printable, layout.fieldsPerRow, layout.footerFields,
                     {tr("操作员：") + QStringLiteral("[操作员]"), tr("打印员：") + QStringLiteral("[打印员]")});
    summary.heightMm = y + 1;

    ReportBand footer = Builder::band(BandType::PageFooter, bandTypeCaption(BandType::PageFooter) + QLatin1Char('1'), 7);
    {
        ReportObject &when = b.text(footer, QRectF(0, 1, printable, 5), tr("打印时间：") + QStringLiteral("[DATE] [TIME]"));
        when.hAlign = HAlign::Right;
        when.fontSize = 9;
    }

    // The bands are copied into the template here, so later changes to the local ones would not
    // reach it.
    t.bands << header << columns << master << lines << summary << footer;
    return t;
}

} // namespace tolvex
