// The version of the listaduplaenc library these headers belong to, written
// by the build from the project's version. The major version is the shared
// library's SONAME version: it changes only when the binary interface does.
#ifndef LISTADUPLAENC_LISTADUPLAENC_VERSION_H
#define LISTADUPLAENC_LISTADUPLAENC_VERSION_H

#define LISTADUPLAENC_VERSION_MAJOR 1
#define LISTADUPLAENC_VERSION_MINOR 1
#define LISTADUPLAENC_VERSION_PATCH 0
// "MAJOR.MINOR.PATCH"
#define LISTADUPLAENC_VERSION_STRING "1.1.0"

#endif  // LISTADUPLAENC_LISTADUPLAENC_VERSION_H
