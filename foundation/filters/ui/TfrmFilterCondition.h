#pragma once

#include "foundation/filters/FilterCondition.h"
#include "foundation/forms/ui/TfrmRootDialog.h"
#include "platform/db/Dialect.h"

#include <QAbstractTableModel>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tolvex {

// The pickers of the filter dialog's button (`TypeValue` 10..22, 25, 26):
// they return the picked key or path code in `realValue` and the text to show
// in `shown`; false when nothing was picked. Installed by the look-up helpers.
using FilterPicker = std::function<bool(int typeValue, QWidget *parent, QString &realValue, QString &shown)>;
void setFilterPicker(FilterPicker picker);
FilterPicker filterPicker();
// Whether a `TypeValue` is entered through the read-only box and its button.
bool isPickedTypeValue(int typeValue);
// Whether the button of a `TypeValue` has a picker (23 and 24 have none).
bool hasPickerFor(int typeValue);

// The condition rows as a table: field caption, operator, shown value, joiner.
class FilterRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit FilterRowsModel(QList<FilterRow> *rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void appendRow(const FilterRow &row);
    void removeRowAt(int row);
    void clearRows();

private:
    QList<FilterRow> *m_rows;
};

// "查找条件设置": the operator builds condition rows (field, comparison,
// value, joiner). The rows belong to the calling window and are edited in
// place, so they stay for the next opening whether the dialog ends with OK or
// Cancel.
class TfrmFilterCondition : public TfrmRootDialog
{
    Q_OBJECT
public:
    enum class ValueEditor { Text, Picked, ValueList, DateRange };

    TfrmFilterCondition(QList<FilterField> fields, QList<FilterRow> *rows, const Dialect &dialect,
                        QWidget *parent = nullptr);

    // The dialog works for the window that opened it.
    void IniOperatorRight() override;

    // Choosing a field: operators and value editor follow its data type and
    // value kind. -1 chooses none.
    void selectField(int index);
    int currentFieldIndex() const;
    ValueEditor valueEditor() const { return m_editor; }

    // The buttons.
    bool addCondition();      // "添  加"; false when refused (a box told why)
    void deleteCondition();   // "删  除"
    void clearConditions();   // "清  空"
    bool confirm();           // "确  定"; false when a mandatory field is missing
    void cancelDialog();      // "取  消"
    void pickValue();         // the button beside the read-only box

    // The results.
    QString strRealValue;
    QString strFilterString;
    QString strFilterExplain;
    bool blnIsOK = false;
    // The condition with its bound values (valid after OK).
    QueryCondition result() const { return m_result; }

    const QList<FilterField> &fields() const { return m_fields; }
    const QList<FilterRow> &rows() const { return *m_rows; }

    QComboBox *cmbFieldName;
    QComboBox *cmbOperator;
    QComboBox *suiComboBox1;
    QLineEdit *edtValue;
    QPushButton *btSelectType;
    QComboBox *cmbValue;
    QWidget *pnlValue;
    QDateEdit *dteStart;
    QDateEdit *dteEnd;
    QPushButton *suitbAdd;
    QPushButton *suitbSave;
    QPushButton *suitbCancel;
    QPushButton *suibtDelete;
    QPushButton *suibtClear;
    QTableView *grdCondition;

private:
    void refuse(const QString &text, const QString &focusName);
    QWidget *controlNamed(const QString &name) const;

    QList<FilterField> m_fields;
    QList<FilterRow> *m_rows;
    Dialect m_dialect;
    FilterRowsModel *m_model;
    ValueEditor m_editor = ValueEditor::Text;
    QueryCondition m_result;
};

} // namespace tolvex
