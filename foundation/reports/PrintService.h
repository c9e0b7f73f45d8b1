#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QPrinter;
class QWidget;

namespace tolvex {

class DataGrid;

// The data a window prints, by source name ("Master", "Detail", ...). The
// sources are not owned and must live until printing returns.
using ReportSources = QList<QPair<QString, const ReportDataSource *>>;

// Registers the report functions of the suite (ChangeToCh) for every report.
// Safe to call any number of times.
void registerPrintFunctions();
// The report function ChangeToCh: its argument as an amount in capital
// words (MoneyToChinese); an empty argument counts as 0.
QVariant ChangeToCh(const QVariantList &args);

struct Session;

// The variables every print gets: "操作员" and "打印员", both the logged-in
// operator's name (of `session`; without it, of the run-time state).
QVariantMap standardReportVariables(const Session &session);
QVariantMap standardReportVariables();

// The template variable whose value is a template's own row order
// ("GoodsCode DESC, SerialNo"), written like a grid's sort text.
inline constexpr const char *PrintOrderVariable = "StortStr";

// A sort request that comes from a template ("F ASC, G DESC", "[F]"): kept
// only for the given columns (case ignored, spelt as listed) with ASC or
// DESC; any other part is dropped. Returns a data set's sort text ("F ASC,G
// DESC"), empty when nothing is left.
QString templateSortText(const QString &request, const QStringList &columns);
// The row order a loaded template asks for through PrintOrderVariable, kept
// to the given columns as above; empty when it asks for none.
QString templatePrintOrder(const ReportTemplate &report, const QStringList &columns);

// The fields of a grid's rows that a template's row order may name: every
// field of its model except the cost columns it masks (their order would
// give the values away).
QStringList printOrderColumns(const DataGrid &grid);

// What a printing window does around the layout of its data: `opening` runs
// once the template is loaded, before any row is read (a template's own row
// order is applied there); `closed` runs after it when the layout is done,
// whether it succeeded or not.
struct PrintDataEvents
{
    std::function<void(const ReportTemplate &)> opening;
    std::function<void()> closed;
};

// Loads the template `reportNo`, titles it with its ReportName, binds the
// sources, sets the standard variables and then `variables` (which win),
// dates the print with the server's time and lays it out, with `events`
// around the layout. Null with the reason in *error when the row is missing
// or unreadable, the database fails or the template cannot be laid out over
// the data.
std::shared_ptr<PreparedReport> prepareWithTemplate(Connection &conn, int reportNo, const ReportSources &sources,
                                                    const QVariantMap &variables, QString *error,
                                                    const PrintDataEvents &events = {});

// The same for a template in hand (a template file, say): sources, the
// standard variables and then `variables`, the server's time, the layout.
std::shared_ptr<PreparedReport> prepareReport(Connection &conn, const ReportTemplate &report, const ReportSources &sources,
                                              const QVariantMap &variables, QString *error,
                                              const PrintDataEvents &events = {});

// Prints all pages once where prints without a dialog go (the factory below,
// else the system's default printer). False with the reason when it fails;
// `noPrinter` tells that there was no printer at all.
bool printOnDefaultPrinter(const PreparedReport &report, QString *error, bool *noPrinter = nullptr);

// The print routine of the windows: prepares as above, then shows the
// preview when `preview` (the account set's print-preview option) is on,
// otherwise prints all pages once on the default printer without a dialog;
// without any printer it offers the preview instead (which saves as PDF).
// Failures are shown with their reason; returns whether it printed or
// previewed.
bool printWithTemplate(Connection &conn, int reportNo, const ReportSources &sources, const QVariantMap &variables,
                       bool preview, QWidget *parent = nullptr, const PrintDataEvents &events = {});

// Where prints without a dialog go: by default a high-resolution printer on
// the system's default printer. A factory may return a printer set to PDF
// output (tests, a print-to-file setting); null means no printer.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
// Installs a factory and returns the previous one; an empty one restores
// the default.
PrinterFactory setPrinterFactory(PrinterFactory factory);

// A report source over an item model, so that what a grid shows can be
// printed: DataGrid::maskedModel() gives the rows in screen order with cost
// columns masked. Field names come from the horizontal header's
// FieldNameRole, else its display text; values from `role` (raw values by
// default). The model is not owned.
class ModelReportDataSource : public ReportDataSource
{
public:
    explicit ModelReportDataSource(const QAbstractItemModel *model, int role = Qt::EditRole);

    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, const QString &fieldName) const override;
    QVariant value(int row, int column) const override;

private:
    const QAbstractItemModel *m_model;
    int m_role;
};

// A report source made of three callbacks: the adapter for row containers
// that are neither item models nor lists in memory (data sets and the like).
class CallbackReportDataSource : public ReportDataSource
{
public:
    using RowCount = std::function<int()>;
    using Value = std::function<QVariant(int row, int column)>;

    CallbackReportDataSource(const QStringList &fields, RowCount rowCount, Value value);

    int rowCount() const override;
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, const QString &fieldName) const override;
    QVariant value(int row, int column) const override;

private:
    QStringList m_fields;
    RowCount m_rowCount;
    Value m_value;
};

} // namespace tolvex
