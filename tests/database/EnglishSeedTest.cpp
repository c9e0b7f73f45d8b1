// The English edition's account-set data: the E copies of the metadata and
// the English copies of the seed files with shown texts stay in step with the
// Chinese files, and an account set of the English edition lists and prints
// from them.
#include "database/DatabaseResources.h"
#include "database/DemoData.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"
#include "shared/Edition.h"
#include "tests/common/TestDb.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

using namespace tolvex;
using namespace tolvex::database;

namespace {

// Matches one character from U+4E00 to U+9FFF. Chinese punctuation lies outside this range, so a
// text with only a full-width comma counts as having no Chinese character. The expression is built
// once and shared by all calls.
const QRegularExpression &han()
{
    static const QRegularExpression re(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return re;
}

bool hasHan(const QString &s) { return s.contains(han()); }

// Texts outside the bracketed expressions of a template text.
QString outsideBrackets(const QString &s)
{
    // Each match ends at the first closing bracket, so brackets do not nest: "Total [Qty] pcs"
    // becomes "Total  pcs". Field names inside brackets may thus stay Chinese without failing a
    // check on the shown text.
    static const QRegularExpression re(QStringLiteral("\\[[^\\]]*\\]"));
    return QString(s).remove(re);
}

// A tab-separated seed file in memory. Cells are found by position, so a row is only meaningful
// together with the header, and column() gives -1 for a heading the file lacks.
struct SeedFile
{
    QStringList header;
    QList<QStringList> rows;
    int column(const char *name) const { return int(header.indexOf(QString::fromLatin1(name))); }
};

// Blank lines and lines starting with # are skipped only until the header is found. After it a #
// line is data, and only a fully empty line is dropped. Cells are not trimmed, since trailing
// blanks belong to some texts, as in "Cash ".
SeedFile readSeed(const QString &path)
{
    SeedFile out;
    QFile f(path);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. After a failed open the caller gets an empty header and no rows.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (out.header.isEmpty()) {
            if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
                out.header = line.split(QLatin1Char('\t'));
            continue;
        }
        if (!line.isEmpty())
            out.rows << line.split(QLatin1Char('\t'));
    }
    return out;
}

QStringList resourceFiles(const QString &folder)
{
    // Resources linked in from a library may need registering before their paths can be listed, so
    // this comes before the iterator is made.
    initDatabaseResources();
    QStringList out;
    // Subfolders are not entered: listing :/database/seed leaves out the copies in its english
    // folder, which are listed by a call of their own.
    QDirIterator it(folder, {QStringLiteral("*.tsv")}, QDir::Files);
    while (it.hasNext())
        out << it.next();
    // The iterator promises no order; sorting keeps the failure messages in the same order from
    // run to run.
    out.sort();
    return out;
}

// Cuts at the first dot, so a table split over several files, such as "XTModule.1.tsv" and
// "XTModule.2.tsv", gives the same name for each of them.
QString tableOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.indexOf(QLatin1Char('.')));
}

// A statement with its string literals blanked: what both editions share.
QString withoutLiterals(const QString &sql)
{
    // A doubled quote is part of the literal, so 'it''s' is blanked as one. SELECT '收入' AS T and
    // SELECT 'Income' AS T both become SELECT '' AS T and compare equal, while a changed table,
    // column or parameter outside quotes still shows.
    static const QRegularExpression re(QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).replace(re, QStringLiteral("''"));
}

// The tables kept in two languages side by side, the English one named with an E at the end. The
// tests go from one to the other by adding or chopping that letter, so only the plain names are
// listed.
const QStringList &metadataTables()
{
    static const QStringList tables{QStringLiteral("XTSqlData"), QStringLiteral("XTSqlField"),
                                    QStringLiteral("XTFCondition"), QStringLiteral("XTModule"),
                                    QStringLiteral("XTModuleGroup")};
    return tables;
}

