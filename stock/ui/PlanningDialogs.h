#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

#include <QList>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;
struct GridColumn;

// A grid of in-memory rows for the planning dialogs: a double click on a row
// ticks or unticks its "选择" (btSelect).
class PlanningPickGrid
{
public:
    PlanningPickGrid(QWidget *owner, const QList<GridColumn> &columns);
    DataSet &rows() { return *m_rows; }
    DataGrid *grid() const { return m_grid; }
    void toggle(int row);
    void tickAll(bool ticked);
    bool ticked(int row) const;

private:
    DataSet *m_rows = nullptr;
    DataSetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
};

// "销售订单转生产主计划单": chosen sales-order lines become master production
// plans, one per line.
class TfrmAutoCreatePlan : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmAutoCreatePlan(QWidget *parent = nullptr);
    ~TfrmAutoCreatePlan() override;

    PlanningPickGrid &lines() { return *m_lines; }
    QDateEdit *beginDate() const { return m_begin; }
    QDateEdit *endDate() const { return m_end; }
    QLineEdit *orderNo() const { return m_orderNo; }
    QLineEdit *goodsCode() const { return m_goodsCode; }
    // "查询".
    void btnQueryClick();
    // "转成主生产计划单".
    void btnCreateClick();

protected:
    void IniForm() override;

private:
    void runQuery();

    PlanningPickGrid *m_lines = nullptr;
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    QLineEdit *m_orderNo = nullptr;
    QLineEdit *m_goodsCode = nullptr;
};

// "MRP运算": chosen production plans become the requirement lines of a
// numbered MRP run.
class TfrmMRPCalculate : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmMRPCalculate(QWidget *parent = nullptr);
    ~TfrmMRPCalculate() override;

    PlanningPickGrid &plans() { return *m_plans; }
    QLabel *runNumber() const { return m_number; }
    // "运  算".
    void btnRunClick();

protected:
    void IniForm() override;

private:
    PlanningPickGrid *m_plans = nullptr;
    QLabel *m_number = nullptr;
};

} // namespace tolvex

namespace tolvex {
// Registers the production-planning dialogs.
void registerPlanningWindows();
} // namespace tolvex
