#pragma once

#include <QString>

namespace tolvex {

enum class ServerKind { Embedded, Postgres };

// The server named in the settings: "" or "." is the embedded server (SQLite
// files in the data folder); anything else is a PostgreSQL server "host[:port]".
struct ServerAddress
{
    ServerKind kind = ServerKind::Embedded;
    QString host;
    int port = 5432;

    static ServerAddress parse(const QString &serverName);
    bool isEmbedded() const { return kind == ServerKind::Embedded; }
};

// Database names reach file paths and DDL, so they are checked before use.
bool isValidDatabaseName(const QString &name);

} // namespace tolvex
