#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>

namespace service {

// Password hashing is slow on purpose. So that a flood of logins can never
// take every request worker, at most `running` hashes go on at once and at
// most `queued` more wait for a turn; a caller beyond that is refused at once.
class HashingGate {
public:
    class Busy : public std::runtime_error {
    public:
        Busy()
            : std::runtime_error("Too many password checks at once; try again shortly")
        {
        }
    };

    HashingGate(std::size_t running, std::size_t queued);

    // Holds a turn for its lifetime. Throws Busy when the queue is full.
    class Turn {
    public:
        explicit Turn(HashingGate& gate);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        HashingGate& _gate;
    };

    std::size_t Waiting() const;

private:
    const std::size_t _maxRunning;
    const std::size_t _maxQueued;
    mutable std::mutex _mutex;
    std::condition_variable _free;
    std::size_t _running { 0 };
    std::size_t _queued { 0 };
};

} // namespace service
