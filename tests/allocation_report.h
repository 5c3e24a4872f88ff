// What a failed node allocation in inserir writes to standard error, as the
// regular expressions of the death tests.
#ifndef LISTADUPLAENC_TESTS_ALLOCATION_REPORT_H
#define LISTADUPLAENC_TESTS_ALLOCATION_REPORT_H

#define LISTADUPLAENC_REPORT_TEXT \
    "\n\\[listaenc::inserir\\(int\\)\\]: Erro durante alocacao da area de armazenamento!\n"

// The report alone: a library built with NDEBUG writes nothing more.
constexpr char kReportAlone[] = "^" LISTADUPLAENC_REPORT_TEXT "$";

// The report, then the failed assertion's diagnostic naming the file and the
// line: a library built with assertions. glibc's names the function too, as
// the list's interface names it, "int ListaEnc::inserir(int, std::string)",
// whichever compiler built the library; Windows' C runtime has its own
// wording, and GoogleTest's regular expressions there have no brackets and no
// groups.
#ifdef _WIN32
constexpr char kReportAndAssertion[] =
    LISTADUPLAENC_REPORT_TEXT ".*Assertion failed: false, file list/listaduplaenc\\.cpp, line \\d+";
#elif defined(__APPLE__)
constexpr char kReportAndAssertion[] = LISTADUPLAENC_REPORT_TEXT
    ".*Assertion failed: \\(false\\), function int ListaEnc::inserir\\(int, std::string\\), "
    "file list/listaduplaenc\\.cpp, line [0-9]+";
#else
constexpr char kReportAndAssertion[] = LISTADUPLAENC_REPORT_TEXT
    ".*list/listaduplaenc\\.cpp:[0-9]+: int ListaEnc::inserir\\(int, std::string\\): "
    "Assertion [`']false' failed";
#endif

#undef LISTADUPLAENC_REPORT_TEXT

#endif  // LISTADUPLAENC_TESTS_ALLOCATION_REPORT_H
