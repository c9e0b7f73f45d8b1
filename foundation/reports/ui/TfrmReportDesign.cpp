/*
 * Lets an operator maintain the print templates of one module. The manager window lists them from
 * the database; a button or key leads to a slot, which asks for what is missing through small
 * dialogs and passes the answers to a step such as newTemplate or importTemplateFrom. Steps run
 * their database work through guarded, which turns failures into messages and reloads the list.
 * Each row carries its number and default flag as item data, and selectedRow reads them back for
 * the slots. ShowReportDesign checks permission, then sets module, sources and variables before
 * the window is first shown, because that showing loads the list.
 */
#include "foundation/reports/ui/TfrmReportDesign.h"

#include "foundation/session/Session.h"
#include "foundation/routines/Messages.h"
#include "foundation/reports/ReportTemplates.h"
#include "platform/report/ui/ReportDesigner.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Both roles are stored on the item in column 0 only, so readers must go to column 0 of a row
// whichever cell is current.
constexpr int ReportNoRole = Qt::UserRole + 1;
constexpr int DefaultRole = Qt::UserRole + 2;

// Shared by the template picker and the manager, so both lists behave alike. The parent owns the
// view.
QTableView *makeList(QStandardItemModel *model, QWidget *parent)
{
    auto *list = new QTableView(parent);
    list->setObjectName(QStringLiteral("lstReports"));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this a double-click or F2 would open an editor inside the cell, while here they mean
    // choosing a row or renaming through a dialog.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves on to the next widget instead of walking through the cells.
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

// Fills a list model with the module's templates: "报表名称" and "是否系统默认".
void fillList(QStandardItemModel *model, const QList<ReportTemplateInfo> &rows)
{
    // clear() drops the header labels along with the rows, so they are set again on each fill. It
    // also loses the current row, which refreshList therefore notes beforehand.
    model->clear();
    model->setHorizontalHeaderLabels({QCoreApplication::translate("tolvex::TfrmReportDesign", "报表名称"),
                                      QCoreApplication::translate("tolvex::TfrmReportDesign", "是否系统默认")});
    for (const ReportTemplateInfo &r : rows) {
        auto *name = new QStandardItem(r.reportName);
        name->setData(r.reportNo, ReportNoRole);
        name->setData(r.isDefault, DefaultRole);
        auto *sys = new QStandardItem(r.sysDefaultText());
        model->appendRow({name, sys});
    }
}

QPushButton *addButton(QWidget *parent, QLayout *layout, const QString &objectName, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them instead of acting on the list.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------

TfrmRepNameInPut::TfrmRepNameInPut(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRepNameInPut"));
    setWindowTitle(tr("报表名称输入"));
    auto *label = new QLabel(tr("报表名称"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtName"));
    label->setBuddy(m_edit);
    auto *ok = new QPushButton(tr("确  定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Enter in the name field presses this button and so ends in accept().
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("取  消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The size hint is asked for after the layouts are filled, since before that it would not
    // cover the controls.
    resize(340, sizeHint().height());
}

// The OK button is connected to QDialog::accept, but accept is virtual, so the click arrives here.
// Returning without calling the base version is what keeps the dialog open: "  " trims to nothing
// and is turned down, " A " is stored as "A".
void TfrmRepNameInPut::accept()
{
    const QString name = m_edit->text().trimmed();
    if (name.isEmpty()) {
        ShowHintMsg(tr("名称不能为空！"), this);
        m_edit->setFocus();
        return;
    }
    strReptName = name;
    QDialog::accept();
}

// ---------------------------------------------------------------------------

TfrmReptModel::TfrmReptModel(Connection &conn, const QString &moduleNo, QWidget *parent)
    : QDialog(parent), strModuleModel(moduleNo)
{
    setObjectName(QStringLiteral("frmReptModel"));
    setWindowTitle(tr("选择模板"));
    m_model = new QStandardItemModel(this);
    m_list = makeList(m_model, this);
    // The query runs in the constructor, so a database error leaves it as an exception and no
    // dialog exists. onAdd creates the dialog inside guarded for that reason.
    fillList(m_model, listReportTemplates(conn, strModuleModel));
    if (m_model->rowCount() > 0)
        m_list->selectRow(0);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            accept();
    });
    m_list->installEventFilter(this);

    auto *ok = new QPushButton(tr("确  定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // With auto-default off on both buttons, Enter in the list is left to eventFilter.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(tr("取  消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(420, 320);
    m_list->setFocus();
}

// The filter sees the key before the table does, and returning true keeps the table from handling
// it too. Key_Return is the main key and Key_Enter the one on the keypad; modifiers are not looked
// at here, unlike in the manager's filter.
bool TfrmReptModel::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the list chooses its row.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmReptModel::accept()
{
    // Cleared first so that accepting an empty list gives no number; reportNo() then converts the
    // empty text to 0, which newTemplate takes as "no base". With a row numbered 17 current, the
    // text is "17" and reportNo() gives 17.
    strReptNo.clear();
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid())
        strReptNo = QString::number(m_model->index(current.row(), 0).data(ReportNoRole).toInt());
    QDialog::accept();
}

// ---------------------------------------------------------------------------

TfrmUpdateRptName::TfrmUpdateRptName(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdateRptName"));
    setWindowTitle(QString());
    auto *label = new QLabel(tr("报表名称："), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtName"));
    label->setBuddy(m_edit);
    auto *ok = new QPushButton(tr("确 定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("取 消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(340, sizeHint().height());
}

// An empty text closes this dialog as well; renameTemplateTo then ignores it, so nothing is
// renamed.
void TfrmUpdateRptName::accept()
{
    strNewName = m_edit->text();
    QDialog::accept();
}

// ---------------------------------------------------------------------------

TfrmReportDesign::TfrmReportDesign(Connection &conn, QWidget *parent) : QDialog(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmReportDesign"));
    setWindowTitle(tr("报表设计"));

    auto *tools = new QHBoxLayout;
    QPushButton *add = addButton(this, tools, QStringLiteral("btnAdd"), tr("新 增"));
    QPushButton *edit = addButton(this, tools, QStringLiteral("btnEdit"), tr("修 改"));
    QPushButton *rename = addButton(this, tools, QStringLiteral("btnRename"), tr("改名"));
    QPushButton *remove = addButton(this, tools, QStringLiteral("btnDelete"), tr("删 除"));
    QPushButton *exportButton = addButton(this, tools, QStringLiteral("btnExport"), tr("导 出"));
    QPushButton *importButton = addButton(this, tools, QStringLiteral("btnImport"), tr("导 入"));
    QPushButton *quit = addButton(this, tools, QStringLiteral("btnQuit"), tr("退 出"));
    tools->addStretch();
    // The tooltips name keys that are handled in three places: Enter and Del in eventFilter, Esc
    // by QDialog itself, and the others by the shortcuts created below. A changed key has to be
    // changed in its tooltip too.
    add->setToolTip(QStringLiteral("Ins"));
    edit->setToolTip(QStringLiteral("Enter"));
    rename->setToolTip(QStringLiteral("F2"));
    remove->setToolTip(QStringLiteral("Del"));
    exportButton->setToolTip(QStringLiteral("Ctrl+E"));
    importButton->setToolTip(QStringLiteral("Ctrl+I"));
    quit->setToolTip(QStringLiteral("Esc"));
    connect(add, &QPushButton::clicked, this, &TfrmReportDesign::onAdd);
    connect(edit, &QPushButton::clicked, this, &TfrmReportDesign::onEdit);
    connect(rename, &QPushButton::clicked, this, &TfrmReportDesign::onRename);
    connect(remove, &QPushButton::clicked, this, &TfrmReportDesign::onDelete);
    connect(exportButton, &QPushButton::clicked, this, &TfrmReportDesign::onExport);
    connect(importButton, &QPushButton::clicked, this, &TfrmReportDesign::onImport);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    m_model = new QStandardItemModel(this);
    m_list = makeList(m_model, this);
    m_list->installEventFilter(this);

    // Window context makes these keys work whichever control of the dialog has the focus. Enter
    // and Del are not among them: they act only while the list has the focus.
    auto shortcut = [this](const QKeySequence &keys, void (TfrmReportDesign::*slot)()) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_Insert), &TfrmReportDesign::onAdd);
    shortcut(QKeySequence(Qt::Key_F2), &TfrmReportDesign::onRename);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), &TfrmReportDesign::onExport);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_I), &TfrmReportDesign::onImport);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_list, 1);
    resize(560, 400);
    m_list->setFocus();
}

// Before the first showing this only stores the module, and showEvent loads the list later. Once a
// list has been loaded, a new module reloads it at once.
void TfrmReportDesign::setPrintModule(const QString &moduleNo)
{
    strPrintModule = moduleNo;
    if (m_listed)
        refreshList();
}

// Loading waits for the first showing, by which time the caller has set the module. Later showings
// keep the rows they have, since refreshList sets m_listed.
void TfrmReportDesign::showEvent(QShowEvent *event)
{
    if (!m_listed)
        refreshList();
    QDialog::showEvent(event);
}

bool TfrmReportDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the keypad arrives with KeypadModifier, so that one is let through as well.
        // Combinations such as Ctrl+Enter or Shift+Del fall through to the base class and neither
        // edit nor delete.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                onEdit();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                onDelete();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmReportDesign::refreshList()
{
    // Read before the model is refilled, because filling it loses the current row.
    const int keep = currentReportNo();
    // Set ahead of the query, so a failed load also counts as listed and the next showing does not
    // repeat it by itself.
    m_listed = true;
    try {
        fillList(m_model, listReportTemplates(m_conn, strPrintModule));
    } catch (const DbError &e) {
        // After a failed load the rows are taken out, so that no button can act on templates that
        // may be out of date. removeRows leaves the header labels in place.
        m_model->removeRows(0, m_model->rowCount());
        ShowErrorMsg(e.reason(), this);
        return;
    }
    // If the remembered template is gone, or none was selected (0), this finds no match and the
    // first row is taken instead. After deleting number 17, for example, the selection lands on
    // row 0.
    setCurrentReportNo(keep);
    if (!m_list->currentIndex().isValid() && m_model->rowCount() > 0)
        m_list->selectRow(0);
}

int TfrmReportDesign::currentReportNo() const
{
    Row row;
    return selectedRow(&row) ? row.reportNo : 0;
}

// Selects the row with this number. When no row has it, the selection stays as it was, so callers
// refresh the list before asking for a new template.
void TfrmReportDesign::setCurrentReportNo(int reportNo)
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->index(r, 0).data(ReportNoRole).toInt() == reportNo) {
            m_list->setCurrentIndex(m_model->index(r, 0));
            m_list->selectRow(r);
            return;
        }
}

