#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

// A temporary file of a backup or of an adopted database file, noted in the
// home folder (Temp/pending) while it is being written. A program killed
// before the file was renamed into place or removed leaves the note behind,
// and the next start removes the file (removeInterruptedFiles).
class PendingFile
{
public:
    explicit PendingFile(const QString &path);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

private:
    QString m_note;
};

// Removes the temporary files that interrupted runs noted (not those of a
// program still running). Returns the files removed.
QStringList removeInterruptedFiles();

// Flushes a file's content, or a folder's entries (after a rename), to disk.
// False with the system's reason when it cannot.
bool flushToDisk(const QString &path, QString *reason = nullptr);

} // namespace tolvex
