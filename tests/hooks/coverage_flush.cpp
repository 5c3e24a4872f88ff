// In a coverage build, a process that dies of SIGABRT (the death tests'
// children) writes its profile first, so that the lines it ran are counted.
// In any other build the profile runtime is absent and this does nothing.
#include <csignal>

extern "C" int __llvm_profile_write_file(void) __attribute__((weak));

namespace {

extern "C" void WriteProfileAndDie(int signal) {
    __llvm_profile_write_file();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct InstallOnStart {
    InstallOnStart() {
        if (&__llvm_profile_write_file != nullptr) {
            std::signal(SIGABRT, WriteProfileAndDie);
        }
    }
} const installOnStart;

}  // namespace
