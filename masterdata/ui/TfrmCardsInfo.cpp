/*
 * Builds the lists and editors for member and stored-value cards, the point-discount scale, card
 * top-ups and vouchers. The card, discount and voucher editors share one save path: CardEditor
 * makes sure there is a row, lets the editor check it through checkRow(), and hands over to the
 * general validation when that passes. Top-ups leave this path, because they are written through
 * saveTopUp() and are not changed or deleted afterwards. Voucher batches have their own dialog,
 * which passes its raw input to generateVouchers(). The check functions return a message and a
 * field name, which the windows turn into a box or hint and a focus change.
 */
#include "masterdata/ui/TfrmCardsInfo.h"

#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"
#include "platform/ui/Messages.h"
#include "shared/PersonTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace tolvex {

namespace {

// The label a form builder put beside a control.
QLabel *labelOf(QWidget *control)
{
    // Finds the label through its buddy link. The search goes through the descendants of the
    // control's parent, so a control without a parent or without a linked label gives nullptr,
    // which showWithLabel() accepts.
    if (!control || !control->parentWidget())
        return nullptr;
    for (QLabel *l : control->parentWidget()->findChildren<QLabel *>())
        if (l->buddy() == control)
            return l;
    return nullptr;
}

// Hiding the control alone would leave its caption standing beside an empty place.
void showWithLabel(QWidget *control, bool visible)
{
    control->setVisible(visible);
    if (QLabel *l = labelOf(control))
        l->setVisible(visible);
}

QDate dateValue(const DataSet &ds, const QString &field)
{
    return storedDate(ds.value(field));
}

// Turns a field into the text the check functions take. Null and invalid values become an empty
// string, so the checks need not tell them from an emptied box.
QString textValue(const DataSet &ds, const QString &field)
{
    const QVariant v = ds.value(field);
    if (v.isNull() || !v.isValid())
        return {};
    // Decimal is a custom type, so it is converted by its own toString() instead of QVariant's.
    if (v.typeId() == qMetaTypeId<Decimal>())
        return Decimal::fromVariant(v).toString();
    return v.toString().trimmed();
}

// Shows a refusal the way its check asks: a box titled "提示" or the hint.
void showCheck(const CardCheck &check, QWidget *parent)
{
    if (check.box) {
        MessageRequest m;
        m.icon = MessageIcon::Information;
        m.title = QCoreApplication::translate("TfrmCardsInfo", "提示");
        m.text = check.message;
        m.parent = parent;
        showMessage(m);
    } else {
        ShowHintMsg(check.message, parent);
    }
}

} // namespace

// ---- editor base ----------------------------------------------------------------

bool CardEditor::ValidateRecord()
{
    DataSet *ds = dtsBaseInfo();
    if (!ds->isActive())
        return false;
    // An empty data set gets a row first, so that checkRow() has one to read.
    if (ds->isEmpty())
        ds->append();
    // The editor's own check runs before the general one. When it refuses, the message is shown,
    // the focus moves to the field it names, and the base validation is not reached.
    const CardCheck check = checkRow(*ds);
    if (!check.ok()) {
        showCheck(check, this);
        focusField(check.field);
        return false;
    }
    return MasterEditor::ValidateRecord();
}

// The text for a failed save names a duplicate code as the cause.
QString CardEditor::saveFailureText() const
{
    return tr("保存失败，已存在相同编号");
}

// ---- cards ----------------------------------------------------------------------

