#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tolvex::pos {

// How the till's rules talk to the cashier. The widgets install message boxes;
// without them (tests, start-up before the screen) a recording stand-in
// answers from a script and keeps every text shown.
class TillPrompts
{
public:
    enum class Icon { Information, Warning, Error, Question };
    virtual ~TillPrompts() = default;
    // A message box with one button.
    virtual void message(const QString &text, const QString &caption, Icon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString &text, const QString &caption) = 0;
};

// The prompts in force (never null).
TillPrompts &prompts();
// Replaces the prompts; returns the previous ones.
std::shared_ptr<TillPrompts> setPrompts(std::shared_ptr<TillPrompts> p);

// QTShowHintMsg: caption "提示！", information icon.
void QTShowHintMsg(const QString &text);
// QTShowErrorMsg: caption "错误！", information icon.
void QTShowErrorMsg(const QString &text);

// Records every message and answers questions from a list (then `fallback`).
class RecordingPrompts : public TillPrompts
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        Icon icon;
    };
    void message(const QString &text, const QString &caption, Icon icon) override;
    bool ask(const QString &text, const QString &caption) override;

    QList<Shown> shown;
    QStringList asked;
    QList<bool> answers;
    bool fallback = true;

    QStringList texts() const;
    bool saw(const QString &fragment) const;
};

} // namespace tolvex::pos
