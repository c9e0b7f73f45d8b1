/*
 * Turns a clear password into a stored text that carries all that is needed to check it, and
 * checks passwords against such texts. hash() and verify() both go through derive(), so equal
 * password, salt and iteration count give equal bytes. parse() decides what counts as a stored
 * hash for verify() and isHash() alike.
 */
#include "platform/security/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace tolvex {

namespace {

const QLatin1String kMethod("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds of an accepted iteration count: a stored text outside them is taken
// as damaged rather than run (a huge count would stall the log-in).
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt,
                                              iterations, kHashBytes);
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString &stored, Parsed &out)
{
    // Base64 has no '$', so a well-formed text splits into exactly four parts.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kMethod)
        return false;
    bool ok = false;
    out.iterations = parts.at(1).toInt(&ok);
    if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // The length must match what derive() returns, or no password could ever match.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

// Comparison whose time does not depend on where the texts differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects differing bits over the full length instead of stopping at the first: 0x41 against
    // 0x43 leaves 0x02, and later equal bytes cannot clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

QString PasswordHash::hash(const QString &plain, int iterations)
{
    // Uses the limits of parse(), so that verify() accepts what is written here; a request for 500
    // iterations runs 1000.
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills 16 / 4 = 4 words. The array starts uninitialized, so kSaltBytes has to stay a multiple
    // of 4 or the last bytes would not be random.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kMethod)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(plain, salt, iterations).toBase64()));
}

bool PasswordHash::verify(const QString &plain, const QString &stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    return sameBytes(derive(plain, p.salt, p.iterations), p.hash);
}

bool PasswordHash::isHash(const QString &stored)
{
    Parsed p;
    return parse(stored, p);
}

} // namespace tolvex
