#include "service/cli/CommandLine.h"

#include <iostream>
#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// glibc raises its mmap and trim thresholds the first time a large block is freed, so a process
// that ingested soundtracks at start keeps a request's buffers between requests, while one that
// only loaded the index hands them back to the kernel after every request and takes page faults
// to get them again: with two processes behind a balancer, the second spent 28 000 faults a
// second and a tenth more CPU per recognition than the first. Fixing the thresholds at the
// values glibc itself reaches (its ceiling for mmap, twice that for trimming) makes every
// process the same. Only the free space at the top of a thread's heap is kept, so what a process
// holds is still what its requests used at their peak.
void KeepRequestMemory()
{
#ifdef __GLIBC__
    constexpr int mmapThreshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, 2 * mmapThreshold);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    KeepRequestMemory();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        return service::RunCommand(service::ParseCommandLine(arguments));
    } catch (const std::invalid_argument& error) {
        std::cerr << "quorin-service: " << error.what() << "\n\n" << service::UsageText();
        return 2;
    }
}
