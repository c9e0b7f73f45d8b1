#pragma once

namespace tolvex::database {

// Registers the data files compiled into the library (schema definition,
// catalogue scripts, seed rows). Safe to call any number of times.
void initDatabaseResources();

} // namespace tolvex::database
