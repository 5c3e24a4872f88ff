// The explorer's commands: each answer in plain mode, every kind of bad line
// refused with its message and the list left as it was, a broken ring
// refused and drawn, and every node released once whatever the links.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "alloc_hooks.h"
#include "allocations_seen.h"
#include "explorer.h"
#include "listaduplaenc_inspect.h"
#include "ring_check.h"

namespace {

// What one line did: whether it was taken, what it wrote to each stream.
using Written = explorer::Step;

// A session in plain mode unless told otherwise, its lines numbered 1.
class Session : public explorer::Session {
public:
    // Drawing is off by default, so most tests compare just the command's own answer. A test that
    // wants the drawing passes `explorer::Options()`, whose default draws after each accepted
    // command.
    explicit Session(explorer::Options options = plain()) : explorer::Session(options) {}
    // Static because the constructor's default argument calls it before any object exists. Tests
    // that need one more option, such as `typed` or `echo`, start from this value and change that
    // field.
    static explorer::Options plain() {
        explorer::Options options;
        options.draw = false;
        return options;
    }

    // Hides the base `run` so that a test may leave the number out; messages then begin with
    // "linha 1". Passing 0 stands for a line with no number, and the message drops the "linha N"
    // part.
    Written run(std::string const& line, int number = 1) {
        return explorer::Session::run(line, number);
    }
    // Setup lines that must succeed. A failed ASSERT returns from this helper alone: the test is
    // marked failed, the remaining setup lines are skipped, and the caller carries on with its
    // next statement. ASSERT also needs a function returning void, so this cannot return the last
    // result.
    void runAll(std::vector<std::string> const& lines) {
        for (std::string const& line : lines) {
            Written const w = run(line);
            ASSERT_TRUE(w.ok) << line << ": " << w.err;
        }
    }
};

// One session runs the whole table, so each row depends on the rows above it. Adding, moving or
// dropping a row that changes the list alters the answers expected further down.
TEST(ExplorerTest, AnswersEachCommandInPlainMode) {
    struct Case {
        char const* line;
        char const* out;
    };
    // After three insertions the list is 10, 20, 30, the last with an empty text, which is why
    // `getnth 2` answers "30 " with a trailing blank. `remover 20` and `removerinfo dez` leave 30
    // alone; `pop` takes it, so the second `isempty` says "sim". The repeated removals show that a
    // missing key or text is an accepted command answering "nenhum", not an error.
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

// Unlike the table of accepted commands, every row gets its own session of three elements, so rows
// are independent and can be reordered freely.
TEST(ExplorerTest, ABadLineGetsItsMessageAndChangesNothing) {
    // The fields are `std::string` and not `char const*` because one line holds a null byte, where
    // a C string would end.
    struct Case {
        std::string line;
        std::string message;  // after "exploraduplaenc: linha 7: "
        std::string out;      // what the list itself printed
    };
    // The bounds of a 32-bit int. The rows with 2147483648 and -2147483649 lie one past each end,
    // so they test that overflow is refused rather than wrapped or clipped.
    std::string const range = "(um inteiro de -2147483648 a 2147483647)";
    // In the null byte row the length 13 is given by hand: 11 characters up to the `a`, the null,
    // then `b`. In the last row the command is shown in lower case, so `2J` comes back as `2j`,
    // with its escape byte written as \033. `getnth 3` is the one row with output, since the list
    // prints its own complaint before the explorer adds its message.
    Case const cases[] = {
        {"voar 3", "comando desconhecido: 'voar' (ajuda lista os comandos)", ""},
        {"inserir", "inserir: falta a chave", ""},
        {"inserir x texto", "inserir: chave inválida: 'x' " + range, ""},
        {"inserir 2147483648 t", "inserir: chave inválida: '2147483648' " + range, ""},
        {"inserir -2147483649 t", "inserir: chave inválida: '-2147483649' " + range, ""},
        {"inserir 1x t", "inserir: chave inválida: '1x' " + range, ""},
        {"remover", "remover: falta a chave", ""},
        {"remover 1 2", "remover: chave inválida: '1 2' " + range, ""},
        {"busca +", "busca: chave inválida: '+' " + range, ""},
        {"tamanho 3", "tamanho não recebe argumento", ""},
        {"pop agora", "pop não recebe argumento", ""},
        {"getnth 3", "getnth: não há elemento na posição 3 (a lista tem 3 elementos)",
         "indice maior do que o tamanho da lista\n"},
        {"ligar 0 next",
         "ligar: use ligar I next|prev J, com I e J posições ou nomes (e1, e2...), J também "
         "cabeça ou nulo",
         ""},
        {"ligar 5 next 0", "ligar: '5' não é a posição de um elemento (0 a 2)", ""},
        {"ligar 0 lado 1", "ligar: o link é next ou prev, não 'lado'", ""},
        {"ligar 0 next 3", "ligar: '3' não é a posição de um elemento (0 a 2)", ""},
        {std::string(5000, 'a'), "linha longa demais: 5000 bytes, mais de 4096", ""},
        {std::string("inserir 4 a\0b", 13), "a linha tem um byte nulo", ""},
        {"getnth -1", "getnth: a posição deve ser 0 ou mais, não -1", ""},
        {"getnth 1 2", "getnth: posição inválida: '1 2' " + range, ""},
        {"getnth", "getnth: falta a posição", ""},
        {"ajuda x", "ajuda: comando desconhecido: 'x' (ajuda lista os comandos)", ""},
        {"help inserir remover", "ajuda: use ajuda, ou ajuda COMANDO", ""},
        {"sair agora", "sair não recebe argumento", ""},
        {"ligar e9 next 0", "ligar: 'e9' não é o nome de um elemento (e1 a e3)", ""},
        {"ligar 0 next e0", "ligar: 'e0' não é o nome de um elemento (e1 a e3)", ""},
        {"ligar ex next 0", "ligar: 'ex' não é o nome de um elemento (e1 a e3)", ""},
        {"\x1b[2Jlimpa", "comando desconhecido: '\\033[2jlimpa' (ajuda lista os comandos)", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        Session session;
        session.runAll({"inserir 1 um", "inserir 2 dois", "inserir 3 tres"});
        // The 7 differs from the default of 1, so the prefix checked below proves that the number
        // passed in is the one reported.
        Written const w = session.run(c.line, 7);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.err, "exploraduplaenc: linha 7: " + c.message + "\n");
        EXPECT_EQ(w.out, c.out);
        // The order and number of keys must survive the refusal, and the ring check below adds the
        // links in both directions, which matters for the `ligar` rows that were about to write
        // one.
        EXPECT_EQ(KeysOf(session.list()), (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(RingIsSound(session.list()));
    }
}

// A command name one or two letters off (a letter changed, added, dropped,
// or two swapped) names the command meant; a word near none, or too short to
// tell, points at ajuda.
TEST(ExplorerTest, AnUnknownCommandNamesTheCommandItIsATypoOf) {
    struct Case {
        char const* line;
        char const* ending;
    };
    // Each kind of slip has a row: `insrir` lacks a letter, `inserirr` has one too many, and
    // `remvoer`, `ppo` and `sari` swap two neighbours. `removerinf` is near `removerinfo` and must
    // not be drawn to the shorter `remover`. `inventar` begins like `inserir` but is too far from
    // it to be suggested.
    Case const cases[] = {
        {"insrir 30 trinta", "'insrir' (você quis dizer inserir?)"},
        {"INSERIRR 30 trinta", "'inserirr' (você quis dizer inserir?)"},
        {"remvoer 30", "'remvoer' (você quis dizer remover?)"},
        {"removerinf dez", "'removerinf' (você quis dizer removerinfo?)"},
        {"tamnho", "'tamnho' (você quis dizer tamanho?)"},
        {"ppo", "'ppo' (você quis dizer pop?)"},
        {"getnht 0", "'getnht' (você quis dizer getnth?)"},
        {"sari", "'sari' (você quis dizer sair?)"},
        {"xyz", "'xyz' (ajuda lista os comandos)"},
        {"x", "'x' (ajuda lista os comandos)"},
        {"inventar 3", "'inventar' (ajuda lista os comandos)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        Session session;
        Written const w = session.run(c.line);
        EXPECT_FALSE(w.ok);
        // The `std::string` around the first literal is needed: `+` cannot join two C strings, and
        // `c.ending` is one.
        EXPECT_EQ(w.err, std::string("exploraduplaenc: linha 1: comando desconhecido: ") +
                             c.ending + "\n");
        // The suggestion is just text. Even `insrir 30 trinta`, whose meaning is plain, must not
        // insert anything.
        EXPECT_TRUE(session.list().head == nullptr);
    }
    // The argument of `ajuda` gets the same suggestion as a command does, with "ajuda: " in front.
    // The temporary session lasts until the end of the full expression, long enough for `err` to
    // be read.
    EXPECT_EQ(Session().run("ajuda remvoer").err,
              "exploraduplaenc: linha 1: ajuda: comando desconhecido: 'remvoer' (você quis dizer "
              "remover?)\n");
}

TEST(ExplorerTest, ARefusedLineWritesNothingButItsMessageEvenWhenDrawing) {
    // These lines fail at different stages: an unknown name, an extra argument, a missing key, a
    // position out of range. None may leave half an answer or a drawing behind. `getnth -2` is
    // refused before the list is asked, so not even the list's own message appears.
    for (char const* line : {"ajuda x", "? a b", "sair agora", "tamanho 1", "remover", "voar",
                             "ligar 0 next 7", "getnth -2"}) {
        SCOPED_TRACE(line);
        // The braces matter: with parentheses, `Session session(explorer::Options())` would
        // declare a function instead of an object.
        Session session{explorer::Options()};
        session.runAll({"inserir 1 um"});
        Written const w = session.run(line);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.out, "");
        // `rfind` with position 0 can match just at the start, so this tests for a prefix without
        // searching the rest of the text.
        EXPECT_EQ(w.err.rfind("exploraduplaenc: linha 1: ", 0), 0U) << w.err;
        // Guards the `sair agora` row: a refused `sair` must leave the session open.
        EXPECT_FALSE(session.finished());
    }
}

TEST(ExplorerTest, BlanksSeparateWordsHoweverManyAndNeverBelongToATextsEnds) {
    struct Case {
        char const* line;
        char const* out;
    };
    // The rows share one session. Blanks inside a text are kept, those around it are dropped:
    // `seis e meio` loses its leading tabs and trailing blanks. `exibirinfo` writes a blank after
    // each text, so the empty text of 7 gives the second blank before the line feed.
    Case const cases[] = {
        {"inserir  5 cinco", ""},
        {"inserir\t6\t\tseis e meio  ", ""},
        {"  inserir 7", ""},
        {"exibirlista", "5 6 7 \n"},
        {"exibirinfo", "cinco seis e meio  \n"},
        {"buscainfo   seis e meio", "sim\n"},
        {"busca  6 ", "sim\n"},
        {"getnth\t1", "6 seis e meio\n"},
        {"remover  6", "6\n"},
        {"removerinfo  cinco ", "5\n"},
        {"tamanho   ", "1\n"},
    };
    Session session;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        Written const w = session.run(c.line);
        EXPECT_TRUE(w.ok) << w.err;
        EXPECT_EQ(w.out, c.out);
        EXPECT_TRUE(RingIsSound(session.list()));
    }
    // Key 7 is what remains, and its text is the empty string. The expected vector therefore holds
    // one empty text and is not itself empty.
    EXPECT_EQ(InfosOf(session.list()), (std::vector<std::string>{""}));
}

// The help's list of commands: the first word of each line that starts with
// two blanks.
std::vector<std::string> CommandsListed(std::string const& help) {
    std::vector<std::string> names;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        // Matches at the start of the line or not at all, so lines of prose in the help are passed
        // over.
        if (line.rfind("  ", 0) == 0) {
            // The search starts at 2 to skip the indent. For "  pop  text" it finds the blank at 5
            // and takes 5 - 2 = 3 characters, "pop". With no blank after the name, `find` gives
            // `npos`, the count becomes huge, and `substr` stops at the end of the line.
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return names;
}

// The list of commands is read from the help itself, then each name is asked for in turn, so a new
// command is covered here as soon as the help lists it. Its page must start with the name and have
// an "escreve" and an "exemplo" line.
TEST(ExplorerTest, AjudaListsEveryCommandAndExplainsEachWithAnExampleThatRuns) {
    Session session;
    Written const help = session.run("ajuda");
    ASSERT_TRUE(help.ok);
    EXPECT_EQ(session.run("help").out, help.out);
    EXPECT_EQ(session.run("?").out, help.out);
    EXPECT_EQ(session.run("AJUDA").out, help.out);
    std::vector<std::string> const names = CommandsListed(help.out);
    // Without this count the loop below would pass on an empty list, for instance if the help's
    // indent changed. Adding a command to the help means raising the number.
    EXPECT_EQ(names.size(), 17U) << help.out;
    for (std::string const& name : names) {
        SCOPED_TRACE(name);
        Written const one = session.run("ajuda " + name);
        ASSERT_TRUE(one.ok) << one.err;
        EXPECT_EQ(one.out.rfind(name, 0), 0U) << one.out;
        EXPECT_NE(one.out.find("\n  escreve: "), std::string::npos) << one.out;
        std::size_t const example = one.out.find("\n  exemplo: ");
        ASSERT_NE(example, std::string::npos) << one.out;
        // The marker "\n  exemplo: " is 12 characters long: a line feed, two blanks, eight for the
        // word with its colon, and a blank. The search for the end starts at `example + 1` to step
        // over the line feed that begins the marker.
        std::string const line =
            one.out.substr(example + 12, one.out.find('\n', example + 1) - example - 12);
        // The example runs as it is written, on a list of three.
        Session tried;
        tried.runAll({"inserir 10 dez", "inserir 20 vinte", "inserir 30 trinta"});
        Written const ran = tried.run(line);
        EXPECT_TRUE(ran.ok) << line << ": " << ran.err;
        // ligar's example breaks the ring on purpose.
        EXPECT_EQ(RingIsSound(tried.list()), name != "ligar");
    }
    // `help` is another name for `ajuda`, so asking about either gives the same page.
    EXPECT_EQ(session.run("ajuda help").out, session.run("ajuda ajuda").out);
    // The other names for `sair`, and `sair` itself with a capital. Each needs a session of its
    // own because the command ends it.
    for (char const* leave : {"exit", "quit", "Sair"}) {
        Session other;
        EXPECT_TRUE(other.run(leave).ok);
        EXPECT_TRUE(other.finished()) << leave;
    }
}

TEST(ExplorerTest, ATypedControlCharacterIsRefusedAndNeverBecomesData) {
    // `typed` marks lines that come from a keyboard, where an escape sequence is a stray key
    // press. The `script` session further down leaves it unset and accepts the same bytes as data.
    explorer::Options typed = Session::plain();
    typed.typed = true;
    Session session(typed);
    session.runAll({"inserir 1 um"});
    // The left arrow's escape sequence, and an up arrow alone on the line.
    for (char const* line : {"inserir 2 do\x1b[Dis", "\x1b[A", "inserir 3 a\x7f"}) {
        SCOPED_TRACE(line);
        Written const w = session.run(line, 0);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.out, "");
        EXPECT_NE(w.err.find("a linha tem um caractere de controle"), std::string::npos) << w.err;
        // The message quotes the line, so the raw escape byte must not pass through it to the
        // terminal.
        EXPECT_EQ(w.err.find('\x1b'), std::string::npos) << "the message shows it escaped";
    }
    // Two of the refused lines were insertions of keys 2 and 3; neither may have reached the list,
    // in whole or cut short.
    EXPECT_EQ(KeysOf(session.list()), (std::vector<int>{1}));
    EXPECT_TRUE(session.run("inserir 4 tab\there").ok) << "a tab is a blank, not a control";
    Session script;
    EXPECT_TRUE(script.run("inserir 2 do\x1b[Dis").ok) << "a script's bytes are its own";
}

TEST(ExplorerTest, AnOverlongLineIsEchoedByItsStartOnly) {
    explorer::Options options = Session::plain();
    options.echo = true;
    Session session(options);
    // "inserir 1 " is 10 bytes, so the line is 5010 bytes long and goes over the limit of 4096.
    Written const w = session.run("inserir 1 " + std::string(5000, 'a'));
    EXPECT_FALSE(w.ok);
    // The echo keeps the first 60 bytes: the 10 of the command and 50 of the text. The full size
    // in brackets tells the reader that the rest was left out.
    EXPECT_EQ(w.out, "> inserir 1 " + std::string(50, 'a') + "... (5010 bytes)\n");
    // A cut never splits a character: the echo is whole characters.
    std::string accented(59, 'x');
    // Each turn adds two bytes, so the line holds 59 + 5000 = 5059. Byte 60 is the first half of
    // an é, and the echo must stop at 59 rather than keep that half.
    for (int i = 0; i < 2500; ++i) {
        accented += "\xc3\xa9";  // é
    }
    Written const accents = session.run(accented);
    EXPECT_EQ(accents.out, "> " + std::string(59, 'x') + "... (5059 bytes)\n") << accents.out;
}

TEST(ExplorerTest, AnElementKeepsItsNameAndCanBeLinkedBackByIt) {
    Session session{explorer::Options()};
    session.runAll({"inserir 1 um", "inserir 2 dois", "inserir 3 tres"});
    // Cut element 1 (e2) off: along next, 0 then 2; e2 is only named now.
    std::string const cut = session.run("ligar 0 next 2").out;
    // `=>` marks a link the command changed and `->` one it left alone. Positions are counted
    // along next, so e3 moves from 2 to 1 once e2 is skipped, while its name stays. The prev line
    // starts from the head's prev, e3, whose own prev is still e2, and stops there because e2 is
    // no longer on the ring.
    EXPECT_EQ(cut,
              "  cabeça -> e1 [0]\n"
              "  next: e1 [0] 1 \"um\" => e3 [1] 3 \"tres\" -> e1 [0]\n"
              "  prev: e3 [1] 3 \"tres\" -> fora do anel (e2 2 \"dois\")\n"
              "  anel quebrado: elemento 0 (e1, chave 1): o next é o elemento 1 (e3, chave 3), "
              "mas o prev do elemento 1 é um nó fora do anel\n");
    // The first line restores the lost link; the second writes a link that already holds and shows
    // that names and link words ignore case. The last two send e3's prev to the head and back to
    // e2, which leaves the ring as it was at the start.
    session.runAll(
        {"ligar 0 next e2", "ligar E2 NEXT e3", "ligar e3 prev cabeça", "ligar e3 prev e2"});
    EXPECT_TRUE(RingIsSound(session.list()));
    EXPECT_EQ(KeysOf(session.list()), (std::vector<int>{1, 2, 3}));
    // An element out of the list: its change is shown, named.
    session.runAll({"pop"});
    // `pop` took e1, so e2 is now position 0, yet e1 still answers to its name. The list's own
    // links have plain arrows: the one changed link belongs to an element outside it and gets a
    // line of its own.
    EXPECT_EQ(session.run("ligar e1 next e1").out,
              "  cabeça -> e2 [0]\n"
              "  next: e2 [0] 2 \"dois\" -> e3 [1] 3 \"tres\" -> e2 [0]\n"
              "  prev: e3 [1] 3 \"tres\" -> e2 [0] 2 \"dois\" -> e3 [1]\n"
              "  fora do anel: e1 1 \"um\", next => ele mesmo, prev -> e3 [1]\n");
    session.runAll({"limpar"});
    // Position 0 means nothing on an empty list, so the message says the list is empty instead of
    // giving a range of positions.
    Written const empty = session.run("ligar 0 next 1");
    EXPECT_EQ(empty.err,
              "exploraduplaenc: linha 1: ligar: '0' não é a posição de um elemento "
              "(a lista está vazia)\n");
    EXPECT_TRUE(session.run("ligar e2 prev e2").ok) << "names still work on an empty list";
    // e1, out of the list since pop and relinked before limpar, is reached by
    // no link any more: released, and said so.
    Written const released = session.run("ligar e1 prev e1");
    EXPECT_FALSE(released.ok);
    EXPECT_EQ(released.err,
              "exploraduplaenc: linha 1: ligar: e1 foi liberado: nenhum link chegava mais a ele\n");
    // A session in which nothing was inserted has no names at all, which gets different wording
    // from a name outside the known range.
    Written const none = Session().run("ligar e1 next e1");
    EXPECT_EQ(none.err,
              "exploraduplaenc: linha 1: ligar: 'e1' não é o nome de um elemento "
              "(nenhum foi feito ainda)\n");
}

TEST(ExplorerTest, AChangedPrevThatThePrevLineDoesNotReachIsShownApart) {
    Session session{explorer::Options()};
    // After `remover 20` the ring is e1, e3. The two `ligar` lines put e2 back along next, after
    // e3 and before e1, but e1's prev still names e3, and e2's prev still names e1 from before its
    // removal.
    session.runAll({"inserir 10 a", "inserir 20 b", "inserir 30 c", "remover 20", "ligar 1 next e2",
                    "ligar e2 next 0"});
    // Along next: e1, e3, e2. The walk along prev from element 0's prev (e3)
    // runs e3, e1 and stops there: e2's own prev is on no line.
    std::string const out = session.run("ligar e2 prev 1").out;
    EXPECT_NE(out.find("\n  também mudou: e2 [2] 20 \"b\", prev => e3 [1]\n"), std::string::npos)
        << out;
    // `verificar` changes no link, so the extra line must go away even though e2 is still missing
    // from the prev walk.
    EXPECT_EQ(session.run("verificar").out.find("também"), std::string::npos)
        << "only when the command changed it";
}

TEST(ExplorerTest, LimparShowsTheDetachedElementsApartAndASelfLinkAsItself) {
    Session session{explorer::Options()};
    session.runAll({"inserir 1 um", "inserir 2 dois", "inserir 3 tres"});
    // The detached elements keep the links they had, forming the old ring among themselves: e3's
    // next is still e1. The drawing therefore lists each one with both links instead of walking
    // them.
    EXPECT_EQ(session.run("limpar").out,
              "  cabeça => nulo (lista vazia)\n"
              "  limpar desligou 3 elementos: não estão mais na lista, e ela não os libera\n"
              "    e1 1 \"um\", next -> e2, prev -> e3\n"
              "    e2 2 \"dois\", next -> e3, prev -> e1\n"
              "    e3 3 \"tres\", next -> e1, prev -> e2\n");
    EXPECT_EQ(session.run("tamanho").out, "0\n  cabeça -> nulo (lista vazia)\n")
        << "shown once, after limpar";
    // A list of one checks two things: the sentence turns singular, and a link from an element to
    // itself reads "ele mesmo". The name is e4 because numbering goes on after `limpar`.
    session.runAll({"inserir 4 quatro"});
    EXPECT_EQ(session.run("limpar").out,
              "  cabeça => nulo (lista vazia)\n"
              "  limpar desligou 1 elemento: não está mais na lista, e ela não o libera\n"
              "    e4 4 \"quatro\", next -> ele mesmo, prev -> ele mesmo\n");
    session.runAll({"inserir 5 cinco"});
    // Popping the last element empties the list too, but it is reported as one unlinked element,
    // without the sentence that `limpar` writes.
    EXPECT_EQ(session.run("pop").out,
              "5\n"
              "  cabeça => nulo (lista vazia)\n"
              "  desligado: e5 5 \"cinco\", next -> ele mesmo, prev -> ele mesmo\n");
}

TEST(ExplorerTest, AnEmptyListRefusesPopAndGetnthWithTheLibrarysMessage) {
    Session session;
    // The 0 stands for a line without a number. The two streams stay apart: the library's text,
    // without accents, goes to `out`, and the explorer's own message to `err`.
    Written const pop = session.run("pop", 0);
    EXPECT_FALSE(pop.ok);
    EXPECT_EQ(pop.out, "A lista esta vazia\n");
    EXPECT_EQ(pop.err, "exploraduplaenc: pop: a lista está vazia\n") << "no line number";
    Written const nth = session.run("getnth 0", 0);
    EXPECT_FALSE(nth.ok);
    EXPECT_EQ(nth.err,
              "exploraduplaenc: getnth: não há elemento na posição 0 (a lista tem 0 elementos)\n");
}

TEST(ExplorerTest, ABrokenRingRefusesEveryWalkButCanBeMendedOrEmptied) {
    Session session;
    // Only e3's prev is wrong. Along next the ring is still whole, so a check that followed next
    // alone would miss it.
    session.runAll(
        {"inserir 1 um", "inserir 2 dois", "inserir 3 tres", "inserir 4 quatro", "ligar 2 prev 0"});
    // The explorer speaks Portuguese: the inspection's verdict in its words,
    // each element with its name beside its position.
    std::string const problem =
        "elemento 2 (e3, chave 3): o prev é o elemento 0 (e1, chave 1), mas o next do elemento 0 "
        "é o elemento 1 (e2, chave 2)";
    // Every command here would walk or change the list. They are run one after another in the same
    // broken session, which works because a refused command leaves it untouched.
    for (char const* line : {"inserir 5 cinco", "remover 3", "removerinfo um", "pop", "busca 1",
                             "buscainfo um", "getnth 0", "tamanho", "exibirlista", "exibirinfo"}) {
        SCOPED_TRACE(line);
        Written const w = session.run(line, 3);
        // Takes the first word. `pop` and `tamanho` have no blank, so `find` gives `npos` and
        // `substr` returns the whole line.
        std::string const command = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.out, "");
        // `busca` and `buscainfo` are feminine in Portuguese and take "recusada"; the others take
        // "recusado".
        EXPECT_EQ(w.err, "exploraduplaenc: linha 3: " + command +
                             (command.rfind("busca", 0) == 0 ? " recusada" : " recusado") +
                             ", o anel está quebrado: " + problem + "\n");
    }
    // `verificar` reports the same fault as an answer on `out`, where the refused commands put it
    // on `err`. `isempty` also still answers.
    EXPECT_EQ(session.run("verificar").out, problem + "\n");
    EXPECT_EQ(session.run("isempty").out, "nao\n");
    session.runAll({"ligar 2 prev 1"});
    EXPECT_EQ(session.run("verificar").out, "anel correto\n");
    EXPECT_EQ(session.run("exibirlista").out, "1 2 3 4 \n");
    // Breaks the ring again, this time with a null next, to show the other way out: `limpar` is
    // accepted on a broken ring, and the list works again from empty.
    session.runAll({"ligar 3 next nulo", "limpar", "inserir 9 nove"});
    EXPECT_EQ(session.run("exibirlista").out, "9 \n");
}

TEST(ExplorerTest, DrawsBothDirectionsTheChangedLinksAndTheUnlinkedElement) {
    explorer::Options options;
    Session session(options);
    session.runAll({"inserir 1 um", "inserir 2 dois", "inserir 3 tres"});
    // The command's own answer comes first, then the drawing. Removing e2 changes two links, e1's
    // next and e3's prev, so each direction shows one `=>`. The removed element still points at
    // its old neighbours.
    EXPECT_EQ(session.run("remover 2").out,
              "2\n"
              "  cabeça -> e1 [0]\n"
              "  next: e1 [0] 1 \"um\" => e3 [1] 3 \"tres\" -> e1 [0]\n"
              "  prev: e3 [1] 3 \"tres\" => e1 [0] 1 \"um\" -> e3 [1]\n"
              "  desligado: e2 2 \"dois\", next -> e3 [1], prev -> e1 [0]\n");
    // With e1's next null the walk along next ends at once, so e3 no longer counts as part of the
    // ring although e1's prev still points to it.
    EXPECT_EQ(session.run("ligar 0 next nulo").out,
              "  cabeça -> e1 [0]\n"
              "  next: e1 [0] 1 \"um\" => nulo\n"
              "  prev: e1 [0] 1 \"um\" -> fora do anel (e3 3 \"tres\")\n"
              "  anel quebrado: elemento 0 (e1, chave 1): o next é nulo\n");
    session.runAll({"limpar"});
    // A lone element points to itself both ways, and all its links are new, so each arrow is `=>`.
    // Texts are drawn between quotes, hence the quote inside the text gets a backslash as well as
    // the escape byte becoming \033.
    EXPECT_EQ(session.run("inserir 7 a\x1b[2Jb\"").out,
              "  cabeça => e4 [0]\n"
              "  next: e4 [0] 7 \"a\\033[2Jb\\\"\" => e4 [0]\n"
              "  prev: e4 [0] 7 \"a\\033[2Jb\\\"\" => e4 [0]\n")
        << "a text cannot reach the terminal's control sequences";
}

TEST(ExplorerTest, ALongRingShowsItsTwoEnds) {
    Session drawing{explorer::Options()};
    // A lambda called on the spot: it inserts keys 0 to 38, dropping their drawings, and returns
    // the drawing of the fortieth insertion alone.
    std::string const out = [&] {
        for (int key = 0; key < 39; ++key) {
            drawing.runAll({"inserir " + std::to_string(key)});
        }
        return drawing.run("inserir 39").out;
    }();
    std::string next = "  next:";
    std::string prev = "  prev:";
    // Ten elements from each end of both directions. The next line starts at e1 [0] and the prev
    // line at e40 [39], so the prev index runs down as `i` rises. The arrow after an element is
    // the link leaving it; at `i == 0` that is the new element's prev, which is a changed link.
    for (int i = 0; i < 10; ++i) {
        next += " e" + std::to_string(i + 1) + " [" + std::to_string(i) + "] " + std::to_string(i) +
                " \"\" ->";
        prev += " e" + std::to_string(40 - i) + " [" + std::to_string(39 - i) + "] " +
                std::to_string(39 - i) + " \"\" " + (i == 0 ? "=>" : "->");
    }
    next += " ... (20 elementos) ...";
    prev += " ... (20 elementos) ...";
    // The last ten, after 40 - 10 - 10 = 20 left out. Inserting e40 changed e39's next and set its
    // own, so `i` 38 and 39 are marked along next. Along prev the last element shown is e1, whose
    // prev now names e40.
    for (int i = 30; i < 40; ++i) {
        next += " e" + std::to_string(i + 1) + " [" + std::to_string(i) + "] " + std::to_string(i) +
                " \"\" " + (i >= 38 ? "=>" : "->");
        prev += " e" + std::to_string(40 - i) + " [" + std::to_string(39 - i) + "] " +
                std::to_string(39 - i) + " \"\" " + (i == 39 ? "=>" : "->");
    }
    EXPECT_EQ(out, "  cabeça -> e1 [0]\n" + next + " e1 [0]\n" + prev + " e40 [39]\n");
}

// 32 elements, keys 0 to 31 with empty texts, then `remover 16`: the links
// that changed and the unlinked element's neighbours stay in sight in both
// directions, the rest counted.
TEST(ExplorerTest, ALongRingKeepsWhatChangedInSight) {
    Session drawing{explorer::Options()};
    for (int key = 0; key < 32; ++key) {
        drawing.runAll({"inserir " + std::to_string(key)});
    }
    std::string const out = drawing.run("remover 16").out;
    // Position p after the removal: key p below 16, p + 1 from there on.
    auto const item = [](int p, bool changed) {
        // Names and keys skip the removed element while positions close up: position 15 is key 15,
        // e16, and position 16 is key 17, e18.
        int const key = p < 16 ? p : p + 1;
        return " e" + std::to_string(key + 1) + " [" + std::to_string(p) + "] " +
               std::to_string(key) + " \"\" " + (changed ? "=>" : "->");
    };
    // Passing -1 for `changed` matches no position, so such a stretch has plain arrows throughout.
    auto const run = [&](int from, int to, int changed) {  // from..to, either way
        std::string text;
        // The loop has no condition; it ends by returning once `to` has been added, so both ends
        // are included, counting up or down.
        for (int p = from;; p += from <= to ? 1 : -1) {
            text += item(p, p == changed);
            if (p == to) {
                return text;
            }
        }
    };
    // 31 elements remain, at positions 0 to 30: 10 shown, 4 counted, 4 shown, 3 counted, 10 shown.
    // The middle stretch 14 to 17 holds both neighbours of the gap with one element more on each
    // side. Along next the changed link leaves position 15.
    std::string const next = "  next:" + run(0, 9, -1) + " ... (4 elementos) ..." +
                             run(14, 17, 15) + " ... (3 elementos) ..." + run(21, 30, -1) +
                             " e1 [0]\n";
    // The same stretches read backwards, so the two counts swap places. Along prev the changed
    // link leaves position 16, e18, which now points to e16.
    std::string const prev = "  prev:" + run(30, 21, -1) + " ... (3 elementos) ..." +
                             run(17, 14, 16) + " ... (4 elementos) ..." + run(9, 0, -1) +
                             " e32 [30]\n";
    EXPECT_EQ(out, "16\n  cabeça -> e1 [0]\n" + next + prev +
                       "  desligado: e17 16 \"\", next -> e18 [16], prev -> e16 [15]\n");
    EXPECT_TRUE(RingIsSound(drawing.list()));
}

// True when `text` holds nothing a terminal reads as a control: no C0 byte
// but the line feed, no DEL, no C1 control (U+0080 to U+009F, as UTF-8), no
// byte that is not valid UTF-8 (a terminal may read a lone 0x9b as CSI).
bool SafeOnATerminal(std::string const& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const byte = static_cast<unsigned char>(text[i]);
        // Besides the control bytes this turns away bytes that cannot begin a UTF-8 character:
        // 0x80 to 0xbf are continuations, 0xc0 and 0xc1 would be overlong, and 0xf5 and above lie
        // beyond U+10FFFF.
        if ((byte < 0x20U && byte != '\n') || byte == 0x7fU || byte >= 0xf5U ||
            (byte >= 0x80U && byte < 0xc2U)) {
            return false;
        }
        if (byte >= 0xc2U) {
            // The first byte tells the length: 0xc2 to 0xdf begin two bytes, 0xe0 to 0xef three,
            // 0xf0 to 0xf4 four. The "ã" in the cases below, 0xc3 0xa3, has length 2 and passes.
            std::size_t const length = byte < 0xe0U ? 2 : byte < 0xf0U ? 3 : 4;
            if (byte == 0xc2U && i + 1 < text.size() &&
                static_cast<unsigned char>(text[i + 1]) < 0xa0U) {
                return false;  // a C1 control
            }
            // Each following byte must have the bit pattern 10xxxxxx. A text that ends in the
            // middle of a character fails here too, before any read past its end.
            for (std::size_t k = 1; k < length; ++k) {
                if (i + k >= text.size() ||
                    (static_cast<unsigned char>(text[i + k]) & 0xc0U) != 0x80U) {
                    return false;
                }
            }
            // Skips the bytes just checked; the loop's own `++i` adds the last step.
            i += length - 1;
        }
    }
    return true;
}

TEST(ExplorerTest, EveryAnswerShowsControlBytesAndInvalidUtf8Escaped) {
    struct Case {
        std::string text;
        std::string shown;  // in the answers of getnth and exibirinfo
    };
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\x9b31m" would read the 31 as part of the number. The escapes shown are octal, so 0xc2 0x9b
    // becomes \302\233. In the last row quotes and backslash stay bare, since these two answers do
    // not put the text between quotes.
    Case const cases[] = {
        {"\x1b]2;PWNED\x07", "\\033]2;PWNED\\007"},  // retitles the terminal
        {"a\x1b[2Jb", "a\\033[2Jb"},                 // clears it
        {"\xc2\x9b"
         "31m",
         "\\302\\23331m"},  // CSI as a C1 control
        {"\x9b"
         "31m",
         "\\23331m"},                                      // CSI as a lone byte
        {"\xff\xc3", "\\377\\303"},                        // not UTF-8
        {"Jo\xc3\xa3o \"x\" \\", "Jo\xc3\xa3o \"x\" \\"},  // as it is
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.shown);
        explorer::Options options;
        options.echo = true;
        Session session(options);
        Written const inserted = session.run("inserir 1 " + c.text);
        EXPECT_TRUE(inserted.ok);
        // With one element the ring closes on itself, so `head->next` is that same element.
        // Escaping belongs to the display; the stored text keeps its raw bytes.
        EXPECT_EQ(session.list().head->next->info, c.text) << "the data as typed";
        Written const nth = session.run("getnth 0");
        // The echo comes before the answer, so the search begins with a line feed to match the
        // answer's own line and not the echoed command.
        EXPECT_NE(nth.out.find("\n1 " + c.shown + "\n"), std::string::npos) << nth.out;
        Written const info = session.run("exibirinfo");
        EXPECT_NE(info.out.find("\n" + c.shown + " \n"), std::string::npos) << info.out;
        // None of the texts is a number, so `busca` refuses them all and quotes them in its
        // message. This takes the same bytes through `err` as well.
        Written const refused = session.run("busca " + c.text);
        for (Written const* w : {&inserted, &nth, &info, &refused}) {
            EXPECT_TRUE(SafeOnATerminal(w->out)) << w->out;
            EXPECT_TRUE(SafeOnATerminal(w->err)) << w->err;
        }
    }
}

