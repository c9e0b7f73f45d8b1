#include "platform/ui/GuardedApplication.h"

#include "platform/core/Error.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace tolvex {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("GuardedApplication", text); }

// An error raised while the previous one is being shown is only logged, so
// that a broken message box cannot loop.
bool g_reporting = false;

void report(const QString &text)
{
    if (g_reporting) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    g_reporting = true;
    try {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.title = tr("错误");
        r.text = tr("操作未能完成：") + QLatin1Char('\n') + text;
        showMessage(r);
    } catch (...) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    g_reporting = false;
}

} // namespace

QString describeError(const std::exception &error)
{
    // The suite's own errors: their message and the database's reason.
    if (const auto *e = dynamic_cast<const Error *>(&error)) {
        if (!e->text().isEmpty())
            return e->text();
    }
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? tr("未知错误") : text;
}

bool deliverGuarded(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        report(describeError(e));
    } catch (...) {
        report(tr("未知错误"));
    }
    return false;
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace tolvex
