// Captures what is written to std::cout while it lives, by swapping the
// stream's buffer.
#ifndef LISTADUPLAENC_TESTS_CAPTURE_H
#define LISTADUPLAENC_TESTS_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

class CoutCapture {
public:
    CoutCapture() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(saved_); }
    CoutCapture(CoutCapture const&) = delete;
    CoutCapture& operator=(CoutCapture const&) = delete;

    // Everything written so far; the next call returns only what follows.
    std::string take() {
        std::string text = buffer_.str();
        buffer_.str(std::string());
        return text;
    }

private:
    std::ostringstream buffer_;
    std::streambuf* saved_;
};

#endif  // LISTADUPLAENC_TESTS_CAPTURE_H
