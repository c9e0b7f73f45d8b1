#pragma once

#include "pos/cards/PaymentDialogRules.h"
#include "platform/core/Decimal.h"

#include <QString>

#include <exception>
#include <initializer_list>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

// Pieces the card windows share.
namespace tolvex::pos::cardui {

// Amount boxes take digits, ".", "-", Backspace, Tab and Enter only.
bool amountKeyAllowed(const QKeyEvent *k);
bool isEnterKey(const QKeyEvent *k);
QLineEdit *amountBox(const char *name, QObject *filter);
void selectBox(QLineEdit *box);
// A box that is empty at Enter becomes "0".
void zeroWhenEmpty(QLineEdit *box);
// Shows a step of an amount dialog: the cash box's new text, the refusal,
// then the box selected (or the button focused) that the step names.
void showPayStep(const PayStep &step, QLineEdit *cash, std::initializer_list<std::pair<PayBox, QWidget *>> boxes);
void showError(const QString &prefix, const std::exception &e);
// The numeric input window: the number typed, or nullopt when cancelled.
std::optional<Decimal> askNumber(QWidget *parent, const QString &caption, const QString &prompt);
QLabel *valueLabel(const char *name);

} // namespace tolvex::pos::cardui
