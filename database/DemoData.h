#pragma once

namespace tolvex {
class Connection;
}

namespace tolvex::database {

// The demonstration books' base data (stores, departments, staff, suppliers,
// clients, goods with bar codes and units), loaded into an account set that
// already holds its system rows. One transaction; throws DbError.
void loadDemoData(Connection &conn);

} // namespace tolvex::database
