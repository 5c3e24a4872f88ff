// What a session's run(line) returns: the text a program writes for the line,
// the picture of the ring after it and of each write, a refused line that
// changes nothing; std::cout left as it was found; and the elements a session
// keeps, which follow what a link can still reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_hooks.h"
#include "allocations_seen.h"
#include "explorer.h"
#include "ring_check.h"

namespace {

using Arrow = listaduplaenc::listaduplaenc_detail::SvgArrow;

explorer::Options plain() {
    explorer::Options options;
    options.draw = false;
    return options;
}

explorer::Options withPictures(explorer::Options options) {
    options.pictures = true;
    return options;
}

// Runs lines that must all be taken.
void runAll(explorer::Session& session, std::vector<std::string> const& lines) {
    for (std::string const& line : lines) {
        explorer::Step const step = session.run(line, 1);
        ASSERT_TRUE(step.ok) << line << ": " << step.err;
    }
}

std::string fileText(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << path;
    return text.str();
}

// An arrow as "FROM.LINK", as data-de and data-ligacao name it.
std::string nameOf(Arrow const& arrow) {
    return arrow.de + (arrow.link == listaduplaenc::RingLink::next ? ".next" : ".prev");
}

std::set<std::string> changedArrows(explorer::Picture const& picture) {
    std::set<std::string> changed;
    for (Arrow const& arrow : picture.arrows) {
        if (arrow.changed) {
            changed.insert(nameOf(arrow));
        }
    }
    return changed;
}

std::vector<std::string> keysApart(explorer::Picture const& picture) {
    std::vector<std::string> keys;
    for (auto const& box : picture.apart) {
        keys.push_back(box.key);
    }
    return keys;
}

// The scripts of the golden sessions give, line by line, what the program
// writes for them: standard output is the steps' out one after the other,
// standard error their err.
TEST(StepTest, OutAndErrAreWhatTheProgramWritesForEachGoldenSession) {
    struct Case {
        char const* script;
        char const* out;
        char const* err;
        bool draw;
        bool steps;
    };
    Case const cases[] = {
        {"sessao", "sessao.sem-desenho", "sessao.erros", false, false},
        {"sessao", "sessao.desenho", "sessao.erros", true, false},
        {"passos", "passos.sem-desenho", "passos.erros", false, true},
        {"passos", "passos.desenho", "passos.erros", true, true},
        {"anel-de-tres", "anel-de-tres.sem-desenho", nullptr, false, false},
        {"anel-de-tres", "anel-de-tres.desenho", nullptr, true, false},
    };
    std::string const dir = LISTADUPLAENC_EXPLORER_GOLDEN "/";
    for (Case const& c : cases) {
        SCOPED_TRACE(c.out);
        explorer::Options options;
        options.draw = c.draw;
        options.echo = c.draw;  // a script, drawn: its lines echoed
        options.steps = c.steps;
        explorer::Session session(options);
        std::istringstream lines(fileText(dir + c.script + ".txt"));
        std::string out;
        std::string err;
        std::string line;
        for (int number = 1; !session.finished() && std::getline(lines, line); ++number) {
            explorer::Step const step = session.run(line, number);
            out += step.out;
            err += step.err;
            EXPECT_EQ(step.ok, step.err.empty()) << line;
        }
        EXPECT_EQ(out, fileText(dir + c.out + ".txt"));
        EXPECT_EQ(err, c.err == nullptr ? std::string() : fileText(dir + c.err + ".txt"));
    }
}

// On a ring of three that the last command changed (pop: links marked, an
// element apart), a refused line: only its echo and what the list itself
// printed, its message, the same list, and the picture of the ring as it
// stayed, with nothing marked and nothing apart.
TEST(StepTest, ARefusedLineChangesNothingAndIsDrawnAsTheRingStayed) {
    struct Case {
        char const* line;
        char const* printed;  // by the list, after the echo
        char const* message;  // after "exploraduplaenc: linha 5: "
    };
    Case const cases[] = {
        {"voar", "", "comando desconhecido: 'voar' (ajuda lista os comandos)"},
        {"remover x", "", "remover: chave inválida: 'x' (um inteiro de -2147483648 a 2147483647)"},
        {"getnth 7", "indice maior do que o tamanho da lista\n",
         "getnth: não há elemento na posição 7 (a lista tem 3 elementos)"},
        {"tamanho 1", "", "tamanho não recebe argumento"},
        {"ligar 0 next 9", "", "ligar: '9' não é a posição de um elemento (0 a 2)"},
    };
    std::vector<std::string> const before = {"inserir 0 zero", "inserir 10 dez", "inserir 20 vinte",
                                             "inserir 30 trinta", "pop"};
    explorer::Options options = withPictures(plain());
    options.echo = true;
    // The ring of three as a command that changes nothing draws it.
    explorer::Session twin(options);
    runAll(twin, before);
    std::string const unchanged = explorer::svgOf(twin.run("verificar").picture);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        explorer::Session session(options);
        runAll(session, before);
        explorer::Step const step = session.run(c.line, 5);
        EXPECT_FALSE(step.ok);
        EXPECT_TRUE(step.command);
        EXPECT_EQ(step.out, "> " + std::string(c.line) + "\n" + c.printed);
        EXPECT_EQ(step.err, "exploraduplaenc: linha 5: " + std::string(c.message) + "\n");
        EXPECT_EQ(KeysOf(session.list()), (std::vector<int>{10, 20, 30}));
        EXPECT_TRUE(RingIsSound(session.list()));
        EXPECT_TRUE(changedArrows(step.picture).empty());
        EXPECT_TRUE(step.picture.apart.empty());
        EXPECT_EQ(explorer::svgOf(step.picture), unchanged);
    }
    // A line that holds no command has no picture.
    explorer::Session session(options);
    for (char const* line : {"", "   ", "# nota"}) {
        explorer::Step const step = session.run(line);
        EXPECT_TRUE(step.ok);
        EXPECT_FALSE(step.command) << line;
        EXPECT_TRUE(step.picture.slots.empty() && step.picture.arrows.empty()) << line;
    }
}

