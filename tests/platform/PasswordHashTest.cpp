/*
 * Round-trips passwords through hash, isHash and verify, then damages stored texts to see that
 * they are refused. The stored form has four fields joined by dollar signs: method, iteration
 * count, salt and hash. The last test keeps two kinds of damage apart: a changed but well-formed
 * text passes isHash and fails verify, while a malformed one fails both.
 */
#include "platform/security/PasswordHash.h"

#include <QStringList>

#include <gtest/gtest.h>

using tolvex::PasswordHash;

TEST(PasswordHash, VerifiesTheRightPasswordOnly)
{
    for (const QString &plain : {QString(), QStringLiteral("secret"), QStringLiteral("密码 with spaces"),
                                 QStringLiteral("O'Brien;--")}) {
        const QString stored = PasswordHash::hash(plain);
        EXPECT_TRUE(PasswordHash::isHash(stored)) << stored.toStdString();
        // Any string contains the empty one, so the clear-text check leaves out the empty
        // password.
        EXPECT_FALSE(stored.contains(plain) && !plain.isEmpty()) << "clear text is not kept";
        EXPECT_TRUE(PasswordHash::verify(plain, stored)) << plain.toStdString();
        EXPECT_FALSE(PasswordHash::verify(plain + QLatin1Char('x'), stored)) << plain.toStdString();
    }
    // Letter case and a trailing blank count.
    const QString stored = PasswordHash::hash(QStringLiteral("Secret"));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("secret"), stored));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("Secret "), stored));
    // The empty password is a password like any other.
    EXPECT_FALSE(PasswordHash::verify(QString(), stored));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("x"), PasswordHash::hash(QString())));
}

TEST(PasswordHash, SaltsEveryHashAndKeepsTheIterationCount)
{
    const QString a = PasswordHash::hash(QStringLiteral("same"));
    const QString b = PasswordHash::hash(QStringLiteral("same"));
    // Equal passwords give different texts because the salt differs, so verify has to recompute
    // with the stored salt; comparing with a fresh hash would not match.
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("same"), a));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("same"), b));

    // A stored text with another iteration count is still checked with its own.
    const QString cheap = PasswordHash::hash(QStringLiteral("same"), 2000);
    EXPECT_EQ(cheap.split(QLatin1Char('$')).at(1), QStringLiteral("2000"));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("same"), cheap));
}

TEST(PasswordHash, RefusesAlteredOrMalformedStoredTexts)
{
    const QString stored = PasswordHash::hash(QStringLiteral("pw"), 2000);
    const QStringList parts = stored.split(QLatin1Char('$'));
    // The helpers and lists below use the fields 0 to 3 by index, so any other count has to stop
    // the test here.
    ASSERT_EQ(parts.size(), 4);
    auto with = [&](int index, const QString &value) {
        QStringList p = parts;
        p[index] = value;
        return p.join(QLatin1Char('$'));
    };
    // Flips the lowest bit of the first decoded byte and encodes again. The number of bytes stays
    // the same, so the field is still valid base64 of the right length and just its value differs.
    // An empty field would have no byte to flip.
    auto flipFirst = [](const QString &b64) {
        QByteArray bytes = QByteArray::fromBase64(b64.toLatin1());
        bytes[0] = char(bytes.at(0) ^ 0x01);
        return QString::fromLatin1(bytes.toBase64());
    };
    // Well-formed texts whose salt, hash or count was changed.
    const QString altered[] = {
        with(1, QStringLiteral("2001")),
        with(2, flipFirst(parts.at(2))),
        with(3, flipFirst(parts.at(3))),
    };
    for (const QString &t : altered) {
        EXPECT_TRUE(PasswordHash::isHash(t)) << t.toStdString();
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("pw"), t)) << t.toStdString();
    }
    // Damaged texts: never a match, whatever the password.
    const QString malformed[] = {
        with(0, QStringLiteral("pbkdf2-sha1")),     // other method
        with(1, QStringLiteral("abc")),
        with(1, QStringLiteral("10")),              // below the accepted range
        with(1, QStringLiteral("999999999")),       // above it
        with(3, parts.at(3).left(8)),               // truncated hash
        with(2, QString()),                         // no salt
        with(3, QStringLiteral("***")),             // not base64
        parts.mid(0, 3).join(QLatin1Char('$')),     // missing part
        stored + QStringLiteral("$x"),              // extra part
        QStringLiteral("pw"),                       // a clear-text password is no hash
        QString(),
    };
    for (const QString &t : malformed) {
        EXPECT_FALSE(PasswordHash::isHash(t)) << t.toStdString();
        EXPECT_FALSE(PasswordHash::verify(QStringLiteral("pw"), t)) << t.toStdString();
        // The stored text offered as its own password must fail too; a fallback to plain
        // comparison would let "pw" match "pw".
        EXPECT_FALSE(PasswordHash::verify(t, t)) << t.toStdString();
    }
}
