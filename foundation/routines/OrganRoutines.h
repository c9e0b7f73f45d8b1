#pragma once

#include <QString>

namespace tolvex {

class Connection;

// Default organisation row written when an account set has none.
inline constexpr const char *kDefaultOrganNo = "001";
inline constexpr const char *kDefaultOrganCode = "1111";
inline constexpr const char *kDefaultOrganName = "Velko";

// Makes sure the open account set has its organisation code. Nothing happens
// when `orgDptNo` already holds one. Otherwise the code is read from the
// account set's organisation row (JBOrgan); an account set without a row gets
// the default row and the default code. The code is then written into the
// account set's catalogue row (AccountInfo.OrgDptNo of `accountNo`) and left
// in `orgDptNo`. Database failures propagate as DbError.
void CheckOrgan(Connection &account, Connection &catalogue, int accountNo, QString &orgDptNo);

} // namespace tolvex
