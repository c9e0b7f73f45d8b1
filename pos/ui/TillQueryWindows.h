#pragma once

#include "pos/Receipts.h"
#include "pos/TillQueries.h"
#include "pos/ui/TillForms.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace tolvex::pos {

// One of the till's look-ups: the filter boxes, "查 询", the grid and its
// export. The cashier's right is tested when the window shows, before
// anything is read; without it the window says so and closes.
class TfrmTillQuery : public TfrmRootDialog
{
    Q_OBJECT
public:
    TfrmTillQuery(TillQuery kind, QWidget *parent = nullptr);

    TillQuery kind;
    QDateEdit *edtFrom = nullptr;
    QDateEdit *edtTo = nullptr;
    // The "contains" boxes, by the field they filter.
    QList<QPair<QString, QLineEdit *>> filters;
    QComboBox *cmbKind = nullptr;
    QTableWidget *grid = nullptr;
    QTableWidget *lines = nullptr;
    QLabel *lblMode = nullptr;
    QLabel *lblFooter = nullptr;
    RowSet rows;
    // Where an export goes; tests replace it (the save dialog otherwise).
    std::function<QString(const QString &caption)> askFile;

    // "查 询"; `opening` runs the default condition.
    void query(bool opening = false);
    void exportMain();
    void exportLines();
    // The sales look-up's "打 印" and Ctrl+Alt+Y: the current sale through
    // the till's sale-list template ("QTSalePrint.frf"), printed or designed.
    void printSale();
    void designSale();
    // The columns the rows are sorted on, in the order of marking.
    QList<TillSortKey> sortKeys;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool exportable(const RowSet &r);
    void sortByHeader(int section);
    void showSortMarks();
    ReceiptSale currentSale();
    Qt::KeyboardModifiers m_headerModifiers;
    RowSet m_unsorted;
    Connection &connection();
    void showLines();
    void showColumns();
    void newCard();
    RowSet m_lines;
    bool m_shown = false;
};

} // namespace tolvex::pos
