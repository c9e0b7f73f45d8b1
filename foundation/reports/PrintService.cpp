/*
 * Takes a print template and named data sources to a laid-out report, then to a printer or the
 * preview. printWithTemplate calls prepareWithTemplate, which loads the stored row and passes it
 * to prepareReport, where the engine receives template, sources, variables and time before the
 * layout runs. The preparing and printing steps hand failures up as a null or false result with a
 * reason text, and printWithTemplate puts that text on screen. The printer factory is process-wide
 * state, consulted at each print without a dialog. The sort helpers and the two data source
 * classes supply what a window feeds into this path.
 */
#include "foundation/reports/PrintService.h"

#include "foundation/session/Session.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Formatting.h"
#include "foundation/routines/Messages.h"
#include "foundation/reports/ReportTemplates.h"
#include "platform/report/ui/ReportPrinting.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/report/ui/ReportPreview.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tolvex {

namespace {

// Free functions have no class to supply a translation context, so it is fixed here; catalogues
// must use the same context string or the source text is shown.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::PrintService", text);
}

// Null when the system has no default printer, which printOnDefaultPrinter reports through
// noPrinter.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

PrinterFactory &printerFactory()
{
    // Built on first use, so installing a factory does not depend on the initialisation order of
    // other source files.
    static PrinterFactory factory;
    return factory;
}

} // namespace

QVariant ChangeToCh(const QVariantList &args)
{
    if (args.isEmpty())
        throw ReportError(tr("ChangeToCh需要一个金额参数"));
    // Arguments after the first are ignored.
    const QVariant &v = args.first();
    Decimal amount;
    // Null and blank text skip the conversion and leave the amount at its default: "  " counts as
    // 0, while a value fromVariant refuses raises the error below.
    if (!v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
        bool ok = false;
        amount = Decimal::fromVariant(v, &ok);
        if (!ok)
            throw ReportError(tr("ChangeToCh的参数“%1”不是金额").arg(v.toString()));
    }
    return MoneyToChinese(amount);
}

void registerPrintFunctions()
{
    static std::once_flag once;
    // Concurrent callers wait until the first has finished; should the registration throw, the
    // flag stays unset and the next call tries again.
    std::call_once(once, [] { registerReportFunction(QStringLiteral("ChangeToCh"), &ChangeToCh); });
}

QVariantMap standardReportVariables(const Session &session)
{
    const QString name = session.strUserName;
    // The windows name them in their own language (the English edition's
    // templates say [Operator]); the Chinese names stay for older templates.
    return {{QStringLiteral("操作员"), name},
            {QStringLiteral("打印员"), name},
            {QCoreApplication::translate("TfrmRoot", "操作员"), name},
            {QCoreApplication::translate("TfrmRootOrder", "打印员"), name}};
}

QVariantMap standardReportVariables() { return standardReportVariables(session()); }

