/*
 * Builds record forms row by row on a grid and keeps their controls in step with the current row
 * of one dataset. Text, date, time, memo and flag controls go through the data binder; index
 * lists, key lists and pickers are loaded by refreshOwnControls and write back through
 * setRowValue. The shared m_loading flag separates the two directions: while it is set, combo
 * handlers write nothing and refreshes return at once. A save runs ValidateRecord, then
 * SaveRecord, which calls beforeSave ahead of the write. m_untouched remembers whether a new row
 * still holds only its starting values.
 */
#include "masterdata/ui/MasterEditor.h"

#include "foundation/session/Session.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/TfrmTypeBase.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tolvex {

// ---------------------------------------------------------------------------
// FormBuilder

FormBuilder::FormBuilder(QWidget *page, int columns) : m_page(page), m_columns(columns)
{
    m_grid = qobject_cast<QGridLayout *>(page->layout());
    if (!m_grid)
        m_grid = new QGridLayout(page);
    // A page that already has a grid is continued below its existing rows, so nothing placed
    // earlier is covered.
    m_row = m_grid->rowCount();
}

// Each pair takes two grid columns, the label at 2 * m_col and the control right after it. With
// two pairs to a row, a control of span 2 starting at m_col 0 has its label in column 0 and fills
// columns 1 to 3 (2 * 2 - 1 = 3 columns). A pair that no longer fits the row moves to the next
// one.
void FormBuilder::add(const QString &label, QWidget *control, int span)
{
    if (m_col + span > m_columns)
        newRow();
    auto *l = new QLabel(label, m_page);
    l->setBuddy(control);
    m_grid->addWidget(l, m_row, 2 * m_col);
    m_grid->addWidget(control, m_row, 2 * m_col + 1, 1, 2 * span - 1);
    m_col += span;
    if (m_col >= m_columns)
        newRow();
}

void FormBuilder::addBare(QWidget *control, int span)
{
    if (m_col + span > m_columns)
        newRow();
    // With no label to leave room for, the control takes both columns of every pair it spans, so
    // it lines up with the labels above it.
    m_grid->addWidget(control, m_row, 2 * m_col, 1, 2 * span);
    m_col += span;
    if (m_col >= m_columns)
        newRow();
}

void FormBuilder::newRow()
{
    // A row that is still empty is kept, so a call right after a row filled up by itself leaves no
    // blank line.
    if (m_col == 0)
        return;
    ++m_row;
    m_col = 0;
}

void FormBuilder::addStretch()
{
    newRow();
    // This empty row takes up the spare height and keeps the rows above together at the top. The
    // row number is advanced by hand because newRow does nothing while m_col is 0.
    m_grid->setRowStretch(m_row, 1);
    ++m_row;
}

// ---------------------------------------------------------------------------
// MasterEditor

MasterEditor::MasterEditor(QWidget *parent, const QString &objectName, const QString &caption) : TfrmRootSet(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The three signals cover a reloaded dataset, a move to another row and a changed value. The
    // lambdas run only when a signal arrives, so the call reaches a derived class's override of
    // refreshOwnControls.
    connect(dtsBaseInfo(), &DataSet::dataReset, this, [this] { refreshOwnControls(); });
    connect(dtsBaseInfo(), &DataSet::currentRowChanged, this, [this] { refreshOwnControls(); });
    connect(dtsBaseInfo(), &DataSet::valueChanged, this, [this] {
        // Values written while m_loading is set come from the program and do not count as the
        // user's typing.
        if (!m_loading)
            m_untouched = false;
        refreshOwnControls();
    });
}

QLineEdit *MasterEditor::addText(FormBuilder &f, const QString &label, const QString &field, int span)
{
    auto *e = new QLineEdit(f.page());
    e->setObjectName(QStringLiteral("edt") + field);
    f.add(label, e, span);
    binder()->bind(e, field);
    return e;
}

