// The explorer's commands: each answer in plain mode, every kind of bad line
// refused with its message and the list left as it was, a broken ring
// refused and drawn, and every node released once whatever the links.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_hooks.h"
#include "allocations_seen.h"
#include "explorer.h"
#include "listaduplaenc_inspect.h"
#include "ring_check.h"

namespace {

// What one line wrote to each stream.
struct Written {
    bool ok;
    std::string out;
    std::string err;
};

// Runs lines through an explorer with both standard streams captured.
class Session {
public:
    explicit Session(explorer::Options options = plain()) : explorer_(options) {}
    static explorer::Options plain() {
        explorer::Options options;
        options.draw = false;
        return options;
    }

    Written run(std::string const& line, int number = 1) {
        std::ostringstream out;
        std::ostringstream err;
        std::streambuf* const savedOut = std::cout.rdbuf(out.rdbuf());
        std::streambuf* const savedErr = std::cerr.rdbuf(err.rdbuf());
        bool const ok = explorer_.run(line, number);
        std::cout.rdbuf(savedOut);
        std::cerr.rdbuf(savedErr);
        return {ok, out.str(), err.str()};
    }
    void runAll(std::vector<std::string> const& lines) {
        for (std::string const& line : lines) {
            Written const w = run(line);
            ASSERT_TRUE(w.ok) << line << ": " << w.err;
        }
    }
    explorer::Explorer& explorer() { return explorer_; }

private:
    explorer::Explorer explorer_;
};

TEST(ExplorerTest, AnswersEachCommandInPlainMode) {
    struct Case {
        char const* line;
        char const* out;
    };
    Case const cases[] = {
        {"inserir 10 dez", ""},
        {"inserir 20 vinte e um", ""},
        {"INSERIR 30", ""},
        {"exibirlista", "10 20 30 \n"},
        {"ExibirInfo", "dez vinte e um  \n"},
        {"tamanho", "3\n"},
        {"isempty", "nao\n"},
        {"busca 20", "sim\n"},
        {"busca 21", "nao\n"},
        {"buscainfo vinte e um", "sim\n"},
        {"buscainfo vinte", "nao\n"},
        {"getnth 1", "20 vinte e um\n"},
        {"getnth 2", "30 \n"},
        {"remover 20", "20\n"},
        {"remover 20", "nenhum\n"},
        {"removerinfo dez", "10\n"},
        {"removerinfo dez", "nenhum\n"},
        {"verificar", "anel correto\n"},
        {"pop", "30\n"},
        {"isempty", "sim\n"},
        {"  # a comment", ""},
        {"", ""},
        {"limpar", ""},
    };
    Session session;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        Written const w = session.run(c.line);
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(w.out, c.out);
        EXPECT_EQ(w.err, "");
    }
}

