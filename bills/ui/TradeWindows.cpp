/*
 * Shared parts of the purchase and sales windows: a stock bill with a type list, a return bill,
 * and labels for a client's credit. The caller supplies the differences between the families as a
 * TradeSide and texts. In both bills a small button runs a picker for the source bill, copies the
 * chosen one into the main and detail sets, appends blank rows and refreshes the header. This
 * works in New mode alone, and the stock bill needs its type chosen first, because the type
 * decides which picker runs.
 */
#include "bills/ui/TradeWindows.h"

#include "bills/posting/PostingRoutines.h"
#include "bills/trade/TradeCopy.h"
#include "bills/trade/TradeSide.h"
#include "bills/ui/BillPickers.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/dataset/DataSet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace tolvex {

namespace {

// Translates at run time in a fixed context. The texts arrive as plain pointers, so the literals
// have to be marked for translation where they are written.
QString trw(const char *text) { return QCoreApplication::translate("tolvex::TradeWindows", text); }

} // namespace

QToolButton *sourceButton(QWidget *parent)
{
    auto *bt = new QToolButton(parent);
    bt->setObjectName(QStringLiteral("bt"));
    bt->setText(QStringLiteral("..."));
    // Without focus the button stays out of the tab order, and a click leaves the focus in the
    // field being edited.
    bt->setFocusPolicy(Qt::NoFocus);
    return bt;
}

// Puts a box holding both widgets into the cell that the control occupied, with the same span. A
// control that is not in the grid leaves the layout unchanged.
void placeBeside(QGridLayout *grid, QWidget *control, QWidget *extra)
{
    const int index = grid->indexOf(control);
    if (index < 0)
        return;
    int row, col, rs, cs;
    // The position has to be read before removeWidget(), since the index is no longer valid
    // afterwards.
    grid->getItemPosition(index, &row, &col, &rs, &cs);
    grid->removeWidget(control);
    auto *box = new QWidget(control->parentWidget());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    control->setParent(box);
    h->addWidget(control, 1);
    extra->setParent(box);
    h->addWidget(extra);
    grid->addWidget(box, row, col, rs, cs);
}

// ---------------------------------------------------------------------------

TfrmTradeStockBill::TfrmTradeStockBill(const bills::BillDescriptor &desc, const bills::TradeSide &side,
                                       const TradeWindowTexts &texts, QWidget *parent)
    : TfrmRootOrderBill(desc, parent), m_side(side), m_texts(texts)
{
    // m_side is a reference and m_texts a copy of plain pointers, so the caller's TradeSide and
    // strings must outlive the window.
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(trw(texts.typeCaption), pnlMain()), row, 2);
    m_type = new QComboBox(pnlMain());
    m_type->setObjectName(QStringLiteral("suiCmbInStoreType"));
    m_type->addItems({trw(texts.forwardType), trw(texts.backType)});
    m_type->setCurrentIndex(-1);
    m_type->setEnabled(false);
    grid->addWidget(m_type, row, 3);
    // activated() fires for a choice by the user and not for setCurrentIndex(), so showing a
    // stored bill does not write back to it. Index 0 is stored as InOutTypeNo 1 and index 1 as 2.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        DataSet *m = dtsMain();
        if (m->isEmpty() || mode() == bills::WindowMode::Browse)
            return;
        m->setValue(QStringLiteral("InOutTypeNo"), index + 1);
    });
    QToolButton *bt = sourceButton(pnlMain());
    placeBeside(grid, headerControl(QStringLiteral("BillOrderNo")), bt);
    connect(bt, &QToolButton::clicked, this, &TfrmTradeStockBill::btClick);
}

void TfrmTradeStockBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // The list is null until the constructor body has created it; an open before that has nothing
    // to show.
    if (!m_type)
        return;
    const DataSet *m = dtsMain();
    const int type = m->isEmpty() ? 0 : m->value(QStringLiteral("InOutTypeNo")).toInt();
    // Type 1 selects the first entry and 2 the second. An empty set, NULL or another number shows
    // no choice.
    m_type->setCurrentIndex(type == 1 ? 0 : type == 2 ? 1 : -1);
    m_type->setEnabled(false);
}

void TfrmTradeStockBill::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    m_type->setCurrentIndex(-1);
    // Has to follow the base call: opening the main set disables the list again in
    // dtsMainAfterOpen().
    m_type->setEnabled(true);
}

void TfrmTradeStockBill::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    // The base call may leave the window in another mode, so the list is unlocked only once Edit
    // has really been reached.
    if (mode() == bills::WindowMode::Edit)
        m_type->setEnabled(true);
}

