// Faults of the file system on demand: the next few opens, existence tests, fsyncs or
// closes of one file fail with a given error. The settings tests are linked with the
// linker's --wrap for these calls, so the code under test meets the fault where it makes
// the call.
#pragma once

#include <string>

namespace vz::test {

enum class Appel { Ouverture, Existence, Synchronisation, Fermeture }; // open(), stat(), fsync(), close()

// The next `fois` calls of that kind on `chemin` fail with `erreur`. open() and stat()
// must name exactly `chemin`. fsync() and close() take a descriptor: theirs fail on one
// that open() gave for `chemin` or for a name that begins with it, such as a temporary
// written beside it. A failed close() releases the descriptor all the same, as Linux
// does even after EINTR.
void FaireEchouer(Appel appel, const std::string& chemin, int erreur, int fois);

// Failures armed and not yet met; 0 once every one was met.
int EchecsRestants(Appel appel);

// close() calls on a descriptor that a failed close() had already released: a close
// retried after a failure, which on Linux may close a descriptor opened since.
int FermeturesRepetees();

// Descriptors that open() gave for `chemin`, or a name that begins with it, and that are
// not closed yet.
int OuvertsSur(const std::string& chemin);

// Every fault disarmed and every count back to 0.
void ToutRetablir();

} // namespace vz::test
