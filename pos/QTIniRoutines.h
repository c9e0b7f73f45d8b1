#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace tolvex::pos {

// Sections of SysFile/QTSet.ini.
namespace ini {
inline const QString ConnectSet = QStringLiteral("ConnectSet");
inline const QString SysSet = QStringLiteral("SysSet");
inline const QString Options = QStringLiteral("Options");
inline const QString HardWareSet = QStringLiteral("HardWareSet");
inline const QString DoubleScreen = QStringLiteral("doublescreen");
} // namespace ini

// Reads one key; empty text when the file, section or key is missing.
QString QTReadIniString(const QString &file, const QString &section, const QString &key);
// Writes one key, keeping every other line; the file is readable by its owner
// only. Raises the file error when it cannot be written.
void QTWriteIniString(const QString &file, const QString &section, const QString &key, const QString &value);

struct IniEntry
{
    QString section;
    QString key;
    QString value;
};
// Writes several keys in one replacement of the file: either all or none.
void QTWriteIniValues(const QString &file, const QList<IniEntry> &entries);

// The character substitution of stored passwords in files written by older
// tills; read only (new files keep the password as below).
QString QTEncodeIniText(const QString &text);
QString QTDecodeIniText(const QString &text);

// The server password as stored in [ConnectSet] DBAPSW: "key:" and the
// password XOR-ed with a random key kept in SysFile/QTSet.key (owner only)
// beside the settings file, base64. So the settings file alone never reveals
// it. A value without the "key:" mark is an old scrambled one.
QString QTStoreServerPassword(const QString &iniFile, const QString &clear);
QString QTReadServerPassword(const QString &iniFile, const QString &stored);

} // namespace tolvex::pos
