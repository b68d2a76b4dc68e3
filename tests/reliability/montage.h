// Mounts of its own for the fault tests: a small tmpfs, read-only remounts, gone when the process ends.
#pragma once

#include <cstddef>
#include <string>

namespace vz::test {

// Moves the process into a mount namespace of its own, so that what the tests mount is
// seen by nobody else and vanishes with the process. Called first thing in main(),
// while there is one thread. False where mounting is not allowed (not root, or a
// container without the right); the tests then take their fallback.
bool EntrerEspaceMontagePrive();
bool MontagesPossibles();

// A tmpfs of about `octets` bytes (whole pages) on `dossier`, which must exist; `autres`
// adds mount options, such as "nr_inodes=2".
bool MonterTmpfs(const std::string& dossier, std::size_t octets, const std::string& autres = {});
// Remounts the tmpfs on `dossier` read-only, or writable again.
bool RemonterLectureSeule(const std::string& dossier, bool lectureSeule);
void Demonter(const std::string& dossier);

// Fills the file system of `dossier` with the file `bourre` until a write fails with
// ENOSPC, then gives back `pagesRendues` pages. Returns the bytes the file holds.
std::size_t Remplir(const std::string& bourre, int pagesRendues);

} // namespace vz::test
