#pragma once

#include <QString>

namespace tolvex {

// Ini files (see IniFile): a missing file, section or key reads as empty text.
QString ReadIniString(const QString &file, const QString &section, const QString &key);
// Writes one key, creating section and file as needed; false (with the reason
// in `error`) when the file cannot be written.
bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value, QString *error = nullptr);

// The substitution under which the database password is kept in ConfigServer.ini.
// Each visible ASCII character is replaced by its partner in the program's
// table; every other character (blanks, Chinese text, ...) stays as it is, so
// the scrambled text has the same length and DecodeIniText(EncodeIniText(t)) == t.
QString EncodeIniText(const QString &text);
QString DecodeIniText(const QString &text);

// Folder of the embedded server's database files, ending in '/'.
QString GetSQLDataPath();

// The display name of edition 1..8; other numbers leave `name` unchanged.
void GetEditionName(int number, QString &name);

// The operating system's name as it reports itself.
QString GetWindowsVersion();
// True when the system names itself "Windows Xp" (never on this platform).
bool IsWindowsXp(const QString &versionName);

} // namespace tolvex
