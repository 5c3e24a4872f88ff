/*
 * Routes the replaced forms of operator new and operator delete through allocate and release,
 * which take memory from malloc and free and update the counters and tables below. The tables are
 * plain arrays because a growing container would call operator new again from inside the hook.
 * That state is shared by the whole process and has no lock. A start call empties its table, and
 * the matching stop call copies out what was gathered.
 */
#include "alloc_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

long g_allocations = 0;
long g_releases = 0;
long g_failCountdown = 0;

bool g_recording = false;
constexpr int kMaxRecorded = 64;
std::size_t g_recorded[kMaxRecorded];
int g_recordedCount = 0;

bool g_logging = false;
constexpr int kMaxLogged = 4096;
void const* g_logged[kMaxLogged];
int g_loggedCount = 0;

struct Watched {
    void const* block;
    int releases;
};
constexpr int kMaxWatched = 256;
Watched g_watched[kMaxWatched];
int g_watchedCount = 0;

// A table of the double is full: the test asks more of it than it can hold.
[[noreturn]] void overflow(char const* table) {
    std::fprintf(stderr, "alloc_hooks: the %s table is full; enlarge it or record less\n", table);
    std::abort();
}

void* allocate(std::size_t size) {
    // After failNth(2) the first call lowers the countdown to 1 and succeeds, and the second
    // reaches 0 and throws. It then stays at 0, which is the disarmed state. A refused request is
    // neither counted nor recorded.
    if (g_failCountdown > 0 && --g_failCountdown == 0) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // takes one byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++g_allocations;
    if (g_recording) {
        if (g_recordedCount == kMaxRecorded) {
            overflow("allocation record");
        }
        g_recorded[g_recordedCount++] = size;
    }
    return block;
}

void release(void* block) noexcept {
    // Deleting null is legal and frees nothing; counting it would upset the balance of allocations
    // and releases.
    if (block == nullptr) {
        return;
    }
    ++g_releases;
    if (g_logging) {
        if (g_loggedCount == kMaxLogged) {
            overflow("release log");
        }
        g_logged[g_loggedCount++] = block;
    }
    for (int i = 0; i < g_watchedCount; ++i) {
        if (g_watched[i].block == block) {
            ++g_watched[i].releases;
        }
    }
    std::free(block);
}

}  // namespace

namespace alloc {

long allocations() {
    return g_allocations;
}
long releases() {
    return g_releases;
}
void failNth(long n) {
    g_failCountdown = n;
}

void startRecording() {
    g_recordedCount = 0;
    g_recording = true;
}

std::vector<std::size_t> stopRecording() {
    // Recording ends before the vector is built, since its storage also comes through allocate and
    // would add an entry of its own.
    g_recording = false;
    return std::vector<std::size_t>(g_recorded, g_recorded + g_recordedCount);
}

void startReleaseLog() {
    g_loggedCount = 0;
    g_logging = true;
}

std::vector<void const*> stopReleaseLog() {
    g_logging = false;
    return std::vector<void const*>(g_logged, g_logged + g_loggedCount);
}

void watch(void const* block) {
    if (g_watchedCount == kMaxWatched) {
        overflow("watched blocks");
    }
    g_watched[g_watchedCount++] = Watched{block, 0};
}

// Blocks are matched by address alone, so a later block that malloc places at the same address is
// counted too, until unwatchAll.
int releasesOf(void const* block) {
    int total = 0;
    for (int i = 0; i < g_watchedCount; ++i) {
        if (g_watched[i].block == block) {
            total += g_watched[i].releases;
        }
    }
    return total;
}

void unwatchAll() {
    g_watchedCount = 0;
}

}  // namespace alloc

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
    // The nothrow forms report a failure armed by failNth as null, as their callers expect.
    try {
        return allocate(size);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
    try {
        return allocate(size);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
// The size is ignored, because free needs only the address.
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, std::nothrow_t const&) noexcept {
    release(block);
}
void operator delete[](void* block, std::nothrow_t const&) noexcept {
    release(block);
}
