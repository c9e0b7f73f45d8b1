#include "pos/ui/cards/CardWindows.h"

#include "pos/CashierRules.h"
#include "pos/QTProAndFunc.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/db/Connection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace tolvex::pos {

namespace {

// Amount boxes take digits, ".", "-", Backspace, Tab and Enter only.
bool amountKeyAllowed(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    const QString t = k->text();
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-');
}

bool isEnterKey(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

QLineEdit *amountBox(const char *name, QObject *filter)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->installEventFilter(filter);
    return e;
}

void selectBox(QLineEdit *box)
{
    box->setFocus();
    box->selectAll();
}

// A box that is empty at Enter becomes "0".
void zeroWhenEmpty(QLineEdit *box)
{
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
}

// Shows a step of an amount dialog: the cash box's new text, the refusal,
// then the box selected (or the button focused) that the step names.
void showPayStep(const PayStep &step, QLineEdit *cash, std::initializer_list<std::pair<PayBox, QWidget *>> boxes)
{
    if (!step.cashText.isEmpty())
        cash->setText(step.cashText);
    if (!step.ok())
        QTShowHintMsg(step.hint);
    QWidget *w = nullptr;
    for (const auto &[box, widget] : boxes)
        if (box == step.focus)
            w = widget;
    if (auto *box = qobject_cast<QLineEdit *>(w))
        selectBox(box);
    else if (w)
        w->setFocus();
}

void showError(const QString &prefix, const std::exception &e)
{
    prompts().message(prefix + errorText(e), QString(), TillPrompts::Icon::Error);
}

// The numeric input window: the number typed, or nullopt when cancelled.
std::optional<Decimal> askNumber(QWidget *parent, const QString &caption, const QString &prompt)
{
    TfrmRootInput input(parent);
    input.setWindowTitle(caption);
    input.lblMsg->setText(prompt);
    input.intDataType = 3;
    input.exec();
    if (!input.blnSave)
        return std::nullopt;
    return Decimal::parse(input.strResult.trimmed());
}

QLabel *valueLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// ---- stored-value card --------------------------------------------------------

TfrmCardPay::TfrmCardPay(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmCardPay"));
    setWindowTitle(tr("储值卡支付"));
    auto *form = new QFormLayout(this);
    m_due = valueLabel("lblDue");
    m_code = valueLabel("lblCode");
    m_discount = valueLabel("lblDiscount");
    lblBalance = valueLabel("lblBalance");
    lblTotal = valueLabel("lblTotal");
    edtCard = amountBox("edtCard", this);
    edtCash = amountBox("edtCash", this);
    form->addRow(tr("应收款："), m_due);
    form->addRow(tr("卡号："), m_code);
    form->addRow(tr("折扣："), m_discount);
    form->addRow(tr("卡余额："), lblBalance);
    form->addRow(tr("本次支付："), edtCard);
    form->addRow(tr("加补现金："), edtCash);
    form->addRow(tr("总计客付："), lblTotal);
    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定"), this, [this] { confirm(); });
    btnCancel = tillButton(tr("取 消"), this, [this] {
        blnOK = false;
        reject();
    });
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    form->addRow(row);
    const auto total = [this] { lblTotal->setText(m_rules ? m_rules->totalText(edtCard->text(), edtCash->text()) : QString()); };
    connect(edtCard, &QLineEdit::textChanged, this, total);
    connect(edtCash, &QLineEdit::textChanged, this, total);
    bindScreenKeyPad({edtCard, edtCash});
}

void TfrmCardPay::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    blnOK = false;
    fltCardAmount = Decimal();
    fltCashAmount = Decimal();
    Decimal balance;
    try {
        if (const std::optional<CardRow> card = FindCard(strCardCode))
            balance = card->amount;
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
    }
    m_rules = std::make_unique<CardPayRules>(fltRealAmount, balance);
    m_due->setText(payText(fltRealAmount));
    m_code->setText(strCardCode);
    m_discount->setText(fltCardDiscount.toString());
    lblBalance->setText(balance.toString());
    edtCard->setText(m_rules->openingCardText());
    edtCash->setText(m_rules->openingCashText());
    selectBox(edtCard);
}

