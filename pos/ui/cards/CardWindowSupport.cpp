#include "pos/ui/cards/CardWindowSupport.h"

#include "pos/ui/TillForms.h"

#include "pos/CashierRules.h"
#include "pos/QTProAndFunc.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/db/Connection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>


namespace tolvex::pos::cardui {

// Amount boxes take digits, ".", "-", Backspace, Tab and Enter only.
bool amountKeyAllowed(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    const QString t = k->text();
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-');
}

bool isEnterKey(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

QLineEdit *amountBox(const char *name, QObject *filter)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->installEventFilter(filter);
    return e;
}

void selectBox(QLineEdit *box)
{
    box->setFocus();
    box->selectAll();
}

// A box that is empty at Enter becomes "0".
void zeroWhenEmpty(QLineEdit *box)
{
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
}

// Shows a step of an amount dialog: the cash box's new text, the refusal,
// then the box selected (or the button focused) that the step names.
void showPayStep(const PayStep &step, QLineEdit *cash, std::initializer_list<std::pair<PayBox, QWidget *>> boxes)
{
    if (!step.cashText.isEmpty())
        cash->setText(step.cashText);
    if (!step.ok())
        QTShowHintMsg(step.hint);
    QWidget *w = nullptr;
    for (const auto &[box, widget] : boxes)
        if (box == step.focus)
            w = widget;
    if (auto *box = qobject_cast<QLineEdit *>(w))
        selectBox(box);
    else if (w)
        w->setFocus();
}

void showError(const QString &prefix, const std::exception &e)
{
    prompts().message(prefix + errorText(e), QString(), TillPrompts::Icon::Error);
}

// The numeric input window: the number typed, or nullopt when cancelled.
std::optional<Decimal> askNumber(QWidget *parent, const QString &caption, const QString &prompt)
{
    TfrmRootInput input(parent);
    input.setWindowTitle(caption);
    input.lblMsg->setText(prompt);
    input.intDataType = 3;
    input.exec();
    if (!input.blnSave)
        return std::nullopt;
    return Decimal::parse(input.strResult.trimmed());
}

QLabel *valueLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace tolvex::pos::cardui
