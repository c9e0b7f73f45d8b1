#pragma once

#include <QString>

namespace tolvex::pos {

// The numbered cashier rights (QTCashierRight.RightID).
enum CashierRight {
    RightStartShift = 1,
    RightHandOver = 2,
    RightSale = 3,
    RightQuerySales = 4,
    RightChangePassword = 5,
    RightSettings = 6,
    RightBrowseGoods = 7,
    RightDiscount = 8,
    RightChangePrice = 9,
    RightReturn = 10,
    RightGift = 11,
    RightCardPoints = 12,
    RightTakeCash = 13,
    RightBrowseCards = 14,
    RightRoundOff = 15,
    RightTopUpCard = 16,
    RightCardPassword = 17,
    RightDeleteLine = 18,
    RightDeleteBill = 19,
    RightStockDetail = 20,
};
inline constexpr int kCashierRightCount = 20;

// Caption of a right's box in the back office's cashier editor.
QString cashierRightCaption(int right);
// What a cashier without the right is told (the hint box), empty for a right
// the till guards with nothing.
QString cashierRightRefusal(int right);

// A cashier of this till's shop with that code and password (checked against
// the stored salted hash), on the server online or the local store offline.
// Returns the cashier's number, empty when refused.
QString CheckCashierLogin(const QString &code, const QString &password);
// Logs in: on success the cashier's number, code and name go into the
// run-time state; a refusal leaves the previous cashier in place.
bool loginCashier(const QString &code, const QString &password);
// Whether the cashier holds the right, by mode.
bool HasCashierRight(const QString &cashierNo, int right);
// The right of the logged-in cashier; without it the refusal text is shown.
bool requireCashierRight(int right);
// The password of the cashier on the server.
bool CheckCashierPassword(const QString &cashierNo, const QString &password);
// Sets a new password (a new salted hash) on the server, then in the local
// store. Raises the database error.
void changeCashierPassword(const QString &cashierNo, const QString &newPassword);

// The password-change window's rule: "" when done, else the hint shown.
enum class PasswordChangeField { None, Old, New };
struct PasswordChangeResult
{
    QString hint;
    PasswordChangeField focus = PasswordChangeField::None;
    bool done() const { return hint.isEmpty(); }
};
PasswordChangeResult submitPasswordChange(const QString &oldPassword, const QString &newPassword,
                                          const QString &confirmation);

} // namespace tolvex::pos
