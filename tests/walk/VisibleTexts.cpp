/*
 * Gathers the texts that windows, menus and report previews show and reports those in the wrong
 * language for the edition under test. The collect functions reduce each text to what a user reads
 * and keep it once, with the place it was first met; problems() then judges the whole collection.
 * A second list, filled when an environment variable asks for it, holds Chinese found in tool
 * tips, combo items, edits and cells, and does not enter problems(). The end of the code chooses
 * the edition and installs its translator, or one that puts markers in place of Chinese source
 * texts.
 */
#include "tests/walk/VisibleTexts.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExpression.h"
#include "shared/QtTranslations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QTreeView>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <type_traits>

namespace tolvex {
// Until the program's own translation is built, the walk knows it is missing
// by this stand-in, which the real function outranks.
namespace walkfallback {
struct NoAppTranslations
{
    operator QTranslator *() const { return nullptr; }
};
// A parameter list of `...` ranks last in overload resolution, so a declared function that takes
// an Edition is chosen over this one.
inline NoAppTranslations installAppTranslations(...) { return {}; }
} // namespace walkfallback
} // namespace tolvex

namespace tolvex::test {

namespace {

// Gives the text as it reads on screen: "&Save && Exit" becomes "Save & Exit". Line breaks and
// runs of blanks shrink to one space, so a label wrapped in two ways counts as one text.
QString visibleTextPlain(const QString &text)
{
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // Mnemonic marks: "&Save" shows "Save", "&&" shows "&".
    plain.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return plain.simplified();
}

QString visibleTextWidgetName(const QWidget *w)
{
    const QString name = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

void visibleTextAddMenu(VisibleTexts &texts, const QMenu *menu, const QString &where, QSet<const QMenu *> &seen)
{
    // One menu can hang on several buttons or be reached through several submenus; `seen` makes it
    // read once and also ends the recursion if menus refer to each other.
    if (!menu || seen.contains(menu))
        return;
    seen.insert(menu);
    texts.add(menu->title(), where);
    for (const QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        texts.add(a->text(), where);
        visibleTextAddMenu(texts, a->menu(), where, seen);
    }
}

// Names, codes and the English texts the Chinese edition shows as well,
// with the reason each is allowed.
struct VisibleTextAllowedEnglish
{
    const char *pattern;  // regular expression matched against the whole text
    const char *reason;
};
// Each pattern has to cover the whole text: "Ctrl+S" passes as a key name, but "Save Ctrl+S" does
// not. A new entry should therefore be no wider than the text it is meant for.
const VisibleTextAllowedEnglish kAllowedEnglish[] = {
    {"(?i)(Excel|PDF|SQL|Code ?128|EAN-?13|QR|DIGI SM-80)", "names of file formats, languages and makes"},
    {"(?i)(Ctrl|Alt|Shift|Del|Esc|Enter|Tab|Home|End|Space|PgUp|PgDn|Page ?Up|Page ?Down)([+ ].*)?",
     "key names"},
    {"(?i).*\\b(yyyy|yy|MM|dd|hh|mm|ss)\\b.*", "date and number formats"},
    {"English", "the language's own name in the starter"},
    {"Email|Beginning Date|Ending Date|Bill No\\.|\\[ Time:This month \\]",
     "the lay-by and till reports' labels, which the Chinese edition shows in English as well"},
    {"frmSQLMade", "the SQL editor's caption, its form name in both editions"},
    {"NewLayby\\[Ctrl\\+L\\]|Select LayBy\\[Ctrl\\+H\\]|KeyBoard\\[Ctrl\\+J\\]|Search Layby|Deleted!|Out|Gathering"
     "|Please choose the Linked-Net Sale mode|Show taskbar\\[Shift\\+F1\\]",
     "the till's lay-by keys, windows and messages, its payment window's caption and its show-desktop key, "
     "English in both editions"},
    {"Alphabet|Arabic numbers|Caps Lock|Caps", "the pages and keys of the till's on-screen keypad, English in both editions"},
};

} // namespace

bool hasHanCharacter(QStringView text)
{
    // Going through UCS-4 joins surrogate pairs, so rarer Han characters outside the 16-bit range
    // are recognised as well.
    for (char32_t c : text.toUcs4())
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    return false;
}

// True for a text without Han characters that has an ordinary word and no entry in the allowed
// table. "OK" is too short and "VIP" is all capitals, so both pass, while "VIP card" is caught by
// "card". `reason` is written only when the table allows the text; in the other cases it keeps its
// old value.
bool isUnexpectedEnglish(const QString &text, QString *reason)
{
    if (hasHanCharacter(text))
        return false;
    // A word of three or more letters that is not written in capitals (a
    // code such as "VIP" or "PDA").
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    bool english = false;
    for (auto it = word.globalMatch(text); it.hasNext() && !english;) {
        const QString w = it.next().captured();
        english = w != w.toUpper();
    }
    if (!english)
        return false;
    for (const VisibleTextAllowedEnglish &a : kAllowedEnglish) {
        // The group makes ^ and $ hold for every alternative; without it "Caps Lock|Caps" would be
        // tied to the start only on its left side and to the end only on its right.
        const QRegularExpression re(QStringLiteral("^(?:") + QString::fromUtf8(a.pattern) + QStringLiteral(")$"));
        if (re.match(text).hasMatch()) {
            if (reason)
                *reason = QString::fromUtf8(a.reason);
            return false;
        }
    }
    return true;
}

void VisibleTexts::add(const QString &text, const QString &where)
{
    const QString plain = visibleTextPlain(text);
    // The first place wins: "&Print" in a second window adds nothing once "Print" is held, so a
    // wrong text is reported once, however often it is shown.
    if (plain.isEmpty() || m_where.contains(plain))
        return;
    m_where.insert(plain, where);
    m_order << plain;
}

void VisibleTexts::addExtra(const QString &text, const QString &where)
{
    const QString plain = visibleTextPlain(text);
    // Only Chinese is of interest here, and texts add() already holds are left out. The check
    // works one way: add() does not look at the extra list, so a text met here first can end up in
    // both.
    if (plain.isEmpty() || m_where.contains(plain) || m_extraWhere.contains(plain) || !hasHanCharacter(plain))
        return;
    m_extraWhere.insert(plain, where);
    m_extraOrder << plain;
}

QStringList VisibleTexts::extraHanTexts() const
{
    QStringList out;
    for (const QString &t : m_extraOrder)
        out << m_extraWhere.value(t) + QStringLiteral(": \"") + t + QLatin1Char('"');
    return out;
}

void VisibleTexts::collect(const QWidget *window, const QString &where)
{
    // Read once per process, so setting the variable after the first call has no effect.
    static const bool extra = qEnvironmentVariableIsSet("TOLVEX_WALK_TEXTS_ALL");
    if (!window || !window->isVisible())
        return;
    QSet<const QMenu *> menus;
    // findChildren() does not return the window itself, whose title is wanted too.
    QList<const QWidget *> widgets{window};
    for (const QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    for (const QWidget *w : std::as_const(widgets)) {
        // Widgets on a tab page that is not in front are not visible and are passed over; to have
        // their texts, the caller must collect again with that page shown.
        if (!w->isVisible())
            continue;
        const QString at = where + QStringLiteral(" · ") + visibleTextWidgetName(w);
        if (extra) {
            addExtra(w->toolTip(), at + QStringLiteral(" [tool tip]"));
            if (auto *c = qobject_cast<const QComboBox *>(w))
                for (int i = 0; i < c->count(); ++i)
                    addExtra(c->itemText(i), at + QStringLiteral(" [combo]"));
            if (auto *e = qobject_cast<const QLineEdit *>(w))
                addExtra(e->text(), at + QStringLiteral(" [edit]"));
            if (auto *v = qobject_cast<const QAbstractItemView *>(w); v && v->model()) {
                const QAbstractItemModel *m = v->model();
                // A std::function, since the lambda calls itself for child rows. The limits keep
                // large lists quick: 30 rows under each parent and, with depth running from 0 to
                // 3, four levels of a tree.
                std::function<void(const QModelIndex &, int)> cells = [&](const QModelIndex &parent, int depth) {
                    for (int r = 0; r < std::min(m->rowCount(parent), 30); ++r)
                        for (int c = 0; c < m->columnCount(parent); ++c) {
                            const QModelIndex i = m->index(r, c, parent);
                            addExtra(i.data(Qt::DisplayRole).toString(), at + QStringLiteral(" [cell]"));
                            if (c == 0 && depth < 3 && m->hasChildren(i))
                                cells(i, depth + 1);
                        }
                };
                cells(QModelIndex(), 0);
            }
        }
        if (auto *v = qobject_cast<const QAbstractItemView *>(w))
            collectStoredTextCells(*v, at);
        // Other widgets can carry a window title as well, but nobody sees it.
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w))
            add(w->windowTitle(), at);
        if (auto *l = qobject_cast<const QLabel *>(w))
            add(l->text(), at);
        else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
            add(b->text(), at);
            // A closed menu is not visible and would be skipped as a widget, so it is read through
            // the button that opens it. QAbstractButton has no menu(), hence the two casts.
            if (auto *tb = qobject_cast<const QToolButton *>(w))
                visibleTextAddMenu(*this, tb->menu(), at, menus);
            else if (auto *pb = qobject_cast<const QPushButton *>(w))
                visibleTextAddMenu(*this, pb->menu(), at, menus);
        } else if (auto *g = qobject_cast<const QGroupBox *>(w))
            add(g->title(), at);
        else if (auto *t = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    add(t->tabText(i), at);
        } else if (auto *h = qobject_cast<const QHeaderView *>(w)) {
            // The index is the logical section for both the hidden check and headerData(), so
            // columns the user has moved still give the right titles.
            if (h->orientation() == Qt::Horizontal && h->model())
                for (int i = 0; i < h->count(); ++i)
                    if (!h->isSectionHidden(i))
                        add(h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), at);
        } else if (auto *bar = qobject_cast<const QMenuBar *>(w)) {
            for (const QAction *a : bar->actions()) {
                if (!a->isVisible())
                    continue;
                // The entry's text is added here because an entry need not have a menu; where it
                // has one, the menu's equal title is then dropped as a duplicate.
                add(a->text(), at);
                visibleTextAddMenu(*this, a->menu(), at, menus);
            }
        }
    }
}

