/*
 * Lets the clerk pick one bill from a filtered list and hands its number back as a string, empty
 * when none was chosen. runBillPicker passes the request to an installed step or else runs the
 * modal dialog, which gets its condition before it is executed. Inside the dialog, the date,
 * status and number boxes or an advanced filter become a query; openList loads the bills and
 * readLines loads the lines of the current one. The main dataset's current row is the shared
 * state: the lines and the chosen number are both read from it.
 */
#include "bills/ui/BillPickers.h"

#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/ui/GuardedApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Returned by reference so that setBillPickerStep can replace the one stored step; while it is
// empty, the real dialog runs.
BillPickerStep &pickerStep()
{
    static BillPickerStep step;
    return step;
}

// Delete or Backspace over the whole text of a picker's date box empties it,
// as the clerk sees it: the box shows nothing and reads as no date.
class PickerDateEmptier : public QObject
{
public:
    // The box is the parent, so the filter lives as long as the box and needs no other owner.
    explicit PickerDateEmptier(QDateEdit *box) : QObject(box), m_box(box) { box->installEventFilter(this); }
    // Returns true only after emptying the box, which keeps the key from the box's own editing.
    // With part of the text selected, or none, the key goes through and edits the date as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Delete && key->key() != Qt::Key_Backspace)
            return false;
        const QLineEdit *text = m_box->findChild<QLineEdit *>();
        if (!text || !text->hasSelectedText() || text->selectedText() != text->text())
            return false;
        clearPickerDate(m_box);
        return true;
    }

private:
    QDateEdit *m_box;
};

// An unknown class name gives the same empty result as a picker left without a choice. The number
// is read before the dialog goes out of scope.
QString runDialog(const QString &className, const bills::PickerCondition &condition, QWidget *parent)
{
    const bills::PickerDescriptor *d = bills::findBillPicker(className);
    if (!d)
        return {};
    TfrmRootSelectOrder dialog(*d, parent);
    dialog.setWhere(condition);
    dialog.exec();
    return dialog.OrderNo();
}

} // namespace

QDateEdit *newPickerDateEdit(QWidget *parent, const char *objectName)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The lowest date stands for an empty box.
    e->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text whenever the date equals the minimum. It has to be a blank, since an
    // empty text would switch the feature off and show 1900-01-01.
    e->setSpecialValueText(QStringLiteral(" "));
    new PickerDateEmptier(e);
    return e;
}

QDate pickerDate(const QDateEdit *edit)
{
    const QDate d = edit->date();
    return d == edit->minimumDate() ? QDate() : d;
}

void clearPickerDate(QDateEdit *edit) { edit->setDate(edit->minimumDate()); }

void exportPickerGrid(const DataGrid &grid, const QString &chosenName, QWidget *parent)
{
    // A cancelled file dialog yields an empty name, so nothing is exported and nothing is
    // reported.
    if (chosenName.isEmpty())
        return;
    const QString file = xlsxFileName(chosenName);
    QString error;
    // An empty list has already been told by the export.
    if (!ExportGridToXls(grid, file, &error) && grid.rowCount() > 0)
        ShowErrorMsg(error, parent);
}

// Installs a step that answers in place of the dialog and returns the one it replaces, so that a
// caller can put it back afterwards. An empty step brings the dialog back.
BillPickerStep setBillPickerStep(BillPickerStep step)
{
    BillPickerStep previous = pickerStep();
    pickerStep() = std::move(step);
    return previous;
}

QString runBillPicker(const QString &className, const bills::PickerCondition &condition, QWidget *parent)
{
    if (pickerStep())
        return pickerStep()(className, condition, parent);
    return runDialog(className, condition, parent);
}

