/*
 * Builds the sale screen and keeps its grid, totals and labels in step with one bill. The bill is
 * the state and the grid only a picture of it: an action changes the bill, then showBill() redraws
 * everything. Work that may throw runs through guarded(), which turns exceptions into messages and
 * can put the till offline. Keys reach dispatchKey() from the event filter on the entry fields and
 * the grid, from the side buttons, or from the window's own key handler, with the modifiers in the
 * same form.
 */
#include "pos/ui/SaleScreen.h"

#include "pos/CashierRules.h"
#include "pos/CustomerDevices.h"
#include "pos/Receipts.h"
#include "pos/QTIniRoutines.h"
#include "pos/SaleSave.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/TransferRules.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/cards/CardWindows.h"
#include "pos/ui/TillWindows.h"

#include "pos/ui/DoubleScreenWindow.h"
#include "pos/ui/SaleScreenSupport.h"

#include "platform/db/DbError.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

// Tells a lost server from an ordinary failure. An offline till has no server to lose and an
// exception that is not a DbError has another cause, so the connection itself is tested last. A
// failed statement on a working connection therefore gives false and is shown as a normal error.
bool saleConnectionLost(const std::exception &e)
{
    if (!till().blnOnLine)
        return false;
    if (!dynamic_cast<const DbError *>(&e))
        return false;
    return !QTCheckConnection(dm().conServer);
}

} // namespace


// ---------------------------------------------------------------------------