TfrmCardsInfoEdit::TfrmCardsInfoEdit(QWidget *parent)
    : CardEditor(parent, QStringLiteral("frmCardsInfoEdit"), tr("会员卡/储值卡编辑"))
{
    FormBuilder f(pnlBody());
    addText(f, tr("卡编号"), QStringLiteral("CardsCode"));
    addText(f, tr("持卡人姓名"), QStringLiteral("HolderNAme"));
    // Kinds and modes show their labels and store the same texts in both editions.
    m_type = addStoredTextList(f, tr("卡类型"), QStringLiteral("CardType"), {cardtext::MemberCard, cardtext::StoredValueCard},
                               cardTextLabel);
    // Each entry carries its stored text as item data, which modeChosen() compares, so the
    // comparison does not depend on the language of the labels.
    m_mode = addStoredTextList(f, tr("优惠方式"), QStringLiteral("SalesType"),
                               {cardtext::MemberPrice, cardtext::PointsDiscount, cardtext::FixedDiscount}, cardTextLabel);
    m_discount = addNumber(f, tr("折扣率"), QStringLiteral("Discount"));
    // The balance is shown only: it changes through top-ups and sales.
    m_amount = addNumber(f, tr("卡内金额"), QStringLiteral("Amount"));
    m_amount->setReadOnly(true);
    // Built by hand and not bound to the Password field. The stored value therefore does not
    // appear in the box, and beforeSave() decides whether the field is written.
    m_password = new QLineEdit(f.page());
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    f.add(tr("卡密码"), m_password);
    addStoredTextList(f, tr("性    别"), QStringLiteral("Sex"), sexTexts(), sexLabel);
    addDate(f, tr("生   日"), QStringLiteral("BirhtDate"));
    addText(f, tr("电  话"), QStringLiteral("Telephone"));
    addText(f, tr("邮  编"), QStringLiteral("PostNo"));
    addText(f, tr("地  址"), QStringLiteral("Address"));
    addDate(f, tr("发卡日期"), QStringLiteral("SendDate"));
    addDate(f, tr("有效日期"), QStringLiteral("BeginDate"));
    addText(f, tr("发卡人"), QStringLiteral("SendOperator"))->setEnabled(false);
    addNumber(f, tr("消费总次数"), QStringLiteral("TotalSaleCount"))->setEnabled(false);
    addNumber(f, tr("消费总金额"), QStringLiteral("TotalSaleAmount"))->setEnabled(false);
    addFlag(f, tr("停用"), QStringLiteral("StopFlag"));
    addMemo(f, tr("备注"), QStringLiteral("Memo"));
    f.addStretch();
    // These fields are stored as null when their box is left empty.
    setNullWhenEmpty({QStringLiteral("Discount"), QStringLiteral("BeginDate"), QStringLiteral("BirhtDate")});
    // Listed here are the values that belong to one card, so the next card entered in a row does
    // not inherit its number, password or totals.
    setEmptiedOnContinue({QStringLiteral("CardsCode"), QStringLiteral("Password"), QStringLiteral("PointTotal"),
                          QStringLiteral("TotalSaleAmount"), QStringLiteral("TotalSaleCount")});
    // activated fires when the user picks an entry, not when code sets one. Loading a row with a
    // stored discount therefore does not run modeChosen().
    connect(m_mode, &QComboBox::activated, this, [this] { modeChosen(); });
}

void TfrmCardsInfoEdit::IniForm()
{
    CardEditor::IniForm();
    // Cleared at each opening, so a password typed for one card can't be saved to the next one
    // opened in this editor.
    m_password->clear();
    m_password->setEnabled(!isViewMode());
}

void TfrmCardsInfoEdit::modeChosen()
{
    DataSet *ds = dtsBaseInfo();
    // A discount belongs to the fixed-discount mode alone. Switching from there to member price
    // clears a stored 90 while the box is being hidden, so no unseen rate is left in the row. A
    // viewed row, or one that is not being edited, stays untouched.
    if (m_mode->currentData().toString() != cardtext::FixedDiscount && !isViewMode() && ds->isEditing())
        ds->setValue(QStringLiteral("Discount"), QVariant());
    refreshOwnControls();
}

void TfrmCardsInfoEdit::refreshOwnControls()
{
    CardEditor::refreshOwnControls();
    const DataSet *ds = dtsBaseInfo();
    if (!ds->isActive() || ds->isEmpty())
        return;
    // Both boxes follow the row and not the combo boxes. A member card with a fixed discount shows
    // the rate and hides the balance; a stored-value card at member price does the reverse.
    showWithLabel(m_discount, textValue(*ds, QStringLiteral("SalesType")) == cardtext::FixedDiscount);
    showWithLabel(m_amount, textValue(*ds, QStringLiteral("CardType")) == cardtext::StoredValueCard);
}

