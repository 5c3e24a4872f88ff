// The ring explorer behind exploraduplaenc: one ListaEnc, one command a line,
// and after each command the ring as the links really are.
//
// A Session runs one line at a time and returns what the line did as a Step:
// whether it was taken, the text a program writes to standard output and to
// standard error for it, and, when asked, the picture of the ring after it
// and one picture for each link the line's operation wrote. The session never
// writes to std::cout or std::cerr itself: what the list's own operations
// print there (ExibirLista, the exception messages) is caught while the line
// runs, in order with the explorer's answers, and std::cout is given back its
// buffer however the line ends. A terminal, a script, --svg, --html and the
// browser page are renderers of steps.
//
// The commands, their arguments, what each prints and an example live in one
// table in explorer.cpp: it drives the dispatch, the refusal of commands that
// walk a broken ring, the list that `ajuda` shows and `ajuda COMANDO`. Command
// names are read in any case; `help` and `?` are `ajuda`, `exit` and `quit`
// are `sair`. Words are separated by any run of blanks (spaces and tabs); a
// TEXTO is the rest of the line, blanks around it aside; `#` starts a comment.
//
// A bad or refused line has only "exploraduplaenc: [linha N: ]..." as its
// error text (and its echo as its output) and leaves the list as it was.
// While the ring is broken (after `ligar`), every operation that walks it is
// refused with what the inspection says.
//
// Every element the explorer made has a name that stays, e1, e2, ... in the
// order they were made: the drawing shows it, and `ligar` takes it on either
// side, so that an element cut off the ring can be linked back.
//
// The session owns the nodes it made. It keeps those a link can still reach:
// from the header node, and from the elements the last command unlinked,
// detached or relinked, following next and prev; it releases every other one
// after the command, so that a session's memory and the cost of a command
// follow the ring, not every element ever made. A released element's name is
// never given again, and `ligar` says it was released. On destruction the
// session releases each node it still holds exactly once, whatever the links.
#ifndef LISTADUPLAENC_DRIVER_EXPLORER_H
#define LISTADUPLAENC_DRIVER_EXPLORER_H

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "listaduplaenc_svg.h"

namespace explorer {

// The one rule for the words of a line, for commands, statements and
// exercises alike: words are separated by any run of blanks (spaces and
// tabs), and compare with ASCII letters in lower case.
std::vector<std::string> wordsOf(std::string const& text);
std::string lowered(std::string text);

struct Options {
    bool draw = true;     // the text drawing after each command, in Step::out
    bool echo = false;    // "> line" before its output (scripts)
    bool colour = false;  // ANSI colours in the text drawing
    // Lines typed at a terminal: one holding a control character (what an
    // arrow or another special key sends where nothing edits the line) is
    // refused, so that such a key never becomes data.
    bool typed = false;
    // Each link an operation writes, step by step (the command passos).
    bool steps = false;
    // While steps are shown, a picture of each write too, in Step::writes.
    bool frames = false;
    // The picture of the ring after each command, in Step::picture.
    bool pictures = false;
};

// The picture of a ring, as data, pointer-free: the SVG writer's scene, with
// the inspection's classification of every link.
using Picture = listaduplaenc::listaduplaenc_detail::SvgScene;

// Writes the picture as a standalone SVG document.
std::string svgOf(Picture const& picture);

// One link written by an operation, with the ring just after that write.
struct Write {
    std::string step;  // "passo 3: novo.prev: novo -> e3"
    std::string code;  // its line of C++: "head->next->prev = novo;  // listaduplaenc.cpp:123"
    Picture picture;   // the written link marked as changed; the new node drawn apart
};

// One walk an operation made over the ring, with passos: whose walk it is and
// the elements it compared, in order, and from which end.
struct Walk {
    std::string text;             // "compara (Busca, pelas duas pontas): e1 pela frente, ..."
    std::size_t afterWrites = 0;  // how many of the step's writes came before it
};

// What one line did.
struct Step {
    bool ok = true;        // false: the line was bad or refused, and changed nothing
    bool command = false;  // the line held a command (not blank, not only a comment)
    // Exactly what the program writes to standard output for the line: the
    // echo, the list's own prints, the passo lines, the answer, the text
    // drawing (with Options::draw).
    std::string out;
    // Exactly what it writes to standard error: "exploraduplaenc: [linha N: ]...\n",
    // or empty.
    std::string err;
    // With Options::pictures and a command: the ring after the line, the
    // links it changed marked, the elements it unlinked or detached drawn
    // apart. A refused line's picture is the ring as it stayed.
    Picture picture;
    // With Options::steps and Options::frames: each write, in order.
    std::vector<Write> writes;
    // With Options::steps: each walk, in order among the writes. With
    // Options::draw, Step::out shows them too, as compara lines.
    std::vector<Walk> walks;
};

// A node a statement deleted: the engine keeps it, never read again, while a
// link or a variable still points at it, so that a program's use of freed
// memory is refused and named instead of reading whatever the memory holds.
struct Tombstone {
    int line = 0;      // the line that deleted it
    std::string code;  // that line, as written
};

// Each deleted node still kept, with its place among the deletions.
using Tombstones = std::unordered_map<node const*, std::size_t>;

// The links of the list's nodes as the engine's walks and the inspection
// read them: a link to a deleted node reads as an end (null), so that no walk
// goes on into freed memory; the verdict then names that link as pointing
// at freed memory.
struct NodeLinks {
    Tombstones const* freed = nullptr;

