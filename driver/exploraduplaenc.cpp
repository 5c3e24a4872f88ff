// exploraduplaenc: try the operations of ListaEnc one command a line and see
// what each does to the ring. With a file argument, or with standard input
// that is not a terminal, runs the lines as a script; --sem-desenho prints
// only the answers; --svg DIR and --html FILE keep a picture of each step.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "explorer.h"
#include "listaduplaenc_inspect.h"
#include "pictures.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#define LISTADUPLAENC_ISATTY _isatty
#define LISTADUPLAENC_FILENO _fileno
#else
#include <unistd.h>
#define LISTADUPLAENC_ISATTY isatty
#define LISTADUPLAENC_FILENO fileno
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

char const kUsage[] =
    "uso: exploraduplaenc [--sem-desenho] [--svg PASTA] [--dot PASTA] [--html ARQUIVO] [SCRIPT]\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

// A line that is a command: not empty, not only blanks, not a comment.
bool isCommand(std::string const& line) {
    std::size_t const start = line.find_first_not_of(" \t\r");
    return start != std::string::npos && line[start] != '#';
}

std::string dotOf(ListaEnc const& list) {
    std::ostringstream dot;
    listaduplaenc::writeDot(dot, list);
    return dot.str();
}

// The step number as three digits or more: passo-001.svg.
std::string stepName(int step, char const* extension) {
    std::string number = std::to_string(step);
    return "passo-" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number +
           extension;
}

}  // namespace

int main(int argc, char** argv) {
    bool plain = false;
    char const* path = nullptr;
    char const* svgDir = nullptr;
    char const* dotDir = nullptr;
    char const* htmlFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sem-desenho") == 0) {
            plain = true;
        } else if (std::strcmp(argv[i], "--svg") == 0 || std::strcmp(argv[i], "--dot") == 0 ||
                   std::strcmp(argv[i], "--html") == 0) {
            if (i + 1 == argc) {
                std::cerr << "exploraduplaenc: " << argv[i] << " precisa de um caminho\n";
                return usage();
            }
            char const option = argv[i][2];
            (option == 's' ? svgDir : option == 'd' ? dotDir : htmlFile) = argv[i + 1];
            ++i;
        } else if (std::strcmp(argv[i], "--ajuda") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::cout << kUsage
                      << "Le um comando por linha (ajuda lista os comandos) e desenha o anel.\n";
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::cerr << "exploraduplaenc: opcao desconhecida: " << argv[i] << '\n';
            return usage();
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    std::ifstream file;
    if (path != nullptr) {
        file.open(path, std::ios::binary);
        if (!file) {
            std::cerr << "exploraduplaenc: nao foi possivel ler " << path << '\n';
            return 1;
        }
    }
    std::istream& in = path != nullptr ? static_cast<std::istream&>(file) : std::cin;
    bool const interactive = path == nullptr && isTerminal(stdin);
    explorer::Options options;
    options.draw = !plain;
    options.echo = !plain && !interactive;
    char const* noColour = std::getenv("NO_COLOR");
    options.colour = !plain && isTerminal(stdout) && (noColour == nullptr || *noColour == '\0') &&
                     terminalTakesColour();

    for (char const* dir : {svgDir, dotDir}) {
        std::error_code error;
        if (dir != nullptr && (std::filesystem::create_directories(dir, error), error)) {
            std::cerr << "exploraduplaenc: nao foi possivel criar a pasta " << dir << '\n';
            return 1;
        }
    }

    explorer::Explorer session(options);
    std::vector<explorer::Step> steps;
    bool allGood = true;
    bool picturesFailed = false;
    int number = 0;
    int step = 0;
    std::string line;
    for (;;) {
        if (interactive) {
            std::cout << "lista> " << std::flush;
        }
        if (!std::getline(in, line)) {
            break;
        }
        ++number;
        // What the step writes is kept for the page as well as shown.
        std::ostringstream captured;
        std::streambuf* const out =
            htmlFile != nullptr ? std::cout.rdbuf(captured.rdbuf()) : nullptr;
        std::streambuf* const err =
            htmlFile != nullptr ? std::cerr.rdbuf(captured.rdbuf()) : nullptr;
        allGood = session.run(line, interactive ? 0 : number) && allGood;
        if (htmlFile != nullptr) {
            std::cout.rdbuf(out);
            std::cerr.rdbuf(err);
            std::cout << captured.str() << std::flush;
        }
        if (isCommand(line)) {
            ++step;
            // One DOT text and one run of dot a step, whichever pictures are kept.
            std::string error;
            std::filesystem::path const svg =
                svgDir == nullptr ? std::filesystem::path()
                                  : std::filesystem::path(svgDir) / stepName(step, ".svg");
            if (htmlFile != nullptr) {
                std::string const picture = explorer::svgOf(dotOf(session.list()), error, svg);
                steps.push_back({line, captured.str(), picture});
            } else if (svgDir != nullptr && !picturesFailed) {
                explorer::renderSvg(dotOf(session.list()), svg, error);
            }
            if (!error.empty() && !picturesFailed) {
                std::cerr << "exploraduplaenc: " << (htmlFile != nullptr ? "--html" : "--svg")
                          << ": " << error << '\n';
                picturesFailed = true;
            }
            if (dotDir != nullptr &&
                !listaduplaenc::writeDotFile(
                    (std::filesystem::path(dotDir) / stepName(step, ".dot")).string(),
                    session.list())) {
                std::cerr << "exploraduplaenc: --dot: nao foi possivel escrever em " << dotDir
                          << '\n';
                picturesFailed = true;
            }
        }
        if (session.finished()) {
            break;
        }
    }
    if (in.bad()) {
        std::cerr << "exploraduplaenc: erro ao ler a entrada\n";
        allGood = false;
    }
    if (htmlFile != nullptr) {
        std::ofstream page(htmlFile, std::ios::binary);
        page << explorer::sessionPage(steps);
        page.close();
        if (!page) {
            std::cerr << "exploraduplaenc: nao foi possivel escrever " << htmlFile << '\n';
            allGood = false;
        }
    }
    return allGood && !picturesFailed ? 0 : 1;
}
