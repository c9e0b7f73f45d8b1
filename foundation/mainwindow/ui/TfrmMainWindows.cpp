#include "foundation/mainwindow/ui/TfrmMain.h"

#include "foundation/session/UserLog.h"
#include "foundation/routines/IniRoutines.h"
#include "foundation/session/ConfigServer.h"

#include "shared/Edition.h"
#include "foundation/session/TDMFM.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/GoodsRoutines.h"
#include "foundation/mainwindow/ui/TfrmAbout.h"
#include "platform/AppPaths.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvex {

namespace {

const QString kGuidForm = QStringLiteral("frmGuidForm");
const QString kMainDock = QStringLiteral("frmMainDock");

// The parts of an area of `n` equal slices along one direction.
QList<QRect> slices(const QRect &area, int n, Qt::Orientation orientation)
{
    QList<QRect> out;
    if (n <= 0)
        return out;
    for (int i = 0; i < n; ++i) {
        if (orientation == Qt::Vertical) {
            const int top = area.top() + area.height() * i / n;
            const int bottom = area.top() + area.height() * (i + 1) / n;
            out << QRect(area.left(), top, area.width(), bottom - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            const int right = area.left() + area.width() * (i + 1) / n;
            out << QRect(left, area.top(), right - left, area.height());
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Windows

QMdiSubWindow *TfrmMain::subWindowOf(const QWidget *window) const
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

QList<QWidget *> TfrmMain::mdiChildren() const
{
    QList<QWidget *> out;
    const auto subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        if (sub->widget() && !sub->isHidden())
            out << sub->widget();
    }
    return out;
}

namespace {

// An open form of that name: a window, or the widget of a shown MDI child.
// A closed one that has not been released yet does not count.
QWidget *findOpenForm(const QString &name)
{
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (w->objectName() != name)
            continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            if (!sub->isHidden())
                return w;
        } else if (w->isWindow() && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

QWidget *TfrmMain::openWindow(const QString &className, OpenMode mode)
{
    const QString formName = formNameOfClass(className);
    if (mode == OpenMode::MdiSingle) {
        if (QWidget *open = findOpenForm(formName)) {
            bringToFront(open);
            return open;
        }
    }
    // A window that fails while it is made or set up says why; the program
    // carries on without it.
    QPointer<QWidget> w;
    try {
        w = WindowRegistry::instance().create(className, this);
        if (!w)
            return nullptr;
        if (mode == OpenMode::Dialog) {
            runDialog(w);
            return nullptr;
        }
        addMdiChild(w);
    } catch (const std::exception &e) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("窗口打开失败：") + QLatin1Char('\n') + describeError(e), this);
        if (QMdiSubWindow *sub = w ? subWindowOf(w) : nullptr)
            delete sub;
        else
            delete w.data();
        return nullptr;
    }
    return w;
}

void TfrmMain::runDialog(QWidget *window)
{
    QPointer<QDialog> dialog = qobject_cast<QDialog *>(window);
    if (!dialog) {
        // A plain widget is shown in a modal frame of its own.
        dialog = new QDialog(this);
        dialog->setWindowTitle(window->windowTitle());
        auto *layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
    }
    dialog->exec();
    delete dialog.data();
}

namespace {

QList<QMdiSubWindow *> shownSubWindows(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    const auto subs = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        if (!sub->isHidden() && !sub->isMinimized())
            out << sub;
    }
    return out;
}

void tile(QMdiArea *area, Qt::Orientation orientation)
{
    const auto subs = shownSubWindows(area);
    const auto rects = slices(area->viewport()->rect(), int(subs.size()), orientation);
    for (int i = 0; i < subs.size(); ++i) {
        subs.at(i)->showNormal();
        subs.at(i)->setGeometry(rects.at(i));
    }
}

// Each window two thirds of the area or more, every next one a title bar
// further right and down; the steps start again at the top left when the
// next window would leave the area.
void cascade(QMdiArea *area)
{
    const auto subs = shownSubWindows(area);
    if (subs.isEmpty())
        return;
    const QRect bounds = area->viewport()->rect();
    const int step = qMax(20, subs.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.first()) + 4);
    const int n = int(subs.size());
    const QSize size(qMax(bounds.width() * 2 / 3, bounds.width() - step * (n - 1)),
                     qMax(bounds.height() * 2 / 3, bounds.height() - step * (n - 1)));
    const int room = qMin(bounds.width() - size.width(), bounds.height() - size.height());
    const int places = qMax(0, room) / step + 1;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *s = subs.at(i);
        s->showNormal();
        const int k = i % places;
        s->setGeometry(QRect(bounds.topLeft() + QPoint(k * step, k * step), size));
        s->raise();
    }
}

// The icon of the business windows' frames: the program's own when it has
// one, else a plain document (never the toolkit's logo).
QIcon subWindowIcon(const QWidget *main)
{
    const QIcon own = QApplication::windowIcon();
    return own.isNull() ? main->style()->standardIcon(QStyle::SP_FileIcon) : own;
}

} // namespace

QMdiSubWindow *TfrmMain::addMdiChild(QWidget *window)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    sub->setWindowIcon(subWindowIcon(this));
    // A window that closes itself (Esc, no view right) takes its frame along.
    window->installEventFilter(this);
    if (tabbedMdi()) {
        sub->showMaximized();
    } else {
        sub->showNormal();
        giveUsableSize(sub);
    }
    window->show();
    m_mdi->setActiveSubWindow(sub);
    return sub;
}

