#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Torvane::Platform {

class Runtime;

// Runs task continuations on the main thread in the Tasks phase: due delays first, then everything that
// was queued before the phase began. Work queued during the phase waits for the next frame.
class TaskScheduler {
public:
    explicit TaskScheduler(Runtime& runtime);
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // The scheduler of the current runtime, or null.
    static TaskScheduler* Current();

    void Post(std::coroutine_handle<> continuation, bool nextFrame = false);
    void Post(std::function<void()> callback, bool nextFrame = false);
    // Calls `done` in the Tasks phase of the first later frame at which `seconds` of real time have passed.
    void After(double seconds, std::function<void()> done);

    std::size_t PendingCount() const { return m_ready.size() + m_timed.size(); }
    std::size_t LiveFrameCount() const { return m_frames.size(); }

    // Frame-loop hook.
    void RunFramePhase();
    // Destroys every suspended task frame and refuses later work; the runtime calls it before and after
    // freeing its objects.
    void Shutdown();

    void RegisterFrame(std::coroutine_handle<> frame) { m_frames.insert(frame.address()); }
    void UnregisterFrame(std::coroutine_handle<> frame) { m_frames.erase(frame.address()); }
    std::weak_ptr<TaskScheduler*> Lifetime() const { return m_lifetime; }

private:
    struct Item {
        std::coroutine_handle<> continuation;
        std::function<void()> callback;
        std::int64_t notBeforeFrame = 0;
    };
    struct Timed {
        double due = 0.0;
        std::int64_t notBeforeFrame = 0;
        std::function<void()> done;
    };
    void Run(Item& item);
    std::int64_t Frame() const;

    Runtime& m_runtime;
    std::vector<Item> m_ready;
    std::vector<Timed> m_timed;
    std::unordered_set<void*> m_frames;
    std::shared_ptr<TaskScheduler*> m_lifetime;
    bool m_shutDown = false;
};

} // namespace Torvane::Platform
