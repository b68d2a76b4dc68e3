// Whether the program that opened a game still runs: its pid, and when it was started,
// so that a pid the system gave again to another program after a restart is not taken
// for it.
#pragma once

#include <string>

namespace vz::historique {

// The boot and the start of process `pid` as text ("boot-id/start-ticks"), "" when unknown.
std::string LancementDe(int pid);

// Whether process `pid`, started as `lancement` says, still runs. An empty `lancement`
// (unknown) trusts the pid alone.
bool ProcessusVivant(int pid, const std::string& lancement);

} // namespace vz::historique
