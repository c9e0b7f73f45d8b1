/*
 * Turns colours into settings text and back, lists the colour settings a menu can offer, resolves
 * file names below the home folder, and reads and writes the desk's INI values. The two colour
 * functions share one name table and one byte order, so a text written by one reads back as the
 * same colour in the other. The INI functions ask the session for the file path at each call, so
 * the session must hold that path before the first setting is read or written.
 */
#include "desktop/DeskSettings.h"

#include "foundation/routines/IniRoutines.h"
#include "foundation/session/Session.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace tolvex::desk {

namespace {

struct NamedColor
{
    const char *name;
    QRgb rgb;
};

// The standard colour names of the settings file.
const NamedColor kNamedColors[] = {
    {"clBlack", qRgb(0, 0, 0)},          {"clMaroon", qRgb(128, 0, 0)},     {"clGreen", qRgb(0, 128, 0)},
    {"clOlive", qRgb(128, 128, 0)},      {"clNavy", qRgb(0, 0, 128)},       {"clPurple", qRgb(128, 0, 128)},
    {"clTeal", qRgb(0, 128, 128)},       {"clGray", qRgb(128, 128, 128)},   {"clSilver", qRgb(192, 192, 192)},
    {"clRed", qRgb(255, 0, 0)},          {"clLime", qRgb(0, 255, 0)},       {"clYellow", qRgb(255, 255, 0)},
    {"clBlue", qRgb(0, 0, 255)},         {"clFuchsia", qRgb(255, 0, 255)},  {"clAqua", qRgb(0, 255, 255)},
    {"clWhite", qRgb(255, 255, 255)},    {"clMoneyGreen", qRgb(192, 220, 192)}, {"clSkyBlue", qRgb(166, 202, 240)},
    {"clCream", qRgb(255, 251, 240)},    {"clMedGray", qRgb(160, 160, 164)},
    // Second names of two colours above; read only.
    {"clDkGray", qRgb(128, 128, 128)},   {"clLtGray", qRgb(192, 192, 192)},
};

// The lowest byte is red, the reverse of QRgb, which keeps blue there: 0xF0C8A0 gives red 160,
// green 200, blue 240.
QColor fromBgr(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

// Names are tried before numbers. The prefix picks the base, so "$10" and "0x10" are both sixteen
// while "10" is ten.
QColor colorFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const NamedColor &c : kNamedColors)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    bool ok = false;
    // Sixty-four bits keep an eight-digit value with its high byte set positive, so it parses and
    // is then turned away by the range test.
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // System colours (high byte set) have no fixed value here.
    if (!ok || v < 0 || v > 0xFFFFFF)
        return {};
    return fromBgr(quint32(v));
}

QString colorToText(const QColor &color)
{
    if (!color.isValid())
        return {};
    // Rebuilt without the alpha value, so a translucent colour still matches the table, whose
    // entries are all opaque.
    const QRgb rgb = qRgb(color.red(), color.green(), color.blue());
    // The search stops at clDkGray, so the second names must stay last with that one leading them;
    // a new colour that may be written belongs before it.
    for (const NamedColor &c : kNamedColors) {
        if (QLatin1String(c.name) == QLatin1String("clDkGray"))
            break;  // the second names are never written
        if (c.rgb == rgb)
            return QString::fromLatin1(c.name);
    }
    // The inverse of fromBgr: red 160, green 200, blue 240 has no name and becomes "$00F0C8A0",
    // the field width of eight supplying the leading zeros.
    const quint32 bgr = quint32(color.blue()) << 16 | quint32(color.green()) << 8 | quint32(color.red());
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

// Captions and groups are untranslated source texts of the TfrmGuidForm context. Captions repeat
// between groups, so an entry is identified by its section and key together.
const QList<ColorKey> &colorKeys()
{
    static const QList<ColorKey> keys = {
        {"TileColor", "MainForm", QT_TRANSLATE_NOOP("TfrmGuidForm", "导航窗体背景颜色"), ""},
        {"TileColor", "DHForm1", QT_TRANSLATE_NOOP("TfrmGuidForm", "导航图背景色"), ""},
        {"TileColor", "DHForm2", QT_TRANSLATE_NOOP("TfrmGuidForm", "导航图渐变开始颜色"), ""},
        {"TileColor", "DHForm3", QT_TRANSLATE_NOOP("TfrmGuidForm", "导航图渐变结束颜色"), ""},
        {"TileColor", "BtOne", QT_TRANSLATE_NOOP("TfrmGuidForm", "小按钮背景色"), ""},
        {"TileColor", "BtTwo", QT_TRANSLATE_NOOP("TfrmGuidForm", "小按钮渐变开始颜色"), ""},
        {"TileColor", "BtThree", QT_TRANSLATE_NOOP("TfrmGuidForm", "小按钮渐变结束颜色"), ""},
        {"TileColor", "BtLOne", QT_TRANSLATE_NOOP("TfrmGuidForm", "大按钮背景色"), ""},
        {"TileColor", "BtLTwo", QT_TRANSLATE_NOOP("TfrmGuidForm", "大按钮渐变开始颜色"), ""},
        {"TileColor", "BtLThree", QT_TRANSLATE_NOOP("TfrmGuidForm", "大按钮渐变结束颜色"), ""},
        {"TileColor", "BtFont", QT_TRANSLATE_NOOP("TfrmGuidForm", "按钮字体颜色"), ""},
        {"ZCDHColor", "TitleColor1", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变开始颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "Title颜色设置")},
        {"ZCDHColor", "TitleColor2", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变结束颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "Title颜色设置")},
        {"ZCDHColor", "ButtonColor1", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变开始颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "Button背景颜色设置")},
        {"ZCDHColor", "ButtonColor2", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变结束颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "Button背景颜色设置")},
        {"ZCDHColor", "HitButtonColor1", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变开始颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "HitButton颜色设置")},
        {"ZCDHColor", "HitButtonColor2", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变结束颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "HitButton颜色设置")},
        {"ZCDHColor", "HotButtonColor1", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变开始颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "HotButton颜色设置")},
        {"ZCDHColor", "HotButtonColor2", QT_TRANSLATE_NOOP("TfrmGuidForm", "渐变结束颜色"), QT_TRANSLATE_NOOP("TfrmGuidForm", "HotButton颜色设置")},
    };
    return keys;
}

// Walks down from the home folder one part at a time, replacing each part with the spelling found
// on disk, so a wrong case in a folder name is cured before its contents are searched. An empty
// name gives the home folder itself.
QString findHomeFile(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QDir dir(AppPaths::home());
    QString path = dir.absolutePath();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString found;
        if (QFileInfo::exists(QDir(path).filePath(part))) {
            found = part;
        } else {
            // Reached only when the exact spelling is absent, so an exact match wins over one that
            // differs in case.
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            }
        }
        // Parts are never empty, so an empty result can only mean no match. The fallback uses the
        // whole name as asked for, with forward slashes, not the parts resolved so far.
        if (found.isEmpty())
            return AppPaths::file(rel);
        path = QDir(path).filePath(found);
    }
    return path;
}

QString readDeskSetting(const QString &section, const QString &key)
{
    return ReadIniString(session().strConfigFile, section, key);
}

bool writeDeskSetting(const QString &section, const QString &key, const QString &value, QString *error)
{
    return WriteIniString(session().strConfigFile, section, key, value, error);
}

QString deskUrl(const QString &key)
{
    return readDeskSetting(QStringLiteral("GuidForm"), key);
}

} // namespace tolvex::desk