// Shown columns of the metadata tables.
bool isCaption(const QString &column)
{
    // Names are matched exactly, case included, as they are spelt in the file headers. A column
    // not listed here must be the same in both languages, so a new shown column has to be added
    // before its translation can pass.
    static const QStringList captions{QStringLiteral("Name"),       QStringLiteral("SqCFieldName"),
                                      QStringLiteral("CClientName"), QStringLiteral("CFieldName"),
                                      QStringLiteral("ModuleName"),  QStringLiteral("GropName"),
                                      QStringLiteral("DataType")};
    return captions.contains(column);
}

// Sets the current edition for one scope and sets it back to Chinese at the end, also when a fatal
// assertion or an exception leaves the test early. It does not remember the edition it found, so
// guards should not be nested.
class EditionGuard
{
public:
    explicit EditionGuard(Edition e) { setCurrentEdition(e); }
    ~EditionGuard() { setCurrentEdition(Edition::Chinese); }
};

} // namespace

// Every Chinese metadata file has its E copy with the same rows, keys and
// columns; captions are English; a statement differs only in its literals.
TEST(EnglishSeedFiles, MetadataCopiesMatchTheChineseFiles)
{
    // Collects the name of every copy that has a Chinese file, for the search for leftover copies
    // in the second loop.
    QSet<QString> expected;
    for (const QString &path : resourceFiles(QStringLiteral(":/database/seed"))) {
        const QString table = tableOf(path);
        // The listing also holds the E copies themselves and the ordinary seed files; neither name
        // is in the list, so both are passed over here.
        if (!metadataTables().contains(table))
            continue;
        const QString name = QFileInfo(path).fileName();
        // The E goes between the table name and the rest of the file name: "XTModule.tsv" becomes
        // "XTModuleE.tsv", and a part number after the dot is kept.
        const QString copy = QStringLiteral(":/database/seed/") + table + QLatin1Char('E') + name.mid(table.size());
        expected.insert(copy);
        SCOPED_TRACE(copy.toStdString());
        ASSERT_TRUE(QFileInfo::exists(copy)) << "run database/tools/english/make_english_seeds.py";
        const SeedFile zh = readSeed(path);
        const SeedFile en = readSeed(copy);
        // Header and row count are fatal checks because the loops below use the same indexes for
        // both files; a shorter copy would be read past its end.
        ASSERT_EQ(en.header, zh.header);
        ASSERT_EQ(en.rows.size(), zh.rows.size());
        // Only a file with a DataSql column has statements. In the others this is -1, which no
        // column index equals, so their cells are compared whole.
        const int sql = zh.column("DataSql");
        for (int r = 0; r < zh.rows.size(); ++r) {
            ASSERT_EQ(en.rows[r].size(), zh.rows[r].size()) << r;
            for (int c = 0; c < zh.header.size(); ++c) {
                const QString &col = zh.header[c];
                // A caption is only checked for Chinese characters, not against the source text,
                // because a translation can't be compared with it.
                if (isCaption(col))
                    EXPECT_FALSE(hasHan(en.rows[r][c])) << col.toStdString() << ": " << en.rows[r][c].toStdString();
                else if (c == sql)
                    EXPECT_EQ(withoutLiterals(en.rows[r][c]), withoutLiterals(zh.rows[r][c])) << zh.rows[r][0].toStdString();
                else
                    EXPECT_EQ(en.rows[r][c], zh.rows[r][c]) << col.toStdString() << " row " << r;
            }
        }
    }
    // No copy outlives its Chinese file.
    for (const QString &path : resourceFiles(QStringLiteral(":/database/seed"))) {
        const QString table = tableOf(path);
        // Picks out the copies by name: "XTModuleE" without its last letter is a metadata table,
        // while an ordinary table that happens to end in E is not.
        if (table.endsWith(QLatin1Char('E')) && metadataTables().contains(table.chopped(1))) {
            EXPECT_TRUE(expected.contains(path)) << path.toStdString();
        }
    }
}

