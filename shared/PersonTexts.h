#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

// The stored texts of a person's sex and schooling (employees, contacts, card
// holders): the books keep these Chinese texts in both editions and the
// windows show them by their labels.
const QStringList &sexTexts();
QString sexLabel(const QString &stored);
const QStringList &schoolingTexts();
QString schoolingLabel(const QString &stored);

} // namespace tolvex
