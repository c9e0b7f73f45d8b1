#pragma once

#include "shared/ReceiptLayouts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tolvex {

class Connection;

// The rules of the till's master data in the back office (shops, counter
// groups, cashiers with their rights, the till settings row), without widgets.

// A refused value of an editor: the message and the field to focus.
struct TillMasterCheck
{
    QString message;
    QString field;
    bool ok() const { return message.isEmpty(); }
};

// The shop editor's checks in order: code, code length (at most 8), name,
// store.
TillMasterCheck checkShop(const QString &shopCode, const QString &shopName, const QString &storeNo);
// The counter-group editor's checks: code, name, shop.
TillMasterCheck checkShopTem(const QString &code, const QString &name, const QString &shopNo);
// The cashier editor's checks: code, name, password, shop. An existing
// cashier whose password field was left empty keeps the stored password.
TillMasterCheck checkCashier(const QString &code, const QString &name, const QString &password,
                             const QString &shopNo, bool newCashier);

// One box of the rights group: its right number, control name and caption.
struct CashierRightBox
{
    int rightId;
    QString boxName;
    QString caption;
};
// The 20 boxes in the order of the group.
const QList<CashierRightBox> &cashierRightBoxes();

// The rights a cashier holds (1 to 20; other numbers are left out).
QList<int> readCashierRights(Connection &conn, const QString &cashierNo);
// Replaces the cashier's rights by the ticked ones, in the order of the
// boxes, inside the caller's transaction.
void writeCashierRights(Connection &conn, const QString &cashierNo, const QList<int> &rights);
// The stored text of a cashier password (a salted hash).
QString cashierPasswordHash(const QString &password);

// Deletes a cashier with its rights in one transaction (the number bound).
// A refusal of the database rolls back and raises its DbError.
void DeleteCashierRecord(Connection &conn, const QString &cashierNo);

// The till settings row (QTSysSet): the tills copy it whole.
struct TillSettingsRow
{
    QString sysSetNo;
    QString header;
    QString headerExplain;
    QString footer;
    QString footerExplain;
    QString printContent;
    bool printDiscount = false;
    bool printCardNo = false;
    bool printOrderNo = false;
    bool printDisAmount = false;
    bool printPOSEmployee = false;
    int amountPoint = 2;
    QVariant perJFAmount; // exact decimal
    bool spNotDiscount = false;
    bool vipNotDiscount = false;
    bool voucher = false;
};
// The first row, or a new one (key "1", first receipt layout) when the table
// is empty.
TillSettingsRow readTillSettings(Connection &conn);
// "保存": empty receipt content refused with "请选择打印内容！"; otherwise the
// row is written (inserted when the table had none) in one transaction. Raises
// the database error.
TillMasterCheck saveTillSettings(Connection &conn, const TillSettingsRow &row);

} // namespace tolvex
