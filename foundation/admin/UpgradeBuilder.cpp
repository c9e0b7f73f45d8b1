/*
 * Keeps the version rows of XTUpgrade in a data set and produces the upgrade files from the open
 * account set. open() loads the rows, addStep() and deleteCurrent() change them in memory, and
 * save() writes the changes back, so nothing reaches the table before that. build() works apart
 * from those pending rows: it exports from the connection, so unsaved steps are not part of what
 * it reads. Its three stages run in a fixed order because the last one copies the files that the
 * first two wrote.
 */
#include "foundation/admin/UpgradeBuilder.h"

#include "database/UpgradePackage.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/AppPaths.h"
#include "platform/db/DataSetWriter.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tolvex {

namespace {

QString builderTr(const char *text) { return QCoreApplication::translate("UpgradeBuilder", text); }

// Gives an empty text when the file cannot be opened, so a step can be added without all three
// scripts. The content is read as UTF-8.
QString readTempText(const QString &name)
{
    QFile f(QDir(AppPaths::tempFolder()).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Copies a file over an existing one.
void copyOver(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // The copy goes to a neighbouring ".part" file first, so a copy that breaks off leaves the old
    // target in place. QFile::copy refuses an existing destination, hence the removal of a
    // leftover part file.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    QFile in(from);
    if (!in.copy(part))
        throw DbError(builderTr("无法复制%1到%2：%3")
                          .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), in.errorString()));
    // QFile::rename does not overwrite, so the old target has to go first.
    QFile::remove(to);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        throw DbError(builderTr("无法写入%1").arg(QDir::toNativeSeparators(to)));
    }
}

} // namespace

QString UpgradeBuilder::dataNo()
{
    return QStringLiteral("SQLUpgrade");
}

UpgradeBuilder::UpgradeBuilder(Connection &account, const QString &dbName) : m_conn(account), m_dbName(dbName) {}

void UpgradeBuilder::open()
{
    const QString strSQL = ReadFilledModuleSQL(m_conn, dataNo(), QStringLiteral("1=1"));
    m_steps.open(m_conn, strSQL);
}

QString UpgradeBuilder::lastVersion()
{
    return GetCurrVersion(m_conn);
}

// The checks run from form to value, and the first one that fails gives the message. The version
// is written out only after all have passed, so the caller's value is unchanged on refusal.
QString UpgradeBuilder::checkVersion(const QString &text, const QString &lastVersion, Decimal *version)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return builderTr("版本号不能为空！");
    const std::optional<Decimal> v = Decimal::parse(typed);
    // Narrows the input to plain decimal notation whatever else the parser takes: "12", "12.",
    // ".5" and "+1.2" match, "1e3" does not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!v || !number.match(typed).hasMatch())
        return builderTr("版本号请输入数字！");
    // The version column keeps two decimals: more would be changed silently.
    const int point = typed.indexOf(QLatin1Char('.'));
    // Counts typed digits, not value: "1.25" has 4 - 1 - 1 = 2 and passes, "1.250" has 3 and is
    // refused although it is the same number.
    if (point >= 0 && typed.size() - point - 1 > 2)
        return builderTr("注意：版本号最多只能用2位小数表示");
    const std::optional<Decimal> last = Decimal::parse(lastVersion.trimmed());
    // An equal version is refused too: after 1.25 the typed 1.25 fails and 1.26 passes. With no
    // last version, or one that is not a number, there is nothing to compare and the check is
    // skipped.
    if (!lastVersion.trimmed().isEmpty() && last && !(*last < *v))
        return builderTr("本次版本号必须大于上一次版本号！");
    if (version)
        *version = *v;
    return {};
}