// Finds a button by the object name given in the constructor, such as "btnAdd"; the result is null
// when no button has that name.
QPushButton *TfrmReportDesign::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

// Fills `row` only when it returns true. The values are those of the last refresh, not a fresh
// look at the database, which is why designTemplate and deleteTemplateAsked check the default flag
// again.
bool TfrmReportDesign::selectedRow(Row *row) const
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return false;
    const QModelIndex first = m_model->index(current.row(), 0);
    row->reportNo = first.data(ReportNoRole).toInt();
    row->name = first.data(Qt::DisplayRole).toString();
    row->isDefault = first.data(DefaultRole).toBool();
    return true;
}

void TfrmReportDesign::refuse(const QString &text)
{
    showMessage({MessageIcon::Information, MessageButtons::Ok, tr("提示"), text, this});
}

// Only these two exception types are caught; others pass through to the caller. The list is
// reloaded after a failure because the cause may be that it no longer matches the database. After
// a success the caller refreshes, as it knows which row to select.
bool TfrmReportDesign::guarded(const std::function<void()> &change)
{
    try {
        change();
        return true;
    } catch (const ReportTemplateError &e) {
        // A refusal to touch a default template is a rule and not a malfunction, so it is shown as
        // information instead of an error.
        if (e.kind() == ReportTemplateError::DefaultRefused)
            refuse(e.message());
        else
            ShowErrorMsg(e.message(), this);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    refreshList();
    return false;
}

// --- buttons ----------------------------------------------------------------

void TfrmReportDesign::onAdd()
{
    // The name is asked first, and cancelling it ends the whole action before the database is
    // read.
    TfrmRepNameInPut nameDialog(this);
    if (nameDialog.exec() != QDialog::Accepted || nameDialog.strReptName.isEmpty())
        return;
    int base = 0;
    // Held by pointer so that it can be built inside the guarded lambda, where its query may fail,
    // and still be used afterwards.
    std::unique_ptr<TfrmReptModel> baseDialog;
    if (!guarded([&] { baseDialog = std::make_unique<TfrmReptModel>(m_conn, strPrintModule, this); }))
        return;
    // Cancelling the choice of a base does not cancel the new template: base stays 0 and the
    // designer starts empty.
    if (baseDialog->exec() == QDialog::Accepted)
        base = baseDialog->reportNo();
    // Destroys the picker now, before newTemplate opens the designer, which may stay open for
    // long.
    baseDialog.reset();
    newTemplate(nameDialog.strReptName, base);
}

void TfrmReportDesign::onEdit()
{
    Row row;
    if (!selectedRow(&row) || row.name.isEmpty())
        return;
    // This answers from the flag in the list without a query; designTemplate repeats the test with
    // the stored flag.
    if (row.isDefault) {
        refuse(defaultTemplateEditRefusal());
        return;
    }
    designTemplate(row.reportNo);
}

void TfrmReportDesign::onRename()
{
    Row row;
    if (!selectedRow(&row))
        return;
    if (row.isDefault) {
        refuse(defaultTemplateRenameRefusal());
        return;
    }
    TfrmUpdateRptName dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    renameTemplateTo(row.reportNo, dialog.strNewName);
}

void TfrmReportDesign::onDelete()
{
    Row row;
    if (!selectedRow(&row))
        return;
    // The default flag is not tested here, since deleteTemplateAsked looks it up afresh before it
    // asks for confirmation.
    deleteTemplateAsked(row.reportNo);
}

void TfrmReportDesign::onExport()
{
    Row row;
    if (!selectedRow(&row))
        return;
    // The template's name is offered as the file name. An empty result means that the file dialog
    // was cancelled.
    const QString file = QFileDialog::getSaveFileName(this, tr("导 出"), row.name, tr("打印报表(*.frf)"));
    if (file.isEmpty())
        return;
    exportTemplateTo(row.reportNo, file);
}

void TfrmReportDesign::onImport()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("导 入"), QString(), tr("打印报表(*.frf)"));
    if (file.isEmpty())
        return;
    importTemplateFrom(file);
}