TEST(ExplorerTest, ColoursOnlyWhenAsked) {
    explorer::Options options;
    options.colour = true;
    Session session(options);
    // The arrow of a changed link is wrapped in bold yellow and a reset. The first insertion is
    // sure to have one.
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
    // The carriage return left by a Windows line ending is dropped before the echo and before
    // parsing; `tamanho` takes no argument, yet it is accepted here.
    EXPECT_EQ(session.run("tamanho\r").out, "> tamanho\n1\n") << "a script written on Windows";
    EXPECT_EQ(session.run("# nota").out, "> # nota\n");
    EXPECT_EQ(session.run("# \x1b]0;titulo\x07").out, "> # \\033]0;titulo\\007\n")
        << "a script's line cannot reach the terminal's control sequences";
}

TEST(ExplorerTest, SairEndsTheSession) {
    Session session;
    EXPECT_FALSE(session.finished());
    EXPECT_FALSE(session.run("sair agora").ok);
    EXPECT_FALSE(session.finished());
    EXPECT_TRUE(session.run("SAIR").ok);
    EXPECT_TRUE(session.finished());
}

// Leaving releases every node exactly once, whatever the links were set to:
// the allocation double counts, and the sanitizers and valgrind watch.
using ExplorerAllocationTest = AllocationTest;

TEST_F(ExplorerAllocationTest, LeavingReleasesEveryNodeOnceWhateverTheLinks) {
    // The sessions cover a whole ring, a list emptied by removals, elements detached by `limpar`,
    // and rings broken in several ways. In the fifth, e1 ends with its next on itself and its prev
    // null, so no link from the head leads to e2, which must still be released.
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
        // The scope is opened before the inner block and read after it, so the session has been
        // destroyed, with all it held, when `live` is compared with 0.
        alloc::Scope scope;
        {
            Session session;
            session.runAll(lines);
        }
        EXPECT_EQ(scope.live(), 0);
    }
}

}  // namespace