QLineEdit *MasterEditor::addNumber(FormBuilder &f, const QString &label, const QString &field)
{
    QLineEdit *e = addText(f, label, field);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QComboBox *MasterEditor::addStoredTextList(FormBuilder &f, const QString &label, const QString &field,
                                           const QStringList &codes, const std::function<QString(const QString &)> &labelOf)
{
    auto *c = new QComboBox(f.page());
    c->setObjectName(QStringLiteral("cmb") + field);
    for (const QString &code : codes)
        c->addItem(labelOf(code), code);
    // A combo box selects its first item as soon as one is added. Clearing that before binding
    // keeps a code nobody chose from being shown.
    c->setCurrentIndex(-1);
    f.add(label, c);
    binder()->bind(c, field);
    return c;
}

// The field stores the item's position plus `first`: with `first` 1, choosing the third item
// (index 2) writes 3, and refreshOwnControls subtracts 1 again to find it. The items are added
// before the handler is connected, so the automatic first selection writes nothing.
QComboBox *MasterEditor::addIndexList(FormBuilder &f, const QString &label, const QString &field,
                                      const QStringList &items, int first)
{
    auto *c = new QComboBox(f.page());
    c->setObjectName(QStringLiteral("cmb") + field);
    c->addItems(items);
    f.add(label, c);
    m_indexLists.append({c, field, first});
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, field, first](int index) {
        if (m_loading || index < 0)
            return;
        setRowValue(field, index + first);
    });
    return c;
}

QComboBox *MasterEditor::addKeyList(FormBuilder &f, const QString &label, const QString &field)
{
    auto *c = new QComboBox(f.page());
    c->setObjectName(QStringLiteral("cmb") + field);
    f.add(label, c);
    m_keyLists.append({c, field});
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, field](int index) {
        // Index -1 means that the selection was cleared, for instance by a refresh that found no
        // matching key; the row keeps its value.
        if (m_loading || index < 0)
            return;
        const QString key = c->itemData(index).toString();
        // The blank item carries an empty key, which is written as null so that the field holds no
        // reference instead of an empty text.
        setRowValue(field, key.isEmpty() ? QVariant() : QVariant(key));
    });
    return c;
}

