/*
 * Builds the keyboard window out of the shared button table and connects it to the key logic in
 * SoftKeyboard. A click goes to pressed(), which handles the window's own buttons itself and
 * passes the others to the keyboard; the keyboard answers through its changed callback, and
 * refresh() then rewrites captions and highlights. The numeric and narrow flags together decide
 * the fixed size and the visible panels. Position and numeric mode are read from the settings in
 * the constructor and written back on close.
 */
#include "utilities/softkeys/ui/SoftKeysWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWindow>

namespace tolvex::softkeys {

namespace {

constexpr int kUnit = 28; // width of half a key

// Buttons are coloured by their properties look and held. Qt matches such selectors when a widget
// is polished, so a later property change needs a new polish, as refresh() does.
const char *const kStyle = R"(
QPushButton { font-size: 15px; border: 1px solid #7a8a99; border-radius: 4px; padding: 2px; }
QPushButton[look="modifier"] { background: #cfe8c8; }
QPushButton[look="danger"]   { background: #f2c4c4; }
QPushButton[look="arrow"]    { background: #ffffff; }
QPushButton[look="digit"]    { background: #c8dcf2; }
QPushButton[look="letter"]   { background: #dde8f6; }
QPushButton[held="true"]     { color: #1040d0; font-weight: bold; }
)";

} // namespace

SoftKeysWindow::SoftKeysWindow(KeyInjector &injector, QSettings *settings, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , keyboard(injector)
    , m_injector(injector)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QLatin1String(kStyle));
    // Only settings created here are deleted in the destructor; an object passed in stays the
    // caller's.
    if (!m_settings) {
        m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vidurorivi"),
                                   QStringLiteral("Soft"));
        m_ownSettings = true;
    }

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_pad = buildPanel(Panel::Numeric);
    m_full = buildPanel(Panel::Full);
    m_extension = buildPanel(Panel::Extension);
    layout->addWidget(m_pad);
    layout->addWidget(m_full);
    layout->addWidget(m_extension);
    m_extensionWidth = m_extension->sizeHint().width();

    keyboard.changed = [this] { refresh(); };

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
        auto *menu = new QMenu(this);
        menu->addAction(QStringLiteral("Show"), this, [this] { showAgain(); });
        menu->addAction(QStringLiteral("Close"), this, [this] { quit(); });
        m_tray->setContextMenu(menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this, menu](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick)
                showAgain();
            else if (r == QSystemTrayIcon::Trigger)
                menu->popup(QCursor::pos());
        });
        m_tray->show();
    }

    const QString base = QStringLiteral("TouchKey/");
    const bool numeric = m_settings->value(base + QStringLiteral("NumKey/Numkey"), false).toBool();
    const int top = m_settings->value(base + QStringLiteral("Window/Top"), 0).toInt();
    int left = m_settings->value(base + QStringLiteral("Window/Left"), 0).toInt();
    const QSize size = numeric ? kNumericSize : kFullSize;
    left = clampedLeft(left, size.width(), screenWidth());
    m_numeric = numeric;
    m_pad->setVisible(numeric);
    m_full->setVisible(!numeric);
    // Narrow mode is not stored, so the full keyboard starts with its extension panel.
    m_extension->setVisible(!numeric);
    setFixedSize(size);
    move(left, top);
    keyboard.start();
}

SoftKeysWindow::~SoftKeysWindow()
{
    // The keyboard member outlives this body, and its callback must not run refresh() on a window
    // that is being torn down.
    keyboard.changed = nullptr;
    if (m_ownSettings)
        delete m_settings;
}

QWidget *SoftKeysWindow::buildPanel(Panel panel)
{
    auto *w = new QWidget;
    w->setObjectName(panel == Panel::Full ? QStringLiteral("Panel1")
                     : panel == Panel::Extension ? QStringLiteral("Panel2")
                                                 : QStringLiteral("Panel3"));
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (const KeyButton &k : keyboardLayout()) {
        if (k.panel != panel)
            continue;
        auto *b = new QPushButton(k.plain);
        b->setObjectName(k.id);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("look", k.look);
        // The span counts half keys, so a span of 2 gives a minimum width of 2 * 28 - 4 = 52
        // pixels.
        b->setMinimumWidth(k.span * kUnit - 4);
        b->setMinimumHeight(40);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        b->setCursor(k.kind == KeyButton::Kind::Kex || k.kind == KeyButton::Kind::Move ? Qt::SizeAllCursor
                                                                                      : Qt::PointingHandCursor);
        if (k.kind == KeyButton::Kind::Move || k.kind == KeyButton::Kind::Kex)
            b->installEventFilter(this);
        // The click handler keeps a pointer into the list, so the list from keyboardLayout() must
        // stay in place and unchanged as long as the buttons live.
        const KeyButton *key = &k;
        connect(b, &QPushButton::clicked, this, [this, key] { pressed(*key); });
        grid->addWidget(b, k.row, k.column, 1, k.span);
        m_buttons.insert(k.id, b);
    }
    return w;
}

void SoftKeysWindow::pressed(const KeyButton &key)
{
    switch (key.kind) {
    case KeyButton::Kind::Num: setNumericMode(!m_numeric); break;
    case KeyButton::Kind::Min: hide(); break;
    case KeyButton::Kind::Kex: toggleNarrow(); break;
    // Nothing happens on a click: this handle works by dragging, which eventFilter() deals with.
    case KeyButton::Kind::Move: break;
    default: keyboard.press(key); break;
    }
}

void SoftKeysWindow::refresh()
{
    for (const KeyButton &k : keyboardLayout()) {
        QPushButton *b = m_buttons.value(k.id);
        if (!b)
            continue;
        b->setText(keyboard.caption(k));
        const bool held = keyboard.highlighted(k);
        // Only buttons whose state changed are polished again. A button that has no such property
        // yet reads as false, so it is left alone until first held.
        if (b->property("held").toBool() != held) {
            b->setProperty("held", held);
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
        if (k.kind == KeyButton::Kind::Caps) {
            QFont f = b->font();
            f.setPixelSize(keyboard.capsOn() ? 25 : 20);
            b->setFont(f);
        }
    }
}

int SoftKeysWindow::screenWidth() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : kFullSize.width();
}

void SoftKeysWindow::placeAtStart()
{
    keyboard.start();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // QRect::right() is the last pixel inside the area, hence the + 1: with an area from 0 to 1919
    // and a width of 857, left is 1919 - 857 + 1 = 1063, and the window covers 1063 to 1919.
    move(area.right() - width() + 1, area.bottom() - height() + 1);
}

void SoftKeysWindow::showAgain()
{
    showNormal();
    raise();
}

void SoftKeysWindow::setNumericMode(bool on)
{
    if (on == m_numeric)
        return;
    m_numeric = on;
    // The new left edge is worked out from the old one, and move() applies it once the size and
    // the panels are set.
    int left = x();
    if (on) {
        left = leftForNumeric(left, screenWidth());
        setFixedSize(kNumericSize);
    } else {
        left = leftForFull(left);
        // Narrow mode survives a trip to the numeric pad. With an extension 144 wide, the width
        // here is 857 - 144 = 713.
        setFixedSize(m_narrow ? QSize(kFullSize.width() - m_extensionWidth, kFullSize.height()) : kFullSize);
    }
    m_pad->setVisible(on);
    m_full->setVisible(!on);
    m_extension->setVisible(!on && !m_narrow);
    move(left, y());
    update();
}

void SoftKeysWindow::toggleNarrow()
{
    // The numeric pad shows no extension panel, and the sizes set below belong to the full
    // keyboard.
    if (m_numeric)
        return;
    m_narrow = !m_narrow;
    m_extension->setVisible(!m_narrow);
    setFixedSize(m_narrow ? QSize(kFullSize.width() - m_extensionWidth, kFullSize.height()) : kFullSize);
}

void SoftKeysWindow::saveGeometryValues()
{
    const QString base = QStringLiteral("TouchKey/");
    m_settings->setValue(base + QStringLiteral("Window/Top"), y());
    m_settings->setValue(base + QStringLiteral("Window/Left"), x());
    m_settings->setValue(base + QStringLiteral("NumKey/Numkey"), m_numeric);
    m_settings->sync();
}

void SoftKeysWindow::closeEvent(QCloseEvent *e)
{
    // A latched modifier is down for the whole desktop, so it has to go up before the window
    // disappears, or other programs would go on seeing it held.
    keyboard.releaseAll();
    saveGeometryValues();
    if (m_quitting) {
        e->accept();
        return;
    }
    // The keyboard stays in the tray; only "Close" there ends it.
    hide();
    e->ignore();
}

void SoftKeysWindow::quit()
{
    // Set first, because close() runs closeEvent(), which otherwise only hides the window.
    m_quitting = true;
    close();
    QCoreApplication::quit();
}

bool SoftKeysWindow::eventFilter(QObject *o, QEvent *e)
{
    // Dragging the move handles or "KEX" moves the window.
    if (e->type() == QEvent::MouseMove) {
        auto *m = static_cast<QMouseEvent *>(e);
        if ((m->buttons() & Qt::LeftButton) && windowHandle()) {
            // Lifting the button here keeps the release after a drag from counting as a click,
            // which for "KEX" would toggle narrow mode.
            if (auto *b = qobject_cast<QPushButton *>(o))
                b->setDown(false);
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Presses reach this handler from the gaps between the buttons, so the bare background drags the
// window too.
void SoftKeysWindow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(e);
}

} // namespace tolvex::softkeys
