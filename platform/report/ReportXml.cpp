/*
 * Converts a ReportTemplate to XML and back, for byte arrays and for files. Reading passes through
 * stages that stop at the first failure: size and first-byte checks, a raw count of elements and
 * attributes, a walk over the elements with one Attrs for each, and a check of names across the
 * whole template. Reader and its Attrs share one error string in which the first message stands,
 * and the caller's template is assigned only when every stage has passed. Element and attribute
 * names are literals in both the writing and the reading half, so a change in one needs the same
 * change in the other.
 */
#include "platform/report/ReportXml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace tolvex {

namespace {

// Written on the root element. read() accepts 1 up to this value and refuses a higher one, so
// raising it makes a program that still holds the old value refuse newly saved files.
constexpr int kFormatVersion = 1;
constexpr int kMaxBands = 500;
constexpr int kMaxObjects = 20000;
constexpr int kMaxVariables = 1000;
// Default limit of Attrs::text, in UTF-16 units. The title and a variable's value are allowed five
// times as much, 1000.
constexpr int kMaxNameLength = 200;
// Bounds the content of text and bar code objects and also the groupExpression attribute of a
// band.
constexpr int kMaxTextLength = 100000;
// 16777216 bytes of decoded PNG; readObject turns this into a limit on the Base64 text, so an
// oversized picture is refused before it is decoded.
constexpr int kMaxPictureBytes = 16 * 1024 * 1024;
constexpr int kMaxPictureSide = 10000;
// Bounds sizes, margins and positions alike; object x and y may also be negative, down to -5000.
constexpr double kMaxLengthMm = 5000.0;
// Counted before the XML parser sees the file: its check for repeated
// attributes takes time that grows with the square of an element's
// attributes, so an element's attributes and the whole file's are capped.
constexpr int kMaxElements = kMaxBands + kMaxObjects + kMaxVariables + 16;
// The fullest element written here is a text object with 19 attributes: five common ones, two for
// the font, ten for text appearance and two for the line.
constexpr int kMaxAttributesPerElement = 64;
constexpr qint64 kMaxAttributes = 150000;

// The free functions and helper classes here have no QObject to translate through, so the context
// is given by hand. Translations are looked up under exactly this context name.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::Report", text);
}

// Gives the shortest decimal text that reads back as the same double, so 0.2 is written as "0.2"
// and repeated saving and loading does not shift a length.
QString num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// An invalid colour becomes an empty string, which Attrs::color turns back into an invalid one.
// Opaque red gives "#ff0000"; with alpha 128 it gives "#80ff0000", alpha first.
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// XML 1.0 cannot carry most control characters; they are dropped on writing.
QString xmlSafe(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // Works on UTF-16 units, so a character outside the basic plane passes as its two surrogates.
    // Tab, line feed and carriage return are the control characters below 0x20 that XML allows.
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        out.append(c);
    }
    return out;
}

// Both overloads must return exactly the words readObject compares with; a word it does not know
// makes the whole file unreadable.
QString alignName(HAlign a)
{
    switch (a) {
    case HAlign::Left: return QStringLiteral("left");
    case HAlign::Center: return QStringLiteral("center");
    case HAlign::Right: return QStringLiteral("right");
    }
    return {};
}

QString alignName(VAlign a)
{
    switch (a) {
    case VAlign::Top: return QStringLiteral("top");
    case VAlign::Center: return QStringLiteral("center");
    case VAlign::Bottom: return QStringLiteral("bottom");
    }
    return {};
}

// One letter for each side set, in fixed order: FrameLeft | FrameRight is 5 and gives "lr",
// FrameAll gives "ltrb", and no frame gives an empty string. readObject accepts the letters in any
// order.
QString frameName(int frame)
{
    QString s;
    if (frame & FrameLeft) s += QLatin1Char('l');
    if (frame & FrameTop) s += QLatin1Char('t');
    if (frame & FrameRight) s += QLatin1Char('r');
    if (frame & FrameBottom) s += QLatin1Char('b');
    return s;
}

// The spelling, including upper and lower case, is what readPage compares with.
QString paperName(PaperSize p)
{
    switch (p) {
    case PaperSize::A4: return QStringLiteral("A4");
    case PaperSize::A5: return QStringLiteral("A5");
    case PaperSize::Custom: return QStringLiteral("custom");
    }
    return {};
}

