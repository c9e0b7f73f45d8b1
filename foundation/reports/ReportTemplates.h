#pragma once

#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tolvex {

// The print templates of the account set (table XTReport): one set per
// module, the module being the printing window's object name. Every change is
// written at once. Templates shipped with the system (IsDefault not 0) are
// read-only: they cannot be saved over, renamed or deleted, whoever asks.
// Whatever is stored passes the strict template reader first.

struct ReportTemplateInfo
{
    int reportNo = 0;
    QString moduleNo;
    QString reportName;
    bool isDefault = false;

    // The list's computed column SysDefault: "是" for a default, else "否".
    QString sysDefaultText() const;
};

// A refused or failed template operation; message() is the text to show.
// Its own kind() tells the template failures apart; Error::kind() gives the
// general kind.
class ReportTemplateError : public Error
{
public:
    enum Kind {
        DefaultRefused, // a shipped template may not be changed (shown as a hint)
        NotFound,       // the row is gone
        Invalid,        // the bytes are not a template of this system
        File,           // a file could not be read or written
        EmptyName,
    };
    ReportTemplateError(Kind kind, const QString &message)
        : Error(generalKind(kind), message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    static ErrorKind generalKind(Kind kind)
    {
        switch (kind) {
        case DefaultRefused: return ErrorKind::Refused;
        case NotFound: return ErrorKind::Data;
        case Invalid: return ErrorKind::Validation;
        case File: return ErrorKind::Io;
        case EmptyName: return ErrorKind::Validation;
        }
        return ErrorKind::Report;
    }

    Kind m_kind;
};

// The refusals for default templates, as the manager shows them.
QString defaultTemplateEditRefusal();   // "系统默认样式不能修改，如需修改请新增一个样式再修改！ "
QString defaultTemplateRenameRefusal(); // "系统默认样式不能改名！ "
QString defaultTemplateDeleteRefusal(); // "系统默认样式不能删除！ "

// The module's templates in the order of their numbers.
QList<ReportTemplateInfo> listReportTemplates(Connection &conn, const QString &moduleNo);
std::optional<ReportTemplateInfo> findReportTemplate(Connection &conn, int reportNo);

// The stored bytes of a template (NotFound when the row is gone).
QByteArray loadReportTemplateBytes(Connection &conn, int reportNo);
// The template read from its row; Invalid (with the reader's reason) when the
// stored bytes are not a template of this system, e.g. a legacy binary file.
ReportTemplate loadReportTemplate(Connection &conn, int reportNo, ReportTemplateInfo *info = nullptr);

// Adds a template; the database assigns and this returns its ReportNo.
int insertReportTemplate(Connection &conn, const QString &moduleNo, const QString &name, const QByteArray &report,
                         bool isDefault = false);
// Writes a designer's save into the row `reportNo`: Report, ReportName and
// ModuleNo. A default template is refused with defaultTemplateEditRefusal().
void saveReportTemplate(Connection &conn, int reportNo, const QString &moduleNo, const QString &name,
                        const QByteArray &report);
void renameReportTemplate(Connection &conn, int reportNo, const QString &newName);
void deleteReportTemplate(Connection &conn, int reportNo);
// A new operator's template of `moduleNo` named `name` holding a copy of the
// base template; returns its ReportNo.
int copyReportTemplate(Connection &conn, int baseReportNo, const QString &moduleNo, const QString &name);

// Import: the file's bytes become a new template of the module, named after
// the file (see reportNameFromFileName). A file that is not a template of
// this system is refused with the reader's reason and nothing is stored.
int importReportTemplateFile(Connection &conn, const QString &moduleNo, const QString &fileName);
// Export: the stored bytes, byte for byte.
void exportReportTemplateFile(Connection &conn, int reportNo, const QString &fileName);

// The template name of an imported file: the name without its folder and
// with every ".frf" removed, letter case ignored ("Sales Bill.FRF" -> "Sales Bill").
QString reportNameFromFileName(const QString &fileName);
// The file an export writes: the chosen name with ".frf" appended unless it
// already ends so (letter case ignored).
QString reportExportFileName(const QString &chosen);

// Whether an operator may change the templates of a module (the print
// menu's "Designer"): administrators, and operators holding the right
// reportDesignRightName() on the module in the rights tables.
bool canDesignTemplates(Connection &conn, const QString &userNo, const QString &userCode, const QString &moduleNo);
QString reportDesignRightName(); // "bDesign"

// The module's default template (IsDefault 1) when it has one, otherwise
// `report` stored as its default under `name`; returns the default's
// ReportNo. Serialised, so two programs starting at once add one default.
int ensureDefaultTemplate(Connection &conn, const QString &moduleNo, const QString &name, const ReportTemplate &report);

} // namespace tolvex
