/*
 * Builds the navigation desktop: a banner with picture buttons, a side bar with one button and one
 * menu tree per group, and a stack of tile pages. The constructor creates the widgets, and IniForm
 * fills them once the operator's rights are read. Trees and tiles act through the main window's
 * menu: menuItemState tells what may be offered, ClickMainMenu fires the item. Group buttons,
 * trees and the group list share one index, so their order must stay equal. Colours and the side
 * bar's default state are stored as desk settings, read in IniForm and written by the colour menu.
 */
#include "desktop/ui/TfrmGuidForm.h"

#include "desktop/DeskSettings.h"
#include "desktop/ui/TImageEx.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "platform/AppPaths.h"
#include "platform/core/Error.h"
#include "platform/ui/Messages.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// The banner: its picture drawn stretched behind the buttons.
class GuidBannerPanel : public QWidget
{
public:
    // The pixmap belongs to the form and is read again at each paint, so after changing it the
    // form needs just an update() of the panel.
    GuidBannerPanel(QPixmap *picture, QWidget *parent) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Without a picture the banner is a plain blue area, so the buttons keep a background.
        if (m_picture->isNull())
            p.fillRect(rect(), QColor(0x1f, 0x5f, 0x9f));
        else
            p.drawPixmap(rect(), *m_picture);
    }

private:
    QPixmap *m_picture;
};