void registerBillPickers()
{
    for (const bills::PickerDescriptor &p : bills::billPickers()) {
        // The registered function keeps this pointer and uses it whenever the window is opened, so
        // the descriptor list must outlive the registration.
        const bills::PickerDescriptor *d = &p;
        WindowRegistry::instance().registerWindow(QString::fromLatin1(p.className), [d](QWidget *owner) -> QWidget * {
            return new TfrmRootSelectOrder(*d, owner);
        });
    }
}

// ---------------------------------------------------------------------------

TfrmRootSelectOrder::TfrmRootSelectOrder(const bills::PickerDescriptor &desc, QWidget *parent)
    : TfrmRootSui(parent, Qt::Dialog), m_desc(desc)
{
    setObjectName(formNameOfClass(QString::fromLatin1(desc.className)));
    // The caption comes from the descriptor, so it is translated in the bills' caption context and
    // not in this class's own.
    setWindowTitle(QCoreApplication::translate("tolvex::bills::Captions", desc.caption));
    setModal(true);
    setMDataSQL(QString::fromLatin1(desc.listKey));
    setDDataSQL(QString::fromLatin1(desc.linesKey));
    resize(820, 560);

    m_main = new DataSet(this);
    m_main->setObjectName(QStringLiteral("dtsMain"));
    m_detail = new DataSet(this);
    m_detail->setObjectName(QStringLiteral("dtsDetail"));
    m_mainModel = new DataSetModel(m_main, this);
    m_mainModel->setReadOnly(true);
    m_detailModel = new DataSetModel(m_detail, this);
    m_detailModel->setReadOnly(true);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("开始日期"), this));
    m_begin = newPickerDateEdit(this, "dbtBeginDate");
    top->addWidget(m_begin);
    top->addWidget(new QLabel(tr("结束日期"), this));
    m_end = newPickerDateEdit(this, "dbtEndDate");
    top->addWidget(m_end);
    top->addWidget(new QLabel(tr("单号"), this));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("edtOrderNo"));
    top->addWidget(m_number);
    auto *statusLabel = new QLabel(tr("状态"), this);
    top->addWidget(statusLabel);
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("suicmbStatus"));
    // The order matters: status() and IniForm use the indexes 0 unaudited, 1 audited and 2 all.
    m_status->addItems({tr("未审核"), tr("已审核"), tr("全部")});
    top->addWidget(m_status);
    if (desc.withoutAudit) {
        m_status->setCurrentIndex(2);
        statusLabel->hide();
        m_status->hide();
    }
    auto *find = new QPushButton(tr("查找"), this);
    find->setObjectName(QStringLiteral("btQuery"));
    // Qt would otherwise let Enter press a button of the dialog, while FormKeyDown gives Enter a
    // meaning that depends on the focused box.
    find->setAutoDefault(false);
    top->addWidget(find);

    m_mainGrid = new DataGrid(this);
    m_mainGrid->setObjectName(QStringLiteral("dbgMain"));
    m_mainGrid->setModel(m_mainModel);
    m_mainGrid->setReadOnly(true);
    m_mainGrid->setRowSelect(true);
    m_mainGrid->setRowNumbersVisible(true);
    m_detailGrid = new DataGrid(this);
    m_detailGrid->setObjectName(QStringLiteral("dbgDetail"));
    m_detailGrid->setModel(m_detailModel);
    m_detailGrid->setReadOnly(true);
    m_detailGrid->setRowSelect(true);
    m_detailGrid->setRowNumbersVisible(true);
    AddGridColumnsMenu(m_mainGrid, MDataSQL(), tr("修改模块列"));
    AddGridColumnsMenu(m_detailGrid, DDataSQL(), tr("修改模块列"));
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_mainGrid);
    split->addWidget(m_detailGrid);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    struct Button
    {
        const char *object;
        const char *caption;
        void (TfrmRootSelectOrder::*slot)();
        bool visible;
    };
    // QT_TR_NOOP only marks the captions for translation; the tr() call in the loop below
    // translates them.
    const Button buttons[] = {{"btSelect", QT_TR_NOOP("选择"), &TfrmRootSelectOrder::btSelectClick, true},
                              {"suiButton3", QT_TR_NOOP("高级查询"), &TfrmRootSelectOrder::btAdvancedClick, true},
                              {"suiButton4", QT_TR_NOOP("打印"), nullptr, false},
                              {"suiButton5", QT_TR_NOOP("导出"), &TfrmRootSelectOrder::btExportClick, true},
                              {"suiButton6", QT_TR_NOOP("退出"), &TfrmRootSelectOrder::btExitClick, true}};
    for (const Button &b : buttons) {
        auto *p = new QPushButton(tr(b.caption), this);
        p->setObjectName(QString::fromLatin1(b.object));
        p->setAutoDefault(false);
        p->setVisible(b.visible);
        if (b.slot)
            connect(p, &QPushButton::clicked, this, b.slot);
        bottom->addWidget(p);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    connect(find, &QPushButton::clicked, this, &TfrmRootSelectOrder::btQueryClick);
    // Keeps the dataset on the row the grid shows, then reloads the lines. The dataset has to move
    // first, because readLines takes the bill number from its current row.
    connect(m_mainGrid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_main->row())
            m_main->moveToRow(row);
        readLines();
    });
    // The clicked row is made current before choosing, as btSelectClick looks only at the
    // dataset's current row.
    connect(m_mainGrid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_main->moveToRow(row);
        btSelectClick();
    });
}

