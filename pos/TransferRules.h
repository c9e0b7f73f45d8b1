#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex::pos {

// Shows the step being worked on (the progress window); may be empty.
using ProgressText = std::function<void(const QString &)>;
void setTransferProgress(ProgressText progress);

// How a table of the download list is copied.
enum class CopyKind { ByStamp, Whole };
struct DownloadStep
{
    QString stepText; // empty: the previous step's text stays
    QString table;
    QString keyColumn;
    CopyKind kind;
    // Small tables that also come whole at every online start, so that a row
    // deleted on the server (a cashier, a shop) disappears from the till.
    bool wholeAtStart = false;
};
const QList<DownloadStep> &downloadList();

// Stamps re-read below the stored mark: a row whose stamp was taken before
// the last download but committed after it is fetched all the same.
inline constexpr int kStampMargin = 5;

// Incremental (mode 1) or whole (any other mode) download of the list.
// Returns the tables that failed (each already reported).
QStringList DownloadBaseData(int mode);
// One table by stamp. Mode 1: rows stamped at or above the stored mark less
// the margin replace the local rows of the same key, and the mark becomes the
// last row's stamp, all in one local transaction. Other modes: the whole
// table, then the mark. An error is shown and leaves the table as it was;
// returns false then.
bool DownloadTable(const QString &table, const QString &keyColumn, int mode);
// All local rows of the table replaced by the server's in one transaction.
// Raises the error.
void DownloadWholeTable(const QString &table, const QString &keyColumn);

// Uploads the local sales (UploadLocalSales), then the handed-over shifts
// (each copied when the server lacks it, then deleted locally). Returns the
// number of sales and shifts that failed (each reported).
int UploadLocalData();

// The shop's lay-bys the local store lacks, copied from the server (lay-bys
// already in the local store are not refreshed). Returns how many were
// copied; a failing lay-by is reported and the others go on.
int DownloadShopLaybys();
// One lay-by with its lines, in one local transaction; raises the error.
void DownloadLayby(const QString &orderNo);

} // namespace tolvex::pos
