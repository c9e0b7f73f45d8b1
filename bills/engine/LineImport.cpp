/*
 * Turns a spreadsheet or text file into values for bill lines. readSheet picks a reader by the
 * file's suffix; the readers fill the same kind of table, whose first row becomes the titles.
 * planImport finds its columns by those titles, checks the numbers and looks up the goods of each
 * row, and applyImportValues writes one planned row into the line data set. Goods that are not
 * found keep an empty goodsNo: missingGoodsRefusal lists them, and a line may carry a pending key
 * until createPendingGoods replaces it with a real number.
 */
#include "bills/engine/LineImport.h"

#include "bills/engine/BillValues.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <freexl.h>
#include <cerrno>
#include <iconv.h>
#include <zlib.h>

#include <cstring>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::LineImport", text); }

// ---------------------------------------------------------------------------
// A small reader of zip archives (stored and deflated entries).

quint32 u32(const QByteArray &b, qsizetype at)
{
    // An offset too near the end yields 0, which equals none of the record signatures ZipFile
    // tests for.
    if (at + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    // Zip numbers are little-endian: the bytes 50 4B 05 06 give 0x06054b50.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    if (at + 2 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Holds the whole archive in memory and indexes it by its central directory, so open() has to
// succeed before read() is of use. Names are lower-cased both when stored and when looked up,
// which makes the lookup ignore case.
class ZipFile
{
public:
    bool open(const QByteArray &data)
    {
        m_data = data;
        qsizetype eocd = -1;
        // The end record has 22 fixed bytes and then a comment of at most 65535, so searching
        // backwards over that range covers every place where it can start.
        for (qsizetype i = data.size() - 22; i >= 0 && i >= data.size() - 22 - 65535; --i) {
            if (u32(data, i) == 0x06054b50) {
                eocd = i;
                break;
            }
        }
        if (eocd < 0)
            return false;
        const int entries = u16(data, eocd + 10);
        qsizetype at = u32(data, eocd + 16);
        for (int e = 0; e < entries; ++e) {
            if (u32(data, at) != 0x02014b50)
                return false;
            Entry entry;
            entry.method = u16(data, at + 10);
            // The sizes come from the central directory because a local header may hold zeros when
            // the writer only learned them after the data.
            entry.compressed = u32(data, at + 20);
            entry.size = u32(data, at + 24);
            const int nameLen = u16(data, at + 28);
            const int extraLen = u16(data, at + 30);
            const int commentLen = u16(data, at + 32);
            entry.local = u32(data, at + 42);
            const QString name = QString::fromUtf8(data.mid(at + 46, nameLen));
            m_entries.insert(name.toLower(), entry);
            // A directory record is 46 fixed bytes followed by name, extra field and comment; all
            // three lengths are needed to land on the next record.
            at += 46 + nameLen + extraLen + commentLen;
        }
        return true;
    }

    std::optional<QByteArray> read(const QString &name) const
    {
        auto it = m_entries.find(name.toLower());
        if (it == m_entries.end())
            return std::nullopt;
        const Entry &e = *it;
        if (u32(m_data, e.local) != 0x04034b50)
            return std::nullopt;
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the directory's. The data follows these two and the 30 fixed
        // bytes.
        const qsizetype start = e.local + 30 + u16(m_data, e.local + 26) + u16(m_data, e.local + 28);
        const QByteArray raw = m_data.mid(start, e.compressed);
        if (e.method == 0)
            return raw;
        if (e.method != 8)
            return std::nullopt;
        QByteArray out(qsizetype(e.size), Qt::Uninitialized);
        z_stream z;
        std::memset(&z, 0, sizeof z);
        // Negative window bits select raw deflate: zip entries carry no zlib header or checksum
        // trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        z.avail_in = uInt(raw.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        // The output buffer has the size the directory states, so the whole entry must fit in one
        // call. Data that needs more room, or is cut short, does not reach Z_STREAM_END and is
        // refused.
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END)
            return std::nullopt;
        return out;
    }

private:
    struct Entry
    {
        int method = 0;
        quint32 compressed = 0;
        quint32 size = 0;
        quint32 local = 0;
    };
    QByteArray m_data;
    QHash<QString, Entry> m_entries;
};

// Column number of a cell reference ("C7" -> 2).
int columnOf(const QString &ref)
{
    int col = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        // Letters count as base-26 digits from A = 1 to Z = 26: "AB12" gives 1 * 26 + 2 = 28, and
        // the final subtraction makes it the zero-based column 27.
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

QVariant numberOrText(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    if (ok) {
        if (auto d = Decimal::parse(text))
            return d->toVariant();
    }
    return text;
}

bool readXlsx(const QString &fileName, QList<QVariantList> &table, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    ZipFile zip;
    if (!zip.open(f.readAll())) {
        *error = tr("不是有效的表格文件：%1").arg(fileName);
        return false;
    }
    // The first sheet by position: workbook.xml's first <sheet>, through its relation.
    QString relId;
    if (auto wb = zip.read(QStringLiteral("xl/workbook.xml"))) {
        QXmlStreamReader x(*wb);
        while (x.readNextStartElement() || !x.atEnd()) {
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                // name() is the attribute's name without its prefix, so this matches r:id but not
                // sheetId.
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        relId = a.value().toString();
                break;
            }
            if (!x.isStartElement())
                x.readNext();
        }
    }
    // This path stays in use when the workbook or its relations cannot be read or do not lead to a
    // sheet.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!relId.isEmpty()) {
        if (auto rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
            QXmlStreamReader x(*rels);
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("Relationship")
                    && x.attributes().value(QStringLiteral("Id")) == relId) {
                    QString target = x.attributes().value(QStringLiteral("Target")).toString();
                    // A leading slash means the path starts at the archive's root; otherwise it is
                    // relative to xl/, so "worksheets/sheet2.xml" becomes
                    // "xl/worksheets/sheet2.xml".
                    if (target.startsWith(QLatin1Char('/')))
                        sheetPath = target.mid(1);
                    else
                        sheetPath = QStringLiteral("xl/") + target;
                    break;
                }
            }
        }
    }
    // Cells refer to shared texts by position, so each si element must add exactly one entry, even
    // an empty one.
    QStringList shared;
    if (auto ss = zip.read(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*ss);
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // Formatted text is split into several t elements within one si; they are joined
                // here until the si closes.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                shared << current;
                inSi = false;
            }
        }
    }
    auto sheet = zip.read(sheetPath);
    if (!sheet) {
        *error = tr("表格文件中没有工作表：%1").arg(fileName);
        return false;
    }
    QXmlStreamReader x(*sheet);
    QVariantList row;
    bool inRow = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            inRow = true;
            row.clear();
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            table << row;
            inRow = false;
        } else if (inRow && x.isStartElement() && x.name() == QLatin1String("c")) {
            const QString ref = x.attributes().value(QStringLiteral("r")).toString();
            const QString type = x.attributes().value(QStringLiteral("t")).toString();
            QString value;
            QString inlineText;
            // readElementText() stops at the end tag of v or t, so the loop still meets the end of
            // c. The atEnd() test ends it when the XML breaks off inside a cell.
            while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("v"))
                    value = x.readElementText();
                else if (x.isStartElement() && x.name() == QLatin1String("t"))
                    inlineText += x.readElementText();
            }
            const int col = ref.isEmpty() ? row.size() : columnOf(ref);
            // Empty cells may be left out of the XML, so the gap is filled with nulls to keep
            // later cells under their titles: after A1, a cell C1 first adds one null for column
            // B.
            while (row.size() < col)
                row << QVariant();
            QVariant cell;
            // For type "s" the value is an index into the shared texts; an index beyond the list
            // gives an empty string.
            if (type == QLatin1String("s"))
                cell = shared.value(value.toInt());
            else if (type == QLatin1String("inlineStr"))
                cell = inlineText;
            else if (type == QLatin1String("str") || type == QLatin1String("b"))
                cell = value;
            else if (!value.isEmpty())
                cell = numberOrText(value);
            if (col < row.size())
                row[col] = cell;
            else
                row << cell;
        }
    }
    // An XML error also ends the loop above, so it has to be asked for here. The rows gathered
    // until then do no harm, because readSheet drops the table when a reader fails.
    if (x.hasError()) {
        *error = x.errorString();
        return false;
    }
    return true;
}

