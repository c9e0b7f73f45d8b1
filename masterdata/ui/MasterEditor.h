#pragma once

#include "foundation/forms/ui/TfrmRootSet.h"
#include "masterdata/BaseEditorRules.h"
#include "masterdata/TypeTreeRules.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tolvex {

// Lays out label and control pairs on a page, `columns` pairs to a row.
class FormBuilder
{
public:
    FormBuilder(QWidget *page, int columns = 2);
    QWidget *page() const { return m_page; }
    // Adds a control with its label; `span` pairs wide.
    void add(const QString &label, QWidget *control, int span = 1);
    // Adds a control without a label (check boxes).
    void addBare(QWidget *control, int span = 1);
    void newRow();
    void addStretch();

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    int m_columns;
    int m_row = 0;
    int m_col = 0;
};

// A combo box whose items carry keys: shows a name, writes the key of the
// chosen item into a field of the editor's row.
struct KeyedList
{
    QComboBox *combo = nullptr;
    QString field;
};

// The base of the master-data record editors: builds the form from bound
// controls, proposes codes, checks required values in their order, saves
// the row (with a balance beside its opening amount, in one transaction),
// and starts continued entry without the figures a copy must not carry.
class MasterEditor : public TfrmRootSet
{
    Q_OBJECT
public:
    MasterEditor(QWidget *parent, const QString &objectName, const QString &caption);

    // ---- controls -----------------------------------------------------------
    QLineEdit *addText(FormBuilder &f, const QString &label, const QString &field, int span = 1);
    QLineEdit *addNumber(FormBuilder &f, const QString &label, const QString &field);
    // A list of stored texts, each shown by its label (`labelOf`), storing the text itself.
    QComboBox *addStoredTextList(FormBuilder &f, const QString &label, const QString &field, const QStringList &codes,
                                 const std::function<QString(const QString &)> &labelOf);
    // Writes the position of the chosen item (from `first`).
    QComboBox *addIndexList(FormBuilder &f, const QString &label, const QString &field, const QStringList &items,
                            int first = 0);
    // Items from a statement's key and name columns.
    QComboBox *addKeyList(FormBuilder &f, const QString &label, const QString &field);
    QCheckBox *addFlag(FormBuilder &f, const QString &text, const QString &field);
    QDateEdit *addDate(FormBuilder &f, const QString &label, const QString &field);
    // A time of day (hours and minutes) kept in a date-and-time field; it
    // can stay empty.
    QTimeEdit *addTime(FormBuilder &f, const QString &label, const QString &field);
    QPlainTextEdit *addMemo(FormBuilder &f, const QString &label, const QString &field, int span = 2);
    // A read-only name with a "......." button that picks a type of the tree;
    // the type's key goes to `field`, its name to `nameField` of the row.
    QLineEdit *addTypePicker(FormBuilder &f, const QString &label, const QString &field, const QString &nameField,
                             TypeTreeKind kind);
    // The same for an employee, through the employee look-up with `condition`.
    QLineEdit *addEmployeePicker(FormBuilder &f, const QString &label, const QString &field,
                                 const QString &nameField, const QString &condition);

    // Fills a keyed list from a statement (key column first, name second).
    void fillKeyList(QComboBox *combo, const QString &sql, const QVariantMap &params = {}, bool withEmpty = true);

    // ---- rules --------------------------------------------------------------
    struct Required
    {
        QString field;
        QString message;
        bool focus = true;
    };
    // The code field proposed by GetNextCode when empty at save (width 0: none).
    void setAutoCode(const QString &field, int width);
    void setRequired(const QList<Required> &required) { m_required = required; }
    QString codeField() const { return m_codeField; }

    void IniForm() override;
    void SaveRecord() override;

    // The save button runs ownSaveClick instead of the record editor's:
    // `showSuccess` tells "保存成功"; the editor stays open either way.
    void useOwnSave(bool showSuccess);
    void ownSaveClick();
    bool FormKeyDown(QKeyEvent *event) override;

    // The picker buttons, for tests.
    QPushButton *pickerButton(const QString &field) const;
    // Runs the picker of a field as its button does.
    void pick(const QString &field);

protected:
    bool ValidateRecord() override;
    void AfterAddData() override;
    bool FormCloseQuery() override;

    // Values a new row starts with (type preset included by the base).
    virtual void initNewRow(DataSet &ds);
    // Changes of the row just before it is written (null flags to 0, empty
    // references to null).
    virtual void beforeSave(DataSet &ds);
    // Further statements of the save, inside its transaction.
    virtual void moreSaveSteps(const QString &key) { Q_UNUSED(key); }
    // Loads the controls that are not bound through the binder.
    virtual void refreshOwnControls();
    bool isViewMode() const { return intEdit == int(RecordMode::View); }
    RecordMode mode() const { return RecordMode(intEdit); }
    void focusField(const QString &field);
    // The fields kept as null rather than empty text.
    void setNullWhenEmpty(const QStringList &fields) { m_nullWhenEmpty = fields; }
    // The fields a continued entry empties on the copy of the saved row.
    void setEmptiedOnContinue(const QStringList &fields) { m_emptiedOnContinue = fields; }

private:
    struct Picker
    {
        QString field;
        QString nameField;
        QPointer<QLineEdit> edit;
        QPointer<QPushButton> button;
        std::function<bool(QString &key, QString &name)> choose;
    };
    QLineEdit *addPicker(FormBuilder &f, const QString &label, const QString &field, const QString &nameField,
                         std::function<bool(QString &, QString &)> choose);
    void setRowValue(const QString &field, const QVariant &value);

    QString m_codeField;
    int m_codeWidth = 0;
    QList<Required> m_required;
    QList<Picker> m_pickers;
    QList<KeyedList> m_keyLists;
    struct IndexList
    {
        QComboBox *combo;
        QString field;
        int first;
    };
    QList<IndexList> m_indexLists;
    QList<QCheckBox *> m_flags;
    QStringList m_nullWhenEmpty;
    QStringList m_emptiedOnContinue;
    bool m_untouched = false;
    bool m_ownSave = false;
    bool m_ownSaveSuccess = false;
    bool m_loading = false;
};

} // namespace tolvex
