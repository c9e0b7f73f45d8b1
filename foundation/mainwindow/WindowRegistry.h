#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tolvex {

// Creates one window of a class. `owner` is the main window; the factory
// parents the new window to it (MDI children are moved into the MDI area
// afterwards). The window's object name is the class name without its leading
// "T" (e.g. "frmBuyOrder"); a window left unnamed is given that name.
using WindowFactory = std::function<QWidget *(QWidget *owner)>;

// Class name -> factory of every window the main menu and the desktops can
// open. Each subsystem registers its windows once at program start (before the
// main window builds its menu); a menu item whose class has no factory is shown
// disabled.
class WindowRegistry
{
public:
    static WindowRegistry &instance();

    // Replaces an earlier registration of the same class.
    void registerWindow(const QString &className, WindowFactory factory);
    // The common case: `new T(owner)`.
    template <typename T>
    void registerWindow(const QString &className)
    {
        registerWindow(className, [](QWidget *owner) -> QWidget * { return new T(owner); });
    }
    void unregisterWindow(const QString &className);

    bool contains(const QString &className) const;
    // Creates a window, names it and returns it; nullptr when the class is unknown.
    QWidget *create(const QString &className, QWidget *owner) const;
    QStringList classNames() const;

private:
    QHash<QString, WindowFactory> m_factories;
};

} // namespace tolvex
