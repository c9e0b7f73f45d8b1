/*
 * Lays out a report template against data sources and keeps the finished pages as items that can
 * be painted or written to PDF. prepare() builds a Layout, whose compile() resolves bands,
 * sources, styles and expressions and whose run() then walks the records, placing bands from the
 * top down and breaking pages. Rendering reads no data source: an item holds its rectangle and
 * text plus indices into the styles and barcode shapes shared by the whole PreparedReport.
 * Positions are in report units from the top left corner of the paper. Failures during layout
 * travel as LayoutError up to prepare().
 */
#include "platform/report/ReportEngine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace tolvex {

namespace {

// A free function, so that the rendering code and the layout code look up their messages in one
// translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::Report", text);
}

// The function-local static is built on first use, so the list is ready even if another static
// initialiser asks for it. The whole process shares it.
QStringList &fallbackFamilies()
{
    static QStringList families{QStringLiteral("Noto Sans CJK SC")};
    return families;
}

constexpr double kTextPaddingMm = 0.5;

double mm(double v)
{
    return v * kReportUnitsPerMm;
}

} // namespace

// Affects reports prepared from now on. A PreparedReport keeps the fonts it was laid out with, so
// its finished pages do not change.
void setReportFallbackFamilies(const QStringList &families)
{
    fallbackFamilies() = families;
}

QStringList reportFallbackFamilies()
{
    return fallbackFamilies();
}

