/*
 * Finds a Chinese caption for a database failure by searching its text with a fixed list of
 * regular expressions, where the first hit decides. The list keeps untranslated captions, and each
 * is translated only when it is returned. captionedDatabaseError() puts that caption, or a general
 * one, in front of the server's wording.
 */
#include "platform/db/DbErrorText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tolvex {

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP entries below, or the lookup finds no
// translation and returns the source text.
QString tr(const char *text) { return QCoreApplication::translate("DatabaseError", text); }

struct Kind
{
    // Searched anywhere in the text, and read as Latin-1, so keep it ASCII.
    const char *pattern;  // case-insensitive, on the server's text
    const char *caption;
};

// SQLite's and PostgreSQL's texts of the failures a user meets, most specific first.
const Kind kKinds[] = {
    {"password authentication failed|authentication failed|no password supplied|role \".*\" does not exist",
     QT_TRANSLATE_NOOP("DatabaseError", "数据库用户名或密码错误")},
    {"database \".*\" does not exist|unable to open database file",
     QT_TRANSLATE_NOOP("DatabaseError", "数据库不存在或无法打开")},
    {"could not connect|connection refused|could not translate host name|timeout expired|timed out|"
     "server closed the connection|no connection to the server|connection to server .* failed|"
     "terminating connection|network is unreachable",
     QT_TRANSLATE_NOOP("DatabaseError", "无法连接数据库服务器")},
    {"unique constraint|duplicate key|is not unique",
     QT_TRANSLATE_NOOP("DatabaseError", "数据重复，已有相同的记录")},
    {"foreign key",
     QT_TRANSLATE_NOOP("DatabaseError", "数据正被其他资料或单据使用，或所引用的资料不存在")},
    {"not null constraint|not-null constraint|null value in column",
     QT_TRANSLATE_NOOP("DatabaseError", "必须填写的数据为空")},
    {"check constraint", QT_TRANSLATE_NOOP("DatabaseError", "数据不符合规则")},
    {"database is locked|database table is locked|lock timeout|could not obtain lock|deadlock detected|"
     "could not serialize access",
     QT_TRANSLATE_NOOP("DatabaseError", "数据正被其他用户使用，请稍后再试")},
    {"database or disk is full|no space left|readonly database|read-only|disk i/o error|permission denied",
     QT_TRANSLATE_NOOP("DatabaseError", "数据库无法写入")},
    {"value too long|out of range|invalid input syntax|numeric field overflow|datatype mismatch",
     QT_TRANSLATE_NOOP("DatabaseError", "数据的格式或长度不符")},
    {"no such table|no such column|relation \".*\" does not exist|column \".*\" does not exist|syntax error|"
     "does not exist",
     QT_TRANSLATE_NOOP("DatabaseError", "数据库语句错误")},
    {"current transaction is aborted", QT_TRANSLATE_NOOP("DatabaseError", "数据库事务已中止")},
};

// One ideograph in U+4E00 to U+9FFF is enough; full-width punctuation such as "：" does not count.
bool hasChinese(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

} // namespace

QString databaseErrorCaption(const QString &serverText)
{
    // Order matters: a text holding both "connection to server ... failed" and "password
    // authentication failed" is reported as a wrong login, and the bare "does not exist" near the
    // end must stay behind the role and database entries.
    for (const Kind &k : kKinds) {
        const QRegularExpression re(QString::fromLatin1(k.pattern), QRegularExpression::CaseInsensitiveOption);
        if (re.match(serverText).hasMatch())
            return tr(k.caption);
    }
    return {};
}

QString captionedDatabaseError(const QString &serverText)
{
    const QString text = serverText.trimmed();
    // This also keeps a text that already has its Chinese caption from getting a second one.
    if (text.isEmpty() || hasChinese(text))
        return text;
    QString caption = databaseErrorCaption(text);
    if (caption.isEmpty())
        caption = tr("数据库错误");
    return caption + QStringLiteral("：") + text;
}

} // namespace tolvex
