#include "tests/walk/ExpectedFailures.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tolvex::test {

// The faults being mended elsewhere. `step` is a regular expression matched
// at the start of the walk's step; `problem` a part of the problem text (empty:
// any problem of that step).
const QList<ExpectedFailure> &expectedWalkFailures()
{
    static const QList<ExpectedFailure> list = {
        // Not a fault of the program: the walk's books are one account set
        // without the catalogue the program opens at its start, which
        // "帐套选项" reads.
        {"walk limitation: 帐套选项 reads the account-set catalogue, which the walk does not open",
         {QStringLiteral("TfrmCreateAccount")}, "open and cancel", "数据库连接未打开"},
    };
    return list;
}

const ExpectedFailure *matchExpected(const WalkFinding &finding)
{
    for (const ExpectedFailure &e : expectedWalkFailures()) {
        if (!e.classes.isEmpty() && !e.classes.contains(finding.windowClass))
            continue;
        const QRegularExpression step(QStringLiteral("^(") + QString::fromUtf8(e.step) + QLatin1Char(')'));
        if (!step.match(finding.step).hasMatch())
            continue;
        // The problem's text as the edition shows it.
        if (!finding.problem.contains(QString::fromUtf8(e.problem))
            && !finding.problem.contains(QCoreApplication::translate("ExpectedFailures", e.problem)))
            continue;
        return &e;
    }
    return nullptr;
}

} // namespace tolvex::test
