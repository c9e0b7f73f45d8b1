#pragma once

#include "platform/core/Decimal.h"

#include <QString>

namespace tolvex {
class Connection;
}

namespace tolvex::pos {

// The card and voucher steps of saving a sale. Each runs on the connection
// it is given, inside the caller's transaction (the one that inserts the
// sale rows), so a failed or repeated save never counts anything twice:
// the steps commit with the sale or not at all. Every value is bound.

// The basis of a sale's card steps, as stored with the sale (never the
// till's state at the time of an upload).
struct CardSaleBasis
{
    QString cardsCode;  // the sale header's CardCode
    Decimal realAmount; // the header's RealAmount
    Decimal cardAmount; // the header's CardAmount: paid from the stored value
    Decimal points;     // points earned by the sale (computeCardPoints)
};

// Points of a sale: (realAmount - noDiscountAmount) / perPointAmount, a zero
// divisor taken as 1, rounded to a whole number half away from zero.
Decimal computeCardPoints(const Decimal &realAmount, const Decimal &noDiscountAmount,
                          const Decimal &perPointAmount);

enum class Overdraw { Refuse, Allow };

struct CardTotalsResult
{
    Decimal balance;    // the card's stored value after the sale
    Decimal pointTotal; // the card's points after the sale
};

// Raises the card's totals: TotalSaleAmount + realAmount, TotalSaleCount + 1,
// PointTotal + points; a non-zero cardAmount is debited from the stored
// value in the same statement, which touches the card only when it is a
// stored-value card whose balance covers the debit (Overdraw::Refuse): no
// row changed raises "卡内余额不够！" (or "你输入的会员卡号不存在！" for an
// unknown card), so the save rolls back. A negative cardAmount is refused.
// `stampDownLogNo` > 0 also sets the card's DownLogNo (online saves and the
// upload: the till's last QTCards download number + 1).
CardTotalsResult UpdateCardTotals(Connection &conn, const CardSaleBasis &basis, qint64 stampDownLogNo = 0,
                                  Overdraw overdraw = Overdraw::Refuse);

// Marks the voucher used: IsBack = 1 and DownLogNo = largest + 1, by a
// conditional update of the unused row; no row changed (unknown or already
// used) raises "该礼卷号不存在或已经被使用！", so the save rolls back.
void MarkVoucherUsed(Connection &conn, const QString &voucherCode);

// The stored value of a card (null counted as 0); 0 for an unknown card.
Decimal readCardBalance(Connection &conn, const QString &cardsCode);

} // namespace tolvex::pos
