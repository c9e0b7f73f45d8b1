/*
 * Clicks through the desktop's tiles and side bar as a user would, and records a finding wherever
 * a page, window or dialog does not open. walkDesktop() decides which menu items to fire, and
 * fireFromDesk() performs one click and judges what came of it. Tiles and side bar can lead to the
 * same item, so the walk remembers the names it has met and fires an item once. The class and step
 * being walked are kept in members that both methods set as they go.
 */
#include "desktop/ui/TfrmGuidForm.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "tests/walk/WalkBooks.h"
#include "tests/walk/WindowWalk.h"

#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace tolvex::test {

// Takes the click as a function, so that tiles and side bar entries are judged alike. The menu
// table tells what to expect: a dialog must add to the list of modal windows seen, any other
// window must be visible among the main window's children. It is closed again at the end, so the
// next item starts without it.
void WindowWalk::fireFromDesk(const QString &label, const QString &name, const std::function<void()> &click)
{
    const MainMenuItem *item = findMainMenuItem(name);
    if (!item || !item->opensWindow()) {
        finding(label + QStringLiteral(": names no window of the menu"));
        return;
    }
    const QString form = formNameOfClass(item->className());
    m_class = item->className();
    if (item->mode == OpenMode::Dialog) {
        // Chosen before the click, because a modal dialog has to be answered while the click is
        // still running.
        m_modal.pick = ModalAnswers::Pick::Cancel;
        const int before = int(m_modal.seen.size());
        step(QStringLiteral("open and cancel · ") + label, click);
        if (int(m_modal.seen.size()) == before)
            finding(label + QStringLiteral(": no dialog opened"));
        return;
    }
    // Matters for items that open a new window each time: one of the same name that was there
    // already must not pass for the new one. In the other modes an existing window brought forward
    // counts as opened.
    QSet<QWidget *> before;
    for (QWidget *w : m_main.mdiChildren())
        before.insert(w);
    // Becomes null by itself if the window is destroyed before the step ends, which the check
    // below then reports.
    QPointer<QWidget> opened;
    step(QStringLiteral("open · ") + label, [&] {
        click();
        for (QWidget *w : m_main.mdiChildren())
            if (w->objectName() == form && (item->mode != OpenMode::MdiNew || !before.contains(w)))
                opened = w;
    });
    if (!opened || !opened->isVisible()) {
        finding(label + QStringLiteral(": the window did not open"));
        return;
    }
    closeWindow(opened);
}

// Returns the names of the items clicked, including those whose window failed to open; failures
// are in the findings. The side bar part walks the tile pages too, firing nothing there, to learn
// which items belong to tiles and leave those out.
QStringList WindowWalk::walkDesktop(TfrmGuidForm &desk, DesktopPart part, int share, int shares)
{
    QStringList fired;
    QStringList onTiles;  // items a tile fires (walked by the tiles' part)
    const bool fire = part == DesktopPart::Tiles;
    // A page can be reached from several tiles. Entering its name before the page is walked keeps
    // it from being walked twice and stops pages that lead to each other from recursing without
    // end.
    QSet<QString> pagesDone;
    // The pages a root tile leads to, at any depth.
    QSet<QString> fromRoot;
    // Works on the definitions alone, before any click, so the group loop can tell which pages
    // belong to the root. A page is entered before its own tiles are followed, which ends the
    // recursion on a loop.
    std::function<void(const QString &)> reach = [&](const QString &frame) {
        if (const desk::FrameDef *f = desk::findFrame(frame))
            for (const desk::TileDef &t : f->tiles)
                if (t.isDetail() && !fromRoot.contains(t.detailFrame)) {
                    fromRoot.insert(t.detailFrame);
                    reach(t.detailFrame);
                }
    };
    reach(desk::rootFrameClass());
    // Items the desk may show that are no window to walk here: the desktops
    // themselves.
    auto skip = [](const MainMenuItem *item) {
        return !item || !item->opensWindow() || item->className() == QLatin1String("TfrmGuidForm")
               || item->className() == QLatin1String("TfrmMainDock");
    };
    std::function<void(TileControl *)> walkPage = [&](TileControl *page) {
        const QList<QToolButton *> tiles = page->tiles();
        for (int i = 0; i < tiles.size(); ++i) {
            QToolButton *b = tiles.at(i);
            const QString name = b->objectName();
            const desk::TileState *s = page->tileState(name);
            if (b->isHidden() || !s)
                continue;
            const QString label = page->frameClass() + QStringLiteral(" tile ") + name;
            if (s->def.isDetail()) {
                if (pagesDone.contains(s->def.detailFrame))
                    continue;
                pagesDone.insert(s->def.detailFrame);
                m_class = QStringLiteral("TfrmGuidForm");
                step(label, [&] { page->clickTile(name); });
                TileControl *sub = page->detailControl(name);
                // A page that failed to open is already marked as done, so it is reported once and
                // not tried again from another tile.
                if (!sub || page->shownPage() != sub) {
                    finding(label + QStringLiteral(": the page did not open"));
                    continue;
                }
                walkPage(sub);
                // Back to this page's own tiles, so that the next one in the loop can be clicked.
                page->showTiles();
                continue;
            }
            if (!s->firesItem || fired.contains(name, Qt::CaseInsensitive) || onTiles.contains(name, Qt::CaseInsensitive)
                || skip(findMainMenuItem(name)))
                continue;
            // The items are shared out among the walks in the order met.
            if (!fire || onTiles.size() % shares != share) {
                onTiles << name;
                continue;
            }
            onTiles << name;
            fired << name;
            WalkBooks::logIn();
            fireFromDesk(label, name, [&] { page->clickTile(name); });
        }
    };
    walkPage(desk.rootPage());
    for (int g = 0; g < desk.groupCount(); ++g) {
        if (desk.groupButton(g)->isHidden())
            continue;
        m_class = QStringLiteral("TfrmGuidForm");
        step(QStringLiteral("group %1").arg(g), [&] { desk.clickGroup(g); });
        // A group's page reached from a root tile was walked there.
        TileControl *page = desk.frontPage();
        if (page && !pagesDone.contains(page->frameClass()) && !fromRoot.contains(page->frameClass())
            && page != desk.rootPage()) {
            pagesDone.insert(page->frameClass());
            walkPage(page);
        }
        if (part != DesktopPart::SideBar)
            continue;
        QList<QTreeWidgetItem *> leaves;
        // Gathers the entries without children; those with children only group others.
        std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *item) {
            if (item->childCount() == 0)
                leaves << item;
            for (int i = 0; i < item->childCount(); ++i)
                collect(item->child(i));
        };
        QTreeWidget *tree = desk.groupTree(g);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            collect(tree->topLevelItem(i));
        // The side bar's entries are the menu's captions.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            m_texts.add((*it)->text(0), QStringLiteral("TfrmGuidForm / side bar %1").arg(g));
        for (QTreeWidgetItem *leaf : std::as_const(leaves)) {
            const QString name = leaf->data(0, Qt::UserRole).toString();
            if (name.isEmpty() || fired.contains(name, Qt::CaseInsensitive) || onTiles.contains(name, Qt::CaseInsensitive)
                || skip(findMainMenuItem(name)))
                continue;
            fired << name;
            WalkBooks::logIn();
            fireFromDesk(QStringLiteral("side bar %1 ").arg(g) + name, name, [&] { desk.activateTreeItem(leaf); });
        }
    }
    // Anything recorded after the walk should not carry the class or step of the last click.
    m_class.clear();
    m_step.clear();
    return fired;
}

} // namespace tolvex::test
