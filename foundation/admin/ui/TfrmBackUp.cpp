/*
 * The backup and restore dialogs, built on a common base that owns the widgets, the progress bar
 * and the path check. The buttons of the base call browse() and start(), which each dialog fills
 * in: browse() only puts a path into the field, and start() has it checked by checkedPath() and
 * then does the work. An empty result from checkedPath() means the user has already been told or
 * has declined, so start() just stops. Restoring also demands an administrator, cuts off the other
 * users of the database and ends the program afterwards, because the session was begun on the
 * replaced data.
 */
#include "foundation/admin/ui/TfrmBackUp.h"

#include "foundation/admin/AdminRoutines.h"
#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "foundation/session/UserLog.h"
#include "platform/AppPaths.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Anything but Yes counts as a refusal.
bool askPrompt(const QString &text, QWidget *parent)
{
    MessageRequest r;
    r.icon = MessageIcon::Question;
    r.buttons = MessageButtons::YesNo;
    r.title = QCoreApplication::translate("TfrmBackUp", "提示");
    r.text = text;
    r.parent = parent;
    return showMessage(r) == MessageResult::Yes;
}

} // namespace

// The folder is prepared on each call, so a path built on it can be used even before the first
// backup.
QString defaultBackupFolder()
{
    const QString folder = AppPaths::file(QStringLiteral("Backup"));
    makePrivateFolder(folder);
    return folder;
}

TfrmBackupBase::TfrmBackupBase(QWidget *parent, const char *pathName, const QString &startText)
    : TfrmRootDialog(parent)
{
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("lblAccountNAme"));
    m_path = new QLineEdit(this);
    // The field's object name differs between the two dialogs, so it is passed in by the derived
    // constructor.
    m_path->setObjectName(QString::fromLatin1(pathName));
    auto *dir = dialogs::button(QStringLiteral("......."), "btDir", this);
    auto *go = dialogs::button(startText, "suibtackUp", this);
    auto *cancel = dialogs::button(tr("取    消"), "btnCancel", this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgbBackup"));
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);
    // The lambdas make the call at click time, when the derived dialog is complete, so its own
    // browse() and start() run.
    connect(dir, &QPushButton::clicked, this, [this] { browse(); });
    connect(go, &QPushButton::clicked, this, [this] { start(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(dir);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    auto *top = new QVBoxLayout(this);
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(tr("当前帐套："), this));
    accountRow->addWidget(m_account, 1);
    top->addLayout(accountRow);
    top->addLayout(pathRow);
    top->addWidget(m_progress);
    top->addLayout(buttons);
    resize(480, 160);
}

void TfrmBackupBase::IniForm()
{
    TfrmRootDialog::IniForm();
    // Read from the session here and not in the constructor, so the label shows the account set
    // that is current when the form is initialised.
    m_account->setText(session().strCurAccountName);
    m_progress->setVisible(false);
}

void TfrmBackupBase::setProgress(int value)
{
    m_progress->setValue(value);
    m_progress->setVisible(true);
    // start() does its work without returning to the event loop, so an ordinary update would not
    // be painted until the work is over.
    m_progress->repaint();
}

// Tells a full path from a bare name by the separator. On Windows "D:\bak\a.dat" becomes
// "D:/bak/a.dat" and needs the folder D:/bak; "a.dat" has no separator and is placed in the
// default backup folder. Only the folder is tested, not the file, since a backup may create it.
QString TfrmBackupBase::checkedPath(const QString &emptyHint, const QString &bareQuestion)
{
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        ShowHintMsg(emptyHint, this);
        m_path->setFocus();
        return {};
    }
    const QString native = QDir::fromNativeSeparators(path);
    if (native.contains(QLatin1Char('/'))) {
        // The folder must exist on this computer.
        if (!QFileInfo(native).absoluteDir().exists()) {
            ShowErrorMsg(tr("您输入的文件路径不存在！"), this);
            m_path->setFocus();
            return {};
        }
        // A relative path such as "bak/a.dat" is resolved against the program's current folder.
        return QFileInfo(native).absoluteFilePath();
    }
    // An empty question means that a bare name is accepted without asking.
    if (!bareQuestion.isEmpty() && !askPrompt(bareQuestion, this))
        return {};
    return QDir(defaultBackupFolder()).filePath(native);
}

// ---------------------------------------------------------------------------

TfrmBackUp::TfrmBackUp(QWidget *parent) : TfrmBackupBase(parent, "dbeBackUpDir", tr("开始备份"))
{
    setObjectName(QStringLiteral("frmBackUp"));
    setWindowTitle(tr("备份数据"));
}

