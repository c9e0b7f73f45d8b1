/*
 * Keeps a cashier's shift as one QTOnOverOrder row in the local store, with copies in the till's
 * run-time state and the settings file. StartOnDuty inserts the row, AddOnOverAmount adds to its
 * totals and HandOverDuty closes it. Starting and handing over commit the row before touching the
 * copies, so reconcileShiftState can rebuild both from it. StartOnDuty does not look for an open
 * shift itself, so canStartShift has to be asked first. The printing functions work from a
 * finished ShiftSummary and change nothing.
 */
#include "pos/ShiftRules.h"

#include "pos/CashierRules.h"
#include "pos/Devices.h"
#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/dataset/DataSet.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ShiftRules", text);
}

// reconcileShiftState compares settings as text, so OnDate must be written in this one format; a
// second format would count as a difference and cause a rewrite.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return datavalue::parseDateTime(v.toString());
}

// A null column counts as zero; StartOnDuty's insert names none of the cash, card or voucher
// columns. Rounding to four places matches the ROUND in AddOnOverAmount and drops binary tails, so
// 0.30000000000000004 becomes 0.3.
Decimal amountOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    return Decimal::fromVariant(v).round(4);
}

} // namespace

// AddOnOverAmount puts these names straight into its SQL, because a column name cannot be bound as
// a value. The fixed list limits that text to known columns.
QString shiftColumnName(ShiftColumn column)
{
    switch (column) {
    case ShiftColumn::CashAmount: return QStringLiteral("CashAmount");
    case ShiftColumn::CardAmount: return QStringLiteral("CardAmount");
    case ShiftColumn::BankCardAmount: return QStringLiteral("BankCardAmount");
    case ShiftColumn::Card1Amount: return QStringLiteral("Card1Amount");
    case ShiftColumn::GetAmount: return QStringLiteral("GetAmount");
    case ShiftColumn::SaleAmount: return QStringLiteral("SaleAmount");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new column is not given a name.
    return {};
}

bool StartOnDuty(const Decimal &openingCash, const QDateTime &now)
{
    TillState &s = till();
    Connection &local = dm().conClient;
    // The number is taken before the transaction starts, so running out here leaves no row, state
    // or setting changed.
    const QString number = QTGetBillNo(local, QStringLiteral("OnOverOrder"), s.strShopCode, now.date());
    if (number.isEmpty()) {
        QTShowHintMsg(tr("取单号失败！"));
        return false;
    }
    {
        Transaction tx(local);
        // OverAmount starts equal to the opening cash because nothing has been sold or withdrawn:
        // with 200 in the drawer, 200 + 0 - 0 = 200.
        local.exec(QStringLiteral("INSERT INTO QTOnOverOrder(OrderNo, ShopNo, CashierNo, OnTime, OnBoxAmount, "
                                  "SaleAmount, GetAmount, OverFlag, OverAmount) "
                                  "VALUES(:no, :shop, :cashier, :on, :box, 0, 0, 0, :box)"),
                   {{QStringLiteral("no"), number},
                    {QStringLiteral("shop"), s.strShopNo},
                    {QStringLiteral("cashier"), s.strCashierNo},
                    {QStringLiteral("on"), now},
                    {QStringLiteral("box"), openingCash.toString()}});
        tx.commit();
    }
    // Set only after the commit: an error from the insert leaves the till on its previous shift
    // state.
    s.strOnOverOrderNo = number;
    s.intOverFlag = 0;
    s.dtOnDate = now;
    s.strOnOperatorNo = s.strCashierNo;
    QTWriteIniValues(s.strQTIniFile, {{ini::SysSet, QStringLiteral("OnOverOrderNo"), number},
                                      {ini::SysSet, QStringLiteral("OverFlag"), QStringLiteral("0")},
                                      {ini::SysSet, QStringLiteral("OnDate"), now.toString(kDateTimeFormat)},
                                      {ini::SysSet, QStringLiteral("OnOperatorNo"), s.strCashierNo}});
    return true;
}

void AddOnOverAmount(const QString &orderNo, ShiftColumn column, bool addToSales, const Decimal &amount)
{
    Connection &local = dm().conClient;
    const QString col = shiftColumnName(column);
    // Both %1 marks take the column name. COALESCE is needed because null plus a number is null in
    // SQL, which would lose the first amount added.
    QString set = QStringLiteral("%1 = ROUND(COALESCE(%1,0) + :a, 4)").arg(col);
    // SaleAmount is left out here because it is already the column being added to; naming it twice
    // would assign it twice in one UPDATE.
    if (addToSales && column != ShiftColumn::SaleAmount)
        set += QStringLiteral(", SaleAmount = ROUND(COALESCE(SaleAmount,0) + :a, 4)");
    Transaction tx(local);
    const int n = local.execUpdate(QStringLiteral("UPDATE QTOnOverOrder SET %1 WHERE OrderNo = :no").arg(set),
                                   {{QStringLiteral("a"), amount.toString()}, {QStringLiteral("no"), orderNo}});
    // An unknown order number updates no row. Raising before the commit keeps the amount from
    // being taken as booked.
    if (n != 1)
        raiseTillError(tr("找不到当班记录：") + orderNo, {}, ErrorKind::Refused);
    // A second statement is needed because an UPDATE computes from the old column values, so the
    // first one could not see its own new cash total. With 200 opening cash, 150 cash sales and
    // 100 withdrawn, the drawer holds 250. Card and voucher amounts do not enter the sum.
    local.execUpdate(QStringLiteral("UPDATE QTOnOverOrder SET OverAmount = ROUND(COALESCE(OnBoxAmount,0) + "
                                    "COALESCE(CashAmount,0) - COALESCE(GetAmount,0), 4) WHERE OrderNo = :no"),
                     {{QStringLiteral("no"), orderNo}});
    tx.commit();
}

QStringList ShiftSummary::texts() const
{
    return {onBoxAmount.toString(), saleAmount.toString(), getAmount.toString(), overAmount.toString(), duration,
            cashAmount.toString(), cardAmount.toString(), bankCardAmount.toString(), card1Amount.toString()};
}

QString shiftDurationText(const QDateTime &from, const QDateTime &to)
{
    // A clock set back during the shift would give a negative span; it is shown as zero. An
    // invalid time also gives 0 from secsTo. For 7385 seconds the result is 2 hours, and the
    // remaining 185 seconds give 3 minutes.
    const qint64 secs = qMax<qint64>(0, from.secsTo(to));
    const qint64 hours = secs / 3600;
    const qint64 minutes = (secs % 3600) / 60;
    return QString::number(hours) + tr("小时 ") + QString::number(minutes) + tr("分");
}

ShiftSummary readShiftSummary(const QString &orderNo)
{
    Connection &local = dm().conClient;
    RowSet rows = readRows(local,
                           QStringLiteral("SELECT OnBoxAmount, SaleAmount, GetAmount, OverAmount, OnTime, OverTime, "
                                          "CashAmount, CardAmount, BankCardAmount, Card1Amount FROM QTOnOverOrder "
                                          "WHERE OrderNo = :no"),
                           {{QStringLiteral("no"), orderNo}});
    // Without this check a missing row would read as a shift with all amounts zero.
    if (rows.size() != 1)
        raiseTillError(tr("找不到当班记录：") + orderNo, {}, ErrorKind::Refused);
    ShiftSummary s;
    s.orderNo = orderNo;
    s.onBoxAmount = amountOf(rows.value(0, QStringLiteral("OnBoxAmount")));
    s.saleAmount = amountOf(rows.value(0, QStringLiteral("SaleAmount")));
    s.getAmount = amountOf(rows.value(0, QStringLiteral("GetAmount")));
    s.overAmount = amountOf(rows.value(0, QStringLiteral("OverAmount")));
    s.cashAmount = amountOf(rows.value(0, QStringLiteral("CashAmount")));
    s.cardAmount = amountOf(rows.value(0, QStringLiteral("CardAmount")));
    s.bankCardAmount = amountOf(rows.value(0, QStringLiteral("BankCardAmount")));
    s.card1Amount = amountOf(rows.value(0, QStringLiteral("Card1Amount")));
    const QDateTime on = toDateTime(rows.value(0, QStringLiteral("OnTime")));
    const QVariant overValue = rows.value(0, QStringLiteral("OverTime"));
    // A shift still open has no OverTime yet, so its duration runs up to the present moment.
    const QDateTime over = overValue.isNull() ? QDateTime::currentDateTime() : toDateTime(overValue);
    s.duration = shiftDurationText(on, over);
    return s;
}

ShiftSummary HandOverDuty(const QDateTime &now)
{
    TillState &s = till();
    Connection &local = dm().conClient;
    {
        Transaction tx(local);
        // The OverFlag condition lets a shift be handed over once. A second attempt matches no
        // row, so the first hand-over time is kept and the error below is raised.
        const int n = local.execUpdate(
            QStringLiteral("UPDATE QTOnOverOrder SET OverFlag = 1, OverTime = :t WHERE OrderNo = :no AND "
                           "COALESCE(OverFlag,0) = 0"),
            {{QStringLiteral("t"), now}, {QStringLiteral("no"), s.strOnOverOrderNo}});
        if (n != 1)
            raiseTillError(tr("找不到未交班的当班记录：") + s.strOnOverOrderNo, {}, ErrorKind::Refused);
        tx.commit();
    }
    // The flag follows the committed row before the summary is read, so an error while reading
    // still leaves the till knowing that the shift is closed.
    s.intOverFlag = 1;
    const ShiftSummary summary = readShiftSummary(s.strOnOverOrderNo);
    // The key OnverBoxAmount is spelt the same in reconcileShiftState; both places must change
    // together.
    QTWriteIniValues(s.strQTIniFile, {{ini::SysSet, QStringLiteral("OverFlag"), QStringLiteral("1")},
                                      {ini::SysSet, QStringLiteral("OnverBoxAmount"), summary.overAmount.toString()}});
    return summary;
}

void reconcileShiftState()
{
    TillState &s = till();
    Connection &local = dm().conClient;
    // If several shifts are open, the one started last is taken, and the higher order number
    // decides between equal times. The other rows are not touched.
    QSqlQuery q = local.exec(QStringLiteral("SELECT OrderNo, OnTime, CashierNo FROM QTOnOverOrder "
                                            "WHERE COALESCE(OverFlag,0) = 0 ORDER BY OnTime DESC, OrderNo DESC"));
    if (q.next()) {
        s.strOnOverOrderNo = q.value(0).toString();
        s.dtOnDate = toDateTime(q.value(1));
        s.strOnOperatorNo = q.value(2).toString();
        s.intOverFlag = 0;
    } else {
        // Only the flag changes when no shift is open; the order number, date and operator in the
        // state keep their previous values.
        s.intOverFlag = 1;
    }
    // Ends the read before further statements run on the same connection, since an unfinished
    // SELECT can hold a lock on the SQLite file.
    q.finish();
    QList<IniEntry> entries{{ini::SysSet, QStringLiteral("OverFlag"), QString::number(s.intOverFlag)}};
    if (s.intOverFlag == 0) {
        entries.append({ini::SysSet, QStringLiteral("OnOverOrderNo"), s.strOnOverOrderNo});
        entries.append({ini::SysSet, QStringLiteral("OnDate"), s.dtOnDate.toString(kDateTimeFormat)});
        entries.append({ini::SysSet, QStringLiteral("OnOperatorNo"), s.strOnOperatorNo});
    } else {
        // The last shift, handed over and not yet uploaded, proposes its
        // drawer amount as the next opening cash (a hand-over cut short
        // after its row was written had no time to note it).
        const QString last = QTReadIniString(s.strQTIniFile, ini::SysSet, QStringLiteral("OnOverOrderNo"));
        // The order number comes from the settings file because the branch without an open shift
        // puts none into the state. The OverFlag condition accepts only a shift really handed
        // over.
        const QVariant over =
            last.isEmpty() ? QVariant()
                           : local.scalar(QStringLiteral("SELECT OverAmount FROM QTOnOverOrder WHERE OrderNo = :no "
                                                         "AND COALESCE(OverFlag,0) = 1"),
                                          {{QStringLiteral("no"), last}});
        // With no valid result, the proposal already in the file stays. Otherwise the amount gets
        // the same rounding and text form as in HandOverDuty, so a normal hand-over shows no
        // difference below.
        if (over.isValid())
            entries.append({ini::SysSet, QStringLiteral("OnverBoxAmount"), amountOf(over).toString()});
    }
    // The file is written only when at least one value differs, and then all entries go out
    // together, so the keys describe the same shift.
    bool differs = false;
    for (const IniEntry &e : entries)
        differs = differs || QTReadIniString(s.strQTIniFile, e.section, e.key) != e.value;
    if (differs)
        QTWriteIniValues(s.strQTIniFile, entries);
}

QStringList overMessageLines(const QString &cashierName, const ShiftSummary &s, const QDateTime &printedAt)
{
    // The leading spaces line the labels up on a printer where a Chinese character takes two
    // columns: six spaces and three characters fill twelve columns, as do six characters without
    // spaces. A changed label needs its padding worked out again.
    return {QString(),
            QString(),
            tr("      收银员：") + cashierName,
            tr("当班钱箱金额：") + s.onBoxAmount.toString(),
            tr("  总计销售额：") + s.saleAmount.toString(),
            tr("      现金额：") + s.cashAmount.toString(),
            tr("    银行卡额：") + s.bankCardAmount.toString(),
            tr("    储值卡额：") + s.cardAmount.toString(),
            tr("    现金券额：") + s.card1Amount.toString(),
            tr("    提款金额：") + s.getAmount.toString(),
            tr("交班钱箱金额：") + s.overAmount.toString(),
            tr("总计收银时间：") + s.duration,
            printedAt.toString(kDateTimeFormat)};
}

void PrintOverMsg(const QString &cashierName, const ShiftSummary &s, const QDateTime &printedAt)
{
    const QString iniFile = till().strQTIniFile;
    // The comparison is exact, so a missing key or a lower-case "y" means no printing and no
    // error.
    if (QTReadIniString(iniFile, ini::HardWareSet, QStringLiteral("HavePrinter")) != QLatin1String("Y"))
        return;
    const QString port = QTReadIniString(iniFile, ini::HardWareSet, QStringLiteral("PrintPort"));
    // A spooler printer ("USB|name") takes no plain text here.
    if (port.startsWith(QLatin1String("USB|"), Qt::CaseInsensitive))
        return;
    QString text;
    for (const QString &line : overMessageLines(cashierName, s, printedAt))
        text += line + QStringLiteral("\r\n\r\n");
    for (int i = 0; i < 5; ++i)
        text += QStringLiteral("\r\n");
    // An error from the port reaches the caller. Nothing in the shift depends on the printout, so
    // it can be printed again from the same summary.
    writeToPort(iniFile, port, toPrinterBytes(text));
}

bool canStartShift()
{
    if (!requireCashierRight(RightStartShift))
        return false;
    TillState &s = till();
    // This looks at the run-time state and not at the row, so it relies on reconcileShiftState,
    // StartOnDuty and HandOverDuty keeping the two alike.
    if (s.intOverFlag == 0) {
        QString name;
        // The name looked up is that of the cashier who opened the shift, who need not be the one
        // logged in now.
        QTLookupFieldValue(QStringLiteral("QTCashier"), QStringLiteral("CashierNo"), s.strOnOperatorNo, name, 0,
                           QStringLiteral("CashierName"));
        QTShowHintMsg(tr("还没有交班，不能当班,\r\n当班收银员是: ") + name + tr(" ！"));
        return false;
    }
    return true;
}

bool canHandOver()
{
    if (!requireCashierRight(RightHandOver))
        return false;
    // A quick refusal from the state; HandOverDuty's conditional update still has the last word if
    // the row says otherwise.
    if (till().intOverFlag == 1) {
        QTShowHintMsg(tr("还没有当班，不能交班！"));
        return false;
    }
    return true;
}

} // namespace tolvex::pos
