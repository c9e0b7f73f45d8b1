/*
 * Holds card rules that need no window or database: labels for stored texts, the check before a
 * save, the splitting of codes and the reading of stored dates. The functions keep no state
 * between calls and do not call each other. A refused value comes back as a CardCheck, so the
 * caller decides how to show it.
 */
#include "shared/CardRoutines.h"

#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "shared/QtTranslations.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CardRoutines", text);
}

} // namespace

namespace {
// Must stay equal to the texts in cardtext, since labels are found by comparing whole strings.
const char *const cardTexts[] = {
    QT_TRANSLATE_NOOP("CardRoutines", "普通会员卡"), QT_TRANSLATE_NOOP("CardRoutines", "储值卡"),
    QT_TRANSLATE_NOOP("CardRoutines", "会员价消费"), QT_TRANSLATE_NOOP("CardRoutines", "累计积分折扣"),
    QT_TRANSLATE_NOOP("CardRoutines", "固定折扣"),   QT_TRANSLATE_NOOP("CardRoutines", "积分兑换礼品"),
};
const StoredTextList cardTextList("CardRoutines", cardTexts);
} // namespace

QString cardTextLabel(const QString &stored) { return cardTextList.label(stored); }

CardCheck checkCard(const QString &cardsCode, const QString &cardType, const QString &salesType,
                    const QDate &sendDate, const QDate &beginDate, const QString &discount)
{
    if (cardsCode.trimmed().isEmpty())
        return {tr("卡编号不能为空"), QStringLiteral("CardsCode")};
    if (cardType.trimmed().isEmpty())
        return {tr("卡类型不能为空"), QStringLiteral("CardType")};
    if (salesType.trimmed().isEmpty())
        return {tr("优惠方式不能为空"), QStringLiteral("SalesType")};
    // The same day is refused too; a missing date on either side skips the check.
    if (beginDate.isValid() && sendDate.isValid() && beginDate <= sendDate)
        return {tr("有效日期不能小于发卡日期！"), QStringLiteral("BeginDate")};
    const QString rate = discount.trimmed();
    if (salesType == cardtext::FixedDiscount && rate.isEmpty())
        return {tr("折扣率不能为空！"), QStringLiteral("Discount"), true};
    // Other modes may leave the rate empty, but a typed one is checked in every mode: 0 and
    // unreadable text are refused.
    if (!rate.isEmpty()) {
        const std::optional<Decimal> d = Decimal::parse(rate);
        if (!d || d->sign() <= 0)
            return {tr("折扣率必须大于0！"), QStringLiteral("SalesType"), true};
    }
    return {};
}

CodeNumber SplitCodeNumber(const QString &code)
{
    CodeNumber r;
    int start = int(code.size());
    // Only ASCII digits count; full-width ones end the tail.
    while (start > 0 && code.at(start - 1) >= QLatin1Char('0') && code.at(start - 1) <= QLatin1Char('9'))
        --start;
    // At most 18 digits read as the number (a longer tail keeps its head in
    // the leading text), so the number always fits.
    start = qMax(start, int(code.size()) - 18);
    if (start == code.size())
        return r;
    // "VIP0012" gives start 3, leading "VIP" and number 12; the width of the digits survives only
    // as code length minus leading length.
    r.leading = code.left(start);
    r.number = code.mid(start).toLongLong();
    r.hasNumber = true;
    return r;
}

QDate storedDate(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return datavalue::parseDateTime(value.toString()).date();
}

} // namespace tolvex
