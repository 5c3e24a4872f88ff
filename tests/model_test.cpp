// Random sequences of every operation over handles that share rings, checked
// step by step against the reference model in list_harness.h.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "list_harness.h"

namespace {

class RandomSource {
public:
    explicit RandomSource(unsigned seed) : engine_(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937 engine_;
};

// Where the run is, so that a crash still names its seed and step.
char g_position[64] = "";

extern "C" void ReportPositionAndDie(int signal) {
    // write() is safe in a signal handler; Windows' takes an unsigned count.
#ifdef _WIN32
    int const written = _write(2, g_position, static_cast<unsigned>(std::strlen(g_position)));
#else
    ssize_t const written = write(STDERR_FILENO, g_position, std::strlen(g_position));
#endif
    static_cast<void>(written);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Installs a handler for the signals of a crash and puts the previous ones
// back when it goes, on every way out of the test.
class CrashHandlerGuard {
public:
    explicit CrashHandlerGuard(void (*handler)(int))
        : previousSegv_(std::signal(SIGSEGV, handler)),
          previousAbort_(std::signal(SIGABRT, handler)) {}
    ~CrashHandlerGuard() {
        std::signal(SIGSEGV, previousSegv_);
        std::signal(SIGABRT, previousAbort_);
    }
    CrashHandlerGuard(CrashHandlerGuard const&) = delete;
    CrashHandlerGuard& operator=(CrashHandlerGuard const&) = delete;

private:
    void (*previousSegv_)(int);
    void (*previousAbort_)(int);
};

void SetPosition(unsigned seed, int step) {
    std::snprintf(g_position, sizeof g_position, "\nmodel test crashed at seed %u, step %d\n", seed,
                  step);
}

// LISTADUPLAENC_MODEL_SEQUENCES lowers the count for slow runs (valgrind).
unsigned SequenceCount() {
    char const* setting = std::getenv("LISTADUPLAENC_MODEL_SEQUENCES");
    return setting != nullptr ? static_cast<unsigned>(std::strtoul(setting, nullptr, 10)) : 4000U;
}

TEST(ModelTest, RandomSequencesAgreeWithTheReferenceModel) {
    constexpr int kSteps = 150;
    unsigned const sequences = SequenceCount();
    CrashHandlerGuard const guard(ReportPositionAndDie);
    for (unsigned seed = 1; seed <= sequences; ++seed) {
        RandomSource source(seed);
        ListHarness harness;
        for (int step = 0; step < kSteps; ++step) {
            SetPosition(seed, step);
            std::string const problem = harness.step(source);
            if (!problem.empty()) {
                FAIL() << "seed " << seed << ", step " << step << " (" << harness.lastStep()
                       << "): " << problem;
            }
        }
    }
}

}  // namespace
