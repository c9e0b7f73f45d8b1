/*
 * Gives the till's windows their shared behaviour: key movement between fields, the theme's style
 * sheet, message boxes and two touch-input dialogs. Both dialogs use the letter and number pages
 * built here; a clicked key runs the press callback into the dialog's pressKey, which deals with
 * the case switch and passes other keys to appendKey. TfrmRootInput checks its text and answers
 * through blnSave and strResult, TfrmScreenEdit through confirmed and strEditVal. Double-clicking
 * a bound field reaches KeyPadFilter, which opens TfrmScreenEdit and writes confirmed text back. A
 * caller sets intDataType before showing TfrmRootInput, because showEvent prepares the field from
 * it.
 */
#include "pos/ui/TillForms.h"

#include "pos/QTIniRoutines.h"
#include "pos/TillState.h"

#include "platform/AppPaths.h"
#include "platform/core/Decimal.h"
#include "platform/ui/Messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

// Serves the free functions here under the context "TillForms". Inside the window classes their
// own QObject tr hides this one, so those texts belong to the class's context.
QString tr(const char *text)
{
    return QCoreApplication::translate("TillForms", text);
}

// The order is the layout: numberPage puts four keys in a row, so the first row reads 20, 0, 1, 2
// and the last 3, 7 and the point. A key adds its whole text: "20" after "1" gives "120".
const char *const kNumberKeys[] = {"20", "0", "1", "2", "50", "4", "5", "6", "100", "8", "9", "10", "3", "7", "."};

// Nine keys in a row: Z has index 25 (row 2, column 7), the point takes column 8 and the toggle
// starts row 3. The letter buttons are also added to `letters`, so that the dialog can recaption
// them when the case changes.
QWidget *letterPage(QObject *owner, QList<QPushButton *> &letters, const QString &toggleCaption,
                    const std::function<void(const QString &)> &press)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int i = 0;
    for (char c = 'A'; c <= 'Z'; ++c, ++i) {
        auto *b = new QPushButton(QString(QChar(c)).toLower());
        // Without focus on click the key pad never takes the cursor out of the edit field.
        b->setFocusPolicy(Qt::NoFocus);
        // The capital is kept in a property because the caption switches between both cases; the
        // dialogs build the next caption from it.
        b->setProperty("tillKey", QString(QChar(c)));
        QObject::connect(b, &QPushButton::clicked, owner, [press, c] { press(QString(QChar(c))); });
        letters << b;
        grid->addWidget(b, i / 9, i % 9);
    }
    auto *dot = new QPushButton(QStringLiteral("."));
    dot->setFocusPolicy(Qt::NoFocus);
    QObject::connect(dot, &QPushButton::clicked, owner, [press] { press(QStringLiteral(".")); });
    grid->addWidget(dot, i / 9, i % 9);
    ++i;
    auto *toggle = new QPushButton(toggleCaption);
    toggle->setFocusPolicy(Qt::NoFocus);
    // The toggle sends its own caption as the key. The dialog's pressKey must compare with exactly
    // this text, or the caption would be typed into the field.
    QObject::connect(toggle, &QPushButton::clicked, owner, [press, toggleCaption] { press(toggleCaption); });
    grid->addWidget(toggle, i / 9, i % 9);
    return page;
}

QWidget *numberPage(QObject *owner, const std::function<void(const QString &)> &press)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int i = 0;
    for (const char *k : kNumberKeys) {
        auto *b = new QPushButton(QLatin1String(k));
        b->setFocusPolicy(Qt::NoFocus);
        const QString key = QLatin1String(k);
        QObject::connect(b, &QPushButton::clicked, owner, [press, key] { press(key); });
        grid->addWidget(b, i / 4, i % 4);
        ++i;
    }
    return page;
}

// Works at the end of the text, wherever the cursor or a selection is. "Del" turns "120" into "12"
// and leaves an empty field empty.
void appendKey(QLineEdit *field, const QString &key)
{
    if (key == QLatin1String("Del")) {
        QString t = field->text();
        t.chop(1);
        field->setText(t);
    } else {
        field->setText(field->text() + key);
    }
    field->setCursorPosition(int(field->text().size()));
}

class KeyPadFilter : public QObject
{
public:
    using QObject::QObject;
    // Returning true consumes the double-click, so the line edit does not also select a word. The
    // pad runs modally inside this call; the filter returns when the pad has closed.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            if (auto *edit = qobject_cast<QLineEdit *>(o)) {
                ShowScreenKeyPad(edit);
                return true;
            }
        }
        return false;
    }
};

} // namespace

