/*
 * Holds an INI file in memory as a list of lines, so that comments, blank lines and order survive
 * an edit. reload() reads the bytes and parse() splits, decodes and classifies them into m_lines;
 * look-ups scan that list, setValue() changes or inserts lines in it, and nothing reaches the disk
 * until save(). The static write() runs load, setValue and save in that order. Section and key
 * names are compared without regard to case.
 */
#include "platform/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace tolvex {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a value would start a new line at the next load. CR LF is replaced first so
// that it yields one space, not two.
QString oneLine(QString v)
{
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    // The result is dropped here, but m_loadError keeps the failure for sectionReadable().
    reload();
}

bool IniFile::load(const QString &path, QString *error)
{
    m_path = path;
    return reload(error);
}

bool IniFile::reload(QString *error)
{
    // Everything is cleared before reading, so edits not yet saved are lost and a failed read
    // leaves an empty list. An empty path or a file that does not exist yet counts as success with
    // no lines.
    m_lines.clear();
    m_gbk = false;
    m_crlf = false;
    m_loadError.clear();
    if (m_path.isEmpty())
        return true;
    QFile f(m_path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_loadError = f.errorString();
        if (error)
            *error = m_loadError;
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got even when it fails midway; without this test a cut-off file
    // would pass as complete.
    if (f.error() != QFileDevice::NoError) {
        m_loadError = f.errorString();
        if (error)
            *error = m_loadError;
        return false;
    }
    // One CR LF anywhere makes save() end every line that way, so mixed line ends become uniform.
    m_crlf = bytes.contains("\r\n");
    parse(bytes);
    return true;
}

void IniFile::parse(const QByteArray &bytes)
{
    QByteArrayView all(bytes);
    // The byte order mark would otherwise become part of the first line and hide a section header
    // there. save() does not write it back.
    if (all.startsWith("\xEF\xBB\xBF"))
        all = all.sliced(3);

    // Split into lines at LF, CR LF or a lone CR.
    std::vector<QByteArrayView> rows;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (c == '\n' || c == '\r') {
            rows.push_back(all.sliced(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise add an empty row:
            // "a\r\nb\n" gives the rows a and b.
            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < all.size())
        rows.push_back(all.sliced(start)); // the final line break ends a line, it does not start one

    // Decode each line on its own, so that one bad byte spoils one line only.
    const auto isAscii = [](QByteArrayView v) {
        for (const char c : v)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    };
    std::vector<QString> texts(rows.size());
    std::vector<bool> utf8(rows.size(), false);
    // Set by a valid UTF-8 line with a non-ASCII byte; plain ASCII reads the same in both
    // encodings and proves nothing. The whole file is scanned before the next loop, as the proof
    // may stand in the last line.
    bool utf8Evidence = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Stateless makes a character cut off at the end of the row an error instead of being held
        // back for more input.
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texts[r] = dec.decode(rows[r]);
        utf8[r] = !dec.hasError();
        if (utf8[r] && !isAscii(rows[r]))
            utf8Evidence = true;
    }
    QStringDecoder gbkProbe("GBK");
    m_gbk = false;
    std::vector<bool> damaged(rows.size(), false);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (utf8[r])
            continue;
        bool gbkClean = false;
        if (gbkProbe.isValid()) {
            QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
            const QString t = gbk.decode(rows[r]);
            gbkClean = !gbk.hasError() && !t.contains(QChar::ReplacementCharacter);
            // Kept even if the line is marked damaged below, so look-ups see the GBK reading while
            // save() writes the raw bytes. Without a GBK codec the UTF-8 attempt with its
            // replacement characters stays.
            texts[r] = t;
        }
        // In a file that shows UTF-8 elsewhere, a line that is no UTF-8 is
        // damaged; a file without UTF-8 text is an earlier version's GBK file.
        if (utf8Evidence || !gbkClean)
            damaged[r] = true;
        else
            m_gbk = true;
    }

    m_lines.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        Line line;
        line.text = texts[r];
        if (damaged[r]) {
            line.damaged = true;
            // The rows are views into the caller's buffer, which is gone after reload(), so the
            // bytes are copied.
            line.raw = rows[r].toByteArray();
        }
        const QString t = line.text.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            // Text after the bracket is ignored for the name: "[A] x" is section A. A line with
            // '[' but no ']' is neither section nor key and is kept as plain text.
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            if (close > 0) {
                line.kind = LineKind::Section;
                line.name = t.mid(1, close - 1).trimmed();
            }
        } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            // Splits at the first '=', so "a = b = c" gives key a and value "b = c"; a line
            // starting with '=' has no key and stays plain text.
            if (eq > 0) {
                const QString key = t.left(eq).trimmed();
                if (!key.isEmpty()) {
                    line.kind = LineKind::Key;
                    line.name = key;
                    line.value = t.mid(eq + 1).trimmed();
                }
            }
        }
        m_lines.push_back(std::move(line));
    }
}

QList<int> IniFile::damagedLines() const
{
    QList<int> out;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].damaged)
            out << int(i) + 1;
    return out;
}

