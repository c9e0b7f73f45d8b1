#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace tolvex {

// The stored texts of card kinds and modes (data values, compared as stored
// by the back office and the tills).
namespace cardtext {
inline const QString MemberCard = QStringLiteral("普通会员卡");
inline const QString StoredValueCard = QStringLiteral("储值卡");
inline const QString MemberPrice = QStringLiteral("会员价消费");
inline const QString PointsDiscount = QStringLiteral("累计积分折扣");
inline const QString FixedDiscount = QStringLiteral("固定折扣");
inline const QString PointsForGifts = QStringLiteral("积分兑换礼品");
} // namespace cardtext

// The label a stored card kind or mode shows with: in the English edition its
// English name, in the Chinese edition the stored text itself (the store
// keeps the same texts in both editions). Other texts come back unchanged.
QString cardTextLabel(const QString &stored);

// A refused value of a card or voucher window: the message and the field
// (column name) to focus; `box` for a message box titled "提示" rather than
// a hint.
struct CardCheck
{
    QString message;
    QString field;
    bool box = false;
    bool ok() const { return message.isEmpty(); }
};

// The checks of a card's save, in order: code, kind, mode, a validity date
// not after the issue date, a fixed-rate card without rate, a rate not
// above 0.
CardCheck checkCard(const QString &cardsCode, const QString &cardType, const QString &salesType,
                    const QDate &sendDate, const QDate &beginDate, const QString &discount);

// A code split into its leading text and the number of its longest tail of
// digits; `hasNumber` false (number 0, leading text empty) when the code
// does not end in a digit.
struct CodeNumber
{
    QString leading;
    qint64 number = 0;
    bool hasNumber = false;
};
CodeNumber SplitCodeNumber(const QString &code);

// The day of a stored date or date-time value (invalid for null).
QDate storedDate(const QVariant &value);

} // namespace tolvex
