// How the snippet windows hand work to a worker and back to the main
// thread: through the thread centre, or at once when there is none (a
// program without it runs everything on the calling thread).
#pragma once

#include "ZelmoraThreadCenter.h"

#include <utility>

template <class Work> void SnippetRunOnWorker(Work &&work)
{
    if (ThreadCenter)
        ThreadCenter->StartThread(std::forward<Work>(work));
    else
        work();
}

// Wait: block the worker until the step has run on the main thread.
template <class Step> void SnippetRunOnMain(Step &&step, bool wait)
{
    if (!ThreadCenter)
        step();
    else if (wait)
        ThreadCenter->Synchronize(std::forward<Step>(step));
    else
        ThreadCenter->Queue(std::forward<Step>(step));
}
