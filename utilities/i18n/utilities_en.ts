<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>SoftKeys</name>
    <message>
        <source>X11 显示不支持 XTest 扩展，屏幕键盘无法发送按键。</source>
        <translation>The X11 display does not support the XTest extension, the on-screen keyboard cannot send keys.</translation>
    </message>
    <message>
        <source>当前桌面为 Wayland，屏幕键盘无法向其他程序发送按键。请在 X11 桌面会话中使用。</source>
        <translation>The current desktop is Wayland, the on-screen keyboard cannot send keys to other programs. Please use it in an X11 desktop session.</translation>
    </message>
    <message>
        <source>无法连接 X11 显示，屏幕键盘无法发送按键。</source>
        <translation>Cannot connect to the X11 display, the on-screen keyboard cannot send keys.</translation>
    </message>
</context>
<context>
    <name>TfrmChose</name>
    <message>
        <source>选择语言版本</source>
        <translation>Select Language Version</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
</context>
<context>
    <name>tolvex::softkeys::X11Injector</name>
    <message>
        <source>当前桌面为 Wayland，屏幕键盘无法向其他程序发送按键。请在 X11 桌面会话中使用。</source>
        <translation>The current desktop is Wayland, the on-screen keyboard cannot send keys to other programs. Please use it in an X11 desktop session.</translation>
    </message>
    <message>
        <source>无法连接 X11 显示，屏幕键盘无法发送按键。</source>
        <translation>Cannot connect to the X11 display, the on-screen keyboard cannot send keys.</translation>
    </message>
    <message>
        <source>X11 显示不支持 XTest 扩展，屏幕键盘无法发送按键。</source>
        <translation>The X11 display does not support the XTest extension, the on-screen keyboard cannot send keys.</translation>
    </message>
</context>
</TS>
