#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

class Connection;

// The account set's organisation row (`JBOrgan`) and its four-digit code,
// which prefixes every key and every serial bill number of the books.

struct OrganRow
{
    QString OrganNO;
    QString OrganCode;
    QString OrganName;
    QString Telephone;
    QString Fax;
    QString LegMan;
    QString Address;
    QString Email;
    QString Url;
    QString Memo;
};

// The refusal of a save: the message (empty when the row may be saved), the
// field to focus, and whether the refusal is silent.
struct OrganCheck
{
    QString message;
    QString focus;
    bool silent = false;
    bool ok() const { return message.isEmpty() && !silent; }
};

// The checks of the organisation dialog in their order; valid codes are
// 1000 to 1999.
OrganCheck ValidateOrgan(const OrganRow &row);

// The bill tables whose rows count as business data.
const QStringList &businessBillTables();
// Whether the books hold any bill row (the organisation code may then no
// longer change).
bool CheckUsedFlag(Connection &account);

// The organisation row (an empty row when there is none).
OrganRow ReadOrgan(Connection &account);

// Writes the row and the code into the account set's catalogue row
// (`AccountInfo.OrgDptNo` of `accountNo`) together: the catalogue is written
// inside the account set's transaction and put back when the account set
// cannot commit. `previousNo` names the row being replaced (empty: none).
// A code change once business data exists is refused (DbError). Database
// errors propagate after both sides were rolled back.
void SaveOrgan(Connection &account, Connection &catalogue, int accountNo, const QString &previousNo,
               const OrganRow &row);

} // namespace tolvex
