#pragma once

#include <QString>

class QPrinter;

namespace tolvex {

class PreparedReport;

// Prints pages [fromPage, toPage] (0-based, -1 = last) of a laid-out report on
// a printer that is already set up; no dialog. False with `error` set when
// there is nothing to print or the printer cannot start.
bool printReport(const PreparedReport &report, QPrinter *printer, QString *error,
                 int fromPage = 0, int toPage = -1);

} // namespace tolvex