bool IniFile::sectionReadable(const QString &section, QString *reason) const
{
    const auto why = [&](const QString &text) {
        if (reason)
            *reason = text;
        return false;
    };
    if (!m_loadError.isEmpty())
        return why(QCoreApplication::translate("IniFile", "无法读取文件：%1").arg(m_loadError));
    const int sec = findSection(section);
    // A missing section is fine in a file without damage, but an undecodable line might have been
    // its header, so then the answer is no.
    if (sec < 0) {
        const QList<int> bad = damagedLines();
        if (!bad.isEmpty())
            return why(QCoreApplication::translate("IniFile", "找不到[%1]节，而第%2行无法解码（不是有效的UTF-8文本）")
                           .arg(section).arg(bad.first()));
        return true;
    }
    // Starts at the header itself, so a damaged header counts too; the test for i > sec keeps the
    // loop from stopping on it.
    for (size_t i = size_t(sec); i < m_lines.size(); ++i) {
        if (i > size_t(sec) && m_lines[i].kind == LineKind::Section)
            break;
        if (m_lines[i].damaged)
            return why(QCoreApplication::translate("IniFile", "[%1]节的第%2行无法解码（不是有效的UTF-8文本）")
                           .arg(section).arg(int(i) + 1));
    }
    return true;
}

int IniFile::findSection(const QString &section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section && sameName(m_lines[i].name, section))
            return int(i);
    }
    return -1;
}

int IniFile::findKey(const QString &section, const QString &key) const
{
    // Unlike findSection(), this goes on through later sections of the same name, and the first
    // match in file order wins. With [A] x=1, [B], [a] y=2, key y is found under A. Keys above the
    // first header are never found.
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        if (l.kind == LineKind::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == LineKind::Key && sameName(l.name, key))
            return int(i);
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findKey(section, key);
    // The default stands in for a missing key only; "key=" returns an empty text.
    return i < 0 ? defaultValue : m_lines[size_t(i)].value;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

bool IniFile::containsSection(const QString &section) const
{
    return findSection(section) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line &l : m_lines) {
        if (l.kind != LineKind::Section)
            continue;
        bool seen = false;
        // The first spelling in the file is the one listed; later ones differing in case are
        // skipped.
        for (const QString &s : std::as_const(out))
            seen = seen || sameName(s, l.name);
        if (!seen)
            out << l.name;
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    bool inSection = false;
    for (const Line &l : m_lines) {
        if (l.kind == LineKind::Section) {
            // Gathers keys from all sections of that name, so the list agrees with what findKey()
            // can reach.
            inSection = sameName(l.name, section);
        } else if (inSection && l.kind == LineKind::Key) {
            bool seen = false;
            for (const QString &k : std::as_const(out))
                seen = seen || sameName(k, l.name);
            if (!seen)
                out << l.name;
        }
    }
    return out;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // Trimmed as parse() does, so the value reads the same before and after a save.
    const QString v = oneLine(value).trimmed();
    const QString sectionName = oneLine(section).trimmed();
    const QString keyName = oneLine(key).trimmed();
    // Names no line could hold so that they read back as written.
    if (keyName.isEmpty() || keyName.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char('['))
        || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('#'))
        || sectionName.isEmpty() || sectionName.contains(QLatin1Char(']')))
        return false;

    const int existing = findKey(sectionName, keyName);
    if (existing >= 0) {
        Line &l = m_lines[size_t(existing)];
        l.value = v;
        // Keeps the spelling of the name in the file but not the spacing: "Port = 80" set to 81
        // becomes "Port=81".
        l.text = l.name + QLatin1Char('=') + v;
        // The mark has to go, or save() would write the old raw bytes in place of the new text.
        l.damaged = false;
        l.raw.clear();
        return true;
    }

    Line line;
    line.kind = LineKind::Key;
    line.name = keyName;
    line.value = v;
    line.text = keyName + QLatin1Char('=') + v;

    const int sec = findSection(sectionName);
    if (sec < 0) {
        // A new section goes at the end, after a blank line when the file has content.
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
            m_lines.push_back(Line{});
        Line header;
        header.kind = LineKind::Section;
        header.name = sectionName;
        header.text = QLatin1Char('[') + sectionName + QLatin1Char(']');
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::move(line));
        return true;
    }

    // After the last key of the first section of that name (blank lines and
    // comments that close the section stay after the new key).
    size_t insertAt = size_t(sec) + 1;
    // With [A], x=1, a blank line, a comment and [B] at indexes 0 to 4, the new key goes to index
    // 2. A section without keys takes it right under the header.
    for (size_t i = size_t(sec) + 1; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i) {
        if (m_lines[i].kind == LineKind::Key)
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertAt), std::move(line));
    return true;
}

bool IniFile::save(QString *error) const
{
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    const QFileInfo info(m_path);
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }

    const QByteArray eol = m_crlf ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray bytes;
    // Undecodable lines go back byte for byte; the others are written as UTF-8, which also
    // converts a GBK file. The last line gets a line end too.
    for (const Line &l : m_lines)
        bytes += (l.damaged ? l.raw : l.text.toUtf8()) + eol;

    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // QSaveFile writes to a temporary file and replaces the target at commit(), so an earlier
    // failure leaves the old file as it was.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Narrowed before the first byte is written, so the contents do not wait for commit() under
    // wider permissions.
    f.setPermissions(ownerOnly);
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QFile::setPermissions(m_path, ownerOnly);
    return true;
}

QString IniFile::read(const QString &path, const QString &section, const QString &key)
{
    // Loads the whole file for one value; a file that cannot be read gives the same result as a
    // missing key.
    return IniFile(path).value(section, key);
}

bool IniFile::write(const QString &path, const QString &section, const QString &key,
                    const QString &value, QString *error)
{
    IniFile ini;
    // Stopping here matters: after a failed load the list is empty, and saving it would replace
    // the file with this one key.
    if (!ini.load(path, error))
        return false;
    if (!ini.setValue(section, key, value)) {
        if (error)
            *error = QCoreApplication::translate("IniFile", "节名“%1”或键名“%2”不能写入配置文件").arg(section, key);
        return false;
    }
    return ini.save(error);
}

} // namespace tolvex