// The base defaults are set first, so the values here win where both set the same field. BeginDate
// gets no value here.
void TfrmCardsInfoEdit::initNewRow(DataSet &ds)
{
    CardEditor::initNewRow(ds);
    ds.setValue(QStringLiteral("SendDate"), QDate::currentDate());
    ds.setValue(QStringLiteral("Amount"), Decimal().toVariant());
    ds.setValue(QStringLiteral("SendOperator"), session().strUserName);
    ds.setValue(QStringLiteral("Password"), QString());
    ds.setValue(QStringLiteral("StopFlag"), 0);
    m_password->clear();
}

// Hands the row's values to checkCard() as text and dates. The discount goes as text, so an empty
// one can be told from zero.
CardCheck TfrmCardsInfoEdit::checkRow(const DataSet &ds) const
{
    return checkCard(textValue(ds, QStringLiteral("CardsCode")), textValue(ds, QStringLiteral("CardType")),
                     textValue(ds, QStringLiteral("SalesType")), dateValue(ds, QStringLiteral("SendDate")),
                     dateValue(ds, QStringLiteral("BeginDate")), textValue(ds, QStringLiteral("Discount")));
}

void TfrmCardsInfoEdit::beforeSave(DataSet &ds)
{
    CardEditor::beforeSave(ds);
    // A new card holds nothing until its first top-up; a password typed
    // here is stored as a salted hash, an empty box keeps the stored one.
    if (mode() == RecordMode::New)
        ds.setValue(QStringLiteral("Amount"), Decimal().toVariant());
    // The plain text does not reach the row. An empty box means unchanged, so a password can't be
    // removed by emptying it.
    if (!m_password->text().isEmpty())
        ds.setValue(QStringLiteral("Password"), PasswordHash::hash(m_password->text()));
}

// Sets the statement, table and key the base list works with. The editor is created once, as a
// child of the list, and is deleted with it.
TfrmCardsInfo::TfrmCardsInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmCardsInfo"), tr("会员卡/储值卡资料"))
{
    setMDataSQL(QStringLiteral("SQLCards"));
    setMTableName(QStringLiteral("QTCards"));
    setBTableKey(QStringLiteral("CardNo"));
    setQuickQuery(QStringLiteral("CardsCode"), QStringLiteral("HolderNAme"));
    setRootSetForm(new TfrmCardsInfoEdit(this));
}

void TfrmCardsInfo::IniForm()
{
    // A condition handed over by another window (one card of the desktop)
    // narrows the list.
    const QString drill = session().takeDrillQuery();
    // Runs before the base set-up, so that the narrowed condition is in place by then. The
    // brackets keep an Or inside the handed-over text together: without them, x And a Or b would
    // also match rows that satisfy b alone. A blank text leaves the list as it is.
    if (!drill.trimmed().isEmpty())
        setBWhere(BWhere() + QStringLiteral(" And (") + drill + QLatin1Char(')'));
    MasterList::IniForm();
}

// ---- point-discount scale -----------------------------------------------------------

