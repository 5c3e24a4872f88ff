// libFuzzer target for the explorer: the fuzzer's bytes are lines of
// commands, run one by one, drawn, with the pictures of the ring (and, after
// `passos`, of each write). After every line the list is checked: when
// ringProblem finds nothing wrong, the oracle's full check must agree (so the
// explorer never leaves a ring the inspection calls sound and is not), and a
// refused line leaves the ring as it was; the sanitizers watch every read,
// the release of what no link reaches, and that leaving releases everything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "explorer.h"
#include "listaduplaenc_inspect.h"
#include "ring_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size) {
    std::string const input(reinterpret_cast<char const*>(bytes), size);
    explorer::Options options;
    options.echo = true;
    options.pictures = true;
    options.frames = true;
    explorer::Session session(options);
    std::istringstream lines(input);
    std::string line;
    for (int number = 1; number <= 64 && std::getline(lines, line); ++number) {
        std::string const before = listaduplaenc::ringProblem(session.list());
        explorer::Step const step = session.run(line, number);
        ListaEnc const& list = session.list();
        std::string const after = listaduplaenc::ringProblem(list);
        if (after.empty()) {
            std::string const problem = RingProblem(list);
            if (!problem.empty()) {
                std::fprintf(stderr, "line %d (%s): ringProblem finds nothing, but: %s\n", number,
                             line.c_str(), problem.c_str());
                std::abort();
            }
        }
        if (!step.ok && (before != after || step.err.empty())) {
            std::fprintf(stderr, "line %d (%s): refused, but the ring changed or no message\n",
                         number, line.c_str());
            std::abort();
        }
        if (session.finished()) {
            break;
        }
    }
    return 0;
}
