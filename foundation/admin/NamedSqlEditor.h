#pragma once

#include "platform/db/Connection.h"
#include "platform/grid/SqlFieldColumns.h"

#include <QList>
#include <optional>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace tolvex {

// The named-SQL editor's rules: the keys of `XTSqlData` and their column rows
// in `XTSqlField`. Only administrators use it (the window's entry is logged
// by the root form).
class NamedSqlEditor
{
public:
    struct Key
    {
        QString dataNo;
        QString name;
        QString dataType;
        bool clientUseFlag = false;
        QString dataSql;
    };
    // A column row; on save the operator-side caption, width and visibility
    // are set from the designer's.
    using Field = SqlFieldRow;

    NamedSqlEditor(Connection &conn, const QString &actingCode, const QString &actingName)
        : m_conn(conn), m_actingCode(actingCode), m_actingName(actingName) {}

    // The four types of the type filter, "单据" first.
    static QStringList dataTypes();

    // Refuses non-administrators (Error, ErrorKind::Refused).
    void open();

    // Keys of a type whose DataNo or Name contains `search` (all with an empty
    // search), by DataNo.
    QList<Key> keys(const QString &dataType, const QString &search = {}) const;
    // The column rows of a key, by SerialNo.
    QList<Field> fields(const QString &dataNo) const;

    // One key record to write on save: `original` is its stored DataNo (empty
    // for a new key). `fields` holds the column rows of the shown key only;
    // they replace the key's stored rows, each with the key's DataNo and the
    // operator-side caption, width and visibility reset from the designer's.
    // A key saved without rows keeps its stored rows as they are (moved along
    // when its DataNo changes).
    struct KeyChange
    {
        QString original;
        Key key;
        std::optional<QList<Field>> fields;
    };

    // Writes every change in one transaction: all of them or none. On failure
    // Error "保存数据失败！" carries the reason.
    void save(const QList<KeyChange> &changes);
    // One key with its column rows.
    void save(const QString &originalDataNo, const Key &key, const QList<Field> &fields)
    {
        save(QList<KeyChange>{{originalDataNo, key, fields}});
    }

    // Deletes a key's column rows and then the key, in one transaction (Error
    // "删除数据失败！" with the reason on failure). Writes a log line.
    void remove(const QString &dataNo);

private:
    void requireAdministrator() const;

    Connection &m_conn;
    QString m_actingCode;
    QString m_actingName;
};

} // namespace tolvex
