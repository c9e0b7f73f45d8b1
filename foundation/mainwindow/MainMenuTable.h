#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <span>

namespace tolvex {

// How a menu item opens its window.
enum class OpenMode {
    None,       // no window (sub-menu or command)
    MdiSingle,  // MDI child, one instance: an open one is brought to the front
    MdiNew,     // MDI child created anew on every call
    Dialog,     // modal dialog, released when it closes
};

// Items that do something other than open a window.
enum class MenuCommand {
    None,
    Calculator,
    SwitchOperator,
    SwitchAccount,
    Exit,
    WindowClose,
    WindowCascade,
    WindowTileHorizontal,
    WindowTileVertical,
    WindowMinimizeAll,
    WindowArrange,
    TabbedOn,
    Help,
    Support,
};

// The visibility rules of this edition and of the account-set options.
enum class MenuRule {
    None,
    ShownInEdition,   // always visible
    HiddenInEdition,  // always hidden
    PosOnly,          // visible only when the account set is the till's (blnPosFlag)
    OaOnly,           // visible only when operator messages are in use (blnUseOA)
};

// One item of the main menu. Texts are UTF-8; captions are translated when
// the menu is built (context "MainMenu").
struct MainMenuItem
{
    const char *name;         // component name; other windows fire items by it
    const char *caption;
    const char *parent;       // empty for the items of the menu bar
    const char *windowClass;  // class opened by the item; empty for none
    OpenMode mode;
    bool hidden;              // invisible in the menu's definition
    MenuRule rule;
    MenuCommand command;
    const char *shortcut;     // portable key sequence text, may be empty

    QString itemName() const { return QString::fromUtf8(name); }
    QString captionText() const;  // translated
    QString parentName() const { return QString::fromUtf8(parent); }
    QString className() const { return QString::fromUtf8(windowClass); }
    bool opensWindow() const { return windowClass[0] != '\0'; }
};

// Every item of the main menu in menu order (parents before their children).
std::span<const MainMenuItem> mainMenuTable();

// The item of that name, compared without regard to case; nullptr when none.
const MainMenuItem *findMainMenuItem(const QString &name);

// The form (object) name of a window class: the class name without its leading "T".
QString formNameOfClass(const QString &className);

// Every window class the menu opens, each once, in menu order.
QStringList mainMenuWindowClasses();

// The first menu item that opens a window class (its caption names the module).
const MainMenuItem *firstMenuItemOfClass(const QString &className);

// Menu visibility by edition and account-set options. Returns the visibility
// of every item a rule governs (keyed by item name); other items keep theirs.
// An item a rule shows keeps its definition's hidden state.
QHash<QString, bool> VersionPrc(std::span<const MainMenuItem> table, bool blnPosFlag, bool blnUseOA);

} // namespace tolvex