TfrmCardDiscountEdit::TfrmCardDiscountEdit(QWidget *parent)
    : CardEditor(parent, QStringLiteral("frmCardDiscountEdit"), tr("累计积分折扣编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addNumber(f, tr("积分下限"), QStringLiteral("DownAmount"));
    addNumber(f, tr("积分上限"), QStringLiteral("UpAmount"));
    addNumber(f, tr("折扣率(%)"), QStringLiteral("Discount"));
    f.addStretch();
}

// Passes both limits and the rate as text, so an empty box reaches the check as empty and not as
// zero.
CardCheck TfrmCardDiscountEdit::checkRow(const DataSet &ds) const
{
    return checkCardDiscount(textValue(ds, QStringLiteral("DownAmount")), textValue(ds, QStringLiteral("UpAmount")),
                             textValue(ds, QStringLiteral("Discount")));
}

// The scale gets no quick-query fields; apart from that it is set up like the card list.
TfrmCardDiscount::TfrmCardDiscount(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmCardDiscount"), tr("累计积分折扣设置"))
{
    setMDataSQL(QStringLiteral("SQLCardDiscount"));
    setMTableName(QStringLiteral("QTCardDiscount"));
    setBTableKey(QStringLiteral("IntegralNo"));
    setRootSetForm(new TfrmCardDiscountEdit(this));
}

// ---- top-ups --------------------------------------------------------------------------

TfrmAddCardAmountEdit::TfrmAddCardAmountEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmAddCardAmountEdit"), tr("储值卡冲值编辑"))
{
    // Builds a code box with a pick button beside it. Balance, date and operator are for reading:
    // they are filled by chooseCard() and initNewRow(), not typed.
    FormBuilder f(pnlBody(), 1);
    m_code = new QLineEdit(f.page());
    m_code->setObjectName(QStringLiteral("edtCardsCode"));
    m_pick = new QPushButton(QStringLiteral("......."), f.page());
    m_pick->setObjectName(QStringLiteral("btnCardsCode"));
    // Keeps Enter in another box of the dialog from pressing the pick button.
    m_pick->setAutoDefault(false);
    auto *box = new QWidget(f.page());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_code);
    h->addWidget(m_pick);
    f.add(tr("卡编号"), box);
    binder()->bind(m_code, QStringLiteral("CardsCode"));
    addNumber(f, tr("上次卡余额"), QStringLiteral("EndAmount"))->setReadOnly(true);
    m_amountEdit = addNumber(f, tr("冲值金额"), QStringLiteral("Amount"));
    addDate(f, tr("冲值日期"), QStringLiteral("AddDate"))->setEnabled(false);
    addText(f, tr("经手人"), QStringLiteral("Operator"))->setReadOnly(true);
    f.addStretch();
    connect(m_pick, &QPushButton::clicked, this, &TfrmAddCardAmountEdit::chooseCard);
    connect(m_code, &QLineEdit::returnPressed, this, &TfrmAddCardAmountEdit::chooseCard);
    // editingFinished comes both on Return and when the box loses the focus. On Return the box
    // still has the focus and returnPressed already calls chooseCard(), so the hasFocus() test
    // keeps the look-up from running twice. An empty box starts no look-up when it is left.
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        if (!m_code->text().trimmed().isEmpty() && !m_code->hasFocus())
            chooseCard();
    });
    // Removes whatever was connected to the button's click, including the general save, so one
    // click runs saveTopUpClick() and nothing else.
    disconnect(suibtSave(), &QPushButton::clicked, nullptr, nullptr);
    connect(suibtSave(), &QPushButton::clicked, this, &TfrmAddCardAmountEdit::saveTopUpClick);
}

void TfrmAddCardAmountEdit::IniForm()
{
    // A saved top-up is never changed: it opens for viewing.
    if (intEdit == int(RecordMode::Edit))
        intEdit = int(RecordMode::View);
    // The mode is switched before this call, so the base class already sets itself up for viewing.
    // The two code controls are set after it, because they depend on the resulting mode.
    MasterEditor::IniForm();
    m_pick->setEnabled(!isViewMode());
    m_code->setReadOnly(isViewMode());
}

void TfrmAddCardAmountEdit::initNewRow(DataSet &ds)
{
    MasterEditor::initNewRow(ds);
    ds.setValue(QStringLiteral("AddDate"), QDate::currentDate());
    ds.setValue(QStringLiteral("Operator"), session().strUserName);
}

