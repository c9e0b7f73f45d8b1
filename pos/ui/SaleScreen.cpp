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

#include "platform/db/DbError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SaleScreen", text);
}

QTableWidget *makeGrid(const QStringList &captions, QWidget *owner)
{
    auto *g = new QTableWidget(0, int(captions.size()), owner);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    return g;
}

void setRow(QTableWidget *g, int row, const QStringList &values)
{
    for (int c = 0; c < values.size(); ++c)
        g->setItem(row, c, new QTableWidgetItem(values.at(c)));
}

QString cell(const RowSet &r, int row, const char *column)
{
    const QVariant v = r.value(row, QLatin1String(column));
    if (v.typeId() == QMetaType::Double || v.canConvert<Decimal>())
        return Decimal::fromVariant(v).toString();
    return v.toString();
}

std::optional<Decimal> inputNumber(QWidget *parent, const QString &caption, const QString &label)
{
    TfrmRootInput d(parent);
    d.setObjectName(QStringLiteral("frmInputNumber"));
    d.setWindowTitle(caption);
    d.lblMsg->setText(label);
    d.intDataType = 3;
    d.exec();
    if (!d.blnSave)
        return std::nullopt;
    return Decimal::parse(d.strResult.trimmed());
}

std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &label)
{
    TfrmRootInput d(parent);
    d.setObjectName(QStringLiteral("frmInputText"));
    d.setWindowTitle(caption);
    d.lblMsg->setText(label);
    d.intDataType = 2;
    d.exec();
    if (!d.blnSave)
        return std::nullopt;
    return d.strResult;
}

bool isConnectionLoss(const std::exception &e)
{
    if (!till().blnOnLine)
        return false;
    if (!dynamic_cast<const DbError *>(&e))
        return false;
    return !QTCheckConnection(dm().conServer);
}

} // namespace

// ---------------------------------------------------------------------------

TfrmSelectGoods::TfrmSelectGoods(const QList<GoodsRow> &rows, QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectGoods"));
    setWindowTitle(tr("选择商品"));
    auto *v = new QVBoxLayout(this);
    grid = makeGrid({tr("商品编号"), tr("商品条码"), tr("商品名称"), tr("规格"), tr("单位"), tr("参考价")}, this);
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const GoodsRow &g = rows.at(i);
        setRow(grid, i, {g.GoodsCode, g.BarCode, g.GoodsName, g.Model, g.BaseUnit, g.SRefPrice.toString()});
    }
    if (!rows.isEmpty())
        grid->selectRow(0);
    v->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(tillButton(tr("选 择(Enter)"), this, [this] { choose(); }));
    buttons->addWidget(tillButton(tr("退出(Esc)"), this, [this] { reject(); }));
    v->addLayout(buttons);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    grid->setFocus();
}

void TfrmSelectGoods::choose()
{
    chosen = grid->currentRow();
    blnSelectGoods = chosen >= 0;
    accept();
}