// Every seed file with shown Chinese texts has an English copy with the same
// rows and codes, its texts and print templates in English.
TEST(EnglishSeedFiles, EnglishCopiesMatchTheChineseFiles)
{
    // Names are taken off this set as their Chinese files are met; what is left at the end has no
    // source.
    QSet<QString> copies;
    for (const QString &path : resourceFiles(QStringLiteral(":/database/seed/english")))
        copies.insert(QFileInfo(path).fileName());
    for (const QString &path : resourceFiles(QStringLiteral(":/database/seed"))) {
        const QString table = tableOf(path);
        // The second half skips the E copies, which the metadata test covers: "XTModuleE" is not
        // in the list but "XTModule" is.
        if (metadataTables().contains(table) || metadataTables().contains(table.chopped(1)))
            continue;
        const QString name = QFileInfo(path).fileName();
        const SeedFile zh = readSeed(path);
        // Decides whether the file needs a copy. One Chinese character in a column whose name
        // doesn't end in SQL is enough. A file with rows and a Report column needs one in any
        // case, as its templates are Base64 and their Chinese text can't be seen in the cell.
        bool shown = false;
        for (const QStringList &row : zh.rows)
            for (int c = 0; c < row.size(); ++c)
                shown = shown || (hasHan(row[c]) && !zh.header[c].endsWith(QLatin1String("SQL")))
                        || zh.header[c] == QLatin1String("Report");
        SCOPED_TRACE(name.toStdString());
        if (!shown) {
            // A copy of a file with nothing to translate is an error too, since it would have to
            // be kept in step for no gain.
            EXPECT_FALSE(copies.contains(name));
            continue;
        }
        ASSERT_TRUE(copies.contains(name)) << "run database/tools/english/make_english_seeds.py";
        copies.remove(name);
        const SeedFile en = readSeed(QStringLiteral(":/database/seed/english/") + name);
        ASSERT_EQ(en.header, zh.header);
        ASSERT_EQ(en.rows.size(), zh.rows.size());
        const int report = zh.column("Report");
        for (int r = 0; r < zh.rows.size(); ++r) {
            for (int c = 0; c < zh.header.size(); ++c) {
                const QString &value = en.rows[r][c];
                if (c == report) {
                    // The cell is Base64 around UTF-8 XML. It is parsed rather than searched as
                    // text, so that only the title and the object texts outside brackets are
                    // judged, not names used in expressions.
                    const QString xml = QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
                    ReportTemplate t;
                    QString error;
                    ASSERT_TRUE(readReportXml(xml.toUtf8(), &t, &error)) << error.toStdString();
                    EXPECT_FALSE(hasHan(t.title)) << t.title.toStdString();
                    for (const ReportBand &b : t.bands)
                        for (const ReportObject &o : b.objects)
                            EXPECT_FALSE(hasHan(outsideBrackets(o.text))) << o.text.toStdString();
                } else if (hasHan(zh.rows[r][c]) && !zh.header[c].endsWith(QLatin1String("SQL"))) {
                    // This cell had Chinese text, so its copy must have been translated. Cells
                    // without any, and those in columns ending in SQL, go to the branch below and
                    // must be identical, which keeps codes and keys the same.
                    EXPECT_FALSE(hasHan(value)) << zh.header[c].toStdString() << ": " << value.toStdString();
                } else {
                    EXPECT_EQ(value, zh.rows[r][c]) << zh.header[c].toStdString() << " row " << r;
                }
            }
        }
    }
    EXPECT_TRUE(copies.isEmpty()) << "English copies without a Chinese file: "
                                  << QStringList(copies.values()).join(QLatin1Char(' ')).toStdString();
}