TfrmQTSale::TfrmQTSale(QWidget *parent)
    : TfrmRootFullSreen(parent)
{
    setObjectName(QStringLiteral("frmQTSale"));
    setWindowTitle(tr("前台销售"));
    askNumber = [this](const QString &c, const QString &l) { return inputSaleNumber(this, c, l); };
    askText = [this](const QString &c, const QString &l) { return inputSaleText(this, c, l); };
    auto *outer = new QHBoxLayout(this);
    auto *main = new QVBoxLayout;
    outer->addLayout(main, 1);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(new QLabel(tr("网络模式：")));
    lblMode = new QLabel;
    top->addWidget(lblMode);
    main->addLayout(top);

    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(tr("单据编号：")));
    band->addWidget(lblOrderNo = new QLabel);
    band->addWidget(new QLabel(tr("导购员：")));
    band->addWidget(lblEmployee = new QLabel);
    band->addWidget(new QLabel(tr("会员卡号：")));
    band->addWidget(lblCard = new QLabel);
    main->addLayout(band);

    grid = makeSaleGrid({tr("序号"), tr("商品编号"), tr("条形码"), tr("商品名称"), tr("单位"), tr("参考价"), tr("价格"),
                     tr("数量"), tr("折扣(%)"), tr("金额"), tr("规格"), tr("备注")},
                    this);
    grid->setObjectName(QStringLiteral("grid"));
    // Column 5, the reference price, is hidden but still filled, so the twelve values showBill()
    // passes keep matching the twelve headings.
    grid->setColumnHidden(5, true);
    main->addWidget(grid, 1);
    // The row the cashier selects is the line the keys act on.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // While showBill() refills the grid, the row changes it causes must not overwrite
        // bill.current, which it needs afterwards to select the right row. The bounds keep
        // bill.current a valid index into the lines.
        if (!m_showingBill && row >= 0 && row < bill.lines.size())
            bill.current = row;
    });
    // A click in the grid keeps the focus there after the keys; F5 or a
    // click in the goods field gives it back to the goods field.
    connect(grid, &QTableWidget::cellPressed, this, [this] { blnGoodsFocus = false; });

    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(tr("商  品[F5]:")), 0, 0);
    edtGoods = new QLineEdit;
    edtGoods->setObjectName(QStringLiteral("edtGoods"));
    edtGoods->setToolTip(tr("输入商品代码或名称或条形码，按回车(可以在这里扫描输入)"));
    bottom->addWidget(edtGoods, 0, 1);
    bottom->addWidget(new QLabel(tr("折  扣[F3]:")), 1, 0);
    edtDiscount = new QLineEdit(QStringLiteral("100"));
    edtDiscount->setObjectName(QStringLiteral("edtDiscount"));
    edtDiscount->setToolTip(tr("在这里输入现售价的折扣率"));
    bottom->addWidget(edtDiscount, 1, 1);
    bottom->addWidget(new QLabel(tr("(%)")), 1, 2);
    bottom->addWidget(tillButton(tr("确定"), this, [this] { enterGoods(); }), 0, 2);
    bottom->addWidget(new QLabel(tr("计价方式:")), 0, 3);
    bottom->addWidget(lblCardMode = new QLabel, 0, 4);
    bottom->addWidget(new QLabel(tr("上单应收:")), 1, 3);
    bottom->addWidget(lblLastDue = new QLabel, 1, 4);
    bottom->addWidget(new QLabel(tr("上单实收:")), 2, 3);
    bottom->addWidget(lblLastReceived = new QLabel, 2, 4);
    bottom->addWidget(new QLabel(tr("上单找零:")), 3, 3);
    bottom->addWidget(lblLastChange = new QLabel, 3, 4);
    bottom->addWidget(new QLabel(tr("总数量:")), 0, 5);
    bottom->addWidget(lblTotalQty = new QLabel(QStringLiteral("0")), 0, 6);
    bottom->addWidget(new QLabel(tr("总金额:")), 1, 5);
    bottom->addWidget(lblTotalAmount = new QLabel(QStringLiteral("0")), 1, 6);
    lblTotalQty->setObjectName(QStringLiteral("lblTotalQty"));
    lblTotalAmount->setObjectName(QStringLiteral("lblTotalAmount"));
    lblLastChange->setObjectName(QStringLiteral("lblLastChange"));
    main->addLayout(bottom);

    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(tr("商店名称：")));
    status->addWidget(lblShop = new QLabel);
    status->addWidget(new QLabel(tr("当班收银员：")));
    status->addWidget(lblCashier = new QLabel);
    status->addWidget(new QLabel(tr("本地时间：")));
    status->addWidget(lblClock = new QLabel);
    lblUploadStatus = new QLabel;
    lblUploadStatus->setObjectName(QStringLiteral("lblUploadStatus"));
    lblUploadStatus->setStyleSheet(QStringLiteral("color: red"));
    lblUploadStatus->hide();
    status->addWidget(lblUploadStatus, 1);
    main->addLayout(status);

    // The side channel: one button per key, in two columns.
    auto *side = new QGridLayout;
    // One side button, described by the key press it stands for. Key 0 marks the on-screen
    // keyboard, which has no key of its own and bypasses dispatchKey().
    struct Key
    {
        const char *caption;
        int key;
        Qt::KeyboardModifiers mods;
    };
    const Key keys[] = {
        {"导购员 [F2]", Qt::Key_F2, {}},           {"整单折 [F3]", Qt::Key_F3, {}},
        {"会员卡 [F4]", Qt::Key_F4, {}},           {"商 品  [F5]", Qt::Key_F5, {}},
        {"数 量  [F6]", Qt::Key_F6, {}},           {"单 价  [F7]", Qt::Key_F7, {}},
        {"品折扣 [F8]", Qt::Key_F8, {}},           {"赠 品   [F9]", Qt::Key_F9, {}},
        {"挂 单  [F10]", Qt::Key_F10, {}},         {"取 单  [F11]", Qt::Key_F11, {}},
        {"删 行  [Del]", Qt::Key_Delete, {}},      {"删单[Ctrl+Del]", Qt::Key_Delete, Qt::ControlModifier},
        {"备注  [Ctr+N]", Qt::Key_N, Qt::ControlModifier}, {"取款[Ctrl+Q]", Qt::Key_Q, Qt::ControlModifier},
        {"退货  [Ctrl+T]", Qt::Key_T, Qt::ControlModifier}, {"锁屏[Ctrl+K]", Qt::Key_K, Qt::ControlModifier},
        {"上传[Ctrl+S]", Qt::Key_S, Qt::ControlModifier},  {"下载[Ctrl+X]", Qt::Key_X, Qt::ControlModifier},
        {"切换模式[Ctril+Alt+Z]", Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier},
        {"收银员[Ctrl+F3]", Qt::Key_F3, Qt::ControlModifier}, {"重打印[Ctrl+F]", Qt::Key_F, Qt::ControlModifier},
        {"双屏[Ctrl+D]", Qt::Key_D, Qt::ControlModifier},  {"NewLayby[Ctrl+L]", Qt::Key_L, Qt::ControlModifier},
        {"Select LayBy[Ctrl+H]", Qt::Key_H, Qt::ControlModifier},
        {"Show taskbar[Shift+F1]", Qt::Key_F1, Qt::ShiftModifier}, {"显示任务栏[Shift+F2]", Qt::Key_F2, Qt::ShiftModifier},
        {"KeyBoard[Ctrl+J]", 0, {}},               {"退出[Esc]", Qt::Key_Escape, {}},
        {"收款 [F12]", Qt::Key_F12, {}},
    };
    int i = 0;
    for (const Key &k : keys) {
        // Copied so that the lambda holds values: it outlives the local table that k refers to.
        const int key = k.key;
        const Qt::KeyboardModifiers mods = k.mods;
        QPushButton *b = tillButton(tr(k.caption), this, [this, key, mods] {
            if (key == 0)
                showSoftKeys();
            else
                dispatchKey(key, mods);
        });
        // A click must not take the focus from the field or the grid. If the discount field lost
        // it, editingFinished would check the discount before the button's action ran.
        b->setFocusPolicy(Qt::NoFocus);
        // The payment button spans both columns below the others. As the 29th entry it has i = 28
        // and lands in row 15, while the entry before it (i = 27) sits in row 13, column 1, which
        // leaves row 14 empty.
        if (key == Qt::Key_F12)
            side->addWidget(b, i / 2 + 1, 0, 1, 2);
        else
            side->addWidget(b, i / 2, i % 2);
        ++i;
    }
    outer->addLayout(side);

    // The filter sees keys before the widgets do. Otherwise the line edits would use Ctrl+X and
    // Delete for editing instead of as till keys.
    for (QWidget *w : {static_cast<QWidget *>(edtGoods), static_cast<QWidget *>(edtDiscount),
                       static_cast<QWidget *>(grid)})
        w->installEventFilter(this);
    connect(edtGoods, &QLineEdit::returnPressed, this, [this] { enterGoods(); });
    connect(edtDiscount, &QLineEdit::returnPressed, this, [this] { checkDiscountField(); });
    // editingFinished also comes with Enter, which returnPressed already handles, so only a real
    // loss of focus is checked here.
    connect(edtDiscount, &QLineEdit::editingFinished, this, [this] {
        if (!edtDiscount->hasFocus())
            checkDiscountField();
    });
    bindScreenKeyPad({edtGoods, edtDiscount});
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, [this] {
        lblClock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
    m_clock->start(1000);
    showMode();
    lblShop->setText(till().strShopName);
    lblCashier->setText(till().strCashierName);
    // Comes last because newBill() writes to the fields and labels created above.
    newBill();
}