// Works part by part, and a bad part does not spoil the others. With columns GoodsCode and
// SerialNo, "[goodscode] desc, Foo, SerialNo" gives "GoodsCode DESC,SerialNo ASC": the brackets
// go, Foo matches no column, and the missing direction becomes ASC.
QString templateSortText(const QString &request, const QStringList &columns)
{
    QStringList keys;
    const QStringList parts = request.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // simplified() collapses runs of blanks, so "F   DESC" still splits into exactly two
        // words.
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty() || words.size() > 2)
            continue;
        const QString dir = words.value(1).toUpper();
        if (!dir.isEmpty() && dir != QLatin1String("ASC") && dir != QLatin1String("DESC"))
            continue;
        QString name = words.first();
        // The length test leaves a bare "[]" as it is, so stripping never produces an empty name.
        if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        auto it = std::find_if(columns.cbegin(), columns.cend(),
                               [&](const QString &c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == columns.cend())
            continue;
        // The name is taken from the column list and the direction from a literal, so no text of
        // the request itself reaches the result.
        keys << *it + (dir == QLatin1String("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return keys.join(QLatin1Char(','));
}

QString templatePrintOrder(const ReportTemplate &report, const QStringList &columns)
{
    return templateSortText(report.variableValue(QString::fromLatin1(PrintOrderVariable)), columns);
}

QStringList printOrderColumns(const DataGrid &grid)
{
    QStringList fields;
    // A grid without a model yields no fields, and templateSortText then drops every part of a
    // requested order.
    const QAbstractItemModel *model = grid.model();
    const int columns = model ? model->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        const QString field = grid.fieldName(c);
        if (!field.isEmpty() && !grid.isMasked(field))
            fields << field;
    }
    return fields;
}

std::shared_ptr<PreparedReport> prepareReport(Connection &conn, const ReportTemplate &report, const ReportSources &sources,
                                              const QVariantMap &variables, QString *error, const PrintDataEvents &events)
{
    registerPrintFunctions();
    QString dummy;
    // The reason is written through one reference whether or not the caller asked for it, so the
    // code below needs no null checks.
    QString &err = error ? *error : dummy;
    err.clear();
    try {
        ReportEngine engine;
        engine.setTemplate(report);
        for (const auto &s : sources)
            engine.setDataSource(s.first, s.second);
        const QVariantMap standard = standardReportVariables();
        for (auto it = standard.cbegin(); it != standard.cend(); ++it)
            engine.setVariable(it.key(), it.value());
        // Set after the standard ones so that a caller's value replaces a standard variable of the
        // same name.
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            engine.setVariable(it.key(), it.value());
        // When the server gives no valid time, the engine's own print time is left alone.
        const QDateTime now = GetServerTime(conn);
        if (now.isValid())
            engine.setPrintDateTime(now);
        // Runs before the guard below exists: if opening throws, closed is not called.
        if (events.opening)
            events.opening(report);
        // The data goes back to its own order however the layout ends.
        struct Closing
        {
            const PrintDataEvents &events;
            // Runs on return from prepare() and also while an exception unwinds, before the
            // handler below. Being called from a destructor, closed must not throw, or the program
            // terminates.
            ~Closing()
            {
                if (events.closed)
                    events.closed();
            }
        } closing{events};
        return engine.prepare(&err);
    } catch (const DbError &e) {
        // Just DbError becomes a reason text here; other exception types pass through to the
        // caller.
        err = e.reason();
    }
    return {};
}

std::shared_ptr<PreparedReport> prepareWithTemplate(Connection &conn, int reportNo, const ReportSources &sources,
                                                    const QVariantMap &variables, QString *error,
                                                    const PrintDataEvents &events)
{
    QString dummy;
    QString &err = error ? *error : dummy;
    err.clear();
    try {
        ReportTemplateInfo info;
        ReportTemplate t = loadReportTemplate(conn, reportNo, &info);
        // The title comes from the table row, so a renamed template prints under its new name
        // whatever its stored bytes say.
        t.title = info.reportName;
        return prepareReport(conn, t, sources, variables, &err, events);
    } catch (const ReportTemplateError &e) {
        err = e.message();
    } catch (const DbError &e) {
        err = e.reason();
    }
    return {};
}

PrinterFactory setPrinterFactory(PrinterFactory factory)
{
    // The old factory is moved out first; the assignment that follows gives the moved-from object
    // a definite value again before anyone can call it.
    PrinterFactory previous = std::move(printerFactory());
    printerFactory() = std::move(factory);
    return previous;
}

bool printOnDefaultPrinter(const PreparedReport &report, QString *error, bool *noPrinter)
{
    // Cleared up front so the caller can read the flag after any outcome, including a failed
    // print.
    if (noPrinter)
        *noPrinter = false;
    // An installed factory has the last word: if it returns null there is no fall back to the
    // system printer.
    std::unique_ptr<QPrinter> printer = printerFactory() ? printerFactory()() : defaultPrinter();
    if (!printer) {
        if (noPrinter)
            *noPrinter = true;
        if (error)
            *error = tr("没有可用的打印机。");
        return false;
    }
    // Overrides a copy count that the printer or a factory may have brought along.
    printer->setCopyCount(1);
    return printReport(report, printer.get(), error);
}

bool printWithTemplate(Connection &conn, int reportNo, const ReportSources &sources, const QVariantMap &variables,
                       bool preview, QWidget *parent, const PrintDataEvents &events)
{
    QString error;
    std::shared_ptr<PreparedReport> prepared = prepareWithTemplate(conn, reportNo, sources, variables, &error, events);
    if (prepared) {
        if (!preview) {
            bool noPrinter = false;
            if (printOnDefaultPrinter(*prepared, &error, &noPrinter))
                return true;
            // A printer that exists but fails ends here with its reason; the preview is offered
            // just for a missing printer.
            if (!noPrinter) {
                ShowErrorMsg(tr("打印失败，原因：%1").arg(error), parent);
                return false;
            }
            // Without a printer the preview still shows the pages and saves
            // them as PDF.
            if (!AskYesNo(tr("没有可用的打印机。是否打开打印预览？在预览中可以保存为 PDF 文件。"), parent))
                return false;
        }
        // Reached with preview on, or after a yes to the question above. The dialog's result is
        // not looked at, so closing it without printing still counts as success.
        ReportPreviewDialog dialog(prepared, parent);
        dialog.exec();
        return true;
    }
    ShowErrorMsg(tr("打印失败，原因：%1").arg(error), parent);
    return false;
}

// ---------------------------------------------------------------------------

ModelReportDataSource::ModelReportDataSource(const QAbstractItemModel *model, int role) : m_model(model), m_role(role)
{
}

int ModelReportDataSource::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QStringList ModelReportDataSource::fieldNames() const
{
    QStringList names;
    if (!m_model)
        return names;
    const int columns = m_model->columnCount();
    for (int c = 0; c < columns; ++c) {
        // One name is added per column, even an empty one, so a position in the list is also the
        // column number; the lookup by name relies on this.
        QString name = m_model->headerData(c, Qt::Horizontal, FieldNameRole).toString();
        if (name.isEmpty())
            name = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        names << name;
    }
    return names;
}

QVariant ModelReportDataSource::value(int row, const QString &fieldName) const
{
    // The names are read from the model again on each call, so a changed header takes effect at
    // once. With duplicate names the leftmost column wins.
    const QStringList names = fieldNames();
    for (int c = 0; c < names.size(); ++c)
        if (names[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return value(row, c);
    return {};
}

QVariant ModelReportDataSource::value(int row, int column) const
{
    // Out-of-range cells and a null model give an invalid QVariant instead of reaching the model.
    if (!m_model || row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->columnCount())
        return {};
    return m_model->data(m_model->index(row, column), m_role);
}

// ---------------------------------------------------------------------------

CallbackReportDataSource::CallbackReportDataSource(const QStringList &fields, RowCount rowCount, Value value)
    : m_fields(fields), m_rowCount(std::move(rowCount)), m_value(std::move(value))
{
}

int CallbackReportDataSource::rowCount() const
{
    // The callback is asked each time and nothing is remembered, so the count follows the
    // underlying rows.
    return m_rowCount ? m_rowCount() : 0;
}

QVariant CallbackReportDataSource::value(int row, const QString &fieldName) const
{
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return value(row, c);
    return {};
}

QVariant CallbackReportDataSource::value(int row, int column) const
{
    // Columns are checked against the field list, but a row is checked just for being negative:
    // the callback itself must cope with a row past the end.
    if (!m_value || row < 0 || column < 0 || column >= m_fields.size())
        return {};
    return m_value(row, column);
}

} // namespace tolvex
