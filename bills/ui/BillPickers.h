#pragma once

#include "bills/engine/PickerQuery.h"
#include "foundation/forms/ui/TfrmRootSui.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// The base of the bill pickers: a modal dialog listing stored bills of one
// kind by period, audit status and number, with the lines of the current
// bill below; Select (also Enter and a double click) returns its number.
// Each picker class only names its two named queries.
class TfrmRootSelectOrder : public TfrmRootSui
{
    Q_OBJECT
public:
    TfrmRootSelectOrder(const bills::PickerDescriptor &desc, QWidget *parent = nullptr);

    // The picked bill's number; empty when nothing was picked.
    QString OrderNo() const { return strOrderNo; }
    void setWhere(const bills::PickerCondition &condition) { m_condition = condition; }
    const bills::PickerCondition &where() const { return m_condition; }
    QString ExplainWhere() const { return strwhereExplain; }

    DataSet *dtsMain() const { return m_main; }
    DataSet *dtsDetail() const { return m_detail; }
    QDateEdit *dbtBeginDate() const { return m_begin; }
    QDateEdit *dbtEndDate() const { return m_end; }
    QLineEdit *edtOrderNo() const { return m_number; }
    QComboBox *suicmbStatus() const { return m_status; }

    void IniOperatorRight() override;
    void IniForm() override;
    bool FormKeyDown(QKeyEvent *event) override;

    void btQueryClick();
    void btSelectClick();
    void btAdvancedClick();
    void btExitClick();
    void btExportClick();

protected:
    virtual QString askExportFileName();

private:
    bills::PickerStatus status() const;
    void readLines();
    void openList(const bills::PickerQuery &q);

    const bills::PickerDescriptor &m_desc;
    bills::PickerCondition m_condition;
    QString strOrderNo;
    QString strwhereExplain;
    QString strMSQL;
    QString strDSQL;
    DataSet *m_main;
    DataSet *m_detail;
    DataSetModel *m_mainModel;
    DataSetModel *m_detailModel;
    DataGrid *m_mainGrid;
    DataGrid *m_detailGrid;
    QDateEdit *m_begin;
    QDateEdit *m_end;
    QLineEdit *m_number;
    QComboBox *m_status;
};

// The period boxes of the pickers: a date edit that may be empty (shown
// blank, read as an invalid date), so that an advanced filter can empty them;
// Delete or Backspace over its whole text empties it too.
QDateEdit *newPickerDateEdit(QWidget *parent, const char *objectName);
QDate pickerDate(const QDateEdit *edit);
void clearPickerDate(QDateEdit *edit);

// "导出" of a picker: the grid written to the chosen name (".xlsx" added when
// the name lacks it); a failed write is shown.
void exportPickerGrid(const DataGrid &grid, const QString &chosenName, QWidget *parent);

// The step that runs a picker: by default the dialog; tests install a
// scripted step. Returns the picked number (empty: none).
using BillPickerStep = std::function<QString(const QString &className, const bills::PickerCondition &, QWidget *)>;
BillPickerStep setBillPickerStep(BillPickerStep step);
QString runBillPicker(const QString &className, const bills::PickerCondition &condition, QWidget *parent);

// Registers the picker classes (TfrmSelectBOrder ...) in the window registry.
void registerBillPickers();

} // namespace tolvex
