/*
 * Reads and writes the till's settings file and converts the texts kept in it. A write loads the
 * file, changes the entries in memory and saves it back. The server password has two stored forms:
 * text starting with the key mark is XORed with a key file and Base64-coded, while text without it
 * goes through the substitution table. Storing and reading must be given the same settings path,
 * because the key file is found from it.
 */
#include "pos/QTIniRoutines.h"

#include "pos/TillError.h"

#include "platform/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("QTIniRoutines", text);
}

// The substitution table of older settings files: printable ASCII only, so
// a scrambled value never gains leading or trailing blanks.
const QString kPlain = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
// Paired with kPlain by position, so changing the order of either string makes values already
// stored unreadable.
const QString kScrambled = QStringLiteral("6hr2T1X7cLUeYWbvZHqwBuCFsilzkG5M8NdOAo4Jxn3VjQmtE9PIaypKR0gDSf");

QString substitute(const QString &text, const QString &from, const QString &to)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype at = from.indexOf(out.at(i));
        // Characters outside the table, such as blanks and punctuation, pass through unchanged.
        if (at >= 0)
            out[i] = to.at(at);
    }
    return out;
}

const QString kKeyMark = QStringLiteral("key:");

QString keyFileOf(const QString &iniFile)
{
    const QFileInfo fi(iniFile);
    // Only the last suffix is replaced: "till.ini" gives "till.key" in the same folder.
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".key"));
}

QByteArray readKey(const QString &iniFile, bool create)
{
    QFile f(keyFileOf(iniFile));
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            raiseTillError(tr("不能读取密钥文件：") + f.fileName(), f.errorString());
        const QByteArray key = f.readAll();
        if (key.size() >= 16)
            return key;
        if (!create)
            return {};
    }
    // Reading never makes a key, since a new one could not restore a value stored with another.
    if (!create)
        return {};
    QByteArray key(32, Qt::Uninitialized);
    for (char &c : key)
        c = char(QRandomGenerator::system()->bounded(256));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        raiseTillError(tr("不能写入密钥文件：") + f.fileName(), f.errorString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write or failed flush raises an error, so no password is returned for storing under
    // a key that was not kept.
    if (f.write(key) != key.size() || !f.flush())
        raiseTillError(tr("不能写入密钥文件：") + f.fileName(), f.errorString());
    return key;
}

// Applying the same key twice restores the data, so one function serves both directions. A short
// key repeats: with 32 bytes, data byte 32 uses key byte 0. The key must not be empty, or the
// modulo divides by zero.
QByteArray xorWith(const QByteArray &data, const QByteArray &key)
{
    QByteArray out = data;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(out.at(i) ^ key.at(i % key.size()));
    return out;
}

} // namespace

QString QTReadIniString(const QString &file, const QString &section, const QString &key)
{
    return IniFile::read(file, section, key);
}

void QTWriteIniString(const QString &file, const QString &section, const QString &key, const QString &value)
{
    QTWriteIniValues(file, {{section, key, value}});
}

void QTWriteIniValues(const QString &file, const QList<IniEntry> &entries)
{
    IniFile ini;
    QString error;
    if (!ini.load(file, &error))
        raiseTillError(tr("不能读取设置文件：") + file, error);
    // The entries share one load and one save, so related settings reach the file together.
    for (const IniEntry &e : entries)
        ini.setValue(e.section, e.key, e.value);
    if (!ini.save(&error))
        raiseTillError(tr("不能写入设置文件：") + file, error);
}

QString QTEncodeIniText(const QString &text)
{
    return substitute(text, kPlain, kScrambled);
}

QString QTDecodeIniText(const QString &text)
{
    return substitute(text, kScrambled, kPlain);
}

QString QTStoreServerPassword(const QString &iniFile, const QString &clear)
{
    // An empty password stays empty and creates no key file.
    if (clear.isEmpty())
        return {};
    const QByteArray key = readKey(iniFile, true);
    return kKeyMark + QString::fromLatin1(xorWith(clear.toUtf8(), key).toBase64());
}

QString QTReadServerPassword(const QString &iniFile, const QString &stored)
{
    if (!stored.startsWith(kKeyMark))
        return QTDecodeIniText(stored);
    const QByteArray key = readKey(iniFile, false);
    // A stored password whose key is missing or too short reads as empty, without an error.
    if (key.isEmpty())
        return {};
    return QString::fromUtf8(xorWith(QByteArray::fromBase64(stored.mid(kKeyMark.size()).toLatin1()), key));
}

} // namespace tolvex::pos
