// Exercises: a statement, a prepared ring, the commands a student may use and
// the goals the student's lines must meet, read from a plain text file.
//
//   título: Tire o 20 do anel
//   enunciado: O anel tem 10, 20 e 30. Tire o 20 do anel escrevendo os
//     links à mão, e libere o nó.
//   preparo:
//     inserir 10 dez
//     inserir 20 vinte
//     inserir 30 trinta
//     node* p = e2;
//   permitido: c++ verificar exibirlista
//   meta: anel 10 30
//   meta: liberado e2
//   dica: Primeiro faça o vizinho de trás apontar para o da frente.
//
// One keyword a line; a line that starts with a blank goes on with the
// keyword above it (for preparo, each is one line of the preparation); a line
// that starts with # is a comment; a byte order mark and CR LF are read.
//
// An exercise is a client of the explorer's engine: the preparation runs on an
// explorer::Session before the student's first line, and every goal is
// checked on a session replayed from the preparation and the student's lines,
// so that checking never changes the session the student works in.
//
// A student hands in a code: the exercise's identity (a hash of its file),
// the student's name and lines, in one line of letters, digits, - and _ that
// survives a copy and paste anywhere, checked by a checksum of its own.
#ifndef LISTADUPLAENC_DRIVER_EXERCISE_H
#define LISTADUPLAENC_DRIVER_EXERCISE_H

#include <cstddef>
#include <string>
#include <vector>

#include "explorer.h"

namespace exercise {

struct Goal {
    enum class Kind {
        ring,        // anel K1 K2 ... / anel vazio
        answer,      // resposta COMANDO = TEXTO
        freed,       // liberado NOME...
        noLeak,      // sem vazamento
        noDangling,  // sem link solto
        like,        // como OPERAÇÃO
        atMost,      // no máximo N linhas
    };
    Kind kind = Kind::ring;
    std::string text;                // as the file writes it after "meta:"
    int line = 0;                    // its line in the file
    std::vector<int> keys;           // ring
    std::string command;             // answer: COMANDO; like: OPERAÇÃO
    std::string answer;              // answer: TEXTO
    std::vector<std::string> names;  // freed
    int most = 0;                    // atMost
};

struct Exercise {
    std::string title;
    std::string statement;
    // The preparation's lines, each with its line in the file.
    std::vector<std::pair<int, std::string>> preparation;
    bool restricted = false;           // a permitido: line was given
    std::vector<std::string> allowed;  // command names, and "c++" for the statements
    std::vector<Goal> goals;
    std::vector<std::string> hints;
    std::string identity;  // 8 hexadecimal digits, from the file's text
};

// Reads an exercise file and runs its preparation once on a session of its
// own. False, with `error` saying in Portuguese what is wrong and at which
// line ("linha 4: meta desconhecida: ..."), when the file is not an exercise.
bool load(std::string const& text, Exercise& exercise, std::string& error);

// The exercise's commands, answered by the front end and never run on the
// session: enunciado, conferir, dica, entregar.
bool isOwnCommand(std::string const& word);

// Why `command` (what Session::commandOf names for a line) may not be used in
// this exercise, as a message; empty when it may. ajuda, sair and the
// exercise's own commands always may.
std::string refusal(Exercise const& exercise, std::string const& command);

// Runs the preparation on `session`, none of it shown, and numbers the lines
// from the student's first.
void prepare(explorer::Session& session, Exercise const& exercise);

struct GoalResult {
    std::string goal;  // the goal's text: "anel 10 30"
    bool met = false;
    std::string why;  // when not met: "o anel está certo, mas a ordem é 10 30 40"
};

struct Verdict {
    bool met = false;  // every goal met, and every line allowed
    std::vector<GoalResult> goals;
};

// Checks the goals after the student's `lines` (commands and statements, as
// run after the preparation). A line the exercise does not allow is not run,
// and is reported as a goal of its own that is not met.
Verdict check(Exercise const& exercise, std::vector<std::string> const& lines);

// The verdict as `conferir` writes it: one line a goal, then the summary.
std::string verdictText(Verdict const& verdict);

// The lines of the student's that no máximo N linhas counts: the lines that
// change something, not those that only look (verificar, exibirlista...).
std::size_t linesCounted(std::vector<std::string> const& lines);

// The title, the statement, the goals and how to go on, as the terminal and
// enunciado show them.
std::string introduction(Exercise const& exercise);
// Each goal in words, as the statement lists them.
std::vector<std::string> goalsInWords(Exercise const& exercise);

// The code a student hands in, and reading one back. `name` may be empty.
std::string codeOf(Exercise const& exercise, std::vector<std::string> const& lines,
                   std::string const& name);
struct Handed {
    std::string identity;
    std::string name;
    std::vector<std::string> lines;
};
// False, with `error`, when `code` is not a whole code.
bool readCode(std::string const& code, Handed& handed, std::string& error);

// The page's address fragment that opens the exercise, "#exercicio=...".
std::string fragmentOf(std::string const& text);
// The exercise's text from a fragment's value (what follows "#exercicio="); false
// when it is not one.
bool textOfFragment(std::string const& value, std::string& text);

// One student's attempt: the session with the exercise prepared, the lines
// the student ran, the hints shown so far.
class Attempt {
public:
    Attempt(Exercise const& exercise, explorer::Options options);
    // Runs one of the student's lines: the exercise's own commands are
    // answered here, a command the exercise does not allow is refused and
    // changes nothing, any other line is run on the session.
    explorer::Step run(std::string const& line, int lineNumber = 0);
    // The lines taken so far (run and not refused), as the code carries them.
    std::vector<std::string> const& lines() const { return lines_; }
    explorer::Session const& session() const { return session_; }
    // The prepared ring's text drawing, before the student's first line.
    std::string drawing() { return session_.drawing(); }
    explorer::Picture picture() const { return session_.pictureNow(); }
    void setPictures(bool on) { session_.setPictures(on); }
    // The next hint, or the word that there is none left.
    std::string nextHint();
    Verdict check() const { return exercise::check(exercise_, lines_); }

private:
    Exercise const& exercise_;
    explorer::Session session_;
    std::vector<std::string> lines_;
    std::size_t hint_ = 0;
};

}  // namespace exercise

#endif  // LISTADUPLAENC_DRIVER_EXERCISE_H
