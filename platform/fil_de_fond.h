// Background work that gives way to the interface.
#pragma once

namespace vz {

// Lowers the calling thread's scheduling priority (a nice of 10 more, on Linux a value each
// thread has of its own), so that a search on a worker never delays a click's repaint on
// the interface thread, on a machine with fewer free cores than busy threads. The rest of
// the process keeps its priority. Returns false, changing nothing, where refused.
bool CederLaPriorite();

} // namespace vz
