#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::bills {

// The line arithmetic as the bill windows call it on the current row of
// their lines: the change of `field` recomputes the line. `error` gets the
// refusal to show in an error box (the caller puts the field back), `hint`
// an information to show; false when refused.
bool calcLineOf(Connection &conn, DataSet &lines, const QString &field, const QString &moduleNo, QString *error,
                QString *hint);
bool calcLineTaxOf(Connection &conn, DataSet &lines, const QString &field, const QString &moduleNo, QString *error);
// Prices a freshly filled line by the account set's policy.
void setDefaultPriceOf(Connection &conn, DataSet &lines, const DataSet &master, const QString &moduleNo);

// The number columns whose change runs the arithmetic, and the tax columns.
const QStringList &lineNumberColumns();
const QStringList &lineTaxColumns();

} // namespace tolvex::bills
