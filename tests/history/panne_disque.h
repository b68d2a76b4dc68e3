// A full disk on demand: SQLite's default file system, wrapped so that writes fail with
// SQLITE_FULL while armed, as they do when the disk has no room left.
#pragma once

namespace vz::test {

// Puts the wrapper in front of SQLite's default file system (once) and arms it or not.
void DisquePlein(bool plein);

} // namespace vz::test
