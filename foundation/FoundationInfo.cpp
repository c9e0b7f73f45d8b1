/*
 * Supplies a single function that returns 0 and touches no state.
 */
namespace tolvex::foundation {
int libraryAnchor() { return 0; }
}
