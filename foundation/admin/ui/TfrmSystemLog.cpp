#include "foundation/admin/ui/TfrmSystemLog.h"

#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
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
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(query);
    buttons->addWidget(clear);
    buttons->addStretch();

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({tr("发生时间"), tr("计算机名"), tr("用户登陆名"), tr("操作过程描述")});
    auto *sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_model);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gdSystemLog"));
    m_grid->setModel(sorted);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The proxy sorts stably, so sorting one column after another sorts by
    // several columns at once, the last clicked first.
    m_grid->setSortingEnabled(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    top->addWidget(m_grid, 1);
}

void TfrmSystemLog::IniForm()
{
    m_query = {};
    fill();
}

void TfrmSystemLog::fill()
{
    m_model->removeRows(0, m_model->rowCount());
    try {
        QSqlQuery q = SystemLog(connection()).list(m_query);
        while (q.next()) {
            QList<QStandardItem *> row;
            const QDateTime at = q.value(0).toDateTime();
            auto *when = new QStandardItem(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            when->setData(at, Qt::UserRole);
            row << when;
            for (int i = 1; i < 4; ++i)
                row << new QStandardItem(q.value(i).toString());
            m_model->appendRow(row);
        }
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
}

bool TfrmSystemLog::runQuery()
{
    SystemLogQuery q{true, m_begin->date(), m_end->date(), m_computer->text().trimmed(),
                     m_description->text().trimmed(), m_user->text().trimmed()};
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
        SystemLog(connection()).clear(m_query, session().strUserCode, session().strUserName);
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
    fill();
}

int TfrmSystemLog::rowCount() const
{
    return m_model->rowCount();
}

} // namespace tolvex
