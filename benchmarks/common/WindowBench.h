#pragma once

// Start-up of a benchmark that runs window code: the offscreen platform
// unless another is set, a scratch home folder for the run, and every message
// box printed to the error stream and answered Ok (a box in a timed loop is a
// fault the output shows).

#include "platform/AppPaths.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace tolvex::bench {

class WindowBenchApp
{
public:
    WindowBenchApp(int &argc, char **argv)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app.emplace(argc, argv);
        AppPaths::setHome(m_home.path());
        setMessageHandler([](const MessageRequest &r) {
            std::fprintf(stderr, "message: %s %s\n", qPrintable(r.title), qPrintable(r.text));
            return MessageResult::Ok;
        });
    }

private:
    std::optional<QApplication> m_app;
    QTemporaryDir m_home;
};

} // namespace tolvex::bench