void TfrmSelectGoods::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmHaltSaleOrder::TfrmHaltSaleOrder(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmHaltSaleOrder"));
    setWindowTitle(tr("选择挂单"));
    auto *v = new QVBoxLayout(this);
    orders = makeGrid({tr("单据编号"), tr("单据时间"), tr("收银员"), tr("导购员"), tr("金额")}, this);
    lines = makeGrid({tr("序号"), tr("商品代码"), tr("条码"), tr("商品名称"), tr("价格"), tr("折扣"), tr("数量"),
                      tr("金额"), tr("备注")},
                     this);
    const RowSet held = listHaltOrders();
    orders->setRowCount(held.size());
    for (int i = 0; i < held.size(); ++i)
        setRow(orders, i,
               {cell(held, i, "OrderNo"), cell(held, i, "OrderDate"), cell(held, i, "CashierName"),
                cell(held, i, "EmployeeName"), cell(held, i, "Amount")});
    v->addWidget(orders);
    v->addWidget(lines);
    connect(orders, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    connect(orders, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    if (held.size() > 0)
        orders->selectRow(0);
    orders->setFocus();
}

void TfrmHaltSaleOrder::showLines()
{
    const int row = orders->currentRow();
    lines->setRowCount(0);
    if (row < 0 || !orders->item(row, 0))
        return;
    const RowSet l = listHaltOrderLines(orders->item(row, 0)->text());
    lines->setRowCount(l.size());
    for (int i = 0; i < l.size(); ++i)
        setRow(lines, i,
               {cell(l, i, "SerialNo"), cell(l, i, "GoodsCode"), cell(l, i, "BarCode"), cell(l, i, "GoodsName"),
                cell(l, i, "Price"), cell(l, i, "Discount"), cell(l, i, "Quantity"), cell(l, i, "Amount"),
                cell(l, i, "Memo")});
}

void TfrmHaltSaleOrder::choose()
{
    const int row = orders->currentRow();
    if (row < 0 || !orders->item(row, 0) || orders->item(row, 0)->text().isEmpty())
        return;
    strHalOrderNo = orders->item(row, 0)->text();
    blnSave = true;
    accept();
}

void TfrmHaltSaleOrder::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmQTXSPay::TfrmQTXSPay(SaleBill &bill, const Decimal &cardPayAmount, const Decimal &cashAmount, QWidget *parent)
    : TfrmRootDialog(parent), model(bill, cardPayAmount, cashAmount)
{
    setObjectName(QStringLiteral("frmQTXSPay"));
    setWindowTitle(tr("Gathering"));
    auto *grid = new QGridLayout(this);
    QFont big = font();
    big.setPointSize(20);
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
    edtDue->setReadOnly(true);
    edtReceived = field(tr("实收款:"), 1, "edtReceived");
    edtChange = field(tr("找零:"), 2, "edtChange");
    edtChange->setReadOnly(true);
    edtReceived->setReadOnly(model.receivedReadOnly());
    const QStringList pad{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("20"),
                          QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("50"),
                          QStringLiteral("0"), QStringLiteral("."), QStringLiteral("Del"), QStringLiteral("100")};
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
    bindScreenKeyPad({edtReceived});
    refresh();
    edtReceived->setFocus();
}

void TfrmQTXSPay::refresh()
{
    m_updating = true;
    edtDue->setText(model.dueText());
    if (edtReceived->text() != model.receivedText())
        edtReceived->setText(model.receivedText());
    edtChange->setText(model.changeText());
    m_updating = false;
}

void TfrmQTXSPay::ok()
{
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
    if (blnFinish) {
        accept();
        return;
    }
    switch (e->key()) {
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
        ok();
        return;
    default:
        break;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmQTSale::TfrmQTSale(QWidget *parent)
    : TfrmRootFullSreen(parent)
{
    setObjectName(QStringLiteral("frmQTSale"));
    setWindowTitle(tr("前台销售"));
    askNumber = [this](const QString &c, const QString &l) { return inputNumber(this, c, l); };
    askText = [this](const QString &c, const QString &l) { return inputText(this, c, l); };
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

    grid = makeGrid({tr("序号"), tr("商品编号"), tr("条形码"), tr("商品名称"), tr("单位"), tr("参考价"), tr("价格"),
                     tr("数量"), tr("折扣(%)"), tr("金额"), tr("规格"), tr("备注")},
                    this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setColumnHidden(5, true);
    main->addWidget(grid, 1);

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
    main->addLayout(status);

    // The side channel: one button per key, in two columns.
    auto *side = new QGridLayout;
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
        {"KeyBoard[Ctrl+J]", 0, {}},               {"退出[Esc]", Qt::Key_Escape, {}},
        {"收款 [F12]", Qt::Key_F12, {}},
    };
    int i = 0;
    for (const Key &k : keys) {
        const int key = k.key;
        const Qt::KeyboardModifiers mods = k.mods;
        QPushButton *b = tillButton(tr(k.caption), this, [this, key, mods] {
            if (key == 0)
                showSoftKeys();
            else
                dispatchKey(key, mods);
        });
        b->setFocusPolicy(Qt::NoFocus);
        if (key == Qt::Key_F12)
            side->addWidget(b, i / 2 + 1, 0, 1, 2);
        else
            side->addWidget(b, i / 2, i % 2);
        ++i;
    }
    outer->addLayout(side);

    for (QWidget *w : {static_cast<QWidget *>(edtGoods), static_cast<QWidget *>(edtDiscount),
                       static_cast<QWidget *>(grid)})
        w->installEventFilter(this);
    connect(edtGoods, &QLineEdit::returnPressed, this, [this] { enterGoods(); });
    connect(edtDiscount, &QLineEdit::returnPressed, this, [this] { checkDiscountField(); });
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
    newBill();
}

TfrmQTSale::~TfrmQTSale() = default;

void TfrmQTSale::showEvent(QShowEvent *e)
{
    TfrmRootFullSreen::showEvent(e);
    if (!HasCashierRight(till().strCashierNo, RightSale)) {
        QTShowHintMsg(tr("对不起，您没有权限使用该功能, 请与后台管理员联系！"));
        m_refused = true;
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    edtGoods->setFocus();
}

void TfrmQTSale::showMode()
{
    lblMode->setText(till().blnOnLine ? tr("连网销售") : tr("断网销售"));
}

bool TfrmQTSale::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        if (isConnectionLoss(e)) {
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
            showMode();
            return false;
        }
        QTShowErrorMsg(errorText(e));
        return false;
    }
}

void TfrmQTSale::newBill()
{
    bool started = false;
    auto start = [this, &started] { started = SetdtsMainValue(bill); };
    // A lost connection switches the till offline: the new bill then takes
    // the local clock, so the paid bill never stays on the screen.
    if (!guarded(start) && !till().blnOnLine)
        guarded(start);
    if (!started)
        return;
    edtDiscount->setText(QStringLiteral("100"));
    edtGoods->clear();
    lblCardMode->clear();
    lblCard->clear();
    lblEmployee->clear();
    showBill();
}

void TfrmQTSale::showBill()
{
    grid->setRowCount(int(bill.lines.size()));
    for (int i = 0; i < bill.lines.size(); ++i) {
        const SaleLine &l = bill.lines.at(i);
        setRow(grid, i,
               {QString::number(l.SerialNo), l.GoodsCode, l.BarCode, l.GoodsNAme, l.BaseUnit, l.OrigPrice.toString(),
                l.Price.toString(), l.Quantity.toString(), l.Discount.toString(), l.Amount.toString(), l.Model,
                l.Memo});
    }
    if (bill.current >= 0)
        grid->selectRow(bill.current);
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
        const Decimal discount = Decimal::parse(edtDiscount->text().trimmed()).value_or(Decimal(100));
        FindGoods(bill, text, discount, Decimal(), Decimal(1));
    });
    if (saleState().intDiscountKind != 1)
        edtDiscount->setText(QStringLiteral("100"));
    showBill();
    if (saleHooks().display)
        guarded([this] { saleHooks().display(1, bill.header.RealAmount); });
    edtGoods->setFocus();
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
    if (saleState().intDiscountKind == 0 && *d < Decimal(100) && cardRateMarked) {
        SetAllLinesDiscount(bill, *d);
        saleState().intDiscountKind = 1;
        showBill();
    }
}

bool TfrmQTSale::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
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
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    TfrmRootFullSreen::keyPressEvent(e);
}

