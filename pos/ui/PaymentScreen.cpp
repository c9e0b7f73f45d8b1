/*
 * Runs the payment dialog on top of a PaymentModel, which holds the amounts and decides whether
 * the bill can be settled. Typed text, on-screen pad keys and function keys are passed to the
 * model, and refresh() then copies the model's texts back into the boxes. The constructor builds
 * the controls for both layouts and hides the lay-by ones; showLayby() must be called to reveal
 * them. ok() asks the model to settle, and only a finished settlement sets blnFinish and accepts
 * the dialog.
 */
#include "pos/ui/SaleScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tolvex::pos {

TfrmQTXSPay::TfrmQTXSPay(SaleBill &bill, const Decimal &cardPayAmount, const Decimal &cashAmount, QWidget *parent)
    : TfrmRootDialog(parent), model(bill, cardPayAmount, cashAmount)
{
    setObjectName(QStringLiteral("frmQTXSPay"));
    setWindowTitle(tr("Gathering"));
    auto *grid = new QGridLayout(this);
    QFont big = font();
    big.setPointSize(20);
    // Puts the caption in column 0 and the box across columns 1 to 3 of the given row. Only the
    // box is returned, so a caption needed later is fetched back from the grid by its position.
    auto field = [&](const QString &caption, int row, const char *name) {
        auto *l = new QLabel(caption);
        l->setFont(big);
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setFont(big);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1, 1, 3);
        return e;
    };
    edtDue = field(tr("应收款:"), 0, "edtDue");
    m_dueCaption = qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget());
    edtDue->setReadOnly(true);
    edtReceived = field(tr("实收款:"), 1, "edtReceived");
    edtChange = field(tr("找零:"), 2, "edtChange");
    edtChange->setReadOnly(true);
    // Read once here; refresh() does not look at it again.
    edtReceived->setReadOnly(model.receivedReadOnly());
    const QStringList pad{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("20"),
                          QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("50"),
                          QStringLiteral("0"), QStringLiteral("."), QStringLiteral("Del"), QStringLiteral("100")};
    // Sixteen keys fill rows 3 to 6, four to a row: "20" has index 7, so it lands in row 3 + 7 / 4
    // = 4, column 7 % 4 = 3. The key is captured by value because the handler runs long after the
    // loop has ended.
    for (int i = 0; i < pad.size(); ++i) {
        const QString key = pad.at(i);
        grid->addWidget(tillButton(key, this, [this, key] {
                            model.press(key);
                            refresh();
                        }),
                        3 + i / 4, i % 4);
    }
    grid->addWidget(new QLabel(tr("银行卡付     [F4]")), 7, 0);
    auto *cardHint = new QLabel(tr("储值卡  [F2]"));
    // This decides only whether the hint is seen; keyPressEvent() hands F2 to the model either
    // way.
    cardHint->setVisible(model.showsCardKey());
    grid->addWidget(cardHint, 7, 1);
    grid->addWidget(new QLabel(tr("抹零      [F5]")), 7, 2);
    auto *okButton = tillButton(tr("确定 [F12]"), this, [this] { ok(); });
    okButton->setObjectName(QStringLiteral("btnOK"));
    grid->addWidget(okButton, 8, 0, 1, 2);
    grid->addWidget(tillButton(tr("取消 [Esc]"), this, [this] { reject(); }), 8, 2, 1, 2);
    connect(edtReceived, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_updating)
            return;
        model.setReceived(t);
        refresh();
    });
    // The lay-by layout's parts, hidden in an ordinary sale.
    edtPayNow = field(tr("应收款:"), 9, "edtPayNow");
    m_payNowCaption = qobject_cast<QLabel *>(grid->itemAtPosition(9, 0)->widget());
    laybyPanel = new QWidget;
    auto *panel = new QGridLayout(laybyPanel);
    panel->addWidget(new QLabel(tr("合计:")), 0, 0);
    panel->addWidget(m_total = new QLabel, 0, 1);
    panel->addWidget(new QLabel(tr("已付款:")), 0, 2);
    panel->addWidget(m_deposit = new QLabel, 0, 3);
    panel->addWidget(new QLabel(tr("余额:")), 0, 4);
    panel->addWidget(m_balance = new QLabel, 0, 5);
    panel->addWidget(m_customer = new QLabel, 1, 0, 1, 6);
    chkPickUp = new QCheckBox(tr("取走"));
    chkPickUp->setObjectName(QStringLiteral("chkPickUp"));
    panel->addWidget(chkPickUp, 2, 0, 1, 2);
    grid->addWidget(laybyPanel, 10, 0, 1, 4);
    // The casts give the list one element type, without which the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(edtPayNow), static_cast<QWidget *>(m_payNowCaption), laybyPanel})
        w->hide();
    connect(edtPayNow, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_updating)
            return;
        model.setPayNow(t);
        refresh();
    });
    // QLineEdit emits returnPressed and then lets the same key event travel on to the dialog. The
    // flag tells keyPressEvent() to swallow that event once; otherwise one Enter would both move
    // the focus and settle the bill.
    connect(edtPayNow, &QLineEdit::returnPressed, this, [this] {
        m_payNowEnter = true;
        edtReceived->setFocus();
    });
    connect(chkPickUp, &QCheckBox::toggled, this, [this](bool on) { model.pickUp = on; });
    bindScreenKeyPad({edtReceived, edtPayNow});
    refresh();
    edtReceived->setFocus();
}

