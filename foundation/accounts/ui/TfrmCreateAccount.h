#pragma once

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace tolvex {

class Connection;
class TfrmProgressForm;

// "帐套选项": page 0 creates an account set (from a template, or on the
// embedded server by adopting a database file), page 1 edits the options of
// one catalogue row.
class TfrmCreateAccount : public QDialog
{
    Q_OBJECT
public:
    // Works on `catalogue`; without one, on the program's catalogue connection.
    explicit TfrmCreateAccount(QWidget *parent = nullptr, Connection *catalogue = nullptr);
    ~TfrmCreateAccount() override;

    void setPageIndex(int index);
    int pageIndex() const;

    // The validation of page 0 (names trimmed by the caller); shows the
    // refusal and focuses the edit.
    bool CheckAccount(const QString &strAccountName, const QString &stDBName);
    // Page 1: loads the options of the row of the open account set.
    void IniForm();
    // Page 1 on any row.
    void openOptions(int accountNo);
    int optionsAccountNo() const { return m_accountNo; }

    // The names of the account set created by this dialog; empty when none.
    QString AccountName;
    QString DBName;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildPage0();
    void buildPage1();
    void suibtNextClick();
    void suibtSaveClick();
    void posFlagToggled(bool on);
    void updateOrderNoVisibility();
    Connection &catalogue();

    Connection *m_catalogue;
    QStackedWidget *m_pages;
    // Page 0
    QLineEdit *m_accountName;
    QLineEdit *m_dbName;
    QRadioButton *m_empty;
    QRadioButton *m_demo;
    QCheckBox *m_attach;
    // Page 1
    int m_accountNo = 0;
    bool m_loading = false;
    QComboBox *m_storeType;
    QComboBox *m_billType;
    QLabel *m_orderNoLabel;
    QSpinBox *m_orderNo;
    QCheckBox *m_minusStorage;
    QCheckBox *m_underCostSale;
    QCheckBox *m_printPreview;
    QCheckBox *m_birthAlarm;
    QCheckBox *m_useOA;
    QCheckBox *m_posFlag;
    QSpinBox *m_birthDays;
    QButtonGroup *m_saleType;
    QDoubleSpinBox *m_cPriceY;
    QButtonGroup *m_buyType;
    QDoubleSpinBox *m_cPriceX;
};

} // namespace tolvex