void TfrmQTSale::reject()
{
    if (m_refused) {
        TfrmRootFullSreen::reject();
        return;
    }
    if (prompts().ask(tr("确实退出前台销售吗？"), QString()))
        TfrmRootFullSreen::reject();
}

bool TfrmQTSale::dispatchKey(int key, Qt::KeyboardModifiers m)
{
    const bool ctrl = m == Qt::ControlModifier;
    const bool none = m == Qt::NoModifier;
    auto right = [](int r) { return requireCashierRight(r); };
    if (none) {
        switch (key) {
        case Qt::Key_F1: {
            // The till's manual beside the program; none installed, nothing opens.
            const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/Velko前台说明书.chm");
            if (QFileInfo::exists(manual))
                QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
            return true;
        }
        case Qt::Key_F2: salesAssistant(); return true;
        case Qt::Key_F3: if (right(RightDiscount)) wholeDiscount(); return true;
        case Qt::Key_F4: selectCard(); return true;
        case Qt::Key_F5: edtGoods->setFocus(); edtGoods->selectAll(); return true;
        case Qt::Key_F6: setQuantity(); return true;
        case Qt::Key_F7: if (bill.currentLine() && right(RightChangePrice)) setPrice(); return true;
        case Qt::Key_F8: if (bill.currentLine() && right(RightDiscount)) setLineDiscount(); return true;
        case Qt::Key_F9: if (bill.currentLine() && right(RightGift)) gift(); return true;
        case Qt::Key_F10: hold(); return true;
        case Qt::Key_F11: resume(); return true;
        case Qt::Key_F12: pay(); return true;
        case Qt::Key_Delete: deleteLine(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: return false;
        }
    }
    if (m == (Qt::ControlModifier | Qt::AltModifier)) {
        if (key == Qt::Key_Z) {
            switchMode();
            return true;
        }
        return false;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_Delete: discardBill(); return true;
    case Qt::Key_N: memo(); return true;
    case Qt::Key_Q: if (right(RightTakeCash)) takeCash(); return true;
    case Qt::Key_T: returnLine(); return true;
    case Qt::Key_K: lockTillScreen(this); return true;
    case Qt::Key_S: upload(); return true;
    case Qt::Key_X: download(); return true;
    case Qt::Key_F3: changeCashier(); return true;
    case Qt::Key_F:
        if (saleHooks().reprintLast)
            guarded([] { saleHooks().reprintLast(); });
        return true;
    case Qt::Key_L:
    case Qt::Key_H:
        QTShowHintMsg(tr("Layby功能在本版本中尚未提供。"));
        return true;
    case Qt::Key_D:
        QTShowHintMsg(tr("双屏显示在本版本中尚未提供。"));
        return true;
    case Qt::Key_J: {
        TfrmFunKeySet d(this);
        d.exec();
        return true;
    }
    default:
        return false;
    }
}

void TfrmQTSale::setQuantity()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    const std::optional<Decimal> q = askNumber(tr("商品数量"), tr("数量"));
    if (!q)
        return;
    setLineQuantity(*l, *q);
    showBill();
}

