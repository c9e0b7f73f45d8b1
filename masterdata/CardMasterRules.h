#pragma once

#include "shared/CardRoutines.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvex {

class Connection;

// The back office's rules of cards, the point-discount scale, top-ups and
// vouchers, without widgets.

// ---- top-ups -----------------------------------------------------------------

// A stored-value card of that exact code (the top-up editor's card).
struct TopUpCard
{
    QString cardsCode;
    Decimal balance;
};
std::optional<TopUpCard> findStoredValueCard(Connection &conn, const QString &cardsCode);

// The top-up editor's checks: a card, an amount that is a non-zero number.
CardCheck checkTopUp(const QString &cardsCode, const QString &amount);

// Saves a new top-up in one transaction: the QTADDCardAmount row (a new key,
// the balance before it, the amount, operator and date) and the card's
// balance raised by the amount in one statement, the card stamped for the
// tills' next download. A top-up is never changed afterwards: a correction
// is a further (negative) top-up, so a balance always equals its history.
// Refuses an unknown or member card and a balance taken below 0. Returns the
// new key; raises the error after rolling back.
struct TopUpSaved
{
    QString addCardNo;
    Decimal balanceBefore;
    Decimal balanceAfter;
};
TopUpSaved saveTopUp(Connection &conn, const QString &cardsCode, const Decimal &amount, const QString &operatorName,
                     const QDate &date);

// ---- point-discount scale ----------------------------------------------------

CardCheck checkCardDiscount(const QString &downAmount, const QString &upAmount, const QString &discount);

// ---- vouchers -------------------------------------------------------------------

// The voucher editor's checks: code, face value, both dates.
CardCheck checkVoucher(const QString &code, const QString &faceValue, const QDate &begin, const QDate &end);

struct VoucherBatch
{
    QString startNumber;
    QString count;
    QDate begin;
    QDate end;
    QString faceValue;
};
// The batch's checks in order: start number empty, starting with "0",
// without trailing digits; count and face value above 0; both dates.
CardCheck checkVoucherBatch(const VoucherBatch &batch);
// The codes of a batch: the start number's leading text, then its number
// raised by one per voucher, zero-padded to the start number's length (at
// most 19 characters); the code grows when the number needs more digits.
QStringList voucherBatchCodes(const QString &startNumber, int count);
// Inserts the batch in one transaction (all vouchers or none): each a new
// key, its code, the face value and dates, IsBack 0, stamped for the tills.
// A refusal comes back as the check; a database failure (a code that
// exists already) raises its error after rolling back.
CardCheck generateVouchers(Connection &conn, const VoucherBatch &batch, QStringList *codes = nullptr);

} // namespace tolvex