namespace {

// Each test gets a new fixture object and with it a scratch database of its own. It starts without
// the account schema, so a test chooses the edition first and then creates and seeds the set.
class EnglishAccountSet : public ::testing::Test
{
protected:
    Connection &c() { return db.conn(); }
    QStringList column(const QString &sql)
    {
        // Takes the first field of each row as text, in the order of the query; NULL becomes an
        // empty string. Callers that compare lists therefore need an ORDER BY unless a single row
        // is expected.
        QStringList out;
        QSqlQuery q = c().exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    test::ScratchDatabase db{QStringLiteral("enseed")};
};

// Runs a named statement the way a list opens it, every parameter bound to a
// value its name suggests. The outcome: its columns and rows, or its error.
QString runStatement(Connection &conn, QString sql)
{
    // The %s marks the place of the list's filter; 1=1 lets every row through and keeps the
    // statement valid.
    sql.replace(QStringLiteral("%s"), QStringLiteral("1=1"));
    QVariantMap params;
    // The look-behind passes over a colon that follows another colon or a word character, so the
    // cast in x::date is not taken for a parameter named date. A name used twice is bound once,
    // since the map holds it by name.
    static const QRegularExpression param(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    for (auto it = param.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        params.insert(name, name.contains(QLatin1String("Date"), Qt::CaseInsensitive)
                                ? QVariant(QDate(2026, 12, 1))
                                : QVariant(QStringLiteral("1")));
    }
    try {
        QSqlQuery q = conn.exec(sql, params);
        QStringList columns;
        // Names are put in lower case so that a difference in letter case alone does not count.
        // Three rows of GoodsNo and Qty give "goodsno,qty rows 3".
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.record().fieldName(i).toLower();
        int rows = 0;
        while (q.next())
            ++rows;
        return columns.join(QLatin1Char(',')) + QStringLiteral(" rows %1").arg(rows);
    } catch (const DbError &) {
        // A failure is a result like any other, so two statements that both fail compare as equal.
        // The caller counts the ones that ran to keep this from hiding a general breakdown.
        return QStringLiteral("error");
    }
}

// Every default print template of the account set prepares, its printed
// texts without a Chinese character.
void expectTemplatesPrintInEnglish(Connection &conn)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT ModuleNo, ReportName, Report FROM XTReport ORDER BY ReportNo"));
    int printed = 0;
    static const QRegularExpression ref(QStringLiteral("\\[(\\w+)\\.(\\w+)\\]"));
    while (q.next()) {
        SCOPED_TRACE((q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString()).toStdString());
        // The database column holds the XML itself, so there is no Base64 step as there is for the
        // seed files.
        const QByteArray xml = q.value(2).toByteArray();
        ReportTemplate t;
        QString error;
        ASSERT_TRUE(readReportXml(xml, &t, &error)) << error.toStdString();
        // One row of each source the template reads, every field 1.
        std::map<QString, QStringList> fields;
        // Looking up a key in the map creates it. A band's source is thus known even when the
        // template names none of its fields with the source in front.
        for (const ReportBand &b : t.bands)
            if (!b.dataSource.isEmpty())
                fields[b.dataSource];
        for (auto it = ref.globalMatch(QString::fromUtf8(xml)); it.hasNext();) {
            const auto m = it.next();
            // [Orders.Qty] adds Qty to the fields of Orders, once however often it is printed. The
            // whole XML is searched, so expressions outside the object texts are found as well.
            QStringList &f = fields[m.captured(1)];
            if (!f.contains(m.captured(2)))
                f << m.captured(2);
        }
        // Unqualified names read the band's own source.
        static const QRegularExpression bare(QStringLiteral("\\[([A-Za-z_]\\w*)\\]"));
        static const QStringList builtins{QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("PAGE"),
                                          QStringLiteral("LINE"), QStringLiteral("TOTALPAGES")};
        for (auto it = bare.globalMatch(QString::fromUtf8(xml)); it.hasNext();) {
            const QString name = it.next().captured(1);
            // Variables and built-in names are written in the same brackets as fields but are
            // supplied by other means, so they must not become columns.
            if (t.variables.contains(name) || builtins.contains(name.toUpper()))
                continue;
            // The search runs over the raw XML and does not know which band a name stands in, so
            // the field is added to the source of each band that has one. An extra field does no
            // harm here.
            for (const ReportBand &b : t.bands)
                if (!b.dataSource.isEmpty() && !fields[b.dataSource].contains(name))
                    fields[b.dataSource] << name;
        }
        // Owns the sources, while the engine is handed plain pointers. They must live until
        // prepare() has run; being declared before the engine, the vector is also destroyed after
        // it.
        std::vector<std::unique_ptr<ListReportDataSource>> sources;
        ReportEngine engine;
        engine.setTemplate(t);
        for (const auto &[name, names] : fields) {
            auto s = std::make_unique<ListReportDataSource>(names);
            // One row with as many values as there are field names, so each band has data to
            // print.
            s->addRow(QVariantList(names.size(), QVariant(1)));
            engine.setDataSource(name, s.get());
            sources.push_back(std::move(s));
        }
        for (const QString &v : t.variables)
            engine.setVariable(v, QStringLiteral("Admin"));
        // The program's amount in words (English in the English edition).
        engine.registerFunction(QStringLiteral("ChangeToCh"),
                                [](const QVariantList &) { return QVariant(QStringLiteral("One")); });
        // An empty result means the template could not be prepared, with the reason in error. The
        // assertion must stop here, as the pages are read through this pointer.
        const auto prepared = engine.prepare(&error);
        ASSERT_TRUE(prepared) << error.toStdString();
        for (int p = 0; p < prepared->pageCount(); ++p)
            for (const PreparedReport::Item &i : prepared->pageItems(p))
                EXPECT_FALSE(hasHan(i.text)) << i.text.toStdString();
        ++printed;
    }
    // Without a lower limit an empty XTReport would pass, since the loop would never run.
    EXPECT_GT(printed, 100);
}

} // namespace

// The English edition seeds the English names of the new set's own rows and
// its English copies, which print in English; the metadata of both editions
// is in every account set.
TEST_F(EnglishAccountSet, SeedsTheEnglishRowsAndTemplatesAndBothMetadataTables)
{
    {
        // Only creating and seeding run in the English edition. The block ends before the checks,
        // which read stored rows and so show what was written at that time.
        EditionGuard english(Edition::English);
        createAccountSchema(c());
        seedSystemRows(c());
    }
    // The lists are compared exactly, including the blank at the end of some names, which is part
    // of the seeded text.
    EXPECT_EQ(column(QStringLiteral("SELECT UserName FROM JBUser")), QStringList{QStringLiteral("Administrator")});
    EXPECT_EQ(column(QStringLiteral("SELECT AccSubjectName FROM JBAccountDetail ORDER BY AccSubjectNo")),
              (QStringList{QStringLiteral("Cash "), QStringLiteral("Bank Of China "), QStringLiteral("Retail Account")}));
    EXPECT_EQ(column(QStringLiteral("SELECT TypeName FROM JBExpenseType ORDER BY TypeNo")),
              (QStringList{QStringLiteral("Income "), QStringLiteral("Payout ")}));
    // Equal counts show that both languages were loaded, though the set was made by the English
    // edition.
    for (const QString &table : metadataTables()) {
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(),
                  c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1E").arg(table)).toInt())
            << table.toStdString();
    }
    // The Chinese metadata stays Chinese; the codes of the lists are the same.
    EXPECT_TRUE(hasHan(c().scalar(QStringLiteral("SELECT ModuleName FROM XTModule WHERE ModuleNo = 'frmUserInfo'"))
                           .toString()));
    EXPECT_FALSE(hasHan(c().scalar(QStringLiteral("SELECT ModuleName FROM XTModuleE WHERE ModuleNo = 'frmUserInfo'"))
                            .toString()));
    for (const QString &name : column(QStringLiteral("SELECT ReportName FROM XTReport")))
        EXPECT_FALSE(hasHan(name)) << name.toStdString();
    expectTemplatesPrintInEnglish(c());
}

// Every English statement runs where its Chinese one does, with the same
// columns and rows, on the demonstration books; every English filter field is
// the Chinese one. Books of the Chinese template take the English rows.
TEST_F(EnglishAccountSet, EnglishStatementsRunLikeTheChineseOnesAndTemplateBooksTurnEnglish)
{
    // No guard is active, so the set is made by the Chinese edition, like books made from the
    // Chinese template.
    createAccountSchema(c());
    seedSystemRows(c());
    loadDemoData(c());
    QSqlQuery q = c().exec(QStringLiteral("SELECT z.DataNo, z.DataSql, e.DataSql FROM XTSqlData z "
                                          "LEFT JOIN XTSqlDataE e ON e.DataNo = z.DataNo ORDER BY z.DataNo"));
    // The statements are copied out and the query finished before the loop, so no open result is
    // left on the connection while they run.
    QList<std::array<QString, 3>> statements;
    while (q.next())
        statements.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    q.finish();
    int differing = 0;
    int ran = 0;
    for (const auto &[key, zh, en] : statements) {
        SCOPED_TRACE(key.toStdString());
        // The LEFT JOIN keeps a statement without an English partner; its text then comes back
        // empty and fails here instead of dropping out of the result.
        ASSERT_FALSE(en.isEmpty());
        // The same text would give the same outcome, so only statements with translated literals
        // are run.
        if (zh == en)
            continue;
        ++differing;
        const QString english = runStatement(c(), en);
        EXPECT_EQ(english, runStatement(c(), zh));
        if (english != QLatin1String("error"))
            ++ran;
        else
            qWarning("%s does not run", qPrintable(key));
    }
    EXPECT_GT(differing, 0);
    // More than nine tenths must run, in whole numbers: with 50 differing statements 50 * 9 / 10
    // is 45, so at least 46 are needed.
    EXPECT_GT(ran, differing * 9 / 10);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM XTFConditionE e WHERE NOT EXISTS (SELECT 1 FROM "
                                        "XTFCondition z WHERE z.ModuleNo = e.ModuleNo AND z.FieldsName = e.FieldsName)"))
                  .toInt(),
              0);

    // Books made from the (Chinese) template get the same English rows as a
    // set seeded by the English edition; the Chinese edition leaves them.
    const QString templates = QStringLiteral("SELECT ModuleNo, ReportName FROM XTReport ORDER BY ReportNo");
    // Taken before any rewriting, for two uses: the Chinese edition must leave the list as it is,
    // and the English one must keep the number of rows.
    const QStringList chinese = column(templates);
    EXPECT_EQ(writeEditionRows(c()), 0);
    EXPECT_EQ(column(templates), chinese);

    // Stays in force to the end of the test, so both calls of writeEditionRows below write English
    // rows.
    EditionGuard english(Edition::English);
    // Given a list of tables, the call rewrites only those; JBExpenseType is left out to prove it.
    EXPECT_GT(writeEditionRows(c(), {QStringLiteral("JBAccountDetail"), QStringLiteral("JBUser")}), 0);
    EXPECT_EQ(column(QStringLiteral("SELECT UserName FROM JBUser")), QStringList{QStringLiteral("Administrator")});
    EXPECT_EQ(column(QStringLiteral("SELECT AccSubjectName FROM JBAccountDetail ORDER BY AccSubjectNo")),
              (QStringList{QStringLiteral("Cash "), QStringLiteral("Bank Of China "), QStringLiteral("Retail Account")}));
    EXPECT_EQ(column(QStringLiteral("SELECT TypeName FROM JBExpenseType ORDER BY TypeNo")).first(),
              QStringLiteral("收入类 "));  // not named, not touched
    // Without a list the remaining tables follow, including the expense types and the report
    // templates.
    writeEditionRows(c());
    EXPECT_EQ(column(QStringLiteral("SELECT TypeName FROM JBExpenseType ORDER BY TypeNo")),
              (QStringList{QStringLiteral("Income "), QStringLiteral("Payout ")}));
    // The same template rows, each in English.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM XTReport")).first().toInt(), chinese.size());
    for (const QString &name : column(QStringLiteral("SELECT ReportName FROM XTReport")))
        EXPECT_FALSE(hasHan(name)) << name.toStdString();
}
