// Running a program that is not trusted: a fresh process in a process group
// of its own, with limits on time, memory and output, and, where the system
// allows namespaces (root, or user namespaces), no network and every file
// system read-only but its folder; standard input empty, standard output and
// error into files of its folder.
#ifndef LISTADUPLAENC_CORRIGE_PROCESSO_H
#define LISTADUPLAENC_CORRIGE_PROCESSO_H

#include <string>
#include <vector>

namespace corrige {

struct Limits {
    double seconds = 10;  // of processor time; the clock stops it at three times as long
    long long memoryBytes = 512LL << 20;  // address space, when not under AddressSanitizer
    long long outputBytes = 1LL << 20;    // each file the program writes
    bool limitAddressSpace = true;        // false for a program built with AddressSanitizer
    bool isolate = true;  // no network, nothing writable but the folder, where allowed
};

struct Outcome {
    bool started = false;
    bool timedOut = false;  // stopped at the time limit, and its whole group killed
    bool exited = false;
    int status = 0;           // the exit status, or the signal that ended it
    bool noNetwork = false;   // it ran in a network namespace of its own
    bool folderOnly = false;  // and could write only in its folder
};

// Runs `argv` in `folder` (its working folder, TMPDIR and HOME), with
// `environment` (NAME=VALUE) and nothing else, standard output into
// `outputPath` and standard error into `errorPath`. Waits for it: at the
// limit of processor time, or of three times as long by the clock, its
// process group is killed.
Outcome runLimited(std::vector<std::string> const& argv,
                   std::vector<std::string> const& environment, std::string const& folder,
                   std::string const& outputPath, std::string const& errorPath,
                   Limits const& limits);

// The signal's name in Portuguese words, for a report: "SIGSEGV (acesso
// inválido à memória)".
std::string signalText(int signal);

}  // namespace corrige

#endif  // LISTADUPLAENC_CORRIGE_PROCESSO_H
