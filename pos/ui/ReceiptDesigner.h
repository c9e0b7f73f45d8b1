#pragma once

#include "pos/Receipts.h"

class QWidget;

namespace tolvex {
class ReportDesigner;
}

namespace tolvex::pos {

// Opens the report designer on one of the till's templates (the sale
// receipt's "QTPrint.frf" unless told otherwise; the shipped default when the
// file is missing) with the sample sale's lines and the twelve variables for
// its preview. Needs the settings right. Saving writes the template file.
// Returns false when refused or the template cannot be read (the reason is
// shown).
bool DesignReceiptTemplate(QWidget *parent, const ReceiptSale &sample,
                           ReceiptTemplateKind kind = ReceiptTemplateKind::Sale);

// The designer prepared as DesignReceiptTemplate shows it (for tests); null
// with `error` set when the template cannot be read.
std::unique_ptr<ReportDesigner> makeReceiptDesigner(QWidget *parent, const QString &templateFile,
                                                    const ReceiptSale &sample, QString *error,
                                                    ReceiptTemplateKind kind = ReceiptTemplateKind::Sale);

} // namespace tolvex::pos
