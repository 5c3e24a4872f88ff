// exploraduplaenc: try the operations of ListaEnc one command a line and see
// what each does to the ring. With a file argument, or with standard input
// that is not a terminal, runs the lines as a script; --sem-desenho prints
// only the answers; --svg DIR and --html FILE keep a picture of each step.
// At a terminal, lines are read with libedit (editing, history) where the
// build found it, and by the plain reader elsewhere.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "exercise.h"
#include "explorer.h"
#include "listaduplaenc_inspect.h"
#include "pictures.h"
#include "windows_api.h"

#ifdef _WIN32
#include <io.h>
// After windows.h, which it needs.
#include <shellapi.h>
#define LISTADUPLAENC_ISATTY _isatty
#define LISTADUPLAENC_FILENO _fileno
#else
#include <unistd.h>
#define LISTADUPLAENC_ISATTY isatty
#define LISTADUPLAENC_FILENO fileno
#endif

#ifdef LISTADUPLAENC_LIBEDIT
#include <poll.h>

#include <editline/readline.h>
#endif

namespace {

bool isTerminal(std::FILE* stream) {
    return LISTADUPLAENC_ISATTY(LISTADUPLAENC_FILENO(stream)) != 0;
}

// Whether the terminal on standard output shows colour escapes as colour. A
// Windows console shows them as text unless it is told to read them, which
// Windows 10 and later can be; older ones get no colour.
bool terminalTakesColour() {
#ifdef _WIN32
    HANDLE const out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || GetConsoleMode(out, &mode) == 0) {
        return false;
    }
    DWORD const readsEscapes = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
    return (mode & readsEscapes) != 0 || SetConsoleMode(out, mode | readsEscapes) != 0;
#else
    return true;
#endif
}

#ifdef _WIN32
// While the explorer runs, the console reads and writes UTF-8, so that a
// typed "João" reaches it as the same bytes as in a script, and what it writes
// in UTF-8 is drawn as such; the code pages the console had are given back
// when the program ends (a return, exit() or Ctrl+C).
struct ConsoleCodePages {
    UINT input = 0;  // 0: not changed
    UINT output = 0;

    static ConsoleCodePages& saved() {
        static ConsoleCodePages pages;
        return pages;
    }
    static void restore() {
        ConsoleCodePages& pages = saved();
        if (pages.input != 0) {
            SetConsoleCP(pages.input);
        }
        if (pages.output != 0) {
            SetConsoleOutputCP(pages.output);
        }
    }
    static BOOL WINAPI restoreOnBreak(DWORD /*event*/) {
        restore();
        return FALSE;  // and let the console end the program as it would
    }
};

// Text for a console, written as UTF-16 (WriteConsoleW): what the explorer
// writes is UTF-8, and the C runtime's own path to a console may read it in
// another code page (Wine's does, whatever the console's). A sequence cut at
// the end of the buffer waits for its other bytes.
class ConsoleOutput : public std::streambuf {
public:
    explicit ConsoleOutput(HANDLE console) : console_(console) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }

protected:
    int_type overflow(int_type c) override {
        if (!writeOut()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return writeOut() ? 0 : -1; }

private:
    // Writes the whole sequences held, keeps the bytes of a cut one.
    bool writeOut() {
        std::size_t const held = static_cast<std::size_t>(pptr() - pbase());
        std::size_t whole = held;
        // Back over at most three continuation bytes to the lead byte.
        std::size_t lead = held;
        while (lead > 0 && held - lead < 3 &&
               (static_cast<unsigned char>(buffer_[lead - 1]) & 0xC0U) == 0x80U) {
            --lead;
        }
        if (lead > 0) {
            unsigned char const first = static_cast<unsigned char>(buffer_[lead - 1]);
            std::size_t const length = first >= 0xF0U   ? 4
                                       : first >= 0xE0U ? 3
                                       : first >= 0xC0U ? 2
                                                        : 1;
            if (length > held - (lead - 1)) {
                whole = lead - 1;
            }
        }
        std::wstring const text = explorer::wideFromUtf8(std::string(buffer_, whole));
        DWORD written = 0;
        bool const ok =
            text.empty() || WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()),
                                          &written, nullptr) != 0;
        std::size_t const kept = held - whole;
        std::memmove(buffer_, buffer_ + whole, kept);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(kept));
        return ok;
    }

    HANDLE console_;
    char buffer_[1024];
};