// Writes just the attributes that belong to the object's kind. readObject asks for the same set
// for each kind, and Attrs::finish refuses the rest, so an attribute added here for one kind must
// be read there for that kind.
void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    w.writeStartElement(objectKindName(o.kind));
    w.writeAttribute(QStringLiteral("name"), xmlSafe(o.name));
    w.writeAttribute(QStringLiteral("x"), num(o.geometry.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.geometry.y()));
    w.writeAttribute(QStringLiteral("width"), num(o.geometry.width()));
    w.writeAttribute(QStringLiteral("height"), num(o.geometry.height()));
    const bool hasText = o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode;
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode) {
        w.writeAttribute(QStringLiteral("font"), xmlSafe(o.fontFamily));
        w.writeAttribute(QStringLiteral("size"), num(o.fontSize));
    }
    if (o.kind == ObjectKind::Text) {
        w.writeAttribute(QStringLiteral("bold"), o.bold ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("italic"), o.italic ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("underline"), o.underline ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("halign"), alignName(o.hAlign));
        w.writeAttribute(QStringLiteral("valign"), alignName(o.vAlign));
        w.writeAttribute(QStringLiteral("wrap"), o.wordWrap ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("autoHeight"), o.autoHeight ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("color"), colorText(o.textColor));
        w.writeAttribute(QStringLiteral("fill"), colorText(o.fillColor));
        w.writeAttribute(QStringLiteral("frame"), frameName(o.frame));
    }
    if (o.kind == ObjectKind::Rectangle)
        w.writeAttribute(QStringLiteral("fill"), colorText(o.fillColor));
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Line || o.kind == ObjectKind::Rectangle) {
        w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidthMm));
        w.writeAttribute(QStringLiteral("lineColor"), colorText(o.lineColor));
    }
    if (o.kind == ObjectKind::Picture)
        w.writeAttribute(QStringLiteral("keepAspect"), o.keepAspect ? QStringLiteral("1") : QStringLiteral("0"));
    if (o.kind == ObjectKind::Barcode) {
        w.writeAttribute(QStringLiteral("type"), barcodeTypeName(o.barcodeType));
        w.writeAttribute(QStringLiteral("showText"), o.showBarcodeText ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // All attributes must be written before this point, because writing characters closes the
    // start tag. Lines and rectangles get no content, as readObject expects them to be empty.
    if (hasText)
        w.writeCharacters(xmlSafe(o.text));
    else if (o.kind == ObjectKind::Picture)
        w.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
    w.writeEndElement();
}

// Reads the attributes of one element and remembers which were used, so
// that an attribute the format does not know is refused.
class Attrs
{
public:
    // Must be built while the reader stands on the start element, since the attributes and the
    // element name are taken from that token. The attributes are a copy and stay usable after the
    // reader moves on.
    Attrs(const QXmlStreamReader &r, QString *error) : m_attrs(r.attributes()), m_error(error), m_element(r.name().toString()) {}

    bool failed() const { return !m_error->isEmpty(); }

    // A value that is too long records an error but is still returned, so callers go on and check
    // the shared error later.
    QString text(const char *name, const QString &def = {}, int maxLength = kMaxNameLength)
    {
        const QString n = QString::fromLatin1(name);
        // Marked as used even when the attribute is absent; finish() needs only the set of names
        // the format knows for this element.
        m_used.insert(n);
        if (!m_attrs.hasAttribute(n))
            return def;
        QString v = m_attrs.value(n).toString();
        if (v.size() > maxLength)
            fail(tr("属性 %1 过长").arg(n));
        return v;
    }

    double number(const char *name, double def, double min, double max)
    {
        const QString n = QString::fromLatin1(name);
        m_used.insert(n);
        if (!m_attrs.hasAttribute(n))
            return def;
        bool ok = false;
        const double v = m_attrs.value(n).toDouble(&ok);
        // The isfinite test is needed besides the range test: a NaN compares false with both
        // bounds and would otherwise pass as in range.
        if (!ok || !std::isfinite(v) || v < min || v > max) {
            fail(tr("属性 %1 的数值“%2”无效或超出范围（%3 至 %4）")
                     .arg(n, m_attrs.value(n).toString().left(40), num(min), num(max)));
            return def;
        }
        return v;
    }

    bool flag(const char *name, bool def)
    {
        const QString n = QString::fromLatin1(name);
        m_used.insert(n);
        if (!m_attrs.hasAttribute(n))
            return def;
        // Strict on purpose of the format: "true", "yes" or an empty value is an error, not a
        // default.
        const auto v = m_attrs.value(n);
        if (v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("0"))
            return false;
        fail(tr("属性 %1 只能是 0 或 1").arg(n));
        return def;
    }

    QColor color(const char *name, const QColor &def)
    {
        // An absent attribute takes the default through the same text form, so both cases share
        // the parsing below. The limit of 9 is "#" plus eight hex digits.
        const QString v = text(name, colorText(def), 9);
        // An attribute that is present but empty means no colour, which is how a transparent fill
        // is stored; it does not fall back to the default.
        if (v.isEmpty())
            return {};
        static const QRegularExpression re(QStringLiteral("^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
        if (!re.match(v).hasMatch()) {
            fail(tr("属性 %1 的颜色“%2”无效").arg(QString::fromLatin1(name), v));
            return def;
        }
        return QColor(v);
    }

    // Refuses attributes that were not asked for.
    void finish()
    {
        if (failed())
            return;
        for (const QXmlStreamAttribute &a : m_attrs) {
            if (!a.namespaceUri().isEmpty() || !m_used.contains(a.qualifiedName().toString())) {
                fail(tr("元素 <%1> 不认识属性 %2").arg(m_element, a.qualifiedName().toString().left(60)));
                return;
            }
        }
    }

    // The first message is kept. Later ones often just follow from the first failure, and callers
    // may continue for a while after it.
    void fail(const QString &message)
    {
        if (m_error->isEmpty())
            *m_error = message;
    }

private:
    QXmlStreamAttributes m_attrs;
    // Points at Reader::m_error, so a failure here also stops the Reader's loops; the Reader must
    // outlive this object.
    QString *m_error;
    QString m_element;
    QSet<QString> m_used;
};

// Counts elements and attributes in one pass over the bytes (quoted values,
// comments, CDATA and processing instructions skipped) and refuses a file
// beyond the caps before it is parsed.
bool withinCounts(const QByteArray &data, QString *error)
{
    const char *p = data.constData();
    const qsizetype n = data.size();
    const QByteArrayView view(data);
    qint64 elements = 0;
    qint64 attributes = 0;
    // Returns the position just after the terminator, or the end of the data when there is none,
    // which ends the outer loop.
    const auto skipPast = [&](qsizetype from, const char *end) {
        const qsizetype at = data.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    for (qsizetype i = 0; i < n;) {
        if (p[i] != '<') {
            const qsizetype next = data.indexOf('<', i);
            i = next < 0 ? n : next;
            continue;
        }
        // Comments, CDATA sections and processing instructions are skipped whole before the tag
        // scan, because they may contain "<", "=" or an unpaired quote that would upset the
        // counts.
        if (view.sliced(i).startsWith("<!--")) {
            i = skipPast(i + 4, "-->");
            continue;
        }
        if (view.sliced(i).startsWith("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
            continue;
        }
        if (i + 1 < n && p[i + 1] == '?') {
            i = skipPast(i + 2, "?>");
            continue;
        }
        // End tags and declarations beginning with "<!" are not counted as elements, but they
        // still go through the scan below to find their closing ">".
        const bool startTag = i + 1 < n && p[i + 1] != '/' && p[i + 1] != '!';
        if (startTag && ++elements > kMaxElements) {
            *error = tr("报表模板中的元素过多（最多 %1 个）").arg(kMaxElements);
            return false;
        }
        int inElement = 0;
        char quote = 0;
        qsizetype k = i + 1;
        for (; k < n; ++k) {
            const char c = p[k];
            // Inside a quoted value only the same quote character ends it, so a ">" or "=" in the
            // value is ignored. In <a x="1=2" y='>'> the scan counts two attributes and stops at
            // the last character.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                // Each attribute has one "=" outside quotes, so counting those signs counts
                // attributes without parsing their names.
                if (++inElement > kMaxAttributesPerElement) {
                    *error = tr("报表模板中有元素的属性过多（最多 %1 个）").arg(kMaxAttributesPerElement);
                    return false;
                }
                if (++attributes > kMaxAttributes) {
                    *error = tr("报表模板中的属性过多（最多 %1 个）").arg(kMaxAttributes);
                    return false;
                }
            } else if (c == '>') {
                break;
            }
        }
        // Continues after the ">". For a tag that is never closed k equals n, so i becomes n + 1
        // and the loop ends; reporting the malformed tag is left to the XML parser.
        i = k + 1;
    }
    return true;
}

// Walks the XML as a stream, one method per kind of element. Each read method is entered on its
// element's start tag and, when it succeeds, has consumed the matching end tag; nextChild() relies
// on this to tell a sibling from the end of the parent. An instance reads one document, as the
// error and the object count are not reset.
class Reader
{
public:
    explicit Reader(const QByteArray &data) : m_xml(data) {}

    bool read(ReportTemplate *out, QString *error)
    {
        // Filled locally and copied to *out at the very end, so a failed read leaves the caller's
        // template as it was.
        ReportTemplate t;
        t.bands.clear();
        if (!next() || m_xml.tokenType() != QXmlStreamReader::StartElement) {
            finishError(error);
            return false;
        }
        if (m_xml.name() != QLatin1String("report")) {
            *error = tr("不是本系统的报表模板文件（根元素是 <%1>）").arg(m_xml.name().toString().left(60));
            return false;
        }
        {
            Attrs a(m_xml, &m_error);
            // An absent version counts as the current one. It is read as a number, so 1.5 is also
            // greater than 1 and refused as newer.
            const double version = a.number("version", kFormatVersion, 1, 1000000);
            t.title = a.text("title", {}, kMaxNameLength * 5);
            a.finish();
            if (!m_error.isEmpty())
                return finishError(error);
            if (version > kFormatVersion) {
                *error = tr("报表模板的格式版本 %1 比本程序新，无法读取").arg(num(version));
                return false;
            }
        }
        // A file without a page element keeps the defaults of ReportPage: A4 portrait with margins
        // of 10 mm.
        bool pageSeen = false;
        while (nextChild()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("page")) {
                if (pageSeen)
                    fail(tr("<page> 出现了多次"));
                pageSeen = true;
                readPage(&t.page);
            } else if (name == QLatin1String("variables")) {
                readVariables(&t);
            } else if (name == QLatin1String("band")) {
                // Checked before the band is read, so 500 bands are accepted and the 501st is
                // refused.
                if (t.bands.size() >= kMaxBands)
                    fail(tr("报表区域过多（最多 %1 个）").arg(kMaxBands));
                else {
                    ReportBand b;
                    readBand(&b);
                    t.bands.append(b);
                }
            } else {
                unknownElement();
            }
            // Tested after each child: the read methods may return in the middle of an element
            // once an error is set, and the position in the stream is then no longer usable.
            if (!m_error.isEmpty())
                return finishError(error);
        }
        // nextChild() returns false both at the root's end tag and on failure, so the two cases
        // are told apart here.
        if (!m_error.isEmpty() || m_xml.hasError())
            return finishError(error);
        // Nothing may follow the root element.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.tokenType() == QXmlStreamReader::StartElement) {
                fail(tr("根元素之后还有内容"));
                break;
            }
            if (m_xml.tokenType() == QXmlStreamReader::DTD || m_xml.tokenType() == QXmlStreamReader::EntityReference) {
                fail(tr("报表模板中不允许文档类型声明或实体"));
                break;
            }
        }
        if (!m_error.isEmpty() || m_xml.hasError())
            return finishError(error);
        // Runs after the whole document has been read, so the line number added to an error from
        // here is where reading ended, not the line of the offending name.
        validate(t);
        if (!m_error.isEmpty())
            return finishError(error);
        *out = t;
        return true;
    }

private:
    // Picks the message in order: one recorded by this class, then the XML parser's own, then
    // "template is empty" when neither exists. It adds the reader's current line and returns false
    // so that callers can return its result directly.
    bool finishError(QString *error)
    {
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = tr("XML 格式错误：%1").arg(m_xml.errorString());
        if (m_error.isEmpty())
            m_error = tr("报表模板为空");
        *error = tr("%1（第 %2 行）").arg(m_error).arg(m_xml.lineNumber());
        return false;
    }

    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    // Advances to the next token that matters; refuses DTDs and entities.
    bool next()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                fail(tr("报表模板中不允许文档类型声明或实体"));
                return false;
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                // Whitespace between elements, such as the indentation writeReportXml adds, is
                // skipped. Text content that is wanted is read by elementText() instead, which
                // does not come through here.
                if (!m_xml.isWhitespace()) {
                    fail(tr("此处不应有文本"));
                    return false;
                }
                break;
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break; // declaration, comments, processing instructions
            }
        }
        return false;
    }

    // Moves to the next child element of the current element; false at its end.
    bool nextChild()
    {
        if (!m_error.isEmpty())
            return false;
        if (!next())
            return false;
        return m_xml.tokenType() == QXmlStreamReader::StartElement;
    }

    void unknownElement()
    {
        fail(tr("不认识的元素 <%1>").arg(m_xml.name().toString().left(60)));
    }

    // Element with no children and no text.
    void expectEmpty()
    {
        // Success here also consumes the element's end tag, which keeps the position right for the
        // caller's next nextChild().
        if (m_error.isEmpty() && nextChild())
            unknownElement();
    }

    // Text content of an element with no child elements.
    QString elementText(int maxLength)
    {
        QString s;
        while (m_error.isEmpty() && !m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters) {
                // The parser may deliver one text in several pieces, for example around a comment
                // or a CDATA section, so they are joined. The length is tested after each piece to
                // stop before the rest is collected.
                s += m_xml.text();
                if (s.size() > maxLength) {
                    fail(tr("元素 <%1> 的内容过长").arg(m_xml.name().toString()));
                    break;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                break;
            } else if (token == QXmlStreamReader::StartElement) {
                unknownElement();
            } else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
                fail(tr("报表模板中不允许文档类型声明或实体"));
            } else if (token == QXmlStreamReader::Invalid) {
                break;
            }
        }
        return s;
    }

    void readPage(ReportPage *p)
    {
        Attrs a(m_xml, &m_error);
        const QString paper = a.text("paper", QStringLiteral("A4"));
        if (paper == QLatin1String("A4"))
            p->setPaper(PaperSize::A4);
        else if (paper == QLatin1String("A5"))
            p->setPaper(PaperSize::A5);
        else if (paper == QLatin1String("custom"))
            p->paper = PaperSize::Custom;
        else
            a.fail(tr("纸张“%1”无效").arg(paper.left(40)));
        // Read for every paper size, so that they are range checked and known to finish(), but
        // used for custom paper only. On A4 or A5 the size set by setPaper() stands whatever the
        // file says; custom paper without them keeps the size already in *p.
        const double w = a.number("width", p->widthMm, 10, kMaxLengthMm);
        const double h = a.number("height", p->heightMm, 10, kMaxLengthMm);
        if (p->paper == PaperSize::Custom) {
            p->widthMm = w;
            p->heightMm = h;
        }
        const QString orientation = a.text("orientation", QStringLiteral("portrait"));
        if (orientation == QLatin1String("portrait"))
            p->orientation = PageOrientation::Portrait;
        else if (orientation == QLatin1String("landscape"))
            p->orientation = PageOrientation::Landscape;
        else
            a.fail(tr("纸张方向“%1”无效").arg(orientation.left(40)));
        p->leftMm = a.number("left", p->leftMm, 0, kMaxLengthMm);
        p->topMm = a.number("top", p->topMm, 0, kMaxLengthMm);
        p->rightMm = a.number("right", p->rightMm, 0, kMaxLengthMm);
        p->bottomMm = a.number("bottom", p->bottomMm, 0, kMaxLengthMm);
        a.finish();
        // Needs the orientation and all four margins, so it comes last. On a sheet printed 210 mm
        // wide, margins of 100 and 106 leave 4 mm and are refused.
        if (m_error.isEmpty() && (p->printableWidthMm() < 5 || p->printableHeightMm() < 5))
            fail(tr("页边距过大，页面上没有可打印的区域"));
        expectEmpty();
    }

    // <variable name="..."/>, optionally with the template's own value
    // (value="..."); templates written before values existed have none.
    void readVariables(ReportTemplate *t)
    {
        {
            // The enclosing element takes no attributes; with none asked for, finish() refuses
            // whatever is there.
            Attrs a(m_xml, &m_error);
            a.finish();
        }
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("variable")) {
                unknownElement();
                return;
            }
            Attrs a(m_xml, &m_error);
            const QString name = a.text("name");
            const QString value = a.text("value", {}, kMaxNameLength * 5);
            a.finish();
            if (name.trimmed().isEmpty())
                fail(tr("变量没有名称"));
            // The count covers the whole template, so several variables elements add up to one
            // limit. After a failure the rest of this pass still runs, but nothing is kept, since
            // read() then discards the template.
            if (t->variables.size() >= kMaxVariables)
                fail(tr("变量过多"));
            t->variables.append(name);
            // Keyed by the name as declared. An empty value is treated like an absent one, which
            // keeps the rule that variableValues holds no empty entries.
            if (!value.isEmpty())
                t->variableValues.insert(name, value);
            expectEmpty();
        }
    }

    void readBand(ReportBand *b)
    {
        Attrs a(m_xml, &m_error);
        const QString type = a.text("type");
        if (!bandTypeFromName(type, &b->type))
            a.fail(tr("报表区域类型“%1”无效").arg(type.left(40)));
        b->name = a.text("name");
        b->heightMm = a.number("height", b->heightMm, 0, kMaxLengthMm);
        b->dataSource = a.text("dataSource");
        b->groupExpression = a.text("groupExpression", {}, kMaxTextLength);
        b->groupHeader = a.text("groupHeader");
        // writeReportXml leaves out both flags when they are true, so the defaults here must stay
        // true or saved templates would change their meaning.
        b->printOnFirstPage = a.flag("printOnFirstPage", true);
        b->repeatOnEveryPage = a.flag("repeatOnEveryPage", true);
        a.finish();
        while (nextChild()) {
            ObjectKind kind;
            if (!objectKindFromName(m_xml.name().toString(), &kind)) {
                unknownElement();
                return;
            }
            // Counts across all bands, not per band. The increment comes first, so object 20000 is
            // accepted and 20001 is refused.
            if (++m_objectCount > kMaxObjects) {
                fail(tr("报表对象过多（最多 %1 个）").arg(kMaxObjects));
                return;
            }
            ReportObject o;
            o.kind = kind;
            readObject(&o);
            if (!m_error.isEmpty())
                return;
            b->objects.append(o);
        }
    }

    void readObject(ReportObject *o)
    {
        Attrs a(m_xml, &m_error);
        o->name = a.text("name");
        const double x = a.number("x", 0, -kMaxLengthMm, kMaxLengthMm);
        const double y = a.number("y", 0, -kMaxLengthMm, kMaxLengthMm);
        const double w = a.number("width", 0, 0, kMaxLengthMm);
        const double h = a.number("height", 0, 0, kMaxLengthMm);
        // A height or width of 0 is valid, as horizontal and vertical lines need it. The rectangle
        // is built here because the name h is used again below for the horizontal alignment.
        o->geometry = QRectF(x, y, w, h);
        const bool hasText = o->kind == ObjectKind::Text || o->kind == ObjectKind::Barcode;
        if (hasText) {
            o->fontFamily = a.text("font", o->fontFamily);
            o->fontSize = a.number("size", o->fontSize, 1, 500);
        }
        if (o->kind == ObjectKind::Text) {
            o->bold = a.flag("bold", false);
            o->italic = a.flag("italic", false);
            o->underline = a.flag("underline", false);
            const QString h = a.text("halign", QStringLiteral("left"));
            if (h == QLatin1String("left")) o->hAlign = HAlign::Left;
            else if (h == QLatin1String("center")) o->hAlign = HAlign::Center;
            else if (h == QLatin1String("right")) o->hAlign = HAlign::Right;
            else a.fail(tr("对齐方式“%1”无效").arg(h.left(40)));
            const QString v = a.text("valign", QStringLiteral("center"));
            if (v == QLatin1String("top")) o->vAlign = VAlign::Top;
            else if (v == QLatin1String("center")) o->vAlign = VAlign::Center;
            else if (v == QLatin1String("bottom")) o->vAlign = VAlign::Bottom;
            else a.fail(tr("对齐方式“%1”无效").arg(v.left(40)));
            o->wordWrap = a.flag("wrap", false);
            o->autoHeight = a.flag("autoHeight", false);
            o->textColor = a.color("color", o->textColor);
            o->fillColor = a.color("fill", o->fillColor);
            // At most four letters, one per side. Each adds its bit: "lr" gives 1 | 4 = 5. A
            // repeated letter changes nothing, and an unknown one records an error and adds 0.
            const QString frame = a.text("frame", {}, 4);
            o->frame = FrameNone;
            for (QChar c : frame) {
                int side = 0;
                switch (c.unicode()) {
                case 'l': side = FrameLeft; break;
                case 't': side = FrameTop; break;
                case 'r': side = FrameRight; break;
                case 'b': side = FrameBottom; break;
                default: a.fail(tr("边框“%1”无效").arg(frame)); break;
                }
                o->frame |= side;
            }
        }
        if (o->kind == ObjectKind::Rectangle)
            o->fillColor = a.color("fill", o->fillColor);
        if (o->kind == ObjectKind::Text || o->kind == ObjectKind::Line || o->kind == ObjectKind::Rectangle) {
            o->lineWidthMm = a.number("lineWidth", o->lineWidthMm, 0, 50);
            o->lineColor = a.color("lineColor", o->lineColor);
        }
        if (o->kind == ObjectKind::Picture)
            o->keepAspect = a.flag("keepAspect", true);
        if (o->kind == ObjectKind::Barcode) {
            const QString type = a.text("type", QStringLiteral("code128"));
            if (!barcodeTypeFromName(type, &o->barcodeType))
                a.fail(tr("条码类型“%1”无效").arg(type.left(40)));
            o->showBarcodeText = a.flag("showText", true);
        }
        // Must follow all the branches above, as each of them marks the names allowed for its
        // kind. It comes before the content is read, so a wrong attribute is reported at the
        // object's own position.
        a.finish();
        if (!m_error.isEmpty())
            return;
        if (hasText) {
            o->text = elementText(kMaxTextLength);
        } else if (o->kind == ObjectKind::Picture) {
            // Base64 turns each 3 bytes into 4 characters. The limit is 16777216 / 3 * 4 + 8 =
            // 22369628, while a picture of exactly 16777216 bytes needs 22369624, since its last
            // byte takes a padded group of four.
            const QString b64 = elementText(kMaxPictureBytes / 3 * 4 + 8);
            if (!m_error.isEmpty())
                return;
            readPicture(b64, o);
        } else {
            expectEmpty();
        }
    }

    void readPicture(const QString &b64, ReportObject *o)
    {
        // Whitespace around the data is accepted and has to be removed, because the strict
        // decoding below stops at any character outside the Base64 alphabet; a line break within
        // the data is therefore an error.
        const QString trimmed = b64.trimmed();
        // An object with no picture data is valid and keeps an empty picture.
        if (trimmed.isEmpty())
            return;
        auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            fail(tr("图片数据不是有效的 Base64"));
            return;
        }
        static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
        if (!decoded.decoded.startsWith(pngSignature)) {
            fail(tr("图片不是 PNG 格式"));
            return;
        }
        // The buffer works directly on the decoded bytes without a copy, so they must stay in
        // place while the image reader is used.
        QBuffer buffer(&decoded.decoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        // Takes the dimensions from the PNG header without decoding the pixels, so a small file
        // that declares a huge image is refused cheaply.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
            fail(tr("图片尺寸无效或过大"));
            return;
        }
        o->picture = decoded.decoded;
    }

    // Checks that need the whole template.
    void validate(const ReportTemplate &t)
    {
        // Band names and object names are separate sets: a band and an object may share a name,
        // but two objects may not, even in different bands. Names are compared in lower case, so
        // "Text1" and "text1" clash; this matches bandIndex(), which ignores case.
        QSet<QString> bandNames;
        QSet<QString> objectNames;
        for (const ReportBand &b : t.bands) {
            if (b.name.trimmed().isEmpty()) {
                fail(tr("有报表区域没有名称"));
                return;
            }
            if (bandNames.contains(b.name.toLower())) {
                fail(tr("报表区域名称“%1”重复").arg(b.name));
                return;
            }
            bandNames.insert(b.name.toLower());
            for (const ReportObject &o : b.objects) {
                if (o.name.trimmed().isEmpty()) {
                    fail(tr("区域“%1”中有对象没有名称").arg(b.name));
                    return;
                }
                if (objectNames.contains(o.name.toLower())) {
                    fail(tr("对象名称“%1”重复").arg(o.name));
                    return;
                }
                objectNames.insert(o.name.toLower());
            }
        }
    }

    QXmlStreamReader m_xml;
    QString m_error;
    // Objects read so far in the whole document, compared with kMaxObjects in readBand.
    int m_objectCount = 0;
};

} // namespace