// Switches the dialog to the lay-by layout. The lay-by must not be null, as its header is read
// here. The balance shown is goods total less deposit: 100 with 30 already paid gives 70. The
// model gets the lay-by first, so that the closing refresh() shows its amounts.
void TfrmQTXSPay::showLayby(Layby *layby, int mode, const Decimal &goodsTotal)
{
    model.setLayby(layby, mode, goodsTotal);
    m_dueCaption->setText(tr("余款："));
    m_total->setText(goodsTotal.toString());
    m_deposit->setText(layby->header.Deposit.toString());
    m_balance->setText((goodsTotal - layby->header.Deposit).toString());
    const LaybyHeader &h = layby->header;
    m_customer->setText(tr("顾客:") + h.ClientNo + QStringLiteral("  ") + tr("电话:") + h.CPhone + QStringLiteral("  ")
                        + tr("Email:") + h.CEmail + QStringLiteral("  ") + tr("地址:") + h.CAddress);
    for (QWidget *w : {static_cast<QWidget *>(edtPayNow), static_cast<QWidget *>(m_payNowCaption), laybyPanel})
        w->show();
    refresh();
    edtPayNow->setFocus();
}

void TfrmQTXSPay::refresh()
{
    // While this is set, the edit handlers return at once, so text written from the model is not
    // fed back into it.
    m_updating = true;
    edtDue->setText(model.dueText());
    // Written only when different, because setText() moves the cursor to the end and would disturb
    // someone typing in the middle of the amount.
    if (edtReceived->text() != model.receivedText())
        edtReceived->setText(model.receivedText());
    if (edtPayNow && edtPayNow->text() != model.payNowText())
        edtPayNow->setText(model.payNowText());
    edtChange->setText(model.changeText());
    m_updating = false;
}

void TfrmQTXSPay::ok()
{
    // FilledIn and Refused both keep the dialog open, show the model's amounts and select the
    // received text so that the next typing replaces it. Failed leaves the boxes and the focus as
    // they are.
    switch (model.settle()) {
    case PaymentModel::Settle::FilledIn:
        refresh();
        edtReceived->setFocus();
        edtReceived->selectAll();
        break;
    case PaymentModel::Settle::Refused:
        refresh();
        edtReceived->setFocus();
        edtReceived->selectAll();
        break;
    case PaymentModel::Settle::Failed:
        break;
    case PaymentModel::Settle::Done:
        blnFinish = true;
        accept();
        break;
    }
}

void TfrmQTXSPay::keyPressEvent(QKeyEvent *e)
{
    // Once the bill is settled, a key that reaches the dialog can only close it, so ok() cannot
    // settle a second time from here.
    if (blnFinish) {
        accept();
        return;
    }
    // The modifiers must match exactly, so Ctrl+Alt+Shift+X does not count. The combination is
    // consumed even when there is no lay-by or no print hook.
    if (e->key() == Qt::Key_X && e->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        // The lay-by's text receipt once more.
        if (model.laybyMode() && saleHooks().printLaybyReceipt)
            model.printLaybyReceipt();
        return;
    }
    switch (e->key()) {
    // The function keys return even if the model changed nothing, so they never reach the base
    // dialog.
    case Qt::Key_F2:
        if (model.cardPart())
            refresh();
        return;
    case Qt::Key_F4:
        if (model.bankPart())
            refresh();
        return;
    case Qt::Key_F5:
        if (model.roundOff())
            refresh();
        return;
    case Qt::Key_F12:
        ok();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the amount paid now moves on to the received box.
        if (m_payNowEnter) {
            m_payNowEnter = false;
            return;
        }
        ok();
        return;
    default:
        break;
    }
    TfrmRootDialog::keyPressEvent(e);
}

} // namespace tolvex::pos