void MasterEditor::fillKeyList(QComboBox *combo, const QString &sql, const QVariantMap &params, bool withEmpty)
{
    // The old flag is put back at the end instead of plain false, so a call made during another
    // load does not end that load early. Without the flag, clearing the combo and adding its first
    // item would fire the handler and overwrite the row's key.
    const bool wasLoading = m_loading;
    m_loading = true;
    combo->clear();
    if (withEmpty)
        combo->addItem(QString(), QString());
    try {
        QSqlQuery q = connection().exec(sql, params);
        while (q.next())
            combo->addItem(q.value(1).toString(), q.value(0).toString());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    m_loading = wasLoading;
    // Filling has lost the selection, so it is restored from the row. If an outer load is still
    // running, this returns at once and the later refresh does the work.
    refreshOwnControls();
}

QCheckBox *MasterEditor::addFlag(FormBuilder &f, const QString &text, const QString &field)
{
    auto *k = new QCheckBox(text, f.page());
    k->setObjectName(QStringLiteral("chk") + field);
    f.addBare(k);
    binder()->bind(k, field);
    // Remembered so that beforeSave can turn a flag that was never set from null into 0.
    m_flags << k;
    return k;
}

QDateEdit *MasterEditor::addDate(FormBuilder &f, const QString &label, const QString &field)
{
    auto *d = new QDateEdit(f.page());
    d->setObjectName(QStringLiteral("dtp") + field);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    // An empty date stays empty instead of showing a made-up day.
    DataBinder::makeNullableDate(d);
    f.add(label, d);
    binder()->bind(d, field);
    return d;
}

QTimeEdit *MasterEditor::addTime(FormBuilder &f, const QString &label, const QString &field)
{
    auto *t = new QTimeEdit(f.page());
    t->setObjectName(QStringLiteral("dtp") + field);
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    // Midnight stands for "no time" and shows no text.
    t->setSpecialValueText(QStringLiteral(" "));
    // The special text appears only at the minimum time, so starting there leaves the field blank.
    // The text is a space because Qt treats an empty special text as none at all.
    t->setTime(t->minimumTime());
    f.add(label, t);
    binder()->bind(t, field);
    return t;
}

QPlainTextEdit *MasterEditor::addMemo(FormBuilder &f, const QString &label, const QString &field, int span)
{
    auto *m = new QPlainTextEdit(f.page());
    m->setObjectName(QStringLiteral("mmo") + field);
    m->setMaximumHeight(60);
    f.add(label, m, span);
    binder()->bind(m, field);
    return m;
}

// Shared by the type and employee pickers: `choose` asks the user and fills key and name, and
// returns false when nothing was picked. The line edit is not bound; its text comes from
// `nameField` through refreshOwnControls.
QLineEdit *MasterEditor::addPicker(FormBuilder &f, const QString &label, const QString &field,
                                   const QString &nameField, std::function<bool(QString &, QString &)> choose)
{
    auto *box = new QWidget(f.page());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto *e = new QLineEdit(box);
    e->setObjectName(QStringLiteral("edt") + nameField);
    e->setReadOnly(true);
    auto *b = new QPushButton(QStringLiteral("......."), box);
    b->setObjectName(QStringLiteral("bt") + field);
    b->setAutoDefault(false);
    b->setMaximumWidth(40);
    h->addWidget(e, 1);
    h->addWidget(b);
    f.add(label, box);
    m_pickers.append({field, nameField, e, b, std::move(choose)});
    // The handler captures the field name and looks the picker up at the click, so it holds no
    // reference into m_pickers, which may move its entries as more pickers are added.
    connect(b, &QPushButton::clicked, this, [this, field] { pick(field); });
    return e;
}

QLineEdit *MasterEditor::addTypePicker(FormBuilder &f, const QString &label, const QString &field,
                                       const QString &nameField, TypeTreeKind kind)
{
    return addPicker(f, label, field, nameField, [this, kind](QString &key, QString &name) {
        key = PickType(kind, this, &name);
        // An empty key counts as no choice, so pick leaves the row as it was.
        return !key.isEmpty();
    });
}

QLineEdit *MasterEditor::addEmployeePicker(FormBuilder &f, const QString &label, const QString &field,
                                           const QString &nameField, const QString &condition)
{
    return addPicker(f, label, field, nameField, [condition](QString &key, QString &name) {
        // The look-up starts with no search text and puts the chosen employee into this local
        // dataset; key and name are taken from it before it goes out of scope.
        DataSet ds;
        if (!FindOrSelectEmployee(QStringLiteral("EmployeeName"), QString(), condition, ds) || ds.isEmpty())
            return false;
        key = ds.value(QStringLiteral("EmployeeNo")).toString();
        name = ds.value(QStringLiteral("EmployeeName")).toString();
        return true;
    });
}

QPushButton *MasterEditor::pickerButton(const QString &field) const
{
    for (const Picker &p : m_pickers)
        if (p.field.compare(field, Qt::CaseInsensitive) == 0)
            return p.button;
    return nullptr;
}

// Does nothing in view mode. A declined choice or a database error leaves the row unchanged;
// otherwise the key is written first, then the name if the row has a field for it.
void MasterEditor::pick(const QString &field)
{
    if (isViewMode())
        return;
    for (const Picker &p : std::as_const(m_pickers)) {
        if (p.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        QString key;
        QString name;
        try {
            if (!p.choose(key, name))
                return;
        } catch (const DbError &e) {
            ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
            return;
        }
        setRowValue(p.field, key);
        if (dtsBaseInfo()->hasField(p.nameField))
            setRowValue(p.nameField, name);
        // Set last because writing the key already triggers a refresh that loads the edit from
        // `nameField`. When the row has no such field, that refresh leaves the edit empty, and
        // only this line shows the chosen name.
        if (p.edit)
            p.edit->setText(name);
        return;
    }
}

void MasterEditor::setRowValue(const QString &field, const QVariant &value)
{
    DataSet *ds = dtsBaseInfo();
    // A field the dataset lacks is skipped silently, so a control can be on the form without its
    // column being in the query.
    if (!ds->isActive() || !ds->hasField(field))
        return;
    ds->setValue(field, value);
}

void MasterEditor::refreshOwnControls()
{
    if (m_loading)
        return;
    // Setting the combos below fires their handlers; the flag keeps them from writing back what
    // was just read, and keeps this method from calling itself through valueChanged.
    m_loading = true;
    DataSet *ds = dtsBaseInfo();
    const bool hasRow = ds->isActive() && !ds->isEmpty();
    auto value = [&](const QString &field) {
        return hasRow && ds->hasField(field) ? ds->value(field) : QVariant();
    };
    for (const IndexList &l : std::as_const(m_indexLists)) {
        const QVariant v = value(l.field);
        // Null shows the first item. With `first` 1, a stored 3 gives index 2; a value outside the
        // list, such as 0 giving -1, falls back to the first item without changing the row.
        const int index = v.isNull() ? 0 : v.toInt() - l.first;
        l.combo->setCurrentIndex(index >= 0 && index < l.combo->count() ? index : 0);
    }
    for (const KeyedList &l : std::as_const(m_keyLists)) {
        // A null field searches for the empty key and so finds the blank item, if the list was
        // filled with one. An unknown key gives -1 and shows no selection.
        const int index = l.combo->findData(value(l.field).toString());
        l.combo->setCurrentIndex(index);
    }
    for (const Picker &p : std::as_const(m_pickers)) {
        if (!p.edit)
            continue;
        p.edit->setText(value(p.nameField).toString());
    }
    m_loading = false;
}

void MasterEditor::focusField(const QString &field)
{
    // Pickers are not known to the binder, so they are searched second, and the focus goes to the
    // button because the edit is read-only.
    if (QWidget *w = binder()->controlOf(field)) {
        w->setFocus();
        return;
    }
    for (const Picker &p : std::as_const(m_pickers))
        if (p.field.compare(field, Qt::CaseInsensitive) == 0 && p.button)
            p.button->setFocus();
}

void MasterEditor::setAutoCode(const QString &field, int width)
{
    m_codeField = field;
    m_codeWidth = width;
}

// Only the first picker that has its field in the dataset and whose name field ends in "TypeName",
// such as "ClientTypeName", or is "DepartmentName" takes the type; later ones stay empty.
void MasterEditor::initNewRow(DataSet &ds)
{
    // The type chosen in the list's tree is the new row's type.
    if (!strTypeNOValue.isEmpty()) {
        for (const Picker &p : std::as_const(m_pickers)) {
            if (!ds.hasField(p.field))
                continue;
            if (p.nameField.endsWith(QLatin1String("TypeName"), Qt::CaseInsensitive)
                || p.nameField.compare(QLatin1String("DepartmentName"), Qt::CaseInsensitive) == 0) {
                ds.setValue(p.field, strTypeNOValue);
                if (ds.hasField(p.nameField))
                    ds.setValue(p.nameField, strTypeNameValue);
                break;
            }
        }
    }
    // The combos show their first item for null, so the same value is stored here; otherwise the
    // row would keep null while the form shows a choice.
    for (const IndexList &l : std::as_const(m_indexLists))
        if (ds.hasField(l.field) && ds.isNull(l.field))
            ds.setValue(l.field, l.first);
}

void MasterEditor::IniForm()
{
    TfrmRootSet::IniForm();
    m_untouched = false;
    DataSet *ds = dtsBaseInfo();
    if (mode() == RecordMode::New && ds->isActive() && ds->isEmpty()) {
        // Appending and presetting under m_loading holds back the refreshes until the row is
        // complete. m_untouched is set only afterwards, and the refresh below writes nothing to
        // the row, so the mark stays until a value changes.
        m_loading = true;
        ds->append();
        initNewRow(*ds);
        m_loading = false;
        m_untouched = true;
    }
    refreshOwnControls();
}

bool MasterEditor::FormCloseQuery()
{
    // A new row nobody typed into closes without the question.
    DataSet *ds = dtsBaseInfo();
    if (m_untouched && ds->isActive() && ds->state() == DataSet::State::Insert) {
        ds->cancel();
        return true;
    }
    return TfrmRootSet::FormCloseQuery();
}

// The order matters: the code is proposed before the required fields are checked, so a code left
// empty can still pass as required. The system row check applies to existing rows only.
bool MasterEditor::ValidateRecord()
{
    DataSet *ds = dtsBaseInfo();
    if (!ds->isActive())
        return false;
    if (ds->isEmpty())
        ds->append();
    // Blanks count as empty, and so does a field missing from the dataset; a required field that
    // the query does not deliver therefore stops the save.
    auto text = [ds](const QString &field) {
        return ds->hasField(field) ? ds->value(field).toString().trimmed() : QString();
    };
    if (!m_codeField.isEmpty() && m_codeWidth > 0 && text(m_codeField).isEmpty()) {
        try {
            // The proposal is read in the numbering section; a row saved
            // meanwhile with the same code makes this save fail as a duplicate.
            Transaction tx(connection());
            const QString code = GetNextCode(connection(), strTableName, m_codeField, m_codeWidth);
            tx.commit();
            ds->setValue(m_codeField, code);
        } catch (const DbError &e) {
            ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
            return false;
        }
    }
    if (mode() != RecordMode::New && isSystemRow(*ds)) {
        ShowErrorMsg(tr("系统默认，不能修改"), this);
        return false;
    }
    // Stops at the first empty field, so the order of the list decides which message the user
    // sees.
    for (const Required &r : std::as_const(m_required)) {
        if (!text(r.field).isEmpty())
            continue;
        ShowHintMsg(r.message, this);
        if (r.focus)
            focusField(r.field);
        return false;
    }
    return true;
}

void MasterEditor::beforeSave(DataSet &ds)
{
    for (QCheckBox *k : std::as_const(m_flags)) {
        const QString field = binder()->fieldOf(k);
        if (ds.hasField(field) && ds.isNull(field))
            ds.setValue(field, 0);
    }
    // Works on a copy, so the picker and key list fields are not added to m_nullWhenEmpty again at
    // each save.
    QStringList empties = m_nullWhenEmpty;
    for (const Picker &p : std::as_const(m_pickers))
        empties << p.field;
    for (const KeyedList &l : std::as_const(m_keyLists))
        empties << l.field;
    for (const QString &field : std::as_const(empties)) {
        // A text of blanks only, such as two spaces, becomes null as well; values that are already
        // null are not written again.
        if (ds.hasField(field) && !ds.isNull(field) && ds.value(field).toString().trimmed().isEmpty())
            ds.setValue(field, QVariant());
    }
}

void MasterEditor::SaveRecord()
{
    DataSet *ds = dtsBaseInfo();
    if (ds->isActive() && ds->isEmpty())
        ds->append();
    beforeSave(*ds);
    // The mode is read once up front because intEdit changes below, while the log text still has
    // to tell a new row from a changed one.
    const RecordMode m = mode();
    const RecordSaveResult r = SaveEditorRecord(connection(), *ds, strTableName, strTableKey, m,
                                                balanceRuleOf(strTableName),
                                                [this](const QString &key) { moreSaveSteps(key); });
    // Reached only when the write did not throw. After a failed insert the key and the mode stay
    // as they were and the next try inserts again; after a successful one the editor is in edit
    // mode, so saving again updates the same row.
    strKeyValue = r.key;
    if (m == RecordMode::New)
        intEdit = int(RecordMode::Edit);
    m_untouched = false;
    emit baseInfoSaved();
    WriteUserLog((m == RecordMode::New ? tr("新增完毕") : tr("修改完毕")) + ModuleCName());
}

void MasterEditor::useOwnSave(bool showSuccess)
{
    m_ownSave = true;
    m_ownSaveSuccess = showSuccess;
    // Removes every slot on the button's click, so a click saves once. Calling this method twice
    // still leaves a single connection.
    disconnect(suibtSave(), &QPushButton::clicked, nullptr, nullptr);
    connect(suibtSave(), &QPushButton::clicked, this, &MasterEditor::ownSaveClick);
}

void MasterEditor::ownSaveClick()
{
    // F5 comes here without passing through the button, so a disabled button has to be checked
    // explicitly.
    if (!suibtSave()->isEnabled() || !ValidateRecord())
        return;
    try {
        SaveRecord();
    } catch (const DbError &e) {
        DataSet *ds = dtsBaseInfo();
        // After a failed write the row is put back into editing if it has left that state, so the
        // user can correct it and save again.
        if (ds->isActive() && !ds->isEmpty() && !ds->isEditing())
            ds->edit();
        ShowErrorMsg(saveFailureText() + QLatin1Char('\n') + e.reason(), this);
        focusField(m_codeField);
        return;
    } catch (const DataSetError &e) {
        ShowErrorMsg(saveFailureText() + QLatin1Char('\n') + e.message(), this);
        return;
    }
    if (m_ownSaveSuccess)
        ShowHintMsg(tr("保存成功"), this);
}

bool MasterEditor::FormKeyDown(QKeyEvent *event)
{
    // F5 is taken only when the editor has its own save; otherwise the key goes on to the base
    // class.
    if (m_ownSave && event->key() == Qt::Key_F5) {
        ownSaveClick();
        return true;
    }
    // Enter in a read-only type or person field opens its picker, as its
    // button does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isViewMode()) {
        QWidget *f = focusWidget();
        for (const Picker &p : std::as_const(m_pickers)) {
            if (p.edit && p.edit == f) {
                const QString field = p.field;
                pick(field);
                return true;
            }
        }
    }
    return TfrmRootSet::FormKeyDown(event);
}

void MasterEditor::AfterAddData()
{
    DataSet *ds = dtsBaseInfo();
    if (ds->isActive() && !ds->isEmpty())
        for (const QString &field : std::as_const(m_emptiedOnContinue))
            if (ds->hasField(field) && !ds->isNull(field))
                ds->setValue(field, QVariant());
    // The resets run under m_loading so that they do not refresh the controls one by one; the
    // single refresh below shows the finished copy.
    m_loading = true;
    ResetCopiedFields(*ds);
    m_loading = false;
    refreshOwnControls();
    focusField(m_codeField);
}

} // namespace tolvex