TfrmQTSale::~TfrmQTSale() = default;

void TfrmQTSale::showEvent(QShowEvent *e)
{
    TfrmRootFullSreen::showEvent(e);
    if (!HasCashierRight(till().strCashierNo, RightSale)) {
        QTShowHintMsg(tr("对不起，您没有权限使用该功能, 请与后台管理员联系！"));
        m_refused = true;
        // The close waits for the event loop, because done() inside showEvent would hide a window
        // that is still being shown. With m_refused set, a reject() arriving in between skips the
        // exit question.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    edtGoods->setFocus();
}

void TfrmQTSale::showMode()
{
    QString text = till().blnOnLine ? tr("连网销售") : tr("断网销售");
    // The suffix takes the order number from layby, so callers assign layby before they call this.
    if (saleState().intSaleMode == 1)
        text += tr("（新Layby：%1）").arg(layby.header.OrderNo);
    else if (saleState().intSaleMode == 2)
        text += tr("（Layby付款：%1）").arg(layby.header.OrderNo);
    lblMode->setText(text);
}

// True means the action ran to its end without an exception. After a lost connection the server is
// first reopened with a 15 second limit; success there still returns false, since the action is
// not run again, and a caller that needs it done must repeat it. If reopening fails, the till goes
// offline. Whatever the action changed before it threw is not undone.
bool TfrmQTSale::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        if (saleConnectionLost(e)) {
            // A reopened connection keeps the till online without a message.
            Connection &server = dm().conServer;
            const ConnectParams p = server.params();
            ConnectParams retry = p;
            retry.connectTimeoutSec = 15;
            if (server.open(retry))
                return false;
            prompts().message(tr("网络故障！系统自动切换到『断网销售』模式。"), tr("提示"),
                              TillPrompts::Icon::Information);
            SwitchWorkMode();
            // Follows SwitchWorkMode() because the label is built from till().blnOnLine.
            showMode();
            return false;
        }
        QTShowErrorMsg(errorText(e));
        return false;
    }
}

void TfrmQTSale::newBill()
{
    // Kept apart from guarded()'s result: the action can finish without an exception and still
    // report that no bill was started.
    bool started = false;
    auto start = [this, &started] { started = SetdtsMainValue(bill); };
    // A lost connection switches the till offline: the new bill then takes
    // the local clock, so the paid bill never stays on the screen.
    if (!guarded(start) && !till().blnOnLine)
        guarded(start);
    // The fields and labels are reset only once a new bill has started.
    if (!started)
        return;
    edtDiscount->setText(QStringLiteral("100"));
    edtGoods->clear();
    layby = Layby();
    showMode();
    lblCardMode->clear();
    lblCard->clear();
    lblEmployee->clear();
    showBill();
}

