#pragma once

#include "pos/LaybyRules.h"
#include "pos/ui/TillForms.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTableWidget;

namespace tolvex::pos {

// The new lay-by window "新 Layby": the customer of a new lay-by.
class TfrmLayby : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmLayby(QWidget *parent = nullptr);
    bool blnLaybySaved = false;
    LaybyHeader dtsReturn;
    QLineEdit *edtClient = nullptr;
    QLineEdit *edtPhone = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtAddress = nullptr;
    QLineEdit *edtIdNumber = nullptr;
    QLineEdit *edtMemo = nullptr;
    void save();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QLineEdit *m_orderNo = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_operator = nullptr;
};

// The lay-by picker "选择 Layby": this shop's lay-bys of the local store.
class TfrmSelectlayby : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectlayby(QWidget *parent = nullptr);
    // The chosen number; empty when nothing was chosen.
    QString OrderNo;
    QDateEdit *edtFrom = nullptr;
    QDateEdit *edtTo = nullptr;
    QLineEdit *edtOrderNo = nullptr;
    QTableWidget *orders = nullptr;
    QTableWidget *lines = nullptr;
    void find();
    void choose();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showRows(const RowSet &rows);
    void showLines();
    RowSet m_rows;
};

// The cancellation window "删除 Layby" and the search window "Search
// Layby": lay-bys of the local store, every shop.
class TfrmQryFellBack : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmQryFellBack(QWidget *parent = nullptr);
    QLineEdit *edtClient = nullptr;
    QLineEdit *edtCashier = nullptr;
    QLineEdit *edtEmployee = nullptr;
    QLineEdit *edtIdNumber = nullptr;
    QTableWidget *orders = nullptr;
    QTableWidget *lines = nullptr;
    void find();
    void selectAll(bool on);
    void deleteTicked();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showLines();
    RowSet m_rows;
    bool m_shown = false;
};

// "待处理的Layby收款": the lay-bys whose offline payments an upload held
// back, each paid back ("退款") or taken onto the server's copy as a new
// instalment ("重新收款").
class TfrmHeldLayby : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmHeldLayby(QWidget *parent = nullptr);
    QTableWidget *orders = nullptr;
    void refresh();
    void resolve(HeldLaybyResolution how);

private:
    QList<HeldLaybyChange> m_held;
};

class TfrmSearchLayby : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSearchLayby(QWidget *parent = nullptr);
    QLineEdit *edtClient = nullptr;
    QLineEdit *edtCashier = nullptr;
    QLineEdit *edtEmployee = nullptr;
    QComboBox *cmbState = nullptr;
    QTableWidget *orders = nullptr;
    QTableWidget *lines = nullptr;
    void find(bool withFilters);
    void save();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showLines();
    RowSet m_rows;
    bool m_shown = false;
};

} // namespace tolvex::pos