void TfrmQTSale::setPrice()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    const std::optional<Decimal> p = askNumber(tr("商品售价"), tr("售价"));
    if (!p)
        return;
    setLinePrice(*l, *p);
    showBill();
}

void TfrmQTSale::setLineDiscount()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    const std::optional<Decimal> d = askNumber(tr("商品折扣"), tr("折扣"));
    if (!d)
        return;
    tolvex::pos::setLineDiscount(*l, *d);
    showBill();
}

void TfrmQTSale::gift()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    l->GoodsNAme += tr("【赠品】");
    l->Memo = tr("【赠品】");
    setLinePrice(*l, Decimal());
    showBill();
}

void TfrmQTSale::deleteLine()
{
    if (!bill.currentLine())
        return;
    if (!requireCashierRight(RightDeleteLine))
        return;
    bill.lines.removeAt(bill.current);
    if (bill.current >= bill.lines.size())
        bill.current = int(bill.lines.size()) - 1;
    showBill();
}

void TfrmQTSale::discardBill()
{
    if (!requireCashierRight(RightDeleteBill))
        return;
    if (!prompts().ask(tr("您真的要删除该单吗？"), tr("提示")))
        return;
    newBill();
}

void TfrmQTSale::hold()
{
    if (bill.lines.isEmpty())
        return;
    if (!prompts().ask(tr("您真的要挂起该单吗？"), tr("提示")))
        return;
    CalcSaleTotals(bill);
    if (SaveHaltOrder(bill))
        newBill();
}

void TfrmQTSale::resume()
{
    if (!bill.lines.isEmpty()) {
        QTShowHintMsg(tr("It is selling, you can not get the halt bill!"));
        return;
    }
    TfrmHaltSaleOrder picker(this);
    picker.exec();
    if (!picker.blnSave) {
        bill.intSerialNo = 1;
        return;
    }
    guarded([&] { LoadHaltOrder(bill, picker.strHalOrderNo); });
    showBill();
}

