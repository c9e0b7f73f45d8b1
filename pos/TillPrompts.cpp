/*
 * Sends the till's messages and questions to one process-wide prompts object held by a shared
 * pointer. It starts as a RecordingPrompts, so the hint and error functions work before setPrompts
 * installs anything.
 */
#include "pos/TillPrompts.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {
std::shared_ptr<TillPrompts> g_prompts = std::make_shared<RecordingPrompts>();
}

TillPrompts &prompts()
{
    return *g_prompts;
}

std::shared_ptr<TillPrompts> setPrompts(std::shared_ptr<TillPrompts> p)
{
    auto old = g_prompts;
    // Null brings in a fresh recorder, so prompts() can dereference without a check.
    g_prompts = p ? std::move(p) : std::make_shared<RecordingPrompts>();
    return old;
}

void QTShowHintMsg(const QString &text)
{
    prompts().message(text, QCoreApplication::translate("TillPrompts", "提示！"), TillPrompts::Icon::Information);
}

void QTShowErrorMsg(const QString &text)
{
    prompts().message(text, QCoreApplication::translate("TillPrompts", "错误！"), TillPrompts::Icon::Information);
}

void RecordingPrompts::message(const QString &text, const QString &caption, Icon icon)
{
    shown.append({text, caption, icon});
}

bool RecordingPrompts::ask(const QString &text, const QString &caption)
{
    asked.append(text);
    // With answers {false} and the default fallback, the first question gets false and later ones
    // true.
    if (answers.isEmpty())
        return fallback;
    return answers.takeFirst();
}

QStringList RecordingPrompts::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}

bool RecordingPrompts::saw(const QString &fragment) const
{
    for (const Shown &s : shown) {
        if (s.text.contains(fragment))
            return true;
    }
    return false;
}

} // namespace tolvex::pos
