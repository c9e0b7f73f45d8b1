/*
 * Turns a frame definition into a page of tile buttons, mirrors the state of the host's menu items
 * on them and passes clicks back to the host or opens a nested detail page. The constructor makes
 * one button per tile; IniTileControl() then fills m_states, captions, pictures and colours, and
 * may be called again to refresh them. Button, state and click handler are tied together by the
 * tile's index alone, so both lists must keep the order of the frame's tiles. Until
 * IniTileControl() has run there are no states and clicks are ignored.
 */
#include "desktop/ui/TileControl.h"

#include "desktop/DeskSettings.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImageReader>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {

// Reads the colours afresh on each call. An invalid colour is passed on as it is; applyColors()
// puts a built-in one in its place.
TileColors TileColors::fromSettings()
{
    auto c = [](const char *key) {
        return desk::colorFromText(desk::readDeskSetting(QStringLiteral("TileColor"), QString::fromLatin1(key)));
    };
    TileColors t;
    t.focused = c("DHForm1");
    t.backStart = c("DHForm2");
    t.backEnd = c("DHForm3");
    t.normalStart = c("BtOne");
    // The second key of a set is the border, not the middle of the gradient; the gradient runs
    // from the first key to the third. The large tiles follow the same pattern.
    t.normalBorder = c("BtTwo");
    t.normalEnd = c("BtThree");
    t.largeStart = c("BtLOne");
    t.largeBorder = c("BtLTwo");
    t.largeEnd = c("BtLThree");
    t.font = c("BtFont");
    return t;
}


