#pragma once

#include "bills/ui/TfrmRootOrder.h"

#include <functional>

class QCheckBox;
class QGroupBox;

namespace tolvex {

struct LineContext;
struct LineOutcome;

// The base of the entry bills: header look-ups by control Tag, goods lines
// typed by code, name or bar code or picked several at once, look-ups in the
// lines, the line arithmetic bound to the number columns, the settle-type and
// settle-money boxes, and the spreadsheet import of lines.
class TfrmRootOrderBill : public TfrmRootOrder
{
    Q_OBJECT
public:
    explicit TfrmRootOrderBill(const bills::BillDescriptor &desc, QWidget *parent = nullptr);
    ~TfrmRootOrderBill() override;

    QGroupBox *grbSelectType() const { return m_settleGroup; }
    QCheckBox *chkSelectStore() const { return m_chkStore; }
    QCheckBox *chkSelectPay() const { return m_chkPay; }
    QCheckBox *chkSelectPayNStore() const { return m_chkPayNStore; }
    QCheckBox *chkCollateMoney() const { return m_chkCollate; }

    // ---- hooks ------------------------------------------------------------
    // Header look-up N (the Tag of a box or button).
    virtual void HeaderLookup(int tag);
    // Fills the current line from a goods (codes, units, quantity 1, the
    // proposed price, the header's store).
    virtual void FillGoodsLine(const QString &goodsNo, const QString &barCode);
    virtual void AfterGoodsFilled() {}
    // Binds the number columns of the lines to the arithmetic.
    virtual void BindDetailEvents();
    // The unit choice of the current line.
    virtual void SelectLineUnit();
    // The store of the current line: the store whose code was typed, else the
    // store picker searching for the text (every store for an empty text); a
    // store picked fills StoreNo, StoreCode and StoreName, nothing picked puts
    // the line's store back.
    virtual void SelectLineStore();
    // A change of a number column of the current line; returns false when the
    // change was refused (the field is put back).
    virtual bool CalcLine(const QString &field, const QVariant &previous);
    virtual bool CalcLineTax(const QString &field, const QVariant &previous);
    // The line arithmetic's context: this window's module and connection, the
    // account set's price policies.
    LineContext lineContext();
    // Shows a refusal (error box) and a hint (information box); false when refused.
    bool showLineOutcome(const LineOutcome &outcome);

    // A goods picked in the goods dialog goes to the current line when it is
    // empty, else to the next empty line, else to a new line at the end.
    void AddSelectedGoods(const QString &goodsNo);
    // Goods by the text a cell's edit ended with: one goods (an exact name,
    // code or bar code, or the only one holding the text) fills the line;
    // several open the goods dialog searching for the text; none, or an
    // empty text, puts the line's own goods back. During a save no dialog
    // opens: the text stays and the save names the line.
    void FindGoodsByInput(const QString &text);
    // The goods dialog for the current line, searching for the text (every
    // goods for an empty one); its first goods fills the line, nothing
    // chosen puts the line's own goods back.
    void pickGoodsForLine(const QString &text);

    // The look-up of a line cell, run by a double click on it and by its
    // "..." button: goods, unit, store and expense item (and the accounts
    // of the bank bill); false when the column has none.
    virtual bool lineCellLookup(const QString &field);

    // The spreadsheet import of lines ("导入").
    void btAAClick();
    // Imports a file without asking for it (the button asks, then calls this).
    void importLines(const QString &fileName);

    // The step that opens the goods dialog for a text: it returns the goods
    // picked in their order. Tests install their own.
    using GoodsPickStep = std::function<QStringList(TfrmRootOrderBill *bill, const QString &text)>;
    static GoodsPickStep setGoodsPickStep(GoodsPickStep step);
    // The step that asks a unit among the names offered; empty: none chosen.
    using UnitPickStep = std::function<QString(TfrmRootOrderBill *bill, const QStringList &units)>;
    static UnitPickStep setUnitPickStep(UnitPickStep step);

    void IniForm() override;
    bool SaveOrder(int flag, QString &error) override;
    void NewOrder() override;
    void EditOrder() override;
    void bCancelExecute();

protected:
    void dtsMainAfterOpen() override;
    void dtsDetailAfterOpen() override;
    bool FormKeyDown(QKeyEvent *event) override;
    // The file of the import; empty to cancel.
    virtual QString askImportFileName();
    QList<bills::NewGoods> pendingGoods() const override { return m_pendingGoods; }
    void clearPendingGoods() override { m_pendingGoods.clear(); }
    // The settle controls follow the window's mode.
    void enableSettleControls(bool on);
    void showSettleType();

private:
    void buildEntryHeader();
    // The operator's right to the box; without it (or when it cannot be read)
    // the tick is undone.
    bool settleRightOrUndo(QCheckBox *box, const QString &right);
    void settleBoxClicked(QCheckBox *box, int settle, const char *right);
    void collateBoxClicked();
    void attachMasterHandlers();
    void attachLineHandlers();
    // The line columns whose cells show a "..." button.
    QStringList lineLookupColumns() const;
    // The lines have a store that the store picker chooses.
    bool lineStoreChosen() const;
    // The grid shows the column and lets it be edited.
    bool columnEditable(const QString &field) const;
    // The code and name a line shows for its goods, by goods number (a row,
    // or every row for -1); a text that finds no goods puts them back.
    void rememberLineGoods(int row);
    void restoreLineGoods();

    QGroupBox *m_settleGroup = nullptr;
    QCheckBox *m_chkStore = nullptr;
    QCheckBox *m_chkPay = nullptr;
    QCheckBox *m_chkPayNStore = nullptr;
    QCheckBox *m_chkCollate = nullptr;
    bool m_filling = false;
    bool m_saving = false;
    QList<bills::NewGoods> m_pendingGoods;
    QHash<QString, QPair<QVariant, QVariant>> m_goodsShown;
};

} // namespace tolvex
