// Exercises against the engine: the file and its refusals, every goal met
// and not met with what the student reads, the hidden preparation, the
// allowed commands, the code a student hands in, and the shipped exercises
// with their solutions and the wrong answers students give.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exercise.h"
#include "explorer.h"

namespace {

using exercise::Exercise;

// Drawing is switched off so that a step's output holds just the text of the command, which lets
// the tests below compare it whole with EXPECT_EQ.
explorer::Options plain() {
    explorer::Options options;
    options.draw = false;
    return options;
}

// This returns a value, so it has to use EXPECT_TRUE: the ASSERT macros need a void function.
// After a failed load the caller goes on with whatever the exercise holds, and the loader's error
// is printed with the failure.
Exercise loaded(std::string const& text) {
    Exercise exercise;
    std::string error;
    EXPECT_TRUE(exercise::load(text, exercise, error)) << error;
    return exercise;
}

// The ring 10 20 30 with p on e2, and `goals` below it.
std::string ring3(std::string const& goals) {
    return "título: t\n"
           "preparo:\n"
           "  inserir 10 dez\n"
           "  inserir 20 vinte\n"
           "  inserir 30 trinta\n"
           "  node* p = e2;\n" +
           goals;
}

// One text gathers what the format tolerates: a byte order mark, CRLF endings, a comment inside a
// preparo block, and values that start on the keyword's line or continue on indented lines. The
// line numbers expected below count lines of this text from 1, comments included.
TEST(ExerciseFile, ReadsEveryKeywordWithContinuationsCommentsBomAndCrLf) {
    std::string const text =
        "\xEF\xBB\xBF# um comentário\r\n"
        "título: Tire o 20\r\n"
        "enunciado: O anel tem\r\n"
        "  10, 20 e 30.\r\n"
        "preparo: inserir 10 dez\r\n"
        "  # o preparo pode ter comentários\r\n"
        "  inserir 20 vinte\r\n"
        "permitido: c++ Verificar exibirlista\r\n"
        "meta: anel 10\r\n"
        "  20\r\n"
        "meta: no máximo 3 linhas\r\n"
        "dica: uma\r\n"
        "dica: outra\r\n";
    Exercise const e = loaded(text);
    EXPECT_EQ(e.title, "Tire o 20");
    // The continuation loses its indentation and is joined to the line before by a single space.
    EXPECT_EQ(e.statement, "O anel tem 10, 20 e 30.");
    ASSERT_EQ(e.preparation.size(), 2U);
    EXPECT_EQ(e.preparation[0], (std::pair<int, std::string>{5, "inserir 10 dez"}));
    EXPECT_EQ(e.preparation[1], (std::pair<int, std::string>{7, "inserir 20 vinte"}));
    EXPECT_TRUE(e.restricted);
    // The names come back in lower case: Verificar in the file is verificar here.
    EXPECT_EQ(e.allowed, (std::vector<std::string>{"c++", "verificar", "exibirlista"}));
    ASSERT_EQ(e.goals.size(), 2U);
    EXPECT_EQ(e.goals[0].keys, (std::vector<int>{10, 20}));
    // A goal spread over two lines carries the line of its keyword, 9, and not that of the
    // continuation, 10.
    EXPECT_EQ(e.goals[0].line, 9);
    EXPECT_EQ(e.goals[1].most, 3);
    EXPECT_EQ(e.hints, (std::vector<std::string>{"uma", "outra"}));

    // The identity: the same text with LF lines and no mark is the same
    // exercise; one byte more is another.
    std::string lf;
    // substr(3) skips the three bytes of the mark, and the loop drops every carriage return, so
    // the copy differs from the original in encoding details alone.
    for (char c : text.substr(3)) {
        if (c != '\r') {
            lf += c;
        }
    }
    EXPECT_EQ(loaded(lf).identity, e.identity);
    EXPECT_NE(loaded(lf + "dica: mais uma\n").identity, e.identity);
}

// Every text here must be refused by load. A fault with a place in the file is reported with its
// line; a missing title or a missing goal has no line to name, so those two messages start without
// one.
TEST(ExerciseFile, RefusesABadFileWithItsLineAndWhatIsWrong) {
    struct Case {
        char const* text;
        // The start of the expected message. What follows it is free, so an entry such as "linha
        // 5: o preparo foi recusado:" doesn't fix the engine's own wording.
        char const* error;
    } const cases[] = {
        {"meta: anel 10\n", "o exercício não tem título:"},
        {"título: t\n", "o exercício não tem meta:"},
        {"título: t\nmeta anel 10\n", "linha 2: esperava uma palavra-chave seguida de dois-pontos"},
        {"título: t\nobjetivo: x\n", "linha 2: palavra-chave desconhecida: 'objetivo'"},
        {"  inserir 10 dez\ntítulo: t\n", "linha 1: a linha começa com espaço, mas não há"},
        {"título: t\ntítulo: u\nmeta: anel vazio\n",
         "linha 2: segundo título: (o primeiro está na linha 1)"},
        {"título:\nmeta: anel vazio\n", "linha 1: título vazio"},
        {"título: t\nmeta: anel\n", "linha 2: anel: faltam as chaves"},
        {"título: t\nmeta: anel 10 dez\n", "linha 2: anel: chave inválida: 'dez'"},
        {"título: t\nmeta: anel 99999999999\n", "linha 2: anel: chave inválida"},
        {"título: t\nmeta: resposta tamanho 3\n",
         "linha 2: resposta: use resposta COMANDO = TEXTO"},
        {"título: t\nmeta: resposta foo = 3\n", "linha 2: resposta: comando desconhecido: 'foo'"},
        {"título: t\nmeta: liberado p\n", "linha 2: liberado: nome inválido: 'p'"},
        {"título: t\nmeta: liberado\n", "linha 2: liberado: faltam os nomes"},
        {"título: t\nmeta: no máximo três linhas\n", "linha 2: use no máximo N linhas"},
        {"título: t\nmeta: sem vazamentos\n", "linha 2: meta desconhecida: 'sem vazamentos'"},
        {"título: t\nmeta: como tamanho\n",
         "linha 2: como: use uma operação da lista que escreve links"},
        {"título: t\nmeta: como pop\n", "linha 2: como: a operação é recusada depois do preparo"},
        {"título: t\nmeta: como remover 20\n", "linha 2: como: remover 20 não escreve nenhum link"},
        {"título: t\npermitido: c++ apagar\nmeta: anel vazio\n",
         "linha 2: permitido: comando desconhecido: 'apagar'"},
        {"título: t\npreparo:\n  inserir 10 dez\n  remover\nmeta: anel vazio\n",
         "linha 4: o preparo foi recusado: remover: falta a chave"},
        {"título: t\npreparo:\n  inserir 10 dez\n  delete e1;\n  e1->next\nmeta: anel vazio\n",
         "linha 5: o preparo foi recusado:"},
        {"título: t\ndica:\nmeta: anel vazio\n", "linha 2: dica vazia"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Exercise e;
        std::string error;
        EXPECT_FALSE(exercise::load(c.text, e, error));
        // rfind with position 0 can match at index 0 alone, so this reads as "error starts with
        // c.error". The other prefix checks in these tests use the same idiom.
        EXPECT_EQ(error.rfind(c.error, 0), 0U) << error;
    }
}

// Each goal met, and not met with what conferir says.
TEST(ExerciseGoals, EachGoalMetAndNotMetWithItsReason) {
    // Each entry is judged on a fresh ring 10 20 30 with p on e2. Several goals appear more than
    // once, with lines that meet them and lines that fail in different ways, so the expected
    // reason tells which rule decided the verdict.
    struct Case {
        char const* goal;
        // Typed after the preparation, as commands or C++ statements; an empty list judges the
        // prepared ring as it stands. For como, order and target both count, even for a write that
        // changes nothing: e1->next = e2 repeats the link already there and is still reported as
        // the wrong target. For the line limit, verificar and exibirlista are free, so four typed
        // lines meet a maximum of 2. For leaks, lista.remover(10) with its result dropped leaks
        // e1, while keeping the result in r does not.
        std::vector<std::string> lines;
        char const* why;  // empty: met
    } const cases[] = {
        {"anel 10 20 30", {}, ""},
        {"anel 10 30", {"remover 20"}, ""},
        {"anel 10 30", {}, "o anel está certo, mas tem 10 20 30; a meta é 10 30"},
        {"anel 30 10 20", {}, "o anel está certo, mas a ordem é 10 20 30; a meta é 30 10 20"},
        {"anel 10 30", {"p->prev->next = p->next;"}, "o anel está quebrado: "},
        {"anel 10 30", {"p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;"}, ""},
        {"anel vazio", {"limpar"}, ""},
        {"anel vazio", {}, "a lista não está vazia: tem 10 20 30"},
        {"anel 10", {"limpar"}, "a lista está vazia; a meta é 10"},
        {"resposta tamanho = 3", {}, ""},
        {"resposta tamanho = 2", {}, "tamanho responde \"3\", não \"2\""},
        {"resposta exibirlista = 10 30", {"remover 20"}, ""},
        {"resposta p->key = 20", {}, ""},
        {"resposta pop = 10",
         {"ligar 0 next 0"},
         "pop foi recusado: pop recusado, o anel está quebrado"},
        {"liberado e2", {"p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;"}, ""},
        {"liberado e2", {}, "e2 não foi liberado"},
        {"liberado e2",
         {"p->prev->next = p->next;", "p->next->prev = p->prev;", "p = nullptr;"},
         "e2 não foi liberado: nada mais aponta para ele, um vazamento"},
        {"liberado e1 e9",
         {"lista.pop();"},
         "e1 não foi liberado: nada mais aponta para ele, um vazamento; e9 não existe"},
        {"sem vazamento",
         {"p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;"},
         ""},
        {"sem vazamento",
         {"p->prev->next = p->next;", "p->next->prev = p->prev;", "p = e1;"},
         "vazamento: e2 não foi liberado, e nada aponta para ele"},
        {"sem vazamento",
         {"lista.remover(10);", "lista.remover(30);"},
         "vazamento: e1, e3 não foram liberados"},
        {"sem vazamento", {"node* r = lista.remover(10);"}, ""},
        {"sem link solto",
         {"p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;"},
         ""},
        {"sem link solto",
         {"p->prev->next = p->next;", "delete p;"},
         "e3.prev aponta para e2, que foi apagado"},
        {"como remover 20", {"e1->next = e3;", "e3->prev = e1;"}, ""},
        {"como remover 20",
         {},
         "você não escreveu nenhum link; a lista escreve 2 links, primeiro e1.next"},
        {"como remover 20",
         {"e3->prev = e1;", "e1->next = e3;"},
         "você escreveu e3.prev primeiro; a lista escreve e1.next primeiro"},
        {"como remover 20",
         {"e1->next = e2;"},
         "você apontou e1.next para e2; a lista o aponta para e3"},
        {"como remover 20",
         {"e1->next = e3;", "e3->next = e1;"},
         "depois de e1.next, você escreveu e3.next; a lista escreve e3.prev"},
        {"como remover 20",
         {"e1->next = e3;"},
         "faltou escrever e3.prev (a lista escreve 2 links, você escreveu 1)"},
        {"como remover 20",
         {"e1->next = e3;", "e3->prev = e1;", "e2->next = nullptr;"},
         "você escreveu um link a mais: e2.next (a lista escreve 2 links)"},
        {"como remover 20", {"remover 20"}, ""},
        {"no máximo 2 linhas",
         {"e1->next = e3;", "verificar", "e3->prev = e1;", "exibirlista"},
         ""},
        {"no máximo 1 linha",
         {"e1->next = e3;", "e3->prev = e1;"},
         "você usou 2 linhas; a meta é no máximo 1"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.goal);
        // The goal alone doesn't identify a case, since "anel 10 30" appears several times; the
        // lines complete the trace.
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        Exercise const e = loaded(ring3(std::string("meta: ") + c.goal + "\n"));
        exercise::Verdict const verdict = exercise::check(e, c.lines);
        // An ASSERT, because goals[0] is read right after it.
        ASSERT_EQ(verdict.goals.size(), 1U);
        // The verdict gives the goal back as written in the file, without the meta: keyword.
        EXPECT_EQ(verdict.goals[0].goal, c.goal);
        EXPECT_EQ(verdict.met, std::string(c.why).empty());
        // With a single goal in the exercise, the overall result and that goal's result have to
        // agree.
        EXPECT_EQ(verdict.goals[0].met, verdict.met);
        if (std::string(c.why).empty()) {
            EXPECT_EQ(verdict.goals[0].why, "");
        } else {
            EXPECT_EQ(verdict.goals[0].why.rfind(c.why, 0), 0U) << verdict.goals[0].why;
        }
    }
}

TEST(ExerciseGoals, ConferirListsEveryGoalAndChangesNothing) {
    // The two goals are met at different moments: unlinking e2 is enough for the first, while the
    // second waits for the delete. That gives conferir one met and one missing goal to list.
    Exercise const e = loaded(ring3("meta: anel 10 30\nmeta: liberado e2\n"));
    exercise::Attempt attempt(e, plain());
    EXPECT_TRUE(attempt.run("p->prev->next = p->next;").ok);
    EXPECT_TRUE(attempt.run("p->next->prev = p->prev;").ok);
    explorer::Step const checked = attempt.run("conferir");
    EXPECT_TRUE(checked.ok);
    EXPECT_EQ(checked.out,
              "  cumprida: anel 10 30\n"
              "  falta:    liberado e2 (e2 não foi liberado)\n"
              "1 de 2 metas cumpridas\n");
    // Checking ran nothing on the student's session: the next line changes
    // it, and the checks after it see it. Conferir was the third line typed.
    EXPECT_EQ(attempt.lines().size(), 2U);
    // The fourth line typed, after two statements and conferir. The message checked below says
    // linha 4, so conferir takes a number even though it is left out of lines().
    explorer::Step const deleted = attempt.run("delete p;", 0);
    EXPECT_TRUE(deleted.ok) << deleted.err;
    // The refusal names the student's line, not the file's.
    EXPECT_NE(attempt.run("p->next", 0).err.find("apagado na linha 4"), std::string::npos);
    // The direct check and the typed conferir must agree; once nothing is missing, the last line
    // of the text changes from a count to the solved message.
    EXPECT_TRUE(attempt.check().met);
    EXPECT_EQ(attempt.run("conferir").out,
              "  cumprida: anel 10 30\n"
              "  cumprida: liberado e2\n"
              "exercício resolvido: as 2 metas cumpridas\n");
}

TEST(ExerciseAttempt, ThePreparationIsHiddenAndNotTheStudentsLines) {
    Exercise const e = loaded(ring3("meta: anel 10 30\ndica: primeira\ndica: segunda\n"));
    explorer::Options options = plain();
    // With echo on, each output starts with the typed line after "> ", which is why the expected
    // texts below repeat the command.
    options.echo = true;
    exercise::Attempt attempt(e, options);
    // The preparation ran: the ring is there, and p with it.
    EXPECT_EQ(attempt.run("exibirlista").out, "> exibirlista\n10 20 30 \n");
    EXPECT_EQ(attempt.run("p->key").out, "> p->key\n20\n");
    EXPECT_EQ(attempt.lines(), (std::vector<std::string>{"exibirlista", "p->key"}));
    // The student's first delete is line 1 of the student's, not of the file.
    exercise::Attempt other(e, plain());
    // A second attempt on the same exercise numbers its lines from 1 again, whatever was typed in
    // the first. The preparation's commands don't count either, or the message would name a later
    // line.
    EXPECT_TRUE(other.run("delete p;").ok);
    EXPECT_NE(other.run("p->next").err.find("apagado na linha 1"), std::string::npos);
    // Hints, one at a time; the exercise's commands are not lines of the code.
    EXPECT_EQ(attempt.run("dica").out, "> dica\ndica 1 de 2: primeira\n");
    EXPECT_EQ(attempt.run("dica").out, "> dica\ndica 2 de 2: segunda\n");
    // Past the last hint the command neither wraps around nor repeats: it says there are no more.
    EXPECT_EQ(attempt.run("dica").out, "> dica\nnão há mais dicas (eram 2)\n");
    // dica takes no number, so a student can't jump ahead to a later hint.
    EXPECT_FALSE(attempt.run("dica 2").ok);
    // enunciado describes the goal in words, unlike conferir, which shows it as the file writes
    // it.
    EXPECT_NE(
        attempt.run("enunciado").out.find("Metas:\n  o anel correto com 10 30, nesta ordem\n"),
        std::string::npos);
    // Still the two lines from before: the three hints, the refused dica 2 and enunciado added
    // nothing.
    EXPECT_EQ(attempt.lines().size(), 2U);
    // A refused line is not one of the student's lines either.
    EXPECT_FALSE(attempt.run("remover").ok);
    EXPECT_EQ(attempt.lines().size(), 2U);
}

TEST(ExerciseAttempt, PermitidoRefusesOtherCommandsAndChangesNothing) {
    Exercise const e = loaded(ring3("permitido: c++ verificar\nmeta: anel 10 30\n"));
    exercise::Attempt attempt(e, plain());
    // The 4 passed here is the number the refusal shows. It doesn't move the attempt's own count,
    // in which this is the first line; the delete further down is still the sixth.
    explorer::Step const refused = attempt.run("remover 20", 4);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.err,
              "exploraduplaenc: linha 4: remover não é permitido neste exercício (permitido: "
              "c++, verificar); nada foi feito\n");
    EXPECT_TRUE(attempt.lines().empty());
    // remover 20 would have left 10 30 and met the goal, so an unmet goal shows that the refused
    // command did not run.
    EXPECT_FALSE(attempt.check().met);
    // Commands by any name or case; ajuda and sair always.
    EXPECT_FALSE(attempt.run("REMOVER 20").ok);
    // ajuda is not in the permitido list and still runs, and Verificar is accepted although the
    // list has it in lower case.
    EXPECT_TRUE(attempt.run("ajuda").ok);
    EXPECT_TRUE(attempt.run("Verificar").ok);
    EXPECT_TRUE(attempt.run("e1->next = e3;").ok);
    // The refused lines are counted as the student sees them: this delete is
    // the sixth line typed.
    EXPECT_TRUE(attempt.run("delete e2;").ok);
    EXPECT_NE(attempt.run("e2->next").err.find("apagado na linha 6"), std::string::npos);

    // The opposite restriction: a command is allowed and c++ is not, so a plain assignment must be
    // refused even though it is valid.
    Exercise const commandsOnly = loaded(ring3("permitido: remover\nmeta: anel 10 30\n"));
    exercise::Attempt noCode(commandsOnly, plain());
    explorer::Step const statement = noCode.run("e1->next = e3;");
    EXPECT_FALSE(statement.ok);
    EXPECT_NE(statement.err.find("C++ não é permitido neste exercício (permitido: remover)"),
              std::string::npos);
    // A code carrying a line the exercise does not allow is not met.
    exercise::Verdict const forged =
        exercise::check(commandsOnly, {"e1->next = e3;", "e3->prev = e1;"});
    // These two lines do leave the ring as 10 30. The verdict fails because check applies
    // permitido to the lines as well as running the goals.
    EXPECT_FALSE(forged.met);
    // The file has one goal, and the two lines handed in are both C++. The written goal comes
    // first, and the entry after it, named permitido, gives the first disallowed line.
    ASSERT_EQ(forged.goals.size(), 3U);
    EXPECT_EQ(forged.goals[1].goal, "permitido");
    EXPECT_EQ(forged.goals[1].why.rfind("linha 1: C++ não é permitido", 0), 0U);
}

TEST(ExerciseCode, RoundTripsNameAndLinesAndRefusesAMangledOne) {
    Exercise const e = loaded(ring3("meta: anel 10 30\n"));
    // The last line is there for its bytes: accented letters, a semicolon, quotes and backslashes
    // must all survive the trip, although none of them may appear in the code itself.
    std::vector<std::string> const lines = {"e1->next = e3;", "e3->prev = e1;",
                                            "p->info = \"ção; \\\"x\\\"\";"};
    // The name is cleaned, not kept byte for byte: the semicolon turns into a space, which next to
    // the existing one gives the two spaces in "Ana  Souza", and the blank and newline at the ends
    // are gone.
    std::string const code = exercise::codeOf(e, lines, " Ana; Souza\n");
    // Letters, digits, hyphen, underscore and dot are the whole alphabet of a code, so it has no
    // spaces or quotes that would split it when copied.
    EXPECT_EQ(
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."),
        std::string::npos);
    exercise::Handed handed;
    std::string error;
    // Blanks in front and a carriage return behind, as a paste can bring, must not spoil the code.
    ASSERT_TRUE(exercise::readCode("  " + code + "\r", handed, error)) << error;
    EXPECT_EQ(handed.identity, e.identity);
    EXPECT_EQ(handed.name, "Ana  Souza");
    EXPECT_EQ(handed.lines, lines);
    // handed still holds the previous name and lines, so this also checks that reading a code
    // replaces both, even with empty ones.
    ASSERT_TRUE(exercise::readCode(exercise::codeOf(e, {}, ""), handed, error));
    EXPECT_EQ(handed.name, "");
    EXPECT_TRUE(handed.lines.empty());

    // Four kinds of damage: the end cut off, one character changed, a short text with the look of
    // a code, and plain text. The changed one is damaged only while the character at index 20 is
    // not already an x.
    for (std::string const& bad :
         {code.substr(0, code.size() - 10), code.substr(0, 20) + "x" + code.substr(21),
          std::string("lde1.1234"), std::string("olá")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(exercise::readCode(bad, handed, error));
    }
    // The comma expression calls readCode first and then yields error, which that call has just
    // filled. The outer parentheses keep the macro from taking the comma as an argument separator.
    EXPECT_EQ(
        (exercise::readCode(code.substr(0, 20) + "x" + code.substr(21), handed, error), error),
        "o código está incompleto ou foi mudado (copie a linha inteira de novo)");
    std::string text;
    // textOfFragment takes the fragment without its first 11 characters. The text comes back with
    // LF in place of CRLF, so the round trip preserves the content but not the line endings.
    ASSERT_TRUE(exercise::textOfFragment(exercise::fragmentOf("título: ç\r\n").substr(11), text));
    EXPECT_EQ(text, "título: ç\n");
}

// ---- The exercises that ship -----------------------------------------------

std::string shipped(std::string const& name) {
    // Binary mode hands the loader the file's bytes as stored, line endings included.
    std::ifstream file(std::string(LISTADUPLAENC_EXERCISES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that can't be opened also ends up as empty text, so this names the file before the
    // loader complains about a missing title.
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// One answer to a shipped exercise and the verdict expected for it. why is compared as the start
// of the reason, and is not read when goal is null.
struct Answer {
    std::vector<std::string> lines;
    char const* goal;  // the first goal not met; null: all met
    char const* why;
};

// The exercise is loaded once and each answer is checked from its own start, so the order of the
// answers doesn't matter. For a wrong answer just the first goal not met is compared; later goals
// may fail too, which makes the order of the goals in the shipped file part of what is tested.
void checkShipped(char const* name, std::vector<Answer> const& answers) {
    Exercise const e = loaded(shipped(name));
    for (Answer const& answer : answers) {
        SCOPED_TRACE(::testing::PrintToString(answer.lines));
        exercise::Verdict const verdict = exercise::check(e, answer.lines);
        if (answer.goal == nullptr) {
            EXPECT_TRUE(verdict.met) << exercise::verdictText(verdict);
            // A correct answer has no failed goal to look for below.
            continue;
        }
        EXPECT_FALSE(verdict.met);
        auto const failed = std::find_if(verdict.goals.begin(), verdict.goals.end(),
                                         [](exercise::GoalResult const& g) { return !g.met; });
        // Guards the dereferences that follow. In this helper an ASSERT returns to the calling
        // test, so the remaining answers of that exercise are skipped.
        ASSERT_NE(failed, verdict.goals.end());
        EXPECT_EQ(failed->goal, answer.goal) << exercise::verdictText(verdict);
        EXPECT_EQ(failed->why.rfind(answer.why, 0), 0U) << failed->why;
    }
}

// The solution links e1.next to e3 and e3.prev to e1 while p can still be read, and deletes e2
// last. The wrong answers each break one part of that: the order of the delete, one of the two
// links, the delete itself, or the order of the links.
TEST(ShippedExercises, RemoverDoMeio) {
    checkShipped(
        "remover-do-meio.txt",
        {
            {{"p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;"}, nullptr, ""},
            // delete first: the next line is refused, and nothing was relinked.
            {{"delete p;", "p->prev->next = p->next;", "p->next->prev = p->prev;"},
             "anel 10 30",
             "o anel está quebrado: "},
            // The way back forgotten.
            {{"p->prev->next = p->next;", "delete p;"}, "anel 10 30", "o anel está quebrado: "},
            // No delete: the node leaks once p lets go of it.
            {{"p->prev->next = p->next;", "p->next->prev = p->prev;", "p = nullptr;"},
             "liberado e2",
             "e2 não foi liberado: nada mais aponta para ele"},
            // The right links in the other order.
            {{"p->next->prev = p->prev;", "p->prev->next = p->next;", "delete p;"},
             "como remover 20",
             "você escreveu e3.prev primeiro; a lista escreve e1.next primeiro"},
            // The library's call unlinks it, and no one deletes it.
            {{"lista.remover(20);"}, "liberado e2", "e2 não foi liberado"},
        });
}

TEST(ShippedExercises, InserirNoFim) {
    // The new node's own links come first, then e3.next, then e1.prev. The last two can't be
    // swapped: once lista.head->next->prev is novo, lista.head->next->prev->next would be novo's
    // own next, and e3 would never point at it.
    std::vector<std::string> const solution = {
        "node* novo = new node;",         "novo->key = 40;",
        "novo->info = \"quarenta\";",     "novo->prev = lista.head->next->prev;",
        "novo->next = lista.head->next;", "lista.head->next->prev->next = novo;",
        "lista.head->next->prev = novo;",
    };
    std::vector<std::string> noText = solution;
    // Index 2 is the line that sets info. The ring is still right without it, so the failure has
    // to come from the goal on exibirinfo.
    noText.erase(noText.begin() + 2);
    std::vector<std::string> lastForgotten = solution;
    // Drops the write to e1.prev: going forward the ring reads 10 20 30 40, but e1 still points
    // back at e3.
    lastForgotten.pop_back();
    checkShipped(
        "inserir-no-fim.txt",
        {
            {solution, nullptr, ""},
            // The ring's links before the new node's own.
            {{"node* novo = new node;", "novo->key = 40;", "novo->info = \"quarenta\";",
              "e3->next = novo;", "e1->prev = novo;", "novo->prev = e3;", "novo->next = e1;"},
             "como inserir 40 quarenta",
             "você escreveu e3.next primeiro; a lista escreve e4.prev primeiro"},
            {noText, "resposta exibirinfo = dez vinte trinta quarenta",
             "exibirinfo responde \"dez vinte trinta\", não"},
            {lastForgotten, "anel 10 20 30 40", "o anel está quebrado: "},
            {{"node* novo = new node;"}, "anel 10 20 30 40", "o anel está certo, mas tem 10 20 30"},
        });
}

// One assignment repairs the ring, and verificar before it doesn't count towards the limit of one
// line. The last answer ends with the same repair but spends a line on a wrong one first, so it
// fails on the limit and not on the ring.
TEST(ShippedExercises, ConsertarAnel) {
    checkShipped("consertar-anel.txt",
                 {
                     {{"verificar", "e2->next = e3;"}, nullptr, ""},
                     {{"e3->prev = e2;"}, "anel 10 20 30", "o anel está quebrado: "},
                     {{"e2->next = e1;", "e2->next = e3;"},
                      "no máximo 1 linha",
                      "você usou 2 linhas; a meta é no máximo 1"},
                 });
}

// The student writes the links that remover 20 would write: e1.next to e3, then e3.prev to e1. The
// list leaves the removed node's own links alone, so clearing e2's links, tidy as it looks, counts
// as writing one too many.
TEST(ShippedExercises, PreverRemover) {
    checkShipped(
        "prever-remover.txt",
        {
            {{"e1->next = e3;", "e3->prev = e1;"}, nullptr, ""},
            {{"e3->prev = e1;", "e1->next = e3;"},
             "como remover 20",
             "você escreveu e3.prev primeiro; a lista escreve e1.next primeiro"},
            {{"e1->next = e3;", "e3->prev = e1;", "e2->next = nullptr;", "e2->prev = nullptr;"},
             "como remover 20",
             "você escreveu um link a mais: e2.next"},
            {{"e1->next = e3;", "e3->prev = e2;"},
             "como remover 20",
             "você apontou e3.prev para e2; a lista o aponta para e1"},
        });
}

}  // namespace

namespace {

TEST(ShippedExercises, InserirNoInicio) {
    // The same ring as an insertion at the end, plus the header. That line must be last, because
    // the four before it use lista.head->next to mean the old first, e1: novo goes between e3 and
    // e1, and only then does the header move to novo.
    std::vector<std::string> const solution = {
        "node* novo = new node;",
        "novo->key = 5;",
        "novo->info = \"cinco\";",
        "novo->next = lista.head->next;",
        "novo->prev = lista.head->next->prev;",
        "lista.head->next->prev->next = novo;",
        "lista.head->next->prev = novo;",
        "lista.head->next = novo;",
    };
    // Without the header's move the new element sits between 30 and 10, so reading from the old
    // first gives 10 20 30 5.
    std::vector<std::string> headForgotten = solution;
    headForgotten.pop_back();
    checkShipped("inserir-no-inicio.txt",
                 {
                     {solution, nullptr, ""},
                     // An insertion at the end: the ring is right, the first is not.
                     {headForgotten, "anel 5 10 20 30",
                      "o anel está certo, mas a ordem é 10 20 30 5; a meta é 5 10 20 30"},
                     // The header moved first: the old first is lost with the ring.
                     {{"node* novo = new node;", "novo->key = 5;", "novo->info = \"cinco\";",
                       "lista.head->next = novo;", "novo->next = lista.head->next;"},
                      "anel 5 10 20 30",
                      "o anel está quebrado: "},
                 });
}

// The ring has a single element, e1, with p on it, and an empty list means a null next in the
// header. Both orders of the solution are accepted, since clearing the header's next reads nothing
// from the deleted node.
TEST(ShippedExercises, CabecaVazia) {
    checkShipped(
        "cabeca-vazia.txt",
        {
            {{"lista.head->next = nullptr;", "delete p;"}, nullptr, ""},
            {{"delete p;", "lista.head->next = nullptr;"}, nullptr, ""},
            // The removal from the middle, on the only element: its
            // neighbours are itself, and the header still points at it.
            {{"p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;"},
             "anel vazio",
             "o anel está quebrado: o next da cabeça é e1 (apagado na linha 3"},
            // The header itself is the list's: refused, and the delete leaves it dangling.
            {{"lista.head = nullptr;", "delete p;"}, "anel vazio", "o anel está quebrado: "},
            // Emptied but not freed.
            {{"lista.head->next = nullptr;"}, "liberado e1", "e1 não foi liberado"},
        });
}

}  // namespace
