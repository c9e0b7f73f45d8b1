#pragma once

#include <QLocale>
#include <QString>

namespace tolvex {

// The program's edition: each program is built as a Chinese and an English
// edition from one source (Tolvex and TolvexEng, QTVelko and QTVelkoEng), and
// its main sets the edition once at start; the Chinese edition is the
// reference. The English edition reads the metadata tables whose names end in E.
enum class Edition { Chinese, English };

Edition currentEdition();
void setCurrentEdition(Edition edition);
// "Chinese" or "English", as the programs report their edition at start.
const char *editionName(Edition edition);
// The language the edition's calendars and month names speak.
QLocale editionLocale(Edition edition);

// `XTSqlData` -> `XTSqlDataE` in the English edition.
QString metadataTable(const QString &baseName);

} // namespace tolvex