// Resolves the typed code to a card and fills in its code and balance. It is reached from the
// button, from Return and from leaving the box, so it tests the mode and the data set itself.
void TfrmAddCardAmountEdit::chooseCard()
{
    if (isViewMode())
        return;
    DataSet *ds = dtsBaseInfo();
    if (!ds->isActive())
        return;
    if (ds->isEmpty())
        ds->append();
    DataSet found;
    bool picked = false;
    try {
        // The condition admits stored-value cards alone; the code of a member card is not accepted
        // for a top-up.
        picked = FindOrSelectCards(QStringLiteral("CardsCode"), m_code->text().trimmed(),
                                   QStringLiteral("a.CardType='") + cardtext::StoredValueCard + QLatin1Char('\''),
                                   found);
    } catch (const Error &e) {
        // On an error the row keeps the card it had; that differs from a cancelled choice, which
        // empties it.
        ShowErrorMsg(e.text(), this);
        return;
    }
    if (picked && !found.isEmpty()) {
        ds->setValue(QStringLiteral("CardsCode"), found.value(QStringLiteral("CardsCode")));
        const QVariant balance = found.value(QStringLiteral("Amount"));
        // A card whose balance is null counts as holding zero, so the box shows a number.
        ds->setValue(QStringLiteral("EndAmount"), balance.isNull() ? Decimal().toVariant() : balance);
    } else {
        // Code and balance are emptied together, so a balance can't stay on screen for a card that
        // is no longer chosen.
        ds->setValue(QStringLiteral("CardsCode"), QVariant());
        ds->setValue(QStringLiteral("EndAmount"), QVariant());
    }
}

void TfrmAddCardAmountEdit::saveTopUpClick()
{
    if (!suibtSave()->isEnabled() || isViewMode())
        return;
    DataSet *ds = dtsBaseInfo();
    if (!ds->isActive())
        return;
    if (ds->isEmpty())
        ds->append();
    // The amount is taken from the box itself, so what was typed last counts even if it has not
    // reached the row. The card code comes from the row, where chooseCard() put it.
    const CardCheck check = checkTopUp(textValue(*ds, QStringLiteral("CardsCode")), m_amountEdit->text());
    if (!check.ok()) {
        showCheck(check, this);
        if (check.field == QLatin1String("CardsCode"))
            m_code->setFocus();
        else
            m_amountEdit->setFocus();
        return;
    }
    TopUpSaved saved;
    try {
        // The parsed amount is dereferenced without a test of its own, so this line relies on
        // checkTopUp() having turned away text that does not parse. If the row holds no valid
        // date, today's is used.
        saved = saveTopUp(connection(), textValue(*ds, QStringLiteral("CardsCode")),
                          *Decimal::parse(m_amountEdit->text().trimmed()), session().strUserName,
                          dateValue(*ds, QStringLiteral("AddDate")).isValid() ? dateValue(*ds, QStringLiteral("AddDate"))
                                                                              : QDate::currentDate());
    } catch (const Error &e) {
        ShowErrorMsg(tr("冲值失败!") + QLatin1Char('\n') + e.text(), this);
        m_code->setFocus();
        // The row and the typed values stay after a failure, so the save can be tried again.
        return;
    }
    // Reached when saveTopUp() has returned, since it reports failure by throwing. The log entry
    // carries the number it gave the new top-up.
    WriteUserLog(tr("新增完毕") + ModuleCName() + saved.addCardNo);
    emit baseInfoSaved();
    ShowHintMsg(tr("冲值成功"), this);
    if (suichkContinue()->isChecked()) {
        // saveTopUp() has already received the values, so the row behind the form is dropped and
        // not posted as well. With the continue box checked, a fresh row with today's date and the
        // operator takes its place.
        ds->cancel();
        ds->append();
        initNewRow(*ds);
        m_code->setFocus();
    } else {
        ds->cancel();
        accept();
    }
}