// Blocks until the box is dismissed. An icon other than Error, Warning or Question is shown as
// Information.
void MessageBoxPrompts::message(const QString &text, const QString &caption, Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(icon == Icon::Error ? QMessageBox::Critical
                : icon == Icon::Warning ? QMessageBox::Warning
                : icon == Icon::Question ? QMessageBox::Question
                                         : QMessageBox::Information);
    keepTitleVisible(box);
    box.exec();
}

// Enter answers Yes, as that is the default button; a result other than Yes counts as a refusal.
bool MessageBoxPrompts::ask(const QString &text, const QString &caption)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    keepTitleVisible(box);
    return box.exec() == QMessageBox::Yes;
}

// The spelling and case matter: loadTheme builds the resource path from these names, and the first
// one is the fallback of currentThemeName.
const QStringList &themeNames()
{
    static const QStringList names{QStringLiteral("MSN"), QStringLiteral("Red"), QStringLiteral("LRed"),
                                   QStringLiteral("Yerrow"), QStringLiteral("green"), QStringLiteral("Blue")};
    return names;
}

QString themeFile(const QString &name)
{
    const QString file = name == QLatin1String("suiFileTheme5") ? QStringLiteral("msn") : name;
    return AppPaths::file(QStringLiteral("SysFile/Themes/") + file + QStringLiteral(".qss"));
}

// Tries the file in the till's folder first, then the shipped sheet. Names match the list in
// either case, so "blue" finds the shipped "Blue"; an unknown name leaves `shipped` empty and it
// is skipped. The first file that opens decides, even when it has no content.
QString loadTheme(const QString &name)
{
    QString shipped;
    for (const QString &n : themeNames())
        if (n.compare(name == QLatin1String("suiFileTheme5") ? QStringLiteral("MSN") : name, Qt::CaseInsensitive) == 0)
            shipped = QStringLiteral(":/pos/themes/") + n + QStringLiteral(".qss");
    for (const QString &path : {themeFile(name), shipped}) {
        if (path.isEmpty())
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString::fromUtf8(f.readAll());
    }
    return {};
}

// Answers with the list's own spelling, not the setting's: " BLUE " in the file gives "Blue".
QString currentThemeName()
{
    const QString chosen =
        QTReadIniString(till().strQTIniFile, ini::Options, QStringLiteral("Theme")).trimmed();
    for (const QString &n : themeNames())
        if (n.compare(chosen, Qt::CaseInsensitive) == 0)
            return n;
    return themeNames().first();
}

TfrmRoot::TfrmRoot(QWidget *parent)
    : QDialog(parent)
{
}

// The setting is read again at each show, so a changed theme reaches a window when it is next
// shown. An empty sheet leaves the present style alone.
void TfrmRoot::showEvent(QShowEvent *e)
{
    const QString sheet = loadTheme(currentThemeName());
    if (!sheet.isEmpty())
        setStyleSheet(sheet);
    QDialog::showEvent(e);
}

// Push buttons are included so that Enter does not move the focus off them; the key then goes on
// to QDialog's own handling.
bool TfrmRoot::keepsEnter(QWidget *w)
{
    return qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QTreeView *>(w)
           || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPushButton *>(w);
}

// The order of the tests matters: QTreeView and QListWidget are item views too and would otherwise
// fall under the general rule at the end. A combo box keeps the arrows while its list is open or
// with Alt held, which is the key for opening it.
bool TfrmRoot::keepsArrowKeys(QWidget *w, int key, Qt::KeyboardModifiers m)
{
    if (!w)
        return false;
    if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QTreeView *>(w))
        return true;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->view()->isVisible() || (m & Qt::AltModifier);
    // A list gives the key up at its ends: with three rows, Up on row 0 and Down on row 2 move to
    // another field. Without a current row (-1) both do.
    if (auto *list = qobject_cast<QListWidget *>(w)) {
        const int row = list->currentRow();
        if (key == Qt::Key_Up)
            return row > 0;
        return row >= 0 && row < list->count() - 1;
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        if (!view->model() || view->model()->rowCount() == 0)
            return false;
        // Up leaves the table from the first row or when no row is current; Down stays with the
        // table even on the last row.
        return !(key == Qt::Key_Up && view->currentIndex().row() <= 0);
    }
    return false;
}

