#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvex {

class Connection;
class Dialect;
class DataSet;

// Rules of the client sharing and transfer windows, without widgets.

// The boxes of the query page; an empty box adds no test.
struct ClientSearch
{
    QString code;       // client code contains
    QString name;       // client name contains
    QString typeName;   // client type name equals
    QString levelName;  // level name equals
    QString sourceName; // source name equals
    QString statusName; // status name equals
};

// The condition over the client list's aliases for the boxes, every text a
// bound parameter (written into `params`; "contains" escapes the wildcards),
// joined with the operator's visibility condition.
QString clientSearchCondition(const Dialect &dialect, const ClientSearch &search, const QString &visibility,
                              QVariantMap &params);

// Lists the clients of a search (the shared client list with its tick).
void listClientsForChange(Connection &conn, const ClientSearch &search, const QString &visibility, DataSet &out);

// The operators a client may be shared with or handed to: neither system
// administrators nor stopped, with their department's name.
QString availableOperatorsSql();
// The owners an administrator may hand clients over from (same operators).
QString ownerOperatorsSql();

struct ClientOperator
{
    QString userNo;
    QString userName;
};

enum class ClientChangeKind { Share, Transfer };

struct ClientChange
{
    ClientChangeKind kind = ClientChangeKind::Share;
    QStringList clientNos;          // the ticked clients
    QList<ClientOperator> targets;  // the chosen operators
    // Sharing: the logged-in operator (named in the log). Transfer: the owner
    // whose token is removed (the logged-in operator, or the owner an
    // administrator chose).
    ClientOperator source;
    QString reasons;
};

// The change log's key: organisation code and a serial of this width.
constexpr int kClientChangeLogWidth = 12;

// Writes a change in one transaction on the caller's connection (joining a
// transaction already open): a transfer first removes the source's token from
// every client, then every target's token is added where it is missing, and
// one log row per target and client is written, the server's time on each.
// A client that already holds a target's token gets no second one but its log
// row all the same. On any failure the whole change is rolled back and the
// error propagates.
void applyClientChange(Connection &conn, const ClientChange &change);

// The line the reason box gets when the query page moves on.
QString clientChangeReasonLine(ClientChangeKind kind, const QString &operatorName);

} // namespace tolvex
