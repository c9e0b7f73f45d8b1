#pragma once

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

namespace tolvex {

// A small ini file: "[section]" lines followed by "key=value" lines.
//
// - Section and key names are kept exactly as written (any script, no escaping).
//   Look-ups ignore letter case; a key written again keeps the case it has in
//   the file, a new one the case it is written with.
// - Files are decoded line by line (a byte-order mark is skipped): a line of
//   valid UTF-8 is UTF-8. A file none of whose lines shows UTF-8 text is a
//   GBK file of an earlier version: its other lines are GBK. In a UTF-8 file
//   a line that is no valid UTF-8 is damaged: it is read as well as it goes
//   (GBK, else with replacement characters), reported by damagedLines() and
//   written back byte for byte unless it is changed. Written lines are UTF-8.
// - Writing a key changes only that key's line; comments, blank lines and every
//   other line keep their place. A missing section is appended at the end.
// - The file is replaced atomically and is readable and writable by its owner
//   only.
// - Damaged content never stops reading: lines that are neither a section, a
//   key nor a comment are kept as they are and ignored. When a section or key
//   occurs twice, the first occurrence is the one read and written.
class IniFile
{
public:
    IniFile() = default;
    // Reads the file when it exists; a missing file is an empty one.
    explicit IniFile(const QString &path);

    // Reads `path` (a missing file is an empty one); false with a message when
    // it exists but cannot be read. Check this before changing and saving a
    // file, so that an unreadable file is not replaced.
    bool load(const QString &path, QString *error = nullptr);
    // Reads the file again; false with a message when it exists but cannot be read.
    bool reload(QString *error = nullptr);
    // Writes the file; false with a message when it cannot be written.
    bool save(QString *error = nullptr) const;

    const QString &path() const { return m_path; }
    // True when the file was read from GBK bytes.
    bool readAsGbk() const { return m_gbk; }
    // Numbers (from 1) of the damaged lines.
    QList<int> damagedLines() const;
    // Whether a section can be trusted as read: false with a reason (naming
    // the line) when the file exists but could not be read, when a damaged
    // line lies inside the section, or when the section was not found and a
    // damaged line (perhaps its header) exists.
    bool sectionReadable(const QString &section, QString *reason = nullptr) const;

    // The value, or `defaultValue` when the section or key is missing.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    bool contains(const QString &section, const QString &key) const;
    bool containsSection(const QString &section) const;
    // Names as written in the file, in file order, each once.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Sets the value in memory (call save() to write). Line breaks in the value
    // become spaces so that a value always stays on its own line. Refused
    // (false, nothing changed) for names no line could hold so that they read
    // back: an empty key or section, a key with '=' or starting with '[', ';'
    // or '#', a section with ']'.
    bool setValue(const QString &section, const QString &key, const QString &value);

    // One-shot helpers: read a key (empty when anything is missing), write a key
    // (false with the reason when the file cannot be read or written or the
    // names are refused).
    static QString read(const QString &path, const QString &section, const QString &key);
    static bool write(const QString &path, const QString &section, const QString &key,
                      const QString &value, QString *error = nullptr);


private:
    enum class LineKind { Other, Section, Key };
    struct Line
    {
        LineKind kind = LineKind::Other;
        QString text;   // the raw line, written back unchanged unless edited
        QString name;   // section name or key name (trimmed)
        QString value;  // key lines: the trimmed value
        QByteArray raw; // damaged lines: the bytes as read, written back unchanged
        bool damaged = false;
    };

    void parse(const QByteArray &bytes);
    // Index of the first "[section]" line, or -1.
    int findSection(const QString &section) const;
    // Index of the first key line in any section of that name, or -1.
    int findKey(const QString &section, const QString &key) const;

    QString m_path;
    std::vector<Line> m_lines;
    bool m_gbk = false;
    bool m_crlf = false;
    QString m_loadError;
};

} // namespace tolvex