bool readXls(const QString &fileName, QList<QVariantList> &table, QString *error)
{
    const void *handle = nullptr;
    const QByteArray path = QFile::encodeName(fileName);
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        *error = tr("不是有效的表格文件：%1").arg(fileName);
        return false;
    }
    // Closes the workbook on every return from here on, the early error returns included.
    struct Closer
    {
        const void *h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
        *error = tr("表格文件中没有工作表：%1").arg(fileName);
        return false;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        *error = tr("表格文件中没有工作表：%1").arg(fileName);
        return false;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                row << QVariant();
                continue;
            }
            switch (v.type) {
            // Integers go through Decimal as well, so that whole and fractional numbers reach the
            // table in the same form.
            case FREEXL_CELL_INT: row << Decimal(qint64(v.value.int_value)).toVariant(); break;
            case FREEXL_CELL_DOUBLE: {
                const auto d = Decimal::fromDouble(v.value.double_value);
                // A double that Decimal cannot represent is passed on as it is.
                row << (d ? d->toVariant() : QVariant(v.value.double_value));
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: row << QString::fromUtf8(v.value.text_value); break;
            // The library delivers dates and times as formatted text, so they are taken over like
            // other texts.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: row << QString::fromUtf8(v.value.text_value); break;
            default: row << QVariant(); break;
            }
        }
        table << row;
    }
    return true;
}

