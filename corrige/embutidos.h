// The files corrigeduplaenc carries inside itself, written at build time by
// embutir.cmake: the runner's source with the headers it includes, and the
// project's cases with their expected accounts.
#ifndef LISTADUPLAENC_CORRIGE_EMBUTIDOS_H
#define LISTADUPLAENC_CORRIGE_EMBUTIDOS_H

#include <cstddef>

namespace corrige {

struct EmbeddedFile {
    char const* name;
    char const* text;
    std::size_t size;
};

// corretor.cpp, listaduplaenc.h, listaduplaenc_inspect.h.
extern EmbeddedFile const kRunnerFiles[];
extern std::size_t const kRunnerFileCount;

// The cases of corrige/testes/, NAME.caso and NAME.esperado, in name order.
extern EmbeddedFile const kCaseFiles[];
extern std::size_t const kCaseFileCount;

}  // namespace corrige

#endif  // LISTADUPLAENC_CORRIGE_EMBUTIDOS_H