namespace {

// The captions' font: "宋体" at 9 points, not bold, where the system has it;
// otherwise the first CJK font of the same kind that it has.
QFont tileCaptionFont()
{
    // Worked out once, at the first call, and kept for the life of the program. The list is in
    // order of preference: the first installed name wins.
    static const QString family = [] {
        const QStringList have = QFontDatabase::families();
        // "宋体" by its character codes: a font's name, not a text to translate.
        for (const char *f : {"\xe5\xae\x8b\xe4\xbd\x93", "SimSun", "NSimSun", "Noto Serif CJK SC", "Source Han Serif SC", "AR PL UMing CN",
                              "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"}) {
            const QString name = QString::fromUtf8(f);
            if (have.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return QString();
    }();
    // With none of the names installed, the application's default font is used at the same size.
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPointSize(9);
    font.setBold(false);
    return font;
}

// Names the same font that tileCaptionLines() measures with. If the sheet drew in another font,
// the line breaks would no longer match the tile's width.
QString tileCaptionFontRule()
{
    const QFont font = tileCaptionFont();
    return QStringLiteral("font-family: \"%1\"; font-size: 9pt; font-weight: normal;").arg(font.family());
}

// A menu caption as the tile shows it: without its mnemonic part "(&X)";
// "&&" and a "&" before a space or at the end are the sign itself, any other
// "&" marks a mnemonic and goes.
QString tileCaptionShown(QString caption)
{
    // Only a mnemonic at the very end is cut out whole: "打印(&P)" becomes "打印". The loop below
    // handles the rest: "&File" gives "File", "R&&D" gives "R&D" and "A & B" stays.
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            out += c;
            // Skips the second sign of the pair, which would otherwise be read as the start of a
            // new mnemonic.
            ++i;
        } else if (i + 1 == caption.size() || caption.at(i + 1).isSpace()) {
            out += c;
        }
    }
    return out;
}

// The caption in lines no wider than `width`: broken between words, and
// between characters where a word or a Chinese text is wider than the tile.
// "&" is doubled, so that the button shows it.
QString tileCaptionLines(const QString &caption, const QFont &font, int width)
{
    const QFontMetrics fm(font);
    auto fits = [&](const QString &t) { return fm.horizontalAdvance(t) <= width; };
    // First the caption is cut into pieces that may be separated. A space stays with the word
    // before it, and a character from 0x2E80 up is a piece of its own: "Day 报表" gives "Day ", "报"
    // and "表".
    QStringList tokens;
    QString word;
    for (const QChar c : caption) {
        if (c.isSpace()) {
            word += c;
            tokens << word;
            word.clear();
        } else if (c.unicode() >= 0x2E80) {
            if (!word.isEmpty())
                tokens << word;
            tokens << QString(c);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        tokens << word;
    QStringList lines;
    QString line;
    for (const QString &token : std::as_const(tokens)) {
        // Measured without outer spaces, so that a trailing space does not push a fitting word to
        // the next line.
        if (fits((line + token).trimmed())) {
            line += token;
            continue;
        }
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        line = token;
        // A piece wider than the tile is cut at the longest start that fits. If five characters
        // fit, "Warehouses" gives the line "Wareh", and "ouses" stays open for the next piece. At
        // least one character is taken each time, so the loop ends however narrow the tile is.
        while (line.trimmed().size() > 1 && !fits(line.trimmed())) {
            int n = int(line.size()) - 1;
            while (n > 1 && !fits(line.left(n)))
                --n;
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    if (!line.trimmed().isEmpty())
        lines << line.trimmed();
    // The signs are doubled after measuring, since the button draws each pair as a single "&".
    return lines.join(QLatin1Char('\n')).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TileControl::TileControl(const desk::FrameDef &frame, TileHost *host, QWidget *parent)
    : QWidget(parent), m_frame(frame), m_host(host)
{
    setObjectName(QStringLiteral("dtxTile1"));
    // Page 0 of the stack is the tile grid, which showTiles() relies on; detail pages are added
    // behind it as they are first opened.
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_grid = new QWidget(scroll);
    m_grid->setObjectName(QStringLiteral("pnlMain"));
    m_grid->setAutoFillBackground(true);
    auto *grid = new QGridLayout(m_grid);
    grid->setSpacing(8);
    grid->setContentsMargins(16, 16, 16, 16);
    int row = 0;
    int col = 0;
    const int columns = 6;
    for (int i = 0; i < frame.tiles.size(); ++i) {
        const desk::TileDef &t = frame.tiles.at(i);
        auto *b = new QToolButton(m_grid);
        b->setObjectName(t.name);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(48, 48));
        b->setCursor(Qt::PointingHandCursor);
        // A large tile covers two cells and the gap between them: 120 + 8 + 120 = 248. A change to
        // the spacing or the small size has to be carried over here.
        b->setFixedSize(t.large ? QSize(248, 120) : QSize(120, 120));
        // The style sheet in applyColors() picks the rule for a tile by this property.
        b->setProperty("large", t.large);
        const int span = t.large ? 2 : 1;
        // A tile that does not fit in the rest of the row starts a new one. After five small tiles
        // a large one would need 5 + 2 = 7 of 6 columns, so it goes to column 0 of the next row
        // and the last cell stays empty.
        if (col + span > columns) {
            ++row;
            col = 0;
        }
        grid->addWidget(b, row, col, 1, span);
        col += span;
        connect(b, &QToolButton::clicked, this, [this, i] { onTileClicked(i); });
        m_buttons.append(b);
    }
    // The empty row and column behind the tiles take up the spare space and keep the tiles
    // together at the top left.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(columns, 1);
    scroll->setWidget(m_grid);
    m_stack->addWidget(scroll);
}

QToolButton *TileControl::tile(const QString &name) const
{
    for (QToolButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// The pointer leads into m_states and is good only until IniTileControl() replaces that list. Null
// when no state has the name, which includes the time before the first set-up.
const desk::TileState *TileControl::tileState(const QString &name) const
{
    for (const desk::TileState &s : m_states)
        if (s.def.name == name)
            return &s;
    return nullptr;
}

void TileControl::IniTileControl()
{
    m_states = desk::setUpTiles(m_frame, [this](const QString &name) { return m_host->menuItemState(name); });
    // Holds the failures of the latest set-up only.
    m_unreadable.clear();
    for (int i = 0; i < m_states.size(); ++i) {
        const desk::TileState &s = m_states.at(i);
        QToolButton *b = m_buttons.at(i);
        b->setVisible(s.visible);
        const QString caption = tileCaptionShown(s.caption);
        // The button reads a lone "&" as a mnemonic: the caption goes in
        // escaped, broken into lines that fit the tile.
        b->setText(tileCaptionLines(caption, tileCaptionFont(), b->width() - 12));
        b->setToolTip(caption);
        // No glyph is read for a tile that mirrors nothing.
        if (!desk::isFixedRootTile(s.def.name) && !m_host->menuItemState(s.def.name).exists) {
            // Clears a picture that an earlier set-up may have left.
            b->setIcon(QIcon());
            continue;
        }
        const QString file = desk::findHomeFile(desk::tileGlyphPath(m_frame, s.def));
        QImageReader reader(file);
        const QImage image = reader.read();
        if (image.isNull()) {
            // This tile goes without its picture; the others are still set up.
            b->setIcon(QIcon());
            m_unreadable << file;
            continue;
        }
        b->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    applyColors(TileColors::fromSettings());
    // Detail pages opened before are refreshed too, down through their own details. Those not yet
    // opened are set up by openDetail().
    for (TileControl *d : std::as_const(m_details))
        d->IniTileControl();
}

// Each invalid colour is replaced on its own, so a partly filled set of settings still works. The
// focus and hover rule must stay last in the sheet: it weighs as much as the tile rules, and the
// later one wins.
void TileControl::applyColors(const TileColors &c)
{
    auto name = [](const QColor &color, const QColor &fallback) {
        return (color.isValid() ? color : fallback).name();
    };
    // Taken from this control and not from m_grid, whose look the sheet itself determines.
    const QPalette base = palette();
    const QColor normal(0x3c, 0x9a, 0x5f);
    const QColor large(0x2d, 0x7d, 0xd2);
    // The built-in gradient ends a little darker than it starts, and its border is darker still.
    // The border comes second in the parameters but fills %4, after both gradient colours.
    auto tileRule = [&](const QString &selector, const QColor &start, const QColor &border, const QColor &end,
                        const QColor &fallback) {
        return QStringLiteral("%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3);"
                              " border: 1px solid %4; color: %5; %6 }\n")
            .arg(selector, name(start, fallback), name(end, fallback.darker(115)), name(border, fallback.darker(130)),
                 name(c.font, QColor(Qt::black)), tileCaptionFontRule());
    };
    // One sheet for the whole page: the tiles pick their rule by size.
    m_grid->setStyleSheet(
        QStringLiteral("QWidget#pnlMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }\n")
            .arg(name(c.backStart, base.color(QPalette::Base)), name(c.backEnd, base.color(QPalette::Base)))
        + tileRule(QStringLiteral("QToolButton[large=\"false\"]"), c.normalStart, c.normalBorder, c.normalEnd, normal)
        + tileRule(QStringLiteral("QToolButton[large=\"true\"]"), c.largeStart, c.largeBorder, c.largeEnd, large)
        + QStringLiteral("QToolButton:focus, QToolButton:hover { border: 2px solid %1; }\n")
              .arg(name(c.focused, base.color(QPalette::Highlight))));
}

QString TileControl::styleSheetText() const
{
    return m_grid->styleSheet();
}

void TileControl::onTileClicked(int index)
{
    if (index < 0 || index >= m_states.size())
        return;
    // A copy, so that the state stays intact even if the action leads to a new set-up that
    // replaces m_states.
    const desk::TileState s = m_states.at(index);
    if (!s.visible)
        return;
    // A detail tile opens its page without regard to `firesItem`, which counts only for the
    // others.
    if (s.def.isDetail()) {
        openDetail(s);
        return;
    }
    if (s.firesItem)
        m_host->Myclick(s.def.name);
}

// The page is built on the first click and kept under the tile's name, so later clicks show the
// same page again. If the frame is unknown, nothing changes and no signal is sent.
void TileControl::openDetail(const desk::TileState &state)
{
    TileControl *d = m_details.value(state.def.name);
    if (!d) {
        const desk::FrameDef *frame = desk::findFrame(state.def.detailFrame);
        if (!frame)
            return;
        auto *page = new QWidget(this);
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        auto *back = new QPushButton(tr("返回"), page);
        back->setObjectName(QStringLiteral("btnBack"));
        d = new TileControl(*frame, m_host, page);
        d->setObjectName(state.def.name + QStringLiteral("DetailControl"));
        auto *bar = new QHBoxLayout;
        bar->addWidget(back);
        bar->addStretch(1);
        v->addLayout(bar);
        v->addWidget(d, 1);
        connect(back, &QPushButton::clicked, this, [this] { showTiles(); });
        // Passes on page changes from deeper levels, so a listener needs to connect only to the
        // outermost control.
        connect(d, &TileControl::pageChanged, this, &TileControl::pageChanged);
        m_stack->addWidget(page);
        m_details.insert(state.def.name, d);
        d->IniTileControl();
    }
    // Set before the signal, so that a listener calling shownPage() already gets the new page. The
    // stack holds the wrapper with the back button, hence the parent of `d` below.
    m_shownDetail = d;
    m_stack->setCurrentWidget(d->parentWidget());
    emit pageChanged();
}

// Goes back one level only. A deeper page that was open inside the detail stays in front there and
// is seen again when the detail is reopened.
void TileControl::showTiles()
{
    m_shownDetail = nullptr;
    m_stack->setCurrentIndex(0);
    emit pageChanged();
}

// Follows the open details down to the innermost one; with none open the control itself is the
// answer.
TileControl *TileControl::shownPage()
{
    return m_shownDetail ? m_shownDetail->shownPage() : this;
}

bool TileControl::clickTile(const QString &name)
{
    QToolButton *b = tile(name);
    // isHidden() is true only for a tile hidden itself, so this also works while the whole page is
    // not on screen. The click takes the same path as the mouse; true means that it was passed on,
    // not that an item fired.
    if (!b || b->isHidden())
        return false;
    b->click();
    return true;
}

} // namespace tolvex