// A menu caption as a tree or tile shows it: without its accelerator.
QString plainCaption(QString caption)
{
    // The bracketed form has to go before the single ampersands: "文件(&F)" becomes "文件", while
    // removing '&' first would leave "文件(F)". "&File" becomes "File".
    static const QRegularExpression accel(QStringLiteral("\\(&.\\)$"));
    caption.remove(accel);
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

// A missing or unreadable file gives a null pixmap and no message; callers test for it and keep
// what they show.
QPixmap readPicture(const QString &relative)
{
    QImageReader reader(desk::findHomeFile(relative));
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// Object name of each banner button, then the base name of its picture file. buildBanner creates
// the buttons from this table and looks them up by the same names, so a renamed entry must be
// renamed there too.
const char *const kBannerButtons[5][2] = {
    {"imgGS", "NET"}, {"imgQQ", "QQ"}, {"imgHelp", "Help"}, {"imgLT", "bbs"}, {"imgYS", "Color"}};

} // namespace

TfrmGuidForm::TfrmGuidForm(QWidget *owner) : TfrmRootMDI(owner)
{
    setObjectName(QStringLiteral("frmGuidForm"));
    setWindowTitle(tr("导航窗体"));
    // Takes the nearest TfrmMain among the owner and its parents. If there is none m_main stays
    // null: the trees stay empty and ClickMainMenu returns false.
    for (QWidget *p = owner; p && !m_main; p = p->parentWidget())
        m_main = qobject_cast<TfrmMain *>(p);

    // The two pickers are held as replaceable functions, so the dialogs can be exchanged without
    // touching the code that uses their answer. A cancelled colour dialog yields an invalid
    // colour, which becomes nullopt here.
    colorPicker = [this](const QColor &current, const QString &title) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this, title);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    pictureFilePicker = [this] {
        return QFileDialog::getOpenFileName(this, tr("更换图片"), QString(),
                                            tr("图片文件 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    };

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    buildBanner(this);
    v->addWidget(m_banner);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    buildSideBar(this);
    body->addWidget(m_sideBar);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("TabSheet1"));
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(tr(" 我的工作台-备忘录"), right);
    m_caption->setObjectName(QStringLiteral("lblPageCaption"));
    m_caption->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    rv->addWidget(m_caption);
    m_pages = new QStackedWidget(right);
    m_pages->setObjectName(QStringLiteral("MainForm"));
    m_pages->setAutoFillBackground(true);
    rv->addWidget(m_pages, 1);
    body->addWidget(right, 1);
    v->addLayout(body, 1);

    // The pages the groups bring to front, and the root page.
    QSet<QString> made;
    // Groups naming the same frame class share one page, and a group without a class gets none.
    // The result of findFrame is dereferenced unchecked, so each class named in navGroups must be
    // known to it. The object name drops the first letter: a class "TAbc" gives "abc1".
    for (const desk::NavGroupDef &g : desk::navGroups()) {
        if (g.frameClass.isEmpty() || made.contains(g.frameClass))
            continue;
        made.insert(g.frameClass);
        auto *page = new TileControl(*desk::findFrame(g.frameClass), this, m_pages);
        page->setObjectName(g.frameClass.mid(1).toLower() + QLatin1Char('1'));
        m_pages->addWidget(page);
        m_frames.insert(g.frameClass, page);
    }
    buildColorMenu();
    resize(900, 600);
}

TfrmGuidForm::~TfrmGuidForm() = default;

bool TfrmGuidForm::FormKeyDown(QKeyEvent *)
{
    return false;  // the desk keeps the keys to its tiles and trees
}

void TfrmGuidForm::buildBanner(QWidget *parent)
{
    m_banner = new GuidBannerPanel(&m_bannerPicture, parent);
    m_banner->setObjectName(QStringLiteral("suiImagePanel1"));
    m_banner->setFixedHeight(72);
    m_banner->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new QMenu(m_banner);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *change = popup->addAction(tr("更换图片"));
    change->setObjectName(QStringLiteral("N1ChangePicture"));
    // Both the context menu here and the entry in the colour menu lead to replaceBannerPicture.
    connect(change, &QAction::triggered, this, [this] { replaceBannerPicture(); });
    connect(m_banner, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(m_banner->mapToGlobal(pos)); });
    auto *h = new QHBoxLayout(m_banner);
    h->setContentsMargins(8, 4, 8, 4);
    auto *image2 = new QLabel(m_banner);
    image2->setObjectName(QStringLiteral("Image2"));
    h->addWidget(image2);
    h->addStretch(1);
    for (const auto &b : kBannerButtons) {
        auto *img = new TImageEx(m_banner);
        img->setObjectName(QString::fromLatin1(b[0]));
        img->setStretch(true);
        img->setTransparent(true);
        img->setFixedSize(56, 56);
        h->addWidget(img);
        m_buttons.insert(img->objectName(), img);
    }
    // These lookups are dereferenced directly and so must follow the loop that fills m_buttons.
    m_buttons.value(QStringLiteral("imgGS"))->setToolTip(tr("公司网站"));
    m_buttons.value(QStringLiteral("imgQQ"))->setToolTip(tr("在线客服"));
    m_buttons.value(QStringLiteral("imgHelp"))->setToolTip(tr("帮助文档"));
    m_buttons.value(QStringLiteral("imgLT"))->setToolTip(tr("用户论坛"));
    m_buttons.value(QStringLiteral("imgYS"))->setToolTip(tr("颜色设置"));
    connect(m_buttons.value(QStringLiteral("imgGS")), &TImageEx::clicked, this,
            [this] { openUrlSetting(QStringLiteral("SiteUrl")); });
    connect(m_buttons.value(QStringLiteral("imgLT")), &TImageEx::clicked, this,
            [this] { openUrlSetting(QStringLiteral("ForumUrl")); });
    connect(m_buttons.value(QStringLiteral("imgQQ")), &TImageEx::clicked, this,
            [this] { openUrlSetting(QStringLiteral("ChatUrl")); });
    connect(m_buttons.value(QStringLiteral("imgHelp")), &TImageEx::clicked, this,
            [this] { ClickMainMenu(QStringLiteral("NHelpDocunment")); });
    // m_pmColor is made later, in buildColorMenu; the lambda reads the member at click time, when
    // the constructor has finished.
    connect(m_buttons.value(QStringLiteral("imgYS")), &TImageEx::clicked, this,
            [this] { m_pmColor->popup(QCursor::pos()); });
}

void TfrmGuidForm::buildSideBar(QWidget *parent)
{
    m_sideBar = new QWidget(parent);
    m_sideBar->setObjectName(QStringLiteral("ZCDHMain"));
    // Lets the panel paint the background that applySideBarColors sets by style sheet.
    m_sideBar->setAttribute(Qt::WA_StyledBackground);
    m_sideBar->setFixedWidth(177);
    auto *v = new QVBoxLayout(m_sideBar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    auto *toggle = new QToolButton(m_sideBar);
    toggle->setObjectName(QStringLiteral("btnCollapse"));
    toggle->setText(QStringLiteral("«"));
    toggle->setToolTip(tr("导航菜单"));
    // The toggle changes the present state without saving it; the next IniForm returns to the
    // stored default.
    connect(toggle, &QToolButton::clicked, this, [this] { setSideBarCollapsed(!m_collapsed); });
    v->addWidget(toggle, 0, Qt::AlignRight);
    m_trees = new QStackedWidget(m_sideBar);
    v->addWidget(m_trees, 1);
    m_groups = new QButtonGroup(this);
    m_groups->setExclusive(true);
    const QList<desk::NavGroupDef> &groups = desk::navGroups();
    // Tree i, button i and button id i all belong to group i. clickGroup gets the id and uses it
    // as index into all three lists, so nothing may be skipped or reordered in this loop.
    for (int i = 0; i < groups.size(); ++i) {
        auto *tree = new QTreeWidget(m_trees);
        tree->setObjectName(QStringLiteral("suiTreeView%1").arg(i + 1));
        tree->setHeaderHidden(true);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { activateTreeItem(item); });
        connect(tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) {
            item->setData(0, Qt::UserRole + 1, 0);
        });
        m_trees->addWidget(tree);
        m_groupTrees.append(tree);
        auto *b = new QPushButton(groups.at(i).caption, m_sideBar);
        b->setObjectName(groups.at(i).name);
        b->setCheckable(true);
        b->setIconSize(QSize(24, 24));
        m_groups->addButton(b, i);
        m_groupButtons.append(b);
        v->addWidget(b);
    }
    connect(m_groups, &QButtonGroup::idClicked, this, [this](int id) { clickGroup(id); });
}

