#include "processo.h"

#include <fcntl.h>
#include <linux/mount.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace corrige {

namespace {

// Writes `text` to the file at `path`, for the user namespace's maps; only
// calls that are safe between fork and exec.
bool writeSmall(char const* path, char const* text) {
    int const fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t const length = std::strlen(text);
    bool const ok = ::write(fd, text, length) == static_cast<ssize_t>(length);
    ::close(fd);
    return ok;
}

// In a mount namespace of its own: every mount read-only, then `folder`
// bound on itself and writable again. Nothing changes outside the namespace.
bool readOnlyButFolder(char const* folder) {
#if defined(SYS_mount_setattr) && defined(MOUNT_ATTR_RDONLY)
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder, folder, nullptr, MS_BIND, nullptr) != 0) {
        return false;
    }
    struct mount_attr readOnly {};
    readOnly.attr_set = MOUNT_ATTR_RDONLY;
    if (::syscall(SYS_mount_setattr, -1, "/", AT_RECURSIVE, &readOnly, sizeof readOnly) != 0) {
        return false;
    }
    struct mount_attr writable {};
    writable.attr_clr = MOUNT_ATTR_RDONLY;
    if (::syscall(SYS_mount_setattr, -1, folder, 0, &writable, sizeof writable) == 0) {
        return true;
    }
    // The folder must stay writable, whatever else: everything back as it was.
    ::syscall(SYS_mount_setattr, -1, "/", AT_RECURSIVE, &writable, sizeof writable);
    return false;
#else
    (void)folder;
    return false;
#endif
}

void setLimit(int resource, rlim_t value) {
    struct rlimit const limit = {value, value};
    ::setrlimit(resource, &limit);
}

}  // namespace

Outcome runLimited(std::vector<std::string> const& argv,
                   std::vector<std::string> const& environment, std::string const& folder,
                   std::string const& outputPath, std::string const& errorPath,
                   Limits const& limits) {
    Outcome outcome;
    // Everything the child needs is made before fork: after it, in a
    // program with threads, only async-signal-safe calls are allowed.
    std::vector<char*> args;
    for (std::string const& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> env = environment;
    env.push_back("TMPDIR=" + folder);
    env.push_back("HOME=" + folder);
    std::vector<char*> envp;
    for (std::string const& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    char uidMap[64];
    char gidMap[64];
    std::snprintf(uidMap, sizeof uidMap, "%u %u 1\n", static_cast<unsigned>(::getuid()),
                  static_cast<unsigned>(::getuid()));
    std::snprintf(gidMap, sizeof gidMap, "%u %u 1\n", static_cast<unsigned>(::getgid()),
                  static_cast<unsigned>(::getgid()));
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return outcome;
    }
    auto const cpuSeconds = static_cast<rlim_t>(std::ceil(limits.seconds));

    pid_t const pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return outcome;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        // Bit 1: no network; bit 2: nothing writable but the folder.
        char isolated = 0;
        if (limits.isolate) {
            int const spaces = CLONE_NEWNET | CLONE_NEWNS;
            bool inside = ::unshare(spaces) == 0;
            if (!inside && ::unshare(CLONE_NEWUSER | spaces) == 0) {
                // The same user inside, so that files are written as before.
                writeSmall("/proc/self/setgroups", "deny");
                inside = writeSmall("/proc/self/uid_map", uidMap) &&
                         writeSmall("/proc/self/gid_map", gidMap);
            }
            if (inside) {
                isolated = 1;
                if (readOnlyButFolder(folder.c_str())) {
                    isolated |= 2;
                }
            }
        }
        (void)::write(report[1], &isolated, 1);
        struct rlimit const cpu = {cpuSeconds, cpuSeconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        setLimit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.outputBytes));
        setLimit(RLIMIT_CORE, 0);
        if (limits.limitAddressSpace) {
            setLimit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
        }
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        int const in = ::open("/dev/null", O_RDONLY);
        int const out = ::open(outputPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        int const err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) {
            ::_exit(126);
        }
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // also here, so that the group exists before any kill
    ::close(report[1]);
    char isolated = 0;
    outcome.started = true;
    if (::read(report[0], &isolated, 1) == 1) {
        outcome.noNetwork = (isolated & 1) != 0;
        outcome.folderOnly = (isolated & 2) != 0;
    }
    ::close(report[0]);

    // The limit is of processor time, which a loaded machine does not eat
    // into; the clock, three times as long, only stops a program that sleeps.
    auto const deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(static_cast<long long>(limits.seconds * 3000) + 1000);
    int status = 0;
    struct rusage usage {};
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        pid_t const done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timedOut = true;
            ::kill(-pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    // Whatever the program started in its group goes with it.
    ::kill(-pid, SIGKILL);
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.status = WTERMSIG(status);
        // SIGXCPU at the limit, SIGKILL a second later if it went on.
        double const used =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (outcome.status == SIGXCPU || (outcome.status == SIGKILL && used >= limits.seconds)) {
            outcome.timedOut = true;
        }
    }
    return outcome;
}

std::string signalText(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (acesso inválido à memória)";
        case SIGABRT:
            return "SIGABRT (abort, uma asserção que falhou?)";
        case SIGFPE:
            return "SIGFPE (divisão por zero?)";
        case SIGBUS:
            return "SIGBUS (acesso inválido à memória)";
        case SIGXCPU:
            return "SIGXCPU (passou do limite de tempo de processador)";
        case SIGXFSZ:
            return "SIGXFSZ (a saída passou do limite)";
        case SIGKILL:
            return "SIGKILL";
        case SIGILL:
            return "SIGILL (instrução inválida)";
        default:
            return "o sinal " + std::to_string(signal);
    }
}

}  // namespace corrige