void VisibleTexts::collectStoredTextCells(const QAbstractItemView &view, const QString &where)
{
    // A cell holding a stored text the program shows by its label (a card's
    // kind, a sex, a receipt layout, ...) shows that text untranslated.
    // Other cells are the books' data (names, addresses) and are not judged.
    const QAbstractItemModel *m = view.model();
    if (!m)
        return;
    const auto *table = qobject_cast<const QTableView *>(&view);
    const auto *tree = qobject_cast<const QTreeView *>(&view);
    // Tables and trees can hide single columns, while a list view shows just one column of its
    // model. The cast in the last line is not checked there, so the return for other kinds of view
    // must stay ahead of the first use.
    const auto columnShown = [&](int c) {
        if (table)
            return !table->isColumnHidden(c);
        if (tree)
            return !tree->isColumnHidden(c);
        return c == qobject_cast<const QListView *>(&view)->modelColumn();
    };
    if (!table && !tree && !qobject_cast<const QListView *>(&view))
        return;
    std::function<void(const QModelIndex &, int)> cells = [&](const QModelIndex &parent, int depth) {
        for (int r = 0; r < std::min(m->rowCount(parent), 200); ++r) {
            if (table && table->isRowHidden(r))
                continue;
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex i = m->index(r, c, parent);
                if (!columnShown(c))
                    continue;
                const QString text = i.data(Qt::DisplayRole).toString().trimmed();
                // The match goes through add() and not addExtra(), so problems() judges it like a
                // label.
                if (storedTextListsHold(text))
                    add(text, where + QStringLiteral(" [cell of a stored text]"));
                // Children hang on column 0 by the convention of Qt's item models, and only a tree
                // view shows them.
                if (c == 0 && tree && depth < 3 && m->hasChildren(i))
                    cells(i, depth + 1);
            }
        }
    };
    cells(QModelIndex(), 0);
}

