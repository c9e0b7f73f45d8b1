#pragma once

#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace tolvex::bills {

struct BillDescriptor;

// The read-only default print template of a bill: its title, the header
// fields of the master, the lines with their totals and the amount in
// capital words (ChangeToCh), the remarks and the operators. Shipped in the
// account-set templates (XTReport, IsDefault 1) under the bill's module.
ReportTemplate billReportTemplate(const BillDescriptor &desc);

// The default template's name in the print menu.
QString billReportName(const BillDescriptor &desc);

// Writes a seed file of XTReport (database/seed/XTReport.<family>.tsv) with
// the default templates of the bills; false with `error` set when the file
// cannot be written.
bool writeBillTemplateSeed(const QString &path, const QString &family, const QList<const BillDescriptor *> &bills,
                           QString *error);

} // namespace tolvex::bills
