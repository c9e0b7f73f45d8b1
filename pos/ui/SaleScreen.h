#pragma once

#include "pos/GoodsEntry.h"
#include "pos/LaybyRules.h"
#include "pos/PaymentRules.h"
#include "pos/SaleBill.h"
#include "pos/ui/TillForms.h"

#include <QTableWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QTimer;

namespace tolvex::pos {

class TfrmDoubelScreen;

// The goods picker "选择商品".
class TfrmSelectGoods : public TfrmRootDialog
{
    Q_OBJECT
public:
    TfrmSelectGoods(const QList<GoodsRow> &rows, QWidget *parent = nullptr);
    bool blnSelectGoods = false;
    int chosen = -1;
    QTableWidget *grid = nullptr;
    void choose();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// The held-bill picker "选择挂单".
class TfrmHaltSaleOrder : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmHaltSaleOrder(QWidget *parent = nullptr);
    bool blnSave = false;
    QString strHalOrderNo;
    QTableWidget *orders = nullptr;
    QTableWidget *lines = nullptr;
    void choose();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showLines();
};

// The payment window "Gathering".
class TfrmQTXSPay : public TfrmRootDialog
{
    Q_OBJECT
public:
    TfrmQTXSPay(SaleBill &bill, const Decimal &cardPayAmount, const Decimal &cashAmount, QWidget *parent = nullptr);
    bool blnFinish = false;
    QLineEdit *edtDue = nullptr;
    QLineEdit *edtReceived = nullptr;
    QLineEdit *edtChange = nullptr;
    // Lay-by modes: the amount paid now, the pick-up tick and the panel.
    QLineEdit *edtPayNow = nullptr;
    QCheckBox *chkPickUp = nullptr;
    QWidget *laybyPanel = nullptr;
    PaymentModel model;
    void ok();
    // Switches to the lay-by layout (modes 1 and 2).
    void showLayby(Layby *layby, int mode, const Decimal &goodsTotal);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void refresh();
    bool m_updating = false;
    bool m_payNowEnter = false;
    QLabel *m_dueCaption = nullptr;
    QLabel *m_payNowCaption = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_deposit = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_customer = nullptr;
};

// The sale screen "前台销售".
class TfrmQTSale : public TfrmRootFullSreen
{
    Q_OBJECT
public:
    explicit TfrmQTSale(QWidget *parent = nullptr);
    ~TfrmQTSale() override;

    SaleBill bill;
    QTableWidget *grid = nullptr;
    QLineEdit *edtGoods = nullptr;
    QLineEdit *edtDiscount = nullptr;
    QLabel *lblOrderNo = nullptr;
    QLabel *lblEmployee = nullptr;
    QLabel *lblCard = nullptr;
    QLabel *lblMode = nullptr;
    QLabel *lblCardMode = nullptr;
    QLabel *lblTotalQty = nullptr;
    QLabel *lblTotalAmount = nullptr;
    QLabel *lblLastDue = nullptr;
    QLabel *lblLastReceived = nullptr;
    QLabel *lblLastChange = nullptr;
    QLabel *lblShop = nullptr;
    QLabel *lblCashier = nullptr;
    QLabel *lblClock = nullptr;
    // The lay-by upload's last failure, until an upload succeeds.
    QLabel *lblUploadStatus = nullptr;
    // The lay-by of the lay-by modes (dtsLaybyMain and dtsLaybyDetail).
    Layby layby;
    bool cardRateMarked = false;
    // Whether the focus belongs to the goods field (else to the line grid).
    bool blnGoodsFocus = true;

    // The screen's keys; true when the key is one of them.
    bool dispatchKey(int key, Qt::KeyboardModifiers modifiers);
    void enterGoods();
    void newBill();
    void pay();
    void showBill();
    // Ctrl+L and Ctrl+H.
    void newLayby();
    void selectLayby();
    // Copies the pending lay-bys to the server (online); a failure stays on
    // the status line until an upload succeeds.
    void uploadLaybys();
    // Ctrl+D: a new customer screen on the second monitor.
    void openSecondScreen();
    std::unique_ptr<TfrmDoubelScreen> secondScreen;

    // Asks a number ("商品数量" / "数量" and the like); tests replace it.
    std::function<std::optional<Decimal>(const QString &caption, const QString &label)> askNumber;
    // Asks a text (memo, assistant code); tests replace it.
    std::function<std::optional<QString>(const QString &caption, const QString &label)> askText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    // Runs an action; a lost server connection switches the till offline.
    // False when the action failed.
    bool guarded(const std::function<void()> &action);
    bool runKey(int key, Qt::KeyboardModifiers modifiers);
    void checkDiscountField();
    void setQuantity();
    void setPrice();
    void setLineDiscount();
    void gift();
    void deleteLine();
    void discardBill();
    void hold();
    void resume();
    void memo();
    void takeCash();
    void returnLine();
    void upload();
    void download();
    void switchMode();
    void changeCashier();
    void salesAssistant();
    void wholeDiscount();
    void selectCard();
    void showMode();
    // Gives the focus back to where it belongs after a key's action.
    void restoreFocus();
    void designReceipt();
    bool m_refused = false;
    bool m_showingBill = false;
    QTimer *m_clock = nullptr;
};

// Registers the sale screen's dialogs with the goods-entry picker.
void installSaleScreenHooks();

} // namespace tolvex::pos
