#pragma once

#include "shared/Edition.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

class QAbstractItemView;
class QWidget;

namespace tolvex {
class PreparedReport;
}

namespace tolvex::test {

// Whether a text holds a Han character.
bool hasHanCharacter(QStringView text);

// The texts a person sees while a walk runs: window titles, menus, labels,
// buttons, tabs, group titles, the column captions of item views, the cells
// of item views that show a stored text the program shows by its label
// (storedTextListsHold), message boxes, the side bar's entries and the fixed
// texts of printed previews.
// Each text is kept once, with where it was first seen.
class VisibleTexts
{
public:
    // Every visible text of `window` and of its visible children (and the
    // menus of its menu bar and its buttons), seen at `where`.
    void collect(const QWidget *window, const QString &where);
    // Every shown top-level window.
    void collectShownWindows(const QString &where);
    // The fixed texts of a printed preview: the templates' literal parts
    // (what [expressions] print is the books' data).
    void collectPreview(const PreparedReport &report, const QString &where);
    void add(const QString &text, const QString &where);

    // Texts wrong for the edition, as "where: text": in the English edition
    // every text with a Han character; in the Chinese edition every English
    // text that is neither a name, a code or format, nor an English text
    // the Chinese edition shows as well.
    QStringList problems(Edition edition) const;
    // With TOLVEX_WALK_TEXTS_ALL=1 the collector also keeps, apart, the texts
    // it does not judge (combo box items, line edits, item views' cells,
    // tool tips), to look for texts shown without translation among them.
    QStringList extraHanTexts() const;
    int size() const { return int(m_where.size()); }

private:
    void collectStoredTextCells(const QAbstractItemView &view, const QString &where);
    void addExtra(const QString &text, const QString &where);

    QHash<QString, QString> m_where;
    QStringList m_order;
    QHash<QString, QString> m_extraWhere;
    QStringList m_extraOrder;
};

// Whether a text of the Chinese edition is English: it has no Han character
// and a word of three or more Latin letters that is no known name, code or
// allowed English text. Sets `reason` to why an English text is allowed.
bool isUnexpectedEnglish(const QString &text, QString *reason = nullptr);

// A stand-in for the English translation while developing: every source text
// with a Han character becomes an ASCII marker ("Tr" and a hash, keeping
// its %1 .. %99 place holders), so that a Han character still shown was
// never passed through a translation function (or is data).
class PseudoEnglishTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Sets the edition and installs the translator of its texts that the
// program of that edition installs (in the English edition the pseudo
// translator when asked for with TOLVEX_WALK_TRANSLATOR=pseudo or while the
// program has no translation); returns it, to be removed by the caller, or
// nullptr.
QTranslator *installWalkTranslator(Edition edition);

// The edition a walk runs in, from TOLVEX_WALK_EDITION ("English" or
// "Chinese", the default). Sets the edition and installs the translators the
// program of that edition installs; with TOLVEX_WALK_TRANSLATOR=pseudo the
// English edition gets the pseudo translator. Call once, before the books
// are made.
Edition setUpWalkEdition();

} // namespace tolvex::test
