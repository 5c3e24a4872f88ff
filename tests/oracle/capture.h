// Captures what is written to std::cout while it lives, by swapping the
// stream's buffer, and records where the stream was flushed.
#ifndef LISTADUPLAENC_TESTS_CAPTURE_H
#define LISTADUPLAENC_TESTS_CAPTURE_H

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

class CoutCapture {
public:
    // What takeMarked() puts where the stream was flushed.
    static constexpr char const* kFlush = "<flush>";

    CoutCapture() : saved_(std::cout.rdbuf(&buffer_)) {}
    ~CoutCapture() { std::cout.rdbuf(saved_); }
    CoutCapture(CoutCapture const&) = delete;
    CoutCapture& operator=(CoutCapture const&) = delete;

    // Everything written so far; the next call returns only what follows.
    std::string take() {
        std::string text = buffer_.str();
        buffer_.reset();
        return text;
    }

    // As take(), with kFlush inserted at every point where the stream was
    // flushed: "1 2 \n<flush>" is a line ended by std::endl.
    std::string takeMarked() {
        std::vector<std::size_t> const flushes = buffer_.flushes();
        std::string const text = take();
        std::string marked;
        std::size_t from = 0;
        for (std::size_t at : flushes) {
            marked.append(text, from, at - from).append(kFlush);
            from = at;
        }
        return marked.append(text, from, std::string::npos);
    }

private:
    // A string buffer that records its length each time the stream syncs it.
    class RecordingBuffer : public std::stringbuf {
    public:
        std::vector<std::size_t> const& flushes() const { return flushes_; }
        void reset() {
            str(std::string());
            flushes_.clear();
        }

    protected:
        int sync() override {
            flushes_.push_back(str().size());
            return 0;
        }

    private:
        std::vector<std::size_t> flushes_;
    };

    RecordingBuffer buffer_;
    std::streambuf* saved_;
};

#endif  // LISTADUPLAENC_TESTS_CAPTURE_H