QString fromGbk(const QByteArray &bytes)
{
    bool ok = false;
    // GB18030 contains GBK, so it decodes both. ok turns false only when iconv does not offer the
    // conversion; undecodable bytes leave it true and come back as '?'.
    const QByteArray utf8 = recodeText(bytes, "GB18030", "UTF-8", &ok);
    return ok ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(bytes);
}

// `unclosed` is set when the line ends inside a quoted cell.
QList<QString> splitCsvLine(const QString &line, QChar sep, bool *unclosed)
{
    QList<QString> cells;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one character: "a""b" in the file gives
                // the cell a"b. The extra ++i steps over the second one.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == sep) {
            cells << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last cell has no separator after it, so it is added here; even an empty line therefore
    // gives one empty cell.
    cells << cur;
    *unclosed = quoted;
    return cells;
}

bool readCsv(const QString &fileName, QList<QVariantList> &table, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    // UTF-8 (with or without its mark), else GBK; each line is decoded on its
    // own, so that a file whose lines mix the two is refused naming the first
    // line that differs instead of turning into other characters.
    enum class LineCode { Ascii, Utf8, Gbk };
    LineCode fileCode = LineCode::Ascii;
    int fileCodeLine = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.mid(3);
        fileCode = LineCode::Utf8;
        fileCodeLine = 1;
    }
    QList<QPair<int, QString>> lines; // file line number, text
    int lineNo = 0;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        const QByteArray raw = bytes.mid(start, end - start);
        // Blank lines are counted before they are skipped, so the numbers in error messages match
        // the file.
        ++lineNo;
        // CR LF is one line end; without this step the LF would count as a further, empty line.
        if (end + 1 < bytes.size() && bytes.at(end) == '\r' && bytes.at(end + 1) == '\n')
            ++end;
        start = end + 1;
        if (raw.isEmpty())
            continue;
        LineCode code = LineCode::Ascii;
        for (const char c : raw)
            if (uchar(c) >= 0x80) {
                code = LineCode::Utf8;
                break;
            }
        QString text;
        if (code == LineCode::Ascii) {
            text = QString::fromLatin1(raw);
        } else {
            // Stateless decoding treats a sequence cut off at the line's end as an error instead
            // of holding it back for more input, so the GBK test below sees it.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(raw);
            if (utf8.hasError()) {
                code = LineCode::Gbk;
                text = fromGbk(raw);
            }
            if (fileCode == LineCode::Ascii) {
                fileCode = code;
                fileCodeLine = lineNo;
            } else if (code != fileCode) {
                *error = tr("第%1行的文字编码与第%2行不同（UTF-8 与 GBK 混在一个文件里），不能导入！请把文件存成一种编码后再导入。")
                             .arg(lineNo)
                             .arg(fileCodeLine);
                return false;
            }
        }
        lines.append({lineNo, text});
    }
    // Only the first non-blank line, normally the titles, decides the separator. Tabs must
    // outnumber commas; a tie, such as a single column with neither, goes to the comma.
    const QChar sep = !lines.isEmpty() && lines.first().second.count(QLatin1Char('\t')) > lines.first().second.count(QLatin1Char(','))
                          ? QLatin1Char('\t')
                          : QLatin1Char(',');
    for (const auto &[number, line] : lines) {
        QVariantList row;
        bool unclosed = false;
        const QList<QString> cells = splitCsvLine(line, sep, &unclosed);
        // Lines are split before quotes are looked at, so a quoted cell cannot run over a line
        // break; such a file is refused here.
        if (unclosed) {
            *error = tr("第%1行的引号没有闭合，不能导入！").arg(number);
            return false;
        }
        for (const QString &cell : cells)
            row << (cell.isEmpty() ? QVariant() : numberOrText(cell.trimmed()));
        table << row;
    }
    return true;
}

