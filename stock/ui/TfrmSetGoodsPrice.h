#pragma once

#include "foundation/forms/ui/TfrmRootMDI.h"

class QLineEdit;
class QPushButton;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// "设置商品价格": the goods rows found by code and name, edited in the grid
// and written back by "保 存". Operators without the edit right only look;
// without "CostPriceView" the cost columns are masked and locked.
class TfrmSetGoodsPrice : public TfrmRootMDI
{
    Q_OBJECT
public:
    explicit TfrmSetGoodsPrice(QWidget *parent = nullptr);
    ~TfrmSetGoodsPrice() override;

    DataSet *dtsMain() const { return m_rows; }
    DataGrid *dbgMain() const { return m_grid; }
    QLineEdit *edtGoodsCode() const { return m_code; }
    QLineEdit *edtGoodsName() const { return m_name; }
    // "查 询".
    void bQueryClick();
    // "保 存".
    void tbCClick();

    void IniForm() override;

private:
    void applyRights();

    DataSet *m_rows = nullptr;
    DataSetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_save = nullptr;
    bool m_mayEdit = false;
    bool m_mayCost = false;
};

} // namespace tolvex
