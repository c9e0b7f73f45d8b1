#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace tolvex {

// The folder a backup path without a folder goes to (made when missing).
QString defaultBackupFolder();

// Backup and restore dialogs share the path field, the browse button and the
// progress bar hidden while idle.
class TfrmBackupBase : public TfrmRootDialog
{
    Q_OBJECT
public:
    QLineEdit *pathEdit() const { return m_path; }
    QProgressBar *pgbBackup() const { return m_progress; }
    void IniForm() override;
    // Chooses the file for the browse button (the file dialog unless set;
    // tests set it). Given the path typed; an empty result changes nothing.
    std::function<QString(const QString &current)> chooseFile;

protected:
    TfrmBackupBase(QWidget *parent, const char *pathName, const QString &startText);
    // The path typed, checked: empty or with a folder that does not exist
    // gives an empty result after the message; a bare file name is placed in
    // the default backup folder after the question (when one is given).
    QString checkedPath(const QString &emptyHint, const QString &bareQuestion);
    void setProgress(int value);
    virtual void browse() = 0;
    virtual bool start() = 0;

    QLabel *m_account;
    QLineEdit *m_path;
    QProgressBar *m_progress;
};

// Writes a backup of the open account set to a file.
class TfrmBackUp : public TfrmBackupBase
{
    Q_OBJECT
public:
    explicit TfrmBackUp(QWidget *parent = nullptr);
    // "开始备份": true when the backup was written.
    bool start() override;

protected:
    void browse() override;
};

// Replaces the open account set by a backup (built aside, swapped in whole),
// then ends the program. Administrators only.
class TfrmDataBaseRestore : public TfrmBackupBase
{
    Q_OBJECT
public:
    explicit TfrmDataBaseRestore(QWidget *parent = nullptr);
    void IniForm() override;
    // "开始恢复": true when the account set was replaced.
    bool start() override;
    // Ends the program after a successful restore (tests replace it).
    std::function<void()> endProgram;

protected:
    void browse() override;
};

} // namespace tolvex
