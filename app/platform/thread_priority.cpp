#include "thread_priority.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <sys/resource.h>
#include <unistd.h>
#endif

void give_way_to_other_threads()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    // On Linux a nice value set for a thread id holds for that thread alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}