void TfrmQTSale::memo()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    const std::optional<QString> t = askText(tr("输入备注"), tr("备注内容"));
    if (!t || t->trimmed().isEmpty())
        return;
    l->Memo = *t;
    showBill();
}

void TfrmQTSale::takeCash()
{
    const std::optional<Decimal> a = askNumber(tr("取款金额输入"), tr("取款金额"));
    if (!a)
        return;
    if (a->sign() <= 0) {
        QTShowHintMsg(tr("取款金额必须大于零！"));
        return;
    }
    guarded([&] {
        takeCashOut(*a);
        if (saleHooks().openDrawer)
            saleHooks().openDrawer();
    });
}

void TfrmQTSale::returnLine()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    if (!requireCashierRight(RightReturn))
        return;
    if (l->Quantity.sign() > 0)
        setLineQuantity(*l, -l->Quantity);
    showBill();
}

void TfrmQTSale::upload()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("上传只能在连网模式下操作！"));
        return;
    }
    guarded([] { UploadLocalData(); });
}

void TfrmQTSale::download()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("下载只能在连网模式下操作！"));
        return;
    }
    TfrmDownloadOptions d(this);
    d.exec();
}

void TfrmQTSale::switchMode()
{
    guarded([this] {
        if (SwitchWorkMode())
            lblMode->setText(till().blnOnLine ? tr("连网模式") : tr("断网模式"));
    });
}

void TfrmQTSale::changeCashier()
{
    TfrmConnectToServer d(1, this);
    d.exec();
    if (!d.blnIsLogin)
        return;
    if (!HasCashierRight(till().strCashierNo, RightSale)) {
        QTShowHintMsg(tr("你没有销售的权限！"));
        m_refused = true;
        done(QDialog::Rejected);
        return;
    }
    bill.header.CashierNo = till().strCashierNo;
    lblCashier->setText(till().strCashierName);
}

void TfrmQTSale::salesAssistant()
{
    for (;;) {
        const std::optional<QString> code = askText(tr("选择导购员"), tr("导购员代码"));
        if (!code)
            return;
        if (code->trimmed().isEmpty()) {
            QTShowHintMsg(tr("输入的内容不能为空！"));
            continue;
        }
        RowSet found;
        guarded([&] { found = FindSalesAssistant(QStringLiteral("EmployeeCode"), code->trimmed()); });
        if (found.size() == 0) {
            QTShowHintMsg(tr("你输入的导购员不存在！"));
            continue;
        }
        bill.header.EmployeeNo = found.value(0, QStringLiteral("EmployeeNo")).toString();
        saleState().strEmployeeCode = found.value(0, QStringLiteral("EmployeeCode")).toString();
        saleState().strEmployeeName = found.value(0, QStringLiteral("EmployeeName")).toString();
        lblEmployee->setText(saleState().strEmployeeName);
        return;
    }
}

void TfrmQTSale::wholeDiscount()
{
    const std::optional<Decimal> d = askNumber(tr("整单折"), tr("整单折"));
    if (!d)
        return;
    if (*d < Decimal(1) || *d > Decimal(100)) {
        QTShowHintMsg(tr("折扣必须在1-100之间 ！"));
        return;
    }
    SetAllLinesDiscount(bill, *d);
    saleState().intDiscountKind = 1;
    edtDiscount->setText(d->toString());
    showBill();
}

void TfrmQTSale::selectCard()
{
    if (!saleHooks().selectCard) {
        QTShowHintMsg(tr("会员卡功能在本版本中尚未提供。"));
        return;
    }
    bool chosen = false;
    guarded([&] { chosen = saleHooks().selectCard(); });
    if (!chosen)
        return;
    SaleState &s = saleState();
    bill.header.CardCode = s.strCardCode;
    lblCard->setText(s.strCardCode);
    lblCardMode->setText(s.strCardMode);
    edtDiscount->setText(s.fltCardDiscount.toString());
    cardRateMarked = true;
    SetAllLinesDiscount(bill, s.fltCardDiscount);
    showBill();
}

