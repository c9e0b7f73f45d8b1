#pragma once

#include "desktop/DeskTiles.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;
class QStackedLayout;
class QToolButton;

namespace tolvex {

// What a tile page asks of the desktop that holds it.
class TileHost
{
public:
    virtual ~TileHost() = default;
    virtual desk::MenuItemState menuItemState(const QString &name) const = 0;
    // A tile that fires its menu item was clicked.
    virtual void Myclick(const QString &tileName) = 0;
};

// The tile colours of the settings (TileColor); invalid colours fall back to
// the control's defaults.
struct TileColors
{
    QColor focused, backStart, backEnd;
    QColor normalStart, normalBorder, normalEnd;
    QColor largeStart, largeBorder, largeEnd;
    QColor font;

    static TileColors fromSettings();
};

// One tile page: its tiles in a grid (a large tile takes two columns), and
// the pages its detail tiles open, created on their first click and shown in
// its place with a way back.
class TileControl : public QWidget
{
    Q_OBJECT
public:
    TileControl(const desk::FrameDef &frame, TileHost *host, QWidget *parent = nullptr);

    QString frameClass() const { return m_frame.frameClass; }
    const desk::FrameDef &frame() const { return m_frame; }

    // Sets the tiles up from the main menu and the settings: visibility,
    // captions, glyphs and colours. A glyph that cannot be read leaves that
    // tile without a picture; everything else still applies.
    void IniTileControl();

    QToolButton *tile(const QString &name) const;
    QList<QToolButton *> tiles() const { return m_buttons; }
    const desk::TileState *tileState(const QString &name) const;
    // The page a detail tile opened; nullptr before its first click.
    TileControl *detailControl(const QString &tileName) const { return m_details.value(tileName); }
    // The page shown now inside this control: this one or a detail page, at
    // any depth.
    TileControl *shownPage();
    // Clicks a tile by name (as the person would); false when it is hidden or absent.
    bool clickTile(const QString &name);
    // Back from a shown detail page to this page's tiles.
    void showTiles();

    // The colours of the page and its tiles as set up.
    QString styleSheetText() const;
    // Glyph files that could not be read at the last set-up.
    const QStringList &unreadableGlyphs() const { return m_unreadable; }

signals:
    void pageChanged();

private:
    void onTileClicked(int index);
    void openDetail(const desk::TileState &state);
    void applyColors(const TileColors &colors);

    desk::FrameDef m_frame;
    TileHost *m_host;
    QStackedLayout *m_stack;
    QWidget *m_grid;
    QList<QToolButton *> m_buttons;
    QList<desk::TileState> m_states;
    QHash<QString, TileControl *> m_details;
    QPointer<TileControl> m_shownDetail;
    QStringList m_unreadable;
};

} // namespace tolvex
