/*
 * Keeps print templates as rows of XTReport and moves them between the table and files. Template
 * bytes enter the table through insertReportTemplate or saveReportTemplate, which check the name
 * and parse the bytes first; copying, importing and adding a default all go through the insert.
 * Updates and deletes carry the test for default rows in their own WHERE clause, and when no row
 * was touched a lookup finds out why. Refusals are thrown as ReportTemplateError, so callers need
 * no result codes. ensureDefaultTemplate is the one operation here that opens a transaction and
 * takes a lock.
 */
#include "foundation/reports/ReportTemplates.h"

#include "foundation/rights/Rights.h"
#include "platform/report/ReportXml.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::ReportTemplates", text);
}

// The binding for the :no placeholder shared by several statements below.
QVariantMap no(int reportNo)
{
    return {{QStringLiteral("no"), reportNo}};
}

// Reads by position: a query must select ReportNo, ModuleNo, ReportName and IsDefault first and in
// this order. Further columns may follow, as Report does at index 4 in loadReportTemplate.
ReportTemplateInfo infoFrom(const QSqlQuery &q)
{
    ReportTemplateInfo info;
    info.reportNo = q.value(0).toInt();
    info.moduleNo = q.value(1).toString();
    info.reportName = q.value(2).toString();
    info.isDefault = q.value(3).toInt() != 0;
    return info;
}

// Marked noreturn because callers go straight on to read the row after their check, as
// loadReportTemplateBytes does with q.value(0).
[[noreturn]] void notFound(int reportNo)
{
    throw ReportTemplateError(ReportTemplateError::NotFound, tr("报表样式（编号%1）已不存在！").arg(reportNo));
}

void checkName(const QString &name)
{
    if (name.isEmpty())
        throw ReportTemplateError(ReportTemplateError::EmptyName, tr("名称不能为空！"));
}

// Only templates of this system are stored.
void checkTemplate(const QByteArray &report)
{
    // The parsed template is thrown away; just the verdict counts, and the bytes are stored as
    // they came.
    ReportTemplate parsed;
    QString error;
    if (!readReportXml(report, &parsed, &error))
        throw ReportTemplateError(ReportTemplateError::Invalid, error);
}

// A change to an operator's template is one conditional statement; when it
// touched nothing, the row is either gone or a default.
void changeOperatorTemplate(Connection &conn, int reportNo, const QString &set, QVariantMap params,
                            const QString &refusal)
{
    // Added to the caller's own values, so a SET text must not use :no for anything else.
    params.insert(QStringLiteral("no"), reportNo);
    // The text in `set` becomes part of the SQL, so it must be a constant with its values bound
    // through params. Testing and writing in one statement leaves no gap in which the row could
    // change in between. COALESCE makes an empty IsDefault count as an operator's template.
    const int changed = conn.execUpdate(
        QStringLiteral("UPDATE XTReport SET %1 WHERE ReportNo = :no AND COALESCE(IsDefault, 0) = 0").arg(set), params);
    if (changed == 1)
        return;
    // This lookup just picks the error to throw; by now nothing has been written.
    if (findReportTemplate(conn, reportNo))
        throw ReportTemplateError(ReportTemplateError::DefaultRefused, refusal);
    notFound(reportNo);
}

} // namespace

QString ReportTemplateInfo::sysDefaultText() const
{
    return isDefault ? tr("是") : tr("否");
}

QString defaultTemplateEditRefusal()
{
    // The trailing space is part of the source text, which is also the translation key; without it
    // an existing translation would no longer be found. The two texts below follow the same rule.
    return tr("系统默认样式不能修改，如需修改请新增一个样式再修改！ ");
}

QString defaultTemplateRenameRefusal()
{
    return tr("系统默认样式不能改名！ ");
}

QString defaultTemplateDeleteRefusal()
{
    return tr("系统默认样式不能删除！ ");
}

QList<ReportTemplateInfo> listReportTemplates(Connection &conn, const QString &moduleNo)
{
    // Report is not selected, so listing a module does not fetch the template contents.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT ReportNo, ModuleNo, ReportName, COALESCE(IsDefault, 0) FROM XTReport "
                                           "WHERE ModuleNo = :module ORDER BY ReportNo"),
                            {{QStringLiteral("module"), moduleNo}});
    QList<ReportTemplateInfo> out;
    while (q.next())
        out << infoFrom(q);
    return out;
}

