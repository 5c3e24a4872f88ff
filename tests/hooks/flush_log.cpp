// Preloaded into the demonstration (LD_PRELOAD) by the golden flush test:
// each time standard output is flushed, writes the offset that the output
// file has then reached to the file named by LISTADUPLAENC_FLUSH_LOG, one
// decimal number a line. std::cout, synchronised with C's stdio, flushes
// through fflush; stdout is fully buffered when it is a file, so bytes reach
// the file only at a flush, and the offsets are exactly where the program
// flushed.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Fflush = int (*)(FILE*);

void record(long offset) {
    static int log = -1;
    if (log < 0) {
        char const* path = std::getenv("LISTADUPLAENC_FLUSH_LOG");
        if (path == nullptr) {
            return;
        }
        log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (log < 0) {
            return;
        }
    }
    char line[32];
    int const length = std::snprintf(line, sizeof line, "%ld\n", offset);
    if (length > 0) {
        ssize_t const written = write(log, line, static_cast<std::size_t>(length));
        static_cast<void>(written);
    }
}

}  // namespace

extern "C" int fflush(FILE* stream) {
    static auto const real = reinterpret_cast<Fflush>(dlsym(RTLD_NEXT, "fflush"));
    int const result = real(stream);
    if (stream == stdout) {
        record(static_cast<long>(lseek(STDOUT_FILENO, 0, SEEK_CUR)));
    }
    return result;
}