// An empty cell gives no number; `unreadable` is set for a cell that holds
// something else than a number the books can store ("1,5", NaN, 1e30).
std::optional<Decimal> numberCell(const QVariant &v, bool *unreadable)
{
    *unreadable = false;
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    // Amounts are stored with 18 digits, four of them after the point.
    static const Decimal limit = *Decimal::parse("100000000000000");
    // 18 digits less four decimals leave 14 before the point, so the limit is 10^14:
    // 99999999999999.9999 passes, 100000000000000 does not. The sign does not matter.
    if (!ok || !(d.abs() < limit)) {
        *unreadable = true;
        return std::nullopt;
    }
    return d;
}

} // namespace

// The comparison ignores case and outer spaces. Of two equal titles the leftmost wins, and -1
// stands for a missing column.
int SheetRows::column(const QString &title) const
{
    for (int i = 0; i < titles.size(); ++i)
        if (titles.at(i).trimmed().compare(title, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray recodeText(const QByteArray &bytes, const char *from, const char *to, bool *ok)
{
    iconv_t cd = iconv_open(to, from);
    if (ok)
        *ok = cd != iconv_t(-1);
    if (cd == iconv_t(-1))
        return {};
    QByteArray in = bytes;
    QByteArray out;
    char buffer[4096];
    char *ip = in.data();
    size_t il = size_t(in.size());
    while (il > 0) {
        char *op = buffer;
        size_t ol = sizeof buffer;
        // iconv moves ip and il past what it consumed. A full buffer ends the call with E2BIG,
        // which is no fault of the input: the piece is appended and the next pass goes on from
        // there.
        const size_t r = iconv(cd, &ip, &il, &op, &ol);
        out.append(buffer, qsizetype(op - buffer));
        if (r == size_t(-1) && errno != E2BIG) {
            // A byte the encoding does not know becomes '?'; the rest is read on.
            out.append('?');
            ++ip;
            --il;
        }
    }
    iconv_close(cd);
    return out;
}

bool readSheet(const QString &fileName, SheetRows &sheet, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    // Cleared first, so that a failed read does not leave the rows of an earlier file behind.
    sheet = SheetRows{};
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    QList<QVariantList> table;
    bool ok = false;
    // Any suffix other than xlsx and xls is read as delimited text.
    if (suffix == QLatin1String("xlsx"))
        ok = readXlsx(fileName, table, error);
    else if (suffix == QLatin1String("xls"))
        ok = readXls(fileName, table, error);
    else
        ok = readCsv(fileName, table, error);
    if (!ok)
        return false;
    // An empty file counts as read, but without titles; planImport then refuses it because the
    // code column is missing.
    if (table.isEmpty())
        return true;
    for (const QVariant &t : table.first())
        sheet.titles << t.toString().trimmed();
    sheet.rows = table.mid(1);
    return true;
}

ImportPlan planImport(Connection &conn, const SheetRows &sheet, const QString &moduleNo, bool english, QString *error)
{
    // An empty plan is returned both for a refusal and for a sheet without usable rows; the text
    // in error tells the two apart.
    ImportPlan plan;
    // Just one language's titles are looked for: with english set, a sheet with Chinese titles has
    // no code column and is refused.
    auto title = [english](const char *zh, const char *en) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(zh);
    };
    const int code = sheet.column(title("商品编号", "Code"));
    if (code < 0) {
        if (error)
            *error = tr("表中没有“%1”列！").arg(title("商品编号", "Code"));
        return plan;
    }
    // For this module the checked quantity and memo columns are required, and quantity, price,
    // discount and tax rate are not read at all.
    const bool count = moduleNo.compare(QLatin1String("frmCKCheck"), Qt::CaseInsensitive) == 0;
    const QString total = title("合计", "Total");
    const int name = sheet.column(title("商品名称", "Name"));
    const int unit = sheet.column(title("基本单位", "Basic Unit"));
    const int model = sheet.column(title("规格", "Model"));
    const int qty = sheet.column(title("数量", "Quantity"));
    const int price = sheet.column(title("单价", "Price"));
    const int discount = sheet.column(title("折扣", "Discount"));
    const int tax = sheet.column(title("税率", "Tax Rate"));
    const int memo = sheet.column(title("备注", "Memo"));
    const int real = sheet.column(title("盘点数量", "Check Quantity"));
    // The English edition's price columns count as the price too, after "Price".
    const int salePrice = english ? sheet.column(QStringLiteral("Selling Price")) : -1;
    const int buyPrice = english ? sheet.column(QStringLiteral("Purchase Price")) : -1;
    if (count && (real < 0 || memo < 0)) {
        if (error)
            *error = tr("表中没有“%1”列！").arg(real < 0 ? title("盘点数量", "Check Quantity") : title("备注", "Memo"));
        return plan;
    }
    // Gives a null value both for a column the sheet lacks (-1) and for a row shorter than the
    // title row.
    auto cell = [](const QVariantList &row, int c) { return c >= 0 && c < row.size() ? row.at(c) : QVariant(); };
    // A number that cannot be read stops the import, naming the row, the
    // column's title and the value: a line must not lose its quantity or
    // price without a word.
    QString refusal;
    // The titles are row 1, so the first data row becomes 2. The count goes up before any row is
    // skipped, which keeps it in step with sheet.rows.
    int sheetRow = 1;
    auto number = [&](const QVariantList &row, int c) -> std::optional<Decimal> {
        bool unreadable = false;
        const std::optional<Decimal> d = numberCell(cell(row, c), &unreadable);
        // Only the first unreadable cell of a row is reported; later ones do not overwrite the
        // message.
        if (unreadable && refusal.isEmpty())
            refusal = tr("第%1行“%2”列的值“%3”不是有效的数字！")
                          .arg(sheetRow)
                          .arg(sheet.titles.value(c), cell(row, c).toString());
        return d;
    };
    for (const QVariantList &row : sheet.rows) {
        ++sheetRow;
        const QString goodsCode = cell(row, code).toString().trimmed();
        // Rows without a code are skipped before their numbers are read, as is a totals row with
        // its label in the code column, so their contents cannot cause a refusal.
        if (goodsCode.isEmpty() || goodsCode == total)
            continue;
        ImportRow r;
        r.sheetRow = sheetRow;
        r.goodsCode = goodsCode;
        r.goodsName = cell(row, name).toString().trimmed();
        r.baseUnit = cell(row, unit).toString().trimmed();
        r.model = cell(row, model).toString().trimmed();
        if (count) {
            r.realQuantity = number(row, real);
        } else {
            r.quantity = number(row, qty);
            r.price = number(row, price);
            // A later column replaces an earlier one when its cell holds a number: Price 10,
            // Selling Price 12 and an empty Purchase Price give 12. Outside the English edition
            // both indexes are -1 and Price stands.
            for (int c : {salePrice, buyPrice})
                if (auto p = number(row, c))
                    r.price = p;
            r.discount = number(row, discount);
            r.taxRate = number(row, tax);
        }
        // One bad number drops the rows planned so far too, so an import is taken whole or not at
        // all.
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return ImportPlan{};
        }
        // Without a memo column the value stays unset and applyImportValues leaves the line's memo
        // alone; an empty cell under the title is written as empty text.
        if (memo >= 0)
            r.memo = cell(row, memo);
        r.goodsNo = conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = :c"),
                                {{QStringLiteral("c"), goodsCode}})
                        .toString();
        plan.rows << r;
    }
    return plan;
}

