// The library built with NDEBUG, where the standard assertion compiles to
// nothing: a failed node allocation must still end the process abnormally.
#include <gtest/gtest.h>

#include <csignal>

#include "aborted.h"
#include "alloc_hooks.h"
#include "allocation_report.h"
#include "listaduplaenc.h"

namespace {

TEST(NdebugDeathTest, AFailedElementAllocationStillAborts) {
    ListaEnc list;
    list.inserir(1, "t");
    EXPECT_EXIT(
        {
            alloc::failNth(1);
            list.inserir(2, "t");
        },
        Aborted(), kReportAlone);
}

TEST(NdebugDeathTest, AFailedHeaderAllocationStillAborts) {
    ListaEnc list;
    EXPECT_EXIT(
        {
            alloc::failNth(2);
            list.inserir(1, "t");
        },
        Aborted(), kReportAlone);
}

}  // namespace