// The picture after a command marks as changed exactly the links that the
// command wrote to a new target, and draws apart what it took out of the
// ring; positions are those after the command.
TEST(StepTest, APictureMarksExactlyTheLinksTheCommandChanged) {
    struct Case {
        std::vector<std::string> before;  // run first, on a list never filled
        char const* line;
        std::set<std::string> changed;
        std::vector<std::string> apart;  // their keys
    };
    std::vector<std::string> const three = {"inserir 10 dez", "inserir 20 vinte",
                                            "inserir 30 trinta"};
    // Forty elements, keys 0 to 39: limpar draws the first and the last ten apart.
    std::vector<std::string> forty;
    std::vector<std::string> ends;
    for (int key = 0; key < 40; ++key) {
        forty.push_back("inserir " + std::to_string(key));
        if (key < 10 || key >= 30) {
            ends.push_back(std::to_string(key));
        }
    }
    Case const cases[] = {
        {forty, "limpar", {"cabeca.next"}, ends},
        {{}, "inserir 10 dez", {"cabeca.next", "0.next", "0.prev"}, {}},
        {three, "inserir 40 quarenta", {"2.next", "0.prev", "3.next", "3.prev"}, {}},
        {three, "remover 20", {"0.next", "1.prev"}, {"20"}},
        {three, "removerinfo trinta", {"1.next", "0.prev"}, {"30"}},
        {three, "pop", {"cabeca.next", "0.prev", "1.next"}, {"10"}},
        {three, "limpar", {"cabeca.next"}, {"10", "20", "30"}},
        // Element 1 cut off: still drawn, apart, with its links.
        {three, "ligar 0 next 2", {"0.next"}, {"20"}},
        {three, "ligar 1 prev 0", {}, {}},  // the target it had
        {three, "busca 20", {}, {}},
        {three, "exibirlista", {}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        explorer::Session session(withPictures(plain()));
        runAll(session, c.before);
        explorer::Step const step = session.run(c.line);
        ASSERT_TRUE(step.ok) << step.err;
        EXPECT_EQ(changedArrows(step.picture), c.changed);
        EXPECT_EQ(keysApart(step.picture), c.apart);
        // Every link of the ring is drawn, classified by the inspection.
        std::size_t const count = KeysOf(session.list()).size();
        if (c.line != std::string("ligar 0 next 2")) {
            EXPECT_EQ(step.picture.slots.size(), count);
            EXPECT_TRUE(RingIsSound(session.list()));
        }
    }
    explorer::Session without(plain());
    EXPECT_TRUE(without.run("inserir 1 um").picture.arrows.empty()) << "only when asked";
}

// With passos and frames, one picture for each write, after it: the written
// link, and it alone, marked; the node inserir makes drawn apart until the
// ring reaches it.
TEST(StepTest, EachWriteHasAPictureWithItsLinkMarked) {
    struct Expected {
        char const* step;
        char const* arrow;
        std::size_t apart;
    };
    Expected const expected[] = {
        {"passo 1: novo.next: nulo -> novo", "a0.next", 1},
        {"passo 2: novo.prev: nulo -> novo", "a0.prev", 1},
        {"passo 3: novo.prev: novo -> e3", "a0.prev", 1},
        {"passo 4: novo.next: novo -> e1", "a0.next", 1},
        {"passo 5: e3.next: e1 -> novo", "2.next", 0},
        {"passo 6: e1.prev: e3 -> novo", "0.prev", 0},
    };
    explorer::Options options = plain();
    options.steps = true;
    options.frames = true;
    explorer::Session session(options);
    runAll(session, {"inserir 10 dez", "inserir 20 vinte", "inserir 30 trinta"});
    explorer::Step const step = session.run("inserir 40 quarenta");
    ASSERT_EQ(step.writes.size(), std::size(expected));
    std::string passos;
    for (std::size_t i = 0; i < step.writes.size(); ++i) {
        explorer::Write const& write = step.writes[i];
        SCOPED_TRACE(write.step);
        EXPECT_EQ(write.step, expected[i].step);
        EXPECT_NE(write.code.find("  // listaduplaenc.cpp:"), std::string::npos) << write.code;
        EXPECT_EQ(changedArrows(write.picture), std::set<std::string>{expected[i].arrow});
        EXPECT_EQ(write.picture.apart.size(), expected[i].apart);
        // Each box is titled by the name the steps use: the element being
        // made is novo until inserir ends, the others their name and position.
        if (!write.picture.apart.empty()) {
            EXPECT_EQ(write.picture.apart[0].name, "novo");
        }
        ASSERT_FALSE(write.picture.slots.empty());
        EXPECT_EQ(write.picture.slots[0].box.name, "e1 [0]");
        passos += "  " + write.step + "\n";
    }
    EXPECT_EQ(step.out, passos) << "the same steps as the text says";
    // The walk to the last element, between the new node's own links and the
    // links to it, labelled with the operation whose walk it is.
    ASSERT_EQ(step.walks.size(), 1U);
    EXPECT_EQ(step.walks[0].text,
              "compara (inserir, até o último): e1 pela frente, e2 pela frente, e3 pela frente");
    EXPECT_EQ(step.walks[0].afterWrites, 2U);
    // After the command the new element has its name; one taken out is drawn
    // apart by its name alone.
    explorer::Step const removed = session.run("remover 20");
    ASSERT_EQ(removed.walks.size(), 4U) << "the lookup, the count, the first, the search";
    std::vector<std::string> walks;
    for (explorer::Walk const& walk : removed.walks) {
        walks.push_back(walk.text.substr(0, walk.text.find(':')));
        EXPECT_EQ(walk.afterWrites, 0U);
    }
    EXPECT_EQ(walks, (std::vector<std::string>{
                         "compara (Busca, pelas duas pontas)", "compara (tamanho, contando)",
                         "compara (remover, o primeiro)", "compara (remover, pelas duas pontas)"}));
    // The frame between remover's two writes is the half-done ring, and says
    // so; the last write closes the ring.
    ASSERT_EQ(removed.writes.size(), 2U);
    EXPECT_EQ(removed.writes[0].picture.verdict.rfind("anel meio feito", 0), 0U)
        << removed.writes[0].picture.verdict;
    EXPECT_EQ(removed.writes[1].picture.verdict, "");
    // pop walks to the last element as inserir does, and remover of the first
    // element does it inside pop: the walk is pop's, not inserir's.
    for (char const* line : {"pop", "remover 30"}) {
        SCOPED_TRACE(line);
        session.run("inserir 50 cinquenta");
        explorer::Step const taken = session.run(line);
        ASSERT_FALSE(taken.walks.empty());
        EXPECT_EQ(taken.walks.back().text.substr(0, taken.walks.back().text.find(':')),
                  "compara (pop, até o último)");
    }
    options.frames = false;
    explorer::Session textOnly(options);
    EXPECT_TRUE(textOnly.run("inserir 1 um").writes.empty());
}

// The list prints to std::cout, and its operations throw on a bad position or
// an empty list: the session catches the prints, and std::cout keeps the
// buffer and the state it had, a failed stream staying failed.
TEST(StepTest, TheListsOwnPrintsAreCaughtAndStdCoutIsLeftAsItWas) {
    struct Case {
        char const* line;
        char const* out;
        bool ok;
    };
    Case const cases[] = {
        {"exibirlista", "1 2 \n", true},
        {"exibirinfo", "um dois \n", true},
        {"getnth 2", "indice maior do que o tamanho da lista\n", false},  // OutOfBounds
        {"limpar", "", true},
        {"pop", "A lista esta vazia\n", false},  // ListUnderflow
    };
    std::ostringstream mine;
    struct Restore {
        std::streambuf* saved;
        ~Restore() {
            std::cout.rdbuf(saved);
            std::cout.clear();
        }
    } const restore{std::cout.rdbuf(mine.rdbuf())};
    explorer::Session session(plain());
    runAll(session, {"inserir 1 um", "inserir 2 dois"});
    for (std::ios_base::iostate const state : {std::ios_base::goodbit, std::ios_base::failbit}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(c.line);
            std::cout.clear(state);
            explorer::Step const step = session.run(c.line);
            EXPECT_EQ(step.ok, c.ok);
            EXPECT_EQ(step.out, c.out);
            EXPECT_EQ(std::cout.rdbuf(), mine.rdbuf());
            EXPECT_EQ(std::cout.rdstate(), state);
        }
        runAll(session, {"inserir 1 um", "inserir 2 dois"});
    }
    EXPECT_EQ(mine.str(), "") << "nothing reached std::cout";
}

