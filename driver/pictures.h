// What the explorer writes beside its answers: files named in UTF-8 on every
// system, and one HTML page of the whole session, with each step's ring as the
// explorer draws it (svgOf), that opens offline.
#ifndef LISTADUPLAENC_DRIVER_PICTURES_H
#define LISTADUPLAENC_DRIVER_PICTURES_H

#include <filesystem>
#include <fstream>
#include <string>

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
