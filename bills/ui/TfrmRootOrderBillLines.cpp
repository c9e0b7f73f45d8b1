/*
 * Turns what is typed or picked in a goods line into a filled line with unit, quantity, price and
 * store. Change handlers put on the detail data set lead from an edited cell to a look-up, and the
 * look-up ends in FillGoodsLine or puts the old values back. Number and tax columns go through the
 * line arithmetic, whose result is shown by showLineOutcome. The look-ups write to the columns
 * that started them, so they run under m_filling or a ChangeHandlerSuspender; without these a
 * write would start its own look-up again. Handlers are attached after the detail data set has
 * opened.
 */
#include "bills/ui/TfrmRootOrderBill.h"

#include "bills/engine/BillValues.h"
#include "bills/engine/GoodsByText.h"
#include "bills/engine/LineImport.h"
#include "bills/ui/BillLookups.h"
#include "bills/posting/LineArithmetic.h"
#include "bills/ui/TfrmSelectUnit.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/TfrmSelect.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace tolvex {

namespace {

// The line columns whose change runs the line arithmetic, and the tax columns.
const QStringList &lineNumberColumns()
{
    static const QStringList c{QStringLiteral("Quantity"),  QStringLiteral("OrigPrice"), QStringLiteral("UnitQuantity"),
                               QStringLiteral("UnitPrice"), QStringLiteral("Price"),     QStringLiteral("Discount"),
                               QStringLiteral("BuyAmount"), QStringLiteral("SaleAmount"), QStringLiteral("Amount")};
    return c;
}

const QStringList &lineTaxColumns()
{
    static const QStringList c{QStringLiteral("TaxRate"), QStringLiteral("TaxAmount")};
    return c;
}

// One step shared by all bills, held in a function so that it exists before its first use. While
// it is empty, the real dialog is used.
TfrmRootOrderBill::GoodsPickStep &goodsPickStep()
{
    static TfrmRootOrderBill::GoodsPickStep step;
    return step;
}

TfrmRootOrderBill::UnitPickStep &unitPickStep()
{
    static TfrmRootOrderBill::UnitPickStep step;
    return step;
}

// The goods-picking dialog of the master data, by class name: it hands each
// chosen goods over through its signal goodsSelected(QString), in the order
// they were chosen, while it is still on screen.
QStringList pickGoodsWithDialog(TfrmRootOrderBill *bill, const QString &text)
{
    QWidget *w = WindowRegistry::instance().create(QStringLiteral("TfrmSelectGoods"), bill);
    auto *dialog = qobject_cast<TfrmSelect *>(w);
    if (!dialog) {
        // A window that is not a TfrmSelect is discarded, and the empty list counts as nothing
        // chosen, so the line gets its own goods back.
        delete w;
        return {};
    }
    // The dialog opens searching for the typed text among goods in use.
    dialog->CodeFieldValue = text;
    // The same text goes to both fields, since it is not known whether a code or a name was typed.
    dialog->NameFieldValue = text;
    // A goods whose StopFlag is NULL counts as 0 and is offered; any other value than 0 keeps it
    // out.
    dialog->WhereSelect = QStringLiteral(" COALESCE(a.StopFlag,0)=0");
    bills::GoodsCollector collector;
    QObject::connect(dialog, SIGNAL(goodsSelected(QString)), &collector, SLOT(take(QString)));
    dialog->exec();
    // The bill is the dialog's parent, so without this delete each pick would leave a dialog alive
    // until the bill closes. The collector has the goods by now.
    delete dialog;
    return collector.goods;
}

} // namespace

// Returns the step that was installed before, so that a caller can put it back when done. Passing
// an empty step brings the dialog back.
TfrmRootOrderBill::GoodsPickStep TfrmRootOrderBill::setGoodsPickStep(GoodsPickStep step)
{
    GoodsPickStep previous = goodsPickStep();
    goodsPickStep() = std::move(step);
    return previous;
}

TfrmRootOrderBill::UnitPickStep TfrmRootOrderBill::setUnitPickStep(UnitPickStep step)
{
    UnitPickStep previous = unitPickStep();
    unitPickStep() = std::move(step);
    return previous;
}

