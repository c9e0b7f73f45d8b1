/*
 * Builds one Session on the first call and hands every caller that same object.
 */
#include "foundation/Session.h"

namespace tolvex {
Session &session()
{
    static Session s;
    return s;
}
} // namespace tolvex
