// What a failed node allocation in inserir writes to standard error, as the
// regular expressions of the death tests.
#ifndef LISTADUPLAENC_TESTS_ALLOCATION_REPORT_H
#define LISTADUPLAENC_TESTS_ALLOCATION_REPORT_H

#define LISTADUPLAENC_REPORT_TEXT \
    "\n\\[listaenc::inserir\\(int\\)\\]: Erro durante alocacao da area de armazenamento!\n"

// The report alone: a library built with NDEBUG writes nothing more.
constexpr char kReportAlone[] = "^" LISTADUPLAENC_REPORT_TEXT "$";

// The report, then the failed assertion's diagnostic naming the file, the
// line and the function: a library built with assertions.
constexpr char kReportAndAssertion[] = LISTADUPLAENC_REPORT_TEXT
    ".*list/listaduplaenc\\.cpp:[0-9]+: int ListaEnc::inserir\\(int, std::string\\): "
    "Assertion [`']false' failed";

#undef LISTADUPLAENC_REPORT_TEXT

#endif  // LISTADUPLAENC_TESTS_ALLOCATION_REPORT_H
