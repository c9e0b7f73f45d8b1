#pragma once

#include "masterdata/TillMasterRules.h"
#include "masterdata/ui/MasterEditor.h"
#include "masterdata/ui/MasterList.h"

#include "foundation/forms/ui/TfrmRootDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tolvex {

// Opens the record editor `editorClass` (registered with the window
// registry) for a new row of `table`, as the "新增" buttons beside a list
// field do.
void openNewRecord(QWidget *parent, const QString &editorClass, const QString &table, const QString &keyColumn,
                   const QString &namedSql);

// Shop editor "零售店资料编辑".
class TfrmShopInfoEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmShopInfoEdit(QWidget *parent = nullptr);
    QComboBox *cmbStore = nullptr;
    QPushButton *btnNewStore = nullptr;
    QCheckBox *chkIsRegist = nullptr;
    void IniForm() override;
    void newStore();

protected:
    bool ValidateRecord() override;
    void AfterAddData() override;
    QString saveFailureText() const override;

private:
    void loadStores();
};

// Counter-group editor "柜组资料编辑".
class TfrmShopTemEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmShopTemEdit(QWidget *parent = nullptr);
    QComboBox *cmbShop = nullptr;
    void IniForm() override;

protected:
    bool ValidateRecord() override;
    void AfterAddData() override;
    QString saveFailureText() const override;
};

// Cashier editor "收银员资料编辑" with the 20 right boxes.
class TfrmCashierEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmCashierEdit(QWidget *parent = nullptr);
    QComboBox *cmbShop = nullptr;
    QPushButton *btnNewShop = nullptr;
    QLineEdit *edtPassword = nullptr;
    QGroupBox *grpRights = nullptr;
    QList<QCheckBox *> rightBoxes; // in the order of cashierRightBoxes()
    void IniForm() override;
    void selectAllRights(bool on);
    QList<int> tickedRights() const;
    void newShop();

protected:
    bool ValidateRecord() override;
    void AfterAddData() override;
    QString saveFailureText() const override;
    void initNewRow(DataSet &ds) override;
    void beforeSave(DataSet &ds) override;
    void moreSaveSteps(const QString &key) override;

private:
    void loadShops();
    void loadRights();
};

// The lists.
class TfrmShopInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmShopInfo(QWidget *parent = nullptr);
};

class TfrmShopTemInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmShopTemInfo(QWidget *parent = nullptr);
};

// The cashier list deletes a cashier together with its rights.
class TfrmCashierInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmCashierInfo(QWidget *parent = nullptr);

protected:
    void DeleteRecord(const QVariant &key) override;
};

// Till settings "零售店设置": the one QTSysSet row the tills copy.
class TfrmSHOPSysSet : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSHOPSysSet(QWidget *parent = nullptr);
    QLineEdit *edtHeader = nullptr;
    QLineEdit *edtHeaderExplain = nullptr;
    QLineEdit *edtFooter = nullptr;
    QLineEdit *edtFooterExplain = nullptr;
    QComboBox *cmbPrintContent = nullptr;
    QCheckBox *chkPrintDiscount = nullptr;
    QCheckBox *chkPrintCardNo = nullptr;
    QCheckBox *chkPrintOrderNo = nullptr;
    QCheckBox *chkPrintDisAmount = nullptr;
    QCheckBox *chkPrintPOSEmployee = nullptr;
    QLineEdit *edtAmountPoint = nullptr;
    QLineEdit *edtPerJFAmount = nullptr;
    QCheckBox *chkSPNotDiscount = nullptr;
    QCheckBox *chkVIPNotDiscount = nullptr;
    QCheckBox *chkVoucher = nullptr;

    void IniForm() override;
    // "保存": false (window open) on a refused value or a failed write.
    bool save();

private:
    TillSettingsRow m_row;
};

void registerTillMasterWindows();

} // namespace tolvex
