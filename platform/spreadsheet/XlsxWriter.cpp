/*
 * Writes a table of variants to an xlsx file through libxlsxwriter. XlsxWriter::write checks the
 * table's shape, opens a workbook, writes the optional title row and then the cells row by row,
 * and closes the workbook, which is when the file is put together. Each value goes out as a
 * number, a date or text depending on its variant type. WriteModelToXlsx feeds a Qt item model
 * into the same path. Once the workbook exists, every way out has to free or close it exactly
 * once.
 */
#include "platform/spreadsheet/XlsxWriter.h"

#include "platform/core/Decimal.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <xlsxwriter.h>

#include <cmath>

namespace tolvex {

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString libraryError(lxw_error err)
{
    return QString::fromUtf8(lxw_strerror(err));
}

// Dates outside these years are not written as date cells; writeValue turns them into ISO text,
// such as 1899-12-31.
bool dateInRange(const QDate &d)
{
    return d.isValid() && d.year() >= 1900 && d.year() <= 9999;
}

lxw_datetime toLxw(const QDate &d, const QTime &t)
{
    lxw_datetime v{};
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    // An invalid time leaves midnight, which is how pure dates are passed. Seconds carry the
    // milliseconds as a fraction: 5 s and 250 ms give 5.25.
    if (t.isValid()) {
        v.hour = t.hour();
        v.min = t.minute();
        v.sec = t.second() + t.msec() / 1000.0;
    }
    return v;
}

} // namespace

// Titles are either empty or exactly one per column. `cell` is asked once for each position, row
// by row, and not at all when a check fails.
bool XlsxWriter::write(const QString &file, const QStringList &titles, int rowCount, int columnCount,
                       const CellSource &cell, QString *error, const QString &sheetName)
{
    if (file.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    if (rowCount < 0 || columnCount < 0 || (rowCount > 0 && columnCount > 0 && !cell))
        return fail(error, QStringLiteral("invalid table shape"));
    if (!titles.isEmpty() && titles.size() != columnCount)
        return fail(error, QStringLiteral("%1 titles for %2 columns").arg(titles.size()).arg(columnCount));
    const int titleRows = titles.isEmpty() ? 0 : 1;
    if (columnCount > maxSheetColumns)
        return fail(error, QStringLiteral("%1 columns exceed the sheet's %2").arg(columnCount).arg(maxSheetColumns));
    // Added in 64 bits so that the largest int plus the title row cannot overflow. With titles one
    // row fewer is left for data.
    if (qint64(rowCount) + titleRows > maxSheetRows)
        return fail(error, QStringLiteral("%1 rows exceed the sheet's %2").arg(rowCount).arg(maxSheetRows - titleRows));

    const QByteArray fileName = QFile::encodeName(file);
    lxw_workbook_options options{};
    // The library then keeps only the current row in memory, so cells must be written in row
    // order; going back to an earlier row would lose them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(fileName.constData(), &options);
    if (!wb)
        return fail(error, QStringLiteral("cannot start the workbook %1").arg(file));

    const QByteArray sheet = sheetName.toUtf8();
    // A null name lets the library choose its default sheet name.
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.isEmpty() ? nullptr : sheet.constData());
    if (!ws) {
        lxw_workbook_free(wb);
        return fail(error, QStringLiteral("invalid sheet name \"%1\"").arg(sheetName));
    }
    // Date cells hold plain numbers and show as dates only through a format. The formats belong to
    // the workbook and are freed with it.
    lxw_format *dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format *dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    auto writeText = [&](lxw_row_t r, lxw_col_t c, const QString &text) -> lxw_error {
        if (text.isEmpty())
            return LXW_NO_ERROR;
        const QByteArray bytes = text.toUtf8();
        return worksheet_write_string(ws, r, c, bytes.constData(), nullptr);
    };

    // Invalid and null values leave the cell unwritten and count as success.
    auto writeValue = [&](lxw_row_t r, lxw_col_t c, const QVariant &v) -> lxw_error {
        if (!v.isValid() || v.isNull())
            return LXW_NO_ERROR;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return worksheet_write_number(ws, r, c, double(v.toLongLong()), nullptr);
        case QMetaType::LongLong:
            return worksheet_write_number(ws, r, c, double(v.toLongLong()), nullptr);
        // Kept apart from the signed case because toLongLong() cannot hold the upper half of this
        // range.
        case QMetaType::ULongLong:
            return worksheet_write_number(ws, r, c, double(v.toULongLong()), nullptr);
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // A number cell cannot hold infinity or NaN, so these go out as text.
            if (!std::isfinite(d))
                return writeText(r, c, v.toString());
            return worksheet_write_number(ws, r, c, d, nullptr);
        }
        case QMetaType::Bool:
            return writeText(r, c, v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        default:
            // The type id of Decimal is only known at run time and cannot be a case label, hence
            // the test here.
            if (v.typeId() == qMetaTypeId<Decimal>()) // a spreadsheet's numbers are doubles
                return worksheet_write_number(ws, r, c, v.value<Decimal>().toDouble(), nullptr);
            break;
        }
        switch (v.typeId()) {
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (!dateInRange(d))
                return writeText(r, c, d.toString(Qt::ISODate));
            lxw_datetime dt = toLxw(d, QTime());
            return worksheet_write_datetime(ws, r, c, &dt, dateFormat);
        }
        case QMetaType::QDateTime: {
            const QDateTime d = v.toDateTime();
            if (!dateInRange(d.date()))
                return writeText(r, c, d.toString(Qt::ISODate));
            lxw_datetime dt = toLxw(d.date(), d.time());
            return worksheet_write_datetime(ws, r, c, &dt, dateTimeFormat);
        }
        case QMetaType::QTime:
            return writeText(r, c, v.toTime().toString(QStringLiteral("HH:mm:ss")));
        case QMetaType::QByteArray:
            return writeText(r, c, QString::fromUtf8(v.toByteArray()));
        default:
            return writeText(r, c, v.toString());
        }
    };

    // Only for errors before workbook_close(); freeing without closing drops the workbook instead
    // of writing it.
    auto abandon = [&](const QString &message) {
        lxw_workbook_free(wb);
        return fail(error, message);
    };

    for (int c = 0; c < titles.size(); ++c) {
        const lxw_error err = writeText(0, lxw_col_t(c), titles.at(c));
        if (err != LXW_NO_ERROR)
            return abandon(QStringLiteral("title %1: %2").arg(c + 1).arg(libraryError(err)));
    }
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            // With titles, data row 0 goes to sheet row 1, below the titles. The message counts
            // data rows from 1 and leaves the title row out.
            const lxw_error err = writeValue(lxw_row_t(r + titleRows), lxw_col_t(c), cell(r, c));
            if (err != LXW_NO_ERROR)
                return abandon(QStringLiteral("row %1, column %2: %3").arg(r + 1).arg(c + 1).arg(libraryError(err)));
        }
    }

    // Closing frees the workbook even when it fails, so abandon() here would free it twice.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        return fail(error, QStringLiteral("%1: %2").arg(file, libraryError(err)));
    return true;
}

// Takes the top-level rows only, as the model is asked without a parent index. Display values keep
// their variant type, so a number in the model becomes a number cell.
bool WriteModelToXlsx(const QAbstractItemModel &model, const QString &file, bool withTitles, QString *error)
{
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    QStringList titles;
    if (withTitles) {
        for (int c = 0; c < columns; ++c)
            titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return XlsxWriter::write(file, titles, rows, columns,
                             [&model](int r, int c) { return model.data(model.index(r, c), Qt::DisplayRole); },
                             error);
}

} // namespace tolvex
