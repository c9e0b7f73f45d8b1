#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;
class PlanningPickGrid;

// "需求整合查询": one goods' projected stock by day, week or month and the
// dated rows behind it.
class TfrmQrySCRequery : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmQrySCRequery(QWidget *parent = nullptr);

    // Which rows to show: 1 the confirmed rows, 0 the rows of this
    // connection's latest run.
    int intIsZhenghe = 1;
    // Run the query as soon as the window shows.
    bool blnClick = false;

    QLineEdit *goodsName() const { return m_name; }
    QLineEdit *goodsCode() const { return m_code; }
    QComboBox *calendar() const { return m_calendar; }
    DataSet &projected() { return *m_projected; }
    DataSet &detail() { return *m_detail; }
    // "查 询".
    void btnQueryClick();

protected:
    void IniForm() override;

private:
    // "......." beside the goods name: the goods select dialog.
    void btnSelectGoodsClick();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    QComboBox *m_calendar = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_safety = nullptr;
    QLabel *m_planDate = nullptr;
    QCheckBox *m_isSafe = nullptr;
    DataSet *m_projected = nullptr;
    DataSet *m_detail = nullptr;
};

// "销售订单需求整合": the wizard that balances the chosen sales-order lines'
// goods and turns the suggested production into master production plans.
class TfrmSCSOmrpBala : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSCSOmrpBala(QWidget *parent = nullptr);
    ~TfrmSCSOmrpBala() override;

    PlanningPickGrid &lines() { return *m_lines; }
    DataSet &suggestions() { return *m_suggestions; }
    QCheckBox *considerSafety() const { return m_safety; }
    int page() const;
    // "下一步" of page 1: the balance run.
    void btnRunClick();
    // "确  认" of page 3.
    void btnConfirmClick();

protected:
    void IniForm() override;

private:
    PlanningPickGrid *m_lines = nullptr;
    DataSet *m_suggestions = nullptr;
    DataSetModel *m_suggestionModel = nullptr;
    DataGrid *m_suggestionGrid = nullptr;
    QCheckBox *m_safety = nullptr;
    QStackedWidget *m_pages = nullptr;
};

} // namespace tolvex