QString missingGoodsRefusal(const ImportPlan &plan)
{
    QStringList rows;
    for (const ImportRow &r : plan.rows)
        if (r.goodsNo.isEmpty())
            rows << tr("第%1行“%2”").arg(r.sheetRow).arg(r.goodsCode);
    // An empty result means every planned row has its goods.
    if (rows.isEmpty())
        return {};
    return tr("以下行的商品不存在，你没有新增商品的权限，不能导入：") + QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
}

void applyImportValues(DataSet &lines, const ImportRow &row, const QString &moduleNo,
                       const std::function<void(const QString &field)> &calc)
{
    auto setNumber = [&](const char *field, const std::optional<Decimal> &v) {
        const QString f = QString::fromLatin1(field);
        // A value the sheet did not give leaves what the line already holds, and calc is not
        // called for it.
        if (!v || !lines.hasField(f))
            return;
        {
            // The inner block ends the suspension before calc runs, so it covers nothing but this
            // one write.
            DataSet::ChangeHandlerSuspender still(lines, {f});
            lines.setValue(f, v->toVariant());
        }
        if (calc)
            calc(f);
    };
    if (moduleNo.compare(QLatin1String("frmCKCheck"), Qt::CaseInsensitive) == 0) {
        setNumber("RealQuantity", row.realQuantity);
    } else {
        // The order matters to calc, which runs after each write: when it is called for Price, the
        // new quantity is already in the line, but discount and tax rate are not.
        setNumber("Quantity", row.quantity);
        setNumber("Price", row.price);
        setNumber("Discount", row.discount);
        setNumber("TaxRate", row.taxRate);
    }
    if (row.memo && lines.hasField(QStringLiteral("Memo")))
        lines.setValue(QStringLiteral("Memo"), row.memo->toString());
}

