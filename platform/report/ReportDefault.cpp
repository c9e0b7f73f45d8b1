/*
 * Builds a ready list report from column descriptions: a title, a header row, a data row, a totals
 * row if some column is summed, and a page footer. The column widths are first added up to choose
 * the page orientation and a scale, then one loop lays the header, data and totals cells of each
 * column at the same x and width so that they line up. Cell texts are expressions in square
 * brackets that refer to the source and field by name, so source must be the name under which the
 * rows are given to the report.
 */
#include "platform/report/ReportDefault.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

// Makes a string literal for an expression, with inner quotes doubled: it's becomes 'it''s'.
// Without this a quote in a number format would end the literal early.
QString quoted(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

ReportObject textObject(const QString &name, const QRectF &geometry, const QString &text)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = text;
    return o;
}

} // namespace

ReportTemplate makeListReportTemplate(const QString &title, const QList<ReportColumn> &columns, const QString &source)
{
    ReportTemplate t;
    t.title = title;
    t.page.setPaper(PaperSize::A4);
    constexpr double mmPerPixel = 25.4 / 96.0;
    double total = 0;
    // Pixels at 96 per inch become millimetres: 96 pixels are 25.4 mm. The minimum of 10 pixels
    // must match the one in the column loop, or the scaled cells would not add up to the page
    // width.
    for (const ReportColumn &c : columns)
        total += std::max(c.width, 10) * mmPerPixel;
    if (total > t.page.printableWidthMm())
        t.page.orientation = PageOrientation::Landscape;
    // Read again, because the orientation may just have changed. If 554 mm of columns meet 277 mm
    // of page, the scale is 0.5; a list that fits keeps scale 1 and is not stretched.
    const double printable = t.page.printableWidthMm();
    const double scale = total > printable ? printable / total : 1.0;

    int objectNo = 0;
    // Numbers run through the whole template, so object names do not repeat across bands.
    auto nextName = [&objectNo]() { return QStringLiteral("Text%1").arg(++objectNo); };

    ReportBand titleBand;
    titleBand.type = BandType::ReportTitle;
    titleBand.name = bandTypeCaption(BandType::ReportTitle) + QLatin1Char('1');
    titleBand.heightMm = 14;
    {
        ReportObject o = textObject(nextName(), QRectF(0, 0, printable, 10), title);
        o.fontSize = 16;
        o.bold = true;
        o.hAlign = HAlign::Center;
        titleBand.objects << o;
    }

    ReportBand header;
    header.type = BandType::ColumnHeader;
    header.name = bandTypeCaption(BandType::ColumnHeader) + QLatin1Char('1');
    header.heightMm = 7;
    ReportBand data;
    data.type = BandType::MasterData;
    data.name = bandTypeCaption(BandType::MasterData) + QLatin1Char('1');
    data.heightMm = 6;
    data.dataSource = source;
    ReportBand summary;
    summary.type = BandType::ReportSummary;
    summary.name = bandTypeCaption(BandType::ReportSummary) + QLatin1Char('1');
    summary.heightMm = 7;

    bool anySum = false;
    double x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn &c = columns[i];
        const double w = std::max(c.width, 10) * mmPerPixel * scale;
        const QString ref = QStringLiteral("[%1.%2]").arg(source, c.field);
        ReportObject h = textObject(nextName(), QRectF(x, 0, w, header.heightMm), c.caption);
        h.bold = true;
        h.hAlign = HAlign::Center;
        h.frame = FrameAll;
        h.autoHeight = true; // a long caption wraps, the row grows: nothing is cut
        header.objects << h;

        // For source Q, field amt and format 0.00 the text is [FormatFloat('0.00', [Q.amt])];
        // without a format it is [Q.amt].
        const QString value = c.numberFormat.isEmpty()
                                  ? ref
                                  : QStringLiteral("[FormatFloat(%1, %2)]").arg(quoted(c.numberFormat), ref);
        ReportObject d = textObject(nextName(), QRectF(x, 0, w, data.heightMm), value);
        d.frame = FrameAll;
        d.hAlign = c.sum ? HAlign::Right : HAlign::Left;
        d.autoHeight = true;
        data.objects << d;

        QString total;
        if (c.sum) {
            anySum = true;
            const QString sum = QStringLiteral("SUM(%1)").arg(ref);
            // The same column gives [FormatFloat('0.00', SUM([Q.amt]))] here, or [SUM([Q.amt])]
            // without a format.
            total = c.numberFormat.isEmpty() ? QStringLiteral("[%1]").arg(sum)
                                             : QStringLiteral("[FormatFloat(%1, %2)]").arg(quoted(c.numberFormat), sum);
        } else if (i == 0) {
            // The label goes into the first column if that one is not summed; otherwise its cell
            // holds the sum and there is no label.
            total = QCoreApplication::translate("tolvex::Report", "合计");
        }
        // Columns without a sum get an empty framed cell, so the totals row has no gaps.
        ReportObject s = textObject(nextName(), QRectF(x, 0, w, summary.heightMm), total);
        s.frame = FrameAll;
        s.bold = true;
        s.hAlign = c.sum ? HAlign::Right : HAlign::Left;
        s.autoHeight = true;
        summary.objects << s;
        x += w;
    }

    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = bandTypeCaption(BandType::PageFooter) + QLatin1Char('1');
    footer.heightMm = 8;
    // The 2 mm offset and 6 mm height fill the 8 mm band, leaving a gap above the page number.
    footer.objects << textObject(nextName(), QRectF(0, 2, printable, 6),
                                 QCoreApplication::translate("tolvex::Report", "第[PAGE#]页 共[TOTALPAGES]页"));
    footer.objects.last().hAlign = HAlign::Center;

    t.bands << titleBand << header << data;
    // The totals cells have used up names even when the band is left out: with one unsummed column
    // the objects are Text1, Text2, Text3 and Text5.
    if (anySum)
        t.bands << summary;
    t.bands << footer;
    return t;
}

} // namespace tolvex