// Lines typed at a console, read as UTF-16 (ReadConsoleW) and handed on in
// UTF-8 whatever the console's input code page: a console asked for UTF-8
// bytes gives none for the accented letters on some versions of Windows.
// The console still edits the line (arrows, history), as for any program;
// Ctrl+Z at the start of a line ends the input, as it does there.
class ConsoleInput : public std::streambuf {
public:
    explicit ConsoleInput(HANDLE console) : console_(console) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        std::wstring typed(4096, L'\0');
        DWORD read = 0;
        if (ended_ ||
            ReadConsoleW(console_, typed.data(), static_cast<DWORD>(typed.size()), &read,
                         nullptr) == 0 ||
            read == 0 || typed[0] == L'\x1A') {
            ended_ = true;
            return traits_type::eof();
        }
        typed.resize(read);
        // The console ends a line with CR LF.
        typed.erase(std::remove(typed.begin(), typed.end(), L'\r'), typed.end());
        line_ = explorer::utf8FromWide(typed);
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return line_.empty() ? underflow() : traits_type::to_int_type(*gptr());
    }

private:
    HANDLE console_;
    std::string line_;
    bool ended_ = false;
};

// Sends the stream to the console through ConsoleOutput when the handle is a
// console. The buffer is never released: the stream may still be flushed
// when the program's last objects are destroyed.
void writeToConsole(std::ostream& stream, DWORD which) {
    HANDLE const handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0) {
        stream.flush();
        stream.rdbuf(new ConsoleOutput(handle));
    }
}

void useUtf8Console() {
    ConsoleCodePages& pages = ConsoleCodePages::saved();
    UINT const input = GetConsoleCP();  // 0 without a console
    UINT const output = GetConsoleOutputCP();
    if (input != 0 && input != CP_UTF8 && SetConsoleCP(CP_UTF8) != 0) {
        pages.input = input;
    }
    if (output != 0 && output != CP_UTF8 && SetConsoleOutputCP(CP_UTF8) != 0) {
        pages.output = output;
    }
    if (pages.input != 0 || pages.output != 0) {
        std::atexit(ConsoleCodePages::restore);
        SetConsoleCtrlHandler(ConsoleCodePages::restoreOnBreak, TRUE);
    }
    writeToConsole(std::cout, STD_OUTPUT_HANDLE);
    writeToConsole(std::cerr, STD_ERROR_HANDLE);
    HANDLE const keyboard = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (keyboard != INVALID_HANDLE_VALUE && GetConsoleMode(keyboard, &mode) != 0) {
        std::cin.rdbuf(new ConsoleInput(keyboard));
    }
}
#endif

// The program's arguments in UTF-8. Windows gives main() its arguments in the
// ANSI code page, which cannot hold every name a file may have: there they
// are read again from the UTF-16 command line.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    LPWSTR* const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) {
            arguments.push_back(explorer::utf8FromWide(wide[i]));
        }
        LocalFree(static_cast<HLOCAL>(wide));
        return arguments;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

// A script saved as "Unicode" by Notepad is UTF-16, with its byte order mark
// first: read as text, in UTF-8, as every other script. A character that is
// not whole (a lone surrogate, a last odd byte) becomes U+FFFD.
bool isUtf16(std::string const& start) {
    return start.compare(0, 2, "\xFF\xFE") == 0 || start.compare(0, 2, "\xFE\xFF") == 0;
}

std::string utf8FromUtf16(std::string const& bytes) {
    bool const little = bytes.compare(0, 2, "\xFF\xFE") == 0;
    auto const unit = [&](std::size_t at) {
        auto const a = static_cast<unsigned char>(bytes[at]);
        auto const b = static_cast<unsigned char>(bytes[at + 1]);
        return little ? static_cast<unsigned>(a | (b << 8U)) : static_cast<unsigned>((a << 8U) | b);
    };
    auto const append = [](std::string& out, unsigned code) {
        if (code < 0x80U) {
            out += static_cast<char>(code);
        } else if (code < 0x800U) {
            out += static_cast<char>(0xC0U | (code >> 6U));
            out += static_cast<char>(0x80U | (code & 0x3FU));
        } else if (code < 0x10000U) {
            out += static_cast<char>(0xE0U | (code >> 12U));
            out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
            out += static_cast<char>(0x80U | (code & 0x3FU));
        } else {
            out += static_cast<char>(0xF0U | (code >> 18U));
            out += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
            out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
            out += static_cast<char>(0x80U | (code & 0x3FU));
        }
    };
    constexpr unsigned kReplacement = 0xFFFDU;
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        unsigned code = unit(at);
        if (code >= 0xD800U && code < 0xDC00U && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00U &&
            unit(at + 2) < 0xE000U) {
            code = 0x10000U + ((code - 0xD800U) << 10U) + (unit(at + 2) - 0xDC00U);
            at += 2;
        } else if (code >= 0xD800U && code < 0xE000U) {
            code = kReplacement;
        }
        append(text, code);
    }
    if (at < bytes.size()) {
        append(text, kReplacement);
    }
    return text;
}