void TfrmGuidForm::buildColorMenu()
{
    m_pmColor = new QMenu(this);
    m_pmColor->setObjectName(QStringLiteral("pmColor"));
    QHash<QString, QMenu *> subMenus;
    // An entry with an empty group name goes straight into the main menu. Others go into a
    // sub-menu that is made at the group's first entry and reused for later ones, so entries of
    // one group need not be adjacent in the table.
    for (const desk::ColorKey &k : desk::colorKeys()) {
        QMenu *menu = m_pmColor;
        if (k.group[0]) {
            const QString group = QString::fromUtf8(k.group);
            menu = subMenus.value(group);
            if (!menu) {
                menu = m_pmColor->addMenu(tr(k.group));
                subMenus.insert(group, menu);
            }
        }
        QAction *a = menu->addAction(tr(k.caption));
        a->setObjectName(QStringLiteral("pm%1").arg(QString::fromLatin1(k.key)));
        // Section and key are copied into strings because the action keeps them long after the
        // loop; together they are the address under which chooseColor reads and writes the
        // setting.
        const QString section = QString::fromLatin1(k.section);
        const QString key = QString::fromLatin1(k.key);
        connect(a, &QAction::triggered, this, [this, section, key] { chooseColor(section, key); });
        // The separator goes into the main menu even if this entry itself sits in a sub-menu.
        if (key == QLatin1String("BtFont"))
            m_pmColor->addSeparator();
    }
    QAction *collapsed = m_pmColor->addAction(tr("左侧导航栏默认最小化"));
    collapsed->setObjectName(QStringLiteral("pmZCDHForm"));
    connect(collapsed, &QAction::triggered, this, [this] { askSideBarCollapsed(); });
    QAction *combine = m_pmColor->addAction(tr("窗体是否默认自动组合？"));
    combine->setObjectName(QStringLiteral("pmMainShowFlag"));
    connect(combine, &QAction::triggered, this, [this] { askMainShowFlag(); });
    m_pmColor->addSeparator();
    QAction *banner = m_pmColor->addAction(tr("广告栏图片替换"));
    banner->setObjectName(QStringLiteral("pmBannerPicture"));
    connect(banner, &QAction::triggered, this, [this] { replaceBannerPicture(); });
    QAction *buttons = m_pmColor->addAction(tr("广告栏按钮图替换"));
    buttons->setObjectName(QStringLiteral("pmBannerButtons"));
    connect(buttons, &QAction::triggered, this, [this] { reloadBannerPictures(); });
}

// ---------------------------------------------------------------------------
// Show