TEST(ExplorerTest, ABadLineGetsItsMessageAndChangesNothing) {
    struct Case {
        std::string line;
        std::string message;  // after "exploraduplaenc: linha 7: "
        std::string out;      // what the list itself printed
    };
    std::string const range = "(um inteiro de -2147483648 a 2147483647)";
    Case const cases[] = {
        {"voar 3", "comando desconhecido: 'voar' (ajuda lista os comandos)", ""},
        {"inserir", "inserir: falta a chave", ""},
        {"inserir x texto", "inserir: chave invalida: 'x' " + range, ""},
        {"inserir 2147483648 t", "inserir: chave invalida: '2147483648' " + range, ""},
        {"inserir -2147483649 t", "inserir: chave invalida: '-2147483649' " + range, ""},
        {"inserir 1x t", "inserir: chave invalida: '1x' " + range, ""},
        {"remover", "remover: falta a chave", ""},
        {"remover 1 2", "remover: a chave invalida: '1 2' " + range, ""},
        {"busca +", "busca: a chave invalida: '+' " + range, ""},
        {"tamanho 3", "tamanho nao recebe argumento", ""},
        {"pop agora", "pop nao recebe argumento", ""},
        {"getnth 3", "getnth: posicao fora da lista: 3",
         "indice maior do que o tamanho da lista\n"},
        {"ligar 0 next", "ligar: use ligar I next|prev J, com J uma posicao, cabeca ou nulo", ""},
        {"ligar 5 next 0", "ligar: '5' nao e a posicao de um elemento (0 a 2)", ""},
        {"ligar 0 lado 1", "ligar: o link e next ou prev, nao 'lado'", ""},
        {"ligar 0 next 3", "ligar: '3' nao e a posicao de um elemento (0 a 2)", ""},
        {std::string(5000, 'a'), "linha longa demais (mais de 4096 bytes)", ""},
        {std::string("inserir 4 a\0b", 13), "a linha tem um byte nulo", ""},
        {"\x1b[2Jlimpa", "comando desconhecido: '\\033[2jlimpa' (ajuda lista os comandos)", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        Session session;
        session.runAll({"inserir 1 um", "inserir 2 dois", "inserir 3 tres"});
        Written const w = session.run(c.line, 7);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.err, "exploraduplaenc: linha 7: " + c.message + "\n");
        EXPECT_EQ(w.out, c.out);
        EXPECT_EQ(KeysOf(session.explorer().list()), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(RingIsSound(session.explorer().list()));
    }
}

TEST(ExplorerTest, AnEmptyListRefusesPopAndGetnthWithTheLibrarysMessage) {
    Session session;
    Written const pop = session.run("pop", 0);
    EXPECT_FALSE(pop.ok);
    EXPECT_EQ(pop.out, "A lista esta vazia\n");
    EXPECT_EQ(pop.err, "exploraduplaenc: pop: a lista esta vazia\n") << "no line number";
    Written const nth = session.run("getnth 0", 0);
    EXPECT_FALSE(nth.ok);
    EXPECT_EQ(nth.err, "exploraduplaenc: getnth: posicao fora da lista: 0\n");
}

TEST(ExplorerTest, ABrokenRingRefusesEveryWalkButCanBeMendedOrEmptied) {
    Session session;
    session.runAll(
        {"inserir 1 um", "inserir 2 dois", "inserir 3 tres", "inserir 4 quatro", "ligar 2 prev 0"});
    std::string const problem = listaduplaenc::ringProblem(session.explorer().list());
    ASSERT_EQ(
        problem,
        "element 2 (key 3): prev is element 0 (key 1), but element 0's next is element 1 (key 2)");
    for (char const* line : {"inserir 5 cinco", "remover 3", "removerinfo um", "pop", "busca 1",
                             "buscainfo um", "getnth 0", "tamanho", "exibirlista", "exibirinfo"}) {
        SCOPED_TRACE(line);
        Written const w = session.run(line, 3);
        std::string const command = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.out, "");
        EXPECT_EQ(w.err, "exploraduplaenc: linha 3: " + command +
                             " recusado, o anel esta quebrado: " + problem + "\n");
    }
    EXPECT_EQ(session.run("verificar").out, problem + "\n");
    EXPECT_EQ(session.run("isempty").out, "nao\n");
    session.runAll({"ligar 2 prev 1"});
    EXPECT_EQ(session.run("verificar").out, "anel correto\n");
    EXPECT_EQ(session.run("exibirlista").out, "1 2 3 4 \n");
    session.runAll({"ligar 3 next nulo", "limpar", "inserir 9 nove"});
    EXPECT_EQ(session.run("exibirlista").out, "9 \n");
}

TEST(ExplorerTest, DrawsBothDirectionsTheChangedLinksAndTheUnlinkedElement) {
    explorer::Options options;
    Session session(options);
    session.runAll({"inserir 1 um", "inserir 2 dois", "inserir 3 tres"});
    EXPECT_EQ(session.run("remover 2").out,
              "2\n"
              "  cabeca -> [0]\n"
              "  next: [0] 1 \"um\" => [1] 3 \"tres\" -> [0]\n"
              "  prev: [1] 3 \"tres\" => [0] 1 \"um\" -> [1]\n"
              "  desligado: 2 \"dois\", next -> [1], prev -> [0]\n");
    EXPECT_EQ(session.run("ligar 0 next nulo").out,
              "  cabeca -> [0]\n"
              "  next: [0] 1 \"um\" => nulo\n"
              "  prev: [0] 1 \"um\" -> fora do anel (3 \"tres\")\n"
              "  anel quebrado: element 0 (key 1): next is null\n");
    session.runAll({"limpar"});
    EXPECT_EQ(session.run("inserir 7 a\x1b[2Jb\"").out,
              "  cabeca => [0]\n"
              "  next: [0] 7 \"a\\033[2Jb\\\"\" => [0]\n"
              "  prev: [0] 7 \"a\\033[2Jb\\\"\" => [0]\n")
        << "a text cannot reach the terminal's control sequences";
}

