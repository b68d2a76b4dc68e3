// A worker thread's lower priority, through the thread's own nice value.
#include "fil_de_fond.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace vz {

bool CederLaPriorite()
{
    // With PRIO_PROCESS and a thread id, Linux sets that thread's nice alone.
    const id_t fil = static_cast<id_t>(gettid());
    errno = 0;
    const int actuelle = getpriority(PRIO_PROCESS, fil);
    if (actuelle == -1 && errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, fil, actuelle + 10 > 19 ? 19 : actuelle + 10) == 0;
}

} // namespace vz