// An element that no link reaches and that the last command did not take out
// is released: `ligar` says so by its name, and the name is never given again.
TEST(SessionMemoryTest, AnElementNoLinkReachesIsReleasedAndItsNameNeverComesBack) {
    explorer::Session session{explorer::Options()};
    runAll(session, {"inserir 1 um", "inserir 2 dois", "pop"});
    EXPECT_EQ(session.elementsHeld(), 2U) << "e1, popped, is kept until the next command";
    runAll(session, {"ligar e1 next e1"});
    EXPECT_EQ(session.elementsHeld(), 2U) << "and kept while the last command relinked it";
    runAll(session, {"tamanho"});
    EXPECT_EQ(session.elementsHeld(), 1U);
    explorer::Step const released = session.run("ligar e1 prev e1", 4);
    EXPECT_FALSE(released.ok);
    EXPECT_EQ(released.err,
              "exploraduplaenc: linha 4: ligar: e1 foi liberado: nenhum link chegava mais a ele\n");
    EXPECT_EQ(session.run("ligar e9 next e2", 4).err,
              "exploraduplaenc: linha 4: ligar: 'e9' não é o nome de um elemento (e1 a e2)\n");
    EXPECT_NE(session.run("inserir 3 tres").out.find("e3 [1] 3 \"tres\""), std::string::npos);
    // e3 cut loose by ligar: no link reaches it, but ligar took it out, so it
    // stays for one command, and can be linked back in that one.
    runAll(session, {"ligar 0 next 0", "ligar 0 prev 0"});
    EXPECT_EQ(session.elementsHeld(), 2U);
    runAll(session, {"ligar e3 next e2"});
    runAll(session, {"verificar"});
    EXPECT_EQ(session.elementsHeld(), 1U) << "e3 points at e2, but nothing points at e3";
    EXPECT_EQ(KeysOf(session.list()), (std::vector<int>{2}));
    EXPECT_TRUE(RingIsSound(session.list()));
}

