// A stand-in for Graphviz's dot that records how it was started. Each run
// appends its arguments, as its C runtime split them, to the file that
// LISTADUPLAENC_FAKE_DOT_LOG names: every argument in UTF-8 followed by a NUL,
// the run ended by a line feed. Started as `dot -Tsvg -o OUT IN`, it also
// reads IN and writes to OUT a picture that says how many bytes IN held, so
// that a test sees both files went where their paths say.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

std::string utf8Of(std::filesystem::path const& path) {
#ifdef _WIN32
    std::wstring const wide = path.wstring();
    int const size = static_cast<int>(wide.size());
    int const length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
#else
    return path.string();
#endif
}

int record(std::vector<std::filesystem::path> const& arguments) {
    // The log's own path is plain ASCII, so the narrow environment holds it.
    char const* log = std::getenv("LISTADUPLAENC_FAKE_DOT_LOG");
    if (log != nullptr) {
        std::ofstream out(log, std::ios::binary | std::ios::app);
        for (std::filesystem::path const& argument : arguments) {
            out << utf8Of(argument) << '\0';
        }
        out << '\n';
        if (!out) {
            return 10;
        }
    }
    if (arguments.size() == 4 && arguments[0] == "-Tsvg" && arguments[1] == "-o") {
        std::ifstream in(arguments[3], std::ios::binary);
        if (!in) {
            return 11;
        }
        std::string const dot((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        std::ofstream svg(arguments[2], std::ios::binary);
        svg << "<?xml version=\"1.0\"?>\n<svg class=\"stand-in\">" << dot.size()
            << " bytes of DOT</svg>\n";
        if (!svg) {
            return 12;
        }
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
    return record(arguments);
}
#else
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
    return record(arguments);
}
#endif