void TfrmRootSelectOrder::IniOperatorRight() { OpNoViewRight = 0; }

// The descriptor is asked before the combo box. IniForm resets the hidden box to index 0 or 1 even
// for bills without an audit, so its index would wrongly narrow their list.
bills::PickerStatus TfrmRootSelectOrder::status() const
{
    if (m_desc.withoutAudit)
        return bills::PickerStatus::All;
    switch (m_status->currentIndex()) {
    case 1: return bills::PickerStatus::Audited;
    case 2: return bills::PickerStatus::All;
    default: return bills::PickerStatus::Unaudited;
    }
}

// Resets the dialog to its starting filter and loads the first list. Without a list statement it
// stops early, with the chosen number already cleared.
void TfrmRootSelectOrder::IniForm()
{
    strOrderNo.clear();
    strMSQL = GetModuleSQL(connection(), MDataSQL());
    if (strMSQL.isEmpty())
        return;
    // A picker of a bill without lines (the master plan) lists no lines.
    strDSQL = DDataSQL().isEmpty() ? QString() : GetModuleSQL(connection(), DDataSQL());
    m_detailGrid->setVisible(!DDataSQL().isEmpty());
    // The range ends on the server's date rather than the workstation's and starts 15 days
    // earlier: on the 20th it runs from the 5th to the 20th.
    const QDate today = GetServerTime(connection()).date();
    m_begin->setDate(today.addDays(-15));
    m_end->setDate(today);
    // A caller that accepts only audited bills gets the box fixed on that choice. This must
    // precede the query below, which reads it through status().
    if (m_condition.auditedOnly) {
        m_status->setCurrentIndex(1);
        m_status->setEnabled(false);
    } else {
        m_status->setCurrentIndex(0);
        m_status->setEnabled(true);
    }
    openList(bills::pickerListQuery(strMSQL, m_condition, status(), pickerDate(m_begin), pickerDate(m_end), QString(),
                                    connection().dialect()));
    initDbGrid(m_mainGrid, MDataSQL());
    initDbGrid(m_detailGrid, DDataSQL());
    DrawSerialColumn(m_mainGrid);
    DrawSerialColumn(m_detailGrid);
}