// Whether the line is valid UTF-8 (no overlong form, no surrogate, nothing
// past U+10FFFF).
bool isUtf8(std::string const& line) {
    for (std::size_t at = 0; at < line.size();) {
        auto const lead = static_cast<unsigned char>(line[at]);
        std::size_t const length = lead < 0x80U   ? 1
                                   : lead < 0xC2U ? 0
                                   : lead < 0xE0U ? 2
                                   : lead < 0xF0U ? 3
                                   : lead < 0xF5U ? 4
                                                  : 0;
        if (length == 0 || at + length > line.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(line[at + k]) & 0xC0U) != 0x80U) {
                return false;
            }
        }
        auto const second = static_cast<unsigned char>(line[at + 1 < line.size() ? at + 1 : at]);
        if ((lead == 0xE0U && second < 0xA0U) || (lead == 0xEDU && second >= 0xA0U) ||
            (lead == 0xF0U && second < 0x90U) || (lead == 0xF4U && second >= 0x90U)) {
            return false;
        }
        at += length;
    }
    return true;
}

// A script saved by a Windows editor may begin with the UTF-8 byte order
// mark, which is not part of its first command.
void skipByteOrderMark(std::string& line) {
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        line.erase(0, 3);
    }
}

char const kUsage[] =
    "uso: exploraduplaenc [--sem-desenho] [--passos] [--svg PASTA] [--dot PASTA] [--html ARQUIVO] "
    "[--exercicio ARQUIVO] [--] [SCRIPT|-]\n"
    "     exploraduplaenc --conferir EXERCICIO [CODIGOS|-]\n"
    "     exploraduplaenc --link EXERCICIO [PAGINA]\n";

char const kPrompt[] = "lista> ";

// Whether a write failed because its reader closed the pipe: EPIPE, which
// the Windows C runtime reports as EINVAL.
bool closedPipe(int error) {
#ifdef _WIN32
    return error == EPIPE || error == EINVAL;
#else
    return error == EPIPE;
#endif
}

#ifdef LISTADUPLAENC_LIBEDIT
// What libedit reads at the prompt: one character a call, as a code point
// (libedit takes the value as a wide character). An escape sequence of a key
// that edits the line reaches libedit in a form it reads as that key; every
// other one (a function key, Page Up, a modified arrow libedit does not know)
// is dropped whole, so that no part of it becomes data.
class Keys {
public:
    static int next(std::FILE* in) {
        if (!pending_.empty()) {
            int const c = static_cast<unsigned char>(pending_.front());
            pending_.erase(0, 1);
            return c;
        }
        fd_ = LISTADUPLAENC_FILENO(in);
        for (;;) {
            int const c = byte(false);
            if (c != kEscape) {
                return c < 0x80 ? c : character(c);
            }
            if (std::string const key = escaped(); !key.empty()) {
                pending_ = key.substr(1);
                return static_cast<unsigned char>(key[0]);
            }
        }
    }

private:
    static constexpr int kEscape = 0x1b;
    static constexpr int kQuickly = 50;  // ms: the bytes of one key come together

