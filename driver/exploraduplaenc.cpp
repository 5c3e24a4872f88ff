// exploraduplaenc: try the operations of ListaEnc one command a line and see
// what each does to the ring. With a file argument, or with standard input
// that is not a terminal, runs the lines as a script; --sem-desenho prints
// only the answers.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "explorer.h"

#ifdef _WIN32
#include <io.h>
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

int usage() {
    std::cerr << "uso: exploraduplaenc [--sem-desenho] [ARQUIVO]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool plain = false;
    char const* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sem-desenho") == 0) {
            plain = true;
        } else if (std::strcmp(argv[i], "--ajuda") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::cout << "uso: exploraduplaenc [--sem-desenho] [ARQUIVO]\n"
                         "Le um comando por linha (ajuda lista os comandos) e desenha o anel.\n";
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
    options.colour = !plain && isTerminal(stdout) && (noColour == nullptr || *noColour == '\0');

    explorer::Explorer session(options);
    bool allGood = true;
    int number = 0;
    std::string line;
    for (;;) {
        if (interactive) {
            std::cout << "lista> " << std::flush;
        }
        if (!std::getline(in, line)) {
            break;
        }
        ++number;
        allGood = session.run(line, interactive ? 0 : number) && allGood;
        if (session.finished()) {
            break;
        }
    }
    if (in.bad()) {
        std::cerr << "exploraduplaenc: erro ao ler a entrada\n";
        allGood = false;
    }
    return allGood ? 0 : 1;
}