void TfrmCardPay::keyPressEvent(QKeyEvent *e)
{
    // No keys of its own: only the buttons end it (Esc does not close it).
    if (isEnterKey(e) && btnOk->hasFocus()) {
        confirm();
        return;
    }
    e->ignore();
}

bool TfrmCardPay::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || (o != edtCard && o != edtCash))
        return TfrmRootDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (!amountKeyAllowed(k))
        return true;
    if (!isEnterKey(k) || !m_rules)
        return false;
    auto *box = static_cast<QLineEdit *>(o);
    zeroWhenEmpty(box);
    applyStep(box == edtCard ? m_rules->enterCard(edtCard->text())
                             : m_rules->enterCash(edtCard->text(), edtCash->text()));
    return true;
}

void TfrmCardPay::applyStep(const PayStep &step)
{
    showPayStep(step, edtCash, {{PayBox::Card, edtCard}, {PayBox::Cash, edtCash}, {PayBox::Ok, btnOk}});
}

void TfrmCardPay::confirm()
{
    if (!m_rules)
        return;
    const PayStep step = m_rules->confirm(edtCard->text(), edtCash->text());
    if (!step.ok()) {
        applyStep(step);
        return;
    }
    fltCardAmount = m_rules->fltCardAmount;
    fltCashAmount = m_rules->fltCashAmount;
    blnOK = true;
    accept();
}

// ---- bank card and cash voucher -----------------------------------------------

TfrmBankCardPay::TfrmBankCardPay(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmBankCardPay"));
    setWindowTitle(tr("银行卡/现金卷支付"));
    auto *form = new QFormLayout(this);
    m_due = valueLabel("lblDue");
    m_total = valueLabel("lblTotal");
    edtVoucher = amountBox("edtVoucher", this);
    edtBank = amountBox("edtBank", this);
    edtCash = amountBox("edtCash", this);
    btnVoucherNo = tillButton(tr("号码[F6]"), this, [this] { chooseVoucher(); });
    auto *voucherRow = new QHBoxLayout;
    voucherRow->addWidget(edtVoucher);
    voucherRow->addWidget(btnVoucherNo);
    form->addRow(tr("应收款："), m_due);
    form->addRow(tr("现金劵付额："), voucherRow);
    form->addRow(tr("银行卡付额："), edtBank);
    form->addRow(tr("加补现金额："), edtCash);
    form->addRow(tr("总计客付："), m_total);
    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定[F5]"), this, [this] { confirm(); });
    btnCancel = tillButton(tr("取 消[Esc]"), this, [this] { cancel(); });
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    form->addRow(row);
    bindScreenKeyPad({edtVoucher, edtBank, edtCash});
}

void TfrmBankCardPay::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    blnOK = false;
    m_rules = std::make_unique<BankCardPayRules>(fltRealAmount, till().blnVoucherOn);
    // A voucher part brought back from an earlier pass keeps its number, so
    // the amount never stands without the voucher it came from.
    if (fltCardCashAmount.isZero())
        VoucherNo.clear();
    else if (!VoucherNo.isEmpty())
        m_rules->setVoucher(VoucherNo, fltCardCashAmount);
    m_due->setText(payText(fltRealAmount));
    m_total->setText(payText(fltRealAmount));
    edtVoucher->setText(fltCardCashAmount.toString());
    edtBank->setText(fltBankCardAmount.toString());
    edtCash->setText(QStringLiteral("0"));
    const bool vouchers = m_rules->vouchersOn();
    btnVoucherNo->setVisible(vouchers);
    edtVoucher->setReadOnly(vouchers);
    edtVoucher->setEnabled(!vouchers);
    selectBox(edtBank);
}

