// A bound on one step of a test that a fault could turn into a wait without end: a write
// loop that makes no progress, an open that waits for a pipe's writer. Should the step
// outlast its limit, the test program ends at once with a message that names the step, a
// few seconds after the fault instead of at the test runner's timeout.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class CHangGuard {
public:
    static constexpr std::chrono::seconds kDefaultLimit{10};

    explicit CHangGuard(std::string strStep, std::chrono::seconds limit = kDefaultLimit);
    CHangGuard(const CHangGuard&) = delete;
    CHangGuard& operator=(const CHangGuard&) = delete;
    // The step has ended: the guard stands down.
    ~CHangGuard();

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::thread m_watcher;
};