void TfrmQTSale::pay()
{
    if (bill.lines.isEmpty()) {
        QTShowHintMsg(tr("空单不能收款！"));
        return;
    }
    edtGoods->setFocus();
    CalcSaleTotals(bill);
    Decimal cardPart;
    Decimal cashPart;
    if (!saleState().strCardCode.isEmpty() && saleState().intCardType == 2) {
        if (!saleHooks().cardPay)
            return;
        std::optional<CardPayPart> p;
        guarded([&] { p = saleHooks().cardPay(bill.header.Amount); });
        if (!p)
            return;
        cardPart = p->cardAmount;
        cashPart = p->cashAmount;
    }
    TfrmQTXSPay payment(bill, cardPart, cashPart, this);
    payment.exec();
    if (payment.blnFinish) {
        const QString due = payment.edtDue->text().trimmed();
        const QString received = payment.edtReceived->text().trimmed();
        const QString change = payment.edtChange->text().trimmed();
        newBill();
        lblLastDue->setText(due);
        lblLastReceived->setText(received);
        lblLastChange->setText(change);
    }
}

// The stored sale as the receipt prints it, with the card of the bill.
static ReceiptSale receiptOf(const QString &orderNo)
{
    ReceiptSale r = readStoredSale(dm().current(), orderNo);
    const SaleState &s = saleState();
    r.people.cardHolder = s.strCardHolder;
    if (s.intCardType == 2)
        r.people.cardBalance = s.fltCardBalance;
    return r;
}

void installSaleScreenHooks()
{
    SaleHooks &h = saleHooks();
    h.selectCard = [] {
        TfrmSelectCards d(QApplication::activeWindow());
        d.exec();
        if (!d.blnSave)
            return false;
        const CardState &c = d.card;
        SaleState &s = saleState();
        s.strCardCode = c.strCardCode;
        s.strCardHolder = c.strCardHolder;
        s.intCardType = c.intCardType;
        s.strCardMode = c.strCardMode;
        s.fltCardDiscount = c.fltCardDiscount;
        s.intDiscountKind = c.intDiscountKind;
        s.fltCardPoints = c.fltCardPoints;
        s.fltCardBalance = c.fltCardBalance;
        return true;
    };
    h.cardPay = [](const Decimal &due) -> std::optional<CardPayPart> {
        TfrmCardPay d(QApplication::activeWindow());
        d.fltRealAmount = due;
        d.strCardCode = saleState().strCardCode;
        d.fltCardDiscount = saleState().fltCardDiscount;
        d.exec();
        if (!d.blnOK)
            return std::nullopt;
        return CardPayPart{d.fltCardAmount, d.fltCashAmount};
    };
    h.bankPay = [](const Decimal &due) -> std::optional<BankPayPart> {
        TfrmBankCardPay d(QApplication::activeWindow());
        d.fltRealAmount = due;
        d.exec();
        if (!d.blnOK)
            return std::nullopt;
        return BankPayPart{d.strBankNo, d.VoucherNo, d.fltBankCardAmount, d.fltCardCashAmount, d.fltCashAmount};
    };
    h.display = [](int kind, const Decimal &value) { ShowCustomerDisplay(kind, value); };
    h.openDrawer = [] { openCashBoxOfferingRetry(); };
    h.printReceipt = [](const SaleBill &b) { printReceiptOfferingReprint(receiptOf(b.header.OrderNo)); };
    h.reprintLast = [] {
        const QString no = lastSavedSaleNo();
        if (!no.isEmpty())
            printReceiptTemplateOf(ReceiptTemplateKind::Reprint, readReceiptOptions(till().strQTIniFile),
                                   receiptOf(no));
    };
    saleHooks().roundingInput = [] {
        return inputNumber(QApplication::activeWindow(), tr("decimal deduction"), tr("Amount"));
    };
    setGoodsPicker([](const QList<GoodsRow> &rows) {
        TfrmSelectGoods picker(rows, QApplication::activeWindow());
        picker.exec();
        return picker.blnSelectGoods ? picker.chosen : -1;
    });
}

} // namespace tolvex::pos