void TfrmBackUp::browse()
{
    // When chooseFile is set, it stands in for the file dialog and gets the text now in the field.
    const QString file = chooseFile ? chooseFile(m_path->text())
                                    : QFileDialog::getSaveFileName(this, tr("保存备份文件"), m_path->text(),
                                                                   tr("数据备份文件 (*.dat)"));
    if (file.isEmpty())
        return;
    // The ending is added only if missing in either case: "a" becomes "a.dat", "A.DAT" stays. This
    // applies to a chosen file; a name typed into the field is used as typed.
    m_path->setText(file.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".dat"));
}

bool TfrmBackUp::start()
{
    const QString path = checkedPath(tr("请输入备份路径名！"),
                                     tr("你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？"));
    if (path.isEmpty())
        return false;
    // The backup is one blocking call without progress of its own, so the bar only jumps from 20
    // to 100. It reaches 100 on failure too, and the result is told by the message and the return
    // value.
    setProgress(20);
    const bool ok = BackupDataBase(connection(), session().strCurDBName, path);
    setProgress(100);
    if (ok)
        ShowHintMsg(tr("备份数据完成！"), this);
    else
        ShowErrorMsg(tr("备份数据失败！"), this);
    m_progress->setVisible(false);
    return ok;
}

// ---------------------------------------------------------------------------

TfrmDataBaseRestore::TfrmDataBaseRestore(QWidget *parent) : TfrmBackupBase(parent, "dbeRestoreDir", tr("开始恢复"))
{
    setObjectName(QStringLiteral("frmDataBaseRestore"));
    setWindowTitle(tr("数据还原"));
    // The zero timer puts off quitting until control is back in the event loop, so start() can
    // close the dialog and return first.
    endProgram = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
}

void TfrmDataBaseRestore::IniForm()
{
    // Checked before the base fills the form; another operator gets the exception and the dialog
    // is not initialised.
    if (!IsAdminUser(connection(), session().strUserCode))
        throw Error(ErrorKind::Refused, tr("对不起，只有系统管理员有该权限！"));
    TfrmBackupBase::IniForm();
}

void TfrmDataBaseRestore::browse()
{
    const QString file = chooseFile ? chooseFile(m_path->text())
                                    : QFileDialog::getOpenFileName(this, tr("打开备份文件"), m_path->text(),
                                                                   tr("备份文件 (*.dat)"));
    if (!file.isEmpty())
        m_path->setText(file);
}

bool TfrmDataBaseRestore::start()
{
    // Asked before the path is looked at, so declining changes nothing and brings no path message.
    if (!askPrompt(tr("警告：恢复以前的数据将覆盖现有帐套的数据。") + QLatin1Char('\n') + tr("确认要恢复数据吗？"), this))
        return false;
    // A bare name is read from the default backup folder without asking again.
    const QString path = checkedPath(tr("请输入要恢复数据的路径名！"), QString());
    if (path.isEmpty())
        return false;
    Connection &conn = connection();
    const QString database = session().strCurDBName;
    const QString failed = tr("恢复数据失败！，可能有人正在使用该帐套");
    setProgress(20);
    // The other users must be off the database before it can be overwritten. If that fails, the
    // restore is not tried, but UseDataBase() is still called so that the connection is set to the
    // account set again.
    if (!KillDataBaseUsers(conn, database)) {
        setProgress(100);
        ShowErrorMsg(failed, this);
        m_progress->setVisible(false);
        UseDataBase(conn, database);
        return false;
    }
    setProgress(60);
    const bool ok = RestoreDataBase(conn, path, database);
    setProgress(100);
    m_progress->setVisible(false);
    // Done whether or not the restore worked, and before the log entry, which is written through
    // the same connection.
    UseDataBase(conn, database);
    if (!ok) {
        ShowErrorMsg(failed, this);
        return false;
    }
    // The restored books tell who replaced them.
    try {
        // An entry made before the restore would be replaced along with the rest of the data. If
        // writing fails, the error is shown but the restore still counts as done and the program
        // still ends.
        tolvex::WriteUserLog(conn, session().strUserName, tr("恢复数据") + QLatin1Char(' ') + QDir::toNativeSeparators(path));
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
    }
    ShowHintMsg(tr("恢复数据完成,系统将自动退出，请重新登陆！"), this);
    accept();
    // Called after accept(), so the dialog is already closing; an empty endProgram leaves the
    // program running.
    if (endProgram)
        endProgram();
    return true;
}

} // namespace tolvex
