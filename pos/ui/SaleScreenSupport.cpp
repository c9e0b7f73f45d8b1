/*
 * Builds the sale screen's read-only grids, turns columns of a read row into the text they show,
 * and asks the cashier for a single number or text. The cell and number helpers return strings
 * that setSaleGridRow can place. Both input functions run the same modal dialog and differ in the
 * data type passed and in how they treat the typed text.
 */
#include "pos/ui/SaleScreenSupport.h"

#include "pos/ui/TillForms.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace tolvex::pos {

QTableWidget *makeSaleGrid(const QStringList &captions, QWidget *owner)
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

// The row must exist already, because setItem adds none and a new grid starts with zero. The grid
// owns its items and deletes a replaced one, so a row can be filled again.
void setSaleGridRow(QTableWidget *g, int row, const QStringList &values)
{
    for (int c = 0; c < values.size(); ++c)
        g->setItem(row, c, new QTableWidgetItem(values.at(c)));
}

QString saleCellText(const RowSet &r, int row, const char *column)
{
    const QVariant v = r.value(row, QLatin1String(column));
    // Plain toString would give ISO text with a T between date and time.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

QString saleNumberText(const RowSet &r, int row, const char *column)
{
    const QVariant v = r.value(row, QLatin1String(column));
    return v.isNull() ? QString() : Decimal::fromVariant(v).toString();
}

namespace {

// The till's one-value input box: the typed text, or nothing when cancelled.
std::optional<QString> runSaleInput(QWidget *parent, const QString &objectName, const QString &caption,
                                    const QString &label, int dataType)
{
    TfrmRootInput d(parent);
    d.setObjectName(objectName);
    d.setWindowTitle(caption);
    d.lblMsg->setText(label);
    d.intDataType = dataType;
    d.exec();
    // The result of exec is not used; blnSave decides, so confirmed empty text is still a value.
    if (!d.blnSave)
        return std::nullopt;
    return d.strResult;
}

} // namespace

std::optional<Decimal> inputSaleNumber(QWidget *parent, const QString &caption, const QString &label)
{
    const std::optional<QString> text = runSaleInput(parent, QStringLiteral("frmInputNumber"), caption, label, 3);
    if (!text)
        return std::nullopt;
    return Decimal::parse(text->trimmed());
}

std::optional<QString> inputSaleText(QWidget *parent, const QString &caption, const QString &label)
{
    return runSaleInput(parent, QStringLiteral("frmInputText"), caption, label, 2);
}

} // namespace tolvex::pos
