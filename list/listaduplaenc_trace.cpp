// The traced build's observer and its copy of listaduplaenc.cpp's lines.
#include "listaduplaenc_trace.h"

#include <cstddef>

// Keeps one program-wide observer that the list's operations report to through detail::wrote and
// detail::compared, and finds a line of the embedded source by number.
LISTADUPLAENC_BEGIN_NAMESPACE

namespace trace {

namespace {

Observer& installed() {
    static Observer observer;
    return observer;
}

// kSource: listaduplaenc.cpp as it was when this library was built, defined
// by the build (list/trace_writes.cmake).
#include "listaduplaenc_source.inc"

}  // namespace

Observer observe(Observer const& observer) noexcept {
    // Copied before the overwrite, so the caller can hand it back to observe to restore it.
    Observer const previous = installed();
    installed() = observer;
    return previous;
}

std::string_view sourceLine(int line) noexcept {
    std::string_view const source(kSource, sizeof kSource - 1);
    std::size_t start = 0;
    for (int at = 1; at < line && start != std::string_view::npos; ++at) {
        start = source.find('\n', start);
        start = start == std::string_view::npos ? start : start + 1;
    }
    // A start equal to the size is the nothing after a final line feed, not a line.
    if (line < 1 || start == std::string_view::npos || start >= source.size()) {
        return {};
    }
    std::size_t const end = source.find('\n', start);
    // A last line without a line feed runs to the end.
    return source.substr(start, end == std::string_view::npos ? end : end - start);
}

void detail::wrote(Write const& write) noexcept {
    Observer const& observer = installed();
    if (observer.wrote != nullptr) {
        observer.wrote(write, observer.context);
    }
}

void detail::compared(Comparison const& comparison) noexcept {
    Observer const& observer = installed();
    if (observer.compared != nullptr) {
        observer.compared(comparison, observer.context);
    }
}

}  // namespace trace

LISTADUPLAENC_END_NAMESPACE
