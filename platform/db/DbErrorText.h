#pragma once

#include <QString>

namespace tolvex {

// What the database's own (English) text of a failure means, in the words of
// the program's users: a short Chinese caption such as "数据重复" or "无法连接
// 数据库服务器". Empty when the text is of no known kind.
QString databaseErrorCaption(const QString &serverText);

// The text a failure carries as its reason: the caption, then the server's
// own text unchanged ("数据重复：UNIQUE constraint failed: JBStore.StoreCode").
// A text that is already Chinese, or of no known kind, gets "数据库错误" at
// most.
QString captionedDatabaseError(const QString &serverText);

} // namespace tolvex
