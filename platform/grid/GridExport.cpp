/*
 * Turns a GridTable into a CSV or .xlsx file and chooses between the two for a whole grid.
 * ExportGridToXls refuses an empty grid, then hands the work back to the grid's own CSV or xlsx
 * export according to the file name. The spreadsheet writer lives in one shared slot, which
 * setSpreadsheetWriter replaces and spreadsheetWriter copies out. The CSV writer builds its text
 * in memory first, then writes it in one go.
 */
#include "platform/grid/GridExport.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFormat.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSaveFile>

#include "platform/spreadsheet/XlsxWriter.h"

namespace tolvex {

namespace {

bool writeGridTableXlsx(const GridTable &t, const QString &file, QString *error)
{
    return XlsxWriter::write(file, t.titles(), int(t.rows.size()), int(t.columns.size()),
                             [&t](int row, int col) { return t.rows.at(row).value(col); }, error);
}

// Spreadsheets are written as .xlsx unless a caller installs another writer.
GridTableWriter &writerSlot()
{
    static GridTableWriter writer = writeGridTableXlsx;
    return writer;
}

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvValue(const QVariant &v, const GridTable::Column &c)
{
    // A masked column carries the mask text, so it must leave before the number formatting below.
    if (c.masked)
        return v.toString();
    if (!v.isValid() || v.isNull())
        return QString();
    // Numbers without thousands separators, so spreadsheets read them back.
    Decimal d;
    if (isNumericType(v) || (!c.displayFormat.isEmpty() && decimalValue(v, &d))) {
        QString pattern = c.displayFormat;
        // The pattern #,##0.00 becomes ###0.00, which keeps the decimals but drops the grouping.
        pattern.remove(u',');
        return formatValue(v, pattern);
    }
    // The column's pattern is not used here, so a date is written as yyyy-MM-dd.
    return formatValue(v, QString());
}

} // namespace

QStringList GridTable::titles() const
{
    QStringList out;
    for (const Column &c : columns)
        out << c.title;
    return out;
}

bool writeGridTableCsv(const GridTable &table, const QString &file, QString *error)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    QString text;
    const auto line = [&text](const QStringList &fields) {
        text += fields.join(u',');
        text += QStringLiteral("\r\n");
    };
    QStringList fields;
    for (const GridTable::Column &c : table.columns)
        fields << csvField(c.title);
    line(fields);
    for (const QVariantList &row : table.rows) {
        fields.clear();
        // Looping over the columns gives each line the same number of fields; a short row yields
        // empty ones.
        for (int i = 0; i < table.columns.size(); ++i)
            fields << csvField(csvValue(row.value(i), table.columns.at(i)));
        line(fields);
    }
    if (table.hasFooter) {
        fields.clear();
        for (int i = 0; i < table.columns.size(); ++i)
            fields << csvField(table.footer.value(i));
        line(fields);
    }
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

void setSpreadsheetWriter(GridTableWriter writer)
{
    // Calling an empty std::function would throw, so an empty writer is swapped for the default.
    writerSlot() = writer ? std::move(writer) : GridTableWriter(writeGridTableXlsx);
}

GridTableWriter spreadsheetWriter()
{
    return writerSlot();
}

QString xlsxFileName(const QString &chosen)
{
    // Report.XLSX stays as it is, while data.csv becomes data.csv.xlsx.
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".xlsx");
}

bool ExportGridToXls(const DataGrid &grid, const QString &file, QString *error)
{
    // Checked before the file name is looked at, so an empty grid creates no file.
    if (grid.rowCount() == 0) {
        MessageRequest r;
        r.icon = MessageIcon::Information;
        r.title = QCoreApplication::translate("tolvex::DataGrid", "提示！");
        r.text = QCoreApplication::translate("tolvex::DataGrid", "没有可导出的数据");
        r.parent = const_cast<DataGrid *>(&grid);
        showMessage(r);
        if (error)
            *error = r.text;
        return false;
    }
    if (file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return grid.exportToCsv(file, error);
    return grid.exportToXlsx(file, error);
}

} // namespace tolvex