    // A byte, or -1 at the end of input (or, `quickly`, when none came
    // within kQuickly).
    static int byte(bool quickly) {
        if (quickly) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, kQuickly) <= 0) {
                return -1;
            }
        }
        unsigned char b = 0;
        for (;;) {
            ssize_t const got = read(fd_, &b, 1);
            if (got == 1) {
                return b;
            }
            if (got == 0 || errno != EINTR) {
                return -1;
            }
        }
    }

    // The UTF-8 character that `lead` starts, as its code point; a byte that
    // starts none stands for itself (as Latin-1).
    static int character(int lead) {
        int const length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
        int code = lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            int const c = byte(true);
            if (c < 0 || (c & 0xc0) != 0x80) {
                return lead;
            }
            code = (code << 6) | (c & 0x3f);
        }
        return code;
    }

    // After an escape: the bytes to hand libedit for that key, or none to
    // drop it. An escape alone, or before another key (Alt and a letter),
    // goes as it came.
    static std::string escaped() {
        int const kind = byte(true);
        if (kind != '[' && kind != 'O') {
            std::string key(1, static_cast<char>(kEscape));
            if (kind >= 0) {
                key += static_cast<char>(kind);
            }
            return key;
        }
        std::string parameters;
        int final = byte(true);
        while (kind == '[' && final >= 0x20 && final < 0x40 && parameters.size() < 16) {
            parameters += static_cast<char>(final);
            final = byte(true);
        }
        std::string arrow = std::string("\x1b[") + static_cast<char>(final);
        switch (final) {
            case 'A':
            case 'B':
                return arrow;
            case 'C':
            case 'D':
                // Ctrl and an arrow (";5"): a word forward or back.
                if (parameters.find(";5") != std::string::npos) {
                    return final == 'C' ? "\x1b"
                                          "f"
                                        : "\x1b"
                                          "b";
                }
                return arrow;
            case 'H':
                return "\x01";  // Home: the start of the line
            case 'F':
                return "\x05";  // End: its end
            case '~':
                if (parameters == "1" || parameters == "7") {
                    return "\x01";
                }
                if (parameters == "4" || parameters == "8") {
                    return "\x05";
                }
                if (parameters == "3") {
                    return "\x1b[3~";  // Delete
                }
                return std::string();
            default:
                return std::string();
        }
    }

    static int fd_;
    static std::string pending_;
};

int Keys::fd_ = 0;
std::string Keys::pending_;
#endif

// Reads the lines of a session: from a terminal with the prompt (and, with
// libedit, line editing and history), or from a script as they are.
class Reader {
public:
    Reader(std::istream& in, bool atTerminal) : in_(in), atTerminal_(atTerminal) {
#ifdef LISTADUPLAENC_LIBEDIT
        if (atTerminal_) {
            // Multibyte input as the user's locale has it, so that typed
            // accents arrive as the same bytes a script holds; UTF-8 when
            // the locale is a single-byte one.
            if (std::setlocale(LC_CTYPE, "") == nullptr || MB_CUR_MAX == 1) {
                std::setlocale(LC_CTYPE, "C.UTF-8");
            }
            // Before libedit starts, which using_history does.
            rl_getc_function = Keys::next;
            using_history();
        }
#endif
    }

    // The next line, or false at the end of the input. At a terminal, the
    // end of input also ends the prompt's line.
    bool next(std::string& line) {
        if (!atTerminal_) {
            return static_cast<bool>(std::getline(in_, line));
        }
#ifdef LISTADUPLAENC_LIBEDIT
        std::cout.flush();
        char* const typed = readline(kPrompt);
        if (typed == nullptr) {
            std::cout << '\n';
            return false;
        }
        line = typed;
        std::free(typed);
        if (line.find_first_not_of(" \t") != std::string::npos) {
            add_history(line.c_str());
        }
        return true;
#else
        std::cout << kPrompt << std::flush;
        if (!std::getline(in_, line)) {
            std::cout << '\n';
            return false;
        }
        return true;
#endif
    }

    bool failed() const {
        return in_.bad();
    }

private:
    std::istream& in_;
    bool atTerminal_;
};

// Reads a whole file, or standard input for a null path.
bool readAll(char const* path, std::string& text) {
    std::ostringstream bytes;
    if (path == nullptr) {
        bytes << std::cin.rdbuf();
        text = bytes.str();
        return !std::cin.bad();
    }
    std::ifstream file(explorer::pathFromUtf8(path), std::ios::binary);
    if (!file) {
        return false;
    }
    bytes << file.rdbuf();
    text = bytes.str();
    return !file.bad();
}

// Reads and checks an exercise file; false once said why not.
bool loadExercise(char const* path, exercise::Exercise& loaded) {
    std::string text;
    if (!readAll(path, text)) {
        std::cerr << "exploraduplaenc: não foi possível ler " << path << '\n';
        return false;
    }
    std::string error;
    if (!exercise::load(text, loaded, error)) {
        std::cerr << "exploraduplaenc: " << path << ": " << error << '\n';
        return false;
    }
    return true;
}

