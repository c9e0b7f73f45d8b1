#pragma once

#include <QString>
#include <QStringList>

namespace tolvex::test {

// What the walk found wrong in one window: the window's class, the step of
// the walk ("查询单: first row", "第一单 (no bill shown)", ...) and what went
// wrong (the text of an error box, or what the window failed to do).
struct WalkFinding
{
    QString windowClass;
    QString step;
    QString problem;

    QString text() const { return windowClass + QStringLiteral(" / ") + step + QStringLiteral(": ") + problem; }
};

// A fault the walk knows of and that is being mended elsewhere. A finding
// that matches an entry is printed and tolerated; every other finding fails
// the walk. Remove an entry as soon as its fix has landed (the walk prints
// the entries each finding met; an entry no group meets any more is stale).
struct ExpectedFailure
{
    const char *fault;      // what is wrong, and who mends it
    QStringList classes;    // the windows it shows in (empty: every window)
    const char *step;       // the walk's step it shows in (a prefix)
    const char *problem;    // a part of the problem text
};

const QList<ExpectedFailure> &expectedWalkFailures();
// The entry a finding matches, else nullptr.
const ExpectedFailure *matchExpected(const WalkFinding &finding);

} // namespace tolvex::test