// --- steps ------------------------------------------------------------------

bool TfrmReportDesign::newTemplate(const QString &name, int baseReportNo)
{
    // A report number of 0 tells openDesigner that no row exists yet and that the first save must
    // insert one.
    ReportTemplate report;
    int reportNo = 0;
    if (baseReportNo > 0) {
        // The new row holds a copy of its base at once, so that it prints
        // like its base until it is designed otherwise.
        const bool ok = guarded([&] {
            // Loading comes before copying, so a base that cannot be read leaves no new row
            // behind. With base 5 and a copy numbered 23, the designer shows the content of 5 and
            // saves to 23. The copy stays in the database even if the designer is closed without
            // saving.
            report = loadReportTemplate(m_conn, baseReportNo);
            reportNo = copyReportTemplate(m_conn, baseReportNo, strPrintModule, name);
        });
        if (!ok)
            return false;
        refreshList();
        setCurrentReportNo(reportNo);
    } else {
        report.title = name;
    }
    return openDesigner(report, name, reportNo);
}

// Loads content and details together and decides on the stored default flag, because the list may
// be older. True means that the designer was opened, not that something was saved.
bool TfrmReportDesign::designTemplate(int reportNo)
{
    ReportTemplate report;
    ReportTemplateInfo info;
    if (!guarded([&] { report = loadReportTemplate(m_conn, reportNo, &info); }))
        return false;
    if (info.isDefault) {
        refuse(defaultTemplateEditRefusal());
        return false;
    }
    return openDesigner(report, info.reportName, reportNo);
}

