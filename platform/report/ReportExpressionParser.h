#pragma once

// The syntax tree of report expressions and their parser, shared by the
// compiler and the evaluator of ReportExpression.

#include "platform/report/ReportExpression.h"

#include <memory>
#include <vector>

namespace tolvex {

namespace exprdetail {

enum class Op : quint8 {
    Const, Field, Variable, Page, TotalPages, Line, Date, Time,
    Neg, Not, Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, And, Or,
    If, Call, Aggregate, FormatFloat, FormatDateTime,
};

struct Node
{
    Op op = Op::Const;
    QVariant value;
    int a = -1;
    int b = -1;
    bool constant = false;
    QString name;
    ReportFunction function;
    std::vector<std::unique_ptr<Node>> kids;
};

// A syntax error, with its translated message.
struct ParseError
{
    QString message;
};

// The syntax tree of one expression text, its names bound in the environment
// and its constant operations folded. Throws ParseError.
std::unique_ptr<Node> parseExpression(const QString &text, ExpressionEnvironment &env, bool *usesTotalPages);

} // namespace exprdetail

} // namespace tolvex
