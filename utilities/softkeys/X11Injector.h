#pragma once

#include "utilities/softkeys/KeyInjector.h"

namespace tolvex::softkeys {

// Sends keys on an X11 desktop through the XTest extension; the window with
// the keyboard focus receives them. Not available on Wayland or without
// XTest.
class X11Injector : public KeyInjector
{
public:
    X11Injector();
    ~X11Injector() override;
    X11Injector(const X11Injector &) = delete;
    X11Injector &operator=(const X11Injector &) = delete;

    bool available(QString *why = nullptr) const override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    bool capsLockOn() const override;
    void settle() override;

private:
    void fake(int virtualKey, bool down);
    void *m_display = nullptr;
    bool m_xtest = false;
    QString m_why;
};

// The X key symbol of a virtual key code; 0 for none.
unsigned long keysymOf(int virtualKey);

} // namespace tolvex::softkeys
