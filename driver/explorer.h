// The ring explorer behind exploraduplaenc: one ListaEnc, one command a line,
// and after each command the ring as the links really are.
//
// The commands, their arguments, what each prints and an example live in one
// table in explorer.cpp: it drives the dispatch, the refusal of commands that
// walk a broken ring, the list that `ajuda` shows and `ajuda COMANDO`. Command
// names are read in any case; `help` and `?` are `ajuda`, `exit` and `quit`
// are `sair`. Words are separated by any run of blanks (spaces and tabs); a
// TEXTO is the rest of the line, blanks around it aside; `#` starts a comment.
//
// What the list's operations print goes to std::cout as they print it; the
// explorer's own answers and drawings go there too, in order. A bad or
// refused line writes only "exploraduplaenc: [linha N: ]..." to std::cerr and
// leaves the list as it was. While the ring is broken (after `ligar`), every
// operation that walks it is refused with what the inspection says.
//
// Every element the explorer made has a name that stays, e1, e2, ... in the
// order they were made: the drawing shows it, and `ligar` takes it on either
// side, so that an element cut off the ring can be linked back.
//
// The explorer owns every node it ever linked: on destruction it releases
// each exactly once, whatever the links hold.
#ifndef LISTADUPLAENC_DRIVER_EXPLORER_H
#define LISTADUPLAENC_DRIVER_EXPLORER_H

#include <cstddef>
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
    // Lines typed at a terminal: one holding a control character (what an
    // arrow or another special key sends where nothing edits the line) is
    // refused, so that such a key never becomes data.
    bool typed = false;
    // Each link an operation writes, step by step (the command passos).
    bool steps = false;
    // While steps are shown, a picture of each write too (--svg, --html).
    bool frames = false;
};

// One link written, as its picture shows it: the ring just after the write,
// in DOT, with the written link drawn thick and blue and the step and its line
// of C++ as the picture's title.
struct Frame {
    std::string step;  // "passo 3: novo.prev: novo -> [2]"
    std::string code;  // the line of listaduplaenc.cpp that wrote it
    std::string dot;
};

// The longest line run, in bytes; a longer one is refused.
constexpr std::size_t kLongestLine = 4096;

// The line a terminal session starts with: how to get help and how to leave.
extern char const kStartHint[];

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
    // The pictures of the writes of the last command (Options::frames), taken.
    std::vector<Frame> takeFrames() { return std::exchange(frames_, {}); }

    struct Entry;  // a command of the table, in explorer.cpp

private:
    // The links of every owned element, in the order of owned_, and the
    // header's next: what a command changed is told by comparing with them.
    struct Links {
        std::vector<std::pair<node const*, node const*>> elements;
        node const* headerNext = nullptr;
        bool hadHeader = false;
    };

    bool execute(Entry const& entry, std::vector<std::string> const& words,
                 std::string const& text);
    bool link(std::vector<std::string> const& words);
    // The element that `word` names for `ligar`: a position along next, or a
    // name (e1, e2...). False after saying why not.
    bool element(std::string const& word, std::vector<node const*> const& ring, node*& e);
    void adopt(node* e);
    void draw(Links const& before) const;
    Links snapshot() const;
    bool fail(std::string const& message) const;
    // The name of an element the explorer made ("e3"), or empty.
    std::string nameOf(node const* e) const;

    Options options_;
    ListaEnc list_;
    // Every element the explorer created, wherever it is now: in the ring,
    // handed back by a removal, or detached by limpar. Its place here, from
    // 1, is its name.
    std::vector<std::unique_ptr<node>> owned_;
    std::unordered_map<node const*, std::size_t> ownedAt_;  // its place in owned_
    int lineNumber_ = 0;
    bool finished_ = false;
    // What the last command took out of the list: the element a removal
    // handed back, the elements limpar detached.
    node const* removed_ = nullptr;
    std::vector<node const*> detached_;
    std::vector<Frame> frames_;
};

}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_EXPLORER_H
