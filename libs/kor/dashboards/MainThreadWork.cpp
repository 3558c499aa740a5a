#include "MainThreadWork.h"

#include "KorEntryDecls.h"
#include "callbacks/Callbacks.h"

#include <memory>

namespace korlib::workspace::dashboards {

namespace {

// What a block handle stands for.
struct Block {
    std::function<void()> work;
};

} // namespace

void runOnMainThread(std::function<void()> work)
{
    if (!work)
        return;
    const KorMainThreadBlockFn queue = registeredCallbacks().queueInMainThread;
    if (!queue) {
        work();
        return;
    }
    queue(new Block{std::move(work)});
}

void runOnMainThreadAndWait(std::function<void()> work)
{
    if (!work)
        return;
    const KorMainThreadBlockFn run = registeredCallbacks().runInMainThreadBlocking;
    if (!run) {
        work();
        return;
    }
    run(new Block{std::move(work)});
}

} // namespace korlib::workspace::dashboards

extern "C" void kor_runMainThreadBlock(void *, void *block)
{
    const std::unique_ptr<korlib::workspace::dashboards::Block> taken(
        static_cast<korlib::workspace::dashboards::Block *>(block));
    if (!taken)
        return;
    // No exception leaves the library.
    try {
        taken->work();
    } catch (...) {
    }
}
