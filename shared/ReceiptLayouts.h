#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

// The till receipt's line layouts (`QTSysSet.PrintContent`, the till's
// "PrintContent" option), in the order the settings windows list them. They
// are stored as these texts in either edition: the receipt compares with them.
const QStringList &receiptContents();
// How a receipt layout of receiptContents() is shown in the edition's language.
QString receiptContentLabel(const QString &content);

} // namespace tolvex