    node const* live(node const* e) const {
        return freed != nullptr && !freed->empty() && freed->count(e) != 0 ? nullptr : e;
    }
    node const* next(node const* e) const { return live(e->next); }
    node const* prev(node const* e) const { return live(e->prev); }
};

// The longest line run, in bytes; a longer one is refused.
constexpr std::size_t kLongestLine = 4096;

// Whether the explorer was built on the traced library, which reports each
// link an operation writes: without it (the explorer built by one g++
// command) the drawings still mark what a command changed, but `passos` is
// refused with kStepsNeedTheTrace.
extern bool const kShowsSteps;
extern char const kStepsNeedTheTrace[];

// The line a terminal session starts with: how to get help and how to leave.
extern char const kStartHint[];

// What a command does, for the dispatch; the list's operations (inserir to
// exibirinfo) are also what a statement calls.
enum class Operation {
    inserir,
    remover,
    removerinfo,
    pop,
    busca,
    buscainfo,
    getnth,
    tamanho,
    isempty,
    limpar,
    exibirlista,
    exibirinfo,
    ligar,
    verificar,
    passos,
    ajuda,
    sair,
};

class Session {
public:
    explicit Session(Options options);
    ~Session();
    Session(Session const&) = delete;
    Session& operator=(Session const&) = delete;

    // Runs one line (without its line feed; a final \r is dropped).
    // `lineNumber` > 0 names the line in messages.
    Step run(std::string const& line, int lineNumber = 0);
    // True once `sair` was run.
    bool finished() const { return finished_; }
    // Whether the lines run from now on make their pictures (Options::pictures
    // and, while passos is on, Options::frames): a page replaying many lines
    // draws only the one it shows.
    void setPictures(bool on) {
        options_.pictures = on;
        options_.frames = on;
    }
    // The list, for tests.
    ListaEnc const& list() const { return list_; }
    Options const& options() const { return options_; }
    // How many elements the session keeps alive.
    std::size_t elementsHeld() const { return held_.size(); }

