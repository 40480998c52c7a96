#pragma once

#include <stdexcept>
#include <string>

namespace service::recognition {

// Input the caller sent was refused (not a 16-bit PCM WAV, wrong rate, too long, bad chunk order).
// The text says what was wrong and is meant for the client (a 400). The job it was meant for is
// left exactly as it was.
class BadAudio : public std::runtime_error {
public:
    explicit BadAudio(const std::string& what)
        : std::runtime_error(what)
    {
    }
};

// The job id names no job: never created, or forgotten after being idle (a 404).
class UnknownJob : public std::runtime_error {
public:
    explicit UnknownJob(const std::string& jobId)
        : std::runtime_error("Unknown recognition job " + jobId)
    {
    }
};

} // namespace service::recognition
