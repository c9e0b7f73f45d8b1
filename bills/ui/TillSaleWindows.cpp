/*
 * Two windows over data from the tills: one till bill, and a filterable log of cashier shifts with
 * a detail panel under its grid. In the log, IniForm and the query button both rebuild the SQL
 * text and its parameters, and fill() then opens the data set with that pair. Grid signals drive
 * the rest: a change of columns rebuilds the detail labels, a change of row refills them, and a
 * new sort mark reorders the rows. Printing reads the grid's model and columns, so it depends on
 * IniForm having set up the grid.
 */
#include "bills/ui/TillSaleWindows.h"

#include "bills/retail/TillBills.h"
#include "bills/ui/BillPickers.h"
#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DataGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {

TfrmQTSaleOrder::TfrmQTSaleOrder(QWidget *parent) : TfrmRootOrder(bills::qtSaleOrderDescriptor(), parent)
{
    pnlBottom()->hide();
    m_totalFlag = new QCheckBox(tr("是否日结"), pnlMain());
    m_totalFlag->setObjectName(QStringLiteral("suiDBTotalFlag"));
    m_totalFlag->setEnabled(false);
    headerGrid()->addWidget(m_totalFlag, headerGrid()->rowCount(), 1);
    // The box is not bound to the column, so it is set again whenever a bill is shown. A missing,
    // closed or empty main set unchecks it. The value is compared as text, so a number 1 and a
    // string "1" both check it, while NULL reads as an empty string and does not.
    connect(this, &TfrmRootOrder::billShown, this, [this] {
        const DataSet *m = dtsMain();
        m_totalFlag->setChecked(m && m->isActive() && !m->isEmpty()
                                && m->value(QStringLiteral("TotalFlag")).toString() == QLatin1String("1"));
    });
}

// ---------------------------------------------------------------------------

TfrmQTOnOverLog::TfrmQTOnOverLog(QWidget *parent) : TfrmRootSui(parent)
{
    setObjectName(QStringLiteral("frmQTOnOverLog"));
    setWindowTitle(tr("前台收银员交接班日志"));
    m_onBegin = newPickerDateEdit(this, "dtOnBeginDate");
    m_onEnd = newPickerDateEdit(this, "dtOnEndDate");
    m_overBegin = newPickerDateEdit(this, "dtOverBeginDate");
    m_overEnd = newPickerDateEdit(this, "dtOverEndDate");
    for (QDateEdit *e : {m_onBegin, m_onEnd, m_overBegin, m_overEnd})
        clearPickerDate(e);
    m_shop = new QLineEdit(this);
    m_shop->setObjectName(QStringLiteral("suiEdtShop"));
    m_cashier = new QLineEdit(this);
    m_cashier->setObjectName(QStringLiteral("edtCashier"));
    auto *filters = new QGridLayout;
    // Fills columns 0 to 3 of a row; the shop, the cashier and the buttons take columns 4 to 6 of
    // the same two rows.
    auto period = [&](int row, const QString &caption, QDateEdit *from, QDateEdit *to) {
        filters->addWidget(new QLabel(caption, this), row, 0);
        filters->addWidget(from, row, 1);
        filters->addWidget(new QLabel(tr("至"), this), row, 2);
        filters->addWidget(to, row, 3);
    };
    period(0, tr("当班日期"), m_onBegin, m_onEnd);
    period(1, tr("交班日期"), m_overBegin, m_overEnd);
    filters->addWidget(new QLabel(tr("零售店"), this), 0, 4);
    filters->addWidget(m_shop, 0, 5);
    filters->addWidget(new QLabel(tr("收银员"), this), 1, 4);
    filters->addWidget(m_cashier, 1, 5);
    auto *query = dialogs::button(tr("查 询"), "suiButton1", this);
    connect(query, &QPushButton::clicked, this, &TfrmQTOnOverLog::suiButton1Click);
    auto *print = new QToolButton(this);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setText(tr("打 印"));
    print->setMenu(suiPrintMenu());
    // A click opens the menu at once; the button has no action of its own.
    print->setPopupMode(QToolButton::InstantPopup);
    filters->addWidget(query, 0, 6);
    filters->addWidget(print, 1, 6);

    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dtsOnOverLog"));
    m_model = new DataSetModel(m_data, this);
    m_model->setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("gdSystemLog"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    connect(m_grid, &DataGrid::sortMarkingChanged, this, [this] { sortRowsAsMarked(*m_data, *m_grid); });
    // Under the grid, the current shift in full: every column's title and value.
    m_rowDetail = new QFrame(this);
    m_rowDetail->setObjectName(QStringLiteral("RowDetailData"));
    m_rowDetail->setFrameShape(QFrame::StyledPanel);
    // Passing the frame as parent installs the layout on it. buildRowDetail() casts that layout
    // back to QGridLayout, so the type must stay the same.
    new QGridLayout(m_rowDetail);
    connect(m_grid, &DataGrid::columnsChanged, this, &TfrmQTOnOverLog::buildRowDetail);
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, &TfrmQTOnOverLog::showRowDetail);
    auto *top = new QVBoxLayout(this);
    top->addLayout(filters);
    top->addWidget(m_grid, 1);
    top->addWidget(m_rowDetail);
    // This key selects both the module's SQL and the grid's columns, in IniForm and in the query
    // button.
    setMDataSQL(QStringLiteral("SQLQTOnOverLog"));
}

