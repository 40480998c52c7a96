#pragma once

namespace service::recognition {

// While one lives, what its thread records goes to it, for reading a query's matching from
// outside, never for deciding an answer: nothing is recorded on a thread where none lives, so
// the recogniser pays a thread-local read for asking. An inner one takes over from an outer one
// for its lifetime.
template <typename Recorded> class ThreadRecorder {
public:
    ThreadRecorder()
        : outer_(current_)
    {
        current_ = this;
    }
    ~ThreadRecorder() { current_ = outer_; }
    ThreadRecorder(const ThreadRecorder&) = delete;
    ThreadRecorder& operator=(const ThreadRecorder&) = delete;

    const Recorded& recorded() const { return recorded_; }

    // What this thread records into, or none.
    static Recorded* Current() { return current_ ? &current_->recorded_ : nullptr; }

private:
    Recorded recorded_ {};
    ThreadRecorder* outer_ { nullptr };
    static inline thread_local ThreadRecorder* current_ = nullptr;
};

} // namespace service::recognition
