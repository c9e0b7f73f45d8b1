/*
 * Applies a sale's effects to the card and voucher tables: points, sale totals, the stored-value
 * debit and the used mark. The caller passes the connection and owns the transaction; nothing here
 * commits. Both updates put their conditions in the WHERE clause and judge success by the number
 * of rows changed, raising a refusal when it is not one.
 */
#include "pos/cards/CardSaleSteps.h"

#include "pos/TillError.h"
#include "pos/cards/CardRules.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CardSaleSteps", text);
}

} // namespace

// With 250 paid, 30 of it undiscounted, and 20 per point, 220 / 20 gives 11 points. With 260 paid,
// 230 / 20 = 11.5 becomes 12.
Decimal computeCardPoints(const Decimal &realAmount, const Decimal &noDiscountAmount, const Decimal &perPointAmount)
{
    const Decimal per = perPointAmount.isZero() ? Decimal(1) : perPointAmount;
    return Decimal::div(realAmount - noDiscountAmount, per, 0);
}

CardTotalsResult UpdateCardTotals(Connection &conn, const CardSaleBasis &basis, qint64 stampDownLogNo,
                                  Overdraw overdraw)
{
    // Subtracting a negative amount would add money to the card.
    if (basis.cardAmount.sign() < 0)
        raiseTillError(tr("支付金额不能为负数！"), {}, ErrorKind::Refused);
    // Without a debit the card type and balance do not matter, so member cards pass through the
    // same statement.
    const bool debit = !basis.cardAmount.isZero();
    QString set = QStringLiteral("TotalSaleAmount = ROUND(COALESCE(TotalSaleAmount,0) + :real, 4), "
                                 "TotalSaleCount = COALESCE(TotalSaleCount,0) + 1, "
                                 "PointTotal = ROUND(COALESCE(PointTotal,0) + :points, 4)");
    QString where = QStringLiteral("CardsCode = :code");
    QVariantMap params{{QStringLiteral("real"), basis.realAmount.toVariant()},
                       {QStringLiteral("points"), basis.points.toVariant()},
                       {QStringLiteral("code"), basis.cardsCode}};
    if (debit) {
        // The debit and its test are one statement: two sales on one card at
        // once cannot both pass the test on the same balance.
        set += QStringLiteral(", Amount = ROUND(COALESCE(Amount,0) - :card, 4)");
        where += QStringLiteral(" AND CardType = :svc");
        // Overdraw::Allow drops only the balance test and may leave the balance below zero; the
        // card must still be a stored-value card.
        if (overdraw == Overdraw::Refuse)
            where += QStringLiteral(" AND ROUND(COALESCE(Amount,0), 4) >= :card");
        params.insert(QStringLiteral("card"), basis.cardAmount.toVariant());
        params.insert(QStringLiteral("svc"), cardtext::StoredValueCard);
    }
    // Without a stamp the card keeps its old DownLogNo.
    if (stampDownLogNo > 0) {
        set += QStringLiteral(", DownLogNo = :stamp");
        params.insert(QStringLiteral("stamp"), stampDownLogNo);
    }
    const int n = conn.execUpdate(QStringLiteral("UPDATE QTCards SET %1 WHERE %2").arg(set, where), params);
    // The update cannot tell which condition failed, so the card is read again to choose the
    // message: unknown card, then wrong type, and otherwise the balance. A debit of 100 from a
    // stored-value card holding 80 ends at the last one.
    if (n != 1) {
        const QVariantMap code{{QStringLiteral("code"), basis.cardsCode}};
        QSqlQuery q = conn.exec(QStringLiteral("SELECT CardType FROM QTCards WHERE CardsCode = :code"), code);
        if (!q.next())
            raiseTillError(tr("你输入的会员卡号不存在！"), basis.cardsCode, ErrorKind::Refused);
        if (q.value(0).toString() != cardtext::StoredValueCard)
            raiseTillError(tr("该卡不是储值卡，不能用卡支付！"), basis.cardsCode, ErrorKind::Refused);
        raiseTillError(tr("卡内余额不够！"), basis.cardsCode, ErrorKind::Refused);
    }
    CardTotalsResult r;
    // Read back on the same connection, so the result includes the update just made although it is
    // not yet committed.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT Amount, PointTotal FROM QTCards WHERE CardsCode = :code"),
                            {{QStringLiteral("code"), basis.cardsCode}});
    if (q.next()) {
        r.balance = Decimal::fromVariant(q.value(0));
        r.pointTotal = Decimal::fromVariant(q.value(1));
    }
    return r;
}

// Test and mark are one statement: once a sale has set IsBack, a second one with the same voucher
// matches no row and is refused.
void MarkVoucherUsed(Connection &conn, const QString &voucherCode)
{
    const int n = conn.execUpdate(
        QStringLiteral("UPDATE QTVoucher SET IsBack = 1, "
                       "DownLogNo = (SELECT COALESCE(MAX(DownLogNo),0) + 1 FROM QTVoucher) "
                       "WHERE VoucherCode = :code AND COALESCE(IsBack,0) = 0"),
        {{QStringLiteral("code"), voucherCode}});
    if (n != 1)
        raiseTillError(tr("该礼卷号不存在或已经被使用！"), voucherCode, ErrorKind::Refused);
}

Decimal readCardBalance(Connection &conn, const QString &cardsCode)
{
    return Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT Amount FROM QTCards WHERE CardsCode = :code"),
                                    {{QStringLiteral("code"), cardsCode}}));
}

} // namespace tolvex::pos