void TfrmGuidForm::IniForm()
{
    TfrmRootMDI::IniForm();
    // Rights come before the trees: AddMenuToTree asks menuItemState, which calls operatorMayOpen,
    // and that relies on the values read here.
    readOperatorRights();
    for (TileControl *page : std::as_const(m_frames))
        page->IniTileControl();
    QTreeWidget *first = m_groupTrees.first();
    // Clearing first keeps a repeated IniForm from adding a second root. The empty name passed
    // below selects the items without a parent, so the first group starts with the whole menu.
    first->clear();
    auto *root = new QTreeWidgetItem(first, {tr("菜单树")});
    AddMenuToTree(QString(), root);
    root->setExpanded(true);
    bringToFront(desk::rootFrameClass(), tr("我的工作台"));
    m_groupButtons.first()->setChecked(true);
    reloadBannerPictures();
    loadGroupIcons();
    // Settings.
    const QColor page = desk::colorFromText(desk::readDeskSetting(QStringLiteral("TileColor"), QStringLiteral("MainForm")));
    QPalette pal = m_pages->palette();
    // A missing or unreadable colour setting gives white.
    pal.setColor(QPalette::Window, page.isValid() ? page : QColor(Qt::white));
    m_pages->setPalette(pal);
    // The comparison is exact, so the text has to stay the "True" that askAndStore writes;
    // anything else shows the bar expanded.
    setSideBarCollapsed(desk::readDeskSetting(QStringLiteral("TileColor"), QStringLiteral("ZCDHForm")) == QLatin1String("True"));
    applySideBarColors();
    // The till and customer groups follow their menus.
    m_groupButtons.at(2)->setVisible(menuItemState(QStringLiteral("NQT")).visible);
    m_groupButtons.at(6)->setVisible(menuItemState(QStringLiteral("NKH")).visible);
}

// Administrators skip the module list, since operatorMayOpen lets them through before looking at
// it.
void TfrmGuidForm::readOperatorRights()
{
    m_administrator = true;
    m_viewable.clear();
    if (session().strUserName.isEmpty())
        return;
    try {
        OperatorRights rights(connection(), session());
        m_administrator = rights.isAdministrator();
        if (!m_administrator)
            m_viewable = viewableModules(connection(), session().strUserNo);
    } catch (const DbError &e) {
        // After a database error the list is still empty from the clear above, so what remains
        // open is unrestricted windows and items that open no window.
        m_administrator = false;
        showMessage(MessageIcon::Critical, tr("错误"), e.reason(), this);
    }
}

// Rights are kept per window module, so an item that opens no window has nothing to check and
// passes. Otherwise the item's class name is turned into its module name, which must be
// unrestricted or in the operator's list.
bool TfrmGuidForm::operatorMayOpen(const QString &name) const
{
    if (m_administrator)
        return true;
    const MainMenuItem *item = findMainMenuItem(name);
    if (!item || !item->opensWindow())
        return true;
    const QString module = formNameOfClass(item->className());
    return isUnrestrictedWindow(module) || m_viewable.contains(module);
}

// Without a main window or a matching item the state is returned as constructed. Usable joins two
// conditions: the menu item is enabled and the operator may open its window.
desk::MenuItemState TfrmGuidForm::menuItemState(const QString &name) const
{
    desk::MenuItemState s;
    if (!m_main)
        return s;
    QAction *a = m_main->menuItem(name);
    if (!a)
        return s;
    s.exists = true;
    s.visible = a->isVisible();
    s.subMenu = m_main->subMenu(name) != nullptr;
    s.caption = a->text();
    s.usable = m_main->isMenuItemEnabled(name) && operatorMayOpen(name);
    return s;
}

// The tile's name is used unchanged as the name of the menu item to fire.
void TfrmGuidForm::Myclick(const QString &tileName)
{
    ClickMainMenu(tileName);
}

bool TfrmGuidForm::ClickMainMenu(const QString &name)
{
    return m_main && m_main->fireMenuItem(name);
}

