#pragma once

#include <Qt>

namespace tolvex {

// Models shown in a DataGrid answer this role on their horizontal header
// with the field name of a column. Without it the header's display text is
// taken as the field name.
inline constexpr int FieldNameRole = Qt::UserRole + 1;

} // namespace tolvex
