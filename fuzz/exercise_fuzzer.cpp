// libFuzzer target for exercises, whose files come in links from anyone: the
// bytes are an exercise file, then (after a line "---") a student's lines.
// A file that loads has its goals checked after those lines, and the code of
// the attempt read back whole; any bytes are also read as a code. Under the
// sanitizers, no file, line or code may read out of bounds or leak.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "exercise.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size) {
    std::string const input(reinterpret_cast<char const*>(bytes), size);
    exercise::Handed handed;
    std::string error;
    exercise::readCode(input, handed, error);

    std::size_t const split = input.find("\n---\n");
    std::string const file = input.substr(0, split);
    std::vector<std::string> lines;
    if (split != std::string::npos) {
        std::string const rest = input.substr(split + 5);
        for (std::size_t at = 0; at < rest.size() && lines.size() < 32;) {
            std::size_t const end = std::min(rest.find('\n', at), rest.size());
            lines.push_back(rest.substr(at, end - at));
            at = end + 1;
        }
    }
    exercise::Exercise loaded;
    if (!exercise::load(file, loaded, error)) {
        if (error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    exercise::Verdict const verdict = exercise::check(loaded, lines);
    if (verdict.goals.size() < loaded.goals.size()) {
        std::abort();
    }
    std::string const code = exercise::codeOf(loaded, lines, "nome");
    if (!exercise::readCode(code, handed, error) || handed.identity != loaded.identity ||
        handed.name != "nome") {
        std::abort();
    }
    std::string text;
    if (!exercise::textOfFragment(exercise::fragmentOf(file).substr(11), text)) {
        std::abort();
    }
    return 0;
}
