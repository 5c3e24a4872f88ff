// libFuzzer target: the fuzzer's bytes choose a sequence of list operations
// over handles that share rings; every step is checked against the reference
// model. A disagreement prints the step and aborts, so the fuzzer keeps the
// input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "list_harness.h"

namespace {

class FuzzSource {
public:
    explicit FuzzSource(FuzzedDataProvider& data) : data_(data) {}
    int pick(int lo, int hi) { return data_.ConsumeIntegralInRange<int>(lo, hi); }

private:
    FuzzedDataProvider& data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    FuzzSource source(data);
    ListHarness harness;
    for (int step = 0; data.remaining_bytes() > 0; ++step) {
        std::string const problem = harness.step(source);
        if (!problem.empty()) {
            std::fprintf(stderr, "step %d (%s): %s\n", step, harness.lastStep().c_str(),
                         problem.c_str());
            std::abort();
        }
    }
    return 0;
}
