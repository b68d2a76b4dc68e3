// Faults of the file system on demand: the next few opens, or existence tests, of one
// path fail with a given error. The settings tests are linked with the linker's --wrap
// for these two calls, so the code under test meets the fault where it makes the call.
#pragma once

#include <string>

namespace vz::test {

enum class Appel { Ouverture, Existence }; // open(), stat()

// The next `fois` calls of that kind on exactly `chemin` fail with `erreur`.
void FaireEchouer(Appel appel, const std::string& chemin, int erreur, int fois);

// Failures armed and not yet met; 0 once every one was met.
int EchecsRestants(Appel appel);

} // namespace vz::test
