#include "platform/settings/IniFile.h"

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
    reload();
}

QString IniFile::decode(const QByteArray &bytes, bool *wasGbk)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) {
        if (wasGbk)
            *wasGbk = false;
        return text;
    }
    QStringDecoder gbk("GBK");
    if (wasGbk)
        *wasGbk = gbk.isValid();
    if (!gbk.isValid())
        return text; // UTF-8 with replacement characters: better than nothing
    return gbk.decode(view);
}

bool IniFile::load(const QString &path, QString *error)
{
    m_path = path;
    return reload(error);
}

bool IniFile::reload(QString *error)
{
    m_lines.clear();
    m_gbk = false;
    m_crlf = false;
    if (m_path.isEmpty())
        return true;
    QFile f(m_path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    m_crlf = bytes.contains("\r\n");
    parse(decode(bytes, &m_gbk));
    return true;
}

void IniFile::parse(const QString &text)
{
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = all.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast(); // the final line break ends a line, it does not start one

    m_lines.reserve(rows.size());
    for (const QString &raw : std::as_const(rows)) {
        Line line;
        line.text = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            if (close > 0) {
                line.kind = LineKind::Section;
                line.name = t.mid(1, close - 1).trimmed();
            }
        } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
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

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString v = oneLine(value).trimmed();
    const QString sectionName = oneLine(section).trimmed();
    const QString keyName = oneLine(key).trimmed();
    if (keyName.isEmpty() || keyName.contains(QLatin1Char('=')))
        return; // no line could hold it

    const int existing = findKey(sectionName, keyName);
    if (existing >= 0) {
        Line &l = m_lines[size_t(existing)];
        l.value = v;
        l.text = l.name + QLatin1Char('=') + v;
        return;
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
        return;
    }

    // After the last key of the first section of that name (blank lines and
    // comments that close the section stay after the new key).
    size_t insertAt = size_t(sec) + 1;
    for (size_t i = size_t(sec) + 1; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i) {
        if (m_lines[i].kind == LineKind::Key)
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertAt), std::move(line));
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

    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const Line &l : m_lines)
        text += l.text + eol;

    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.setPermissions(ownerOnly);
    const QByteArray bytes = text.toUtf8();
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
    return IniFile(path).value(section, key);
}

bool IniFile::write(const QString &path, const QString &section, const QString &key,
                    const QString &value, QString *error)
{
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    ini.setValue(section, key, value);
    return ini.save(error);
}

} // namespace tolvex
