#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Torvane::Platform {

class TaskScheduler;

enum class TaskStatus : std::uint8_t { Running = 0, Completed = 1, Faulted = 2 };

// What a task and its awaiters share. Continuations always run in a Tasks phase of the frame loop on the
// main thread, never inside the code that completes the task.
class TaskStateBase {
public:
    TaskStatus Status() const { return m_status; }
    bool IsDone() const { return m_status != TaskStatus::Running; }
    const std::exception_ptr& Error() const { return m_error; }

    void AddContinuation(std::coroutine_handle<> awaiting);
    void AddCallback(std::function<void()> callback);
    void Fault(std::exception_ptr error);

protected:
    void Finish(TaskStatus status);

private:
    TaskStatus m_status = TaskStatus::Running;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_awaiting;
    std::vector<std::function<void()>> m_callbacks;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    void Succeed(T value) {
        if (IsDone()) return;
        m_value.emplace(std::move(value));
        Finish(TaskStatus::Completed);
    }
    const T& Value() const { return *m_value; }

private:
    std::optional<T> m_value;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    void Succeed() {
        if (!IsDone()) Finish(TaskStatus::Completed);
    }
};

// Registers a task coroutine frame with the current scheduler so that frames still suspended when the
// runtime goes are destroyed rather than leaked.
class TaskFrameRegistration {
public:
    explicit TaskFrameRegistration(std::coroutine_handle<> frame);
    ~TaskFrameRegistration();
    TaskFrameRegistration(const TaskFrameRegistration&) = delete;
    TaskFrameRegistration& operator=(const TaskFrameRegistration&) = delete;

private:
    std::coroutine_handle<> m_frame;
    std::weak_ptr<TaskScheduler*> m_scheduler;
};

template <class T>
class Task;

namespace Detail {

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::optional<TaskFrameRegistration> registration;

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->Fault(std::current_exception()); }
};

} // namespace Detail

// An asynchronous operation on the main thread (a coroutine that starts at once and runs up to its first
// wait). Awaiting a finished task goes on at once; awaiting an unfinished one goes on in the Tasks phase
// after it finishes. An exception inside a task faults it: it is logged when nobody awaits the task,
// rethrown into an awaiting task otherwise, and never reaches the frame loop. Dropping the Task object
// does not stop the work (fire and forget).
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : Detail::TaskPromiseBase<T> {
        Task get_return_object() {
            this->registration.emplace(std::coroutine_handle<promise_type>::from_promise(*this));
            return Task(this->state);
        }
        template <class V>
        void return_value(V&& value) {
            this->state->Succeed(T(std::forward<V>(value)));
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) : m_state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(m_state); }
    TaskStatus Status() const { return m_state ? m_state->Status() : TaskStatus::Faulted; }
    // Finished either way, as in "completed, failed or cancelled".
    bool IsCompleted() const { return m_state && m_state->IsDone(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return m_state && m_state->Status() == TaskStatus::Faulted; }
    std::exception_ptr Exception() const { return m_state ? m_state->Error() : nullptr; }
    std::string ErrorMessage() const;
    // The value of a completed task; throws the task's error when it faulted and std::logic_error when
    // it has not finished.
    std::add_lvalue_reference_t<const T> Result() const requires(!std::is_void_v<T>);

    // Runs `callback` in a Tasks phase once the task has finished (also when it already has).
    void ContinueWith(std::function<void()> callback) const {
        if (m_state) m_state->AddCallback(std::move(callback));
    }

    bool await_ready() const noexcept { return !m_state || m_state->IsDone(); }
    void await_suspend(std::coroutine_handle<> awaiting) const { m_state->AddContinuation(awaiting); }
    decltype(auto) await_resume() const {
        if (!m_state) throw std::logic_error("awaited an empty task");
        if (m_state->Error()) std::rethrow_exception(m_state->Error());
        if constexpr (!std::is_void_v<T>) return T(m_state->Value());
    }

    const std::shared_ptr<TaskState<T>>& State() const { return m_state; }

private:
    std::shared_ptr<TaskState<T>> m_state;
};

template <>
struct Task<void>::promise_type : Detail::TaskPromiseBase<void> {
    Task get_return_object() {
        this->registration.emplace(std::coroutine_handle<promise_type>::from_promise(*this));
        return Task(this->state);
    }
    void return_void() { this->state->Succeed(); }
};

std::string DescribeError(const std::exception_ptr& error);

template <class T>
std::string Task<T>::ErrorMessage() const {
    return IsFaulted() ? DescribeError(m_state->Error()) : std::string();
}

template <class T>
std::add_lvalue_reference_t<const T> Task<T>::Result() const requires(!std::is_void_v<T>) {
    if (!m_state || !m_state->IsDone()) throw std::logic_error("task has not finished");
    if (m_state->Error()) std::rethrow_exception(m_state->Error());
    return m_state->Value();
}

// Completes a task from outside any coroutine (a callback, a poll); the bridge from callback-style code.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(m_state); }
    template <class... V>
    bool SetResult(V&&... value) {
        if (m_state->IsDone()) return false;
        m_state->Succeed(std::forward<V>(value)...);
        return true;
    }
    bool SetException(std::exception_ptr error) {
        if (m_state->IsDone()) return false;
        m_state->Fault(std::move(error));
        return true;
    }
    bool IsDone() const { return m_state->IsDone(); }

private:
    std::shared_ptr<TaskState<T>> m_state = std::make_shared<TaskState<T>>();
};

// Awaitable that goes on in the Tasks phase of the next frame.
struct YieldAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const noexcept {}
};

// A task that completes after `milliseconds` of real time, in a Tasks phase of a later frame (a 1 ms delay
// therefore resumes on the next frame at the earliest). Zero or less completes at once.
Task<> Delay(int milliseconds);
// Goes on in the next frame.
YieldAwaitable Yield();
// Completes when every task has finished; faults with the first error among them.
Task<> WhenAll(std::vector<Task<>> tasks);

} // namespace Torvane::Platform
