/*
 * Supports the making of upgrade steps with a version prompt and an editor over the step rows of
 * UpgradeBuilder, and gives the upgrade check its windows. The editor keeps no rows of its own:
 * its grid and three memos show the builder's DataSet, and text typed in a memo goes back into the
 * current row. Editing is locked until editRows() and locked again by a successful save. The
 * prompt hands back its version and date in public fields, which newUpgrade() reads once the
 * dialog has closed.
 */
#include "foundation/admin/ui/UpgradeWindows.h"

#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/admin/DatabaseUpgrade.h"
#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/forms/ui/TfrmMsg.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Painting.h"


#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {


// ---------------------------------------------------------------------------

TfrmVesionInput::TfrmVesionInput(QWidget *parent, const QString &lastVersion)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmVesionInput"));
    setWindowTitle(tr("版本号输入"));
    m_last = new QLineEdit(lastVersion, this);
    m_last->setObjectName(QStringLiteral("edtLastVersion"));
    m_last->setReadOnly(true);
    m_last->setFocusPolicy(Qt::NoFocus);
    m_new = new QLineEdit(this);
    m_new->setObjectName(QStringLiteral("edtNewVersion"));
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    auto *form = new QFormLayout;
    form->addRow(tr("最近版本："), m_last);
    form->addRow(tr("本次版本号："), m_new);
    form->addRow(tr("日期："), m_date);
    auto *note = new QLabel(tr("(注意：版本号最多只能用2位小数表示)"), this);
    auto *ok = dialogs::button(tr("确定"), "btnOK", this);
    auto *cancel = dialogs::button(tr("取消"), "btnCancel", this);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = dialogs::buttonRow({ok, cancel});
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(note);
    top->addLayout(buttons);
    setTabOrder(m_new, m_date);
    setTabOrder(m_date, ok);
    setTabOrder(ok, cancel);
    m_new->setFocus();
}

// UpgradeBuilder::checkVersion() does the judging and returns the refusal text, which is empty
// when the version is accepted; only then is the parsed number read. A refusal keeps the dialog
// open with the typed text selected, ready to be overtyped.
bool TfrmVesionInput::confirm()
{
    Decimal version;
    const QString refused = UpgradeBuilder::checkVersion(m_new->text(), m_last->text(), &version);
    if (!refused.isEmpty()) {
        showMessage(MessageIcon::Information, tr("提示"), refused, this);
        m_new->setFocus();
        m_new->selectAll();
        return false;
    }
    // The results are stored before accept(), so a caller that sees Accepted finds them filled.
    // blnSave stays false after a cancel.
    fltVersion = version;
    dtDate = m_date->date();
    blnSave = true;
    accept();
    return true;
}

// ---------------------------------------------------------------------------