// Loads the list and places it on its first row. After a failure the reason is shown and the lines
// are not queried.
void TfrmRootSelectOrder::openList(const bills::PickerQuery &q)
{
    try {
        m_main->open(connection(), q.sql, q.params);
        m_main->first();
    } catch (const std::exception &e) {
        // An error box with the database's own reason.
        ShowErrorMsg(tr("SQL语句存在语法错误！") + QLatin1Char('\n') + describeError(e), this);
        return;
    }
    // Called here directly as well as on row changes, so that an empty list also closes the lines
    // of the bill shown before.
    readLines();
}

// Without a lines statement there is nothing to do; without a current bill the detail dataset is
// closed; otherwise the lines are fetched by that bill's OrderNo.
void TfrmRootSelectOrder::readLines()
{
    if (strDSQL.isEmpty())
        return;
    if (!m_main->isActive() || m_main->isEmpty()) {
        m_detail->close();
        return;
    }
    const bills::PickerQuery q = bills::pickerLinesQuery(strDSQL, m_main->value(QStringLiteral("OrderNo")).toString());
    try {
        m_detail->open(connection(), q.sql, q.params);
    } catch (const std::exception &e) {
        ShowErrorMsg(tr("SQL语句存在语法错误！") + QLatin1Char('\n') + describeError(e), this);
    }
}

void TfrmRootSelectOrder::btQueryClick()
{
    // An emptied box reads as an invalid date, so both ends must be filled. After an advanced
    // query has emptied them, the clerk has to choose dates again before this search runs.
    if (!pickerDate(m_begin).isValid() || !pickerDate(m_end).isValid()) {
        ShowHintMsg(tr("请选择开始日期和结束日期！"), this);
        return;
    }
    openList(bills::pickerListQuery(strMSQL, m_condition, status(), pickerDate(m_begin), pickerDate(m_end),
                                    m_number->text(), connection().dialect()));
}

void TfrmRootSelectOrder::btAdvancedClick()
{
    QueryCondition filter;
    // Cancelling the filter dialog, or leaving it empty, keeps the current list and boxes as they
    // are.
    if (!GetQueryCondition(filter) || filter.isEmpty())
        return;
    strwhereExplain = filter.explain;
    // The boxes are emptied because the new list no longer follows them. The status and the
    // caller's condition still go into the query.
    clearPickerDate(m_begin);
    clearPickerDate(m_end);
    m_number->clear();
    openList(bills::pickerFilterQuery(strMSQL, m_condition, status(), filter));
}

// Closes the dialog even when no bill is current; the number is then empty, just as after leaving
// with btExitClick.
void TfrmRootSelectOrder::btSelectClick()
{
    strOrderNo = m_main->isActive() && !m_main->isEmpty() ? m_main->value(QStringLiteral("OrderNo")).toString() : QString();
    accept();
}

void TfrmRootSelectOrder::btExitClick()
{
    strOrderNo.clear();
    reject();
}

// Returns an empty string when the clerk cancels, which exportPickerGrid takes as nothing to do.
QString TfrmRootSelectOrder::askExportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("导出"), QString(), tr("Excel 文件 (*.xlsx)"));
}

void TfrmRootSelectOrder::btExportClick() { exportPickerGrid(*m_mainGrid, askExportFileName(), this); }

// Enter searches from the number or date boxes and chooses from the main grid; Escape leaves
// without a choice. Other keys, and Enter elsewhere, go to the base class.
bool TfrmRootSelectOrder::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    QWidget *f = focusWidget();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Focus may sit on an inner part of a date box, hence isAncestorOf; that test is false for
        // the box itself, hence the extra comparison. The grid below is tested the same way.
        if (f == m_number || (f && (m_begin->isAncestorOf(f) || f == m_begin || m_end->isAncestorOf(f) || f == m_end))) {
            btQueryClick();
            return true;
        }
        if (f && (m_mainGrid->isAncestorOf(f) || f == m_mainGrid)) {
            btSelectClick();
            return true;
        }
    }
    if (key == Qt::Key_Escape) {
        btExitClick();
        return true;
    }
    return TfrmRootSui::FormKeyDown(event);
}

} // namespace tolvex
