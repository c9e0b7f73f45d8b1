/*
 * Leaves a note on disk for a temporary file while it is being written, so that a later run can
 * delete what a killed one left. The constructor stores the writer's process number and the file's
 * path in the pending folder, and the destructor deletes the note. Cleanup at a later start reads
 * those notes back and passes over writers that are still running. Flushing to disk stands apart
 * and shares no state with the notes.
 */
#include "platform/db/PendingFiles.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace tolvex {

namespace {

QString notesFolder()
{
    return QDir(AppPaths::tempFolder()).filePath(QStringLiteral("pending"));
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (pid == qint64(::getpid()))
        return false; // a note of this process is from an earlier run with the same number
    // Signal 0 delivers nothing and just tests whether the process exists. EPERM means it does,
    // but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

PendingFile::PendingFile(const QString &path)
{
    const QString folder = notesFolder();
    if (!QDir().mkpath(folder))
        return;
    m_note = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".note"));
    // QSaveFile renames the finished note into place on commit, so a reader does not meet a
    // half-written one. On failure m_note is empty and the destructor has nothing to remove.
    QSaveFile f(m_note);
    if (!f.open(QIODevice::WriteOnly)) {
        m_note.clear();
        return;
    }
    f.write(QByteArray::number(qint64(::getpid())) + '\n' + QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    if (!f.commit())
        m_note.clear();
}

PendingFile::~PendingFile()
{
    if (!m_note.isEmpty())
        QFile::remove(m_note);
}

QStringList removeInterruptedFiles()
{
    QStringList removed;
    const QDir folder(notesFolder());
    if (!folder.exists())
        return removed;
    const QStringList notes = folder.entryList({QStringLiteral("*.note")}, QDir::Files);
    for (const QString &name : notes) {
        const QString note = folder.filePath(name);
        QFile f(note);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        // "123\n/a/.b.tmp\n" splits into three parts, the last one empty. A note without a line
        // break names no file and is just deleted.
        if (lines.size() >= 2) {
            if (processAlive(lines.at(0).toLongLong()))
                continue; // still being written
            const QString path = QString::fromUtf8(lines.at(1));
            // Only the temporary files this program makes: hidden, ending in ".tmp".
            const QFileInfo fi(path);
            if (fi.isFile() && fi.fileName().startsWith(QLatin1Char('.'))
                && fi.fileName().endsWith(QLatin1String(".tmp")) && QFile::remove(path))
                removed << path;
        }
        QFile::remove(note);
    }
    return removed;
}

bool flushToDisk(const QString &path, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    const bool folder = QFileInfo(path).isDir();
    const int fd = ::open(name.constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is read before close(), which could overwrite it.
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace tolvex