void VisibleTexts::collectShownWindows(const QString &where)
{
    // Open menus are top-level widgets too; they are left out here because collect() reads menus
    // from their buttons and menu bars.
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<const QMenu *>(w))
            collect(w, where);
}

void VisibleTexts::collectPreview(const PreparedReport &report, const QString &where)
{
    add(report.title(), where + QStringLiteral(" · preview title"));
    // Many items share one style, such as a column repeated in each row, so the styles are
    // gathered first and each source text is split once. Styles that no prepared page uses are not
    // read.
    QSet<int> styles;
    for (int p = 0; p < report.pageCount(); ++p)
        for (const PreparedReport::Item &item : report.pageItems(p))
            styles.insert(item.style);
    for (int s : std::as_const(styles))
        for (const TextPart &part : splitReportText(report.sourceText(s)))
            if (!part.isExpression)
                add(part.text, where + QStringLiteral(" · preview text"));
}

QStringList VisibleTexts::problems(Edition edition) const
{
    QStringList out;
    for (const QString &t : m_order) {
        // The two editions are not judged alike: in the English one a single Han character is
        // enough, in the Chinese one a text must have no Han at all to be suspect. "PDF 文件" is
        // thus wrong in English and passes in Chinese.
        const bool wrong = edition == Edition::English ? hasHanCharacter(t) : isUnexpectedEnglish(t);
        if (wrong)
            out << m_where.value(t) + QStringLiteral(": \"") + t + QLatin1Char('"');
    }
    return out;
}

