// Whether the allocation double (tests/hooks) sees the allocations the list
// makes. It replaces operator new in the test program; where the library or
// the C++ runtime is a DLL (Windows), the allocations made inside it go to
// that DLL's own operator new, and the double counts none of them.
#ifndef LISTADUPLAENC_TESTS_ALLOCATIONS_SEEN_H
#define LISTADUPLAENC_TESTS_ALLOCATIONS_SEEN_H

#include <gtest/gtest.h>

#include <string>

#include "alloc_hooks.h"
#include "listaduplaenc.h"

// Null when the double sees them all; otherwise why it does not.
inline char const* WhyAllocationsAreUnseen() {
    std::string const text(100, 'x');  // too long to be kept inside the string
    long seen = 0;
    {
        ListaEnc list;
        alloc::Scope scope;
        list.inserir(1, text);  // the text's copy, the element, the header node
        seen = scope.allocations();
    }
    return seen >= 3 ? nullptr
                     : "the library or the C++ runtime is a DLL here: the operator new that the "
                       "test program replaces does not see the allocations made inside it";
}

// A fixture for tests that count or fail allocations: they skip, saying why,
// where the double cannot see them.
class AllocationTest : public testing::Test {
protected:
    void SetUp() override {
        if (char const* why = WhyAllocationsAreUnseen()) {
            GTEST_SKIP() << why;
        }
    }
};

#endif  // LISTADUPLAENC_TESTS_ALLOCATIONS_SEEN_H