TfrmCreateUpgrade::TfrmCreateUpgrade(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmCreateUpgrade"));
    setWindowTitle(tr("制作升级文件"));
    // The builder comes first: the model takes a pointer to its steps(), and the signals below
    // connect to the same object.
    m_builder = std::make_unique<UpgradeBuilder>(connection(), session().strCurDBName);
    m_model = new DataSetModel(&m_builder->steps(), this);
    m_model->setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("suiDBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);

    const auto memo = [this](const char *name) {
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(name));
        m->setReadOnly(true);
        return m;
    };
    m_tableSql = memo("memTableSQL");
    m_procSql = memo("memProceViewSQL");
    m_description = memo("memDescription");
    auto *pages = new QTabWidget(this);
    pages->addTab(m_tableSql, tr("表、字段SQL"));
    pages->addTab(m_procSql, tr("存储过程、视图SQL"));
    pages->addTab(m_description, tr("升级说明"));
    // textChanged also fires when showCurrentRow() fills a memo, so memoEdited() tells the two
    // cases apart by m_showing. The names given here are the fields the text is posted to.
    connect(m_tableSql, &QPlainTextEdit::textChanged, this, [this] { memoEdited(QStringLiteral("TableSQL"), m_tableSql); });
    connect(m_procSql, &QPlainTextEdit::textChanged, this,
            [this] { memoEdited(QStringLiteral("ProceViewSQL"), m_procSql); });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { memoEdited(QStringLiteral("Description"), m_description); });
    // Both a move to another row and a reload of the set have to refill the memos.
    connect(&m_builder->steps(), &DataSet::currentRowChanged, this, [this](int) { showCurrentRow(); });
    connect(&m_builder->steps(), &DataSet::dataReset, this, [this] { showCurrentRow(); });

    auto *notes = new QLabel(tr("制作说明：") + QLatin1Char('\n')
                                 + tr("1、新升级将新建一个版本，并自动将Temp目录下的三个文件加载到以下") + QLatin1Char('\n')
                                 + tr("2、制作升级程序前可将SQL语句写好放入Temp目录下") + QLatin1Char('\n')
                                 + tr("3、对已经升级的版本尽量不要修改与删除"),
                             this);
    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgbCreate"));
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);

    auto *buttons = new QHBoxLayout;
    const auto add = [&](const QString &caption, const char *name, const std::function<void()> &run) {
        auto *b = dialogs::button(caption, name, this);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
    };
    add(tr("新升级"), "btnNew", [this] { newUpgrade(); });
    add(tr("修改"), "btnEdit", [this] { editRows(); });
    add(tr("删除"), "btnDelete", [this] { deleteRow(); });
    add(tr("保存"), "btnSave", [this] { saveRows(); });
    add(tr("开始制作升级程序"), "btnCreate", [this] { startBuild(); });
    // Printing through the module's templates (the print menu).
    auto *print = new QToolButton(this);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setText(tr("打 印"));
    print->setMenu(suiPrintMenu());
    print->setPopupMode(QToolButton::InstantPopup);
    buttons->addWidget(print);
    add(tr("退出"), "btnQuit", [this] { reject(); });

    auto *top = new QVBoxLayout(this);
    auto *upper = new QHBoxLayout;
    upper->addWidget(m_grid, 1);
    upper->addWidget(notes);
    top->addLayout(upper, 1);
    top->addWidget(pages, 2);
    top->addWidget(m_lblMsg);
    top->addWidget(m_progress);
    top->addLayout(buttons);
    resize(760, 560);
}

TfrmCreateUpgrade::~TfrmCreateUpgrade() = default;

void TfrmCreateUpgrade::IniForm()
{
    // Columns before rows, so that the grid lays the rows out once.
    initDbGrid(m_grid, UpgradeBuilder::dataNo());
    // A failed open is reported and the rest still runs; showCurrentRow() copes with an inactive
    // set by clearing the memos.
    try {
        m_builder->open();
    } catch (const Error &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.text(), this);
    }
    m_lblMsg->clear();
    showCurrentRow();
    IniPrintMenu();
}

// Only a raw pointer is returned, so m_printSource keeps the source alive. The next call replaces
// it, and the pointer handed out before becomes invalid.
QList<QPair<QString, const ReportDataSource *>> TfrmCreateUpgrade::reportSources()
{
    // What the grid shows, in its order.
    m_printSource = std::make_unique<ModelReportDataSource>(m_grid->maskedModel());
    return {{masterSourceName(), m_printSource.get()}};
}

void TfrmCreateUpgrade::ensureDefaultReport()
{
    // The default template is derived from the grid's columns, so none is created before IniForm()
    // has set them up.
    if (m_grid->columns().isEmpty())
        return;
    ensureDefaultTemplate(connection(), ModuleNo(), moduleCaption(), reportColumnsFromGrid(*m_grid));
}

bool TfrmCreateUpgrade::CanPrint()
{
    const DataSet &set = m_builder->steps();
    if (set.isActive() && set.recordCount() > 0)
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

// Fills the memos from the current row, or empties them when there is none. m_showing is raised
// around the three setPlainText() calls, as their textChanged signals would otherwise make
// memoEdited() post the text back while other memos still show the previous row.
void TfrmCreateUpgrade::showCurrentRow()
{
    DataSet &set = m_builder->steps();
    m_showing = true;
    const bool row = set.isActive() && !set.isEmpty() && set.row() >= 0;
    m_tableSql->setPlainText(row ? set.value(QStringLiteral("TableSQL")).toString() : QString());
    m_procSql->setPlainText(row ? set.value(QStringLiteral("ProceViewSQL")).toString() : QString());
    m_description->setPlainText(row ? set.value(QStringLiteral("Description")).toString() : QString());
    m_showing = false;
}

// Each change of text, down to a single keystroke, is a full edit, set and post on the current
// row, so saveRows() needs no step to collect the memo text. Text put there by showCurrentRow() is
// ignored, as is any change while editing is locked.
void TfrmCreateUpgrade::memoEdited(const QString &field, QPlainTextEdit *memo)
{
    DataSet &set = m_builder->steps();
    if (m_showing || !m_editable || !set.isActive() || set.isEmpty())
        return;
    try {
        set.edit();
        set.setValue(field, memo->toPlainText());
        set.post();
    } catch (const Error &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.text(), this);
    }
}

