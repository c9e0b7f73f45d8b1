/*
 * Builds the form for issuing a card, keeps two of its fields in step with the chosen kind and
 * mode, and writes the card through the server connection. The constructor creates the edits and
 * sets the defaults; modeChanged() and typeChanged() show or hide the discount and the amount. The
 * save button and F5 both run save(), which copies the edits into a NewCard and hands it to
 * insertNewCard(). A thrown error or a failed check leaves the window open for correction; success
 * sets `saved` and accepts the dialog.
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

// ---- new card ---------------------------------------------------------------------

TfrmQTAddCards::TfrmQTAddCards(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQTAddCards"));
    setWindowTitle(tr("新会员卡/储值卡资料"));
    auto *grid = new QGridLayout(this);
    int n = 0;
    // Places label and field pairs two to a row: n counts them, so the fourth (n = 3) lands in row
    // 1, columns 2 and 3. The layout sits on this window, which thereby becomes the parent of what
    // is added. labelOut hands back a label that has to be hidden together with its field.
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
    // The kinds and modes show their labels and keep the stored texts.
    for (const QString &kind : {QString(), cardtext::MemberCard, cardtext::StoredValueCard})
        cmbType->addItem(cardTextLabel(kind), kind);
    cmbMode = new QComboBox;
    for (const QString &mode : {QString(), cardtext::MemberPrice, cardtext::PointsDiscount, cardtext::FixedDiscount,
                                cardtext::PointsForGifts})
        cmbMode->addItem(cardTextLabel(mode), mode);
    edtPassword = new QLineEdit;
    edtPassword->setEchoMode(QLineEdit::Password);
    cmbSex = new QComboBox;
    // Sex and id kind show their labels and keep the stored texts.
    cmbSex->addItem(QString(), QString());
    cmbSex->addItem(tr("男"), QStringLiteral("男"));
    cmbSex->addItem(tr("女"), QStringLiteral("女"));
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
    cmbIdType->addItem(QString(), QString());
    cmbIdType->addItem(tr("身份证"), QStringLiteral("身份证"));
    cmbIdType->addItem(tr("学生证"), QStringLiteral("学生证"));
    cmbIdType->addItem(tr("军官证"), QStringLiteral("军官证"));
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
    // The 17 fields end in row 8, so the buttons go to row 9, across all four columns.
    grid->addLayout(row, n / 2 + 1, 0, 1, 4);

    const QDate today = QDate::currentDate();
    dtSend->setDate(today);
    // Captioned as the validity date, hence one year after issue; from 29 February addYears()
    // gives 28 February.
    dtBegin->setDate(today.addYears(1));
    // The lowest date stands for "none" (shown empty).
    dtBirth->setMinimumDate(QDate(1900, 1, 1));
    // A space, not an empty text: Qt switches the special value off when it is empty and would
    // show 1900-01-01.
    dtBirth->setSpecialValueText(QStringLiteral(" "));
    dtBirth->setDate(dtBirth->minimumDate());
    edtOperator->setText(till().strCashierName);
    // Connected after the lists are filled, so filling them triggers nothing. The two direct calls
    // below set the starting state, in which the blank choices hide discount and amount.
    connect(cmbMode, &QComboBox::currentTextChanged, this, [this] { modeChanged(); });
    connect(cmbType, &QComboBox::currentTextChanged, this, [this] { typeChanged(); });
    modeChanged();
    typeChanged();
}

void TfrmQTAddCards::modeChanged()
{
    const bool fixed = cmbMode->currentData().toString() == cardtext::FixedDiscount;
    lblDiscount->setVisible(fixed);
    edtDiscount->setVisible(fixed);
    // save() reads this edit even while it is hidden, so a rate typed under another mode must not
    // stay behind.
    if (!fixed)
        edtDiscount->clear();
}

void TfrmQTAddCards::typeChanged()
{
    // Compares the stored text, not the translated label. The amount needs no clearing when
    // hidden, as save() does not pass it on.
    const bool stored = cmbType->currentData().toString() == cardtext::StoredValueCard;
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
    c.cardType = cmbType->currentData().toString();
    c.salesType = cmbMode->currentData().toString();
    // Not trimmed, unlike the other typed texts: spaces at either end stay part of the password.
    c.password = edtPassword->text();
    c.sex = cmbSex->currentData().toString();
    c.sendDate = dtSend->date();
    c.beginDate = dtBegin->date();
    // The lowest date becomes a null date, so a birthday left untouched is passed on as none.
    c.birthDate = dtBirth->date() == dtBirth->minimumDate() ? QDate() : dtBirth->date();
    c.telephone = edtTelephone->text().trimmed();
    c.postNo = edtPostNo->text().trimmed();
    c.address = edtAddress->text().trimmed();
    c.discount = edtDiscount->text().trimmed();
    c.sendOperator = edtOperator->text();
    c.idCardType = cmbIdType->currentData().toString();
    c.idCardNo = edtIdNo->text().trimmed();
    CardCheck check;
    // Failure comes back in two ways: an exception, whose own text is shown below the fixed
    // heading, or a returned check that names the field at fault.
    try {
        check = insertNewCard(dm().conServer, c);
    } catch (const std::exception &e) {
        QTShowErrorMsg(tr("保存失败，已存在相同编号") + QStringLiteral("\n") + errorText(e));
        cardui::selectBox(edtCode);
        return;
    }
    if (!check.ok()) {
        if (check.box)
            prompts().message(check.message, tr("提示"), TillPrompts::Icon::Information);
        else
            QTShowHintMsg(check.message);
        // The field name only steers the focus; for a name not listed here the message is shown
        // and the focus stays where it was.
        if (check.field == QLatin1String("CardsCode"))
            cardui::selectBox(edtCode);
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