// Sees the keys the focused child did not use up. UpKey records the direction of the last move
// before the focus changes, so code that runs on the focus change can already read it.
void TfrmRoot::keyPressEvent(QKeyEvent *e)
{
    QWidget *focus = QApplication::focusWidget();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus && !keepsEnter(focus) && isAncestorOf(focus)) {
            UpKey = false;
            focusNextChild();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Goes through the virtual reject(), so a window that overrides it also decides what Esc
        // does.
        reject();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!keepsArrowKeys(focus, e->key(), e->modifiers())) {
            UpKey = e->key() == Qt::Key_Up;
            if (UpKey)
                focusPreviousChild();
            else
                focusNextChild();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

TfrmRootDialog::TfrmRootDialog(QWidget *parent)
    : TfrmRoot(parent)
{
}

TfrmRootFullSreen::TfrmRootFullSreen(QWidget *parent)
    : TfrmRoot(parent)
{
    setWindowState(Qt::WindowMaximized);
}

// Empty text is refused for each data type, even those without a pattern. Type 1 takes " -3 " but
// not "1.5"; type 3 takes "5." and ".5" but not a lone point, and then Decimal must be able to
// hold the number.
QString checkInput(const QString &text, int dataType)
{
    if (text.isEmpty())
        return tr("输入的内容不能为空！");
    if (dataType == 1) {
        static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
        if (!re.match(text).hasMatch())
            return tr("您输入的不是整数！");
    } else if (dataType == 3) {
        static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
        if (!re.match(text).hasMatch())
            return tr("您输入的不是数值！");
        // The pattern lets blanks stand around the number, so they are cut off before parsing.
        if (!Decimal::parse(text.trimmed()))
            return tr("数值超出范围！");
    }
    return {};
}

TfrmRootInput::TfrmRootInput(QWidget *parent)
    : TfrmRootDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    lblMsg = new QLabel;
    suiEdtInput = new QLineEdit;
    suiEdtInput->setObjectName(QStringLiteral("suiEdtInput"));
    layout->addWidget(lblMsg);
    layout->addWidget(suiEdtInput);
    auto *tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Alphabet"));
    tabs->addTab(QStringLiteral("Arabic numbers"));
    tabs->setFocusPolicy(Qt::NoFocus);
    m_pages = new QStackedWidget;
    auto press = [this](const QString &k) { pressKey(k); };
    // The pages are added in the order of the tabs, since the tab index selects the page directly.
    m_pages->addWidget(letterPage(this, m_letters, QStringLiteral("Caps  Lock"), press));
    m_pages->addWidget(numberPage(this, press));
    connect(tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    tabs->setObjectName(QStringLiteral("pageTabs"));
    layout->addWidget(tabs);
    layout->addWidget(m_pages);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("确 定"));
    auto *cancel = new QPushButton(tr("取消"));
    auto *back = new QPushButton(tr("回删"));
    // No button may act as the automatic default, as Enter in the field confirms through
    // returnPressed.
    for (QPushButton *b : {ok, cancel, back}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmRootInput::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(back, &QPushButton::clicked, this, [this] { InputPressKey(suiEdtInput, QStringLiteral("Del")); });
    connect(suiEdtInput, &QLineEdit::returnPressed, this, &TfrmRootInput::confirm);
    bindScreenKeyPad({suiEdtInput});
    setLetterCase();
}

void TfrmRootInput::setLetterCase()
{
    for (QPushButton *b : m_letters) {
        const QString k = b->property("tillKey").toString();
        b->setText(isMax ? k : k.toLower());
    }
}

// Clears the answer of an earlier run, so after a cancel blnSave is false. For types other than 2
// strResult already holds "0" before anything is confirmed; a caller has to look at blnSave, not
// at the text.
void TfrmRootInput::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    blnSave = false;
    if (intDataType == 2) {
        strResult.clear();
    } else {
        strResult = QStringLiteral("0");
        if (auto *tabs = findChild<QTabBar *>(QStringLiteral("pageTabs"))) {
            tabs->setTabVisible(0, false);
            // The tab bar's currentChanged signal switches the page stack along with it.
            tabs->setCurrentIndex(1);
        }
    }
    suiEdtInput->setText(strResult);
    suiEdtInput->selectAll();
    suiEdtInput->setFocus();
}

void TfrmRootInput::InputPressKey(QLineEdit *field, const QString &key)
{
    appendKey(field, key);
}