void TfrmMain::giveUsableSize(QMdiSubWindow *sub)
{
    // Two thirds of the area at least, or what the window asks for, never
    // more than the area.
    const QSize area = m_mdi->viewport()->size();
    if (area.isEmpty())
        return;
    const QSize want = sub->sizeHint().expandedTo(QSize(area.width() * 2 / 3, area.height() * 2 / 3)).boundedTo(area);
    if (sub->width() < want.width() || sub->height() < want.height())
        sub->resize(sub->size().expandedTo(want));
    // Wholly inside the area.
    QRect g = sub->geometry();
    if (g.right() > area.width() - 1)
        g.moveRight(area.width() - 1);
    if (g.bottom() > area.height() - 1)
        g.moveBottom(area.height() - 1);
    g.moveTopLeft(QPoint(qMax(0, g.left()), qMax(0, g.top())));
    sub->setGeometry(g);
}

void TfrmMain::showNextTab()
{
    // The window used last before comes to the front, filling the area, as a
    // tab does.
    if (!tabbedMdi())
        return;
    QMdiSubWindow *next = nullptr;
    const auto history = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (QMdiSubWindow *sub : history)
        if (!sub->isHidden())
            next = sub;
    if (!next)
        return;
    m_mdi->setActiveSubWindow(next);
    next->showMaximized();
}

QImage TfrmMain::backgroundPicture()
{
    // The picture shipped in Image/ of the home folder (a replaced one wins);
    // its name matches without regard to letter case.
    const QDir folder(AppPaths::file(QStringLiteral("Image")));
    const QStringList names = folder.entryList({QStringLiteral("MainBack.jpg")}, QDir::Files);
    return names.isEmpty() ? QImage() : QImage(folder.filePath(names.first()));
}

