// How the death tests recognise a process that called abort(), on each
// platform: killed by SIGABRT on POSIX systems; on Windows the C runtime ends
// it with exit code 3.
#ifndef LISTADUPLAENC_TESTS_ABORTED_H
#define LISTADUPLAENC_TESTS_ABORTED_H

#include <gtest/gtest.h>

#include <csignal>

#ifdef _WIN32
inline testing::ExitedWithCode Aborted() {
    return testing::ExitedWithCode(3);
}
#else
inline testing::KilledBySignal Aborted() {
    return testing::KilledBySignal(SIGABRT);
}
#endif

#endif  // LISTADUPLAENC_TESTS_ABORTED_H
