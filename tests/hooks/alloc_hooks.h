// A test double for the global allocation functions: counts allocations and
// releases, makes a chosen allocation throw std::bad_alloc, counts how often
// chosen blocks are released and records the order of releases. Linked into a
// test binary, it replaces the global operator new and operator delete of
// that binary. Its tables have a fixed size (nothing it does allocates); a
// test that overflows one ends the process with a message.
#ifndef LISTADUPLAENC_TESTS_ALLOC_HOOKS_H
#define LISTADUPLAENC_TESTS_ALLOC_HOOKS_H

#include <cstddef>
#include <vector>

namespace alloc {

// Successful allocations and releases since the process started.
long allocations();
long releases();

// Makes the n-th allocation from now (1 for the very next) throw
// std::bad_alloc, once; 0 disarms.
void failNth(long n);
// The sizes of the allocations made while recording is on (at most 64).
void startRecording();
std::vector<std::size_t> stopRecording();

// The blocks released while the release log is on, in order (at most 4096).
void startReleaseLog();
std::vector<void const*> stopReleaseLog();

// Counts the releases of the given block from now on (at most 256 blocks).
void watch(void const* block);
int releasesOf(void const* block);
void unwatchAll();

// The allocations and releases made during the lifetime of a Scope.
class Scope {
public:
    Scope() : allocations_(alloc::allocations()), releases_(alloc::releases()) {}
    long allocations() const { return alloc::allocations() - allocations_; }
    long releases() const { return alloc::releases() - releases_; }
    // Blocks allocated in the scope and not yet released.
    long live() const { return allocations() - releases(); }

private:
    long allocations_;
    long releases_;
};

}  // namespace alloc

#endif  // LISTADUPLAENC_TESTS_ALLOC_HOOKS_H