// Works on any template without validating it; unique names and the limits above are enforced when
// the result is read.
QByteArray writeReportXml(const ReportTemplate &t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The line breaks and indentation go between elements, where next() skips them. They are not
    // put into an element that holds characters, so report texts come back unchanged.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
    w.writeAttribute(QStringLiteral("title"), xmlSafe(t.title));

    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper"), paperName(t.page.paper));
    w.writeAttribute(QStringLiteral("width"), num(t.page.widthMm));
    w.writeAttribute(QStringLiteral("height"), num(t.page.heightMm));
    w.writeAttribute(QStringLiteral("orientation"), t.page.orientation == PageOrientation::Portrait
                                                        ? QStringLiteral("portrait") : QStringLiteral("landscape"));
    w.writeAttribute(QStringLiteral("left"), num(t.page.leftMm));
    w.writeAttribute(QStringLiteral("top"), num(t.page.topMm));
    w.writeAttribute(QStringLiteral("right"), num(t.page.rightMm));
    w.writeAttribute(QStringLiteral("bottom"), num(t.page.bottomMm));
    w.writeEndElement();

    if (!t.variables.isEmpty()) {
        w.writeStartElement(QStringLiteral("variables"));
        // Goes by the declarations, so a value stored for a name that is not declared is not
        // written.
        for (const QString &v : t.variables) {
            // An empty element needs no writeEndElement(); the attributes written next still
            // belong to it, and the writer closes it when something else follows.
            w.writeEmptyElement(QStringLiteral("variable"));
            w.writeAttribute(QStringLiteral("name"), xmlSafe(v));
            const QString value = t.variableValue(v);
            if (!value.isEmpty())
                w.writeAttribute(QStringLiteral("value"), xmlSafe(value));
        }
        w.writeEndElement();
    }

    for (const ReportBand &b : t.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
        w.writeAttribute(QStringLiteral("name"), xmlSafe(b.name));
        w.writeAttribute(QStringLiteral("height"), num(b.heightMm));
        // From here on an attribute is written only when it differs from what readBand assumes for
        // an absent one, which keeps common bands short.
        if (!b.dataSource.isEmpty())
            w.writeAttribute(QStringLiteral("dataSource"), xmlSafe(b.dataSource));
        if (!b.groupExpression.isEmpty())
            w.writeAttribute(QStringLiteral("groupExpression"), xmlSafe(b.groupExpression));
        if (!b.groupHeader.isEmpty())
            w.writeAttribute(QStringLiteral("groupHeader"), xmlSafe(b.groupHeader));
        if (!b.printOnFirstPage)
            w.writeAttribute(QStringLiteral("printOnFirstPage"), QStringLiteral("0"));
        if (!b.repeatOnEveryPage)
            w.writeAttribute(QStringLiteral("repeatOnEveryPage"), QStringLiteral("0"));
        for (const ReportObject &o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool readReportXml(const QByteArray &data, ReportTemplate *report, QString *error)
{
    QString dummy;
    // Lets the rest of the function write a message whether or not the caller passed a string. It
    // is cleared first, so after success it is empty.
    QString &err = error ? *error : dummy;
    err.clear();
    if (data.size() > kMaxReportXmlBytes) {
        err = tr("报表模板文件过大");
        return false;
    }
    // Sniff first: a binary file (such as a report file of an earlier
    // program) gets a plain answer instead of an XML parser message.
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    // UTF-16 text is turned away by the test below too, as its ASCII characters contain zero
    // bytes; withinCounts() depends on markup being single bytes.
    const bool hasNul = data.left(4096).contains('\0');
    // Has to come before data[i] is looked at, because for an empty or blank file i is already at
    // the end.
    if (i >= data.size()) {
        err = tr("报表模板为空");
        return false;
    }
    if (data[i] != '<' || hasNul) {
        err = tr("文件不是本系统的报表模板格式（可能是其他程序的二进制报表文件），无法导入");
        return false;
    }
    if (!withinCounts(data, &err))
        return false;
    Reader reader(data);
    return reader.read(report, &err);
}

bool loadReportFile(const QString &fileName, ReportTemplate *report, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("无法打开文件 %1：%2").arg(fileName, f.errorString());
        return false;
    }
    // Refuses by the reported size before anything is loaded.
    if (f.size() > kMaxReportXmlBytes) {
        if (error)
            *error = tr("报表模板文件过大");
        return false;
    }
    // Reads at most one byte over the limit. If the file holds more than its size said, that extra
    // byte makes the size check in readReportXml fail instead of a cut-off template being parsed.
    return readReportXml(f.read(kMaxReportXmlBytes + 1), report, error);
}

bool saveReportFile(const QString &fileName, const ReportTemplate &report, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an
    // existing template survives a failed write.
    QSaveFile f(fileName);
    // The steps run in this order and stop at the first failure. Without a successful commit() the
    // new content is discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(writeReportXml(report)) < 0 || !f.commit()) {
        if (error)
            *error = tr("无法写入文件 %1：%2").arg(fileName, f.errorString());
        return false;
    }
    return true;
}

} // namespace tolvex
