// Which history files this process holds through SQLite. POSIX locks belong to the process:
// closing any descriptor of a file drops every lock SQLite holds on it, and another program
// then takes itself for the last reader and deletes the live journal. So plain file work on
// the history (its header read, its journal copied, the file put aside) is done only while no
// connection of ours holds the file, under one lock for the whole process, and the
// connection that follows is counted before that lock is let go.
#pragma once

#include <mutex>
#include <string>

namespace vz::historique::ouvertures {

// Held across plain file work and the opening of the connection that follows; recursive,
// since closing a connection takes it too.
std::recursive_mutex& Verrou();

// The file at `chemin` as the system knows it (device, inode and birth): a file renamed or
// replaced under the same name is another file. "" when there is none.
std::string Identite(const std::string& chemin);

// Connections of this process on the file `identite` (Verrou() held).
int Connexions(const std::string& identite);
void Compter(const std::string& identite);
void Decompter(const std::string& identite);

// What is done once per process: true the first time `quoi` is asked.
bool PremiereFois(const std::string& quoi);
// Forgets `quoi`, so that a check that could not finish runs again at the next opening.
void Oublier(const std::string& quoi);

} // namespace vz::historique::ouvertures