void TfrmBankCardPay::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        confirm();
        return;
    }
    if (e->key() == Qt::Key_F6) {
        if (btnVoucherNo->isVisible())
            chooseVoucher();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (isEnterKey(e) && btnOk->hasFocus()) {
        confirm();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

bool TfrmBankCardPay::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || (o != edtVoucher && o != edtBank && o != edtCash))
        return TfrmRootDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F6 || k->key() == Qt::Key_Escape)
        return false;
    if (!amountKeyAllowed(k))
        return true;
    if (!isEnterKey(k) || !m_rules)
        return false;
    for (QLineEdit *box : {edtVoucher, edtBank, edtCash})
        zeroWhenEmpty(box);
    if (o == edtVoucher)
        applyStep(m_rules->enterVoucher(edtVoucher->text(), edtBank->text()));
    else if (o == edtBank)
        applyStep(m_rules->enterBank(edtVoucher->text(), edtBank->text()));
    else
        btnOk->setFocus();
    return true;
}

void TfrmBankCardPay::applyStep(const PayStep &step)
{
    // With vouchers on the voucher box is closed: the number button stands for it.
    QWidget *voucher = edtVoucher->isEnabled() ? static_cast<QWidget *>(edtVoucher) : btnVoucherNo;
    showPayStep(step, edtCash,
                {{PayBox::Voucher, voucher}, {PayBox::Bank, edtBank}, {PayBox::Cash, edtCash}, {PayBox::Ok, btnOk}});
}

void TfrmBankCardPay::confirm()
{
    if (!m_rules)
        return;
    const PayStep step = m_rules->confirm(edtVoucher->text(), edtBank->text(), edtCash->text());
    if (!step.ok()) {
        applyStep(step);
        return;
    }
    fltBankCardAmount = m_rules->fltBankCardAmount;
    fltCardCashAmount = m_rules->fltCardCashAmount;
    fltCashAmount = m_rules->fltCashAmount;
    VoucherNo = m_rules->VoucherNo;
    strBankNo = m_rules->strBankNo;
    blnOK = true;
    accept();
}

void TfrmBankCardPay::chooseVoucher()
{
    if (!m_rules || !m_rules->vouchersOn())
        return;
    TfrmVoucherCode w(this);
    w.exec();
    if (w.strVoucherCode.isEmpty())
        return;
    m_rules->setVoucher(w.strVoucherCode, w.fltVoucherAmount);
    VoucherNo = w.strVoucherCode;
    edtVoucher->setText(w.fltVoucherAmount.toString());
}

void TfrmBankCardPay::cancel()
{
    if (m_rules)
        m_rules->cancel();
    VoucherNo.clear();
    blnOK = false;
    reject();
}

// ---- voucher number -----------------------------------------------------------

TfrmVoucherCode::TfrmVoucherCode(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmVoucherCode"));
    setWindowTitle(tr("礼卷号输入"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("礼劵号码")));
    edtCode = new QLineEdit;
    edtCode->setObjectName(QStringLiteral("edtCode"));
    layout->addWidget(edtCode);
    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定"), this, [this] { confirm(); });
    row->addWidget(btnOk);
    row->addWidget(tillButton(tr("取消"), this, [this] {
        strVoucherCode.clear();
        reject();
    }));
    layout->addLayout(row);
    connect(edtCode, &QLineEdit::returnPressed, this, &TfrmVoucherCode::confirm);
    bindScreenKeyPad({edtCode});
}

