// libresvista: a resource-only library with no entries. Its resources come with
// the controls that use them.
