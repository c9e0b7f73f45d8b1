/*
 * Runs the commands of a bill window: new, edit, save, cancel, delete, audit, reversal, moving
 * between bills and closing. The toolbar handlers check the mode or the enabled state of their
 * action, then call a worker method, which hands the bill number or the two data sets to a fresh
 * BillLifecycle. The BillOutcome that comes back goes through showOutcome, and the window then
 * loads a bill again. strMTableIDValue, the number of the shown bill, is the state these steps
 * share, and m_mode decides how a save and a cancel behave.
 */
#include "bills/ui/TfrmRootOrder.h"

#include "platform/AppPaths.h"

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

void plainBox(QWidget *parent, const QString &text, bool error)
{
    MessageRequest r;
    r.icon = error ? MessageIcon::Critical : MessageIcon::Information;
    r.title = QString();
    r.text = text;
    r.parent = parent;
    showMessage(r);
}

bool askYesNo(QWidget *parent, const QString &text)
{
    MessageRequest r;
    r.icon = MessageIcon::Question;
    r.buttons = MessageButtons::YesNo;
    r.title = QCoreApplication::translate("tolvex::TfrmRootOrder", "提示");
    r.text = text;
    r.parent = parent;
    return showMessage(r) == MessageResult::Yes;
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle

bills::BillLifecycle TfrmRootOrder::lifecycle() const
{
    // Built anew for each call, so the environment comes from the session as it is at that moment
    // and nothing is carried from one operation to the next.
    return bills::BillLifecycle(connection(), m_desc, bills::BillEnv::fromSession());
}

void TfrmRootOrder::NewOrder()
{
    m_imgCheck->hide();
    m_imgRed->hide();
    m_imgHasRed->hide();
    intSeria = 0;
    // The flags of the bill shown before must not stay with a bill that has no stored state yet.
    m_stored = bills::StoredFlags{};
    // Cancel shows again the bill shown before.
    m_shownBeforeNew = strMTableIDValue;
    // An empty number opens the master for a bill that does not exist yet; the row itself comes
    // from the append below.
    openMaster(QString());
    intEdit = 1;
    SetsuiToolar(1);
    try {
        m_main->append();
        if (m_main->hasField(QStringLiteral("SettleTypeFlag")))
            m_main->setValue(QStringLiteral("SettleTypeFlag"), 0);
        if (!m_desc.billName.isEmpty()) {
            const QString no = lifecycle().proposeNumber();
            if (no.isEmpty())
                ShowErrorMsg(tr("取单号失败！"), this);
            m_main->setValue(m_desc.keyColumn, no);
        }
        m_main->setValue(QStringLiteral("OrderDate"), GetServerTime(connection()).date());
        m_main->setValue(QStringLiteral("Operator"), session().strUserName);
        // Post followed by edit closes the append with its default values and leaves the row open
        // for typing, so callers can go on setting fields after NewOrder.
        m_main->post();
        m_main->edit();
    } catch (const std::exception &e) {
        ShowErrorMsg(QString::fromStdString(e.what()), this);
    }
    m_binder->refresh();
    padLines();
}

void TfrmRootOrder::EditOrder()
{
    // With no bill loaded the method returns before the mode changes, so a caller that goes on
    // afterwards has to test the mode itself.
    if (!m_main->isActive() || m_main->isEmpty())
        return;
    m_main->edit();
    if (m_detail->hasField(QStringLiteral("SerialNo")))
        m_detail->setSort(QStringLiteral("SerialNo"));
    intEdit = 2;
    SetsuiToolar(2);
    m_imgCheck->hide();
    m_imgRed->hide();
    m_imgHasRed->hide();
}

void TfrmRootOrder::showOutcome(const bills::BillOutcome &o)
{
    // An empty text means there is nothing to tell the operator, so callers may pass a successful
    // outcome without testing it.
    if (o.boxText.isEmpty())
        return;
    // A validation failure is handled first because it also moves the focus: to the header control
    // of the named column if there is one, otherwise to the grid when the fault lies in the lines.
    if (o.validation) {
        ShowErrorMsg(o.boxText, this);
        if (QWidget *w = headerControl(o.validation->column))
            w->setFocus();
        else if (o.validation->onLines)
            m_grid->view()->setFocus();
        return;
    }
    // A refusal is shown with the information icon; what falls through to the end is shown as
    // critical.
    if (o.status == bills::BillOutcome::Refused) {
        plainBox(this, o.boxText, false);
        return;
    }
    MessageRequest r;
    r.icon = MessageIcon::Critical;
    r.title = o.action == bills::BillOutcome::Delete ? tr("错误") : tr("错误");
    r.text = o.boxText;
    r.parent = this;
    showMessage(r);
}

bool TfrmRootOrder::SaveOrder(int, QString &error)
{
    // Text still in an open cell editor is not in the data set yet, so it has to be committed
    // before the life cycle reads the lines.
    commitTypedCell();
    bills::BillOutcome o;
    {
        // The block ends the quiet period before any message or reload, so the controls follow the
        // lines again by the time showOutcome or showBill runs.
        DataSet::ControlsDisabler quiet(*m_detail);
        o = lifecycle().save(*m_main, *m_detail,
                             m_mode == bills::WindowMode::Edit ? bills::WindowMode::Edit : bills::WindowMode::New,
                             pendingGoods());
    }
    // On failure the window keeps the typed data: the lines are padded again, the focus goes back
    // and the pending goods are kept for the next attempt.
    if (!o.ok()) {
        error = o.error;
        showOutcome(o);
        padLines();
        returnFocus();
        return false;
    }
    // Cleared only after a successful save, since the goods waiting to be created were handed over
    // with it.
    clearPendingGoods();
    // The number is taken from the outcome rather than from the window, so the bill shown is the
    // one the save reports.
    showBill(o.orderNo);
    return true;
}

void TfrmRootOrder::bCopyExecute()
{
    if (m_mode != bills::WindowMode::Browse || !m_main->isActive() || m_main->isEmpty()) {
        ShowHintMsg(tr("没有可复制的单据！"), this);
        return;
    }
    showOutcome(lifecycle().writeCopyFiles(*m_main, *m_detail, AppPaths::tempFolder()));
}

bool TfrmRootOrder::OrderCheck(QString &error)
{
    // The error text is copied out and the message shown first; the bill is then loaded again on
    // success and on failure alike, so the window shows its stored state.
    const bills::BillOutcome o = lifecycle().audit(strMTableIDValue);
    error = o.error;
    showOutcome(o);
    showBill(strMTableIDValue);
    return o.ok();
}

bool TfrmRootOrder::OrderRed(QString &error)
{
    const bills::BillOutcome o = lifecycle().red(strMTableIDValue);
    error = o.error;
    showOutcome(o);
    // After a failed reversal the window stays on the bill.
    showBill(o.ok() ? o.orderNo : strMTableIDValue);
    return o.ok();
}

bool TfrmRootOrder::OrderUnCheck(QString &error)
{
    const bills::BillOutcome o = lifecycle().unAudit(strMTableIDValue);
    error = o.error;
    showOutcome(o);
    showBill(strMTableIDValue);
    return o.ok();
}

void TfrmRootOrder::bAddExecute()
{
    // A disabled action stops the command even when the method is called directly and not through
    // the toolbar.
    if (!action(QStringLiteral("bAdd"))->isEnabled())
        return;
    NewOrder();
}

void TfrmRootOrder::bEditExecute()
{
    if (!action(QStringLiteral("bEdit"))->isEnabled())
        return;
    EditOrder();
}

void TfrmRootOrder::bDeleteLineExecute()
{
    if (m_mode == bills::WindowMode::Browse || !m_detail->isActive() || m_detail->isEmpty())
        return;
    m_detail->deleteRow();
}

void TfrmRootOrder::bCancelExecute()
{
    // Only a new bill replaced the shown number, so only then is the earlier one put back. This
    // has to come before RefreshOrder at the end; cancelling an edit stays on the same bill.
    if (m_mode == bills::WindowMode::New)
        strMTableIDValue = m_shownBeforeNew;
    m_main->cancel();
    m_detail->cancel();
    m_imgCheck->hide();
    m_imgRed->hide();
    m_imgHasRed->hide();
    SetsuiToolar(3);
    RefreshOrder();
}

void TfrmRootOrder::bSaveExecute()
{
    if (m_mode == bills::WindowMode::Browse)
        return;
    QString error;
    SaveOrder(1, error);
}

void TfrmRootOrder::bDeleteOrderExecute()
{
    if (!action(QStringLiteral("bDeleteOrder"))->isEnabled())
        return;
    // The question comes before the life cycle is touched, so answering no leaves everything as it
    // was.
    if (!askYesNo(this, tr("删除该单后不能恢复，确认要删除该单吗？")))
        return;
    const bills::BillOutcome o = lifecycle().remove(strMTableIDValue);
    showOutcome(o);
    RefreshOrder();
}

void TfrmRootOrder::bCheckExecute()
{
    if (!action(QStringLiteral("bCheck"))->isEnabled())
        return;
    QString error;
    OrderCheck(error);
}

void TfrmRootOrder::bRedExecute()
{
    if (!action(QStringLiteral("bRed"))->isEnabled())
        return;
    if (!askYesNo(this, tr("冲红后红单将保存，确认要冲红该单吗？")))
        return;
    QString error;
    OrderRed(error);
}

void TfrmRootOrder::bUnCheckExecute()
{
    if (!action(QStringLiteral("bUnCheck"))->isEnabled())
        return;
    QString error;
    OrderUnCheck(error);
}

void TfrmRootOrder::bQueryExecute()
{
    if (m_desc.pickerClass.isEmpty())
        return;
    // Bills whose descriptor has stopFlag offer just the entries that are not stopped; the others
    // are offered without a condition.
    const bills::PickerCondition condition =
        m_desc.stopFlag ? bills::PickerCondition::notStopped() : bills::PickerCondition::none();
    const QString picked = runBillPicker(m_desc.pickerClass, condition, this);
    if (!picked.isEmpty())
        showBill(picked);
    returnFocus();
}

// Runs a query for one bill number and shows that bill. The value of which is 0 for first, 1 for
// previous, 2 for next and 3 for last; only 1 and 2 bind the shown number as :n.
void TfrmRootOrder::navigate(const QString &sql, int which)
{
    QString found;
    try {
        // First and last take the least and the largest number of all bills;
        // previous and next compare with the shown bill's number.
        QVariantMap params;
        if (which == 1 || which == 2)
            params.insert(QStringLiteral("n"), strMTableIDValue);
        found = connection().scalar(sql, params).toString();
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    QAction *prev = action(QStringLiteral("bPreOrder"));
    QAction *next = action(QStringLiteral("bNextOrder"));
    // MIN and MAX over no rows give NULL, which arrives here as an empty string. For previous or
    // next that means the end is reached, so the button is switched off and the shown bill stays.
    if (found.isEmpty()) {
        if (which == 1)
            prev->setEnabled(false);
        if (which == 2)
            next->setEnabled(false);
        return;
    }
    // The buttons are set after showBill so that these settings are the last ones made. Moving one
    // step proves that a bill exists on the other side, hence the opposite button is enabled.
    showBill(found);
    if (which == 0) { // first
        prev->setEnabled(false);
        next->setEnabled(true);
    } else if (which == 3) { // last
        next->setEnabled(false);
        prev->setEnabled(true);
    } else if (which == 1) {
        next->setEnabled(true);
    } else {
        prev->setEnabled(true);
    }
}

void TfrmRootOrder::bFirOrderExecute()
{
    navigate(QStringLiteral("SELECT MIN(%1) FROM %2").arg(m_desc.keyColumn, m_desc.masterTable), 0);
}

void TfrmRootOrder::bLastOrderExecute()
{
    navigate(QStringLiteral("SELECT MAX(%1) FROM %2").arg(m_desc.keyColumn, m_desc.masterTable), 3);
}

void TfrmRootOrder::bPreOrderExecute()
{
    if (strMTableIDValue.isEmpty())
        return bLastOrderExecute();
    // The nearest smaller number is the largest one below the shown: with 3, 5 and 9 stored and 9
    // shown, this finds 5. The order is the database's own comparison of the key column.
    navigate(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 < :n").arg(m_desc.keyColumn, m_desc.masterTable), 1);
}

void TfrmRootOrder::bNextOrderExecute()
{
    if (strMTableIDValue.isEmpty())
        return bFirOrderExecute();
    navigate(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > :n").arg(m_desc.keyColumn, m_desc.masterTable), 2);
}

QPair<QString, QString> TfrmRootOrder::generatedBill() const
{
    if (!m_main->isActive() || m_main->isEmpty())
        return {};
    // The first filled column wins. A window whose own master table is CKJHCheck skips this one
    // and goes on to JHPayOrderNO.
    if (m_main->hasField(QStringLiteral("CKJHCheckOrderNO"))) {
        const QString no = m_main->value(QStringLiteral("CKJHCheckOrderNO")).toString();
        if (!no.isEmpty() && m_desc.masterTable.compare(QLatin1String("CKJHCheck"), Qt::CaseInsensitive) != 0)
            return {QStringLiteral("TfrmCKJHOrder"), no};
    }
    if (m_main->hasField(QStringLiteral("JHPayOrderNO"))) {
        const QString no = m_main->value(QStringLiteral("JHPayOrderNO")).toString();
        if (!no.isEmpty())
            return {QStringLiteral("TfrmJHPay"), no};
    }
    return {};
}

void TfrmRootOrder::bGeneratedExecute()
{
    const auto [cls, no] = generatedBill();
    // Nothing happens when the bill has no generated bill or when no window is registered for the
    // class.
    if (no.isEmpty() || !WindowRegistry::instance().contains(cls))
        return;
    const QString form = formNameOfClass(cls);
    // One window of a kind: an open one is closed first.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        for (QWidget *open : w->findChildren<QWidget *>(form))
            open->close();
    }
    // The number is placed in the session before create, so it is already there while the new
    // window is being built.
    session().strDrillOrderNo = no;
    QWidget *owner = window() && window() != this ? window() : parentWidget();
    QWidget *created = WindowRegistry::instance().create(cls, owner);
    if (created)
        created->show();
}

bool TfrmRootOrder::FormCloseQuery()
{
    // An enabled save action stands for unsaved work. Returning false keeps the window open;
    // agreeing to leave cancels the header and the lines before true is returned.
    if (action(QStringLiteral("bSave"))->isEnabled() && OpNoViewRight != 1) {
        if (!askYesNo(this, tr("数据没有保存，确实要退出吗？")))
            return false;
        m_main->cancel();
        m_detail->cancel();
    }
    return true;
}

} // namespace tolvex
