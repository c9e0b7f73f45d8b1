/*
 * Maps class names to factories in one process-wide table, and builds windows from it on request.
 * Registration must come before the lookups that depend on it.
 */
#include "foundation/mainwindow/WindowRegistry.h"

#include "foundation/mainwindow/MainMenuTable.h"

#include <QWidget>

namespace tolvex {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerWindow(const QString &className, WindowFactory factory)
{
    // An empty factory removes the entry instead of being stored, so create() can call whatever it
    // finds.
    if (factory)
        m_factories.insert(className, std::move(factory));
    else
        m_factories.remove(className);
}

void WindowRegistry::unregisterWindow(const QString &className)
{
    m_factories.remove(className);
}

bool WindowRegistry::contains(const QString &className) const
{
    return m_factories.contains(className);
}

QWidget *WindowRegistry::create(const QString &className, QWidget *owner) const
{
    const auto it = m_factories.constFind(className);
    if (it == m_factories.cend())
        return nullptr;
    QWidget *w = (*it)(owner);
    // A name set by the window's own constructor is kept.
    if (w && w->objectName().isEmpty())
        w->setObjectName(formNameOfClass(className));
    return w;
}

QStringList WindowRegistry::classNames() const
{
    // Hash order is arbitrary; sorting makes the list repeatable.
    QStringList out = m_factories.keys();
    out.sort();
    return out;
}

} // namespace tolvex
