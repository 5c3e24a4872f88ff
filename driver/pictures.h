// Pictures of an explorer session: each step's ring drawn by Graphviz's dot
// (found on the PATH when it runs), as SVG files or one HTML page of the
// whole session that opens offline.
#ifndef LISTADUPLAENC_DRIVER_PICTURES_H
#define LISTADUPLAENC_DRIVER_PICTURES_H

#include <filesystem>
#include <fstream>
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

// One step of a session as the page shows it: a line the session ran, or one
// link a command wrote (with passos).
struct PageStep {
    std::string command;  // the line as it was given (shown escaped)
    std::string output;   // what it wrote to standard output
    std::string errors;   // what it wrote to standard error (shown in red)
    std::string code;     // for the picture of one write: its line of C++; else empty
    std::string svg;      // the ring after it, a whole SVG document; empty for none
    bool ok = true;       // false: the line was bad or refused, and changed nothing
};

// A self-contained HTML page of a session, written as the session goes. open()
// creates the file and writes its start, so that a path that cannot be
// written is known before any line runs; add() appends a step and flushes it,
// so that a session cut short (Ctrl-C, a crash) leaves a page that opens with
// every step so far; close() writes the end. The page shows one step at a
// time, with buttons and the arrow keys to go back and forth, and #passo-N in
// its address opens step N. No script, style sheet or font comes from
// elsewhere, and its size is linear in the steps' sizes.
class PageWriter {
public:
    PageWriter() = default;
    PageWriter(PageWriter const&) = delete;
    PageWriter& operator=(PageWriter const&) = delete;
    // Closes the page if it is still open.
    ~PageWriter();

    // Creates (or replaces) the page at `path` and writes its start; false,
    // with `error` saying why in words for the student, when it cannot.
    bool open(std::filesystem::path const& path, std::string& error);
    // Appends the step and flushes the page; false once a write failed, or
    // when the page is not open.
    bool add(PageStep const& step);
    // Writes the end of the page and closes it; false when the page was never
    // opened or any write failed.
    bool close();

private:
    bool write(std::string const& text);

    std::ofstream out_;
    bool open_ = false;
    bool failed_ = false;
    int steps_ = 0;
};

}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_PICTURES_H
