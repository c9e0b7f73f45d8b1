/*
 * Reads and writes the program's settings file through typed calls, each naming a section and a
 * key. An object fixes the file path and the edition when it is built, and the edition selects the
 * section and key names of the connection block. Single values go through the ini routines, while
 * groups of values are handled on one loaded IniFile, so that a save writes them together. The
 * administrator password is encoded on each way into the file and decoded on each way out.
 */
#include "foundation/session/ConfigServer.h"

#include "foundation/session/Session.h"
#include "foundation/routines/IniRoutines.h"
#include "platform/AppPaths.h"
#include "platform/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace tolvex {

namespace {
// These names are part of the file format; a changed one would no longer find the values already
// stored.
const QString mainFormSection = QStringLiteral("MainForm");
const QString mainShowFlagKey = QStringLiteral("MainShowFlag");
const QString tileColorSection = QStringLiteral("TileColor");
const QString zcdhColorSection = QStringLiteral("ZCDHColor");
} // namespace

QString ConfigServer::defaultPath()
{
    return AppPaths::file(fileName());
}

// Path and edition are taken from the session once, here. A later change of the session does not
// reach an existing object.
ConfigServer::ConfigServer()
    : m_file(session().strConfigFile.isEmpty() ? defaultPath() : session().strConfigFile)
    , m_edition(currentEdition())
{
}

ConfigServer::ConfigServer(const QString &file, Edition edition)
    : m_file(file)
    , m_edition(edition)
{
}

QString ConfigServer::connectionSection(Edition edition)
{
    return edition == Edition::English ? QStringLiteral("SysSet") : QStringLiteral("服务器配置");
}

// IP and Port have the same name in both editions but still live in different sections, so a value
// saved under one edition is not seen by the other.
QString ConfigServer::connectionKeyName(Edition edition, ConnectionKey key)
{
    const bool en = edition == Edition::English;
    switch (key) {
    case ConnectionKey::ServerName: return en ? QStringLiteral("servername") : QStringLiteral("服务器名");
    case ConnectionKey::AdminName: return en ? QStringLiteral("adm") : QStringLiteral("管理员名");
    case ConnectionKey::AdminPassword: return en ? QStringLiteral("admpsw") : QStringLiteral("管理员密码");
    case ConnectionKey::IP: return QStringLiteral("IP");
    case ConnectionKey::Port: return QStringLiteral("Port");
    }
    // Reached only by a value outside the enumeration; it gives an empty key name.
    return QString();
}

QString ConfigServer::connectionValue(ConnectionKey key) const
{
    const QString v = ReadIniString(m_file, connectionSection(m_edition), connectionKeyName(m_edition, key));
    return key == ConnectionKey::AdminPassword ? DecodeIniText(v) : v;
}

bool ConfigServer::setConnectionValue(ConnectionKey key, const QString &value, QString *error)
{
    // Must stay the counterpart of the decoding in connectionValue and readConnection, and of the
    // encoding in writeServerLogin.
    const QString stored = key == ConnectionKey::AdminPassword ? EncodeIniText(value) : value;
    return WriteIniString(m_file, connectionSection(m_edition), connectionKeyName(m_edition, key), stored, error);
}

ServerConnectionSettings ConfigServer::readConnection() const
{
    // One load serves all five values, so they come from the same state of the file, which five
    // connectionValue calls would not ensure.
    const IniFile ini(m_file);
    const QString section = connectionSection(m_edition);
    auto get = [&](ConnectionKey k) { return ini.value(section, connectionKeyName(m_edition, k)); };
    ServerConnectionSettings s;
    s.serverName = get(ConnectionKey::ServerName);
    s.adminName = get(ConnectionKey::AdminName);
    s.adminPassword = DecodeIniText(get(ConnectionKey::AdminPassword));
    s.ip = get(ConnectionKey::IP);
    s.port = get(ConnectionKey::Port);
    return s;
}

bool ConfigServer::connectionReadable(QString *message) const
{
    IniFile ini;
    QString reason;
    // The section is examined only after a successful load, and `reason` comes from whichever step
    // failed. Only the section of this object's edition is examined.
    if (ini.load(m_file, &reason) && ini.sectionReadable(connectionSection(m_edition), &reason))
        return true;
    if (message) {
        *message = QCoreApplication::translate("ConfigServer", "无法读取配置文件%1中的服务器设置，程序不能启动。\n原因：%2\n"
                                                               "请修正或删除该文件后再启动。")
                       .arg(QDir::toNativeSeparators(m_file), reason);
    }
    return false;
}

bool ConfigServer::writeServerLogin(const QString &serverName, const QString &adminName,
                                    const QString &adminPassword, QString *error)
{
    IniFile ini;
    // Leaving before the save keeps a file that could not be loaded from being overwritten with
    // just these keys.
    if (!ini.load(m_file, error))
        return false;
    const QString section = connectionSection(m_edition);
    ini.setValue(section, connectionKeyName(m_edition, ConnectionKey::ServerName), serverName);
    ini.setValue(section, connectionKeyName(m_edition, ConnectionKey::AdminName), adminName);
    ini.setValue(section, connectionKeyName(m_edition, ConnectionKey::AdminPassword), EncodeIniText(adminPassword));
    // The three values reach the file in one save, after all of them were set in memory.
    return ini.save(error);
}

bool ConfigServer::writeListenAddress(const QString &ip, const QString &port, QString *error)
{
    IniFile ini;
    if (!ini.load(m_file, error))
        return false;
    const QString section = connectionSection(m_edition);
    ini.setValue(section, connectionKeyName(m_edition, ConnectionKey::IP), ip);
    ini.setValue(section, connectionKeyName(m_edition, ConnectionKey::Port), port);
    return ini.save(error);
}

// The comparison is case-sensitive: "True" and an empty text are on, while "true" and "1" are off.
bool ConfigServer::mainShowFlagOn(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("True");
}

bool ConfigServer::mainShowFlag() const
{
    const IniFile ini(m_file);
    return mainShowFlagOn(ini.value(mainFormSection, mainShowFlagKey));
}

bool ConfigServer::setMainShowFlag(bool on, QString *error)
{
    // Off has to be written as "False", because an empty value would read back as on.
    return WriteIniString(m_file, mainFormSection, mainShowFlagKey,
                          on ? QStringLiteral("True") : QStringLiteral("False"), error);
}

QString ConfigServer::tileColor(const QString &key) const
{
    return ReadIniString(m_file, tileColorSection, key);
}

bool ConfigServer::setTileColor(const QString &key, const QString &value, QString *error)
{
    return WriteIniString(m_file, tileColorSection, key, value, error);
}

QString ConfigServer::zcdhColor(const QString &key) const
{
    return ReadIniString(m_file, zcdhColorSection, key);
}

bool ConfigServer::setZcdhColor(const QString &key, const QString &value, QString *error)
{
    return WriteIniString(m_file, zcdhColorSection, key, value, error);
}

} // namespace tolvex
