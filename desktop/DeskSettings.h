#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace tolvex::desk {

// Colours as the settings file keeps them: a standard colour name such as
// "clWhite", otherwise "$" and eight hexadecimal digits of the blue, green and
// red bytes ("$00BBGGRR"); a plain decimal number is read too. An empty or
// unreadable text gives an invalid colour.
QColor colorFromText(const QString &text);
// The text of a colour: its standard name when it has one, else "$00BBGGRR".
QString colorToText(const QColor &color);

// The colour keys of the desktop's colour menu.
struct ColorKey
{
    const char *section;   // "TileColor" or "ZCDHColor"
    const char *key;
    const char *caption;   // the menu item (translation source)
    const char *group;     // the sub-menu it stands in; empty for none
};
const QList<ColorKey> &colorKeys();

// A file below the home folder, named as the settings and tables name it
// ("Image\\JBZL\\3.png"): each part matches without regard to case, and either
// slash separates parts. Returns the existing file's path, or the path as
// written (below the home folder) when there is none.
QString findHomeFile(const QString &relative);

// One value of the desk's settings (the program's ConfigServer.ini).
QString readDeskSetting(const QString &section, const QString &key);
// Writes one value; false with the reason when the file cannot be written.
bool writeDeskSetting(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

// The web addresses of the banner buttons, settings of the installation
// (section "GuidForm", keys "SiteUrl", "ForumUrl", "ChatUrl"); empty when unset.
QString deskUrl(const QString &key);

} // namespace tolvex::desk
