/*
 * Lets a user assemble filter conditions one row at a time and turns the finished list into SQL
 * with bound values. selectField() sets up the operators and value editor for the chosen field,
 * addCondition() gathers the inputs of that editor into a FilterInput, and a row that passes
 * validateFilterInput() goes into the table model. The model and the dialog share one row list
 * through the same pointer, so confirm() builds the condition from exactly the rows the table
 * shows. Results are filled in by confirm(), and blnIsOK tells whether they count. Value pickers
 * come from outside through one program-wide slot.
 */
#include "foundation/filters/ui/TfrmFilterCondition.h"

#include "foundation/routines/Messages.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tolvex {

namespace {
// One picker for the whole program, created empty on first use. Keeping it inside the function
// means setFilterPicker() works however early it is called. Until then the slot holds an empty
// std::function, which pickValue() tests for, because calling an empty one would throw.
FilterPicker &pickerSlot()
{
    static FilterPicker picker;
    return picker;
}
} // namespace

void setFilterPicker(FilterPicker picker) { pickerSlot() = std::move(picker); }
FilterPicker filterPicker() { return pickerSlot(); }

bool isPickedTypeValue(int typeValue) { return typeValue >= 10 && typeValue <= 26; }

// For 23 and 24 selectField() still shows the read-only box and its button; pickValue() then
// returns without touching the value.
bool hasPickerFor(int typeValue) { return isPickedTypeValue(typeValue) && typeValue != 23 && typeValue != 24; }

// ---------------------------------------------------------------------------

FilterRowsModel::FilterRowsModel(QList<FilterRow> *rows, QObject *parent) : QAbstractTableModel(parent), m_rows(rows)
{
}

int FilterRowsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0 here and in columnCount(). Answering
    // with the real size would make every cell look like a parent of further rows.
    return parent.isValid() ? 0 : int(m_rows->size());
}

int FilterRowsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

QVariant FilterRowsModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the list as well, because the list is reached through a pointer
    // and an index may be older than its present size.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_rows->size())
        return {};
    const FilterRow &r = m_rows->at(index.row());
    switch (index.column()) {
    case 0: return r.CFieldName;
    // OperatorC holds the comparison as it was shown when the row was made. Rows without it fall
    // back to the label derived from the stored Chinese name.
    case 1: return r.OperatorC.isEmpty() ? operatorLabel(r.Operator) : r.OperatorC;
    case 2: return r.CValue;
    case 3: return r.AndOr;
    default: return {};
    }
}

QVariant FilterRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class answers for the vertical header, which gives the rows their running numbers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return tr("条件项目");
    case 1: return tr("比较符");
    case 2: return tr("条件值");
    case 3: return tr("连接符号");
    default: return {};
    }
}

// The new row goes to the end, so first and last inserted position are both the old size: with 3
// rows present, n is 3 and the list grows to 4. The list may change only between the begin and end
// calls, otherwise the attached view keeps stale row counts. Code that changes the list directly,
// past this model, would skip that notice.
void FilterRowsModel::appendRow(const FilterRow &row)
{
    const int n = int(m_rows->size());
    beginInsertRows(QModelIndex(), n, n);
    m_rows->append(row);
    endInsertRows();
}

