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

void setSaleGridRow(QTableWidget *g, int row, const QStringList &values)
{
    for (int c = 0; c < values.size(); ++c)
        g->setItem(row, c, new QTableWidgetItem(values.at(c)));
}

QString saleCellText(const RowSet &r, int row, const char *column)
{
    const QVariant v = r.value(row, QLatin1String(column));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

QString saleNumberText(const RowSet &r, int row, const char *column)
{
    const QVariant v = r.value(row, QLatin1String(column));
    return v.isNull() ? QString() : Decimal::fromVariant(v).toString();
}

std::optional<Decimal> inputSaleNumber(QWidget *parent, const QString &caption, const QString &label)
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

std::optional<QString> inputSaleText(QWidget *parent, const QString &caption, const QString &label)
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

} // namespace tolvex::pos
