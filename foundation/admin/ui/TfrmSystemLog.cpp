/*
 * Lists the operator log in a read-only grid and lets the user filter, sort, clear and print it.
 * Queries pass through m_query: runQuery() replaces it after validation, fill() turns it into SQL
 * and loads the data set, and clearLog() deletes by it. The grid's sort marks are applied to the
 * loaded rows on the client, again after each load. Printing reads the grid's model, so paper and
 * screen share the same order.
 */
#include "foundation/admin/ui/TfrmSystemLog.h"

#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DataGrid.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {

TfrmSystemLog::TfrmSystemLog(QWidget *parent)
    : TfrmRootSui(parent)
{
    setObjectName(QStringLiteral("frmSystemLog"));
    setWindowTitle(tr("系统日志"));
    auto *form = new QFormLayout;
    const auto dateEdit = [this](const char *name) {
        auto *e = new QDateEdit(QDate::currentDate(), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return e;
    };
    const auto lineEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_begin = dateEdit("dtBeginDate");
    m_end = dateEdit("dtEndDate");
    m_computer = lineEdit("suiEdtComputer");
    m_description = lineEdit("suiEdtDesciton");
    m_user = lineEdit("suiEdtUserNAme");
    form->addRow(tr("开始日期"), m_begin);
    form->addRow(tr("结束日期"), m_end);
    form->addRow(tr("计算机名"), m_computer);
    form->addRow(tr("操作描述"), m_description);
    form->addRow(tr("用 户 名"), m_user);
    auto *query = dialogs::button(tr("查 询"), "btnQuery", this);
    auto *clear = dialogs::button(tr("清除日志"), "btnClear", this);
    connect(query, &QPushButton::clicked, this, [this] { runQuery(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearLog(); });
    // Printing through the module's templates (the print menu).
    auto *print = new QToolButton(this);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setText(tr("打 印"));
    print->setMenu(suiPrintMenu());
    print->setPopupMode(QToolButton::InstantPopup);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(query);
    buttons->addWidget(clear);
    buttons->addWidget(print);
    buttons->addStretch();

    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dtsSystemLog"));
    m_model = new DataSetModel(m_data, this);
    m_model->setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("gdSystemLog"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    connect(m_grid, &DataGrid::sortMarkingChanged, this, &TfrmSystemLog::sortMarkingChanged);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    top->addWidget(m_grid, 1);
}

TfrmSystemLog::~TfrmSystemLog() = default;

void TfrmSystemLog::IniForm()
{
    // The first listing uses a default query, not the dates shown in the fields; those count only
    // once runQuery() has accepted them.
    m_query = {};
    // Columns before rows, so that the grid lays the rows out once.
    initDbGrid(m_grid, SystemLog::dataNo());
    fill();
    IniPrintMenu();
}

void TfrmSystemLog::fill()
{
    try {
        QVariantMap params;
        // listSql() fills params while it builds the text, so it must finish before open()
        // receives both.
        const QString sql = SystemLog(connection()).listSql(m_query, params);
        m_data->open(connection(), sql, params);
        // A fresh load arrives in the statement's order, so the marks still shown in the grid have
        // to be applied again.
        sortMarkingChanged();
    } catch (const Error &e) {
        // Closing drops the rows of an earlier query, so the list cannot show rows that do not
        // belong to m_query; rowCount() then returns 0 and printing is refused.
        m_data->close();
        ShowErrorMsg(e.text(), this);
    }
}

void TfrmSystemLog::sortMarkingChanged()
{
    // The rows are sorted on the client by every marked column, in marking order.
    sortRowsAsMarked(*m_data, *m_grid);
}

bool TfrmSystemLog::runQuery()
{
    SystemLogQuery q{true, m_begin->date(), m_end->date(), m_computer->text().trimmed(),
                     m_description->text().trimmed(), m_user->text().trimmed()};
    // An empty hint means the query is valid. On a hint m_query is left alone, so it still
    // describes the rows on screen and a later clearLog() works on those.
    const QString hint = SystemLog::validate(q);
    if (!hint.isEmpty()) {
        ShowHintMsg(hint, this);
        return false;
    }
    m_query = q;
    fill();
    return true;
}

void TfrmSystemLog::clearLog()
{
    if (!AskYesNo(tr("确实要清除列出的日志吗？"), this))
        return;
    try {
        // Takes the query last run, not the fields: a user name typed without pressing the query
        // button does not narrow or widen what is deleted.
        SystemLog(connection()).clear(m_query, session().strUserCode, session().strUserName);
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
    // Reached after a failure too, so the grid shows what the table holds now, whatever the
    // clearing did.
    fill();
}

int TfrmSystemLog::rowCount() const
{
    // An inactive data set counts as empty, which covers the time before IniForm() and after a
    // failed load.
    return m_data->isActive() ? m_data->recordCount() : 0;
}

QList<QPair<QString, const ReportDataSource *>> TfrmSystemLog::reportSources()
{
    // What the grid shows, in its order.
    m_printSource = std::make_unique<ModelReportDataSource>(m_grid->maskedModel());
    // The form owns the source and the caller gets a bare pointer. The next call replaces the
    // source, so pointers from an earlier call must not be used after it.
    return {{masterSourceName(), m_printSource.get()}};
}

void TfrmSystemLog::ensureDefaultReport()
{
    // The default template is made from the grid's columns; before initDbGrid() has supplied them
    // there is nothing to build it from.
    if (m_grid->columns().isEmpty())
        return;
    ensureDefaultTemplate(connection(), ModuleNo(), moduleCaption(), reportColumnsFromGrid(*m_grid));
}

bool TfrmSystemLog::CanPrint()
{
    if (rowCount() > 0)
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

} // namespace tolvex