void TfrmMain::stretchBackground()
{
    // Image1: the picture stretched over the whole work area, behind the
    // windows.
    if (m_background.isNull())
        return;
    const QSize size = m_mdi->viewport()->size();
    if (size.isEmpty())
        return;
    m_mdi->setBackground(QBrush(QPixmap::fromImage(
        m_background.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize)
        stretchBackground();
    if (event->type() == QEvent::Close) {
        auto *w = qobject_cast<QWidget *>(watched);
        QPointer<QWidget> guardW = w;
        QPointer<QMdiSubWindow> sub = subWindowOf(w);
        if (sub) {
            QTimer::singleShot(0, this, [this, guardW, sub] {
                if (guardW && sub && guardW->isHidden() && !sub->isHidden()) {
                    sub->hide();
                    sub->deleteLater();
                    // The other windows stay as they were: with tabs, the
                    // next one fills the area again.
                    showNextTab();
                }
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::bringToFront(QWidget *window)
{
    if (QMdiSubWindow *sub = subWindowOf(window)) {
        if (tabbedMdi())
            sub->showMaximized();
        else
            sub->showNormal();
        m_mdi->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

bool TfrmMain::tabbedMdi() const
{
    return m_mdi->viewMode() == QMdiArea::TabbedView;
}

void TfrmMain::setTabbedMdi(bool on)
{
    if (on == tabbedMdi()) {
        // Asked again: the windows take the mode's shape again.
        if (on)
            showNextTab();
        return;
    }
    m_mdi->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (on) {
        if (auto *bar = m_mdi->findChild<QTabBar *>()) {
            bar->setObjectName(QStringLiteral("dxTabbedMDIManager1"));
            bar->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
            // The area's tab bar closes a tab on a middle click by itself.
            if (!bar->property("tolvexWatched").toBool()) {
                bar->setProperty("tolvexWatched", true);
                connect(bar, &QTabBar::currentChanged, this, [this] { updateTabButtons(); });
            }
        }
    } else {
        // Free windows get their own title bars again, each at a usable size.
        const auto subs = m_mdi->subWindowList();
        for (QMdiSubWindow *sub : subs) {
            if (!sub->isHidden()) {
                sub->showNormal();
                giveUsableSize(sub);
            }
        }
    }
    if (on)
        showNextTab();
    m_splitButton->setVisible(on);
    updateCaption();
    updateTabButtons();
}

void TfrmMain::updateTabButtons()
{
    // Only the active tab carries a close button.
    if (!tabbedMdi())
        return;
    auto *bar = m_mdi->findChild<QTabBar *>();
    if (!bar)
        return;
    for (int i = 0; i < bar->count(); ++i) {
        for (auto side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget *button = bar->tabButton(i, side))
                button->setVisible(i == bar->currentIndex());
        }
    }
}

void TfrmMain::combineWindows()
{
    setTabbedMdi(true);
    const auto children = mdiChildren();
    for (QWidget *w : children) {
        if (isDesktop(w))
            if (QMdiSubWindow *sub = subWindowOf(w))
                sub->close();
    }
}

void TfrmMain::splitWindows()
{
    setTabbedMdi(false);
    const auto children = mdiChildren();
    for (QWidget *w : children) {
        if (isDesktop(w))
            if (QMdiSubWindow *sub = subWindowOf(w))
                sub->close();
    }
}

bool TfrmMain::isDesktop(const QWidget *window)
{
    return window && (window->objectName() == kGuidForm || window->objectName() == kMainDock);
}

void TfrmMain::updateCaption()
{
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    if (tabbedMdi() && active && active->widget())
        setWindowTitle(QLatin1Char(' ') + mainCaption() + QLatin1Char('-') + active->widget()->windowTitle());
    else
        setWindowTitle(mainCaption());
}

void TfrmMain::closeActiveWindow()
{
    m_mdi->closeActiveSubWindow();
}

// Cascading and tiling lay out free windows: from tabs they switch to free
// windows first. Unlike "拆分窗体" they leave the desktops open.
void TfrmMain::cascadeWindows()
{
    setTabbedMdi(false);
    cascade(m_mdi);
    if (QMdiSubWindow *active = m_mdi->activeSubWindow())
        active->raise();
}


void TfrmMain::tileWindowsHorizontally()
{
    // One above the other, each the full width.
    setTabbedMdi(false);
    tile(m_mdi, Qt::Vertical);
}

void TfrmMain::tileWindowsVertically()
{
    // Side by side, each the full height.
    setTabbedMdi(false);
    tile(m_mdi, Qt::Horizontal);
}

void TfrmMain::minimizeAllWindows()
{
    if (tabbedMdi())
        return;
    const auto subs = m_mdi->subWindowList();
    for (QMdiSubWindow *sub : subs) {
        if (!sub->isHidden())
            sub->showMinimized();
    }
}

void TfrmMain::arrangeWindows()
{
    // Lines the minimised windows up along the bottom of the area.
    if (tabbedMdi())
        return;
    const QRect area = m_mdi->viewport()->rect();
    int x = area.left();
    int y = area.bottom();
    const auto subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        if (sub->isHidden() || !sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > area.left() && x + size.width() > area.right()) {
            x = area.left();
            y -= size.height();
        }
        sub->move(x, y - size.height() + 1);
        x += size.width();
    }
}

} // namespace tolvex