void TfrmQTSale::showBill()
{
    // The rollback object clears the flag on every way out, even by an exception, so row selection
    // by the cashier works again afterwards.
    const QScopedValueRollback<bool> showing(m_showingBill, true);
    grid->setRowCount(int(bill.lines.size()));
    for (int i = 0; i < bill.lines.size(); ++i) {
        const SaleLine &l = bill.lines.at(i);
        setSaleGridRow(grid, i,
               {QString::number(l.SerialNo), l.GoodsCode, l.BarCode, l.GoodsNAme, l.BaseUnit, l.OrigPrice.toString(),
                l.Price.toString(), l.Quantity.toString(), l.Discount.toString(), l.Amount.toString(), l.Model,
                l.Memo});
    }
    // Refilling may have moved the grid's current row, so it is set again from the bill. A value
    // of -1 means there is no line to select.
    if (bill.current >= 0)
        grid->selectRow(bill.current);
    // Totals are worked out from the whole bill on each redraw, so callers only have to change the
    // lines and call showBill().
    const SaleTotals t = CalcSaleTotals(bill);
    lblTotalQty->setText(t.quantity.toString());
    lblTotalAmount->setText(t.amount.toString());
    lblOrderNo->setText(bill.header.OrderNo);
    lblCashier->setText(till().strCashierName);
}

void TfrmQTSale::enterGoods()
{
    const QString text = edtGoods->text().trimmed();
    if (text.isEmpty())
        return;
    guarded([&] {
        // Text that does not parse as a number counts as 100, which is no discount.
        const Decimal discount = Decimal::parse(edtDiscount->text().trimmed()).value_or(Decimal(100));
        FindGoods(bill, text, discount, Decimal(), Decimal(1));
    });
    // A discount typed for one item is used up by that entry; a whole-bill discount (kind 1)
    // stays. With 90 in the field and kind 0, the next goods get 90 and the field returns to 100;
    // with kind 1 it remains 90 for the goods after that.
    if (saleState().intDiscountKind != 1)
        edtDiscount->setText(QStringLiteral("100"));
    showBill();
    // Hooks are std::function members and calling an empty one throws, hence the test. It runs
    // after showBill(), so the amount sent belongs to the bill with the new line in it.
    if (saleHooks().display)
        guarded([this] { saleHooks().display(1, bill.header.RealAmount); });
    edtGoods->setFocus();
    // The text is left selected so that the next scan replaces it, also after a failed search.
    edtGoods->selectAll();
}

void TfrmQTSale::checkDiscountField()
{
    const std::optional<Decimal> d = checkEntryDiscount(edtDiscount->text());
    if (!d) {
        edtDiscount->setText(QStringLiteral("100"));
        edtDiscount->setFocus();
        return;
    }
    // A typed rate spreads over the whole bill only when a card has been chosen, no discount kind
    // is set yet and the rate is below 100. With a card, 90 puts every line at 90 and sets kind 1,
    // so a second check changes nothing; without a card the 90 just waits for the next goods
    // entry.
    if (saleState().intDiscountKind == 0 && *d < Decimal(100) && cardRateMarked) {
        SetAllLinesDiscount(bill, *d);
        saleState().intDiscountKind = 1;
        showBill();
    }
}

bool TfrmQTSale::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == edtGoods)
        blnGoodsFocus = true;
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Qt also reports a keypad modifier. Masking it out lets a keypad key compare equal to "no
        // modifier" in runKey().
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // Returning true keeps a till key away from the widget; any other key goes on as normal
        // typing.
        if (dispatchKey(k->key(), mods))
            return true;
    }
    return TfrmRootFullSreen::eventFilter(watched, event);
}

void TfrmQTSale::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (dispatchKey(e->key(), mods))
        return;
    // QDialog answers Enter by pressing its default button. Swallowing it here keeps Enter in a
    // field from also clicking a button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    TfrmRootFullSreen::keyPressEvent(e);
}

// The Esc key and the exit button both arrive here through runKey(). Answering no leaves the
// screen and its bill as they are.
void TfrmQTSale::reject()
{
    if (m_refused) {
        TfrmRootFullSreen::reject();
        return;
    }
    if (prompts().ask(tr("确实退出前台销售吗？"), QString()))
        TfrmRootFullSreen::reject();
}

} // namespace tolvex::pos
