#pragma once

#include "masterdata/ui/MasterList.h"

namespace tolvex {

// The goods list: goods by type, its own delete (components, auxiliary
// codes and empty stock rows go with the goods), the export that also writes
// the auxiliary bar codes, and their import from a spreadsheet.
class TfrmGoodsInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmGoodsInfo(QWidget *parent = nullptr);

    void deleteGoods();
    void exportGoods();
    void importAuxBarCodes();

protected:
    QString askExportFileName() override;
    // The workbook to import; empty to cancel.
    virtual QString askImportFile();

private:
    QString m_lastExportName;
};

} // namespace tolvex
