/*
 * Queues jobs for one lazily started worker thread, or runs them on the spot in inline mode. Each
 * job has a state shared by its handle and its queue entry, so a handle stays usable after the job
 * or the system has gone. Two kinds of lock are in play: the system's lock guards the queue, mode
 * and stop flag, while each state's own lock guards its status and error. Every accepted job ends
 * in Finish, either after it ran or when shutdown cancels it, and that is what releases waiters.
 */
#include "platform/core/JobSystem.h"

#include "platform/core/Log.h"

#include <exception>

#include <fmt/format.h>

namespace Torvane::Platform {

struct JobState {
    std::string name;
    mutable std::mutex mutex;
    std::condition_variable done;
    JobStatus status = JobStatus::Pending;
    std::string error;

    // Status and error change under one lock, so whoever sees a finished status also finds its
    // error text.
    void Finish(JobStatus result, std::string message) {
        {
            std::lock_guard lock(mutex);
            status = result;
            error = std::move(message);
        }
        done.notify_all();
    }
};

JobStatus JobHandle::Status() const {
    // An empty handle counts as failed, hence as completed, so code polling IsCompleted doesn't
    // wait forever.
    if (!m_state) return JobStatus::Failed;
    std::lock_guard lock(m_state->mutex);
    return m_state->status;
}

bool JobHandle::IsCompleted() const {
    const JobStatus status = Status();
    return status == JobStatus::Completed || status == JobStatus::Failed;
}

std::string JobHandle::Error() const {
    if (!m_state) return "no job";
    std::lock_guard lock(m_state->mutex);
    return m_state->error;
}

void JobHandle::Complete() const {
    if (!m_state) return;
    std::unique_lock lock(m_state->mutex);
    // The predicate covers a job that finished before the wait began, as well as spurious
    // wake-ups.
    m_state->done.wait(lock, [this] {
        return m_state->status == JobStatus::Completed || m_state->status == JobStatus::Failed;
    });
}

JobSystem::JobSystem(JobMode mode) : m_mode(mode) {}

JobSystem::~JobSystem() {
    Shutdown();
}

void JobSystem::Shutdown() {
    std::deque<Queued> cancelled;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        cancelled.swap(m_queue);
    }
    m_wake.notify_all();
    for (auto& queued : cancelled) queued.state->Finish(JobStatus::Failed, "cancelled");
    // The stop flag is already set, so the worker leaves its loop after the job in hand. A second
    // Shutdown finds nothing joinable and skips this.
    if (m_worker.joinable()) m_worker.join();
}

// Affects later schedules only: jobs already queued stay with the worker, and an inline job may
// run alongside them.
void JobSystem::SetMode(JobMode mode) {
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

JobMode JobSystem::Mode() const {
    std::lock_guard lock(m_mutex);
    return m_mode;
}

std::size_t JobSystem::PendingCount() const {
    std::lock_guard lock(m_mutex);
    // A running job has left the queue and isn't counted.
    return m_queue.size();
}

JobHandle JobSystem::Schedule(std::function<void()> job, std::string name) {
    auto state = std::make_shared<JobState>();
    state->name = std::move(name);
    JobHandle handle(state);
    if (!job) {
        state->Finish(JobStatus::Failed, "empty job");
        return handle;
    }
    Queued queued{std::move(job), state};
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            state->Finish(JobStatus::Failed, "cancelled");
            return handle;
        }
        if (m_mode == JobMode::Worker) {
            // The worker starts with the first job, so runtimes that never schedule one cost no thread.
            if (!m_worker.joinable()) m_worker = std::thread([this] { WorkerLoop(); });
            m_queue.push_back(std::move(queued));
            m_wake.notify_one();
            return handle;
        }
    }
    // Runs after the lock is released, so an inline job can itself call Schedule without deadlock.
    Execute(queued);
    return handle;
}

void JobSystem::Execute(Queued& queued) {
    {
        std::lock_guard lock(queued.state->mutex);
        queued.state->status = JobStatus::Running;
    }
    std::string error;
    bool failed = false;
    try {
        queued.job();
    } catch (const std::exception& e) {
        failed = true;
        error = e.what();
    } catch (...) {
        failed = true;
        error = "unknown error";
    }
    if (failed) {
        const std::string& name = queued.state->name;
        Log::Error(fmt::format("[Jobs] job{} failed: {}", name.empty() ? "" : " '" + name + "'", error));
    }
    // Destroys the job's captures before Finish wakes waiters, so none of them outlive a return
    // from Complete().
    queued.job = {};
    queued.state->Finish(failed ? JobStatus::Failed : JobStatus::Completed, std::move(error));
}

void JobSystem::WorkerLoop() {
    for (;;) {
        Queued queued;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            queued = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The queue lock is free here, so scheduling goes on while a job runs.
        Execute(queued);
    }
}

} // namespace Torvane::Platform
