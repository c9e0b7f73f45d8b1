/*
 * Decides who may work at the till and what they may do. Login matches a code and password within
 * the till's shop and stores the cashier in the shared till state; the right checks and the
 * password change then work on that stored cashier. Logins and rights are read from the current
 * connection, while the old password is checked on the server and a new one is written to both
 * databases.
 */
#include "pos/CashierRules.h"

#include "pos/TDMFM.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/security/PasswordHash.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks of the table, or the translations
// are not found.
QString tr(const char *text)
{
    return QCoreApplication::translate("CashierRules", text);
}

// Holds untranslated source texts; they are translated at each lookup, so the table can be built
// before a translator is installed.
struct RightText
{
    const char *caption;
    const char *refusal;
};

// Box captions and refusal texts of the twenty rights, in RightID order.
const RightText kRights[kCashierRightCount] = {
    {QT_TRANSLATE_NOOP("CashierRules", "前台当班"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能，请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "前台交班"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能，请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "前台销售"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "零售查询"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "修改密码"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "参数设置"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "浏览商品"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "打折"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有打折扣的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "改售价"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有改价的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "退货"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有退货的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "赠送"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有赠品的权限")},
    {QT_TRANSLATE_NOOP("CashierRules", "充减积分"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有冲减积分的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "取钱箱款"), QT_TRANSLATE_NOOP("CashierRules", "对不起！，你没有开钱箱的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "浏览会员资料"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "抹零"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有抹零的权限!")},
    {QT_TRANSLATE_NOOP("CashierRules", "储值卡冲值"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有储值卡冲值的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "修改卡密码"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有修改卡密码的权限！")},
    {QT_TRANSLATE_NOOP("CashierRules", "删除行"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限使用该功能, 请与后台管理员联系！")},
    {QT_TRANSLATE_NOOP("CashierRules", "删单"), ""},
    {QT_TRANSLATE_NOOP("CashierRules", "库存明细"), QT_TRANSLATE_NOOP("CashierRules", "对不起，您没有权限查看零售数据, 请与后台管理员联系！")},
};

} // namespace

// Rights count from 1 and the table from 0: right 8 reads kRights[7], "打折". A number outside the
// table gives an empty string.
QString cashierRightCaption(int right)
{
    if (right < 1 || right > kCashierRightCount)
        return {};
    return tr(kRights[right - 1].caption);
}

// Right 19 has no refusal text, so it gives an empty string just as an unknown number does.
QString cashierRightRefusal(int right)
{
    if (right < 1 || right > kCashierRightCount || !*kRights[right - 1].refusal)
        return {};
    return tr(kRights[right - 1].refusal);
}

// Returns the CashierNo, or an empty string when nothing matches. The password is verified here
// rather than in the query, and the loop lets several cashiers of a shop share a code: the first
// whose password fits is taken.
QString CheckCashierLogin(const QString &code, const QString &password)
{
    Connection &c = dm().current();
    QSqlQuery q = c.exec(QStringLiteral("SELECT CashierNo, Password FROM QTCashier WHERE ShopNo = :shop AND CashierCode = :code"),
                         {{QStringLiteral("shop"), till().strShopNo}, {QStringLiteral("code"), code}});
    while (q.next()) {
        if (PasswordHash::verify(password, q.value(1).toString()))
            return q.value(0).toString();
    }
    return {};
}

bool loginCashier(const QString &code, const QString &password)
{
    const QString no = CheckCashierLogin(code, password);
    if (no.isEmpty())
        return false;
    QSqlQuery q = dm().current().exec(
        QStringLiteral("SELECT CashierNo, CashierCode, CashierName FROM QTCashier WHERE CashierNo = :no"),
        {{QStringLiteral("no"), no}});
    // The till state is written only after this second read has found the row, so a failed login
    // leaves the previous cashier in place.
    if (!q.next())
        return false;
    TillState &s = till();
    s.strCashierNo = q.value(0).toString();
    s.strCashierCode = q.value(1).toString();
    s.strCashierName = q.value(2).toString();
    return true;
}

// The presence of a row grants the right; duplicate rows do no harm, and an unknown cashier or
// right counts 0 and is refused.
bool HasCashierRight(const QString &cashierNo, int right)
{
    return dm().current()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM QTCashierRight WHERE CashierNo = :no AND RightID = :r"),
                       {{QStringLiteral("no"), cashierNo}, {QStringLiteral("r"), right}})
               .toLongLong()
           > 0;
}

// Shows the refusal itself, so callers only need to stop on false. A right without a refusal text
// is refused silently.
bool requireCashierRight(int right)
{
    if (HasCashierRight(till().strCashierNo, right))
        return true;
    const QString text = cashierRightRefusal(right);
    if (!text.isEmpty())
        QTShowHintMsg(text);
    return false;
}

// Asks the server whatever the current connection is. An invalid result is refused before any
// password is compared.
bool CheckCashierPassword(const QString &cashierNo, const QString &password)
{
    const QVariant stored = dm().conServer.scalar(QStringLiteral("SELECT Password FROM QTCashier WHERE CashierNo = :no"),
                                                  {{QStringLiteral("no"), cashierNo}});
    return stored.isValid() && PasswordHash::verify(password, stored.toString());
}

void changeCashierPassword(const QString &cashierNo, const QString &newPassword)
{
    // Hashed once, so both databases store the identical text.
    const QString hash = PasswordHash::hash(newPassword);
    const QVariantMap params{{QStringLiteral("pw"), hash}, {QStringLiteral("no"), cashierNo}};
    // The server comes first: an exception raised here leaves the local copy untouched.
    dm().conServer.execUpdate(QStringLiteral("UPDATE QTCashier SET Password = :pw WHERE CashierNo = :no"), params);
    dm().conClient.execUpdate(QStringLiteral("UPDATE QTCashier SET Password = :pw WHERE CashierNo = :no"), params);
}

// The old password is checked before the new ones are compared, so with both wrong only the old
// one is reported. The result names the field at fault; a default result means the password was
// changed.
PasswordChangeResult submitPasswordChange(const QString &oldPassword, const QString &newPassword,
                                          const QString &confirmation)
{
    if (!CheckCashierPassword(till().strCashierNo, oldPassword))
        return {tr("您输入的旧密码不正确！"), PasswordChangeField::Old};
    if (newPassword != confirmation)
        return {tr("您输入的新密码输入不一致！"), PasswordChangeField::New};
    changeCashierPassword(till().strCashierNo, newPassword);
    return {};
}

} // namespace tolvex::pos
