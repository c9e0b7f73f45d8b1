/*
 * Turns a spreadsheet file into a title row and equally wide data rows of text. ReadFirstSheet
 * picks one of three readers by the file's ending, the reader fills a grid of text rows, and
 * fillTable splits that grid into titles and rows. An xlsx is a zip of XML parts, so readXlsx goes
 * through ZipArchive from the workbook to its relationships, then to the shared strings and last
 * to the sheet, whose cells refer to those strings by index. FreeXL decodes xls files, while CSV
 * text is decoded and split here.
 */
#include "platform/spreadsheet/SpreadsheetReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zlib.h>

#include <cmath>

namespace tolvex {

namespace {

// Free functions have no translation context of their own, so it is fixed here; texts are looked
// up under this name and lose their translations when it changes.
QString tr(const char *text) { return QCoreApplication::translate("SpreadsheetReader", text); }

constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
// Limit for the unpacked size an entry declares, tested before the output buffer is allocated,
// since a small file can unpack to a very large part.
constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;
// Used by all three readers, title row included; a longer sheet is cut there and still counts as
// read.
constexpr int kMaxRows = 1048576;
// Also the first 0-based column that is dropped: XFD gives 24*676 + 6*26 + 4 - 1 = 16383 and is
// kept, XFE gives 16384 and is skipped.
constexpr int kMaxColumns = 16384;

quint16 le16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
// Built from single bytes, so the position need not be aligned and the host's byte order does not
// matter. The casts keep the shift by 24 unsigned. Callers check beforehand that the bytes exist.
quint32 le32(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }

// The members of a zip file, read from its central directory.
class ZipArchive
{
public:
    // Must succeed before has() or read() is used. A damaged directory gives false with the
    // entries indexed so far still in place, so the object is of no use then.
    bool open(const QByteArray &data, QString *error)
    {
        m_data = data;
        const int n = int(data.size());
        const auto *d = reinterpret_cast<const uchar *>(data.constData());
        int eocd = -1;
        // The end record has 22 fixed bytes and may carry a comment of up to 65535, so the search
        // runs backwards over just that span. In 1000 bytes without a comment it matches at once
        // at 978; below 22 bytes the loop does not run and the file is refused.
        for (int i = n - 22; i >= 0 && i >= n - 22 - 65535; --i) {
            if (le32(d + i) == 0x06054b50) {
                eocd = i;
                break;
            }
        }
        if (eocd < 0)
            return fail(error, tr("不是有效的 xlsx 文件"));
        const quint16 entries = le16(d + eocd + 10);
        const quint32 dirOffset = le32(d + eocd + 16);
        // 64 bits wide, so that adding lengths to a 32-bit offset cannot wrap around and slip past
        // the comparisons with n.
        qint64 p = dirOffset;
        for (int e = 0; e < entries; ++e) {
            if (p + 46 > n || le32(d + p) != 0x02014b50)
                return fail(error, tr("xlsx 文件的目录已损坏"));
            Entry en;
            en.method = le16(d + p + 10);
            en.compressed = le32(d + p + 20);
            en.size = le32(d + p + 24);
            const quint16 nameLen = le16(d + p + 28);
            const quint16 extraLen = le16(d + p + 30);
            const quint16 commentLen = le16(d + p + 32);
            en.localOffset = le32(d + p + 42);
            // The name is checked before it is read. Extra field and comment are only stepped
            // over, so a length that leads outside the data is noticed when the next header is
            // read.
            if (p + 46 + nameLen > n)
                return fail(error, tr("xlsx 文件的目录已损坏"));
            const QString name = QString::fromUtf8(data.constData() + p + 46, nameLen);
            // has() and read() lower the name they are given too, which makes look-ups ignore
            // case. Of two entries with the same name the later one replaces the earlier.
            m_entries.insert(name.toLower(), en);
            p += 46 + nameLen + extraLen + commentLen;
        }
        return true;
    }

    bool has(const QString &name) const { return m_entries.contains(name.toLower()); }