// Adds the items below menuName and returns whether at least one usable leaf was added at any
// depth. Each level scans the whole table for items whose parent matches, ignoring case, so table
// order is tree order. The parent names must not form a loop, or the recursion would not end.
bool TfrmGuidForm::AddMenuToTree(const QString &menuName, QTreeWidgetItem *parent)
{
    bool result = false;
    for (const MainMenuItem &item : mainMenuTable()) {
        if (item.parentName().compare(menuName, Qt::CaseInsensitive) != 0)
            continue;
        const desk::MenuItemState s = menuItemState(item.itemName());
        const QString caption = plainCaption(s.caption);
        // Hidden items are dropped with all they contain, as are separators, whose caption is "-".
        if (!s.exists || !s.visible || caption.isEmpty() || caption == QLatin1String("-"))
            continue;
        // A sub-menu is not tested for being usable itself; its leaves decide. The node has to
        // exist before the recursion, which hangs the children on it.
        if (s.subMenu) {
            auto *node = new QTreeWidgetItem(parent, {caption});
            node->setData(0, Qt::UserRole, item.itemName());
            node->setData(0, Qt::UserRole + 1, 0);
            // A sub-menu with nothing to offer is left out of the tree only.
            if (AddMenuToTree(item.itemName(), node))
                result = true;
            else
                delete node;
            continue;
        }
        if (!s.usable)
            continue;
        auto *node = new QTreeWidgetItem(parent, {caption});
        // The item's name is stored under UserRole, where activateTreeItem reads it back for the
        // double click.
        node->setData(0, Qt::UserRole, item.itemName());
        node->setData(0, Qt::UserRole + 1, 2);
        result = true;
    }
    return result;
}

void TfrmGuidForm::activateTreeItem(QTreeWidgetItem *item)
{
    // A node with children is left to the tree's own expanding and collapsing.
    if (!item || item->childCount() > 0)
        return;
    const QString name = item->data(0, Qt::UserRole).toString();
    // The root "菜单树" carries no name, so double-clicking it does nothing even when it has no
    // children.
    if (name.isEmpty())
        return;
    item->setData(0, Qt::UserRole + 1, 2);
    ClickMainMenu(name);
}

// Page and caption change independently: an unknown class keeps the present page but still sets
// the caption, and an empty caption keeps the old text.
void TfrmGuidForm::bringToFront(const QString &frameClass, const QString &caption)
{
    if (TileControl *page = m_frames.value(frameClass))
        m_pages->setCurrentWidget(page);
    if (!caption.isEmpty())
        m_caption->setText(caption);
}

void TfrmGuidForm::clickGroup(int index)
{
    const QList<desk::NavGroupDef> &groups = desk::navGroups();
    if (index < 0 || index >= groups.size())
        return;
    // Needed when the call does not come from the button itself. setChecked does not emit
    // idClicked, so this cannot call clickGroup again.
    m_groupButtons.at(index)->setChecked(true);
    m_trees->setCurrentIndex(index);
    const desk::NavGroupDef &g = groups.at(index);
    // Such a group still switches the tree stack above, but page, caption and tree content stay as
    // they are.
    if (g.frameClass.isEmpty())
        return;  // a group without a page
    bringToFront(g.frameClass, g.pageCaption);
    QTreeWidget *tree = m_groupTrees.at(index);
    // The tree is rebuilt at each click, so it follows the present state of the menu.
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {tr("菜单树")});
    // "*" stands for the whole menu and becomes the empty parent name; any other value names the
    // menu item whose children are listed.
    AddMenuToTree(g.menuBranch == QLatin1String("*") ? QString() : g.menuBranch, root);
    root->setExpanded(true);
}

TileControl *TfrmGuidForm::frontPage() const
{
    return qobject_cast<TileControl *>(m_pages->currentWidget());
}

QString TfrmGuidForm::pageCaption() const
{
    return m_caption->text();
}

int TfrmGuidForm::groupCount() const
{
    return int(m_groupButtons.size());
}

QAbstractButton *TfrmGuidForm::groupButton(int index) const
{
    // An index out of range gives null here, as it does in groupTree.
    return m_groupButtons.value(index);
}

QTreeWidget *TfrmGuidForm::groupTree(int index) const
{
    return m_groupTrees.value(index);
}

TImageEx *TfrmGuidForm::bannerButton(const QString &name) const
{
    return m_buttons.value(name);
}

QColor TfrmGuidForm::pageColor() const
{
    return m_pages->palette().color(QPalette::Window);
}

void TfrmGuidForm::setSideBarCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_trees->setVisible(!collapsed);
    m_sideBar->setFixedWidth(collapsed ? 40 : 177);
    const QList<desk::NavGroupDef> &groups = desk::navGroups();
    // Collapsed buttons show their icon alone, so the tool tip carries the caption; it is set in
    // both states.
    for (int i = 0; i < m_groupButtons.size(); ++i) {
        m_groupButtons.at(i)->setText(collapsed ? QString() : groups.at(i).caption);
        m_groupButtons.at(i)->setToolTip(groups.at(i).caption);
    }
}

