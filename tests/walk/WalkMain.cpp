#include "platform/ui/GuardedApplication.h"
#include "tests/common/TestDb.h"
#include "tests/walk/VisibleTexts.h"

// The walk runs under the program's application object: an error that
// escapes a window's handler becomes the program's error box, which the
// walk's recorder fails on.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --edition=English: the English walk (as TOLVEX_WALK_EDITION=English).
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--edition=", 10) == 0)
            qputenv("TOLVEX_WALK_EDITION", argv[i] + 10);
    tolvex::GuardedApplication app(argc, argv);
    // The edition (TOLVEX_WALK_EDITION) is fixed before the books are made,
    // so that the English walk runs on an English account set.
    tolvex::test::setUpWalkEdition();
    return tolvex::test::runAllTests(argc, argv);
}
