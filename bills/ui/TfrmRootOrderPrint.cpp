/*
 * Exports the bill's grid to a spreadsheet and prints the bill through report templates. Printing
 * starts from the button or a menu item, checks that there is a header row, removes blank lines
 * and hands over to the base class. The report reads the header from the main data set and the
 * lines from the grid's model, so row order and sort marks in the grid decide what is printed.
 * printDataOpening and printDataClosed belong together: the first puts the lines in the template's
 * order, the second restores them.
 */
#include "bills/ui/TfrmRootOrder.h"

#include "bills/posting/PostingRoutines.h"
#include "bills/ui/BillPickers.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/reports/ReportTemplates.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/ui/TfrmSetColumns.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// The writer is shared by the whole program, so one already installed is kept. The inner function
// refers to the table without copying it, which holds because it is passed straight to the write
// call.
void ensureSpreadsheetWriter()
{
    if (spreadsheetWriter())
        return;
    setSpreadsheetWriter([](const GridTable &table, const QString &file, QString *error) {
        return XlsxWriter::write(
            file, table.titles(), int(table.rows.size()), int(table.columns.size()),
            [&table](int row, int column) { return table.rows.at(row).value(column); }, error);
    });
}

// A box without a title (the hooks' refusals).
} // namespace

// ---------------------------------------------------------------------------
// Export

QString TfrmRootOrder::askExportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("导出"), QString(), tr("Excel 文件 (*.xlsx)"));
}

void TfrmRootOrder::bExcelExecute()
{
    // Cancelling the file dialog gives an empty name, which ends the export without a message.
    const QString name = askExportFileName();
    if (name.isEmpty())
        return;
    ensureSpreadsheetWriter();
    QString error;
    if (!ExportGridToXls(*m_grid, xlsxFileName(name), &error))
        ShowErrorMsg(error, this);
}

// ---------------------------------------------------------------------------
// Print

bool TfrmRootOrder::CanPrint()
{
    // Only the header counts: a bill with a header row and no lines can be printed.
    if (m_main->isActive() && !m_main->isEmpty())
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

QList<QPair<QString, const ReportDataSource *>> TfrmRootOrder::reportSources()
{
    // The list returned holds bare pointers, so the window keeps the sources in members. A further
    // call replaces them, and pointers from the call before are then no longer valid. The header
    // source gives one row or none and reads the current values when asked.
    m_masterSource = std::make_unique<CallbackReportDataSource>(
        m_main->fieldNames(), [this] { return m_main->isEmpty() ? 0 : 1; },
        [this](int, int column) { return m_main->value(column); });
    m_detailSource = std::make_unique<ModelReportDataSource>(m_grid->maskedModel());
    return {{masterSourceName(), m_masterSource.get()}, {detailSourceName(), m_detailSource.get()}};
}

void TfrmRootOrder::SetReportVar(QVariantMap &variables)
{
    // The base class goes first, so a value set here wins over one of the same name.
    TfrmRootMDI::SetReportVar(variables);
    variables.insert(tr("打印员"), session().strUserName);
}

void TfrmRootOrder::printDataOpening(const ReportTemplate &report)
{
    const QString order = templatePrintOrder(report, printOrderColumns(*m_grid));
    if (order.isEmpty())
        return;
    try {
        // The printed lines are the grid's rows: its own sort marks would
        // keep them in the screen's order.
        if (!m_grid->sortKeys().isEmpty())
            m_grid->clearSort();
        ApplyPrintLineOrder(*m_detail, order);
    } catch (const std::exception &e) {
        // The error ends here and is not passed on to the caller.
        ShowErrorMsg(QString::fromStdString(e.what()), this);
    }
}

// Clears the grid's sort before restoring, for the same reason as at opening: a sort left on would
// hide the restored order. It does so even if the template asked for no order.
void TfrmRootOrder::printDataClosed()
{
    try {
        if (!m_grid->sortKeys().isEmpty())
            m_grid->clearSort();
        RestoreLineOrder(*m_detail);
    } catch (const std::exception &e) {
        ShowErrorMsg(QString::fromStdString(e.what()), this);
    }
}

// Menu items are matched by object name: default template 12 is the item "Pm12". If no template is
// the default, or its item is not in the menu, the first "Pm" item is taken. Null means that there
// is no such item or that the templates could not be read.
QAction *TfrmRootOrder::defaultPrintItem()
{
    int defaultNo = -1;
    try {
        for (const ReportTemplateInfo &t : listReportTemplates(connection(), ModuleNo()))
            if (t.isDefault) {
                defaultNo = t.reportNo;
                break;
            }
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return nullptr;
    }
    QAction *first = nullptr;
    for (QAction *a : suiPrintMenu()->actions()) {
        if (!a->objectName().startsWith(QLatin1String("Pm")))
            continue;
        if (a->objectName() == QStringLiteral("Pm") + QString::number(defaultNo))
            return a;
        if (!first)
            first = a;
    }
    return first;
}

void TfrmRootOrder::bPrintExecute()
{
    if (!action(QStringLiteral("bPrint"))->isEnabled())
        return;
    // The button prints as the drop-down's item of the default template does.
    if (QAction *item = defaultPrintItem())
        PrintMenuClick(item);
    else
        ShowHintMsg(tr("没有可用的打印样式！"), this);
}

void TfrmRootOrder::PrintMenuClick(QAction *item)
{
    // Checked before any line is deleted, so a refused print leaves the lines untouched.
    if (!item || !CanPrint())
        return;
    // Blank lines are not printed.
    {
        // The inner block ends before the base class prints, so the grid is connected again when
        // the report reads its rows. A line counts as blank by the first of the realLineColumns;
        // with none named, no line is removed.
        DataSet::ControlsDisabler quiet(*m_detail);
        if (!m_desc.realLineColumns.isEmpty())
            DeleteEmptyRows(*m_detail, m_desc.realLineColumns.first());
    }
    TfrmRootMDI::PrintMenuClick(item);
    padLines();
}

} // namespace tolvex
