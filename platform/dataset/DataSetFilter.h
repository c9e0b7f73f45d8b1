#pragma once

#include "platform/dataset/DataSet.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace tolvex {

// A parsed filter text of a data set:
//   expr    := term { OR term }
//   term    := factor { AND factor }
//   factor  := NOT factor | '(' expr ')' | field op literal | field [NOT] LIKE 'pattern'
//   op      := = | <> | < | > | <= | >=
//   literal := 'text' (a quote doubled inside) | number | Null
// Fields are names or [bracketed names]; keywords ignore case. "X=Null" and
// "X<>Null" test for a missing value; every other comparison is false on a
// missing value. Texts compare without regard to case; LIKE takes % or * for
// any run of characters.
class FilterExpression
{
public:
    ~FilterExpression();

    // Throws DataSetError with the position of the fault.
    static std::shared_ptr<FilterExpression> parse(const QString &text);

    // Resolves the field names against the set's fields and converts the
    // literals to the fields' types; throws DataSetError on an unknown field
    // or a literal that does not fit its field.
    void bind(const DataSet &set);
    bool matches(const RowRef &row) const;

    struct Node;

private:
    FilterExpression() = default;
    std::unique_ptr<Node> m_root;
};

} // namespace tolvex
