#pragma once

#include "bills/ui/TfrmRootOrder.h"
#include "foundation/forms/ui/TfrmRootSui.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// "前台零售单": a till bill as the till uploaded it, read only.
class TfrmQTSaleOrder : public TfrmRootOrder
{
    Q_OBJECT
public:
    explicit TfrmQTSaleOrder(QWidget *parent = nullptr);

    QCheckBox *suiDBTotalFlag() const { return m_totalFlag; }

private:
    QCheckBox *m_totalFlag = nullptr;
};

// "前台收银员交接班日志": the cashiers' shifts.
class TfrmQTOnOverLog : public TfrmRootSui
{
    Q_OBJECT
public:
    explicit TfrmQTOnOverLog(QWidget *parent = nullptr);
    ~TfrmQTOnOverLog() override;

    void IniForm() override;
    // "查 询": the filter panel's condition, then the rows again.
    void suiButton1Click();

    DataSet *dtsLog() const { return m_data; }
    DataGrid *gdSystemLog() const { return m_grid; }
    // The panel under the grid with the current row's columns ("RowDetailData").
    QFrame *rowDetailData() const { return m_rowDetail; }
    bool CanPrint() override;
    QList<QPair<QString, const ReportDataSource *>> reportSources() override;
    void ensureDefaultReport() override;

private:
    void fill();
    void buildRowDetail();
    void showRowDetail();

    QDateEdit *m_onBegin, *m_onEnd, *m_overBegin, *m_overEnd;
    QLineEdit *m_shop, *m_cashier;
    DataSet *m_data = nullptr;
    DataSetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QFrame *m_rowDetail = nullptr;
    QList<QPair<QString, QLabel *>> m_rowDetailValues;
    std::unique_ptr<ReportDataSource> m_printSource;
    QString m_sql;
    QVariantMap m_params;
};

void registerTillSaleWindows();

} // namespace tolvex
