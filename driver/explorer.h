// The ring explorer behind exploraduplaenc: one ListaEnc, one command a line,
// and after each command the ring as the links really are.
//
// Commands (any case): inserir K TEXTO, remover K, removerinfo TEXTO, pop,
// busca K, buscainfo TEXTO, getnth I, tamanho, isempty, limpar, exibirlista,
// exibirinfo, ligar I next|prev J|cabeca|nulo, verificar, ajuda, sair. A TEXTO
// is the rest of the line after one blank; `#` starts a comment.
//
// What the list's operations print goes to std::cout as they print it; the
// explorer's own answers and drawings go there too, in order. A bad or
// refused line writes "exploraduplaenc: [linha N: ]..." to std::cerr and
// leaves the list as it was. While the ring is broken (after `ligar`), every
// operation that walks it is refused with what ringProblem says.
//
// The explorer owns every node it ever linked: on destruction it releases
// each exactly once, whatever the links hold.
#ifndef LISTADUPLAENC_DRIVER_EXPLORER_H
#define LISTADUPLAENC_DRIVER_EXPLORER_H

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "listaduplaenc.h"

namespace explorer {

struct Options {
    bool draw = true;     // draw the ring after each command
    bool echo = false;    // write each line before its output (scripts)
    bool colour = false;  // ANSI colours in the drawing
};

class Explorer {
public:
    explicit Explorer(Options options);
    ~Explorer();
    Explorer(Explorer const&) = delete;
    Explorer& operator=(Explorer const&) = delete;

    // Runs one line, without its line feed. `lineNumber` > 0 names the line
    // in messages. False when the line was bad or refused.
    bool run(std::string const& line, int lineNumber);
    // True once `sair` was run.
    bool finished() const { return finished_; }

    // The list, for tests.
    ListaEnc const& list() const { return list_; }

private:
    // The links of every owned element, in the order of owned_, and the
    // header's next: what a command changed is told by comparing with them.
    struct Links {
        std::vector<std::pair<node const*, node const*>> elements;
        node const* headerNext = nullptr;
        bool hadHeader = false;
    };

    // A line split into its command word (lower case) and the rest.
    struct Command {
        std::string name;
        std::string argument;
    };
    bool execute(Command const& line);
    bool refuseIfBroken(std::string const& command);
    bool link(std::string const& argument);
    // `word` as the integer argument of `command`, or false after saying
    // "falta <missing>" or "<invalid>: '<word>'".
    bool integer(std::string const& command, std::string const& word, char const* missing,
                 std::string const& invalid, int& value);
    void adopt(node* e);
    void draw(Links const& before, node const* removed);
    Links snapshot() const;
    bool fail(std::string const& message);

    Options options_;
    ListaEnc list_;
    // Every element the explorer created, wherever it is now: in the ring,
    // handed back by a removal, or detached by limpar.
    std::vector<std::unique_ptr<node>> owned_;
    std::unordered_map<node const*, std::size_t> ownedAt_;  // its place in owned_
    int lineNumber_ = 0;
    bool finished_ = false;
    node const* removed_ = nullptr;
};

}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_EXPLORER_H
