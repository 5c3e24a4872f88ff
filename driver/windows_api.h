// <windows.h> as the programs include it: without its min and max macros,
// which would break std::min and std::max, and without the parts of the API
// they do not use. Empty elsewhere.
#ifndef LISTADUPLAENC_DRIVER_WINDOWS_API_H
#define LISTADUPLAENC_DRIVER_WINDOWS_API_H

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#endif  // LISTADUPLAENC_DRIVER_WINDOWS_API_H
