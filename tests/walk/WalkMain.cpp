#include "platform/ui/GuardedApplication.h"
#include "tests/common/TestDb.h"

// The walk runs under the program's application object: an error that
// escapes a window's handler becomes the program's error box, which the
// walk's recorder fails on.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tolvex::GuardedApplication app(argc, argv);
    return tolvex::test::runAllTests(argc, argv);
}
