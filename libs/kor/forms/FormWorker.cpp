/*
 * Forwards each piece of work to one shared SerialWorker, created when the first post arrives.
 */
#include "FormWorker.h"

#include "workers/SerialWorker.h"

namespace korlib::forms {

namespace {

SerialWorker &worker()
{
    static SerialWorker made(true);
    return made;
}

} // namespace

void postToWorker(std::function<void()> work) { worker().post(std::move(work)); }

} // namespace korlib::forms