bool TfrmReportDesign::openDesigner(const ReportTemplate &report, const QString &name, int reportNo)
{
    registerPrintFunctions();
    ReportDesigner designer(this);
    designer.setReportTemplate(report);
    for (const auto &s : m_sources)
        designer.setDataSource(s.first, s.second);
    // The standard variables go in first and the printing window's own are inserted over them, so
    // on an equal name the window's value wins.
    QVariantMap variables = standardReportVariables();
    for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
        variables.insert(it.key(), it.value());
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        designer.setVariable(it.key(), it.value());

    // The save goes to the template opened here (a template started without
    // a base is added by its first save), never to the list's current row.
    const QString module = strPrintModule;
    // Shared between the save handler and the code after exec(). For a template started empty it
    // goes from 0 to, say, 31 on the first save; the second save then updates 31 instead of
    // inserting another row, and 31 is selected at the end.
    auto target = std::make_shared<int>(reportNo);
    // Known failures go back to the designer as text with a false result. guarded is not used,
    // since it would show the message itself.
    designer.setSaveHandler([this, target, module, name](const QByteArray &xml, QString *error) {
        try {
            if (*target == 0)
                *target = insertReportTemplate(m_conn, module, name, xml);
            else
                saveReportTemplate(m_conn, *target, module, name, xml);
        } catch (const ReportTemplateError &e) {
            *error = e.message();
            return false;
        } catch (const DbError &e) {
            *error = e.reason();
            return false;
        }
        // Reloads after each save, so that a template inserted by its first save is already listed
        // while the designer is still open.
        refreshList();
        return true;
    });
    designer.exec();
    refreshList();
    // The target is still 0 when an empty start was never saved; the selection made by refreshList
    // then stands.
    if (*target != 0)
        setCurrentReportNo(*target);
    return true;
}

