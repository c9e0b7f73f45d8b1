/*
 * Shows the rows of one table in a read-only grid and runs the add, edit, open and delete actions
 * on them. A data set holds the rows, the grid displays them through a model, and two signal links
 * keep the current row of both equal. refresh() is the hub: its first successful run fetches the
 * statement that the editors also use, and saves and deletes come back to it to show the result.
 * Each action tests its own preconditions before it opens an editor or touches the table.
 */
#include "masterdata/ui/RecordPage.h"

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/TfrmRoot.h"
#include "foundation/forms/ui/TfrmRootSet.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QVBoxLayout>

#include <memory>

namespace tolvex {

RecordPage::RecordPage(TfrmRoot &owner, const RecordPageSpec &spec, QWidget *parent)
    : QWidget(parent), m_owner(owner), m_spec(spec)
{
    setObjectName(QStringLiteral("page") + spec.table);
    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dts") + spec.table);
    m_model = new DataSetModel(m_data, this);
    m_model->setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbg") + spec.table);
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Grid and data set each report row changes to the other, so both handlers compare rows before
    // moving; without the tests one move would bounce between them. A negative row leaves the data
    // set where it is.
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_data->row())
            m_data->moveToRow(row);
    });
    connect(m_data, &DataSet::currentRowChanged, this, [this] {
        if (m_grid->currentSourceRow() != m_data->row())
            m_grid->setCurrentSourceRow(m_data->row());
    });
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_data->moveToRow(row);
        openRecord();
    });
    // The default deleter reads table and key name from m_spec when it is called. setDeleter()
    // replaces it.
    m_deleter = [this](const QVariant &key) { DeleteBaseRecord(mainConnection(), m_spec.table, m_spec.key, key); };
}

void RecordPage::setCondition(const QString &condition, const QVariantMap &params)
{
    m_condition = condition;
    m_params = params;
}

bool RecordPage::refresh()
{
    // Read before the data set is reopened, because opening replaces the rows and with them the
    // current position.
    const QVariant key = currentKey();
    try {
        // m_sql doubles as the mark that the statement was fetched, so a later refresh just runs
        // it again under the current condition.
        if (m_sql.isEmpty()) {
            m_sql = GetModuleSQL(mainConnection(), m_spec.dataNo);
            m_owner.TfrmRoot::initDbGrid(m_grid, m_spec.dataNo);
        }
        // The rows in the order of their keys, which follow their entry.
        m_data->open(mainConnection(),
                     FillModuleSQL(m_sql, m_condition) + QStringLiteral(" ORDER BY a.") + checkedIdentifier(m_spec.key),
                     m_params);
    } catch (const Error &e) {
        ShowErrorMsg(tr("打开数据失败！原因：") + (e.reason().isEmpty() ? e.message() : e.reason()), &m_owner);
        return false;
    }
    m_loaded = true;
    // With no earlier key the first row becomes current; with a key that is gone, the last one
    // does. After key 7 is deleted from 5, 7, 9 the page stands on 9.
    if (!locateKey(key) && !m_data->isEmpty())
        key.isNull() ? m_data->first() : m_data->last();
    return true;
}

QVariant RecordPage::currentKey() const
{
    if (!m_data->isActive() || m_data->isEmpty() || !m_data->hasField(m_spec.key))
        return {};
    return m_data->value(m_spec.key);
}

bool RecordPage::locateKey(const QVariant &key)
{
    if (key.isNull() || !m_data->hasField(m_spec.key))
        return false;
    return m_data->locate(m_spec.key, key);
}

void RecordPage::openEditor(int mode)
{
    if (!m_spec.makeEditor)
        return;
    if (m_sql.isEmpty() && !refresh())
        return;
    std::unique_ptr<TfrmRootSet> e(m_spec.makeEditor(&m_owner));
    e->setWindowFlags(Qt::Dialog);
    e->setTableName(m_spec.table);
    e->setTableKey(m_spec.key);
    // A new record opens on a condition that matches no row (1=2) and gets an empty key. The other
    // modes pass the current row's key; the page's own condition is not applied to the editor.
    e->setBaseSQL(FillModuleSQL(m_sql, mode == int(RecordMode::New) ? QStringLiteral("1=2") : QStringLiteral("1=1")));
    e->setKeyValue(mode == int(RecordMode::New) ? QString() : currentKey().toString());
    e->setEditFlag(mode);
    if (m_prepare)
        m_prepare(*e);
    bool saved = false;
    // The signal just sets a flag. The page is read again once, after the dialog has closed,
    // however often the editor saved.
    connect(e.get(), &TfrmRootSet::baseInfoSaved, this, [&saved] { saved = true; });
    const QVariant key = currentKey();
    m_owner.execDialog(*e);
    if (saved) {
        refresh();
        emit rowsSaved();
    }
    if (mode != int(RecordMode::New))
        locateKey(key);
}

void RecordPage::addRecord()
{
    if (isReadOnly())
        return;
    if (session().strOrgDptNo.isEmpty()) {
        ShowHintMsg(tr("请在本单位信息中设置机构标志"), &m_owner);
        return;
    }
    openEditor(int(RecordMode::New));
}

void RecordPage::editRecord()
{
    if (isReadOnly() || currentKey().isNull())
        return;
    openEditor(int(RecordMode::Edit));
}

void RecordPage::openRecord()
{
    if (isReadOnly() || !m_data->isActive() || m_data->isEmpty())
        return;
    openEditor(int(RecordMode::View));
}

void RecordPage::deleteRecord(const QString &menuCaption)
{
    const QVariant key = currentKey();
    if (isReadOnly() || key.isNull())
        return;
    if (isSystemRow(*m_data)) {
        ShowErrorMsg(tr("系统默认，不能删除"), &m_owner);
        return;
    }
    if (!AskYesNo(tr("确实要删除该资料吗？"), tr("询问"), &m_owner))
        return;
    try {
        // The log entry follows the deleter, so a delete that throws is reported but not logged.
        m_deleter(key);
        m_owner.WriteUserLog(tr("删除") + m_owner.moduleCaption() + menuCaption + key.toString());
    } catch (const Error &e) {
        ShowErrorMsg(tr("该记录可能已经发生业务关系！，不能删除") + QLatin1Char('\n') + e.text(), &m_owner);
    }
    // Runs after a failed delete too, so the grid shows what the table really holds.
    refresh();
}

} // namespace tolvex
