/*
 * A watcher thread waits on a condition variable until the destructor sets the flag, and aborts
 * the whole program if the limit passes first.
 */
#include "support/HangGuard.h"

#include <cstdio>
#include <cstdlib>

CHangGuard::CHangGuard(std::string strStep, std::chrono::seconds limit) {
    m_watcher = std::thread([this, strStep = std::move(strStep), limit] {
        std::unique_lock lock(m_mutex);
        // The flag is tested before waiting, so a step that ends early is not missed.
        if (m_done.wait_for(lock, limit, [this] { return m_bDone; }))
            return;
        std::fprintf(stderr, "%s has not finished after %lld s: ending the test program\n",
                     strStep.c_str(), static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::abort();
    });
}

CHangGuard::~CHangGuard() {
    {
        std::lock_guard lock(m_mutex);
        m_bDone = true;
    }
    m_done.notify_one();
    m_watcher.join();
}
