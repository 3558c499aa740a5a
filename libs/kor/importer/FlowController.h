// The job runner of a form service (an import or an export). start runs the
// job on the calling thread and returns when it ends; pause, resume and stop
// may be called from any other thread meanwhile. The job asks proceed()
// between its steps: it waits there while the flow is paused and learns
// there that it was stopped.
//
// A flow controller is handed to the program as a handle (its address),
// looked up in a registry so that a stale handle is ignored.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace korlib::importer {

class FlowController {
public:
    using Job = std::function<void(FlowController &)>;

    // The job the next start runs; replaces the one set before.
    void setJob(Job job);
    // Runs the job on this thread; nothing when no job is set or the job is
    // running already.
    void start();
    // Runs job on this thread as start runs the job set, without replacing
    // that one: pause, resume and stop reach it meanwhile. False, and job not
    // run, while another job runs.
    bool run(const Job &job);
    // A pause of a paused flow, or of a flow that is not running, does
    // nothing; so does a resume of a flow that is not paused.
    void pause();
    void resume();
    // Ends the job at its next step, paused or not.
    void stop();

    // For the job between its steps: waits while paused (after running
    // beforeWaiting once, to leave its work in a state fit to wait in) and
    // answers false once the flow has been stopped.
    bool proceed(const std::function<void()> &beforeWaiting = {});

    bool isRunning() const;
    bool isPaused() const;
    bool stopRequested() const;

private:
    // Tells proceed() whether it has anything to do; under m_lock.
    void noteHolding() { m_holding.store(m_paused || m_stopped, std::memory_order_release); }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    Job m_job;
    bool m_running = false;
    bool m_paused = false;
    bool m_stopped = false;
    // Paused or stopped, read without the lock: a job asks between every
    // two rows, and nearly always goes on.
    std::atomic<bool> m_holding{false};
};

namespace flows {

// A new flow controller, kept until release; its handle.
void *create(std::shared_ptr<FlowController> &made);
// The live flow controller behind handle, or nullptr.
std::shared_ptr<FlowController> find(const void *handle);
void release(const void *handle);

} // namespace flows

} // namespace korlib::importer
