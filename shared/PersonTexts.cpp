/*
 * Serves the fixed choices for sex and schooling from two marked arrays, each wrapped in a
 * StoredTextList that returns the stored texts or translates one of them for display.
 */
#include "shared/PersonTexts.h"

#include "shared/QtTranslations.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
const char *const personSexes[] = {
    QT_TRANSLATE_NOOP("PersonTexts", "男"),
    QT_TRANSLATE_NOOP("PersonTexts", "女"),
};
// The order here is the order schoolingTexts() returns.
const char *const personSchoolings[] = {
    QT_TRANSLATE_NOOP("PersonTexts", "小学"), QT_TRANSLATE_NOOP("PersonTexts", "初中"),
    QT_TRANSLATE_NOOP("PersonTexts", "中专"), QT_TRANSLATE_NOOP("PersonTexts", "高中"),
    QT_TRANSLATE_NOOP("PersonTexts", "大专"), QT_TRANSLATE_NOOP("PersonTexts", "本科"),
    QT_TRANSLATE_NOOP("PersonTexts", "硕士"), QT_TRANSLATE_NOOP("PersonTexts", "博士"),
};
const StoredTextList personSexList("PersonTexts", personSexes);
const StoredTextList personSchoolingList("PersonTexts", personSchoolings);
} // namespace

const QStringList &sexTexts()
{
    // Built on the first call and kept, so the returned reference stays valid until the program
    // ends.
    static const QStringList texts = personSexList.texts();
    return texts;
}

QString sexLabel(const QString &stored) { return personSexList.label(stored); }

const QStringList &schoolingTexts()
{
    static const QStringList texts = personSchoolingList.texts();
    return texts;
}

QString schoolingLabel(const QString &stored) { return personSchoolingList.label(stored); }

} // namespace tolvex