bool TfrmReportDesign::renameTemplateTo(int reportNo, const QString &newName)
{
    if (newName.isEmpty())
        return false;
    const bool ok = guarded([&] { renameReportTemplate(m_conn, reportNo, newName); });
    if (ok)
        refreshList();
    return ok;
}

bool TfrmReportDesign::deleteTemplateAsked(int reportNo)
{
    // Looked up again because the row may have changed since it was listed. A template that is
    // gone just leads to a reload, with no message.
    std::optional<ReportTemplateInfo> info;
    if (!guarded([&] { info = findReportTemplate(m_conn, reportNo); }))
        return false;
    if (!info) {
        refreshList();
        return false;
    }
    if (info->isDefault) {
        refuse(defaultTemplateDeleteRefusal());
        return false;
    }
    // Asked only after the checks above, so nobody confirms a deletion that would then be refused.
    // The deletion still runs guarded, as it can fail on its own.
    const MessageResult answer =
        showMessage({MessageIcon::Question, MessageButtons::YesNo, tr("提示"), tr("您确实要删除该报表吗？ "), this});
    if (answer != MessageResult::Yes)
        return false;
    const bool ok = guarded([&] { deleteReportTemplate(m_conn, reportNo); });
    if (ok)
        refreshList();
    return ok;
}

bool TfrmReportDesign::exportTemplateTo(int reportNo, const QString &chosenFile)
{
    // The chosen path goes through reportExportFileName before the file is written. The success
    // message appears only when no error was raised.
    if (!guarded([&] { exportReportTemplateFile(m_conn, reportNo, reportExportFileName(chosenFile)); }))
        return false;
    ShowHintMsg(tr("导出成功！"), this);
    return true;
}

bool TfrmReportDesign::importTemplateFrom(const QString &fileName)
{
    int reportNo = 0;
    if (!guarded([&] { reportNo = importReportTemplateFile(m_conn, strPrintModule, fileName); }))
        return false;
    // The reload has to come before the selection, because the imported template has no row in the
    // list until then.
    refreshList();
    setCurrentReportNo(reportNo);
    return true;
}

// ---------------------------------------------------------------------------

bool ShowReportDesign(Connection &conn, const QString &moduleNo, const ReportSources &sources,
                      const QVariantMap &variables, QWidget *parent)
{
    // Permission is checked for the operator of the current session. A database error during the
    // check counts as "not shown", so no window opens on an unanswered question.
    const Session &s = session();
    try {
        if (!canDesignTemplates(conn, s.strUserNo, s.strUserCode, moduleNo)) {
            ShowHintMsg(QCoreApplication::translate("tolvex::TfrmReportDesign",
                                                    "对不起！您没有权限使用该功能，请与系统管理员联系!"),
                        parent);
            return false;
        }
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), parent);
        return false;
    }
    // The setters must run before exec(): the first showing loads the list of the module set here.
    // True is returned however the window was used, even if no template changed.
    TfrmReportDesign manager(conn, parent);
    manager.setPrintModule(moduleNo);
    manager.setPrintSources(sources);
    manager.setPrintVariables(variables);
    manager.exec();
    return true;
}

} // namespace tolvex
