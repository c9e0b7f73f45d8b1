#pragma once

#include <QDateTime>
#include <QString>

#include "platform/core/Decimal.h"

namespace tolvex {

// Report-period helpers. n moves by months, weeks or years and may be negative.
// The week helpers keep the time of day of `date`; the others return midnight.
// Weeks run Sunday to Saturday.
QDateTime GetMonthFirstDay(int n, const QDateTime &date);
QDateTime GetMonthLastDay(int n, const QDateTime &date);
QDateTime GetWeekFirstDay(int n, const QDateTime &date);
QDateTime GetWeekLastDay(int n, const QDateTime &date);
QDateTime GetYearFirstDay(int n, const QDateTime &date);
QDateTime GetYearLastDay(int n, const QDateTime &date);

// An amount in Chinese capital words, e.g. 12.05 -> "拾贰元零伍分".
QString MoneyToChinese(const Decimal &amount);
// mode 0: money (rounded half away from zero to fen); mode 1: plain number
// ("壹拾" style groups, "点" before the decimals).
// The English edition spells them in English words instead: mode 0
// "Twelve and 05/100", mode 1 "Twelve Point Zero Five", "Minus " before a
// negative value.
QString MoneyToChineseText(int mode, const Decimal &amount);

} // namespace tolvex