TfrmAddCardAmount::TfrmAddCardAmount(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmAddCardAmount"), tr("储值卡冲值"))
{
    setMDataSQL(QStringLiteral("SQLQTAddCardAmount"));
    setMTableName(QStringLiteral("QTAddCardAmount"));
    setBTableKey(QStringLiteral("AddCardNo"));
    setRootSetForm(new TfrmAddCardAmountEdit(this));
    // The result is tested because action() returns a pointer that may be null for a name the list
    // does not have.
    if (QAction *del = action(QStringLiteral("bDeleteOrder")))
        del->setVisible(false);
}

// Hiding the delete action closes one route; throwing here stops any other caller that asks the
// list to delete a top-up.
void TfrmAddCardAmount::DeleteRecord(const QVariant &key)
{
    Q_UNUSED(key);
    // The card's balance is the sum of its top-ups (and sales): a top-up
    // stays, and a correction is a further top-up.
    throw DbError(tr("储值卡冲值记录不能删除，请用新的冲值更正！"));
}

// ---- vouchers --------------------------------------------------------------------------

TfrmVoucherEdit::TfrmVoucherEdit(QWidget *parent)
    : CardEditor(parent, QStringLiteral("frmVoucherEdit"), tr("购物卷/礼卷 资料编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addText(f, tr("礼卷编号"), QStringLiteral("VoucherCode"));
    addNumber(f, tr("礼卷面值"), QStringLiteral("Amount"));
    addDate(f, tr("开始日期"), QStringLiteral("BeginDate"));
    addDate(f, tr("有效日期"), QStringLiteral("EndDate"));
    addFlag(f, tr("是否已回收"), QStringLiteral("IsBack"));
    // Shown but not editable: this form displays the flag and does not let the user set it.
    addFlag(f, tr("微信领取"), QStringLiteral("IsWXTake"))->setEnabled(false);
    f.addStretch();
}

void TfrmVoucherEdit::initNewRow(DataSet &ds)
{
    CardEditor::initNewRow(ds);
    QDate today = QDate::currentDate();
    try {
        today = GetServerTime(connection()).date();
    } catch (const Error &) {
        // The workstation's date stands in when the server's cannot be read.
    }
    // The new voucher starts today and is not yet taken back. No end date is set here, so it is
    // left to the user.
    ds.setValue(QStringLiteral("BeginDate"), today);
    ds.setValue(QStringLiteral("IsBack"), 0);
}

// Both dates go to the check together, so it can compare them.
CardCheck TfrmVoucherEdit::checkRow(const DataSet &ds) const
{
    return checkVoucher(textValue(ds, QStringLiteral("VoucherCode")), textValue(ds, QStringLiteral("Amount")),
                        dateValue(ds, QStringLiteral("BeginDate")), dateValue(ds, QStringLiteral("EndDate")));
}

// Lays out the input for a batch of vouchers. The boxes are created without a parent; adding them
// to the form layout makes the dialog their owner.
TfrmAllAddVoucher::TfrmAllAddVoucher(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmAllAddVoucher"));
    setWindowTitle(tr("批量生成礼卷"));
    auto *form = new QFormLayout(this);
    edtStart = new QLineEdit;
    edtStart->setObjectName(QStringLiteral("edtStart"));
    edtCount = new QLineEdit;
    edtCount->setObjectName(QStringLiteral("edtCount"));
    // Both date boxes come from this helper, so they share format and calendar and start on
    // today's date.
    const auto date = [] {
        auto *d = new QDateEdit(QDate::currentDate());
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    dtBegin = date();
    dtEnd = date();
    edtAmount = new QLineEdit;
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    form->addRow(tr("起始号码"), edtStart);
    form->addRow(tr("生成张数"), edtCount);
    form->addRow(tr("开始日期"), dtBegin);
    form->addRow(tr("有效日期"), dtEnd);
    form->addRow(tr("面值金额"), edtAmount);
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(tr("确定"));
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(tr("取消"));
    for (QPushButton *b : {ok, cancel}) {
        // Enter in a text box does not press a button, so a batch starts on a deliberate click.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    form->addRow(row);
    connect(ok, &QPushButton::clicked, this, &TfrmAllAddVoucher::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAllAddVoucher::okClick()
{
    // Texts are passed as typed. Reading the number and count is left to generateVouchers(), and
    // its answer comes back in check.
    const VoucherBatch batch{edtStart->text(), edtCount->text(), dtBegin->date(), dtEnd->date(), edtAmount->text()};
    CardCheck check;
    try {
        check = generateVouchers(connection(), batch);
    } catch (const Error &e) {
        ShowErrorMsg(tr("保存失败，已存在相同编号") + QLatin1Char('\n') + e.text(), this);
        return;
    }
    if (!check.ok()) {
        ShowHintMsg(check.message, this);
        // Maps the refused field to its box. Any name not listed here, the start number included,
        // puts the focus on edtStart.
        if (check.field == QLatin1String("Count"))
            edtCount->setFocus();
        else if (check.field == QLatin1String("Amount"))
            edtAmount->setFocus();
        else if (check.field == QLatin1String("BeginDate"))
            dtBegin->setFocus();
        else
            edtStart->setFocus();
        return;
    }
    accept();
}

// Besides the usual list set-up this adds the batch action to the toolbar and decides whether the
// window is the general voucher list or the WeChat one.
TfrmVoucherInfo::TfrmVoucherInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmVoucherInfo"), tr("购物卷/礼卷资料"))
{
    setMDataSQL(QStringLiteral("SQLVoucherInfo"));
    setMTableName(QStringLiteral("QTVoucher"));
    setBTableKey(QStringLiteral("VoucherNo"));
    setQuickQuery(QStringLiteral("VoucherCode"), QString());
    setRootSetForm(new TfrmVoucherEdit(this));
    m_batch = new QAction(tr("批量生成礼劵"), this);
    m_batch->setObjectName(QStringLiteral("bAllAddVoucher"));
    suitbHead()->addAction(m_batch);
    connect(m_batch, &QAction::triggered, this, &TfrmVoucherInfo::batchClick);
    // Coupons taken through WeChat, when another window hands over a condition.
    if (!session().takeDrillQuery().trimmed().isEmpty()) {
        // The handed-over text serves as a switch; its content is not used. The flag is kept
        // because IniForm() needs to know the variant later.
        m_weChat = true;
        // Replaces the list's condition instead of adding to it. COALESCE turns a null flag into
        // 0, so a voucher with null or 0 is left out and one with 1 is listed.
        setBWhere(QStringLiteral("COALESCE(a.IsWXTake,0)=1"));
        setWindowTitle(tr("微信优惠卷资料"));
        m_batch->setVisible(false);
        if (QAction *add = action(QStringLiteral("bAdd")))
            add->setVisible(false);
    }
}

void TfrmVoucherInfo::IniForm()
{
    MasterList::IniForm();
    if (m_weChat) {
        // Repeated after the base set-up, so the two actions stay hidden in the WeChat list
        // whatever that step does to them.
        m_batch->setVisible(false);
        if (QAction *add = action(QStringLiteral("bAdd")))
            add->setVisible(false);
    }
}

void TfrmVoucherInfo::batchClick()
{
    TfrmAllAddVoucher dialog(this);
    dialog.exec();
    // Runs whether the dialog was confirmed or cancelled; after a cancel it just reads the same
    // rows again.
    WMRefreshData();
}

// Registers the lists and editors under their class names. TfrmAllAddVoucher is left out, because
// batchClick() creates it directly.
void registerCardWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmCardsInfo>(QStringLiteral("TfrmCardsInfo"));
    r.registerWindow<TfrmCardsInfoEdit>(QStringLiteral("TfrmCardsInfoEdit"));
    r.registerWindow<TfrmCardDiscount>(QStringLiteral("TfrmCardDiscount"));
    r.registerWindow<TfrmCardDiscountEdit>(QStringLiteral("TfrmCardDiscountEdit"));
    r.registerWindow<TfrmAddCardAmount>(QStringLiteral("TfrmAddCardAmount"));
    r.registerWindow<TfrmAddCardAmountEdit>(QStringLiteral("TfrmAddCardAmountEdit"));
    r.registerWindow<TfrmVoucherInfo>(QStringLiteral("TfrmVoucherInfo"));
    r.registerWindow<TfrmVoucherEdit>(QStringLiteral("TfrmVoucherEdit"));
}

} // namespace tolvex