// The prefix marks a goods code standing in for a number not yet assigned. createPendingGoods
// builds its lookup keys with this same function, so the form must change in one place only.
QString pendingGoodsKey(const QString &goodsCode) { return QStringLiteral("?") + goodsCode; }

bool isPendingGoodsKey(const QString &goodsNo) { return goodsNo.startsWith(QLatin1Char('?')); }

void createPendingGoods(Connection &conn, const QList<NewGoods> &goods, DataSet &lines)
{
    QHash<QString, QString> keys;
    for (const NewGoods &g : goods) {
        const QString existing = conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = :c"),
                                             {{QStringLiteral("c"), g.goodsCode}})
                                     .toString();
        // The code may exist by now, for instance when it occurs twice in the list: the second
        // pass finds the row inserted by the first and reuses its number.
        if (!existing.isEmpty()) {
            keys.insert(pendingGoodsKey(g.goodsCode), existing);
            continue;
        }
        const QString no = GetNewTableNo(conn, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), 6);
        conn.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, StopFlag, "
                                 "DiscountFlag, CombineFlag, StoreFlag) VALUES (:n, :c, :name, :u, :m, 0, 0, 0, 0)"),
                  {{QStringLiteral("n"), no},
                   {QStringLiteral("c"), g.goodsCode},
                   {QStringLiteral("name"), g.goodsName},
                   {QStringLiteral("u"), g.baseUnit},
                   {QStringLiteral("m"), g.model}});
        keys.insert(pendingGoodsKey(g.goodsCode), no);
    }
    const int f = lines.fieldIndex(QStringLiteral("GoodsNo"));
    if (f < 0)
        return;
    // The key is only swapped for the real number, so change handlers are held off for the whole
    // loop.
    DataSet::ChangeHandlerSuspender still(lines);
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString key = lines.valueAt(row, f).toString();
        // Lines whose GoodsNo is not one of the pending keys are left untouched. setValue works on
        // the current row, hence the move before it.
        if (keys.contains(key)) {
            lines.moveToRow(row);
            lines.setValue(f, keys.value(key));
        }
    }
    lines.checkBrowseMode();
}

} // namespace tolvex::bills