std::optional<ReportTemplateInfo> findReportTemplate(Connection &conn, int reportNo)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT ReportNo, ModuleNo, ReportName, COALESCE(IsDefault, 0) FROM XTReport "
                                           "WHERE ReportNo = :no"),
                            no(reportNo));
    // A missing row is an ordinary answer here, not an error: the refused update and delete rely
    // on it to tell "gone" from "default".
    if (!q.next())
        return std::nullopt;
    return infoFrom(q);
}

QByteArray loadReportTemplateBytes(Connection &conn, int reportNo)
{
    // The bytes are not parsed, so a row the reader would reject can still be exported.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT Report FROM XTReport WHERE ReportNo = :no"), no(reportNo));
    if (!q.next())
        notFound(reportNo);
    return q.value(0).toByteArray();
}

ReportTemplate loadReportTemplate(Connection &conn, int reportNo, ReportTemplateInfo *info)
{
    // Description and contents come from one query, so the name always belongs to the bytes read
    // with it.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT ReportNo, ModuleNo, ReportName, COALESCE(IsDefault, 0), Report "
                                           "FROM XTReport WHERE ReportNo = :no"),
                            no(reportNo));
    if (!q.next())
        notFound(reportNo);
    const ReportTemplateInfo row = infoFrom(q);
    ReportTemplate t;
    QString error;
    // Both values go into one arg() call, so a "%2" inside a report name is not taken for a
    // placeholder.
    if (!readReportXml(q.value(4).toByteArray(), &t, &error))
        throw ReportTemplateError(ReportTemplateError::Invalid,
                                  tr("报表“%1”无法读取：%2").arg(row.reportName, error));
    // Filled in after the bytes have parsed; when this function throws, the caller's info is
    // unchanged.
    if (info)
        *info = row;
    return t;
}

int insertReportTemplate(Connection &conn, const QString &moduleNo, const QString &name, const QByteArray &report,
                         bool isDefault)
{
    // Both checks come before any SQL, so a refused template leaves the table untouched.
    checkName(name);
    checkTemplate(report);
    // An operator's template leaves IsDefault empty.
    QVariantMap params{{QStringLiteral("module"), moduleNo},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("report"), report}};
    // RETURNING hands back the number the database assigned in the same statement, so no second
    // query has to guess which row is new.
    QString sql = QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, Report) "
                                 "VALUES (:module, :name, :report) RETURNING ReportNo");
    if (isDefault) {
        sql = QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault) "
                             "VALUES (:module, :name, :report, 1) RETURNING ReportNo");
    }
    QSqlQuery q = conn.exec(sql, params);
    if (!q.next())
        throw DbError(tr("新报表样式的编号无法取得"));
    return q.value(0).toInt();
}

void saveReportTemplate(Connection &conn, int reportNo, const QString &moduleNo, const QString &name,
                        const QByteArray &report)
{
    // An empty name is reported before a bad template when both apply.
    checkName(name);
    checkTemplate(report);
    changeOperatorTemplate(conn, reportNo, QStringLiteral("Report = :report, ReportName = :name, ModuleNo = :module"),
                           {{QStringLiteral("report"), report},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("module"), moduleNo}},
                           defaultTemplateEditRefusal());
}

void renameReportTemplate(Connection &conn, int reportNo, const QString &newName)
{
    // The stored bytes stay as they are, so only the name needs checking.
    checkName(newName);
    changeOperatorTemplate(conn, reportNo, QStringLiteral("ReportName = :name"), {{QStringLiteral("name"), newName}},
                           defaultTemplateRenameRefusal());
}

void deleteReportTemplate(Connection &conn, int reportNo)
{
    // The same pattern as changeOperatorTemplate: the condition protects default rows within the
    // statement, and a count of 0 leads to the lookup below.
    const int changed = conn.execUpdate(
        QStringLiteral("DELETE FROM XTReport WHERE ReportNo = :no AND COALESCE(IsDefault, 0) = 0"), no(reportNo));
    if (changed == 1)
        return;
    if (findReportTemplate(conn, reportNo))
        throw ReportTemplateError(ReportTemplateError::DefaultRefused, defaultTemplateDeleteRefusal());
    notFound(reportNo);
}