    // Unpacks one entry completely into memory. After a failure `out` may already have been
    // resized, so its content must not be used.
    bool read(const QString &name, QByteArray &out, QString *error) const
    {
        const auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.cend())
            return fail(error, tr("xlsx 文件缺少部件 %1").arg(name));
        const Entry &en = *it;
        const auto *d = reinterpret_cast<const uchar *>(m_data.constData());
        const qint64 n = m_data.size();
        const qint64 lo = en.localOffset;
        if (lo + 30 > n || le32(d + lo) != 0x04034b50)
            return fail(error, tr("xlsx 文件已损坏"));
        // The name and extra lengths are taken from the local header because its extra field can
        // differ from the directory's. For xl/workbook.xml at offset 0 without an extra field the
        // data starts at 30 + 15 + 0 = 45.
        const qint64 start = lo + 30 + le16(d + lo + 26) + le16(d + lo + 28);
        if (start + en.compressed > n || en.size > kMaxPartBytes)
            return fail(error, tr("xlsx 文件已损坏"));
        if (en.method == 0) {
            out = m_data.mid(start, en.compressed);
            return true;
        }
        if (en.method != 8)
            return fail(error, tr("xlsx 文件的压缩方式不受支持"));
        out.resize(qsizetype(en.size));
        z_stream z{};
        // Zip entries hold raw deflate data; the negative window size tells zlib to expect no
        // header or checksum around it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return fail(error, tr("xlsx 文件无法解压"));
        z.next_in = const_cast<Bytef *>(d + start);
        z.avail_in = uInt(en.compressed);
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        // Input and output are both complete, so one call has to reach the end of the stream. Data
        // that unpacks to more than the declared size runs out of room and does not get there;
        // data that unpacks to less is caught by comparing `produced`.
        const int rc = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        // Released before the result is judged, so that both outcomes free the inflate state.
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != en.size)
            return fail(error, tr("xlsx 文件无法解压"));
        return true;
    }

private:
    // Values as the central directory states them; read() compares them with the data before using
    // them.
    struct Entry
    {
        quint16 method = 0;
        quint32 compressed = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };
    static bool fail(QString *error, const QString &text)
    {
        if (error)
            *error = text;
        return false;
    }
    QByteArray m_data;
    QHash<QString, Entry> m_entries;
};

// "AB12" -> 27 (0-based column of the reference).
int columnOfReference(const QString &ref)
{
    // The letters are digits from 1 to 26 in base 26: A gives 1, B gives 1 * 26 + 2 = 28, the "1"
    // ends the loop, and 28 - 1 is 27.
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            col = col * 26 + (c.unicode() - 'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    // -1 also covers an empty reference; readXlsx then places the cell after the last one of its
    // row.
    return letters == 0 ? -1 : col - 1;
}

QString attribute(const QXmlStreamReader &x, const char *name)
{
    return x.attributes().value(QLatin1String(name)).toString();
}

// The bytes of a file no larger than the reader takes.
bool readWholeFile(const QString &file, QByteArray &bytes, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("无法打开文件 %1：%2").arg(file, f.errorString());
        return false;
    }
    if (f.size() > kMaxFileBytes) {
        if (error)
            *error = tr("文件 %1 太大").arg(file);
        return false;
    }
    bytes = f.readAll();
    return true;
}

// Consumes the grid. Padding comes before the titles are taken off, so titles and rows all end up
// with the same size: rows of 2, 3 and 1 cells become 3 each. A blank first row gives empty
// titles, and an empty grid is a success with an empty table.
bool fillTable(QList<QStringList> &grid, SheetTable &out)
{
    if (grid.isEmpty()) {
        out = SheetTable{};
        return true;
    }
    int width = 0;
    for (const QStringList &r : std::as_const(grid))
        width = std::max(width, int(r.size()));
    for (QStringList &r : grid)
        while (r.size() < width)
            r << QString();
    out.titles = grid.takeFirst();
    for (QString &t : out.titles)
        t = t.trimmed();
    out.rows = std::move(grid);
    return true;
}