// Puts a marker without Chinese in place of every Chinese source text, so Chinese left in a label
// points to a string that was never sent through translation.
QString PseudoEnglishTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return {};
    const QString source = QString::fromUtf8(sourceText);
    // A null result tells Qt to ask the next translator and in the end to show the source, so Qt's
    // own English source texts are left to their own translation.
    if (!hasHanCharacter(source))
        return {};
    // The fixed seed 0 gives a source the same marker each time, and the mask keeps it to six hex
    // digits at most.
    QString marker = QStringLiteral("Tr") + QString::number(qHash(source, 0) & 0xffffff, 16);
    static const QRegularExpression holder(QStringLiteral("%(\\d{1,2}|n)"));
    // Placeholders are carried over, as the caller's arg() needs them: "第%1页共%2页" gives the marker
    // followed by " %1 %2", and both numbers still show.
    for (auto it = holder.globalMatch(source); it.hasNext();)
        marker += QLatin1Char(' ') + it.next().captured();
    // TOLVEX_WALK_PSEUDO_LOG=1 writes which source each marker stands for.
    static const bool log = qEnvironmentVariableIsSet("TOLVEX_WALK_PSEUDO_LOG");
    if (log)
        std::fprintf(stderr, "pseudo %s\t%s\t%s\n", qPrintable(marker), context ? context : "", sourceText);
    return marker;
}

// Sets the edition in either case, but returns a translator only for the English one. The
// application object must exist by then, as it takes the translator and owns the pseudo one.
QTranslator *installWalkTranslator(Edition edition)
{
    setCurrentEdition(edition);
    if (edition != Edition::English)
        return nullptr;
    using namespace tolvex::walkfallback;
    using Installed = decltype(installAppTranslations(Edition::English));
    bool pseudo = qgetenv("TOLVEX_WALK_TRANSLATOR") == "pseudo";
    if constexpr (std::is_same_v<Installed, walkfallback::NoAppTranslations>)
        pseudo = true;
    else if (!pseudo)
        return installAppTranslations(Edition::English);
    auto *translator = new PseudoEnglishTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator);
    return translator;
}

Edition setUpWalkEdition()
{
    // An unset variable or any value other than "English", in whatever case, means the Chinese
    // edition.
    const Edition edition = qgetenv("TOLVEX_WALK_EDITION").compare("English", Qt::CaseInsensitive) == 0
                                ? Edition::English
                                : Edition::Chinese;
    installQtTranslations(edition);
    // Qt asks the translator installed last first, so the walk's own goes in after Qt's and is
    // asked ahead of them.
    installWalkTranslator(edition);
    return edition;
}

} // namespace tolvex::test