int copyReportTemplate(Connection &conn, int baseReportNo, const QString &moduleNo, const QString &name)
{
    // The base may be a default template; the copy is stored as an operator's own and can be
    // edited. Its bytes are checked again by the insert, so a base the reader rejects cannot be
    // copied.
    const QByteArray base = loadReportTemplateBytes(conn, baseReportNo);
    return insertReportTemplate(conn, moduleNo, name, base, false);
}

int importReportTemplateFile(Connection &conn, const QString &moduleNo, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportTemplateError(ReportTemplateError::File,
                                  tr("无法打开文件 %1：%2").arg(fileName, f.errorString()));
    // Refuses an oversized file before any of it is read into memory.
    if (f.size() > kMaxReportXmlBytes)
        throw ReportTemplateError(ReportTemplateError::Invalid, tr("报表模板文件过大"));
    // Bounds the read even if the file has grown since the size check; the one extra byte keeps
    // such a file over the limit instead of cutting it to a length that looks acceptable.
    const QByteArray bytes = f.read(kMaxReportXmlBytes + 1);
    // read() returns whatever it got, possibly nothing, so a failure shows only in the error
    // state.
    if (f.error() != QFileDevice::NoError)
        throw ReportTemplateError(ReportTemplateError::File,
                                  tr("无法读取文件 %1：%2").arg(fileName, f.errorString()));
    // A file called just ".frf" leaves an empty name, which the insert refuses.
    return insertReportTemplate(conn, moduleNo, reportNameFromFileName(fileName), bytes, false);
}

void exportReportTemplateFile(Connection &conn, int reportNo, const QString &fileName)
{
    // Loaded before the file is touched, so a missing row does not disturb an existing file.
    const QByteArray bytes = loadReportTemplateBytes(conn, reportNo);
    QSaveFile f(fileName);
    // QSaveFile replaces the target at commit(). The tests stop at the first failure, so after a
    // short write commit() is not reached and the old file remains.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ReportTemplateError(ReportTemplateError::File,
                                  tr("无法写入文件 %1：%2").arg(fileName, f.errorString()));
}

QString reportNameFromFileName(const QString &fileName)
{
    QString name = QFileInfo(fileName).fileName();
    // Removes the text wherever it stands, not just at the end: "a.frf.bak" becomes "a.bak".
    name.remove(QStringLiteral(".frf"), Qt::CaseInsensitive);
    return name;
}

QString reportExportFileName(const QString &chosen)
{
    // Another extension is kept and extended: "Bill.xml" becomes "Bill.xml.frf", while "Bill.FRF"
    // stays as chosen.
    if (chosen.endsWith(QStringLiteral(".frf"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".frf");
}

QString reportDesignRightName()
{
    return QStringLiteral("bDesign");
}

bool canDesignTemplates(Connection &conn, const QString &userNo, const QString &userCode, const QString &moduleNo)
{
    // Administrators are recognised by user code and rights are looked up by user number, so an
    // administrator passes even with an empty userNo.
    if (IsAdminUser(conn, userCode))
        return true;
    if (userNo.isEmpty())
        return false;
    return HasRight(conn, userNo, moduleNo, reportDesignRightName());
}

int ensureDefaultTemplate(Connection &conn, const QString &moduleNo, const QString &name, const ReportTemplate &report)
{
    // Almost always there already: found without taking the write lock.
    const QString defaultSql =
        QStringLiteral("SELECT MIN(ReportNo) FROM XTReport WHERE ModuleNo = :module AND COALESCE(IsDefault, 0) <> 0");
    // Just a hit is final here; a miss is asked again under the lock.
    if (const QVariant found = conn.scalarCached(defaultSql, {{QStringLiteral("module"), moduleNo}});
        !found.isNull() && found.isValid())
        return found.toInt();
    Transaction tx(conn);
    conn.lockSection(QStringLiteral("XTReport.Default"));
    // Must be repeated once the lock is held. If two programs both miss above and the first stores
    // number 57, the second finds 57 here and adds nothing.
    const QVariant existing = conn.scalar(defaultSql, {{QStringLiteral("module"), moduleNo}});
    int reportNo = 0;
    if (!existing.isNull() && existing.isValid())
        reportNo = existing.toInt();
    else
        reportNo = insertReportTemplate(conn, moduleNo, name, writeReportXml(report), true);
    tx.commit();
    return reportNo;
}

} // namespace tolvex
