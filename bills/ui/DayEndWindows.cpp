/*
 * Posts the pending till sales as a retail day-end, checks those sales on request, and lists the
 * goods whose stock falls short. The first window passes its connection to the engine, which
 * reports percentages through a callback into a progress bar shared by both buttons. When the
 * check finds a shortage it opens the second window modally, and that window runs its own query
 * when it is first shown.
 */
#include "bills/ui/DayEndWindows.h"

#include "bills/retail/RetailDayEnd.h"
#include "bills/ui/BillPickers.h"
#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tolvex {

TfrmQTDaySale_Total::TfrmQTDaySale_Total(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQTDaySale_Total"));
    setWindowTitle(tr("零售日结"));
    auto *layout = new QVBoxLayout(this);
    // The table only marks the texts for translation; the loop below translates them each time a
    // window is built, since a static table is filled once and would keep its first language.
    static const char *const note[] = {
        QT_TR_NOOP("说明："),
        QT_TR_NOOP("1、零售日结是对前台的销售数据汇"),
        QT_TR_NOOP("总.冲减零售仓库的库存。日结后"),
        QT_TR_NOOP("生成销售订单、销售退回单、销售出库"),
        QT_TR_NOOP("出库单、收款单。"),
        QT_TR_NOOP("2、一天内可做多次日结，也可几天"),
        QT_TR_NOOP("进行一次日结。建议每天日结。"),
        QT_TR_NOOP("3、在零售日结前建议先检查零售数据"),
        QT_TR_NOOP("以确定零售数据的正确，再日结。"),
    };
    for (const char *line : note)
        layout->addWidget(new QLabel(tr(line), this));
    m_post = dialogs::button(tr("零售数据日结"), "suiButton1", this);
    m_check = dialogs::button(tr("零售数据检查"), "suiButton2", this);
    for (QPushButton *b : {m_post, m_check})
        b->setCursor(Qt::PointingHandCursor);
    layout->addLayout(dialogs::buttonRow({m_post, m_check}));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgbBackup"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    layout->addWidget(m_progress);
    connect(m_post, &QPushButton::clicked, this, &TfrmQTDaySale_Total::suiButton1Click);
    connect(m_check, &QPushButton::clicked, this, &TfrmQTDaySale_Total::suiButton2Click);
}

void TfrmQTDaySale_Total::setProgress(int value)
{
    m_progress->setValue(value);
    // The run keeps the main thread and its transaction: paint the bar at
    // once rather than let other events (timers that read the books) in.
    m_progress->repaint();
}

// Posts the till data inside the click: run() returns only when the day-end is over, with
// setProgress painting the steps meanwhile. Both buttons are off for that time and are enabled
// again before the result box, whether the outcome is a failure or not.
void TfrmQTDaySale_Total::suiButton1Click()
{
    m_post->setEnabled(false);
    m_check->setEnabled(false);
    m_progress->show();
    setProgress(0);
    bills::RetailDayEnd run(connection(), bills::BillEnv::fromSession());
    // Has to be set before run() is called; capturing this is enough because the engine object
    // lives only in this method.
    run.onProgress = [this](int value) { setProgress(value); };
    const bills::DayEndOutcome out = run.run();
    m_progress->hide();
    m_post->setEnabled(true);
    m_check->setEnabled(true);
    // Every box comes after the run's transaction has ended.
    if (out.status == bills::DayEndOutcome::Status::Failed)
        ShowErrorMsg(out.message, this);
    else
        ShowHintMsg(out.message, this);
}

// Checks without posting. An error or an empty result ends it early, and both paths hide the bar
// before their box. Otherwise the problems are shown one by one, then the shortage list, then the
// closing message, which therefore also follows a check that found problems.
void TfrmQTDaySale_Total::suiButton2Click()
{
    m_progress->show();
    setProgress(10);
    bills::DayEndCheck check;
    try {
        check = bills::checkDayEnd(connection(), session().blnMinusStorage, [this](int v) { setProgress(v); });
    } catch (const Error &e) {
        m_progress->hide();
        ShowErrorMsg(e.text(), this);
        return;
    }
    if (check.empty) {
        m_progress->hide();
        ShowHintMsg(tr("没有汇总的零售数据!"), this);
        return;
    }
    for (const QString &problem : std::as_const(check.problems))
        ShowHintMsg(problem, this);
    if (check.stockShort) {
        // The list takes no rows from the check result; it queries the shortages itself in
        // showEvent.
        TfrmQTSaleCheck list(this);
        execDialog(list);
    }
    setProgress(100);
    ShowHintMsg(tr("数据检查完毕！"), this);
    m_progress->hide();
}

// ---------------------------------------------------------------------------

TfrmQTSaleCheck::TfrmQTSaleCheck(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQTSaleCheck"));
    setWindowTitle(tr("零售数据检查"));
    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dtsQTSaleCheck"));
    m_model = new DataSetModel(m_data, this);
    m_model->setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    auto *exportButton = dialogs::button(tr("导 出"), "suiButton1", this);
    auto *quit = dialogs::button(tr("退 出"), "suiButton2", this);
    connect(exportButton, &QPushButton::clicked, this, &TfrmQTSaleCheck::suiButton1Click);
    connect(quit, &QPushButton::clicked, this, &TfrmQTSaleCheck::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(dialogs::buttonRow({exportButton, quit}));
    resize(760, 420);
}

TfrmQTSaleCheck::~TfrmQTSaleCheck() = default;

void TfrmQTSaleCheck::showEvent(QShowEvent *event)
{
    // An active dataset means the rows were loaded by an earlier show, so showing the window again
    // neither repeats the query nor resets the columns.
    TfrmRootDialog::showEvent(event);
    if (m_data->isActive())
        return;
    try {
        m_data->open(connection(), bills::stockShortageSql());
    } catch (const Error &e) {
        // The columns are not set up either in this case; the window stays open behind the
        // message.
        ShowErrorMsg(e.text(), this);
        return;
    }
    static const struct
    {
        const char *field;
        const char *title;
    } columns[] = {
        {"StoreCode", QT_TR_NOOP("仓库编号")}, {"StoreName", QT_TR_NOOP("仓库名称")},
        {"GoodsCode", QT_TR_NOOP("商品编号")}, {"GoodsName", QT_TR_NOOP("商品名称")},
        {"Model", QT_TR_NOOP("规格")},         {"BaseUnit", QT_TR_NOOP("单位")},
        {"QTQuantity", QT_TR_NOOP("零售数量")}, {"STQuantity", QT_TR_NOOP("库存数量")},
        {"Quantity", QT_TR_NOOP("合计数量")},
    };
    QList<GridColumn> cols;
    for (const auto &c : columns) {
        GridColumn col;
        col.field = QString::fromLatin1(c.field);
        col.caption = tr(c.title);
        // The store code stays in the grid as a hidden column; the user sees the store by its
        // name.
        col.visible = col.field != QLatin1String("StoreCode");
        cols << col;
    }
    m_grid->setColumns(cols);
}

void TfrmQTSaleCheck::suiButton1Click()
{
    // A cancelled save dialog gives an empty name, which is passed on as it is.
    const QString name = QFileDialog::getSaveFileName(this, tr("导出数据"), QString(), tr("Excel 文件 (*.xlsx)"));
    exportPickerGrid(*m_grid, name, this);
}

void registerDayEndWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmQTDaySale_Total>(QStringLiteral("TfrmQTDaySale_Total"));
    r.registerWindow<TfrmQTSaleCheck>(QStringLiteral("TfrmQTSaleCheck"));
}

} // namespace tolvex