void UpgradeBuilder::addStep(const Decimal &version, const QDate &date)
{
    // The table's maximum does not count rows added but not yet saved, so the loop looks through
    // the data set as well. With 7 as the highest saved number and 8 pending, the new row gets 9.
    qint64 next = GetMaxFieldValue(m_conn, QStringLiteral("XTUpgrade"), QStringLiteral("UpgradeID"));
    for (int row = 0; row < m_steps.recordCount(); ++row)
        next = qMax(next, m_steps.valueAt(row, m_steps.fieldIndex(QStringLiteral("UpgradeID"))).toLongLong());
    m_steps.append();
    m_steps.setValue(QStringLiteral("UpgradeID"), next + 1);
    m_steps.setValue(QStringLiteral("CurrVersion"), version.toVariant());
    m_steps.setValue(QStringLiteral("UpgradeDate"), date.startOfDay());
    m_steps.setValue(QStringLiteral("TableSQL"), readTempText(QStringLiteral("Table.txt")));
    m_steps.setValue(QStringLiteral("ProceViewSQL"), readTempText(QStringLiteral("ProcedureView.txt")));
    m_steps.setValue(QStringLiteral("Description"), readTempText(QStringLiteral("Description.txt")));
    m_steps.post();
}

void UpgradeBuilder::deleteCurrent()
{
    // With no rows there is no current one to delete, and the call does nothing.
    if (!m_steps.isEmpty())
        m_steps.deleteRow();
}

void UpgradeBuilder::save()
{
    m_steps.checkBrowseMode();
    // UpgradeID is the key by which the changed rows are matched to the table.
    applyUpdates(m_steps, m_conn, QStringLiteral("XTUpgrade"), {QStringLiteral("UpgradeID")});
}

bool UpgradeBuilder::hasPendingChanges() const
{
    return m_steps.hasUpdates();
}

QString UpgradeBuilder::packageFile() { return AppPaths::file(QStringLiteral("Upgrade.dat")); }
QString UpgradeBuilder::packFolder() { return AppPaths::file(QStringLiteral("Pack")); }

bool UpgradeBuilder::build(const std::function<void(const QString &, int)> &status)
{
    // Lets every stage report without testing whether a listener was given.
    const auto show = [&](const QString &text, int progress) {
        if (status)
            status(text, progress);
    };
    const auto box = [](MessageIcon icon, const QString &text) {
        showMessage(icon, icon == MessageIcon::Critical ? builderTr("错误") : builderTr("提示"), text);
    };

    show(builderTr("正在导出系统数据到Upgrade文件中..............."), 10);
    try {
        database::writeUpgradePackage(m_conn, packageFile(), QCoreApplication::applicationVersion());
    } catch (const Error &e) {
        // Each failing stage shows a message, sets the progress back to 0 and ends the build.
        // Files that earlier stages finished stay where they are.
        box(MessageIcon::Critical, builderTr("导出系统数据失败，制作失败！原因：") + e.text());
        show(builderTr("导出系统数据失败！"), 0);
        return false;
    }
    show(builderTr("导出系统数据完毕！系统开始备份帐套数据到Data目录。。。。"), 40);

    const QString tpl = AppPaths::file(QStringLiteral("Data/Kalb.dat"));
    QString why;
    // The backup is tried only when the folder is ready. The reason in the variable comes from the
    // folder step, so the message carries an extra line only if that step supplied one.
    if (!makePrivateFolder(AppPaths::dataFolder(), &why) || !BackupDataBase(m_conn, m_dbName, tpl)) {
        show(builderTr("备份帐套数据时失败，制作失败！"), 0);
        box(MessageIcon::Information, builderTr("备份帐套数据时失败，制作失败!\r\n请确认是否在服务器备份！!")
                                          + (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
        return false;
    }

    show(builderTr("备份数据完毕！正在拷贝升级程序到Pack目录下。。。。。!"), 70);
    try {
        const QDir pack(packFolder());
        copyOver(packageFile(), pack.filePath(QStringLiteral("Upgrade.dat")));
        const QString program = m_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_programFile;
        // The program keeps its own file name in the Pack folder. If no path is known, it is left
        // out and the build goes on.
        if (!program.isEmpty())
            copyOver(program, pack.filePath(QFileInfo(program).fileName()));
        // The Data folder below Pack need not exist, since copyOver() creates the target's folder.
        copyOver(tpl, pack.filePath(QStringLiteral("Data/Kalb.dat")));
    } catch (const Error &e) {
        show(builderTr("拷贝升级文件时失败，制作失败！"), 0);
        box(MessageIcon::Critical, builderTr("拷贝升级文件时失败，制作失败！原因：") + e.text());
        return false;
    }
    show(builderTr("制作升级程序完成！"), 100);
    box(MessageIcon::Information, builderTr("制作升级程序完成！"));
    return true;
}

} // namespace tolvex