void FilterRowsModel::removeRowAt(int row)
{
    // Must come before beginRemoveRows(), since a begin call without its end call would leave the
    // view in the middle of a removal.
    if (row < 0 || row >= m_rows->size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows->removeAt(row);
    endRemoveRows();
}

void FilterRowsModel::clearRows()
{
    // A reset also suits an already empty list, where a removal range would run from 0 to -1.
    beginResetModel();
    m_rows->clear();
    endResetModel();
}

// ---------------------------------------------------------------------------

TfrmFilterCondition::TfrmFilterCondition(QList<FilterField> fields, QList<FilterRow> *rows, const Dialect &dialect,
                                         QWidget *parent)
    : TfrmRootDialog(parent), m_fields(std::move(fields)), m_rows(rows), m_dialect(dialect)
{
    // The object names given in this constructor are more than labels: refuse() finds the control
    // to focus by them through controlNamed(). Renaming one here without the name
    // validateFilterInput() reports would lose the focus move.
    setObjectName(QStringLiteral("frmFilterCondition"));
    setWindowTitle(tr("查找条件设置"));

    cmbFieldName = new QComboBox(this);
    cmbFieldName->setObjectName(QStringLiteral("cmbFieldName"));
    // The item order equals the order of m_fields, and the combo's index is used directly as index
    // into that list. Sorting or filtering the combo would pair captions with the wrong fields.
    for (const FilterField &f : std::as_const(m_fields))
        cmbFieldName->addItem(f.CFieldName, f.FieldsName);
    cmbOperator = new QComboBox(this);
    cmbOperator->setObjectName(QStringLiteral("cmbOperator"));
    suiComboBox1 = new QComboBox(this);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    suiComboBox1->addItems({tr("并且"), tr("或者")});
    suiComboBox1->setCurrentIndex(0);

    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    btSelectType = new QPushButton(QStringLiteral("......."), this);
    btSelectType->setObjectName(QStringLiteral("btSelectType"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in the value box
    // could press one. This is switched off here and in the helper below.
    btSelectType->setAutoDefault(false);
    cmbValue = new QComboBox(this);
    cmbValue->setObjectName(QStringLiteral("cmbValue"));
    pnlValue = new QWidget(this);
    pnlValue->setObjectName(QStringLiteral("pnlValue"));
    dteStart = new QDateEdit(pnlValue);
    dteStart->setObjectName(QStringLiteral("dteStart"));
    dteEnd = new QDateEdit(pnlValue);
    dteEnd->setObjectName(QStringLiteral("dteEnd"));
    for (QDateEdit *d : {dteStart, dteEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto *range = new QHBoxLayout(pnlValue);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(new QLabel(tr("开始日期："), pnlValue));
    range->addWidget(dteStart);
    range->addWidget(new QLabel(tr("结束日期："), pnlValue));
    range->addWidget(dteEnd);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    suitbAdd = button(QStringLiteral("suitbAdd"), tr("添  加"));
    suitbSave = button(QStringLiteral("suitbSave"), tr("确  定"));
    suitbCancel = button(QStringLiteral("suitbCancel"), tr("取  消"));
    suibtDelete = button(QStringLiteral("suibtDelete"), tr("删  除"));
    suibtClear = button(QStringLiteral("suibtClear"), tr("清  空"));

    // The model gets the caller's list itself, not a copy, so that list has to outlive the dialog.
    m_model = new FilterRowsModel(m_rows, this);
    grdCondition = new QTableView(this);
    grdCondition->setObjectName(QStringLiteral("grdCondition"));
    grdCondition->setModel(m_model);
    grdCondition->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, because deleteCondition() works on the current index alone.
    grdCondition->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCondition->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCondition->horizontalHeader()->setStretchLastSection(true);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(tr("条件选择："), this), 0, 0);
    form->addWidget(cmbFieldName, 0, 1);
    form->addWidget(cmbOperator, 0, 2);
    auto *value = new QHBoxLayout;
    value->addWidget(edtValue, 1);
    value->addWidget(btSelectType);
    value->addWidget(cmbValue, 1);
    value->addWidget(pnlValue, 2);
    form->addLayout(value, 0, 3);
    form->addWidget(new QLabel(tr("连接符号："), this), 1, 0);
    form->addWidget(suiComboBox1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(suitbAdd);
    buttons->addWidget(suibtDelete);
    buttons->addWidget(suibtClear);
    buttons->addStretch(1);
    buttons->addWidget(suitbSave);
    buttons->addWidget(suitbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grdCondition, 1);
    layout->addLayout(buttons);

    connect(cmbFieldName, &QComboBox::currentIndexChanged, this, &TfrmFilterCondition::selectField);
    connect(btSelectType, &QPushButton::clicked, this, &TfrmFilterCondition::pickValue);
    connect(suitbAdd, &QPushButton::clicked, this, &TfrmFilterCondition::addCondition);
    connect(suibtDelete, &QPushButton::clicked, this, &TfrmFilterCondition::deleteCondition);
    connect(suibtClear, &QPushButton::clicked, this, &TfrmFilterCondition::clearConditions);
    connect(suitbSave, &QPushButton::clicked, this, &TfrmFilterCondition::confirm);
    connect(suitbCancel, &QPushButton::clicked, this, &TfrmFilterCondition::cancelDialog);
    // The first press of a double click has already made that row current, so deleteCondition()
    // needs no index passed to it.
    connect(grdCondition, &QTableView::doubleClicked, this, &TfrmFilterCondition::deleteCondition);

    // Filling the combo selected its first item, so the selection is taken back. With fields
    // present this already runs selectField(-1) through the signal connected above. Without fields
    // the index was -1 all along and no signal comes, hence the explicit call that follows.
    cmbFieldName->setCurrentIndex(-1);
    selectField(-1);
}

void TfrmFilterCondition::IniOperatorRight() { OpNoViewRight = 0; }

int TfrmFilterCondition::currentFieldIndex() const { return cmbFieldName->currentIndex(); }

// Keeps combo box and editor in step, whether the call comes from the user's choice or from code.
// Everything belonging to the previous field is cleared before the new operators and editor are
// set up.
void TfrmFilterCondition::selectField(int index)
{
    if (cmbFieldName->currentIndex() != index) {
        cmbFieldName->setCurrentIndex(index); // comes back here through the signal
        return;
    }
    cmbOperator->clear();
    // The picked key must go together with the text; otherwise a key picked for the previous field
    // could be added under the new one.
    strRealValue.clear();
    edtValue->clear();
    cmbValue->clear();
    const FilterField *f = index >= 0 && index < m_fields.size() ? &m_fields.at(index) : nullptr;
    if (f) {
        // Shown in the edition's language, the Chinese name kept as the item's data.
        for (const QString &op : operatorsForDataType(f->DataType))
            cmbOperator->addItem(operatorLabel(op), op);
        // If the preselected operator is not among those offered, findData() gives -1 and the box
        // is left without a choice.
        cmbOperator->setCurrentIndex(cmbOperator->findData(preselectedOperator(f->DataType)));
    }
    // Without a field the value kind is taken as 1. The tests then run in order: 2 is the date
    // range, 10 to 26 are picked values, a kind with a value list gets the list, and whatever
    // remains is typed as text. So 12 gives the picked editor without its value list being asked
    // for.
    const int typeValue = f ? f->TypeValue : 1;
    if (typeValue == 2)
        m_editor = ValueEditor::DateRange;
    else if (isPickedTypeValue(typeValue))
        m_editor = ValueEditor::Picked;
    else if (!valueListForTypeValue(typeValue).isEmpty())
        m_editor = ValueEditor::ValueList;
    else
        m_editor = ValueEditor::Text;

    edtValue->setVisible(m_editor == ValueEditor::Text || m_editor == ValueEditor::Picked);
    // A picked value cannot be typed, since typing would change the text while strRealValue kept
    // the old key.
    edtValue->setReadOnly(m_editor == ValueEditor::Picked);
    btSelectType->setVisible(m_editor == ValueEditor::Picked);
    cmbValue->setVisible(m_editor == ValueEditor::ValueList);
    pnlValue->setVisible(m_editor == ValueEditor::DateRange);
    if (m_editor == ValueEditor::ValueList) {
        for (const QString &value : valueListForTypeValue(typeValue))
            cmbValue->addItem(valueListLabel(value), value);
        // Adding items to an empty combo selects the first one. Resetting to -1 makes the user
        // choose, instead of adding a value nobody picked.
        cmbValue->setCurrentIndex(-1);
    }
    if (m_editor == ValueEditor::DateRange) {
        const QDate today = QDate::currentDate();
        // The range opens on the last 15 days up to today: on 20 March it runs from 5 March to 20
        // March.
        dteStart->setDate(today.addDays(-15));
        dteEnd->setDate(today);
    }
}

// Runs the installed picker for the current field and stores key and shown text as a pair. When
// nothing is picked both are cleared, so an earlier pick does not survive a cancelled one.
void TfrmFilterCondition::pickValue()
{
    const int index = currentFieldIndex();
    if (index < 0 || index >= m_fields.size())
        return;
    const int typeValue = m_fields.at(index).TypeValue;
    const FilterPicker picker = filterPicker();
    if (!hasPickerFor(typeValue) || !picker)
        return;
    QString real;
    QString shown;
    if (picker(typeValue, this, real, shown)) {
        strRealValue = real;
        edtValue->setText(shown);
    } else {
        strRealValue.clear();
        edtValue->clear();
    }
}

QWidget *TfrmFilterCondition::controlNamed(const QString &name) const
{
    return findChild<QWidget *>(name);
}

// Tells the user why the row was not accepted and then moves to the control at fault. The focus is
// set after the message, as the box takes the focus while it is open.
void TfrmFilterCondition::refuse(const QString &text, const QString &focusName)
{
    MessageRequest r;
    r.icon = MessageIcon::Information;
    r.title = tr("提示");
    r.text = text;
    r.parent = const_cast<TfrmFilterCondition *>(this);
    showMessage(r);
    if (QWidget *w = controlNamed(focusName))
        w->setFocus();
}

bool TfrmFilterCondition::addCondition()
{
    const int index = currentFieldIndex();
    FilterInput in;
    // The pointer refers into m_fields, which does not change while this method runs. With no
    // field chosen it stays null and validateFilterInput() has to answer for that.
    in.field = index >= 0 && index < m_fields.size() ? &m_fields.at(index) : nullptr;
    // The stored Chinese name is taken from the item's data, not the label, so rows read the same
    // in either edition.
    in.op = cmbOperator->currentData().toString();
    in.andOr = suiComboBox1->currentText();
    // Just the inputs of the visible editor are copied. The others may hold leftovers, such as the
    // dates of a range that is now hidden.
    switch (m_editor) {
    case ValueEditor::Text:
        in.editor = FilterInput::Editor::Text;
        in.text = edtValue->text();
        break;
    case ValueEditor::Picked:
        in.editor = FilterInput::Editor::PickedText;
        in.text = edtValue->text();
        in.realValue = strRealValue;
        break;
    case ValueEditor::ValueList:
        in.editor = FilterInput::Editor::ValueList;
        in.text = cmbValue->currentText();
        in.realValue = cmbValue->currentData().toString();
        break;
    case ValueEditor::DateRange:
        in.editor = FilterInput::Editor::DateRange;
        // The dates travel as text in the display format set in the constructor, yyyy-MM-dd, for
        // example 2024-03-05. Changing that format changes what validation and row building
        // receive.
        in.startDate = dteStart->text();
        in.endDate = dteEnd->text();
        break;
    }
    QString focus;
    const QString refusal = validateFilterInput(in, &focus);
    if (!refusal.isEmpty()) {
        refuse(refusal, focus);
        return false;
    }
    m_model->appendRow(makeFilterRow(in));
    // Selecting the new last row makes it the current one, so a following delete takes back the
    // row just added.
    grdCondition->selectRow(m_model->rowCount() - 1);
    return true;
}

void TfrmFilterCondition::deleteCondition()
{
    // Without a current row, as in an empty table, the button does nothing.
    if (grdCondition->currentIndex().isValid())
        m_model->removeRowAt(grdCondition->currentIndex().row());
}

void TfrmFilterCondition::clearConditions() { m_model->clearRows(); }

// Mandatory fields are checked first, so a refusal leaves the dialog open and the earlier results
// untouched. The results are stored before accept(), because the caller may read them as soon as
// the dialog closes. An empty row list passes when no field is mandatory.
bool TfrmFilterCondition::confirm()
{
    const QString missing = missingMandatoryField(m_fields, *m_rows);
    if (!missing.isEmpty()) {
        ShowHintMsg(missing, this);
        return false;
    }
    m_result = GetConditionSQL(*m_rows, m_dialect);
    strFilterString = m_result.sql;
    strFilterExplain = m_result.explain;
    blnIsOK = true;
    accept();
    return true;
}

void TfrmFilterCondition::cancelDialog()
{
    // Resets the flag in case an earlier confirm() on this object had set it. The filter strings
    // are left alone, so callers have to look at blnIsOK before using them.
    blnIsOK = false;
    reject();
}

} // namespace tolvex
