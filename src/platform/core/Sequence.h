#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence waits in seconds of scaled
// game time, for the next frame or for the end of the frame; it dies with its component.
//
//   Sequence Wait4SecLevelComplete() { co_await WaitForSeconds{4.0f}; levelCompleteUI->SetActive(true); }
//   StartCoroutine(Wait4SecLevelComplete());
#include <coroutine>
#include <exception>
#include <utility>

namespace mz {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0; // scaled game time, for WaitKind::Seconds
        long readyFrame = 0;    // first frame a NextFrame wait may resume in

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Waits this many seconds of scaled game time (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the timed-sequence phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until this frame has been drawn (screen capture reads the finished picture there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace mz