// ---------------------------------------------------------------------------
// Pictures

void TfrmGuidForm::reloadBannerPictures()
{
    // Each picture on its own: a missing one leaves its control as it was.
    for (const auto &b : kBannerButtons) {
        TImageEx *img = m_buttons.value(QString::fromLatin1(b[0]));
        const QPixmap normal = readPicture(QStringLiteral("Image/%1.png").arg(QString::fromLatin1(b[1])));
        const QPixmap hot = readPicture(QStringLiteral("Image/%11.png").arg(QString::fromLatin1(b[1])));
        if (!normal.isNull())
            img->setPicture(normal);
        if (!hot.isNull())
            img->setHotPicture(hot);
    }
    const QPixmap banner = readPicture(QStringLiteral("Image/MainTop.jpg"));
    if (!banner.isNull()) {
        // The panel holds a pointer to this member, so assigning to it replaces the picture and
        // update() shows it.
        m_bannerPicture = banner;
        m_banner->update();
    }
}

// Files are taken in name order, and next counts just the icons that fit. With heights 24, 32 and
// 24, the first file goes to button 0 and the third to button 1. Icons beyond the last button are
// ignored, and buttons beyond the last icon keep what they had.
void TfrmGuidForm::loadGroupIcons()
{
    const QString folder = desk::findHomeFile(QStringLiteral("Image/Dico"));
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Readable, QDir::Name);
    int next = 0;
    for (const QString &f : std::as_const(files)) {
        QImageReader reader(QDir(folder).filePath(f));
        const QImage image = reader.read();
        // An unreadable file or an icon of another size is skipped.
        if (image.isNull() || image.height() != 24)
            continue;
        if (next < m_groupButtons.size())
            m_groupButtons.at(next)->setIcon(QIcon(QPixmap::fromImage(image)));
        ++next;
    }
}