// --link: the page's address that opens the exercise.
int printLink(std::string const& file, char const* page) {
    char const* const path = file.c_str();
    std::string text;
    exercise::Exercise loaded;
    if (!loadExercise(path, loaded) || !readAll(path, text)) {
        return 1;
    }
    std::cout << page << exercise::fragmentOf(text) << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

// --conferir: one code a line, optionally NOME;CÓDIGO; one line of answer each.
int checkCodes(std::string const& file, char const* codes) {
    char const* const path = file.c_str();
    exercise::Exercise loaded;
    if (!loadExercise(path, loaded)) {
        return 1;
    }
    std::string text;
    if (!readAll(codes, text)) {
        std::cerr << "exploraduplaenc: não foi possível ler " << codes << '\n';
        return 1;
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    auto const unquoted = [](std::string field) {
        std::size_t const first = field.find_first_not_of(" \t\r");
        std::size_t const last = field.find_last_not_of(" \t\r");
        field = first == std::string::npos ? std::string() : field.substr(first, last - first + 1);
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
            field = field.substr(1, field.size() - 2);
        }
        return field;
    };
    int read = 0;
    int right = 0;
    int wrong = 0;
    int unread = 0;
    int number = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++number;
        std::size_t const split = line.rfind(';');
        std::string given =
            split == std::string::npos ? std::string() : unquoted(line.substr(0, split));
        std::string const code =
            unquoted(split == std::string::npos ? line : line.substr(split + 1));
        if (code.empty()) {
            continue;
        }
        // A spreadsheet's first line names its columns.
        if (number == 1 && code.compare(0, 5, "lde1.") != 0 &&
            (code == "código" || code == "codigo" || code == "CÓDIGO" || code == "CODIGO" ||
             code == "Código" || code == "Codigo")) {
            continue;
        }
        exercise::Handed handed;
        std::string error;
        bool const ok = exercise::readCode(code, handed, error);
        std::string name = !given.empty()               ? given
                           : ok && !handed.name.empty() ? handed.name
                                                        : "linha " + std::to_string(number);
        if (!ok) {
            std::cout << name << ";ilegível;" << error << '\n';
            ++unread;
            continue;
        }
        if (handed.identity != loaded.identity) {
            std::cout << name
                      << ";outro exercício;o código é de outro exercício, ou de outra versão deste "
                         "arquivo\n";
            ++unread;
            continue;
        }
        ++read;
        exercise::Verdict const verdict = exercise::check(loaded, handed.lines);
        if (verdict.met) {
            std::cout << name << ";certo\n";
            ++right;
            continue;
        }
        ++wrong;
        std::cout << name << ";errado";
        for (exercise::GoalResult const& goal : verdict.goals) {
            if (!goal.met) {
                std::string said = goal.goal + " (" + goal.why + ")";
                std::replace(said.begin(), said.end(), ';', ',');
                std::cout << ';' << said;
            }
        }
        std::cout << '\n';
    }
    std::cout << std::flush;
    std::cerr << "exploraduplaenc: " << read + unread
              << (read + unread == 1 ? " código: " : " códigos: ") << right
              << (right == 1 ? " certo, " : " certos, ") << wrong
              << (wrong == 1 ? " errado" : " errados");
    if (unread > 0) {
        std::cerr << ", " << unread << " não " << (unread == 1 ? "lido" : "lidos");
    }
    std::cerr << '\n';
    if (!std::cout) {
        return 1;
    }
    return unread == 0 ? 0 : 1;
}

// "/?", which asks a Windows program for its help; elsewhere it is a path.
bool isWindowsHelp([[maybe_unused]] char const* argument) {
#ifdef _WIN32
    return std::strcmp(argument, "/?") == 0;
#else
    return false;
#endif
}

// Why an output cannot be made at `path` (a folder for --svg and --dot, a
// file for --html), or empty: a path that is of the other kind, or whose
// nearest existing folder is a file or cannot be written. Every output is
// checked so before any is created, so that a session that cannot keep one
// of them leaves none behind; the folders missing on the way are created for
// each of them afterwards.
std::string outputProblem(std::filesystem::path const& path, bool folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_status const status = fs::status(path, error);
    if (fs::exists(status)) {
        if (folder && !fs::is_directory(status)) {
            return explorer::utf8FromPath(path) + " não é uma pasta";
        }
        if (!folder && fs::is_directory(status)) {
            return explorer::utf8FromPath(path) + " é uma pasta";
        }
        return std::string();
    }
    fs::path above = path.parent_path();
    while (!above.empty() && !fs::exists(fs::status(above, error))) {
        fs::path const up = above.parent_path();
        if (up == above) {
            break;
        }
        above = up;
    }
    if (above.empty()) {
        above = ".";
    }
    if (!fs::is_directory(fs::status(above, error))) {
        return explorer::utf8FromPath(above) + " não é uma pasta";
    }
#ifndef _WIN32
    if (access(above.c_str(), W_OK | X_OK) != 0) {
        return "sem permissão para escrever em " + explorer::utf8FromPath(above);
    }
#endif
    return std::string();
}

