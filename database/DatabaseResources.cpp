#include "database/DatabaseResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initTolvexDatabaseData()
{
    Q_INIT_RESOURCE(tolvex_database_data);
}

namespace tolvex::database {

void initDatabaseResources()
{
    static std::once_flag once;
    std::call_once(once, initTolvexDatabaseData);
}

} // namespace tolvex::database
