// Pictures of an explorer session: each step's ring drawn by Graphviz's dot
// (found on the PATH when it runs), as SVG files or one HTML page of the
// whole session that opens offline.
#ifndef LISTADUPLAENC_DRIVER_PICTURES_H
#define LISTADUPLAENC_DRIVER_PICTURES_H

#include <filesystem>
#include <string>
#include <vector>

namespace explorer {

// Paths as the explorer takes them, in UTF-8 on every system, and back. On
// Windows, where a path is UTF-16, std::filesystem::path would read and
// write a std::string in the ANSI code page instead, which cannot hold every
// name a folder may have.
std::filesystem::path pathFromUtf8(std::string const& text);
std::string utf8FromPath(std::filesystem::path const& path);
#ifdef _WIN32
std::string utf8FromWide(std::wstring const& text);
std::wstring wideFromUtf8(std::string const& text);
#endif

// Writes the text to the file, replacing it; false when it cannot.
bool writeText(std::filesystem::path const& path, std::string const& text);

// What runProgram returns for a program that a signal ended: this plus the
// signal's number.
constexpr int kKilledBy = 256;

// Runs the program named by arguments[0], looked up on the PATH, with the
// other arguments as they are (UTF-8) and no shell; its exit status (0 to
// 255), kKilledBy plus the signal's number when a signal ended it, or -1
// with errno set when it could not be started. On Windows each argument is
// quoted so that the program's C runtime reads back exactly the same
// arguments.
int runProgram(std::vector<std::string> const& arguments);

// Runs `dot -Tsvg` on the DOT text and writes the picture to `svgPath`. The
// program is started with its arguments as they are, never through a shell,
// so no path can change what runs. On failure, false and `error` says why
// (Graphviz missing, dot failing, a file that cannot be written).
bool renderSvg(std::string const& dot, std::filesystem::path const& svgPath, std::string& error);

// The SVG of the DOT text, without its XML prologue, or empty with `error`.
// With `keep` not empty, the picture is also left in that file (as
// renderSvg writes it), so that one run of dot serves both.
std::string svgOf(std::string const& dot, std::string& error,
                  std::filesystem::path const& keep = {});

// One step of a session as the page shows it.
struct Step {
    std::string command;
    std::string output;  // standard output and standard error of the step
    std::string svg;     // the ring after it, inline SVG
};

// A self-contained HTML page: the steps in order, one shown at a time, with
// buttons and the arrow keys to go back and forth. No script, style sheet or
// font comes from elsewhere.
std::string sessionPage(std::vector<Step> const& steps);

}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_PICTURES_H