bool readXlsx(const QString &file, SheetTable &out, QString *error)
{
    QByteArray bytes;
    if (!readWholeFile(file, bytes, error))
        return false;
    ZipArchive zip;
    if (!zip.open(bytes, error))
        return false;

    // The first sheet of the workbook and where it lives.
    QByteArray part;
    if (!zip.read(QStringLiteral("xl/workbook.xml"), part, error))
        return false;
    QString firstId;
    {
        QXmlStreamReader x(part);
        while (!x.atEnd() && firstId.isEmpty()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
                // name() leaves out the namespace prefix, so r:id matches here while sheetId does
                // not.
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        firstId = a.value().toString();
            }
        }
    }
    // Stays in use when the workbook names no id, has no relationships part, or lists no
    // relationship with that id.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!firstId.isEmpty() && zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        if (!zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), part, error))
            return false;
        QXmlStreamReader x(part);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
                && attribute(x, "Id") == firstId) {
                // A target is relative to xl/ unless it starts with a slash:
                // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml", and
                // "/xl/worksheets/sheet2.xml" only loses its slash, as entry names have none.
                QString target = attribute(x, "Target");
                if (target.startsWith(QLatin1Char('/')))
                    sheetPath = target.mid(1);
                else
                    sheetPath = QStringLiteral("xl/") + target;
                break;
            }
        }
    }

    // The part is optional; without it the list stays empty and cells of type "s" read as empty
    // texts.
    QStringList shared;
    if (zip.has(QStringLiteral("xl/sharedStrings.xml"))) {
        if (!zip.read(QStringLiteral("xl/sharedStrings.xml"), part, error))
            return false;
        QXmlStreamReader x(part);
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("si")) {
                    inSi = true;
                    current.clear();
                } else if (inSi && x.name() == QLatin1String("t")) {
                    // Formatted text is split into several runs with a "t" each, so the pieces are
                    // joined.
                    current += x.readElementText();
                } else if (inSi && x.name() == QLatin1String("rPh")) {
                    x.skipCurrentElement(); // phonetic hints are not part of the text
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("si")) {
                // An empty item is added as well, because cells address the list by position and a
                // gap would shift every later text.
                shared << current;
                inSi = false;
            }
        }
        if (x.hasError()) {
            if (error)
                *error = tr("文件 %1 的共享字符串已损坏").arg(file);
            return false;
        }
    }

    if (!zip.read(sheetPath, part, error))
        return false;
    QList<QStringList> grid;
    QXmlStreamReader x(part);
    QStringList row;
    int rowIndex = -1;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = attribute(x, "r").toInt(&ok);
            // Row numbers in the file start at 1; a row without one follows the row before it, the
            // first becoming 0.
            rowIndex = ok ? r - 1 : rowIndex + 1;
            if (rowIndex < 0 || rowIndex >= kMaxRows)
                break;
            row.clear();
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("row")) {
            // Blank rows may be left out of the file. When row 4 follows row 1, rowIndex is 3 and
            // the grid holds 1, so two empty rows go in first.
            while (grid.size() < rowIndex)
                grid << QStringList();
            if (rowIndex >= 0)
                grid << row;
        } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
            int col = columnOfReference(attribute(x, "r"));
            if (col < 0)
                col = int(row.size());
            if (col >= kMaxColumns)
                continue;
            const QString type = attribute(x, "t");
            QString value;
            // Reads up to the end of the cell. Only "v" and "t" are taken, so a formula's own text
            // is ignored and its stored result is used; inline texts may again come in several
            // runs.
            while (!x.atEnd()) {
                const auto ct = x.readNext();
                if (ct == QXmlStreamReader::EndElement && x.name() == QLatin1String("c"))
                    break;
                if (ct == QXmlStreamReader::StartElement) {
                    if (x.name() == QLatin1String("v"))
                        value = x.readElementText();
                    else if (x.name() == QLatin1String("t"))
                        value += x.readElementText();
                }
            }
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.toInt(&ok);
                value = ok && i >= 0 && i < shared.size() ? shared.at(i) : QString();
            } else if (type == QLatin1String("b")) {
                value = value == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
            }
            // Empty cells may be missing too, so the row is filled up to the column. A column that
            // was already filled takes the later value.
            while (row.size() < col)
                row << QString();
            if (row.size() == col)
                row << value;
            else
                row[col] = value;
        }
    }
    // A malformed or cut-off sheet also ends the loop; the check keeps the partial grid from being
    // passed on.
    if (x.hasError()) {
        if (error)
            *error = tr("文件 %1 的工作表已损坏").arg(file);
        return false;
    }
    return fillTable(grid, out);
}

