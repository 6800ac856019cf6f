// Work split into parts that run side by side, each on a thread of its own where one can be had.
#pragma once

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmaro {

// Runs work(part) for every part from 0 to parts - 1 (part 0 at least): part 0 on this thread, each
// other on a thread of its own where one can be started, else on this thread after part 0. Once
// every thread has ended, the first exception a part threw (out of memory) is thrown again here, so
// that it reaches the caller instead of ending the program; failed is called as it is caught, so
// that parts sharing work with the one that failed can stop early.
template <typename Work, typename Failed>
void runParts(int parts, Work work, Failed failed)
{
    std::mutex lock;
    std::exception_ptr failure;
    const auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            {
                const std::lock_guard<std::mutex> held(lock);
                if (!failure)
                    failure = std::current_exception();
            }
            failed();
        }
    };
    std::vector<std::thread> threads;
    int started = 1;
    try {
        threads.reserve(static_cast<std::size_t>(std::max(parts - 1, 0)));
        for (; started < parts; ++started)
            threads.emplace_back(run, started);
    } catch (const std::exception &) {
        // No more threads to be had (or no room to keep them): this thread takes the other parts.
    }
    run(0);
    for (int part = started; part < parts; ++part)
        run(part);
    for (std::thread &thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

template <typename Work>
void runParts(int parts, Work work)
{
    runParts(parts, work, [] {});
}

} // namespace velmaro