void TfrmVoucherCode::confirm()
{
    strVoucherCode.clear();
    if (edtCode->text().trimmed().isEmpty()) {
        prompts().message(tr("输入的内容不能为空！"), tr("提示"), TillPrompts::Icon::Information);
        selectBox(edtCode);
        return;
    }
    VoucherFound found;
    try {
        found = findVoucher(edtCode->text());
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    if (!found.ok()) {
        QTShowHintMsg(found.hint);
        selectBox(edtCode);
        return;
    }
    strVoucherCode = found.strVoucherCode;
    fltVoucherAmount = found.fltVoucherAmount;
    accept();
}

// ---- card password windows ------------------------------------------------------

namespace {

// The card's password before it is accepted ("会员/储值卡密码输入").
class TfrmCardPSWInput : public TfrmRootInput
{
public:
    explicit TfrmCardPSWInput(QWidget *parent)
        : TfrmRootInput(parent)
    {
        setObjectName(QStringLiteral("frmCardPSWInput"));
        setWindowTitle(QCoreApplication::translate("tolvex::pos::TfrmSelectCards", "会员/储值卡密码输入"));
        lblMsg->setText(QCoreApplication::translate("tolvex::pos::TfrmSelectCards", "密码："));
        suiEdtInput->setEchoMode(QLineEdit::Password);
        intDataType = 2;
        disconnect(suiEdtInput, &QLineEdit::returnPressed, nullptr, nullptr);
        connect(suiEdtInput, &QLineEdit::returnPressed, this, [this] { check(); });
        for (QPushButton *b : findChildren<QPushButton *>()) {
            if (b->text() == QCoreApplication::translate("tolvex::pos::TfrmRootInput", "确 定")) {
                disconnect(b, &QPushButton::clicked, nullptr, nullptr);
                connect(b, &QPushButton::clicked, this, [this] { check(); });
            }
        }
    }
    QString CardCode;
    bool accepted = false;

    void check()
    {
        try {
            const QString hint = checkCardPasswordHint(CardCode, suiEdtInput->text());
            if (!hint.isEmpty()) {
                QTShowHintMsg(hint);
                suiEdtInput->selectAll();
                suiEdtInput->setFocus();
                return;
            }
        } catch (const std::exception &e) {
            QTShowErrorMsg(errorText(e));
            return;
        }
        accepted = true;
        blnSave = true;
        accept();
    }
};

// "修改卡密码".
class TfrmChangeCardPSW : public TfrmRootDialog
{
public:
    explicit TfrmChangeCardPSW(QWidget *parent, const QString &code)
        : TfrmRootDialog(parent)
        , CarCode(code)
    {
        const auto t = [](const char *s) { return QCoreApplication::translate("tolvex::pos::TfrmSelectCards", s); };
        setObjectName(QStringLiteral("frmChangeCardPSW"));
        setWindowTitle(t("修改卡密码"));
        auto *form = new QFormLayout(this);
        form->addRow(t("卡号："), new QLabel(code));
        for (QLineEdit **e : {&m_old, &m_new, &m_confirm}) {
            *e = new QLineEdit;
            (*e)->setEchoMode(QLineEdit::Password);
        }
        m_old->setObjectName(QStringLiteral("edtOld"));
        m_new->setObjectName(QStringLiteral("edtNew"));
        m_confirm->setObjectName(QStringLiteral("edtConfirm"));
        form->addRow(t("旧密码"), m_old);
        form->addRow(t("新密码"), m_new);
        form->addRow(t("新密码确认"), m_confirm);
        auto *row = new QHBoxLayout;
        row->addWidget(tillButton(t("确定"), this, [this] { confirm(); }));
        row->addWidget(tillButton(t("取消"), this, [this] { reject(); }));
        form->addRow(row);
        bindScreenKeyPad({m_old, m_new, m_confirm});
    }
    QString CarCode;

    void confirm()
    {
        CardPasswordResult r;
        try {
            r = changeCardPassword(CarCode, m_old->text(), m_new->text(), m_confirm->text());
        } catch (const std::exception &e) {
            showError(QCoreApplication::translate("tolvex::pos::TfrmSelectCards", "修改卡密码失败！原因："), e);
            accept();
            return;
        }
        if (r.done()) {
            accept();
            return;
        }
        QTShowHintMsg(r.hint);
        selectBox(r.focus == CardPasswordField::Old ? m_old : m_new);
    }

private:
    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
};

} // namespace

// ---- card choice ----------------------------------------------------------------

TfrmSelectCards::TfrmSelectCards(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectCards"));
    setWindowTitle(tr("选择会员卡/储值卡"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("卡号：")));
    edtCardCode = new QLineEdit;
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    edtCardCode->setPlaceholderText(tr("[F2]"));
    edtCardCode->installEventFilter(this);
    top->addWidget(edtCardCode);
    btnPassword = tillButton(tr("修改密码[F9]"), this, [this] { changePassword(); });
    top->addWidget(btnPassword);
    layout->addLayout(top);

    auto *grid = new QGridLayout;
    const QStringList captions{tr("卡类型："), tr("优惠方式："), tr("持卡人："), tr("发卡人："), tr("发卡日期："),
                               tr("有效日期："), tr("折扣率："),   tr("卡内余额："), tr("积分点：")};
    for (int i = 0; i < captions.size(); ++i) {
        grid->addWidget(new QLabel(captions.at(i)), i / 3, (i % 3) * 2);
        auto *v = valueLabel(QStringLiteral("value%1").arg(i).toLatin1().constData());
        grid->addWidget(v, i / 3, (i % 3) * 2 + 1);
        m_panel << v;
    }
    lblDiscount = m_panel.at(6);
    lblBalance = m_panel.at(7);
    lblPoints = m_panel.at(8);
    layout->addLayout(grid);

    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定[F12]"), this, [this] { confirm(); });
    btnCancel = tillButton(tr("取 消[Esc]"), this, [this] { reject(); });
    btnPoints = tillButton(tr("冲减积分[F4]"), this, [this] { points(); });
    btnTopUp = tillButton(tr("储值卡冲值[F5]"), this, [this] { topUp(); });
    for (QPushButton *b : {btnOk, btnCancel, btnPoints, btnTopUp})
        row->addWidget(b);
    layout->addLayout(row);
    clearPanel();
    bindScreenKeyPad({edtCardCode});
}

void TfrmSelectCards::clearPanel()
{
    for (QLabel *l : m_panel)
        l->clear();
    lblDiscount->setVisible(false);
    lblBalance->setVisible(false);
    btnPoints->setVisible(false);
    btnTopUp->setVisible(false);
}

void TfrmSelectCards::showCard(const CardRow &card)
{
    const CardState &s = this->card;
    const auto date = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); };
    const QStringList values{card.cardType,
                             card.salesType,
                             card.holderName,
                             card.sendOperator,
                             date(card.sendDate),
                             date(card.beginDate),
                             s.fltCardDiscount.toString(),
                             card.amount.toString(),
                             card.pointTotal.toString()};
    for (int i = 0; i < values.size(); ++i)
        m_panel.at(i)->setText(values.at(i));
    lblDiscount->setVisible(true);
    lblBalance->setVisible(s.intCardType == 2);
    btnTopUp->setVisible(s.intCardType == 2);
    btnPoints->setVisible(card.salesType == cardtext::PointsDiscount);
}

