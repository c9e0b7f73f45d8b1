#pragma once

#include "shared/Edition.h"

#include <QString>

namespace tolvex {

// The connection block of ConfigServer.ini, as plain values (password clear).
struct ServerConnectionSettings
{
    QString serverName;     // empty or "." : the embedded server
    QString adminName;
    QString adminPassword;
    QString ip;             // hand-held print server address
    QString port;
};

// Typed access to ConfigServer.ini beside the program. Every read goes to the
// file (a missing file or key reads as empty text), every write changes one
// key and keeps the rest of the file. The Chinese edition keeps the connection
// in section "服务器配置", the English edition in "SysSet"; all other sections
// are shared.
class ConfigServer
{
public:
    enum class ConnectionKey { ServerName, AdminName, AdminPassword, IP, Port };

    static QString fileName() { return QStringLiteral("ConfigServer.ini"); }
    // The program folder's ConfigServer.ini.
    static QString defaultPath();

    // The file of the run-time state (session().strConfigFile, else the
    // default path) in the session's edition.
    ConfigServer();
    ConfigServer(const QString &file, Edition edition);

    const QString &file() const { return m_file; }
    Edition edition() const { return m_edition; }

    static QString connectionSection(Edition edition);
    static QString connectionKeyName(Edition edition, ConnectionKey key);

    // The password is stored scrambled (EncodeIniText) and returned clear.
    QString connectionValue(ConnectionKey key) const;
    bool setConnectionValue(ConnectionKey key, const QString &value, QString *error = nullptr);

    QString serverName() const { return connectionValue(ConnectionKey::ServerName); }
    QString adminName() const { return connectionValue(ConnectionKey::AdminName); }
    QString adminPassword() const { return connectionValue(ConnectionKey::AdminPassword); }
    ServerConnectionSettings readConnection() const;
    // False with a message naming the file when the file exists and its
    // connection section cannot be read with confidence (the file cannot be
    // opened, or a line of the section - perhaps its header - is damaged).
    // The start stops then, creating and rewriting nothing.
    bool connectionReadable(QString *message = nullptr) const;
    // Server name, administrator name and password (what the server page saves).
    bool writeServerLogin(const QString &serverName, const QString &adminName,
                          const QString &adminPassword, QString *error = nullptr);
    // Address and port of the hand-held print server.
    bool writeListenAddress(const QString &ip, const QString &port, QString *error = nullptr);

    // [MainForm] MainShowFlag: on only for the exact text "True"; a missing or
    // empty value counts as "True".
    bool mainShowFlag() const;
    // The same rule for a value as read.
    static bool mainShowFlagOn(const QString &value);
    bool setMainShowFlag(bool on, QString *error = nullptr);

    // [TileColor] and [ZCDHColor] values as stored (colour texts, "True"/...).
    QString tileColor(const QString &key) const;
    bool setTileColor(const QString &key, const QString &value, QString *error = nullptr);
    QString zcdhColor(const QString &key) const;
    bool setZcdhColor(const QString &key, const QString &value, QString *error = nullptr);

private:
    QString m_file;
    Edition m_edition = Edition::Chinese;
};

} // namespace tolvex