// Keeps the flag that memoEdited() reads, the memos, the model and the grid in step. Unlocking a
// memo by itself would let the user type text that never reaches the row.
void TfrmCreateUpgrade::setEditable(bool editable)
{
    m_editable = editable;
    for (QPlainTextEdit *m : {m_tableSql, m_procSql, m_description})
        m->setReadOnly(!editable);
    m_model->setReadOnly(!editable);
    m_grid->setReadOnly(!editable);
}

// The last version goes into the prompt as the value to check against. If addStep() throws, the
// message is shown and the memos are refreshed all the same.
void TfrmCreateUpgrade::newUpgrade()
{
    TfrmVesionInput dialog(this, m_builder->lastVersion());
    if (execDialog(dialog) != QDialog::Accepted || !dialog.blnSave)
        return;
    try {
        m_builder->addStep(dialog.fltVersion, dialog.dtDate);
    } catch (const Error &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.text(), this);
    }
    showCurrentRow();
}

void TfrmCreateUpgrade::editRows()
{
    setEditable(true);
}

void TfrmCreateUpgrade::deleteRow()
{
    // With no rows there is nothing to confirm, so the question is skipped.
    if (m_builder->steps().isEmpty())
        return;
    if (!AskYesNo(tr("确认要删除该次升级版本吗？"), tr("提示"), this))
        return;
    m_builder->deleteCurrent();
    showCurrentRow();
}

// Returns false when the builder throws and leaves the editing state as it was, so the user can
// correct the rows and try again. Only success locks the editor.
bool TfrmCreateUpgrade::saveRows()
{
    try {
        m_builder->save();
    } catch (const Error &e) {
        showMessage(MessageIcon::Information, tr("提示"), tr("保存失败！") + QLatin1Char('\n') + e.text(), this);
        return false;
    }
    showMessage(MessageIcon::Information, tr("提示"), tr("保存成功！"), this);
    setEditable(false);
    return true;
}

bool TfrmCreateUpgrade::startBuild()
{
    // Pending edits are saved without the success message of saveRows(), and the editor is locked
    // once they are stored.
    if (m_builder->hasPendingChanges()) {
        try {
            m_builder->save();
            setEditable(false);
        } catch (const Error &e) {
            showMessage(MessageIcon::Information, tr("提示"), tr("保存时失败！") + QLatin1Char('\n') + e.text(), this);
        }
    }
    if (!AskYesNo(tr("制作前必须先将本帐套数据全部重建，\r\n是否已经全部清空？"), tr("提示"), this))
        return false;
    m_progress->setVisible(true);
    // repaint() draws at once, whereas setText() alone leaves the drawing to the event loop, and
    // this function does not return there until build() is done.
    const bool done = m_builder->build([this](const QString &text, int progress) {
        m_lblMsg->setText(text);
        m_progress->setValue(progress);
        m_lblMsg->repaint();
        m_progress->repaint();
    });
    m_progress->setVisible(false);
    return done;
}

// ---------------------------------------------------------------------------

int UpdateOldAccount()
{
    UpgradeContext ctx;
    std::unique_ptr<TfrmMsg> busy;
    // A text opens the busy window on the first call and reuses it later; an empty text destroys
    // it, so a following text starts a new one. The pointer is captured by reference and must
    // outlive the calls.
    ctx.busy = [&busy](const QString &text) {
        if (text.isEmpty()) {
            busy.reset();
            return;
        }
        if (!busy)
            busy = std::make_unique<TfrmMsg>();
        busy->setMessage(text);
        showAndPaint(busy.get());
    };
    ctx.createAccountSet = [] {
        TfrmCreateAccount dialog;
        dialog.setPageIndex(0);
        dialog.exec();
        return NewAccountSet{dialog.AccountName, dialog.DBName};
    };
    const int result = UpdateOldAccount(ctx);
    // Closes the window if the last text was not followed by an empty one.
    busy.reset();
    return result;
}

void registerUpgradeWindows()
{
    WindowRegistry::instance().registerWindow<TfrmCreateUpgrade>(QStringLiteral("TfrmCreateUpgrade"));
}

} // namespace tolvex
