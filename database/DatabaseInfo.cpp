namespace tolvex::database {
// Anchor so that the library always has an object file.
int libraryAnchor() { return 0; }
}
