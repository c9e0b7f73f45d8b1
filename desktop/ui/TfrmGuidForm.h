#pragma once

#include "desktop/ui/TileControl.h"
#include "foundation/forms/ui/TfrmRootMDI.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvex {

class TfrmMain;
class TImageEx;

// The navigation desktop: a banner with five picture buttons, a collapsible
// side bar with one menu tree per business area, and the tile pages. Every
// tile and tree leaf fires the main-menu item of its name, so the desk holds
// no business rules of its own; what it adds is its look, kept in the
// settings file.
class TfrmGuidForm : public TfrmRootMDI, public TileHost
{
    Q_OBJECT
public:
    // `owner` is the main window whose menu the desk mirrors.
    explicit TfrmGuidForm(QWidget *owner = nullptr);
    ~TfrmGuidForm() override;

    void IniForm() override;

    // ---- the main menu ------------------------------------------------------
    desk::MenuItemState menuItemState(const QString &name) const override;
    void Myclick(const QString &tileName) override;
    // Fires the main-menu item of a name (without regard to case); false when
    // there is none or it does nothing.
    bool ClickMainMenu(const QString &name);
    // Lists the items below a main-menu item (empty name: the whole menu)
    // under a tree node; true when anything was listed. Sub-menus that would
    // stay empty are left out of the tree; the main menu is not changed.
    bool AddMenuToTree(const QString &menuName, QTreeWidgetItem *parent);

    // ---- parts --------------------------------------------------------------
    TImageEx *bannerButton(const QString &name) const;
    TileControl *framePage(const QString &frameClass) const { return m_frames.value(frameClass); }
    TileControl *rootPage() const { return framePage(desk::rootFrameClass()); }
    // The tile page in front.
    TileControl *frontPage() const;
    QString pageCaption() const;
    int groupCount() const;
    QAbstractButton *groupButton(int index) const;
    QTreeWidget *groupTree(int index) const;
    // A click on a navigation group.
    void clickGroup(int index);
    // A double click on a tree node: a leaf fires its item.
    void activateTreeItem(QTreeWidgetItem *item);
    bool sideBarCollapsed() const { return m_collapsed; }
    void setSideBarCollapsed(bool collapsed);
    QMenu *colorMenu() const { return m_pmColor; }
    QColor pageColor() const;
    // The style sheet the side bar's colours give (for checks).
    QString sideBarStyle() const;

    // ---- settings menu ------------------------------------------------------
    // Chooses a colour for a key (the colour dialog); nullopt when cancelled.
    std::function<std::optional<QColor>(const QColor &current, const QString &title)> colorPicker;
    // Chooses a picture file for the banner; empty when cancelled.
    std::function<QString()> pictureFilePicker;
    // A colour item of the menu, by key ("BtOne", "HotButtonColor1", ...).
    void chooseColor(const QString &section, const QString &key);
    void askSideBarCollapsed();
    void askMainShowFlag();
    void replaceBannerPicture();
    // Loads the banner and its ten button pictures again from their files.
    void reloadBannerPictures();
    void applySideBarColors();

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void buildBanner(QWidget *parent);
    void buildSideBar(QWidget *parent);
    void buildColorMenu();
    void loadGroupIcons();
    void readOperatorRights();
    bool operatorMayOpen(const QString &name) const;
    void openUrlSetting(const QString &key);
    // A yes/no question whose answer is stored as "True" or "False".
    bool askAndStore(const QString &question, const QString &section, const QString &key);
    void bringToFront(const QString &frameClass, const QString &caption);

    QPointer<TfrmMain> m_main;
    QWidget *m_banner = nullptr;
    QPixmap m_bannerPicture;
    QHash<QString, TImageEx *> m_buttons;
    QLabel *m_caption = nullptr;
    QWidget *m_sideBar = nullptr;
    QStackedWidget *m_trees = nullptr;
    QButtonGroup *m_groups = nullptr;
    QList<QAbstractButton *> m_groupButtons;
    QList<QTreeWidget *> m_groupTrees;
    QStackedWidget *m_pages = nullptr;
    QHash<QString, TileControl *> m_frames;
    QMenu *m_pmColor = nullptr;
    bool m_collapsed = false;
    bool m_administrator = true;
    QSet<QString> m_viewable;
};

} // namespace tolvex
