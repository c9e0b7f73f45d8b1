#pragma once

#include <QString>

namespace tolvex {
class Connection;
}

namespace tolvex::bills {

// What a text typed into a goods cell of a line names, among goods in use:
// an exact name, code, bar code or auxiliary bar code first (in that order);
// otherwise the goods whose code or name contains the text.
struct GoodsByText
{
    enum Kind {
        None,    // no goods
        One,     // exactly one goods: goodsNo (and barCode when a bar code matched)
        Several, // more than one contain the text: the goods dialog chooses
    };
    Kind kind = None;
    QString goodsNo;
    QString barCode;
};

// An empty text finds nothing. The text goes to the statements as a parameter.
GoodsByText findGoodsByText(Connection &conn, const QString &text);

} // namespace tolvex::bills
