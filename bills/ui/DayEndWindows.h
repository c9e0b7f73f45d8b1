#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvex {

class DataGrid;
class DataSet;
class DataSetModel;

// "零售日结": the retail day-end and the check of the pending till data.
class TfrmQTDaySale_Total : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmQTDaySale_Total(QWidget *parent = nullptr);

    QProgressBar *pgbBackup() const { return m_progress; }

    // The posting ("零售数据日结") and the check ("零售数据检查").
    void suiButton1Click();
    void suiButton2Click();

private:
    void setProgress(int value);

    QPushButton *m_post = nullptr;
    QPushButton *m_check = nullptr;
    QProgressBar *m_progress = nullptr;
};

// "零售数据检查": the goods the pending till sales would drive below zero.
class TfrmQTSaleCheck : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmQTSaleCheck(QWidget *parent = nullptr);
    ~TfrmQTSaleCheck() override;

    DataSet *dtsQTSaleCheck() const { return m_data; }
    DataGrid *DBGridEh1() const { return m_grid; }
    // "导 出": the rows into a spreadsheet chosen in a save dialog.
    void suiButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    DataSet *m_data = nullptr;
    DataSetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
};

void registerDayEndWindows();

} // namespace tolvex