    // What an exercise reads of the session as it stands.
    // The command a line holds: its name in the table ("inserir" for any
    // case or alias), "c++" for a statement, the first word when it names no
    // command, empty for a blank line or a comment.
    std::string commandOf(std::string const& line) const;
    // The name in the table of the command `word` names, or empty.
    static std::string commandNamed(std::string const& word);
    // The verdict on the ring in words, deleted nodes told apart; empty when
    // the ring is sound.
    std::string ringProblem() const { return problem(); }
    // A link the last line wrote: "e1" (or "cabeça"), next or prev, and where
    // it points now ("e3", "cabeça", "nulo").
    struct LinkWritten {
        std::string from;
        bool isNext = true;
        std::string to;
    };
    // The links the last line wrote, each once, in the order of the last
    // write of each: what a link was set to before it was set again (the
    // node's constructor linking it to itself) is not the line's work.
    std::vector<LinkWritten> linksWritten() const;
    // What became of the element named `name` (e1, e2...).
    enum class Fate {
        unknown,  // no element was ever made with that name
        live,     // held and not deleted
        deleted,  // deleted by a statement
        lost,     // nothing reached it any more and it was not deleted
    };
    Fate fate(std::string const& name) const;
    // The elements made and never deleted that nothing reaches now (neither
    // the ring from the header node nor a variable), by name, in order; those
    // already let go too.
    std::vector<std::string> unreached();
    // The links of the nodes still in memory that point at a deleted node,
    // "e1.next" ("cabeça.next" for the header node's), each with its target's
    // name.
    std::vector<std::pair<std::string, std::string>> danglingLinks() const;
    // The picture of the ring as it stands, nothing marked.
    Picture pictureNow() const { return scene(listaduplaenc::SvgOptions{}); }
    // The text drawing of the ring as it stands (what a command's drawing
    // shows after it), for a front end that shows a prepared ring.
    std::string drawing();
    // Numbers the lines from here as if the next were the first: the lines
    // run before (an exercise's preparation) are not counted.
    void countLinesFromHere() {
        linesRun_ = 0;
        orderLine_ = -1;
    }

    struct Entry;       // a command of the table, in explorer.cpp
    class Interpreter;  // the statements of C++, in statements.cpp

    // What one of the list's operations gave a statement.
    struct Outcome {
        node* element = nullptr;  // what remover, removerinfo, pop or GetNth gave
        long long number = 0;     // what inserir, tamanho, Busca, BuscaInfo or isEmpty gave
    };

private:
    class Listener;  // what the traced library reports during a command

    // A link the command wrote: its node, which link, and where it pointed
    // before the command.
    struct Change {
        node const* from = nullptr;
        bool isNext = true;
        node const* before = nullptr;
    };

    // An element the session made and still holds, with its number: e1 is 1.
    struct Held {
        std::unique_ptr<node> element;
        std::size_t number = 0;
        std::size_t mark = 0;  // the last release pass that reached it
    };