// Letters arrive as capitals and take their case from isMax here; other keys such as "100" go in
// as they are.
void TfrmRootInput::pressKey(const QString &caption)
{
    if (caption == QLatin1String("Caps  Lock")) {
        isMax = !isMax;
        setLetterCase();
        return;
    }
    if (caption.size() == 1 && caption.at(0).isLetter()) {
        InputPressKey(suiEdtInput, isMax ? caption.toUpper() : caption.toLower());
        return;
    }
    InputPressKey(suiEdtInput, caption);
}

// A refused text keeps the window open and selected for retyping. An accepted one is stored as
// typed, with blanks around it.
void TfrmRootInput::confirm()
{
    const QString text = suiEdtInput->text();
    const QString message = checkInput(text, intDataType);
    if (!message.isEmpty()) {
        prompts().message(message, tr("提示"), TillPrompts::Icon::Information);
        suiEdtInput->selectAll();
        suiEdtInput->setFocus();
        return;
    }
    strResult = text;
    blnSave = true;
    accept();
}

// The field starts empty and is not checked. Enter is not tied to the confirm button; it moves the
// focus on, as in other till windows.
TfrmScreenEdit::TfrmScreenEdit(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setWindowTitle(tr("按键输入"));
    auto *layout = new QVBoxLayout(this);
    suiEdit = new QLineEdit;
    suiEdit->setObjectName(QStringLiteral("suiEdit"));
    layout->addWidget(suiEdit);
    auto *tabs = new QTabBar;
    tabs->addTab(tr("  字  母  "));
    tabs->addTab(tr("  数  字  "));
    tabs->setFocusPolicy(Qt::NoFocus);
    auto *pages = new QStackedWidget;
    auto press = [this](const QString &k) { pressKey(k); };
    pages->addWidget(letterPage(this, m_letters, tr("切换"), press));
    pages->addWidget(numberPage(this, press));
    connect(tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    layout->addWidget(tabs);
    layout->addWidget(pages);
    auto *buttons = new QHBoxLayout;
    auto *del = new QPushButton(tr("删除"));
    auto *ok = new QPushButton(tr("确定"));
    auto *close = new QPushButton(tr("关闭"));
    for (QPushButton *b : {del, ok, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(del, &QPushButton::clicked, this, [this] { ScreenEditPressKey(QStringLiteral("Del")); });
    connect(ok, &QPushButton::clicked, this, [this] {
        strEditVal = suiEdit->text();
        confirmed = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmScreenEdit::ScreenEditPressKey(const QString &key)
{
    appendKey(suiEdit, key);
}

void TfrmScreenEdit::pressKey(const QString &caption)
{
    // Both this test and the toggle's caption use the class's tr, so they stay equal in any
    // language.
    if (caption == tr("切换")) {
        isMax = !isMax;
        for (QPushButton *b : m_letters) {
            const QString k = b->property("tillKey").toString();
            b->setText(isMax ? k : k.toLower());
        }
        return;
    }
    if (caption.size() == 1 && caption.at(0).isLetter()) {
        ScreenEditPressKey(isMax ? caption.toUpper() : caption.toLower());
        return;
    }
    ScreenEditPressKey(caption);
}

// The button has no parent until the caller puts it into a layout. With the owner as context, the
// click no longer runs once the owner is gone.
QPushButton *tillButton(const QString &caption, QWidget *owner, const std::function<void()> &onClick)
{
    auto *b = new QPushButton(caption);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, owner, onClick);
    return b;
}

// Confirming an empty pad empties the field, while closing the pad leaves it unchanged. Without a
// field the pad still opens and its text is dropped. setText emits textChanged but not textEdited.
void ShowScreenKeyPad(QLineEdit *field)
{
    TfrmScreenEdit pad(field ? field->window() : nullptr);
    pad.exec();
    if (pad.confirmed && field)
        field->setText(pad.strEditVal);
}

void bindScreenKeyPad(const QList<QLineEdit *> &fields)
{
    for (QLineEdit *f : fields) {
        if (!f)
            continue;
        // The field owns its filter, so both go together.
        auto *filter = new KeyPadFilter(f);
        f->installEventFilter(filter);
    }
}

void LoadSysFilePicture(QLabel *panel, const QString &name)
{
    if (!panel)
        return;
    // Cleared first, so a failed load does not leave the previous picture standing.
    panel->clear();
    QPixmap pm;
    if (pm.load(AppPaths::file(QStringLiteral("SysFile/") + name + QStringLiteral(".jpg"))))
        panel->setPixmap(pm);
}

} // namespace tolvex::pos