// Rebuilds the title and value labels from the grid's visible columns, then fills them for the
// current row.
void TfrmQTOnOverLog::buildRowDetail()
{
    auto *grid = static_cast<QGridLayout *>(m_rowDetail->layout());
    // A layout does not own its widgets, so the label and its layout item are deleted separately.
    // The value list holds plain pointers to these labels and has to be emptied along with them.
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowDetailValues.clear();
    int at = 0;
    for (const GridColumn &c : m_grid->columns()) {
        if (!c.visible)
            continue;
        const QString caption = c.caption.isEmpty() ? c.field : c.caption;
        // Grid captions may contain line breaks; the panel shows them on one line.
        auto *title = new QLabel(QString(caption).replace(QLatin1Char('\n'), QString()) + QLatin1Char(':'), m_rowDetail);
        auto *value = new QLabel(m_rowDetail);
        value->setObjectName(QStringLiteral("RowDetail_") + c.field);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Four title and value pairs fit in a row. The sixth visible column (at = 5) goes to row
        // 1, with its title in column 2 and its value in column 3.
        grid->addWidget(title, at / 4, (at % 4) * 2);
        grid->addWidget(value, at / 4, (at % 4) * 2 + 1);
        m_rowDetailValues.append({c.field, value});
        ++at;
    }
    showRowDetail();
}

void TfrmQTOnOverLog::showRowDetail()
{
    const int source = m_grid->currentSourceRow();
    // The current row is known by its place in the data set, while displayText() wants its place
    // in the view, which differs once rows are sorted. Without a current row the labels are
    // emptied.
    const int viewRow = source >= 0 ? m_grid->viewRow(source) : -1;
    for (const auto &[field, label] : std::as_const(m_rowDetailValues))
        label->setText(viewRow >= 0 ? m_grid->displayText(viewRow, field) : QString());
}

// The unique_ptr member needs the complete ReportDataSource type where the destructor is
// generated, so the definition sits below the report headers.
TfrmQTOnOverLog::~TfrmQTOnOverLog() = default;

void TfrmQTOnOverLog::IniForm()
{
    // m_sql and m_params belong together: old parameters must go before the new statement is
    // built. The empty filter here means that the panel's fields play no part in the first query.
    m_params.clear();
    m_sql = bills::shiftLogSql(GetModuleSQL(connection(), MDataSQL()), {}, connection().dialect(), m_params);
    initDbGrid(m_grid, MDataSQL());
    // The shift's number and shop stay in view while the amounts scroll.
    m_grid->setFrozenColumnCount(2);
    buildRowDetail();
    fill();
    IniPrintMenu();
}

void TfrmQTOnOverLog::fill()
{
    try {
        m_data->open(connection(), m_sql, m_params);
        // Freshly opened rows arrive in query order, so the sort marked in the grid is applied
        // again.
        sortRowsAsMarked(*m_data, *m_grid);
        showRowDetail();
    } catch (const Error &e) {
        // Closing drops the rows of the previous query, which would otherwise pass for the result
        // of the new one. CanPrint() then refuses as well.
        m_data->close();
        ShowErrorMsg(e.text(), this);
    }
}

void TfrmQTOnOverLog::suiButton1Click()
{
    // The values are positional: the shift's start dates, its end dates, then shop and cashier,
    // and must follow the order of the fields in ShiftLogFilter.
    bills::ShiftLogFilter f{pickerDate(m_onBegin),  pickerDate(m_onEnd),   pickerDate(m_overBegin),
                            pickerDate(m_overEnd),  m_shop->text().trimmed(), m_cashier->text().trimmed()};
    m_params.clear();
    m_sql = bills::shiftLogSql(GetModuleSQL(connection(), MDataSQL()), f, connection().dialect(), m_params);
    fill();
}

QList<QPair<QString, const ReportDataSource *>> TfrmQTOnOverLog::reportSources()
{
    // The window owns the source and hands out a plain pointer. The next call replaces the object,
    // so an earlier result must not be used after it.
    m_printSource = std::make_unique<ModelReportDataSource>(m_grid->maskedModel());
    return {{masterSourceName(), m_printSource.get()}};
}

void TfrmQTOnOverLog::ensureDefaultReport()
{
    // The default template is derived from the grid's columns, so there is nothing to build before
    // IniForm has loaded them.
    if (m_grid->columns().isEmpty())
        return;
    ensureDefaultTemplate(connection(), ModuleNo(), moduleCaption(), reportColumnsFromGrid(*m_grid));
}

bool TfrmQTOnOverLog::CanPrint()
{
    if (m_data->isActive() && m_data->recordCount() > 0)
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

void registerTillSaleWindows()
{
    bills::registerTillBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmQTSaleOrder>(QStringLiteral("TfrmQTSaleOrder"));
    r.registerWindow<TfrmQTOnOverLog>(QStringLiteral("TfrmQTOnOverLog"));
}

} // namespace tolvex