// ---------------------------------------------------------------------------
// Lines

void TfrmRootOrderBill::dtsDetailAfterOpen()
{
    TfrmRootOrder::dtsDetailAfterOpen();
    attachLineHandlers();
    if (mode() == bills::WindowMode::Browse)
        enableSettleControls(false);
}

// The goods and unit handlers do nothing while m_filling is set: FillGoodsLine writes these same
// columns and must not start a look-up for its own values. Columns the bill's lines lack are
// passed over.
void TfrmRootOrderBill::attachLineHandlers()
{
    DataSet *d = dtsDetail();
    if (!d->isActive())
        return;
    for (const QString &f : {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName")}) {
        if (!d->hasField(f))
            continue;
        d->onFieldChange(f, [this](DataField field) {
            if (m_filling)
                return;
            FindGoodsByInput(field.asString());
        });
    }
    if (d->hasField(QStringLiteral("Unit")))
        d->onFieldChange(QStringLiteral("Unit"), [this](DataField) {
            if (!m_filling)
                SelectLineUnit();
        });
    // The remembered goods are built anew from the rows just loaded, so entries of a bill shown
    // before do not stay.
    m_goodsShown.clear();
    rememberLineGoods(-1);
    if (lineStoreChosen())
        d->onFieldChange(QStringLiteral("StoreName"), [this](DataField) {
            if (!m_filling)
                SelectLineStore();
        });
    // Called through the virtual hook, so a derived bill can bind its own columns here.
    BindDetailEvents();
}

bool TfrmRootOrderBill::lineStoreChosen() const
{
    return descriptor().lineStorePicker && dtsDetail()->isActive() && dtsDetail()->hasField(QStringLiteral("StoreName"));
}

// Field names are compared without regard to case. A column the grid does not have counts as not
// editable.
bool TfrmRootOrderBill::columnEditable(const QString &field) const
{
    for (const GridColumn &c : dbgDetail()->columns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return !c.readOnly;
    return false;
}

// Works in three steps: look up the typed text, else reload the row of the line's current StoreNo,
// then copy the row found into the line's store columns. Lines without a StoreNo cannot reload a
// store and only get the name put back.
void TfrmRootOrderBill::SelectLineStore()
{
    DataSet *d = dtsDetail();
    if (mode() == bills::WindowMode::Browse || d->row() < 0)
        return;
    const QString text = d->value(QStringLiteral("StoreName")).toString().trimmed();
    QVariantMap store;
    bool picked = false;
    try {
        picked = bills::lookupHeaderRow(connection(), bills::TagStore, text, store);
        if (!picked && d->hasField(QStringLiteral("StoreNo"))) {
            // Nothing picked: the line keeps the store it had.
            DataSet had;
            OpenLookupRow(connection(), LookupKind::Store, d->value(QStringLiteral("StoreNo")).toString(), had);
            // Keys are put in lower case because the copy at the end asks for them with
            // c.row.toLower(); a key in mixed case would be missed and its column emptied.
            if (!had.isEmpty())
                for (const QString &f : had.fieldNames())
                    store.insert(f.toLower(), had.value(f));
        }
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    // Writing StoreName below would otherwise run its handler, which is this method.
    DataSet::ChangeHandlerSuspender still(*d, {QStringLiteral("StoreName")});
    returnFocus();
    if (!picked && !d->hasField(QStringLiteral("StoreNo"))) {
        // Lines without a store number go back to the name as last stored.
        d->setValue(QStringLiteral("StoreName"), d->originalValue(QStringLiteral("StoreName")));
        return;
    }
    for (const bills::LookupColumn &c : bills::lookupColumns(bills::TagStore))
        if (d->hasField(c.master))
            d->setValue(c.master, store.value(c.row.toLower()));
}

void TfrmRootOrderBill::BindDetailEvents()
{
    DataSet *d = dtsDetail();
    for (const QString &f : lineNumberColumns()) {
        if (!d->hasField(f))
            continue;
        // The column name is captured by value, as the handler runs long after the loop has ended.
        // It calls the virtual CalcLine, so a derived bill's arithmetic is used. Unlike the goods
        // handlers it does not look at m_filling, so quantities set by FillGoodsLine are
        // calculated too.
        d->onFieldChange(f, [this, f](DataField field) {
            const QVariant previous = field.dataSet()->originalValue(f);
            CalcLine(f, previous);
        });
    }
    for (const QString &f : lineTaxColumns()) {
        if (!d->hasField(f))
            continue;
        d->onFieldChange(f, [this, f](DataField field) { CalcLineTax(f, field.dataSet()->originalValue(f)); });
    }
}

// Built anew for each calculation and only lent the window's connection, so it must not be kept
// longer than the window.
LineContext TfrmRootOrderBill::lineContext()
{
    LineContext ctx = LineContext::fromSession(ModuleNo());
    ctx.conn = &connection();
    return ctx;
}

// A refusal and a hint are tested apart, so one outcome can show both boxes, the error first.
bool TfrmRootOrderBill::showLineOutcome(const LineOutcome &outcome)
{
    if (outcome.refused)
        ShowErrorMsg(outcome.error, this);
    if (!outcome.hint.isEmpty())
        ShowHintMsg(outcome.hint, this);
    return outcome.ok();
}

bool TfrmRootOrderBill::CalcLine(const QString &field, const QVariant &previous)
{
    DataSetLine line(*dtsDetail());
    // The tolvex:: prefix is needed: inside the class the plain name means this member, which
    // hides the free function.
    return showLineOutcome(tolvex::CalcLine(line, field, lineContext(), previous));
}

bool TfrmRootOrderBill::CalcLineTax(const QString &field, const QVariant &previous)
{
    DataSetLine line(*dtsDetail());
    return showLineOutcome(tolvex::CalcLineTax(line, field, lineContext(), previous));
}

// Offers the units of the line's goods, writes the one chosen and lets ApplyLineUnit adapt the
// line to it. A line without a goods number has no units to offer and is left alone.
void TfrmRootOrderBill::SelectLineUnit()
{
    DataSet *d = dtsDetail();
    const QString goods = d->value(QStringLiteral("GoodsNo")).toString();
    if (goods.isEmpty())
        return;
    std::optional<GoodsUnits> units;
    try {
        units = LoadGoodsUnits(connection(), goods);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    if (!units)
        return;
    // A unit whose rate is 0 is not offered.
    const QStringList choosable = ChoosableUnits(*units);
    QString chosen;
    if (unitPickStep())
        chosen = unitPickStep()(this, choosable);
    else {
        TfrmSelectUnit dialog(choosable, this);
        execDialog(dialog);
        if (dialog.blnSelect)
            chosen = dialog.strSelectValue;
        returnFocus();
    }
    if (chosen.isEmpty())
        return;
    // Both writes belong to one change. With the handlers live, setting Unit would open this
    // choice again, and each number written by ApplyLineUnit could start a calculation on a
    // half-changed line.
    DataSet::ChangeHandlerSuspender still(*d, lineNumberColumns() + QStringList{QStringLiteral("Unit")});
    d->setValue(QStringLiteral("Unit"), chosen);
    DataSetLine line(*d);
    showLineOutcome(ApplyLineUnit(line, *units, lineContext()));
}

// Decides by the number of goods found. One fills the line at once, even during a save, as that
// needs no dialog; only the other two results depend on m_saving. On a database error the typed
// text stays in the cell.
void TfrmRootOrderBill::FindGoodsByInput(const QString &text)
{
    if (mode() == bills::WindowMode::Browse)
        return;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        // An emptied cell keeps the goods the line holds (none on an empty line).
        restoreLineGoods();
        return;
    }
    bills::GoodsByText found;
    try {
        found = bills::findGoodsByText(connection(), typed);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    if (found.kind == bills::GoodsByText::One) {
        FillGoodsLine(found.goodsNo, found.barCode);
        return;
    }
    // A save opens no dialog: the text stays and the save names the line.
    if (m_saving)
        return;
    if (found.kind == bills::GoodsByText::None) {
        restoreLineGoods();
        return;
    }
    pickGoodsForLine(typed);
}

void TfrmRootOrderBill::pickGoodsForLine(const QString &text)
{
    if (mode() == bills::WindowMode::Browse || m_saving)
        return;
    // The first goods chosen fills the line being edited, whether or not it
    // held goods; the others go to the empty lines below it.
    DataSet *d = dtsDetail();
    // The row is noted before the dialog opens, because the current row may be another one when it
    // closes. The row is checked against recordCount before going back, as lines may have gone
    // meanwhile.
    const int row = d->row();
    const QStringList picked = goodsPickStep() ? goodsPickStep()(this, text) : pickGoodsWithDialog(this, text);
    if (row >= 0 && row < d->recordCount() && d->row() != row)
        d->moveToRow(row);
    returnFocus();
    if (picked.isEmpty()) {
        restoreLineGoods();
        return;
    }
    // An empty bar code makes FillGoodsLine take the goods' own. With three goods picked on row 2,
    // the first replaces row 2; AddSelectedGoods then finds row 2 taken and puts the second in the
    // next empty row, and the third in the one after that.
    FillGoodsLine(picked.first(), QString());
    for (int i = 1; i < picked.size(); ++i)
        AddSelectedGoods(picked.at(i));
}

// Reads by row and column index, so the current row does not move. Entries are keyed by goods
// number, so lines with the same goods share one, and the row read last wins. Lines without goods
// are left out, which is why an empty line later finds nothing to show.
void TfrmRootOrderBill::rememberLineGoods(int row)
{
    DataSet *d = dtsDetail();
    const int no = d->fieldIndex(QStringLiteral("GoodsNo"));
    const int code = d->fieldIndex(QStringLiteral("GoodsCode"));
    const int name = d->fieldIndex(QStringLiteral("GoodsName"));
    if (no < 0 || code < 0 || name < 0)
        return;
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? d->recordCount() - 1 : row;
    for (int r = first; r <= last; ++r) {
        const QString goods = d->valueAt(r, no).toString();
        if (!goods.isEmpty())
            m_goodsShown.insert(goods, {d->valueAt(r, code), d->valueAt(r, name)});
    }
}

void TfrmRootOrderBill::restoreLineGoods()
{
    // The typed text is no goods: the line shows again the code and name of
    // the goods it holds (none on an empty line).
    DataSet *d = dtsDetail();
    if (d->row() < 0 || !d->hasField(QStringLiteral("GoodsNo")))
        return;
    // An unknown or empty goods number gives a pair of null values, which empties both cells.
    const auto shown = m_goodsShown.value(d->value(QStringLiteral("GoodsNo")).toString());
    // Without this, writing the code back would run its handler and search for goods once more.
    DataSet::ChangeHandlerSuspender still(*d, {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName")});
    if (d->hasField(QStringLiteral("GoodsCode")))
        d->setValue(QStringLiteral("GoodsCode"), shown.first);
    if (d->hasField(QStringLiteral("GoodsName")))
        d->setValue(QStringLiteral("GoodsName"), shown.second);
}

// The search starts at the current row and goes down only; empty rows above are not used. With
// rows 0 to 4, row 1 current and filled and row 3 empty, the goods goes to row 3. If rows 1 to 4
// are all filled, a row 5 is appended and posted first, then filled.
void TfrmRootOrderBill::AddSelectedGoods(const QString &goodsNo)
{
    DataSet *d = dtsDetail();
    auto isEmptyRow = [d](int row) {
        const int f = d->fieldIndex(QStringLiteral("GoodsNo"));
        const QVariant v = d->valueAt(row, f);
        return v.isNull() || v.toString().isEmpty();
    };
    int row = d->row();
    if (row < 0 || !isEmptyRow(row)) {
        int next = -1;
        for (int r = qMax(row, 0); r < d->recordCount(); ++r)
            if (isEmptyRow(r)) {
                next = r;
                break;
            }
        if (next < 0) {
            d->append();
            d->post();
            next = d->recordCount() - 1;
        }
        d->moveToRow(next);
    }
    FillGoodsLine(goodsNo, QString());
}

// Order matters here: goods and unit columns first, then the quantities, then the proposed price,
// then the header's store, and last the hook of the derived bill. m_filling stays set to the very
// end, so the hook's own writes to goods or unit columns start no look-up either.
void TfrmRootOrderBill::FillGoodsLine(const QString &goodsNo, const QString &barCode)
{
    DataSet *d = dtsDetail();
    m_filling = true;
    // Clears the flag on every way out, the early return and a thrown database error included. A
    // flag left set would silence the goods, unit and store look-ups from then on.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_filling};
    QSqlQuery q = connection().exec(QStringLiteral("SELECT * FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}});
    // Columns missing from this bill's lines are skipped, so one method serves bills with
    // different line layouts.
    auto set = [d](const QString &f, const QVariant &v) {
        if (d->hasField(f))
            d->setValue(f, v);
    };
    if (!q.next()) {
        // An unknown goods number empties the columns that name the goods, with no handler
        // running. Quantities and prices stay as they are, and AfterGoodsFilled is not called.
        DataSet::ChangeHandlerSuspender still(*d);
        set(QStringLiteral("GoodsNo"), QVariant());
        set(QStringLiteral("GoodsCode"), QVariant());
        set(QStringLiteral("GoodsName"), QString());
        set(QStringLiteral("Model"), QString());
        set(QStringLiteral("BaseUnit"), QString());
        return;
    }
    const QSqlRecord r = q.record();
    auto g = [&](const char *name) { return q.value(r.indexOf(QString::fromLatin1(name))); };
    {
        DataSet::ChangeHandlerSuspender still(*d, {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("Unit")});
        set(QStringLiteral("GoodsNo"), g("GoodsNo"));
        set(QStringLiteral("GoodsCode"), g("GoodsCode"));
        set(QStringLiteral("GoodsName"), g("GoodsName"));
        set(QStringLiteral("BarCode"), barCode.isEmpty() ? g("BarCode") : QVariant(barCode));
        for (const char *c : {"Model", "BaseUnit", "SmallUnit", "SmallUnitQty", "BigUnit", "BigUnitQty", "ProduceArea",
                              "ProduceName"})
            set(QString::fromLatin1(c), g(c));
        set(QStringLiteral("CKPrice"), bills::amountOf(g("CostPrice")).toVariant());
        // The line starts in the base unit, so the rate is 1 and the mixed text is one of that
        // unit: base unit "kg" gives "1kg".
        if (d->hasField(QStringLiteral("Unit"))) {
            set(QStringLiteral("Unit"), g("BaseUnit"));
            set(QStringLiteral("UnitRate"), 1);
            set(QStringLiteral("MixUnit"), QStringLiteral("1") + g("BaseUnit").toString());
        }
        set(QStringLiteral("Discount"), 100);
    }
    // Must follow the writes of code and name and come before any later typing, so that a text
    // that finds no goods can bring these values back.
    rememberLineGoods(d->row());
    set(QStringLiteral("UnitQuantity"), 1);
    set(QStringLiteral("Quantity"), 1);
    {
        // The header goes along with the line, so the proposed price can depend on both. A refusal
        // is shown, but filling goes on.
        DataSetLine line(*d);
        showLineOutcome(SetDefaultPrice(line, *dtsMain(), lineContext()));
    }
    // The line's store is the header's.
    if (d->hasField(QStringLiteral("StoreNo")) && d->hasField(QStringLiteral("StoreName"))) {
        DataSet::ChangeHandlerSuspender still(*d, {QStringLiteral("StoreName")});
        set(QStringLiteral("StoreNo"), dtsMain()->value(QStringLiteral("StoreNo")));
        if (dtsMain()->hasField(QStringLiteral("StoreCode")))
            set(QStringLiteral("StoreCode"), dtsMain()->value(QStringLiteral("StoreCode")));
        set(QStringLiteral("StoreName"), dtsMain()->value(QStringLiteral("StoreName")));
    }
    AfterGoodsFilled();
}

} // namespace tolvex
