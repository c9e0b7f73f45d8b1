#pragma once

#include "shared/CardRoutines.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tolvex {
class Connection;
}

namespace tolvex::pos {


// One QTCards row as the till reads it (nulls of amounts read as 0).
struct CardRow
{
    QString cardNo;
    QString cardsCode;
    QString holderName;
    QString cardType;
    QString salesType;
    QString sendOperator;
    QString telephone;
    bool hasPassword = false; // a stored password (salted hash) is set
    std::optional<Decimal> discount; // null when the card has no rate
    Decimal amount;                  // stored-value balance
    Decimal pointTotal;
    Decimal totalSaleAmount;
    int totalSaleCount = 0;
    bool stopped = false;
    QDate sendDate;  // issue date
    QDate beginDate; // the date until which the card is valid (null: no limit)

    bool isStoredValue() const { return cardType == cardtext::StoredValueCard; }
};

// The card of a code, else the first card whose telephone equals the text.
std::optional<CardRow> FindCard(Connection &conn, const QString &text);
// On the connection of the current mode.
std::optional<CardRow> FindCard(const QString &text);
// The discount of the first band DownAmount <= amount <= UpAmount; 100 when none.
Decimal GetCardDiscountRate(Connection &conn, const Decimal &amount);
Decimal GetCardDiscountRate(const Decimal &amount);
// A card is out of date once `today` is later than its validity date.
bool cardExpired(const CardRow &card, const QDate &today);
// True when the clear password matches the card's stored password (on conn).
bool CheckCardPassword(Connection &conn, const QString &cardsCode, const QString &password);

// What the card choice gives the sale in progress (the sale screen copies it
// into its own state of the bill, which pricing, payment, saving and the
// receipt read).
struct CardState
{
    QString strCardCode;
    QString strCardHolder;
    int intCardType = 0; // 1 member card, 2 stored-value card, 0 none
    QString strCardMode;
    Decimal fltCardDiscount = Decimal(100); // percent, 100 = none
    int intDiscountKind = 0;                // 2 member prices, 1 rate discount
    Decimal fltCardPoints;
    Decimal fltCardBalance; // the stored-value balance after the last save
    bool hasCard() const { return !strCardCode.isEmpty(); }
};

// ---- the card choice window's rules --------------------------------------

struct CardLookup
{
    QString hint;                // refusal text; empty when the card may be taken
    std::optional<CardRow> card; // the card found
    bool needsPassword = false;  // ask for the password before accepting
    bool ok() const { return hint.isEmpty() && card.has_value(); }
};
// Enter in the card box: empty text, unknown card, stopped, out of date (by
// `today`), password needed. On the connection of the current mode.
CardLookup lookUpCard(const QString &text, const QDate &today = QDate::currentDate());
// The password window's OK: "" when the password is right, else the hint.
QString checkCardPasswordHint(const QString &cardsCode, const QString &password);

// What accepting a card puts into the till's card state.
struct CardModeResult
{
    int intCardType = 1;
    int intDiscountKind = 1;
    Decimal fltCardDiscount = Decimal(100);
    bool showPointsButton = false; // "冲减积分[F4]"
};
CardModeResult cardMode(Connection &conn, const CardRow &card);
// The card state of an accepted card (mode and rate as cardMode, on the
// connection of the current mode).
CardState acceptCard(const CardRow &card);

// The rule before points, top-up and password change: the cashier's right
// (its refusal shown), a card, online. False with the hint shown.
bool canChangeCard(int right, const QString &cardsCode);

// Adds `points` (negative to deduct) to the card, on the server, then in the
// local store; each one bound update. Raises the database error.
void addCardPoints(const QString &cardsCode, const Decimal &points);

// Tops up a stored-value card: in one server transaction a QTAddCardAmount
// row (old balance, amount, cashier, date) and the card's balance raised
// (and stamped for the next download), then the local copy of the card; the
// cash goes into the open shift (CashAmount). Raises the error; the server
// is rolled back. Refuses a zero amount and a till without an open shift.
struct TopUpResult
{
    QString addCardNo;
    Decimal balanceBefore;
    Decimal balanceAfter;
};
TopUpResult topUpCard(const QString &cardsCode, const Decimal &amount,
                      const QDate &today = QDate::currentDate());

// The card-password window's OK: "" when done, else the hint; the new
// password is stored as a salted hash on the server, then locally.
enum class CardPasswordField { None, Old, New };
struct CardPasswordResult
{
    QString hint;
    CardPasswordField focus = CardPasswordField::None;
    bool done() const { return hint.isEmpty(); }
};
CardPasswordResult changeCardPassword(const QString &cardsCode, const QString &oldPassword,
                                      const QString &newPassword, const QString &confirmation);

// ---- issuing a card (till and back office share the checks) --------------

struct NewCard
{
    QString cardsCode;
    QString holderName;
    QString cardType;
    QString salesType;
    QString password; // clear; stored hashed, empty stays empty
    QString sex;
    QDate sendDate;
    QDate beginDate;
    QDate birthDate;
    QString telephone;
    QString postNo;
    QString address;
    QString discount; // as typed; empty: none
    QString sendOperator;
    QString idCardType;
    QString idCardNo;
    QString memo;
};
// Inserts a new card on `conn` with balance 0 (its own transaction when the
// caller has none): the checks, then CardNo and DownLogNo. A refusal comes
// back as the check; a database failure raises its error.
CardCheck insertNewCard(Connection &conn, const NewCard &card, QString *cardNo = nullptr);

} // namespace tolvex::pos
