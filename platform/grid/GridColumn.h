#pragma once

#include "platform/core/ItemRoles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

namespace tolvex {

// What the footer row shows under a column.
enum class FooterKind {
    None,
    Sum,   // sum of the numeric values
    Count, // number of non-empty values
    Avg,   // average of the numeric values
    Text,  // the column's footerText, centred
};

// One column of a grid. Columns are matched to the model's columns by field
// name without regard to case.
struct GridColumn
{
    QString field;
    QString caption;          // empty: the model's header text
    int width = 90;
    bool visible = true;
    bool readOnly = false;
    Qt::Alignment alignment;  // empty: numbers right, everything else left
    QString displayFormat;    // number pattern such as "#,##0.00" or "0.###"
    FooterKind footer = FooterKind::None;
    QString footerText;
    bool costColumn = false;  // masked for operators without the cost-price right

    // Column metadata kept for the column editor and for saving layouts.
    int tag = 0;              // SerialNo of the metadata row, 0 when none
    bool fixed = false;       // not offered in the column editor
    bool key = false;         // key column of the rows
    QString defaultCaption;
    int defaultWidth = 0;
    bool defaultVisible = true;
};

// Index of the column with that field name (case ignored), or -1.
int indexOfField(const QList<GridColumn> &columns, const QString &field);

} // namespace tolvex
