#pragma once

#include "utilities/softkeys/SoftKeyboard.h"

#include <QHash>
#include <QWidget>

class QPushButton;
class QSettings;
class QSystemTrayIcon;

namespace tolvex::softkeys {

// The keyboard window "Form1": stays on top, never takes the keyboard focus
// (so the keys go to the window the user works in), hides to the tray.
class SoftKeysWindow : public QWidget
{
    Q_OBJECT
public:
    // `settings`: where the window keeps Top, Left and Numkey (the user's
    // settings under Vidurorivi/Soft/TouchKey when null).
    SoftKeysWindow(KeyInjector &injector, QSettings *settings = nullptr, QWidget *parent = nullptr);
    ~SoftKeysWindow() override;

    SoftKeyboard keyboard;
    QPushButton *button(const QString &id) const { return m_buttons.value(id); }
    bool numericMode() const { return m_numeric; }
    bool narrow() const { return m_narrow; }

    // At program start: the bottom-right corner of the work area.
    void placeAtStart();
    // Shows the window where it was (the till's "show").
    void showAgain();
    void setNumericMode(bool on);
    void toggleNarrow();
    // Ends the program for real (the tray's "Close").
    void quit();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QWidget *buildPanel(Panel panel);
    void refresh();
    void pressed(const KeyButton &key);
    void saveGeometryValues();
    int screenWidth() const;

    KeyInjector &m_injector;
    QSettings *m_settings;
    bool m_ownSettings = false;
    QHash<QString, QPushButton *> m_buttons;
    QWidget *m_full = nullptr;
    QWidget *m_extension = nullptr;
    QWidget *m_pad = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_numeric = false;
    bool m_narrow = false;
    bool m_quitting = false;
    int m_extensionWidth = 144;
};

} // namespace tolvex::softkeys
