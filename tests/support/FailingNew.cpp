// Loaded into a program by LD_PRELOAD, makes its operator new fail once, at the call
// KORVANE_FAIL_NEW_AT gives (counted from 1, from the start of the program), by throwing
// std::bad_alloc as a lack of memory would; every other call allocates as usual. With
// KORVANE_COUNT_NEW_INTO set, the number of calls is written into that file at exit, so that
// a test knows how far to sweep: each run then fails one more allocation of the same work,
// wherever in it that allocation is made.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_nCalls{0};

long FailAt() {
    static const long nAt = [] {
        const char* psz = std::getenv("KORVANE_FAIL_NEW_AT");
        return psz != nullptr ? std::atol(psz) : 0L;
    }();
    return nAt;
}

void* Allocate(std::size_t n) {
    if (++g_nCalls == FailAt())
        throw std::bad_alloc();
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

[[gnu::destructor]] void WriteCount() {
    if (const char* pszPath = std::getenv("KORVANE_COUNT_NEW_INTO")) {
        if (std::FILE* f = std::fopen(pszPath, "w")) {
            std::fprintf(f, "%ld\n", g_nCalls.load());
            std::fclose(f);
        }
    }
}

} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
