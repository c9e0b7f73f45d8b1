#include "platform/AppPaths.h"
#include "platform/ui/GuardedApplication.h"
#include "tests/common/TestDb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The walk runs under the program's application object: an error that
// escapes a window's handler becomes the program's error box, which the
// walk's recorder fails on.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tolvex::GuardedApplication app(argc, argv);
    QTemporaryDir home;
    tolvex::AppPaths::setHome(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    tolvex::test::shutdown();
    return rc;
}
