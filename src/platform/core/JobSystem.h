#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Torvane::Platform {

enum class JobMode : std::uint8_t { Worker = 0, Inline = 1 };

enum class JobStatus : std::uint8_t { Pending = 0, Running = 1, Completed = 2, Failed = 3 };

struct JobState;

// What the scheduler of a job keeps: completion can be polled once per frame without blocking, and
// Complete() waits (joins). Safe to use from any thread.
class JobHandle {
public:
    JobHandle() = default;
    explicit JobHandle(std::shared_ptr<JobState> state) : m_state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(m_state); }
    JobStatus Status() const;
    // Finished, successfully or not.
    bool IsCompleted() const;
    bool IsFailed() const { return Status() == JobStatus::Failed; }
    std::string Error() const;
    // Blocks until the job has finished.
    void Complete() const;

private:
    std::shared_ptr<JobState> m_state;
};

// Runs scheduled jobs one at a time on one worker thread, in scheduling order; results travel through
// buffers the caller owns (captured by the job). An exception inside a job marks it failed and is logged;
// it never reaches the worker's thread function. Inline mode runs each job inside Schedule, for tests.
// Threads: Schedule, SetMode, Mode, PendingCount and Shutdown from the thread that owns the system (the
// main thread, for the runtime's); the lock guards the queue it shares with the worker thread.
class JobSystem {
public:
    explicit JobSystem(JobMode mode = JobMode::Worker);
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;
    // Lets the running job finish; jobs still queued are marked failed ("cancelled").
    ~JobSystem();
    // The same, earlier: later schedules fail as cancelled.
    void Shutdown();

    JobHandle Schedule(std::function<void()> job, std::string name = {});
    void SetMode(JobMode mode);
    JobMode Mode() const;
    std::size_t PendingCount() const;

private:
    struct Queued {
        std::function<void()> job;
        std::shared_ptr<JobState> state;
    };
    static void Execute(Queued& queued);
    void WorkerLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    JobMode m_mode;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace Torvane::Platform
