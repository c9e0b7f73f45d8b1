#pragma once

#include "masterdata/GoodsRules.h"
#include "masterdata/ui/MasterEditor.h"

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tolvex {

class DataGrid;
class DataSetModel;

// Asks for one auxiliary bar code and its unit, or shows one read-only.
class TfrmBarCodeInPut : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmBarCodeInPut(QWidget *parent = nullptr);

    QString strBarCode;   // in and out; empty out when cancelled
    int intBarType = 0;   // 0 base unit, 1 small unit, 2 big unit
    bool blnEdit = true;  // false: display only

    QLineEdit *edtBarCode() const { return m_code; }
    QRadioButton *unitButton(int unit) const;
    QPushButton *btOk() const { return m_ok; }

    void IniForm() override;
    void btOkClick();
    void btCancelClick();
    bool FormKeyDown(QKeyEvent *event) override;

private:
    QLineEdit *m_code;
    QButtonGroup *m_units;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The goods editor: the goods row on its pages, its auxiliary bar codes, its
// components (for goods made of components), its picture and its stock in
// every store; codes, components and picture are kept here until the save
// writes them with the row in one transaction.
class TfrmGoodsEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmGoodsEdit(QWidget *parent = nullptr);

    // ---- what the editor holds ----------------------------------------------
    QList<AuxBarCode> auxBarCodes() const { return m_codes; }
    QList<GoodsComponent> components() const { return m_components; }
    QByteArray picture() const { return m_picture; }

    QTabWidget *pgcGoods() const { return m_tabs; }
    QTableWidget *grdBarCode() const { return m_codeGrid; }
    QTableWidget *grdCombine() const { return m_componentGrid; }
    QComboBox *cmbSalesType() const { return m_salesType; }
    QLineEdit *edtCostPrice() const { return m_costPrice; }
    DataSet *dtsStock() const { return m_stock; }
    QLabel *imgPicture() const { return m_image; }

    void IniForm() override;
    void SaveRecord() override;

    // ---- operations -----------------------------------------------------------
    // "新增[F7]", "删除[F8]" and a double click on a code.
    void addBarCode();
    void deleteBarCode();
    void showBarCode(int row);
    // The component picker of the code column.
    void pickComponents(const QString &text = QString());
    // Fills the current component line from a goods (the message of the goods
    // multi-select dialog lands here).
    void AddCombineGoods(const QString &goodsNo);
    void deleteComponentLine();
    void addPicture();
    void deletePicture();
    // Enter in the bar-code or goods-code field.
    void LookupSysGoods(const QString &text);

protected:
    bool ValidateRecord() override;
    void AfterAddData() override;
    void initNewRow(DataSet &ds) override;
    void refreshOwnControls() override;
    bool FormKeyDown(QKeyEvent *event) override;
    // The bar-code dialog and the picture file; tests replace them.
    virtual int runBarCodeInput(TfrmBarCodeInPut &dialog);
    virtual QString askPictureFile();

private:
    void loadAttachments();
    void showCodes();
    void showComponents();
    void showPicture();
    void readComponentGrid();
    void applySalesType(int index);

    QTabWidget *m_tabs;
    QWidget *m_componentPage;
    QTableWidget *m_codeGrid;
    QTableWidget *m_componentGrid;
    QComboBox *m_brand;
    QComboBox *m_salesType;
    QLineEdit *m_costPrice;
    QLineEdit *m_salesQty;
    QList<QDateTimeEdit *> m_salesDates;
    QLabel *m_image;
    DataSet *m_stock;
    DataSetModel *m_stockModel;
    DataGrid *m_stockGrid;
    QList<AuxBarCode> m_codes;
    QList<GoodsComponent> m_components;
    int m_componentRow = -1;
    QByteArray m_picture;
    bool m_pictureChanged = false;
    bool m_costVisible = false;
    bool m_showingComponents = false;
};

} // namespace tolvex
