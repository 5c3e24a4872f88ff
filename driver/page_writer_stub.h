// A stand-in for the session page writer of pictures.h, so that the program
// builds and writes a plain page until that writer is merged: the same
// interface, in a namespace of its own so that the two never clash. Each step
// is appended and flushed as it comes, so a page cut short keeps its steps.
#ifndef LISTADUPLAENC_DRIVER_PAGE_WRITER_STUB_H
#define LISTADUPLAENC_DRIVER_PAGE_WRITER_STUB_H

#include <filesystem>
#include <fstream>
#include <string>

namespace explorer {

// From pictures.cpp: paths in UTF-8 on every system, and a whole file written.
std::filesystem::path pathFromUtf8(std::string const& text);
std::string utf8FromPath(std::filesystem::path const& path);
#ifdef _WIN32
std::string utf8FromWide(std::wstring const& text);
std::wstring wideFromUtf8(std::string const& text);
#endif
bool writeText(std::filesystem::path const& path, std::string const& text);

namespace stub {

struct PageStep {
    std::string command;  // the line as it was given
    std::string output;   // what it wrote to standard output
    std::string errors;   // what it wrote to standard error
    std::string code;     // for the frame of one write: its line of C++; else empty
    std::string svg;      // the ring after it
    bool ok = true;
};

class PageWriter {
public:
    PageWriter() = default;
    ~PageWriter();
    PageWriter(PageWriter const&) = delete;
    PageWriter& operator=(PageWriter const&) = delete;
    bool open(std::filesystem::path const& path, std::string& error);
    bool add(PageStep const& step);
    bool close();

private:
    std::ofstream out_;
    bool failed_ = false;
    bool closed_ = false;
    int steps_ = 0;
};

}  // namespace stub
}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_PAGE_WRITER_STUB_H