void TfrmGuidForm::replaceBannerPicture()
{
    // An empty picker or a cancelled dialog gives an empty name; then the pictures are just read
    // again from disk.
    const QString chosen = pictureFilePicker ? pictureFilePicker() : QString();
    if (!chosen.isEmpty()) {
        const QString target = desk::findHomeFile(QStringLiteral("Image/MainTop.jpg"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile old(target);
        const QString backup = target + QStringLiteral(".old");
        // QFile::rename and QFile::copy both refuse to overwrite. So a backup left from before is
        // removed first, then the present picture is renamed to "MainTop.jpg.old" to free its
        // name.
        QFile::remove(backup);
        const bool hadOld = old.exists() && old.rename(backup);
        // If the copy fails, the old picture gets its name back. This also covers choosing the
        // present banner itself: it was just renamed, so the copy finds no source, and the rename
        // restores it.
        if (!QFile::copy(chosen, target)) {
            if (hadOld)
                QFile::rename(backup, target);
            showMessage(MessageIcon::Critical, tr("错误"),
                        tr("无法替换图片：%1").arg(QDir::toNativeSeparators(target)), this);
        } else {
            QFile::remove(backup);
        }
    }
    reloadBannerPictures();
}

void TfrmGuidForm::openUrlSetting(const QString &key)
{
    const QString url = desk::deskUrl(key);
    if (url.isEmpty()) {
        showMessage(MessageIcon::Information, tr("提示"), tr("尚未设置网址（设置文件 [GuidForm] %1）。").arg(key), this);
        return;
    }
    // fromUserInput completes an address entered without a scheme. Opening goes through the main
    // window's hooks, so without a main window nothing happens.
    if (m_main && !m_main->hooks().openUrl(QUrl::fromUserInput(url)))
        showMessage(MessageIcon::Information, tr("提示"), tr("无法打开地址：%1").arg(url), this);
}

// ---------------------------------------------------------------------------
// Colours

QString TfrmGuidForm::sideBarStyle() const
{
    auto c = [](const char *key) {
        return desk::colorFromText(desk::readDeskSetting(QStringLiteral("ZCDHColor"), QString::fromLatin1(key)));
    };
    // With one valid colour of a pair both ends get it, which gives a flat area. With none the
    // result is empty and the caller leaves out the rule, so the default look remains.
    auto gradient = [](const QColor &a, const QColor &b) {
        if (!a.isValid() && !b.isValid())
            return QString();
        const QColor s = a.isValid() ? a : b;
        const QColor e = b.isValid() ? b : a;
        return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
            .arg(s.name(), e.name());
    };
    QString style;
    const QString back = gradient(c("ButtonColor1"), c("ButtonColor2"));
    if (!back.isEmpty())
        style += QStringLiteral("QWidget#ZCDHMain { %1 }\n").arg(back);
    const QString title = gradient(c("TitleColor1"), c("TitleColor2"));
    if (!title.isEmpty())
        style += QStringLiteral("QWidget#ZCDHMain QPushButton { %1 }\n").arg(title);
    const QString hot = gradient(c("HotButtonColor1"), c("HotButtonColor2"));
    if (!hot.isEmpty())
        style += QStringLiteral("QWidget#ZCDHMain QPushButton:hover { %1 }\n").arg(hot);
    // This rule must stay behind the hover rule: both weigh the same and the later one wins, so a
    // checked button keeps its colour under the mouse.
    const QString hit = gradient(c("HitButtonColor1"), c("HitButtonColor2"));
    if (!hit.isEmpty())
        style += QStringLiteral("QWidget#ZCDHMain QPushButton:checked, QWidget#ZCDHMain QPushButton:pressed { %1 }\n")
                     .arg(hit);
    return style;
}

void TfrmGuidForm::applySideBarColors()
{
    m_sideBar->setStyleSheet(sideBarStyle());
}

void TfrmGuidForm::chooseColor(const QString &section, const QString &key)
{
    const QColor current = desk::colorFromText(desk::readDeskSetting(section, key));
    QString title;
    // The dialog title is the caption of the menu entry; a pair not in the table leaves it empty.
    for (const desk::ColorKey &k : desk::colorKeys())
        if (section == QLatin1String(k.section) && key == QLatin1String(k.key))
            title = tr(k.caption);
    const std::optional<QColor> chosen = colorPicker ? colorPicker(current, title) : std::nullopt;
    if (!chosen)
        return;  // cancelled: nothing changes
    QString error;
    // The colour is stored before it is shown, so after a failed write the desktop still matches
    // the settings.
    if (!desk::writeDeskSetting(section, key, desk::colorToText(*chosen), &error)) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("无法保存设置：%1").arg(error), this);
        return;
    }
    // Side bar colours need a new style sheet, the page background a new palette, and the rest are
    // applied by setting up the root page's tiles again.
    if (section == QLatin1String("ZCDHColor")) {
        applySideBarColors();
    } else if (key == QLatin1String("MainForm")) {
        QPalette pal = m_pages->palette();
        pal.setColor(QPalette::Window, *chosen);
        m_pages->setPalette(pal);
    } else if (TileControl *root = rootPage()) {
        root->IniTileControl();
    }
}

// The answer is stored either way: anything but Yes is written as "False". It is returned even if
// writing failed, so the caller can still apply it for now.
bool TfrmGuidForm::askAndStore(const QString &question, const QString &section, const QString &key)
{
    MessageRequest r;
    r.icon = MessageIcon::Question;
    r.buttons = MessageButtons::YesNo;
    r.title = tr("询问");
    r.text = question;
    r.parent = this;
    const bool yes = showMessage(r) == MessageResult::Yes;
    QString error;
    if (!desk::writeDeskSetting(section, key, yes ? QStringLiteral("True") : QStringLiteral("False"), &error))
        showMessage(MessageIcon::Critical, tr("错误"), tr("无法保存设置：%1").arg(error), this);
    return yes;
}

void TfrmGuidForm::askSideBarCollapsed()
{
    // The answer takes effect at once as well as at the next IniForm: Yes collapses the bar, and
    // No expands it even if the toggle had collapsed it.
    setSideBarCollapsed(askAndStore(tr("是否确定默认最小化左侧菜单导航栏？"), QStringLiteral("TileColor"),
                                    QStringLiteral("ZCDHForm")));
}

void TfrmGuidForm::askMainShowFlag()
{
    // The answer is just stored; the open windows are not rearranged here.
    askAndStore(tr("是否确定打开软件默认组合窗体界面？"), QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"));
}

} // namespace tolvex
