#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace tolvex {

class Connection;
class DataSet;

// The account-set routines that answer with rows. Each opens its rows in the
// caller's data set (replacing what it held), on the caller's connection.
//
// A routine that takes a condition text applies it only as a filter over its
// own rows, inside parentheses; a text that could end the statement or hide
// the rest of it (a ';' or a comment outside quotes, unbalanced quotes or
// parentheses) is refused (tolvex::Error), and values typed by a user belong
// in `params` as bound values rather than in the text.

// Modules of a branch of module groups for the rights editor: ModuleID,
// ModuleName, SelectFlag (0). `condition` is " AutoCode like '<group code>%'";
// `version` 2 reads XTModule (Chinese edition), 1 XTModuleE (English).
// `userNo` is the edited operator (the rights shown are read by the window).
void P_IniModuleName(Connection &conn, const QString &condition, const QString &userNo, int version, DataSet &out);

// Right types offered for a top module group (the first four characters of
// its AutoCode): GroupNo, RightTypeNo, RightTypeName, AsRightName,
// SelectStr ("N"), SysFlag (1 the view right).
void P_GroupRight(Connection &conn, const QString &groupCode, int version, DataSet &out);

// Clients for sharing and transfer, filtered by a condition over the aliases
// a (JBClient), b (client type), d (level), e (source), f (status), c (kind),
// g (credit level) and h (industry): ClientNo, SelectFlag (0), ClientCode,
// ClientName, TypeName, LevelName, ClientKindName, KHSoureceName, KHStatusNAme,
// CreaditNAme, IndustryName, Demand; by client code.
void P_MoveShareClient(Connection &conn, const QString &condition, DataSet &out, const QVariantMap &params = {});

// The business summary of a period (whole days from `begin` to `end`): one
// row of ShopQty (shops), the till's QSaleQty (pieces sold), QSaleAmount,
// QSaleOutQty (pieces returned), QCashAmount, QCardAmount (stored-value
// cards), QBankCardAmount, QOrtherAmount (vouchers), and the back office's
// audited HSaleQty (pieces delivered), HSaleAmount, HSaleOutQty (pieces
// returned), HCashAmount and HBankCardAmount (audited receipts into cash
// accounts, subject 1001..., and bank accounts, subject 1002...). `text` is
// not used.
void Operations(Connection &conn, const QDate &begin, const QDate &end, const QString &text, DataSet &out);

// Goods of a text typed or scanned at the till, not stopped, by the first of
// these that finds any: main bar code, extra bar code (the row's BarCode is the
// extra code), goods code, goods name, then bar code, code or name containing
// the text. Columns: GoodsNo, GoodsCode, BarCode, GoodsName, ProduceArea,
// ProduceName, Model, BaseUnit, MinSPrice, SRefPrice, CostPrice, MemberPrice,
// StoreFlag, DiscountFlag, UnitRate (base units per scanned unit: 1; for an
// extra code by its UnitType 0 -> 1, 1 -> 1 / SmallUnitQty, 2 -> BigUnitQty;
// a unit quantity of 0 counts as 1). No rows: not found; several: a choice.
void P_QTSelectGoods(Connection &conn, const QString &Goods, int SelectType, DataSet &out);

// Whether a condition text stays a filter: no ';' or comment outside quoted
// literals, quotes and parentheses balanced.
bool IsPlainCondition(const QString &condition);

} // namespace tolvex
