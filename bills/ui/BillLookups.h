#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace tolvex {
class Connection;
}

namespace tolvex::bills {

// A header look-up of a bill by control Tag (1 supplier, 2 client, 3/7/8
// store, 4 settlement account, 5 department, 6 salesman, 60 employee) through
// the master data's look-up-or-select routines: the one row whose code equals
// the typed text is taken; otherwise the table's select dialog opens searching
// for the text (the department tree for Tag 5). `row` gets the chosen row's
// columns (lower-case names).
bool lookupHeaderRow(Connection &conn, int tag, const QString &text, QVariantMap &row);

// The master columns a look-up writes, and from which row column.
struct LookupColumn
{
    QString master;
    QString row;
};
QList<LookupColumn> lookupColumns(int tag);
// The master's number and name column of a look-up (e.g. SupplierNo, SupplierName).
QString lookupKeyColumn(int tag);
QString lookupNameColumn(int tag);


// Collects the goods a goods dialog hands over one by one.
class GoodsCollector : public QObject
{
    Q_OBJECT
public:
    QStringList goods;
public slots:
    void take(const QString &goodsNo) { goods << goodsNo; }
};

} // namespace tolvex::bills