int usage() {
    std::cerr << kUsage;
    return 2;
}

std::string dotOf(ListaEnc const& list) {
    std::ostringstream dot;
    listaduplaenc::writeDot(dot, list, listaduplaenc::Language::portuguese);
    return dot.str();
}

// The step number as three digits or more: passo-001.svg; with `write` > 0,
// the picture of that write of the step: passo-001-2.svg.
std::string stepName(int step, char const* extension, int write = 0) {
    std::string number = std::to_string(step);
    return "passo-" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number +
           (write > 0 ? "-" + std::to_string(write) : std::string()) + extension;
}

using PageStep = explorer::PageStep;
using PageWriter = explorer::PageWriter;

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    useUtf8Console();
#endif
    std::vector<std::string> const arguments = utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv(arguments.size());
    std::transform(arguments.begin(), arguments.end(), utf8Argv.begin(), [](std::string const& a) {
        // The loop below reads the arguments and never writes through them.
        return const_cast<char*>(a.c_str());
    });
    argc = static_cast<int>(utf8Argv.size());
    argv = utf8Argv.data();
    bool plain = false;
    bool showSteps = false;
    char const* path = nullptr;
    char const* svgDir = nullptr;
    char const* dotDir = nullptr;
    char const* htmlFile = nullptr;
    char const* exerciseFile = nullptr;
    bool optionsEnded = false;
    int scripts = 0;  // "-", standard input, is one too
    for (int i = 1; i < argc; ++i) {
        if (optionsEnded || std::strcmp(argv[i], "-") == 0) {
            if (scripts++ != 0) {
                return usage();
            }
            path = std::strcmp(argv[i], "-") == 0 ? nullptr : argv[i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argv[i], "--sem-desenho") == 0) {
            plain = true;
        } else if (std::strcmp(argv[i], "--passos") == 0) {
            showSteps = true;
        } else if (std::strcmp(argv[i], "--svg") == 0 || std::strcmp(argv[i], "--dot") == 0 ||
                   std::strcmp(argv[i], "--html") == 0) {
            if (i + 1 == argc) {
                std::cerr << "exploraduplaenc: " << argv[i] << " precisa de um caminho\n";
                return usage();
            }
            char const option = argv[i][2];
            (option == 's' ? svgDir : option == 'd' ? dotDir : htmlFile) = argv[i + 1];
            ++i;
        } else if (std::strcmp(argv[i], "--conferir") == 0 || std::strcmp(argv[i], "--link") == 0) {
            // The teacher's commands take their files and nothing else.
            bool const link = argv[i][2] == 'l';
            if (i != 1 || argc < 3 || argc > 4) {
                return usage();
            }
            int const left = argc - 2;
            if (link) {
                return printLink(argv[i + 1], left == 2 ? argv[i + 2] : "explorador.html");
            }
            return checkCodes(argv[i + 1], left == 2 && std::strcmp(argv[i + 2], "-") != 0
                                               ? argv[i + 2]
                                               : nullptr);
        } else if (std::strcmp(argv[i], "--exercicio") == 0) {
            if (i + 1 == argc) {
                std::cerr << "exploraduplaenc: --exercicio precisa de um arquivo\n";
                return usage();
            }
            exerciseFile = argv[++i];
        } else if (std::strcmp(argv[i], "--ajuda") == 0 || std::strcmp(argv[i], "--help") == 0 ||
                   isWindowsHelp(argv[i])) {
            std::cout << kUsage
                      << "Lê um comando por linha (ajuda lista os comandos) e desenha o anel; "
                         "SCRIPT - é a entrada padrão.\n"
                      << std::flush;
            return std::cout ? 0 : 1;
        } else if (argv[i][0] == '-') {
            std::cerr << "exploraduplaenc: opção desconhecida: " << argv[i] << '\n';
            return usage();
        } else if (scripts++ == 0) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (showSteps && !explorer::kShowsSteps) {
        std::cerr << "exploraduplaenc: " << explorer::kStepsNeedTheTrace << '\n';
        return 1;
    }
    std::ifstream file;
    if (path != nullptr) {
        file.open(explorer::pathFromUtf8(path), std::ios::binary);
        if (!file) {
            std::cerr << "exploraduplaenc: não foi possível ler " << path << '\n';
            return 1;
        }
    }
    std::istream* input = path != nullptr ? static_cast<std::istream*>(&file) : &std::cin;
    bool const interactive = path == nullptr && isTerminal(stdin);
    // A script in UTF-16 is read whole and handed on in UTF-8. Its first
    // byte tells it (0xFF or 0xFE, which no UTF-8 text holds); any other
    // script is read a line at a time, as it comes.
    std::istringstream converted;
    if (!interactive) {
        int const first = input->peek();
        if (first == 0xFF || first == 0xFE) {
            std::ostringstream whole;
            whole << input->rdbuf();
            std::string const bytes = whole.str();
            converted.str(isUtf16(bytes) ? utf8FromUtf16(bytes) : bytes);
            input = &converted;
        }
    }
    std::istream& in = *input;
    explorer::Options options;
    options.draw = !plain;
    options.steps = showSteps;
    options.pictures = svgDir != nullptr || htmlFile != nullptr;
    options.frames = options.pictures;
    options.echo = !plain && !interactive;
    options.typed = interactive;
    char const* noColour = std::getenv("NO_COLOR");
    options.colour = !plain && isTerminal(stdout) && (noColour == nullptr || *noColour == '\0') &&
                     terminalTakesColour();

    // Every output is checked before any is made; then the folders are
    // created, those missing above the page too.
    struct Output {
        char const* option;
        char const* path;
        bool folder;
    };
    Output const outputs[] = {
        {"--svg", svgDir, true}, {"--dot", dotDir, true}, {"--html", htmlFile, false}};
    for (Output const& output : outputs) {
        if (output.path == nullptr) {
            continue;
        }
        std::string const problem =
            outputProblem(explorer::pathFromUtf8(output.path), output.folder);
        if (!problem.empty()) {
            std::cerr << "exploraduplaenc: " << output.option << ": não foi possível criar "
                      << (output.folder ? "a pasta " : "") << output.path << ": " << problem
                      << '\n';
            return 1;
        }
    }
    for (Output const& output : outputs) {
        if (output.path == nullptr) {
            continue;
        }
        std::filesystem::path const wanted = explorer::pathFromUtf8(output.path);
        std::filesystem::path const folder = output.folder ? wanted : wanted.parent_path();
        std::error_code error;
        if (!folder.empty() && (std::filesystem::create_directories(folder, error), error)) {
            std::cerr << "exploraduplaenc: " << output.option << ": não foi possível criar a pasta "
                      << explorer::utf8FromPath(folder) << '\n';
            return 1;
        }
    }
    // The page is started before the first line runs: a path it cannot be
    // written at is told at once.
    PageWriter page;
    if (htmlFile != nullptr) {
        std::string error;
        if (!page.open(explorer::pathFromUtf8(htmlFile), error)) {
            std::cerr << "exploraduplaenc: --html: " << error << '\n';
            return 1;
        }
    }
    // Keeps a picture: a file of --svg, a step of the page. False, once said
    // why, when it could not.
    bool picturesFailed = false;
    auto const keep = [&](std::string const& name, PageStep const& shown) {
        if (picturesFailed) {
            return;
        }
        if (svgDir != nullptr &&
            !explorer::writeText(explorer::pathFromUtf8(svgDir) / name, shown.svg)) {
            std::cerr << "exploraduplaenc: --svg: não foi possível escrever em " << svgDir << '\n';
            picturesFailed = true;
        }
        if (htmlFile != nullptr && !picturesFailed && !page.add(shown)) {
            std::cerr << "exploraduplaenc: --html: não foi possível escrever " << htmlFile << '\n';
            picturesFailed = true;
        }
    };

    // With an exercise, the student's lines run on the prepared session.
    exercise::Exercise loaded;
    if (exerciseFile != nullptr && !loadExercise(exerciseFile, loaded)) {
        return 1;
    }
    std::unique_ptr<exercise::Attempt> attempt;
    std::unique_ptr<explorer::Session> plainSession;
    if (exerciseFile != nullptr) {
        attempt = std::make_unique<exercise::Attempt>(loaded, options);
    } else {
        plainSession = std::make_unique<explorer::Session>(options);
    }
    explorer::Session const& session = attempt ? attempt->session() : *plainSession;
    bool allGood = true;
    int number = 0;
    int step = 0;
    std::string line;
    Reader reader(in, interactive);
    if (attempt && interactive) {
        std::cout << exercise::introduction(loaded) << (options.draw ? attempt->drawing() : "");
    }
    if (interactive) {
        std::cout << explorer::kStartHint;
    }
    // Why standard output failed, when it did.
    int writeError = 0;
    // Whether a line of the script was found not to be UTF-8: said once.
    bool toldEncoding = false;
    while (reader.next(line)) {
        ++number;
        if (number == 1 && !interactive) {
            skipByteOrderMark(line);
        }
        // The line as the session runs it, and as the page shows it: without
        // the carriage return a Windows editor ends it with.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!interactive && !toldEncoding && !isUtf8(line)) {
            // An editor's "ANSI" (Windows-1252, Latin-1): the accents are
            // other bytes than the ones typed at the prompt.
            std::cerr << "exploraduplaenc: linha " << number << ": "
                      << listaduplaenc::terminalText(line)
                      << ": o script não está em UTF-8; salve-o como UTF-8 (no Bloco de Notas: "
                         "Salvar como, Codificação UTF-8) para que os acentos sejam lidos como "
                         "os digitados\n";
            toldEncoding = true;
        }
        explorer::Step const done = attempt ? attempt->run(line, interactive ? 0 : number)
                                            : plainSession->run(line, interactive ? 0 : number);
        std::cout << done.out << std::flush;
        std::cerr << done.err;
        // A refused line typed at the prompt is told, and the session goes
        // on: the student's session has not failed, so it ends with status
        // 0 (and the build's explorar target does not fail). In a script it
        // is a failure, status 1.
        allGood = (done.ok || interactive) && allGood;
        if (done.command) {
            ++step;
            // With passos, first a picture of each link the command wrote.
            for (std::size_t i = 0; i < done.writes.size(); ++i) {
                explorer::Write const& write = done.writes[i];
                keep(stepName(step, ".svg", static_cast<int>(i) + 1),
                     {line + " (" + write.step + ")", write.step + "\n", "", write.code,
                      explorer::svgOf(write.picture), true});
            }
            if (svgDir != nullptr || htmlFile != nullptr) {
                keep(stepName(step, ".svg"),
                     {line, done.out, done.err, "", explorer::svgOf(done.picture), done.ok});
            }
            if (dotDir != nullptr && !picturesFailed &&
                !explorer::writeText(explorer::pathFromUtf8(dotDir) / stepName(step, ".dot"),
                                     dotOf(session.list()))) {
                std::cerr << "exploraduplaenc: --dot: não foi possível escrever em " << dotDir
                          << '\n';
                picturesFailed = true;
            }
        }
        if (!std::cout.flush()) {
            writeError = errno;
            break;
        }
        if (session.finished()) {
            break;
        }
    }
    // A script of an exercise's lines is checked at its end.
    bool goalsMet = true;
    if (attempt && !interactive && !session.finished()) {
        exercise::Verdict const verdict = attempt->check();
        std::cout << (options.echo ? "> conferir\n" : "") << exercise::verdictText(verdict);
        goalsMet = verdict.met;
    }
    if (reader.failed()) {
        std::cerr << "exploraduplaenc: erro ao ler a entrada\n";
        allGood = false;
    }
    if (htmlFile != nullptr && !page.close() && !picturesFailed) {
        std::cerr << "exploraduplaenc: --html: não foi possível escrever " << htmlFile << '\n';
        picturesFailed = true;
    }
    if (writeError == 0 && !std::cout.flush()) {
        writeError = errno;
    }
    if (writeError != 0 || !std::cout) {
        // A reader that closed the pipe wants no more: nothing to say.
        if (!closedPipe(writeError)) {
            std::cerr << "exploraduplaenc: não foi possível escrever a saída"
                      << (writeError != 0 ? std::string(": ") + std::strerror(writeError) : "")
                      << '\n';
        }
        return 1;
    }
    return allGood && goalsMet && !picturesFailed ? 0 : 1;
}