void TfrmTradeStockBill::btClick()
{
    if (mode() != bills::WindowMode::New) {
        ShowErrorMsg(tr("单据不是新增单据，不能选单号"), this);
        return;
    }
    if (m_type->currentIndex() < 0) {
        ShowErrorMsg(m_side.sales ? tr("请选择出库类型") : tr("请选择入库类型"), this);
        m_type->setFocus();
        return;
    }
    // The second entry of the list takes a return as its source, the first an order. The flag
    // selects the picker here and is passed on to the copy below.
    const bool returnOrder = m_type->currentIndex() == 1;
    DataSet *m = dtsMain();
    const bills::PickerCondition condition = bills::PickerCondition::sourceBills(
        true, m_side.partyColumn, m->value(m_side.partyColumn).toString(), m->value(QStringLiteral("StoreNo")).toString());
    const QString picked = runBillPicker(QString::fromLatin1(returnOrder ? m_texts.returnPicker : m_texts.orderPicker),
                                         condition, this);
    // No choice was made, and the bill is still untouched at this point.
    if (picked.isEmpty())
        return;
    {
        // Keeps the attached controls quiet while rows are copied and appended. The inner block
        // ends the guard before the header is refreshed.
        DataSet::ControlsDisabler quiet(*dtsDetail());
        bills::copyIntoStockBill(connection(), m_side, picked, returnOrder, *m, *dtsDetail());
        // Read before the blank rows are added, so it is the highest SerialNo among the copied
        // lines.
        intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
        AppendBlankRows(*dtsDetail(), 20);
    }
    binder()->refresh();
    // Comes last, so that an override finds the bill filled and the header refreshed.
    sourceLoaded();
}

// ---------------------------------------------------------------------------

TfrmTradeReturnBill::TfrmTradeReturnBill(const bills::BillDescriptor &desc, const bills::TradeSide &side,
                                         const char *orderPicker, const QString &sourceColumn, QWidget *parent)
    : TfrmRootOrderBill(desc, parent), m_side(side), m_orderPicker(orderPicker)
{
    QToolButton *bt = sourceButton(pnlMain());
    // The button goes beside the header field of the column that the caller names. m_orderPicker
    // keeps the pointer and not the text, so the string must outlive the window.
    placeBeside(headerGrid(), headerControl(sourceColumn), bt);
    connect(bt, &QToolButton::clicked, this, &TfrmTradeReturnBill::btClick);
}

// Same course as the stock bill's button, but without a type to choose; the copy may also hand
// back a message.
void TfrmTradeReturnBill::btClick()
{
    if (mode() != bills::WindowMode::New) {
        ShowErrorMsg(tr("单据不是新增单据，不能选单号"), this);
        return;
    }
    DataSet *m = dtsMain();
    const bills::PickerCondition condition = bills::PickerCondition::sourceBills(
        false, m_side.partyColumn, m->value(m_side.partyColumn).toString(), m->value(QStringLiteral("StoreNo")).toString());
    const QString picked = runBillPicker(QString::fromLatin1(m_orderPicker), condition, this);
    if (picked.isEmpty())
        return;
    QString info;
    {
        DataSet::ControlsDisabler quiet(*dtsDetail());
        bills::copyIntoReturn(connection(), m_side, picked, *m, *dtsDetail(), &info);
        intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
        AppendBlankRows(*dtsDetail(), 20);
    }
    binder()->refresh();
    // Shown last, when the detail controls are enabled again and the header is up to date.
    if (!info.isEmpty())
        ShowHintMsg(info, this);
}

// ---------------------------------------------------------------------------

ClientCreditLabels::ClientCreditLabels(QWidget *parent, QGridLayout *grid)
{
    // Read once, because adding the first label makes the grid grow; all six labels must share
    // this row. The parent widget owns them, and this class just keeps pointers.
    const int row = grid->rowCount();
    auto add = [&](const char *caption, const char *object, const char *initial, int column) {
        grid->addWidget(new QLabel(trw(caption), parent), row, column);
        auto *l = new QLabel(QString::fromLatin1(initial), parent);
        l->setObjectName(QString::fromLatin1(object));
        grid->addWidget(l, row, column + 1);
        return l;
    };
    m_needRecive = add(QT_TRANSLATE_NOOP("tolvex::TradeWindows", "客户欠款："), "lblNeedRecive", "00.00", 0);
    m_maxDay = add(QT_TRANSLATE_NOOP("tolvex::TradeWindows", "信用天数："), "lblMaxDay", "0", 2);
    m_maxAmount = add(QT_TRANSLATE_NOOP("tolvex::TradeWindows", "信用额度："), "lblMaxAmount", "00.00", 4);
}

void ClientCreditLabels::fill(Connection &conn, const QString &clientNo, bool owedOnly)
{
    PostingContext ctx(conn);
    // The last argument selects the figure: 0 the amount owed, 1 the credit days, 2 the credit
    // limit. With owedOnly the other two labels keep their text.
    m_needRecive->setText(GetClientCredit(ctx, clientNo, 0).toString());
    if (owedOnly)
        return;
    m_maxDay->setText(GetClientCredit(ctx, clientNo, 1).toString());
    m_maxAmount->setText(GetClientCredit(ctx, clientNo, 2).toString());
}

} // namespace tolvex
