#pragma once

#include <QString>

namespace tolvex {

// The program's edition is a run-time setting; the Chinese edition is the
// reference. The English edition reads the metadata tables whose names end in E.
enum class Edition { Chinese, English };

Edition currentEdition();
void setCurrentEdition(Edition edition);

// `XTSqlData` -> `XTSqlDataE` in the English edition.
QString metadataTable(const QString &baseName);

} // namespace tolvex