void TfrmSelectCards::enterCard()
{
    CardLookup r;
    try {
        r = lookUpCard(edtCardCode->text());
        if (r.ok() && r.needsPassword) {
            TfrmCardPSWInput pw(this);
            pw.CardCode = r.card->cardsCode;
            pw.exec();
            if (!pw.accepted) {
                selectBox(edtCardCode);
                return;
            }
        }
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    if (!r.ok()) {
        QTShowHintMsg(r.hint);
        selectBox(edtCardCode);
        return;
    }
    try {
        this->card = acceptCard(*r.card);
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    showCard(*r.card);
    blnSave = true;
    btnOk->setFocus();
}

void TfrmSelectCards::confirm()
{
    if (card.strCardCode.isEmpty() || !blnSave) {
        enterCard();
        return;
    }
    accept();
}

bool TfrmSelectCards::mayChangeCard(int right)
{
    try {
        if (canChangeCard(right, card.strCardCode))
            return true;
        if (card.strCardCode.isEmpty())
            edtCardCode->setFocus();
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
    return false;
}

void TfrmSelectCards::points()
{
    const QString code = card.strCardCode;
    if (!mayChangeCard(RightCardPoints))
        return;
    const std::optional<Decimal> v = askNumber(this, tr("冲减积分"), tr("积分"));
    if (!v || v->isZero())
        return;
    try {
        const Decimal shown = Decimal::parse(lblPoints->text()).value_or(Decimal());
        addCardPoints(code, *v);
        card.fltCardPoints = card.fltCardPoints + *v;
        lblPoints->setText((shown + *v).toString());
    } catch (const std::exception &e) {
        showError(tr("冲减积分失败！原因："), e);
    }
}

void TfrmSelectCards::topUp()
{
    const QString code = card.strCardCode;
    if (!mayChangeCard(RightTopUpCard))
        return;
    const std::optional<Decimal> v = askNumber(this, tr("储值卡冲值"), tr("冲值金额"));
    if (!v || v->isZero())
        return;
    try {
        const TopUpResult r = topUpCard(code, *v);
        card.fltCardBalance = r.balanceAfter;
        lblBalance->setText(r.balanceAfter.toString());
    } catch (const std::exception &e) {
        prompts().message(errorText(e), QString(), TillPrompts::Icon::Error);
    }
}

void TfrmSelectCards::changePassword()
{
    if (!mayChangeCard(RightCardPassword))
        return;
    TfrmChangeCardPSW w(this, card.strCardCode);
    w.exec();
}

void TfrmSelectCards::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        edtCardCode->clear();
        edtCardCode->setFocus();
        return;
    case Qt::Key_F4:
        if (btnPoints->isVisible())
            points();
        return;
    case Qt::Key_F5:
        if (btnTopUp->isVisible())
            topUp();
        return;
    case Qt::Key_F9:
        changePassword();
        return;
    case Qt::Key_F12:
        confirm();
        return;
    default:
        break;
    }
    if (isEnterKey(e) && btnOk->hasFocus()) {
        confirm();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

bool TfrmSelectCards::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtCardCode) {
        const auto reason = e->type() == QEvent::FocusIn ? static_cast<QFocusEvent *>(e)->reason() : Qt::OtherFocusReason;
        // Entering the box anew (not coming back from a hint) starts over.
        if (e->type() == QEvent::FocusIn
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)) {
            edtCardCode->clear();
            clearPanel();
        } else if (e->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(e))) {
            enterCard();
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(o, e);
}

// ---- new card ---------------------------------------------------------------------

TfrmQTAddCards::TfrmQTAddCards(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQTAddCards"));
    setWindowTitle(tr("新会员卡/储值卡资料"));
    auto *grid = new QGridLayout(this);
    int n = 0;
    const auto add = [&](const QString &label, QWidget *w, QLabel **labelOut = nullptr) {
        auto *l = new QLabel(label);
        grid->addWidget(l, n / 2, (n % 2) * 2);
        grid->addWidget(w, n / 2, (n % 2) * 2 + 1);
        if (labelOut)
            *labelOut = l;
        ++n;
    };
    const auto date = [] {
        auto *d = new QDateEdit;
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    edtCode = new QLineEdit;
    edtHolder = new QLineEdit;
    cmbType = new QComboBox;
    cmbType->addItems({QString(), cardtext::MemberCard, cardtext::StoredValueCard});
    cmbMode = new QComboBox;
    cmbMode->addItems({QString(), cardtext::MemberPrice, cardtext::PointsDiscount, cardtext::FixedDiscount,
                       cardtext::PointsForGifts});
    edtPassword = new QLineEdit;
    edtPassword->setEchoMode(QLineEdit::Password);
    cmbSex = new QComboBox;
    cmbSex->addItems({QString(), tr("男"), tr("女")});
    dtSend = date();
    dtBegin = date();
    dtBirth = date();
    edtTelephone = new QLineEdit;
    edtPostNo = new QLineEdit;
    edtAddress = new QLineEdit;
    edtDiscount = new QLineEdit;
    edtAmount = new QLineEdit(QStringLiteral("0"));
    edtAmount->setReadOnly(true); // value comes only through a top-up
    edtOperator = new QLineEdit;
    edtOperator->setReadOnly(true);
    cmbIdType = new QComboBox;
    cmbIdType->addItems({QString(), tr("身份证"), tr("学生证"), tr("军官证")});
    edtIdNo = new QLineEdit;
    add(tr("卡编号"), edtCode);
    add(tr("持卡人姓名"), edtHolder);
    add(tr("卡类型"), cmbType);
    add(tr("优惠方式"), cmbMode);
    add(tr("卡密码"), edtPassword);
    add(tr("性    别"), cmbSex);
    add(tr("发卡日期"), dtSend);
    add(tr("有效日期"), dtBegin);
    add(tr("生   日"), dtBirth);
    add(tr("电  话"), edtTelephone);
    add(tr("邮  编"), edtPostNo);
    add(tr("地  址"), edtAddress);
    add(tr("折扣率"), edtDiscount, &lblDiscount);
    add(tr("卡内金额"), edtAmount, &lblAmount);
    add(tr("发卡人"), edtOperator);
    add(tr("证件类型"), cmbIdType);
    add(tr("证件号码"), edtIdNo);
    auto *row = new QHBoxLayout;
    btnSave = tillButton(tr("保存[F5]"), this, [this] { save(); });
    row->addWidget(btnSave);
    row->addWidget(tillButton(tr("取消[Esc]"), this, [this] { reject(); }));
    grid->addLayout(row, n / 2 + 1, 0, 1, 4);

    const QDate today = QDate::currentDate();
    dtSend->setDate(today);
    dtBegin->setDate(today.addYears(1));
    // The lowest date stands for "none" (shown empty).
    dtBirth->setMinimumDate(QDate(1900, 1, 1));
    dtBirth->setSpecialValueText(QStringLiteral(" "));
    dtBirth->setDate(dtBirth->minimumDate());
    edtOperator->setText(till().strCashierName);
    connect(cmbMode, &QComboBox::currentTextChanged, this, [this] { modeChanged(); });
    connect(cmbType, &QComboBox::currentTextChanged, this, [this] { typeChanged(); });
    modeChanged();
    typeChanged();
}

void TfrmQTAddCards::modeChanged()
{
    const bool fixed = cmbMode->currentText() == cardtext::FixedDiscount;
    lblDiscount->setVisible(fixed);
    edtDiscount->setVisible(fixed);
    if (!fixed)
        edtDiscount->clear();
}

void TfrmQTAddCards::typeChanged()
{
    const bool stored = cmbType->currentText() == cardtext::StoredValueCard;
    lblAmount->setVisible(stored);
    edtAmount->setVisible(stored);
}

void TfrmQTAddCards::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        save();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

void TfrmQTAddCards::save()
{
    NewCard c;
    c.cardsCode = edtCode->text().trimmed();
    c.holderName = edtHolder->text().trimmed();
    c.cardType = cmbType->currentText();
    c.salesType = cmbMode->currentText();
    c.password = edtPassword->text();
    c.sex = cmbSex->currentText();
    c.sendDate = dtSend->date();
    c.beginDate = dtBegin->date();
    c.birthDate = dtBirth->date() == dtBirth->minimumDate() ? QDate() : dtBirth->date();
    c.telephone = edtTelephone->text().trimmed();
    c.postNo = edtPostNo->text().trimmed();
    c.address = edtAddress->text().trimmed();
    c.discount = edtDiscount->text().trimmed();
    c.sendOperator = edtOperator->text();
    c.idCardType = cmbIdType->currentText();
    c.idCardNo = edtIdNo->text().trimmed();
    CardCheck check;
    try {
        check = insertNewCard(dm().conServer, c);
    } catch (const std::exception &e) {
        QTShowErrorMsg(tr("保存失败，已存在相同编号") + QStringLiteral("\n") + errorText(e));
        selectBox(edtCode);
        return;
    }
    if (!check.ok()) {
        if (check.box)
            prompts().message(check.message, tr("提示"), TillPrompts::Icon::Information);
        else
            QTShowHintMsg(check.message);
        if (check.field == QLatin1String("CardsCode"))
            selectBox(edtCode);
        else if (check.field == QLatin1String("CardType"))
            cmbType->setFocus();
        else if (check.field == QLatin1String("SalesType"))
            cmbMode->setFocus();
        else if (check.field == QLatin1String("BeginDate"))
            dtBegin->setFocus();
        else if (check.field == QLatin1String("Discount"))
            edtDiscount->setFocus();
        return;
    }
    saved = true;
    QTShowHintMsg(tr("保存成功"));
    accept();
}

} // namespace tolvex::pos
