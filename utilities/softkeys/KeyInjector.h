#pragma once

#include <QList>
#include <QString>

namespace tolvex::softkeys {

// Virtual key codes of the keyboard's code table (the key texts of the till
// use the same table).
namespace vk {
inline constexpr int Back = 8, Tab = 9, Enter = 13, Shift = 16, Ctrl = 17, Alt = 18, CapsLock = 20, Esc = 27,
                     Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
                     Down = 40, Insert = 45, Delete = 46, LeftWin = 91, Apps = 93, Numpad0 = 96, F1 = 112;
}

// Sends synthetic key presses to the window that has the keyboard focus.
class KeyInjector
{
public:
    virtual ~KeyInjector() = default;
    // False when keys cannot be sent on this desktop (the reason in `why`).
    virtual bool available(QString *why = nullptr) const = 0;
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;
    // Whether the system's Caps Lock is on.
    virtual bool capsLockOn() const = 0;
    // Lets pending window work run (the pause before releasing modifiers).
    virtual void settle() {}

    void tap(int virtualKey)
    {
        keyDown(virtualKey);
        keyUp(virtualKey);
    }
};

// Keeps every key event, for tests and for a desktop that cannot take them.
class RecordingInjector : public KeyInjector
{
public:
    struct Event
    {
        bool down;
        int key;
        bool operator==(const Event &o) const { return down == o.down && key == o.key; }
    };
    bool available(QString *) const override { return true; }
    void keyDown(int virtualKey) override { events.append({true, virtualKey}); }
    void keyUp(int virtualKey) override
    {
        events.append({false, virtualKey});
        if (virtualKey == vk::CapsLock)
            caps = !caps;
    }
    bool capsLockOn() const override { return caps; }

    QList<Event> events;
    bool caps = false;
    // "+16 65 -65 -16" style: down with '+', up with '-'.
    QString trace() const;
};

} // namespace tolvex::softkeys
