#pragma once

#include "pos/TillPrompts.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tolvex::pos {

// Message boxes of the till (caption and icon as the rules ask).
class MessageBoxPrompts : public TillPrompts
{
public:
    void message(const QString &text, const QString &caption, Icon icon) override;
    bool ask(const QString &text, const QString &caption) override;
};

// The six theme names; each is a style sheet shipped with the till, or the
// file SysFile/Themes/<name>.qss of the till's home folder when there is one
// ("suiFileTheme5" stands for "msn").
const QStringList &themeNames();
QString themeFile(const QString &name);
// The style sheet of a theme; empty for a name that is none of the six and
// has no file.
QString loadTheme(const QString &name);
// The theme the setting Theme of [Options] names; the first (MSN) when it
// names none of the six.
QString currentThemeName();

// Base of every till window: Enter moves to the next field (not in
// multi-line fields, lists and tables), Esc closes, Up and Down move between
// fields where the field has no use for them; the theme's style sheet.
class TfrmRoot : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRoot(QWidget *parent = nullptr);
    bool UpKey = false;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // True when the focused widget keeps Up/Down (Enter) for itself.
    static bool keepsArrowKeys(QWidget *w, int key, Qt::KeyboardModifiers m);
    static bool keepsEnter(QWidget *w);
};

class TfrmRootDialog : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmRootDialog(QWidget *parent = nullptr);
};

class TfrmRootFullSreen : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmRootFullSreen(QWidget *parent = nullptr);
};

// The check of an input dialog: empty text when accepted, else its message.
// Data type 1 integer, 2 free text, 3 number, any other: no check.
QString checkInput(const QString &text, int dataType);

// Touch input dialog: a prompt, the field and letter / number key pages.
class TfrmRootInput : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmRootInput(QWidget *parent = nullptr);
    int intDataType = 2;
    bool blnSave = false;
    QString strResult;
    QString strResult2;
    bool isMax = false;
    QLabel *lblMsg = nullptr;
    QLineEdit *suiEdtInput = nullptr;

    void InputPressKey(QLineEdit *field, const QString &key);
    void pressKey(const QString &caption);
    void confirm();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QStackedWidget *m_pages = nullptr;
    QList<QPushButton *> m_letters;
    void setLetterCase();
};

// The on-screen key pad opened by double-clicking a field.
class TfrmScreenEdit : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmScreenEdit(QWidget *parent = nullptr);
    bool isMax = false;
    QString strEditVal;
    bool confirmed = false;
    QLineEdit *suiEdit = nullptr;
    void ScreenEditPressKey(const QString &key);
    void pressKey(const QString &caption);

private:
    QList<QPushButton *> m_letters;
};

// A push button of a till window that Enter does not press by default; a
// click runs `onClick` in the owner's context.
QPushButton *tillButton(const QString &caption, QWidget *owner, const std::function<void()> &onClick);

// Opens the key pad for a field; a confirmed text replaces the field's.
void ShowScreenKeyPad(QLineEdit *field);
// Binds the key pad to the double-click of the fields.
void bindScreenKeyPad(const QList<QLineEdit *> &fields);

// Loads SysFile/<name>.jpg into the label; a missing or bad file leaves it empty.
void LoadSysFilePicture(QLabel *panel, const QString &name);

} // namespace tolvex::pos
