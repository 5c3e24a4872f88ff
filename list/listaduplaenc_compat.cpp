// The functions that the 1.0 headers' inline code calls by their 1.0 names
// (listaduplaenc::detail::...): a program built against those headers still
// links to, and runs with, this library. The headers now name them
// listaduplaenc::listaduplaenc_detail::..., which no program's own namespace
// joins; these pass each call on.
#include <ostream>
#include <string>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

LISTADUPLAENC_BEGIN_NAMESPACE

namespace detail {

LISTADUPLAENC_API void checkRingBefore(ListaEnc const& list, char const* operation);
[[noreturn]] LISTADUPLAENC_API void iteratorMisuse(char const* what);
LISTADUPLAENC_API std::string dotLabel(std::string const& text);
LISTADUPLAENC_API void writeDotStart(std::ostream& out, char const* graph);
LISTADUPLAENC_API void writeDotEnd(std::ostream& out);

void checkRingBefore(ListaEnc const& list, char const* operation) {
    listaduplaenc_detail::checkRingBefore(list, operation);
}

void iteratorMisuse(char const* what) {
    listaduplaenc_detail::iteratorMisuse(what);
}

std::string dotLabel(std::string const& text) {
    return listaduplaenc_detail::dotLabel(text);
}

void writeDotStart(std::ostream& out, char const* graph) {
    listaduplaenc_detail::writeDotStart(out, graph);
}

void writeDotEnd(std::ostream& out) {
    listaduplaenc_detail::writeDotEnd(out);
}

}  // namespace detail

LISTADUPLAENC_END_NAMESPACE