QFont reportFont(const ReportObject &o)
{
    QFont f;
    QStringList families{o.fontFamily};
    // The object's own family goes first and is left out of the fallbacks, whatever its case, so
    // that it is not listed twice.
    for (const QString &fam : fallbackFamilies())
        if (fam.compare(o.fontFamily, Qt::CaseInsensitive) != 0)
            families << fam;
    f.setFamilies(families);
    // One font pixel is one report unit here: size 10.5 gives 105. The floor of 1 is needed
    // because QFont rejects pixel sizes of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(o.fontSize * 10.0))));
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    // Hinting would fit glyph widths to the pixel grid of the device, and lines measured in
    // textHeight() could then break differently when drawn at another scale.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// ---------------------------------------------------------------------------
// PreparedReport

QString PreparedReport::sourceText(int style) const
{
    return style >= 0 && size_t(style) < m_styles.size() ? m_styles[size_t(style)].source : QString();
}

QSizeF PreparedReport::pageSizeUnits() const
{
    return QSizeF(mm(m_page.effectiveWidthMm()), mm(m_page.effectiveHeightMm()));
}

// The paper is given unrotated with the orientation apart, because QPageLayout swaps the sides
// itself for landscape. The margins are zero so that the painter's origin is the corner of the
// paper; the template's margins are already part of the item positions.
QPageLayout PreparedReport::pageLayout() const
{
    QPageSize size;
    switch (m_page.paper) {
    case PaperSize::A4: size = QPageSize(QPageSize::A4); break;
    case PaperSize::A5: size = QPageSize(QPageSize::A5); break;
    case PaperSize::Custom:
        // ExactMatch stops Qt from replacing the size with a standard one that is merely close.
        size = QPageSize(QSizeF(m_page.widthMm, m_page.heightMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
        break;
    }
    return QPageLayout(size,
                       m_page.orientation == PageOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// textStyle is the style whose font and text pen the painter holds, or -1 when that is unknown. A
// branch that changes the pen or the font must set it to -1, or the next text of the same style
// would be drawn with the wrong one.
void PreparedReport::drawItem(QPainter &p, const Item &item, int *textStyle) const
{
    const Style &s = m_styles[size_t(item.style)];
    switch (s.kind) {
    case ObjectKind::Text: {
        if (s.fillColor.isValid())
            p.fillRect(item.rect, s.fillColor);
        if (!item.text.isEmpty()) {
            // Half a millimetre on each side, but at most a quarter of the width: an item 1 mm
            // wide gets 0.25 mm and keeps half its width for text. textHeight() repeats this sum,
            // and the two must agree or wrapped text could outgrow its measured height.
            const double pad = std::min(mm(kTextPaddingMm), item.rect.width() / 4);
            const QRectF r = item.rect.adjusted(pad, 0, -pad, 0);
            // Neighbouring items mostly share a style; setting the font and
            // pen again for each would cost more than the text.
            if (*textStyle != item.style) {
                p.setFont(s.font);
                p.setPen(QPen(s.textColor));
                *textStyle = item.style;
            }
            p.drawText(r, s.flags, item.text);
        }
        // Width 0 still draws a frame, half a unit wide; a negative width draws none.
        if (s.frame && s.lineWidth >= 0) {
            QPen pen(s.lineColor, std::max(s.lineWidth, 0.5));
            // Square caps run past the end of each side by half the pen width, which closes the
            // corners.
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            *textStyle = -1;
            const QRectF &r = item.rect;
            if (s.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
            if (s.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
            if (s.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
            if (s.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        break;
    }
    case ObjectKind::Line: {
        *textStyle = -1;
        QPen pen(s.lineColor, std::max(s.lineWidth, 0.5));
        p.setPen(pen);
        // The line is the diagonal of the rectangle: zero height gives a horizontal line, zero
        // width a vertical one.
        p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    }
    case ObjectKind::Rectangle: {
        *textStyle = -1;
        QPen pen(s.lineColor, std::max(s.lineWidth, 0.5));
        // Unlike frames and lines, a rectangle of width 0 gets no border and shows its fill alone.
        p.setPen(s.lineWidth > 0 ? pen : QPen(Qt::NoPen));
        p.setBrush(s.fillColor.isValid() ? QBrush(s.fillColor) : QBrush(Qt::NoBrush));
        p.drawRect(item.rect);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case ObjectKind::Picture: {
        if (s.picture < 0)
            break;
        const QImage &img = m_pictures[size_t(s.picture)];
        QRectF r = item.rect;
        if (s.keepAspect && !img.isNull()) {
            // Scales the image to fit and centres it: 200 by 100 in a square of 100 becomes 100 by
            // 50 and moves down by 25.
            const QSizeF fitted = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            r = QRectF(r.x() + (r.width() - fitted.width()) / 2, r.y() + (r.height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
        }
        // Neither pen nor font is touched here, so textStyle stays valid.
        p.drawImage(r, img);
        break;
    }
    case ObjectKind::Barcode:
        *textStyle = -1; // draws its text with its own font
        if (item.barcode >= 0)
            drawBarcode(p, m_barcodes[size_t(item.barcode)], s.barcodeType, item.rect, s.font, s.textColor);
        break;
    }
}

// Expects a painter already scaled to report units with its origin at the corner of the paper. A
// page index out of range paints nothing.
void PreparedReport::renderPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    int textStyle = -1;
    for (const Item &item : m_pages[size_t(page)]) {
        drawItem(painter, item, &textStyle);
    }
    painter.restore();
}

void PreparedReport::renderPage(QPainter &painter, int page, const QRectF &target) const
{
    const QSizeF size = pageSizeUnits();
    painter.save();
    painter.translate(target.topLeft());
    // The two scales are independent, so a target with other proportions than the page stretches
    // it.
    painter.scale(target.width() / size.width(), target.height() / size.height());
    renderPage(painter, page);
    painter.restore();
}

bool PreparedReport::writePdf(QPdfWriter &writer, QString *error) const
{
    // One device pixel per report unit lets renderPage() draw without scaling. Resolution and
    // layout are set before begin(), which opens the first page with them.
    writer.setResolution(int(kReportUnitsPerInch));
    writer.setPageLayout(pageLayout());
    writer.setTitle(m_title);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = tr("无法生成 PDF 文件");
        return false;
    }
    for (int i = 0; i < pageCount(); ++i) {
        // begin() has already opened page 0, so a break is needed only before the later ones.
        if (i > 0)
            writer.newPage();
        renderPage(painter, i);
    }
    painter.end();
    return true;
}

bool PreparedReport::exportPdf(const QString &fileName, QString *error) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = tr("无法写入文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    if (!exportPdf(&file, error))
        return false;
    file.close();
    // Buffered bytes may reach the disk only in close(), so a write error can show up here
    // although the export itself succeeded.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = tr("无法写入文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool PreparedReport::exportPdf(QIODevice *device, QString *error) const
{
    QPdfWriter writer(device);
    return writePdf(writer, error);
}

// ---------------------------------------------------------------------------
// ReportEngine

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::setTemplate(const ReportTemplate &report)
{
    m_template = report;
}

// Names are matched without regard to case, and a known name gets the new pointer in place. The
// engine does not own the source; it must stay alive through the last prepare() that uses it.
void ReportEngine::setDataSource(const QString &name, const ReportDataSource *source)
{
    for (auto &s : m_sources)
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) {
            s.second = source;
            return;
        }
    m_sources.emplace_back(name, source);
}

void ReportEngine::clearDataSources()
{
    m_sources.clear();
}

// Values set here are applied after the template's own values in compile() and so override them.
void ReportEngine::setVariable(const QString &name, const QVariant &value)
{
    for (auto &v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = value;
            return;
        }
    m_variables.emplace_back(name, value);
}

void ReportEngine::clearVariables()
{
    m_variables.clear();
}

// Unlike sources and variables, a repeated name is not replaced here: both entries are kept and
// passed on in the order of registration.
void ReportEngine::registerFunction(const QString &name, ReportFunction function)
{
    m_functions.emplace_back(name, std::move(function));
}

namespace {

// A failure while laying out; carries the translated message.
struct LayoutError
{
    QString message;
};

enum class Scope { Report, Page, Group };

} // namespace

// State of one prepare() call. Bands and objects point to their definitions inside the engine's
// template, which must therefore not change while a Layout is in use. compile() runs once, then
// run() once or twice.
struct ReportEngine::Layout
{
    struct CObject
    {
        const ReportObject *def = nullptr;
        int style = 0;
        QRectF geometry; // units, relative to the band
        CompiledText text;
        bool autoHeight = false;
        // Filled by bandHeight() and moved out by output(), so the text printed is the text that
        // was measured. haveScratch is needed beside it because a measured text may be empty.
        QString scratch; // text evaluated while measuring the band
        bool haveScratch = false;
    };

    struct CBand
    {
        const ReportBand *def = nullptr;
        std::vector<CObject> objects;
        int source = -1;          // data source of a data band
        double height = 0;        // units
        bool autoHeight = false;
        CompiledExpression group; // group headers
        int groupLevel = -1;      // group headers and footers
        std::vector<int> feeds;   // aggregate slots a data band feeds
        bool selfAggregate = false; // its objects use aggregates
    };

    ReportEngine &engine;
    PreparedReport *out = nullptr;
    ExpressionEnvironment env;
    std::vector<CBand> bands;

    // These lists hold indices into bands, which has the same order as the bands of the template.
    std::vector<int> titles, pageHeaders, columnHeaders, summaries, pageFooters, details;
    std::vector<int> groupHeaders; // outer first
    // Holds -1 where a group has no footer.
    std::vector<int> groupFooters; // by group level
    int master = -1;
    std::vector<std::vector<int>> groupSlots; // per group level
    std::vector<int> pageSlots;
    bool usesTotalPages = false;

    // Running state.
    bool final = true;
    // 0 until startPage() runs, then counted from 1; after run() it is the number of pages.
    int pageNo = 0;
    // Top of the next band, measured from the upper edge of the paper like the three fields below.
    double y = 0;
    double pageTop = 0;
    double pageBottom = 0;
    double footerTop = 0;
    // place() breaks the page only when this is true, so a band taller than the page goes onto a
    // fresh page instead of opening new ones without end.
    bool pageHasContent = false;
    // True while records are being placed. startPage() repeats column and group headers only then,
    // so a summary that moves to a new page gets none above it.
    bool inData = false;
    int activeGroups = 0;
    // Item list of the current page; stays null in the counting pass.
    std::vector<PreparedReport::Item> *page = nullptr;
    size_t lastPageItems = 256;
    QHash<QString, int> barcodeCache;

    explicit Layout(ReportEngine &e) : engine(e) {}

    // prepare() catches LayoutError alone, so a ReportError raised by an expression has to be
    // turned into one through here.
    [[noreturn]] static void fail(const QString &message) { throw LayoutError{message}; }

    QString objectError(const CObject &o, const QString &message) const
    {
        return tr("对象“%1”：%2").arg(o.def->name, message);
    }

    // The order matters: env is filled with sources, variables and functions before any expression
    // is compiled against it, and data bands are bound to their sources before aggregateSource and
    // the preferred source read them.
    void compile()
    {
        const ReportTemplate &t = engine.m_template;
        const ReportPage &pg = t.page;
        if (pg.printableWidthMm() <= 0 || pg.printableHeightMm() <= 0)
            fail(tr("页边距过大，页面上没有可打印的区域"));
        // Taken once, so that both passes and all pages work with the same time.
        env.now = engine.m_printTime.isValid() ? engine.m_printTime : QDateTime::currentDateTime();
        for (const auto &s : engine.m_sources)
            env.addSource(s.first, s.second);
        for (const QString &v : t.variables) {
            env.declareVariable(v);
            const QString own = t.variableValue(v);
            if (!own.isEmpty())
                env.setVariable(v, own);
        }
        for (const auto &v : engine.m_variables)
            env.setVariable(v.first, v.second);
        for (const auto &f : engine.m_functions)
            env.registerFunction(f.first, f.second);

        // Roles of the bands.
        bands.resize(size_t(t.bands.size()));
        for (int i = 0; i < t.bands.size(); ++i) {
            const ReportBand &b = t.bands[i];
            bands[size_t(i)].def = &b;
            bands[size_t(i)].height = mm(b.heightMm);
            switch (b.type) {
            case BandType::ReportTitle: titles.push_back(i); break;
            case BandType::PageHeader: pageHeaders.push_back(i); break;
            case BandType::ColumnHeader: columnHeaders.push_back(i); break;
            case BandType::GroupHeader: groupHeaders.push_back(i); break;
            case BandType::MasterData:
                if (master >= 0)
                    fail(tr("报表只能有一个主项数据区域（“%1”和“%2”）").arg(t.bands[master].name, b.name));
                master = i;
                break;
            case BandType::DetailData: details.push_back(i); break;
            case BandType::GroupFooter: break;
            case BandType::ReportSummary: summaries.push_back(i); break;
            case BandType::PageFooter: pageFooters.push_back(i); break;
            }
        }
        // Details and groups are driven by the master loop in run(); without a master band they
        // would silently print nothing.
        if (master < 0 && !details.empty())
            fail(tr("明细数据区域“%1”需要一个主项数据区域").arg(t.bands[details.front()].name));
        if (master < 0 && !groupHeaders.empty())
            fail(tr("分组区域“%1”需要一个主项数据区域").arg(t.bands[groupHeaders.front()].name));
        for (size_t level = 0; level < groupHeaders.size(); ++level)
            bands[size_t(groupHeaders[level])].groupLevel = int(level);
        // Footers name their header; unnamed ones close the innermost open group.
        groupFooters.assign(groupHeaders.size(), -1);
        for (int i = 0; i < t.bands.size(); ++i) {
            const ReportBand &b = t.bands[i];
            if (b.type != BandType::GroupFooter)
                continue;
            int level = -1;
            if (!b.groupHeader.isEmpty()) {
                for (size_t l = 0; l < groupHeaders.size(); ++l)
                    if (t.bands[groupHeaders[l]].name.compare(b.groupHeader, Qt::CaseInsensitive) == 0)
                        level = int(l);
                if (level < 0)
                    fail(tr("分组尾“%1”所属的分组头“%2”不存在").arg(b.name, b.groupHeader));
            } else {
                // Searches from the inside out for a group still without a footer: with two
                // groups, the first unnamed footer goes to level 1 and the second to level 0.
                for (int l = int(groupHeaders.size()) - 1; l >= 0; --l)
                    if (groupFooters[size_t(l)] < 0) {
                        level = l;
                        break;
                    }
                if (level < 0)
                    fail(tr("分组尾“%1”没有对应的分组头").arg(b.name));
            }
            if (groupFooters[size_t(level)] >= 0)
                fail(tr("分组头“%1”有两个分组尾").arg(t.bands[groupHeaders[size_t(level)]].name));
            groupFooters[size_t(level)] = i;
            bands[size_t(i)].groupLevel = level;
        }
        groupSlots.resize(groupHeaders.size());

        // Data sources of the data bands.
        auto bindSource = [&](int bi) {
            CBand &cb = bands[size_t(bi)];
            // A data band without a source keeps -1 and is printed as a single row, see rowsOf().
            if (cb.def->dataSource.isEmpty())
                return;
            cb.source = env.sourceIndex(cb.def->dataSource);
            if (cb.source < 0 || !env.source(cb.source))
                fail(tr("数据区域“%1”的数据源“%2”不存在").arg(cb.def->name, cb.def->dataSource));
        };
        if (master >= 0)
            bindSource(master);
        for (int d : details)
            bindSource(d);

        // Aggregates that name no band run over the first detail band if there is one, else over
        // the master.
        const int defaultFeedBand = !details.empty() ? details.front() : master;
        // Gives the source whose rows an aggregate runs over: -1 when there is none, -2 when the
        // name is not that of a data band. It captures locals of compile() by reference and is
        // therefore cleared at the end.
        env.aggregateSource = [&](const QString &bandName) -> int {
            if (bandName.isEmpty())
                return defaultFeedBand >= 0 ? bands[size_t(defaultFeedBand)].source : -1;
            const int bi = t.bandIndex(bandName);
            if (bi < 0 || !isDataBand(t.bands[bi].type))
                return -2;
            return bands[size_t(bi)].source;
        };

        // Styles and compiled texts.
        out->m_page = pg;
        out->m_title = t.title;
        for (int bi = 0; bi < int(bands.size()); ++bi) {
            CBand &cb = bands[size_t(bi)];
            const BandType type = cb.def->type;
            // A data band prefers its own source and group bands prefer the master's; the others
            // keep -1.
            int preferred = cb.source;
            if (!isDataBand(type) && master >= 0 && (type == BandType::GroupHeader || type == BandType::GroupFooter))
                preferred = bands[size_t(master)].source;
            env.setPreferredSource(preferred);
            env.aggregateOwnerBand = bi;
            if (type == BandType::GroupHeader) {
                QString message;
                if (cb.def->groupExpression.trimmed().isEmpty())
                    fail(tr("分组头“%1”没有分组表达式").arg(cb.def->name));
                QString expr = cb.def->groupExpression.trimmed();
                if (!cb.group.compile(expr, env, &message))
                    fail(tr("分组头“%1”的分组表达式有错误：%2").arg(cb.def->name, message));
            }
            const size_t firstSlot = env.aggregates.size();
            for (const ReportObject &o : cb.def->objects) {
                CObject co;
                co.def = &o;
                co.geometry = QRectF(mm(o.geometry.x()), mm(o.geometry.y()), mm(o.geometry.width()), mm(o.geometry.height()));
                co.autoHeight = o.kind == ObjectKind::Text && o.autoHeight;
                cb.autoHeight = cb.autoHeight || co.autoHeight;
                // One style per object, not per printed item: a column printed in 1000 rows has
                // 1000 items that refer to the same style.
                co.style = int(out->m_styles.size());
                out->m_styles.push_back(makeStyle(o));
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode) {
                    QString message;
                    if (!co.text.compile(o.text, env, &message))
                        fail(tr("区域“%1”的对象“%2”：%3").arg(cb.def->name, o.name, message));
                    usesTotalPages = usesTotalPages || co.text.usesTotalPages();
                }
                cb.objects.push_back(std::move(co));
            }
            // Scope of the aggregates this band's objects use.
            cb.selfAggregate = env.aggregates.size() > firstSlot;
            // The slots added since firstSlot belong to this band. Those of group bands are
            // cleared when the group opens, those of page headers and footers on every new page;
            // the others run on through the whole report.
            for (size_t s = firstSlot; s < env.aggregates.size(); ++s) {
                if (cb.groupLevel >= 0)
                    groupSlots[size_t(cb.groupLevel)].push_back(int(s));
                else if (type == BandType::PageHeader || type == BandType::PageFooter)
                    pageSlots.push_back(int(s));
            }
        }
        env.setPreferredSource(-1);
        // Which data band feeds each aggregate.
        for (size_t s = 0; s < env.aggregates.size(); ++s) {
            const AggregateSlot &slot = env.aggregates[s];
            int bi = defaultFeedBand;
            if (!slot.bandName.isEmpty())
                bi = t.bandIndex(slot.bandName);
            if (bi < 0)
                fail(tr("区域“%1”使用了合计函数，但报表没有数据区域").arg(t.bands[slot.ownerBand].name));
            bands[size_t(bi)].feeds.push_back(int(s));
        }
        env.aggregateSource = nullptr;
    }

    PreparedReport::Style makeStyle(const ReportObject &o)
    {
        PreparedReport::Style s;
        s.kind = o.kind;
        s.name = o.name;
        s.source = o.text;
        s.font = reportFont(o);
        int flags = 0;
        switch (o.hAlign) {
        case HAlign::Left: flags |= Qt::AlignLeft; break;
        case HAlign::Center: flags |= Qt::AlignHCenter; break;
        case HAlign::Right: flags |= Qt::AlignRight; break;
        }
        switch (o.vAlign) {
        case VAlign::Top: flags |= Qt::AlignTop; break;
        case VAlign::Center: flags |= Qt::AlignVCenter; break;
        case VAlign::Bottom: flags |= Qt::AlignBottom; break;
        }
        // A text that may grow has to wrap, whatever wordWrap says.
        if (o.wordWrap || o.autoHeight)
            flags |= Qt::TextWordWrap;
        s.flags = flags;
        s.textColor = o.textColor.isValid() ? o.textColor : QColor(Qt::black);
        s.fillColor = o.fillColor;
        s.frame = o.kind == ObjectKind::Text ? o.frame : 0;
        s.lineWidth = mm(o.lineWidthMm);
        s.lineColor = o.lineColor.isValid() ? o.lineColor : QColor(Qt::black);
        s.keepAspect = o.keepAspect;
        s.barcodeType = o.barcodeType;
        if (o.kind == ObjectKind::Picture && !o.picture.isEmpty()) {
            QImage img;
            // The data must be PNG; anything else ends the report with an error. The image is
            // decoded once here and reached later through the style.
            if (!img.loadFromData(o.picture, "PNG"))
                fail(tr("对象“%1”的图片无法读取").arg(o.name));
            s.picture = int(out->m_pictures.size());
            out->m_pictures.push_back(img);
        }
        const QFontMetricsF fm(s.font);
        s.ascent = fm.ascent();
        s.height = fm.height();
        return s;
    }

    // --- evaluation -------------------------------------------------------

    QString evaluateText(const CObject &o)
    {
        try {
            return o.text.evaluate(env);
        } catch (const ReportError &e) {
            fail(objectError(o, e.message()));
        }
    }

    double textHeight(const CObject &o, const QString &text) const
    {
        const PreparedReport::Style &s = out->m_styles[size_t(o.style)];
        if (text.isEmpty())
            return 0;
        const double pad = std::min(mm(kTextPaddingMm), o.geometry.width() / 4);
        const double width = std::max(1.0, o.geometry.width() - 2 * pad);
        const QFontMetricsF fm(s.font);
        // The height of 1e7 units stands for no limit, so only the width decides where lines wrap.
        return fm.boundingRect(QRectF(0, 0, width, 1e7), s.flags, text).height();
    }

    // Bands grow but never shrink. An object at y 10 with height 40 and text 70 high needs 80, so
    // a band of 50 becomes 80. The evaluated texts are left in scratch for output().
    double bandHeight(CBand &b)
    {
        double h = b.height;
        if (!b.autoHeight)
            return h;
        for (CObject &o : b.objects) {
            if (!o.autoHeight)
                continue;
            o.scratch = evaluateText(o);
            o.haveScratch = true;
            h = std::max(h, o.geometry.y() + std::max(o.geometry.height(), textHeight(o, o.scratch)));
        }
        return h;
    }

    void feed(CBand &b)
    {
        for (int s : b.feeds) {
            AggregateSlot &slot = env.aggregates[size_t(s)];
            try {
                // Without an argument each row contributes the value 1.
                slot.add(slot.argument ? CompiledExpression::evaluateNode(slot.argument, env) : QVariant(1));
            } catch (const ReportError &e) {
                fail(tr("区域“%1”的合计函数：%2").arg(engine.m_template.bands[slot.ownerBand].name, e.message()));
            }
        }
    }

    void resetSlots(const std::vector<int> &list)
    {
        for (int s : list)
            env.aggregates[size_t(s)].reset();
    }

    // --- placing bands ------------------------------------------------------

    // Emits a band's items at the given position.
    void output(CBand &b, double top, double height)
    {
        // The counting pass needs heights only: texts that were not measured are not evaluated,
        // and barcodes are not encoded. The flag is cleared so that a measured text is not taken
        // for that of a later row.
        if (!final) {
            for (CObject &o : b.objects)
                o.haveScratch = false;
            return;
        }
        const double left = mm(engine.m_template.page.leftMm);
        for (CObject &o : b.objects) {
            PreparedReport::Item item;
            item.style = o.style;
            item.rect = o.geometry.translated(left, top);
            switch (o.def->kind) {
            case ObjectKind::Text:
                item.text = o.haveScratch ? std::move(o.scratch) : evaluateText(o);
                o.haveScratch = false;
                // Stretches the text to the bottom of the band, so that the frames of growing
                // neighbours end level: at y 10 in a band grown to 120 it becomes 110 high.
                if (o.autoHeight)
                    item.rect.setHeight(std::max(o.geometry.height(), height - o.geometry.y()));
                break;
            case ObjectKind::Barcode: {
                const QString data = evaluateText(o);
                // Empty data leaves out the whole item, as continue goes on to the next object and
                // not just out of the switch.
                if (data.isEmpty())
                    continue;
                item.barcode = barcodeFor(o, data);
                break;
            }
            default:
                break;
            }
            page->push_back(std::move(item));
        }
    }

    int barcodeFor(const CObject &o, const QString &data)
    {
        // The encoder gets just the type, the text flag and the data, so equal codes on several
        // rows are encoded once and share one index. Type 2 with text and data 123 gives the key
        // 21123.
        const QString key = QString::number(int(o.def->barcodeType)) + (o.def->showBarcodeText ? u'1' : u'0') + data;
        auto it = barcodeCache.constFind(key);
        if (it != barcodeCache.constEnd())
            return *it;
        BarcodeShape shape;
        QString message;
        if (!encodeBarcode(o.def->barcodeType, data, o.def->showBarcodeText, &shape, &message))
            fail(objectError(o, message));
        const int index = int(out->m_barcodes.size());
        out->m_barcodes.push_back(std::move(shape));
        barcodeCache.insert(key, index);
        return index;
    }

    void newPage()
    {
        // The footer has to be printed before startPage() clears the page totals and raises the
        // page number.
        if (pageNo > 0)
            endPage();
        startPage();
    }

    void startPage()
    {
        if (page)
            lastPageItems = page->size();
        // Checked before counting up, so exactly kMaxPages pages are allowed. The limit holds in
        // the counting pass as well.
        if (pageNo >= ReportEngine::kMaxPages)
            fail(tr("报表超过 %1 页").arg(ReportEngine::kMaxPages));
        ++pageNo;
        env.pageNumber = pageNo;
        if (final) {
            out->m_pages.emplace_back();
            page = &out->m_pages.back();
            page->reserve(lastPageItems + 16);
        }
        const ReportPage &pg = engine.m_template.page;
        pageTop = mm(pg.topMm);
        double footers = 0;
        for (int f : pageFooters)
            footers += bands[size_t(f)].height;
        // Footers are stacked upwards from the bottom margin: on a page 297 mm high with a margin
        // of 10 mm and footers of 8 mm in total they start at 279 mm, which is also where content
        // must end.
        footerTop = mm(pg.effectiveHeightMm() - pg.bottomMm) - footers;
        pageBottom = footerTop;
        y = pageTop;
        pageHasContent = false;
        // Page totals start anew here, before any row of this page is fed.
        resetSlots(pageSlots);
        if (pageNo == 1)
            for (int b : titles)
                placeFixed(b);
        for (int b : pageHeaders)
            if (pageNo > 1 || bands[size_t(b)].def->printOnFirstPage)
                placeFixed(b);
        // Still false when page 1 starts, where run() places the column headers itself.
        if (inData) {
            for (int b : columnHeaders)
                if (bands[size_t(b)].def->repeatOnEveryPage)
                    placeFixed(b);
            for (int level = 0; level < activeGroups; ++level) {
                const int b = groupHeaders[size_t(level)];
                if (bands[size_t(b)].def->repeatOnEveryPage)
                    placeFixed(b);
            }
        }
    }

    // Footers are placed with their designed height and not with bandHeight(), because startPage()
    // has set aside exactly that much room.
    void endPage()
    {
        double top = footerTop;
        for (int f : pageFooters) {
            CBand &b = bands[size_t(f)];
            output(b, top, b.height);
            top += b.height;
        }
    }

    // Page furniture: placed where the page is, never moved on.
    void placeFixed(int bi)
    {
        CBand &b = bands[size_t(bi)];
        const double h = bandHeight(b);
        output(b, y, h);
        y += h;
    }

    // A content band: moves to a new page when it does not fit. `reserve` is
    // room to keep below it: a header keeps with its first row, and does not
    // count as content, so a row that fits no page follows it instead of
    // leaving it alone on a page.
    void place(int bi, bool feedFirst = false, double reserve = -1)
    {
        const bool isHeader = reserve >= 0;
        reserve = std::max(reserve, 0.0);
        CBand &b = bands[size_t(bi)];
        double h = bandHeight(b);
        // With y 2700, h 60 and reserve 40 against a bottom of 2790 the band moves on, since 2800
        // is too far down. The small tolerance keeps a band that fits exactly from being moved by
        // rounding.
        if (y + h + reserve > pageBottom + 1e-6 && pageHasContent) {
            newPage();
            // Measured again because its texts may depend on the page number, which has just
            // changed.
            h = bandHeight(b);
        }
        if (feedFirst) {
            // Fed after a possible page break, so that the footer of the old page leaves this row
            // out and the totals of the new page include it.
            feed(b);
            // The first measurement saw the totals without this row: a running total of 90 has to
            // print as 110 after a row that adds 20, so the text is evaluated anew.
            if (b.autoHeight && b.selfAggregate)
                h = bandHeight(b); // its own running totals may print in it
        }
        output(b, y, h);
        y += h;
        pageHasContent = pageHasContent || !isHeader;
    }

    double nominalHeight(int bi) const
    {
        return bi >= 0 ? bands[size_t(bi)].height : 0;
    }

    // A band without a source counts as one row and so prints once; setRow() does nothing for it.
    int rowsOf(const CBand &b) const
    {
        if (b.source < 0)
            return 1;
        return env.source(b.source)->rowCount();
    }

    void setRow(const CBand &b, int row)
    {
        if (b.source >= 0)
            env.setCurrentRow(b.source, row);
    }

    QVariant groupValue(int level)
    {
        CBand &h = bands[size_t(groupHeaders[size_t(level)])];
        try {
            return h.group.evaluate(env);
        } catch (const ReportError &e) {
            fail(tr("分组头“%1”的分组表达式：%2").arg(h.def->name, e.message()));
        }
    }

    // Works from the innermost group outwards. A level still counts as open while its footer is
    // placed, so a footer that moves to a new page gets the repeated headers of its group above
    // it.
    void closeGroups(int downToLevel)
    {
        for (int level = activeGroups - 1; level >= downToLevel; --level) {
            const int f = groupFooters[size_t(level)];
            if (f >= 0)
                place(f);
            activeGroups = level;
        }
    }

    void run()
    {
        pageNo = 0;
        inData = false;
        activeGroups = 0;
        barcodeCache.clear();
        // A second pass must start from the same state as the first, or its totals would be added
        // to those left by the counting pass.
        for (AggregateSlot &s : env.aggregates)
            s.reset();
        // Page 1 is started before the record loop, so its title and headers see row 0 of each
        // source.
        for (int s = 0; s < env.sourceCount(); ++s)
            env.setCurrentRow(s, 0);
        env.lineNumber = 0;
        startPage();

        if (master >= 0) {
            CBand &m = bands[size_t(master)];
            const int rows = rowsOf(m);
            if (rows > 0) {
                inData = true;
                const double firstRow = nominalHeight(master) + (groupHeaders.empty() ? 0 : nominalHeight(groupHeaders.front()));
                // A reserve of 0 or more marks a band as a header in place(), which is why 0.0 is
                // passed here and not the default of -1.
                for (size_t i = 0; i < columnHeaders.size(); ++i)
                    place(columnHeaders[i], false, i + 1 == columnHeaders.size() ? firstRow : 0.0);
                std::vector<QVariant> values(groupHeaders.size());
                for (int r = 0; r < rows; ++r) {
                    setRow(m, r);
                    env.lineNumber = r + 1;
                    int changed = -1;
                    // Finds the outermost level whose value changed; the levels inside it restart
                    // too. With the keys (N, A), (N, B), (S, B) the second row gives level 1 and
                    // the third level 0, although B stays the same. The loop goes on after the
                    // first change so that values is complete for the next row.
                    for (size_t level = 0; level < groupHeaders.size(); ++level) {
                        QVariant v = groupValue(int(level));
                        if (changed < 0 && (r == 0 || v != values[level]))
                            changed = int(level);
                        values[level] = std::move(v);
                    }
                    if (changed >= 0) {
                        if (r > 0) {
                            // The footers belong to the finished group, so they are placed with
                            // its last row and line number current, and the new row is set again
                            // afterwards.
                            setRow(m, r - 1);
                            env.lineNumber = r;
                            closeGroups(changed);
                            setRow(m, r);
                            env.lineNumber = r + 1;
                        }
                        for (int level = changed; level < int(groupHeaders.size()); ++level) {
                            // Cleared only after the old footer has printed its totals.
                            resetSlots(groupSlots[size_t(level)]);
                            activeGroups = level + 1;
                            place(groupHeaders[size_t(level)], false, nominalHeight(master));
                        }
                    }
                    place(master, true);
                    for (int d : details) {
                        CBand &db = bands[size_t(d)];
                        // The count is asked anew under each master row, after that row has been
                        // made current.
                        const int drows = rowsOf(db);
                        for (int dr = 0; dr < drows; ++dr) {
                            setRow(db, dr);
                            env.lineNumber = dr + 1;
                            place(d, true);
                        }
                        // Without this, the groups closed after the last record would see the line
                        // number of a detail row.
                        env.lineNumber = r + 1;
                    }
                }
                closeGroups(0);
                inData = false;
            }
        }
        // Summaries are placed as content and also print when there were no records.
        for (int s : summaries)
            place(s);
        // newPage() closes the earlier pages; the last one has no successor and is closed here.
        endPage();
    }
};

// Returns null on failure and stores the message if error is given. Each call compiles anew, so
// changes to the template, variables or sources take effect in the next one.
std::shared_ptr<PreparedReport> ReportEngine::prepare(QString *error)
{
    auto prepared = std::make_shared<PreparedReport>();
    Layout layout(*this);
    layout.out = prepared.get();
    try {
        layout.compile();
        // The total is known only once everything has been laid out, so a template that prints it
        // is run twice and the second pass starts with totalPages set. Without such a text one
        // pass is enough.
        if (layout.usesTotalPages) {
            // First pass: count the pages only.
            layout.final = false;
            layout.run();
            layout.env.totalPages = layout.pageNo;
        }
        layout.final = true;
        layout.run();
        if (!layout.usesTotalPages)
            layout.env.totalPages = layout.pageNo;
    } catch (const LayoutError &e) {
        if (error)
            *error = e.message;
        return {};
    }
    return prepared;
}

} // namespace tolvex