    // Runs a line with std::cout caught; false when it was bad or refused.
    bool perform(std::string const& line);
    // Whether the line, from `start`, is a statement of C++ rather than a
    // command whose first word is `word`.
    bool isStatement(std::string const& line, std::size_t start, std::string const& word) const;
    // Runs a statement (statements.cpp); false when it was refused.
    bool statement(std::string const& line);
    // Runs one of the list's operations for a statement, `what` its C++ as
    // written: refused while the ring is broken, and when it throws.
    bool invoke(Operation call, std::string const& what, int number, std::string const& text,
                Outcome& outcome);
    // The links as the walks read them, and the verdict on the ring with the
    // deleted nodes told apart; its words, empty when sound.
    NodeLinks links() const { return NodeLinks{&tombstones_}; }
    listaduplaenc::RingVerdict judged() const;
    std::string problem(listaduplaenc::RingVerdict const& found) const;
    bool freed(node const* e) const { return !tombstones_.empty() && tombstones_.count(e) != 0; }
    Tombstone const& deletionOf(node const* e) const { return deletions_[tombstones_.at(e)]; }
    // Why the element numbered `number` is no longer held, when known.
    std::string const* goneWhy(std::size_t number) const;
    void gone(std::size_t number, std::string why) { gone_.emplace_back(number, std::move(why)); }
    // "e2, apagado na linha 3 (delete p;)".
    std::string freedText(node const* e) const;
    // The line being run, as messages name it: its number in the script, or
    // its place among the lines run.
    int lineNow() const { return lineNumber_ > 0 ? lineNumber_ : linesRun_; }
    // Marks every held node reachable from the header node's ring and from
    // the variables (and, with `taken`, from what the last command took out),
    // following the links of live nodes only, or with `throughFreed` those of
    // deleted nodes too (what a walk of the raw links could still read);
    // returns the pass's number.
    std::size_t markReachable(bool taken, bool throughFreed = false);
    // Draws each link to a deleted node to it, apart, and none of its own.
    void drawFreed(Picture& drawn, listaduplaenc::SvgOptions const& shown) const;
    // Whether every node the session holds is on the ring the walk along
    // next meets: then nothing lies apart. One walk, no table.
    bool allOnRing() const;
    // The variables that point at `e`, "p, novo", or empty.
    std::string variablesAt(node const* e) const;
    bool execute(Entry const& entry, std::vector<std::string> const& words,
                 std::string const& text);
    bool link(std::vector<std::string> const& words);
    // The element that `word` names for `ligar`: a position along next, or a
    // name (e1, e2...). False after saying why not.
    bool element(std::string const& word, std::vector<node const*> const& ring, node*& e);
    void adopt(node* e);
    // Keeps what a link can still reach, releases the rest.
    void release();
    // Notes a link the command writes, with where it pointed before.
    void record(node const* from, bool isNext, node const* before);
    // Whether the command changed a link.
    bool changed(node const* from, bool isNext) const;
    void draw();
    // The ring now, with what `shown` marks and draws apart; `novo`, when
    // given, is the element inserir is making, not yet named.
    Picture scene(listaduplaenc::SvgOptions const& shown, node const* novo = nullptr) const;
    // The ring after the command: with `taken`, the links it changed marked
    // and what it took out drawn apart.
    Picture picture(bool taken) const;
    void printInfo();
    bool fail(std::string const& message);
    // The inspection's verdict on the ring in the explorer's words, each
    // element with its name; empty when the ring is sound.
    std::string problem() const;
    // The name of an element the explorer holds ("e3"), or empty.
    std::string nameOf(node const* e) const;

    Options options_;
    ListaEnc list_;
    std::unordered_map<node const*, Held> held_;
    std::unordered_map<std::size_t, node*> named_;  // a held element by its number
    std::size_t made_ = 0;                          // elements made so far
    std::size_t passes_ = 0;                        // release passes so far
    int lineNumber_ = 0;
    bool finished_ = false;
    bool releaseDue_ = false;  // the command may have left elements unreached
    // What the line writes to standard output and to standard error.
    std::ostringstream out_;
    std::string err_;
    // What the command changed: the links written, in order, each with where
    // it pointed before; whether the list had a header node before; the
    // element inserir made.
    std::vector<Change> changes_;
    bool hadHeader_ = false;
    node const* created_ = nullptr;
    // What the last command took out of the list: the element a removal
    // handed back, the elements limpar detached, the elements ligar relinked
    // or cut loose. They are drawn apart, and kept until the next command.
    node const* removed_ = nullptr;
    std::vector<node const*> detached_;
    std::vector<node const*> relinked_;
    std::vector<Write> writes_;
    std::vector<Walk> walks_;
    // The student's own pointer variables, in the order they were declared.
    std::vector<std::pair<std::string, node*>> variables_;
    // The nodes deleted and still reached; why a name is no longer held.
    Tombstones tombstones_;
    std::vector<Tombstone> deletions_;
    std::vector<std::pair<std::size_t, std::string>> gone_;
    // What the last statement left unreached without deleting it: reported as
    // a leak, drawn once, then released.
    std::vector<node const*> leaked_;
    int linesRun_ = 0;
    // Every link the line numbered `orderLine_` (in linesRun_) wrote, in
    // order, a link written twice twice.
    std::vector<std::pair<node const*, bool>> order_;
    int orderLine_ = -1;
};

}  // namespace explorer

#endif  // LISTADUPLAENC_DRIVER_EXPLORER_H