using SessionAllocationTest = AllocationTest;

// Alternating inserir and pop, drawn as the program draws a script: the list
// never holds more than one element, and neither does the session. What the
// session holds does not grow with the elements made (each is released during
// the session, once the command after its pop has run), and leaving releases
// the rest: every allocation released once, none left.
TEST_F(SessionAllocationTest, ACommandKeepsOnlyWhatALinkCanStillReach) {
    constexpr int kRounds = 10000;
    explorer::Options options;
    options.echo = true;
    alloc::Scope scope;
    {
        explorer::Session session(options);
        long liveEarly = 0;
        for (int i = 0; i < kRounds; ++i) {
            explorer::Step const inserted = session.run("inserir " + std::to_string(i) + " x");
            ASSERT_TRUE(inserted.ok) << inserted.err;
            ASSERT_LE(session.elementsHeld(), 1U) << "after inserir " << i;
            ASSERT_TRUE(session.run("pop").ok);
            ASSERT_EQ(session.elementsHeld(), 1U) << "after pop " << i;
            if (i == 100) {
                liveEarly = scope.live();
            }
        }
        EXPECT_LE(scope.live(), liveEarly) << "what the session holds grew with the rounds";
        // The last one popped is still held, under its name.
        explorer::Step const named =
            session.run("ligar e" + std::to_string(kRounds) + " next nulo");
        EXPECT_TRUE(named.ok) << named.err;
        EXPECT_FALSE(session.run("ligar e" + std::to_string(kRounds - 1) + " next nulo").ok);
    }
    EXPECT_EQ(scope.live(), 0);
}

}  // namespace