// A double read by freexl as the text a spreadsheet shows for it.
QString numberText(double v)
{
    // The finite and range tests come first or alongside so that the cast to qint64 is defined.
    // Other values get 15 significant digits, which hides binary rounding: 0.30000000000000004
    // becomes "0.3".
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

bool readXls(const QString &file, SheetTable &out, QString *error)
{
    const void *handle = nullptr;
    const QByteArray path = QFile::encodeName(file);
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        if (error)
            *error = tr("无法读取 Excel 文件 %1").arg(file);
        return false;
    }
    // Closes the workbook on every return below.
    auto closer = qScopeGuard([&] { freexl_close(handle); });
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        if (error)
            *error = tr("无法读取 Excel 文件 %1 的第一个工作表").arg(file);
        return false;
    }
    if (rows > unsigned(kMaxRows))
        rows = kMaxRows;
    QList<QStringList> grid;
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            QString text;
            if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) {
                // The type tells which member of the value is set, so each case reads only its
                // own; other types leave the text empty but still take up their column.
                switch (cell.type) {
                case FREEXL_CELL_INT: text = QString::number(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberText(cell.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = QString::fromUtf8(cell.value.text_value); break;
                default: break;
                }
            }
            row << text;
        }
        grid << row;
    }
    return fillTable(grid, out);
}

bool readCsv(const QString &file, SheetTable &out, QString *error)
{
    QByteArray bytes;
    if (!readWholeFile(file, bytes, error))
        return false;
    // Stateless makes a sequence cut off at the end of the data count as an error, which then
    // leads to the GB18030 attempt.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // This codec is not available in every Qt build; Latin-1 is the last resort because it
        // accepts any byte.
        QStringDecoder gbk("GB18030");
        text = gbk.isValid() ? gbk.decode(bytes) : QString::fromLatin1(bytes);
    }
    // A mark left in the text would become part of the first title, and column() would not find
    // it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> grid;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Separators and line breaks inside quotes belong to the cell, and a doubled quote there
    // stands for one: "a ""b"", c" is the single cell a "b", c. A quote opens a quoted cell only
    // at its start; later in an unquoted cell it is ordinary text.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF counts as one line end; otherwise a blank row would follow each line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << cell;
            cell.clear();
            grid << row;
            row.clear();
            if (grid.size() >= kMaxRows)
                break;
        } else {
            cell += c;
        }
    }
    // Adds a last line that has no line end. After a closing line end both are empty and no extra
    // row appears.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        grid << row;
    }
    return fillTable(grid, out);
}

} // namespace

int SheetTable::column(const QString &title) const
{
    // Titles were trimmed by fillTable but the argument is not, so pass it without outer spaces.
    // Of equal titles the leftmost wins.
    for (int i = 0; i < titles.size(); ++i)
        if (titles.at(i).compare(title, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ReadFirstSheet(const QString &file, SheetTable &out, QString *error)
{
    // Cleared first, and the readers work on `t`, so after a failure the caller holds an empty
    // table rather than old or partial data.
    out = SheetTable{};
    const QString suffix = QFileInfo(file).suffix().toLower();
    SheetTable t;
    bool ok = false;
    if (suffix == QLatin1String("xlsx"))
        ok = readXlsx(file, t, error);
    else if (suffix == QLatin1String("xls"))
        ok = readXls(file, t, error);
    else if (suffix == QLatin1String("csv"))
        ok = readCsv(file, t, error);
    else if (error)
        *error = tr("不支持的文件类型：%1").arg(file);
    if (ok)
        out = std::move(t);
    return ok;
}

} // namespace tolvex