TEST(ExplorerTest, ALongRingShowsItsTwoEnds) {
    Session drawing{explorer::Options()};
    std::string const out = [&] {
        for (int key = 0; key < 39; ++key) {
            drawing.runAll({"inserir " + std::to_string(key)});
        }
        return drawing.run("inserir 39").out;
    }();
    std::string next = "  next:";
    std::string prev = "  prev:";
    for (int i = 0; i < 10; ++i) {
        next += " [" + std::to_string(i) + "] " + std::to_string(i) + " \"\" ->";
        prev += " [" + std::to_string(39 - i) + "] " + std::to_string(39 - i) + " \"\" " +
                (i == 0 ? "=>" : "->");
    }
    next += " ... (20 elementos) ...";
    prev += " ... (20 elementos) ...";
    for (int i = 30; i < 40; ++i) {
        next += " [" + std::to_string(i) + "] " + std::to_string(i) + " \"\" " +
                (i >= 38 ? "=>" : "->");
        prev += " [" + std::to_string(39 - i) + "] " + std::to_string(39 - i) + " \"\" " +
                (i == 39 ? "=>" : "->");
    }
    EXPECT_EQ(out, "  cabeca -> [0]\n" + next + " [0]\n" + prev + " [39]\n");
}

TEST(ExplorerTest, ColoursOnlyWhenAsked) {
    explorer::Options options;
    options.colour = true;
    Session session(options);
    EXPECT_NE(session.run("inserir 1 um").out.find("\x1b[1;33m=>\x1b[0m"), std::string::npos);
    Session plainDrawing{explorer::Options()};
    EXPECT_EQ(plainDrawing.run("inserir 1 um").out.find('\x1b'), std::string::npos);
}

TEST(ExplorerTest, EchoesEachLineBeforeItsOutputInScripts) {
    explorer::Options options;
    options.draw = false;
    options.echo = true;
    Session session(options);
    EXPECT_EQ(session.run("inserir 1 um").out, "> inserir 1 um\n");
    EXPECT_EQ(session.run("tamanho\r").out, "> tamanho\n1\n") << "a script written on Windows";
    EXPECT_EQ(session.run("# nota").out, "> # nota\n");
    EXPECT_EQ(session.run("# \x1b]0;titulo\x07").out, "> # \\033]0;titulo\\007\n")
        << "a script's line cannot reach the terminal's control sequences";
}

TEST(ExplorerTest, SairEndsTheSession) {
    Session session;
    EXPECT_FALSE(session.explorer().finished());
    EXPECT_FALSE(session.run("sair agora").ok);
    EXPECT_FALSE(session.explorer().finished());
    EXPECT_TRUE(session.run("SAIR").ok);
    EXPECT_TRUE(session.explorer().finished());
}

// Leaving releases every node exactly once, whatever the links were set to:
// the allocation double counts, and the sanitizers and valgrind watch.
using ExplorerAllocationTest = AllocationTest;

TEST_F(ExplorerAllocationTest, LeavingReleasesEveryNodeOnceWhateverTheLinks) {
    std::vector<std::vector<std::string>> const sessions = {
        {"inserir 1 um", "inserir 2 dois", "inserir 3 tres"},
        {"inserir 1 um", "inserir 2 dois", "pop", "remover 2"},
        {"inserir 1 um", "inserir 2 dois", "inserir 3 tres", "limpar", "inserir 4 quatro"},
        {"inserir 1 um", "inserir 2 dois", "inserir 3 tres", "ligar 2 prev 0", "ligar 0 next 0"},
        {"inserir 1 um", "inserir 2 dois", "ligar 0 next cabeca", "ligar 0 prev nulo"},
        {"inserir 1 um", "inserir 2 dois", "inserir 3 tres", "remover 2", "ligar 1 next 0",
         "ligar 0 prev 0"},
    };
    for (auto const& lines : sessions) {
        SCOPED_TRACE(lines.back());
        alloc::Scope scope;
        {
            Session session;
            session.runAll(lines);
        }
        EXPECT_EQ(scope.live(), 0);
    }
}

}  // namespace
