/*
 * Checks that a report template survives the trip to XML and back, and that bad input is refused
 * with a message that names the reason. One helper builds a template rich in values for the round
 * trip, through memory and through a file; another wraps a snippet in a minimal valid report, so a
 * case can break a single detail. The refusal cases match a piece of the Chinese message, so
 * rewording a message in the reader also means changing the table here.
 */
#include "platform/report/ReportXml.h"
#include "tests/platform/ReportTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Encodes an 8 x 4 image as PNG in memory, blue on the left half and red on the right. One refusal
// case patches these bytes at fixed offsets and relies on the header chunk coming first, as PNG
// requires.
QByteArray smallPng()
{
    QImage img(8, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    // The painter is a temporary, so painting has ended with this statement, before save() reads
    // the image.
    QPainter(&img).fillRect(0, 0, 4, 4, Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A template that sets every property away from its default.
ReportTemplate everything()
{
    // A property that the writer or the reader drops comes back as its default, so only a
    // different value here exposes the loss. A new property needs such a value as well.
    ReportTemplate t;
    t.title = QStringLiteral("销售单 \"A&B\" <x>");
    t.page.paper = PaperSize::Custom;
    t.page.widthMm = 241.3;
    t.page.heightMm = 139.7;
    t.page.orientation = PageOrientation::Landscape;
    t.page.leftMm = 5.5;
    t.page.topMm = 6;
    t.page.rightMm = 7.25;
    t.page.bottomMm = 8;
    t.variables << QStringLiteral("操作员") << QStringLiteral("查询条件");
    t.setVariableValue(QStringLiteral("StortStr"), QStringLiteral("GoodsCode DESC, [Name] \"a&b\" <x>"));

    // The text starts with two spaces, ends with one and has a line break and a tab inside, so
    // trimming or normalising whitespace would change it.
    ReportObject text = textAt(QStringLiteral("Memo1"), 1.1, 2.2, 33.3, 4.4,
                               QStringLiteral("  多行\n第二行\t[Master.GoodsName] & <b> 'q' \"dq\" "));
    text.fontFamily = QStringLiteral("Noto Serif CJK SC");
    text.fontSize = 10.5;
    text.bold = text.italic = text.underline = true;
    text.hAlign = HAlign::Right;
    text.vAlign = VAlign::Bottom;
    text.wordWrap = true;
    text.autoHeight = true;
    text.textColor = QColor(0x12, 0x34, 0x56);
    text.fillColor = QColor(0xAA, 0xBB, 0xCC, 0x80);
    text.frame = FrameLeft | FrameBottom;
    text.lineWidthMm = 0.35;
    text.lineColor = QColor(Qt::red);

    ReportObject line;
    line.kind = ObjectKind::Line;
    line.name = QStringLiteral("Line1");
    line.geometry = QRectF(0, 5, 100, 0);
    line.lineWidthMm = 0.5;
    line.lineColor = QColor(Qt::blue);

    ReportObject rect;
    rect.kind = ObjectKind::Rectangle;
    rect.name = QStringLiteral("Rect1");
    rect.geometry = QRectF(-2, 0, 20, 10);
    rect.fillColor = QColor(Qt::yellow);

    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Logo");
    picture.geometry = QRectF(0, 0, 30, 15);
    picture.picture = smallPng();
    picture.keepAspect = false;

    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = QStringLiteral("Code1");
    code.geometry = QRectF(40, 0, 50, 15);
    code.barcodeType = BarcodeType::QrCode;
    code.showBarcodeText = false;
    code.text = QStringLiteral("[GoodsCode]");
    code.fontFamily = QStringLiteral("DejaVu Sans Mono");
    code.fontSize = 7;

    ReportBand header = bandOf(BandType::PageHeader, QStringLiteral("PageHeader1"), 20, {picture, code});
    header.printOnFirstPage = false;
    ReportBand group = bandOf(BandType::GroupHeader, QStringLiteral("Group1"), 8, {rect});
    group.groupExpression = QStringLiteral("[Master.TypeNo] + 'x'");
    group.repeatOnEveryPage = false;
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("Data1"), 6.5, {text, line});
    data.dataSource = QStringLiteral("Master");
    ReportBand footer = bandOf(BandType::GroupFooter, QStringLiteral("GroupFooter1"), 0);
    footer.groupHeader = QStringLiteral("Group1");
    // The order matters to the round-trip test, which reaches the Memo1 text as
    // bands[2].objects[0].
    t.bands << header << group << data << footer;
    return t;
}

// Both arguments are inserted as raw XML, without escaping. bandContent lands inside the band B1
// and extraRootContent between the page and the band, so a second page element passed there gives
// a document with two of them.
QByteArray validDocument(const QByteArray &bandContent, const QByteArray &extraRootContent = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\" title=\"t\">"
           "<page paper=\"A4\"/>" + extraRootContent +
           "<band type=\"masterData\" name=\"B1\" height=\"10\">" + bandContent + "</band></report>";
}

} // namespace

TEST(ReportXml, RoundTripKeepsEveryProperty)
{
    const ReportTemplate original = everything();
    const QByteArray xml = writeReportXml(original);
    ReportTemplate read;
    QString error;
    ASSERT_TRUE(readReportXml(xml, &read, &error)) << error.toStdString() << "\n" << xml.toStdString();
    EXPECT_TRUE(read == original);
    EXPECT_EQ(read.bands[2].objects[0].text, original.bands[2].objects[0].text);
    // Writing what was read must give the same bytes, so loading and saving an unchanged template
    // does not alter its XML.
    EXPECT_EQ(writeReportXml(read), xml);

    // Through a file as well, and the defaults of an empty template.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("模板.xml"));
    ASSERT_TRUE(saveReportFile(file, original, &error)) << error.toStdString();
    ReportTemplate fromFile;
    ASSERT_TRUE(loadReportFile(file, &fromFile, &error)) << error.toStdString();
    EXPECT_TRUE(fromFile == original);
    ReportTemplate empty;
    ReportTemplate emptyRead;
    ASSERT_TRUE(readReportXml(writeReportXml(empty), &emptyRead, &error)) << error.toStdString();
    EXPECT_TRUE(emptyRead == empty);
}

TEST(ReportXml, VariablesWithAndWithoutTheTemplatesOwnValues)
{
    // A template stored before variables could carry values.
    const QByteArray stored = validDocument("<text name=\"T\">[操作员]</text>",
                                            "<variables><variable name=\"操作员\"/><variable name=\"StortStr\"/>"
                                            "</variables>");
    ReportTemplate old;
    QString error;
    ASSERT_TRUE(readReportXml(stored, &old, &error)) << error.toStdString();
    EXPECT_EQ(old.variables, (QStringList{QStringLiteral("操作员"), QStringLiteral("StortStr")}));
    EXPECT_TRUE(old.variableValues.isEmpty());
    // QString compares null and empty as equal, so either is accepted for a variable without a
    // value.
    EXPECT_EQ(old.variableValue(QStringLiteral("StortStr")), QString());
    // Written again it stays without values.
    EXPECT_FALSE(writeReportXml(old).contains("value="));

    // A value is found by the name in any case, kept once per variable, and
    // an empty value removes it; a value of an undeclared name is none.
    ReportTemplate t = old;
    // The name matches the declared StortStr despite its case, so the list stays at two names
    // instead of growing to three.
    t.setVariableValue(QStringLiteral("stortstr"), QStringLiteral("GoodsCode DESC"));
    EXPECT_EQ(t.variables.size(), 2);
    EXPECT_EQ(t.variableValue(QStringLiteral("STORTSTR")), QStringLiteral("GoodsCode DESC"));
    ReportTemplate read;
    ASSERT_TRUE(readReportXml(writeReportXml(t), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.variableValue(QStringLiteral("StortStr")), QStringLiteral("GoodsCode DESC"));
    EXPECT_EQ(read.variableValue(QStringLiteral("操作员")), QString());
    t.setVariableValue(QStringLiteral("StortStr"), QString());
    EXPECT_EQ(t.variables.size(), 2);
    EXPECT_TRUE(t.variableValues.isEmpty());
    // Inserting into the map directly goes round setVariableValue() and leaves a value without a
    // declaration, which both the lookup and the writer must ignore.
    t.variableValues.insert(QStringLiteral("Undeclared"), QStringLiteral("x"));
    EXPECT_EQ(t.variableValue(QStringLiteral("Undeclared")), QString());
    EXPECT_FALSE(writeReportXml(t).contains("Undeclared"));
}

TEST(ReportXml, RefusesMalformedHostileAndForeignFiles)
{
    const QByteArray png = smallPng();
    // This is proper Base64 of bytes with a GIF signature, so decoding succeeds and the check for
    // PNG has to refuse it.
    const QByteArray notPng = QByteArray("GIF89a").toBase64();
    QByteArray manyBands = "<report version=\"1\">";
    for (int i = 0; i < 501; ++i)
        manyBands += "<band type=\"masterData\" name=\"B" + QByteArray::number(i) + "\" height=\"1\"/>";
    manyBands += "</report>";
    QByteArray deep = "<report version=\"1\"><band type=\"masterData\" name=\"B\" height=\"1\"><text name=\"T\">";
    // None of the 20000 tags is closed, yet the expected message is about the unknown element b:
    // reading must stop at the first one instead of running to the end of the input.
    for (int i = 0; i < 20000; ++i)
        deep += "<b>";
    // Attribute and element counts are capped before the parser runs (its
    // check for repeated attributes grows with the square of their number).
    QByteArray oneElementManyAttributes = "<report version=\"1\"><page";
    for (int i = 0; i < 300000; ++i)
        oneElementManyAttributes += " a" + QByteArray::number(i) + "=\"1\"";
    oneElementManyAttributes += "/></report>";
    QByteArray manyAttributes = "<report version=\"1\"><band type=\"masterData\" name=\"B\" height=\"1\">";
    // A line has its name and 15 fillers, 16 attributes, so no single element is extreme. Together
    // they make 12000 x 16 = 192000, above the total of 150000 that the message quotes.
    for (int i = 0; i < 12000; ++i) {
        manyAttributes += "<line name=\"L" + QByteArray::number(i) + "\"";
        for (int k = 0; k < 15; ++k)
            manyAttributes += " x" + QByteArray::number(k) + "='1'";
        manyAttributes += "/>";
    }
    manyAttributes += "</band></report>";
    QByteArray manyElements = "<report version=\"1\"><variables>";
    for (int i = 0; i < 30000; ++i)
        manyElements += "<variable name=\"v\"/>";
    manyElements += "</variables></report>";
    QByteArray tooLarge = validDocument("<text name=\"T\">x</text>");
    // Spaces after the root are legal XML, so the document stays well-formed and only its size,
    // the limit plus its own length, is wrong.
    tooLarge.append(QByteArray(kMaxReportXmlBytes, ' '));
    const QByteArray longText = validDocument("<text name=\"T\">" + QByteArray(200000, 'x') + "</text>");

    struct Case { const char *what; QByteArray data; const char *fragment; };
    // A row passes only if the message contains its fragment, so a refusal for another reason
    // fails. Both inputs with a DOCTYPE expect the message about the declaration itself, not about
    // its entities. On A5, 148 mm wide, side margins of 100 + 100 = 200 mm leave no room. The
    // names T and t count as duplicates, so case is ignored.
    const Case cases[] = {
        {"empty", QByteArray(), "为空"},
        {"blank", QByteArray("  \n "), "为空"},
        {"binary report of another program", QByteArray("\x12\x00\x01\x02FRF\x00\x00", 9), "不是本系统的报表模板格式"},
        {"text that is not XML", QByteArray("Report1 = a report"), "不是本系统的报表模板格式"},
        {"another XML document", QByteArray("<html><body/></html>"), "根元素是 <html>"},
        {"truncated", QByteArray("<report version=\"1\"><band type=\"masterData\" name=\"B\""), "XML 格式错误"},
        {"entity expansion",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                    "<report version=\"1\" title=\"&b;\"/>"),
         "不允许文档类型声明"},
        {"external entity",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<report version=\"1\">&x;</report>"),
         "不允许文档类型声明"},
        {"undeclared entity", QByteArray("<report version=\"1\" title=\"&x;\"/>"), "XML 格式错误"},
        {"unknown element", validDocument("<script>run()</script>"), "不认识的元素 <script>"},
        {"unknown root child", validDocument({}, "<macro/>"), "不认识的元素 <macro>"},
        {"element inside a text", validDocument("<text name=\"T\">a<b/>c</text>"), "不认识的元素 <b>"},
        {"deep nesting", deep, "不认识的元素 <b>"},
        {"unknown attribute", validDocument("<text name=\"T\" onclick=\"x\">a</text>"), "不认识属性 onclick"},
        {"namespaced attribute", validDocument("<text name=\"T\" xmlns:e=\"urn:e\" e:x=\"1\">a</text>"), "不认识属性"},
        {"absurd height", validDocument("<text name=\"T\" height=\"1e308\">a</text>"), "超出范围"},
        {"not a number", validDocument("<text name=\"T\" width=\"nan\">a</text>"), "无效或超出范围"},
        {"negative width", validDocument("<text name=\"T\" width=\"-5\">a</text>"), "超出范围"},
        {"absurd font size", validDocument("<text name=\"T\" size=\"100000\">a</text>"), "超出范围"},
        {"bad flag", validDocument("<text name=\"T\" bold=\"yes\">a</text>"), "只能是 0 或 1"},
        {"bad colour", validDocument("<text name=\"T\" color=\"red; x\">a</text>"), "颜色"},
        {"bad alignment", validDocument("<text name=\"T\" halign=\"justify\">a</text>"), "对齐方式"},
        {"bad frame", validDocument("<text name=\"T\" frame=\"lx\">a</text>"), "边框"},
        {"bad band type", QByteArray("<report version=\"1\"><band type=\"macro\" name=\"B\"/></report>"), "区域类型"},
        {"bad bar code type", validDocument("<barcode name=\"C\" type=\"pdf999\">1</barcode>"), "条码类型"},
        {"picture not PNG", validDocument("<picture name=\"P\">" + notPng + "</picture>"), "不是 PNG"},
        {"picture not base64", validDocument("<picture name=\"P\">%%%%</picture>"), "Base64"},
        {"picture with absurd size",
         validDocument("<picture name=\"P\">" + [&] {
             // A PNG header claiming 100000 x 100000 pixels.
             QByteArray b = png;
             // 100000 is 0x000186A0, high byte first as PNG stores it. Without the casts, 0x86 and
             // 0xA0 would be narrowing errors where char is signed.
             const char big[] = {0x00, 0x01, (char)0x86, (char)0xA0};
             // The width is at offset 16, after 8 bytes of signature, 4 of chunk length and 4 of
             // chunk type; the height follows at 20. The explicit length is needed because big
             // starts with a zero byte.
             b.replace(16, 4, QByteArray(big, 4));
             b.replace(20, 4, QByteArray(big, 4));
             // Keep the chunk's CRC right, so that only the size is wrong.
             quint32 crc = 0xFFFFFFFFu;
             // The CRC covers a chunk's type and data but not its length: here bytes 12 to 28, 4
             // of type and 13 of header data.
             for (int i = 12; i < 29; ++i) {
                 crc ^= quint8(b[i]);
                 // Bitwise CRC-32, low bit first. If the low bit is set, the mask is all ones and
                 // the polynomial is XORed in; otherwise the mask is 0 and only the shift remains.
                 for (int k = 0; k < 8; ++k)
                     crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
             }
             crc ^= 0xFFFFFFFFu;
             // The CRC goes high byte first into bytes 29 to 32: i = 0 shifts by 24, i = 3 by 0.
             for (int i = 0; i < 4; ++i)
                 b[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
             return b.toBase64();
         }() + "</picture>"),
         "尺寸"},
        {"text too long", longText, "过长"},
        {"too large", tooLarge, "过大"},
        {"too many bands", manyBands, "过多"},
        {"one element with 300000 attributes", oneElementManyAttributes, "有元素的属性过多"},
        {"180000 attributes in all", manyAttributes, "属性过多（最多 150000 个）"},
        {"30000 elements", manyElements, "元素过多"},
        {"newer format", QByteArray("<report version=\"2\"/>"), "版本"},
        {"duplicate object names",
         validDocument("<text name=\"T\">a</text><line name=\"t\"/>"), "重复"},
        {"object without name", validDocument("<text>a</text>"), "没有名称"},
        {"two page elements", validDocument({}, "<page paper=\"A5\"/>"), "<page> 出现了多次"},
        {"margins larger than the page",
         QByteArray("<report version=\"1\"><page paper=\"A5\" left=\"100\" right=\"100\"/></report>"), "页边距过大"},
        {"content after the root", QByteArray("<report version=\"1\"/><report version=\"1\"/>"), "XML 格式错误"},
        {"text outside elements", QByteArray("<report version=\"1\">hello</report>"), "不应有文本"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh template with a marked title for each case shows whether a failed read has
        // touched its target.
        ReportTemplate t;
        t.title = QStringLiteral("unchanged");
        QString error;
        EXPECT_FALSE(readReportXml(c.data, &t, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << error.toStdString();
        EXPECT_EQ(t.title, QStringLiteral("unchanged"));
    }

    // The refusal reaches a caller that imports a file.
    QTemporaryDir dir;
    QFile legacy(dir.filePath(QStringLiteral("Sales Bill.FRF")));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    // The length is given because the data has zero bytes; taken as a C string it would end after
    // the first byte.
    legacy.write(QByteArray("\x10\x00\x00\x00\xff\xfe binary report", 20));
    legacy.close();
    ReportTemplate t;
    QString error;
    EXPECT_FALSE(loadReportFile(legacy.fileName(), &t, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是本系统的报表模板格式"))) << error.toStdString();
}
