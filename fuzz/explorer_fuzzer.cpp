// libFuzzer target for the explorer: the fuzzer's bytes are lines of
// commands, run one by one, drawn. After every line the list is checked: when
// ringProblem finds nothing wrong, the oracle's full check must agree (so the
// explorer never leaves a ring the inspection calls sound and is not); the
// sanitizers watch every read and that leaving releases everything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "explorer.h"
#include "listaduplaenc_inspect.h"
#include "ring_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size) {
    std::string const input(reinterpret_cast<char const*>(bytes), size);
    std::ostringstream sink;
    std::streambuf* const out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* const err = std::cerr.rdbuf(sink.rdbuf());
    {
        explorer::Options options;
        options.echo = true;
        explorer::Explorer session(options);
        std::istringstream lines(input);
        std::string line;
        for (int number = 1; number <= 64 && std::getline(lines, line); ++number) {
            session.run(line, number);
            ListaEnc const& list = session.list();
            if (listaduplaenc::ringProblem(list).empty()) {
                std::string const problem = RingProblem(list);
                if (!problem.empty()) {
                    std::cout.rdbuf(out);
                    std::cerr.rdbuf(err);
                    std::fprintf(stderr, "line %d (%s): ringProblem finds nothing, but: %s\n",
                                 number, line.c_str(), problem.c_str());
                    std::abort();
                }
            }
            sink.str("");
            if (session.finished()) {
                break;
            }
        }
    }
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return 0;
}
