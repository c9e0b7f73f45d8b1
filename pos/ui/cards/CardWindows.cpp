/*
 * Finds a member or stored-value card by its code, shows its data and lets the cashier change its
 * points, balance or password. enterCard looks the code up, asks for the password if the card
 * needs one, stores what acceptCard returns in the shared card state and fills the panel. The
 * points, top-up and password actions work on that state and must first pass mayChangeCard, which
 * checks the right together with the card code. confirm closes the window once a card has been
 * accepted.
 */
#include "pos/ui/cards/CardWindows.h"
#include "pos/ui/cards/CardWindowSupport.h"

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

// ---- card password windows ------------------------------------------------------

namespace {

// The card's password before it is accepted ("会员/储值卡密码输入").
class TfrmCardPSWInput : public TfrmRootInput
{
public:
    // Reuses the base input window but replaces how it is finished: the old connections of Enter
    // and the OK button are cut and both lead to check. Left in place, the old handlers would run
    // beside it and could end the window without a password check.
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
            // The base's button is found by its caption, so text and translation context must stay
            // the same as in the base class; otherwise the button keeps its old connection.
            if (b->text() == QCoreApplication::translate("tolvex::pos::TfrmRootInput", "确 定")) {
                disconnect(b, &QPushButton::clicked, nullptr, nullptr);
                connect(b, &QPushButton::clicked, this, [this] { check(); });
            }
        }
    }
    QString CardCode;
    bool accepted = false;

    // An empty hint means the password is right. A wrong one keeps the window open with the text
    // selected, and so does an exception, without the selection. accepted stays false in both
    // cases, and that is what enterCard reads after exec.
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

    // A refusal keeps the window open and selects the old box or, for any other field, the new
    // one. An exception shows its reason and closes the window, so accept is no sign of success
    // here; changePassword ignores what exec returns.
    void confirm()
    {
        CardPasswordResult r;
        try {
            r = changeCardPassword(CarCode, m_old->text(), m_new->text(), m_confirm->text());
        } catch (const std::exception &e) {
            cardui::showError(QCoreApplication::translate("tolvex::pos::TfrmSelectCards", "修改卡密码失败！原因："), e);
            accept();
            return;
        }
        if (r.done()) {
            accept();
            return;
        }
        QTShowHintMsg(r.hint);
        cardui::selectBox(r.focus == CardPasswordField::Old ? m_old : m_new);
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
    // Three pairs of caption and value to a row: i = 7 gives row 2, columns 2 and 3. The index is
    // also the place in m_panel, so the captions, the three labels picked below and the values in
    // showCard must keep the same order.
    for (int i = 0; i < captions.size(); ++i) {
        grid->addWidget(new QLabel(captions.at(i)), i / 3, (i % 3) * 2);
        auto *v = cardui::valueLabel(QStringLiteral("value%1").arg(i).toLatin1().constData());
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

// Also runs at construction, so the points and top-up buttons, and with them F4 and F5, stay off
// until showCard brings them back.
void TfrmSelectCards::clearPanel()
{
    for (QLabel *l : m_panel)
        l->clear();
    lblDiscount->setVisible(false);
    lblBalance->setVisible(false);
    btnPoints->setVisible(false);
    btnTopUp->setVisible(false);
}

// Discount and card type come from the member card, which the parameter of the same name hides, so
// acceptCard's result must be stored before this is called. The other values come from the row
// passed in.
void TfrmSelectCards::showCard(const CardRow &card)
{
    const CardState &s = this->card;
    const auto date = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); };
    // Kind and mode are stored texts; they show with the edition's labels.
    const QStringList values{cardTextLabel(card.cardType),
                             cardTextLabel(card.salesType),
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
    // Balance and top-up follow the card type, the points button the sales type; the two tests are
    // independent, so a card may show both or neither.
    lblBalance->setVisible(s.intCardType == 2);
    btnTopUp->setVisible(s.intCardType == 2);
    btnPoints->setVisible(card.salesType == cardtext::PointsDiscount);
}

// The order is look-up, password, acceptCard, panel. A refusal, an exception or a cancelled
// password returns before the card member is assigned, so a card accepted earlier stays as it was.
// The row in r.card is read when ok() holds.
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
                cardui::selectBox(edtCardCode);
                return;
            }
        }
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    if (!r.ok()) {
        QTShowHintMsg(r.hint);
        cardui::selectBox(edtCardCode);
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

// Pressed before a card is accepted, this enters the typed code and leaves the window open; a
// second press then closes it.
void TfrmSelectCards::confirm()
{
    if (card.strCardCode.isEmpty() || !blnSave) {
        enterCard();
        return;
    }
    accept();
}

// False tells the caller to stop, be it a refusal or an exception already shown. With no card
// chosen, the focus goes to the code box.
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

// The number is added with its sign: with 120 shown, -20 leaves 100. addCardPoints runs before the
// figures change, so an exception leaves them alone. The label is worked out from its own text,
// where blank counts as zero, and not from card.fltCardPoints.
void TfrmSelectCards::points()
{
    const QString code = card.strCardCode;
    if (!mayChangeCard(RightCardPoints))
        return;
    const std::optional<Decimal> v = cardui::askNumber(this, tr("冲减积分"), tr("积分"));
    if (!v || v->isZero())
        return;
    try {
        const Decimal shown = Decimal::parse(lblPoints->text()).value_or(Decimal());
        addCardPoints(code, *v);
        card.fltCardPoints = card.fltCardPoints + *v;
        lblPoints->setText((shown + *v).toString());
    } catch (const std::exception &e) {
        cardui::showError(tr("冲减积分失败！原因："), e);
    }
}

// The new balance is taken from the result of topUpCard, not added up here, so a top-up that
// throws changes neither the card state nor the label.
void TfrmSelectCards::topUp()
{
    const QString code = card.strCardCode;
    if (!mayChangeCard(RightTopUpCard))
        return;
    const std::optional<Decimal> v = cardui::askNumber(this, tr("储值卡冲值"), tr("冲值金额"));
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

// F4 and F5 act while their button is visible and are used up otherwise. F9 has no such test,
// because mayChangeCard decides. Esc is left to the base class.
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
    if (cardui::isEnterKey(e) && btnOk->hasFocus()) {
        confirm();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// setFocus without a reason counts as OtherFocusReason, so selectBox after a hint keeps the typed
// code, while Tab or a click empties box and panel. The focus event still goes on to the box;
// Enter is used up, or the dialog would handle it as well.
bool TfrmSelectCards::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtCardCode) {
        const auto reason = e->type() == QEvent::FocusIn ? static_cast<QFocusEvent *>(e)->reason() : Qt::OtherFocusReason;
        // Entering the box anew (not coming back from a hint) starts over.
        if (e->type() == QEvent::FocusIn
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)) {
            edtCardCode->clear();
            clearPanel();
        } else if (e->type() == QEvent::KeyPress && cardui::isEnterKey(static_cast<QKeyEvent *>(e))) {
            enterCard();
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(o, e);
}

} // namespace tolvex::pos
