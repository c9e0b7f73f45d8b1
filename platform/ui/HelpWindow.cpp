/*
 * Shows local HTML pages in a text browser with back, forward, home and close buttons. Pages asked
 * for by the caller and the home button both go through showPage, while links are followed by the
 * browser itself. The browser's signals keep the history buttons and the window title in step with
 * the page shown.
 */
#include "platform/ui/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvex {

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("帮助说明"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setOpenLinks(true);

    auto *back = new QPushButton(tr("后退"), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto *forward = new QPushButton(tr("前进"), this);
    forward->setObjectName(QStringLiteral("btnForward"));
    auto *home = new QPushButton(tr("目录"), this);
    home->setObjectName(QStringLiteral("btnHome"));
    auto *close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Before a first page has been shown m_home is empty, showPage returns false and the click
    // does nothing.
    connect(home, &QPushButton::clicked, this, [this] { showPage(m_home); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("帮助说明") : tr("帮助说明") + QStringLiteral(" - ") + title);
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(860, 640);
}

// A file that cannot be read leaves the current page, the home page and the search path as they
// were.
bool HelpWindow::showPage(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return false;
    // The first page shown successfully becomes the home page for the life of the window.
    if (m_home.isEmpty())
        m_home = info.absoluteFilePath();
    // Set before the source, so that relative names in the page are also looked up in its own
    // folder.
    m_browser->setSearchPaths({info.absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

} // namespace tolvex
