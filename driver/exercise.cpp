/*
 * Turns the text of an exercise into preparation, allowed commands, goals and hints, then judges a
 * student's lines against those goals. load parses the text and tries it out in scratch sessions
 * before accepting it, so check and Attempt can rely on its preparation running. check judges by
 * replaying the lines from the start in a new session; Attempt keeps one live session and records
 * the accepted lines for that replay and for the hand-in code. The helpers ending in Why share one
 * convention with refusal: an empty string means nothing is wrong, other text is the reason shown
 * to the student.
 */
#include "exercise.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "listaduplaenc.h"

namespace exercise {

using explorer::lowered;
using explorer::wordsOf;

namespace {

using explorer::Session;

// What counts as indentation in an exercise file: load takes a line that starts with one of these
// as the continuation of the keyword above it.
char const kBlanks[] = " \t";

// The test for npos has to come before substr, which throws when it starts past the end; a text of
// blanks alone gives an empty string.
std::string trimmed(std::string const& text) {
    std::size_t const first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    std::size_t const last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Reads a whole word as an int, with an optional sign, and leaves `value` untouched when it
// returns false. The limit of 11 characters is the length of "-2147483648"; it also keeps stoll
// from overflowing, so the range test below can be done in long long. "2147483648" has only digits
// and 10 characters, and is refused by that range test.
bool integerOf(std::string const& word, int& value) {
    if (word.empty() || word.size() > 11) {
        return false;
    }
    std::size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    // A sign alone has no digits after it; without the size test "-" would reach stoll, which
    // throws.
    if (at == word.size() || word.find_first_not_of("0123456789", at) != std::string::npos) {
        return false;
    }
    long long const number = std::stoll(word);
    if (number < -2147483648LL || number > 2147483647LL) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// The separator goes in only once the text has something in it, so no parts at all give an empty
// string. freedWhy and danglingWhy depend on that to say that their goal is met.
std::string joined(std::vector<std::string> const& parts, char const* between) {
    std::string text;
    for (std::string const& part : parts) {
        text += (text.empty() ? "" : between) + part;
    }
    return text;
}

std::string keysText(std::vector<int> const& keys) {
    std::string text;
    for (int key : keys) {
        text += (text.empty() ? "" : " ") + std::to_string(key);
    }
    return text;
}

// FNV-1a: a short identity that changes with any byte of the text.
std::uint32_t hashOf(std::string const& text) {
    std::uint32_t hash = 2166136261U;
    for (char c : text) {
        // Through unsigned char, so that a byte above 127, as in accented letters, is not
        // sign-extended into the upper bits. The product wraps modulo 2^32, as FNV expects.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    }
    return hash;
}

// Eight hexadecimal digits.
std::string hexOf(std::uint32_t value) {
    // Eight digits and the terminator; a 32-bit value cannot need more. The zeros on the left keep
    // the length fixed, which readCode and the substr(4) in codeOf count on.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return std::string(buffer);
}

// The texts one after the other, in one string.
template <class... Parts>
std::string cat(Parts const&... parts) {
    std::string text;
    ((text += parts), ...);
    return text;
}

// A letter's position is its six-bit value. Both directions use this one table, so changing its
// order would make codes and links already handed out unreadable.
char const kDigits64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Base 64 with the letters an address and a spreadsheet keep as they are,
// without padding.
std::string base64Of(std::string const& bytes) {
    // Bytes enter `bits` from the right and leave six at a time from the left of the `held` bits
    // not yet written; older bits that remain above them are masked off. The byte 'A' (65) gives
    // 65 >> 2 = 16, 'Q', with two bits held; these, moved left by four, are 16 again, so the text
    // is "QQ".
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kDigits64[(bits >> held) & 63U];
        }
    }
    if (held > 0) {
        text += kDigits64[(bits << (6 - held)) & 63U];
    }
    return text;
}

// The reverse of base64Of. "QQ" gathers 16 * 64 + 16 = 1040 in 12 bits; the upper eight are 65,
// 'A', and the four left over are zero. When it returns false, `bytes` may already hold the part
// decoded before the bad letter.
bool bytesOf64(std::string const& text, std::string& bytes) {
    bytes.clear();
    std::uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        char const* const at = std::strchr(kDigits64, c);
        // strchr also finds the terminator of the table, so a zero byte in the text would pass as
        // the value 64 without its own test.
        if (c == '\0' || at == nullptr) {
            return false;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(at - kDigits64);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFFU);
        }
    }
    // Six bits left mean a last letter that completes no byte. Bits left that are not zero are
    // something base64Of does not write: "QR" would decode to the same 'A' as "QQ", and is refused
    // so that each byte string has one spelling.
    return held < 6 && (bits & ((1U << held) - 1U)) == 0;
}

// The file's text as its identity reads it: no byte order mark, LF lines.
std::string normalized(std::string text) {
    // The mark and the line ends depend on the editor that saved the file. Taking them out before
    // the hash gives the same exercise the same identity either way.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A carriage return goes only before a line feed or at the very end of the text; one in
        // the middle of a line is kept, and so counts in the identity.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) {
            continue;
        }
        lines += text[i];
    }
    return lines;
}

// Options for the sessions made here to replay, test or compare, whose drawings nobody would see.
explorer::Options quiet() {
    explorer::Options options;
    options.draw = false;
    return options;
}

// The commands that only look at the list: no máximo N linhas does not count them.
bool onlyLooks(std::string const& command) {
    static char const* const kLooking[] = {"verificar", "exibirlista", "exibirinfo", "busca",
                                           "buscainfo", "tamanho",     "isempty",    "getnth",
                                           "ajuda",     "passos"};
    return std::any_of(std::begin(kLooking), std::end(kLooking),
                       [&](char const* name) { return command == name; });
}

// The links that remove, pop... may write: what como compares.
bool writesLinks(std::string const& command) {
    static char const* const kWriting[] = {"inserir", "remover", "removerinfo", "pop", "limpar"};
    return std::any_of(std::begin(kWriting), std::end(kWriting),
                       [&](char const* name) { return command == name; });
}

// Takes the program's name and the final newline off a session's error, so that it can stand
// inside a longer message that has its own beginning.
std::string withoutPrefix(std::string text) {
    std::string const prefix = "exploraduplaenc: ";
    if (text.compare(0, prefix.size(), prefix) == 0) {
        text.erase(0, prefix.size());
    }
    return trimmed(text);
}

// A link from "e2" reads "e2.next" or "e2.prev". likeWhy compares these texts, so two writes with
// the same text are the same link to it.
std::string linkName(Session::LinkWritten const& w) {
    return w.from + (w.isNext ? ".next" : ".prev");
}

// A session replayed from the preparation and the student's lines, with the
// links each line wrote and the lines that were not allowed.
struct Replay {
    // Held by pointer, so the session keeps its address when the Replay is returned or moved.
    std::unique_ptr<Session> session;
    // The writes of all the lines run, in the order they happened, without marking where one line
    // ends and the next begins.
    std::vector<Session::LinkWritten> writes;
    // Finished messages with the line's number; check turns each into a failed result.
    std::vector<std::string> notAllowed;
};

// Runs the lines in a new session after the preparation. The exercise's own commands are passed
// over because the session does not handle them, and a line that is not allowed is noted and left
// out, so it changes nothing in the list. The number goes up before either test, so messages name
// the line's place in `lines`.
Replay replay(Exercise const& exercise, std::vector<std::string> const& lines) {
    Replay run;
    run.session = std::make_unique<Session>(quiet());
    prepare(*run.session, exercise);
    int number = 0;
    for (std::string const& line : lines) {
        ++number;
        std::string const command = run.session->commandOf(line);
        if (isOwnCommand(command)) {
            continue;
        }
        std::string const why = refusal(exercise, command);
        if (!why.empty()) {
            run.notAllowed.push_back("linha " + std::to_string(number) + ": " + why);
            continue;
        }
        run.session->run(line);
        // Once a line ends the session, those after it are ignored; the links of the ending line
        // itself are not gathered either.
        if (run.session->finished()) {
            break;
        }
        // Read after each line, since linksWritten() tells what the line just run wrote.
        for (Session::LinkWritten const& w : run.session->linksWritten()) {
            run.writes.push_back(w);
        }
    }
    return run;
}

// Needs a ring already found sound: a chain that loops without coming back to its first node would
// keep this walk going for good. ringWhy calls ringProblem() first for that reason.
std::vector<int> keysOf(ListaEnc const& list) {
    std::vector<int> keys;
    node const* const head = list.head;
    if (head == nullptr || head->next == nullptr) {
        return keys;
    }
    // The header node stands outside the ring: the walk ends back at the first.
    node const* const first = head->next;
    node const* e = first;
    // The test comes after the step, since the walk begins on the very node that ends it. A ring
    // of one node, whose next is itself, gives its key once.
    do {
        keys.push_back(e->key);
        e = e->next;
    } while (e != first && e != nullptr);
    return keys;
}

// Goes from the worst problem to the mildest, and reports the first: broken ring, wrong emptiness,
// right keys in the wrong order, different keys.
std::string ringWhy(Goal const& goal, Session const& session) {
    std::string const problem = session.ringProblem();
    if (!problem.empty()) {
        return "o anel está quebrado: " + problem;
    }
    std::vector<int> const keys = keysOf(session.list());
    if (keys == goal.keys) {
        return std::string();
    }
    if (goal.keys.empty()) {
        return "a lista não está vazia: tem " + keysText(keys);
    }
    if (keys.empty()) {
        return "a lista está vazia; a meta é " + keysText(goal.keys);
    }
    // Sorted copies tell a wrong order from wrong keys. With the goal 10 30, a list 30 10 sorts to
    // the same keys and is told about the order; a list 10 20 is told that it has other keys.
    std::vector<int> sortedKeys = keys;
    std::vector<int> sortedGoal = goal.keys;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    std::sort(sortedGoal.begin(), sortedGoal.end());
    if (sortedKeys == sortedGoal) {
        return "o anel está certo, mas a ordem é " + keysText(keys) + "; a meta é " +
               keysText(goal.keys);
    }
    return "o anel está certo, mas tem " + keysText(keys) + "; a meta é " + keysText(goal.keys);
}

// The answer as a line: the lines of a longer one joined by " / ".
std::string answerLine(std::string const& out) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    std::string const text = trimmed(out);
    // Each pass sets `at` one past the line's end, so the last line leaves it at size + 1 and the
    // loop stops. With <= an empty text still gives one empty part. An output "10\n20" becomes "10
    // / 20", which is how a goal can write a longer answer on one line.
    while (at <= text.size()) {
        std::size_t const end = std::min(text.find('\n', at), text.size());
        parts.push_back(trimmed(text.substr(at, end - at)));
        at = end + 1;
    }
    return joined(parts, " / ");
}

// Asks the question in a replay of its own, because the command may change the list, as pop does,
// and the other goals must still see the student's result. The command goes straight to the
// session, without asking refusal, so a goal may use one that the student is not allowed.
std::string answerWhy(Goal const& goal, Exercise const& exercise,
                      std::vector<std::string> const& lines) {
    Replay copy = replay(exercise, lines);
    explorer::Step const step = copy.session->run(goal.command);
    if (!step.ok) {
        return goal.command + " foi recusado: " + withoutPrefix(step.err);
    }
    std::string const got = answerLine(step.out);
    // Both sides pass through answerLine, so blanks at the ends of lines make no difference.
    if (got == answerLine(goal.answer)) {
        return std::string();
    }
    return goal.command + " responde \"" + got + "\", não \"" + answerLine(goal.answer) + "\"";
}

// Looks at each name the goal lists and gathers every failure, not just the first. A node that
// something still reaches and one that nothing reaches get different messages, since only the
// second is a leak.
std::string freedWhy(Goal const& goal, Session const& session) {
    std::vector<std::string> said;
    for (std::string const& name : goal.names) {
        switch (session.fate(name)) {
            case Session::Fate::deleted:
                break;
            case Session::Fate::live:
                said.push_back(name + " não foi liberado");
                break;
            case Session::Fate::lost:
                said.push_back(name + " não foi liberado: nada mais aponta para ele, um vazamento");
                break;
            case Session::Fate::unknown:
                said.push_back(name + " não existe");
                break;
        }
    }
    return joined(said, "; ");
}

// Reports all the lost nodes in one sentence, with the verb in the singular or the plural. Unlike
// freedWhy, it takes the names from the session, so the goal has none to list.
std::string leakWhy(Session& session) {
    std::vector<std::string> const lost = session.unreached();
    if (lost.empty()) {
        return std::string();
    }
    return "vazamento: " + joined(lost, ", ") +
           (lost.size() == 1 ? " não foi liberado, e nada aponta para ele"
                             : " não foram liberados, e nada aponta para eles");
}

// Each pair holds the link's name and the name of the deleted node it points to. With no pairs the
// result is empty, and the goal is met.
std::string danglingWhy(Session const& session) {
    auto const links = session.danglingLinks();
    std::vector<std::string> said(links.size());
    std::transform(links.begin(), links.end(), said.begin(), [](auto const& link) {
        return cat(link.first, " aponta para ", link.second, ", que foi apagado");
    });
    return joined(said, "; ");
}

// Runs the goal's operation in a second session with the same preparation and compares its writes,
// one by one and in order, with those of the student. It stops at the first difference, as those
// after it usually follow from it. A write must match in the link's name and in the target, and
// the name is compared first.
std::string likeWhy(Goal const& goal, Exercise const& exercise,
                    std::vector<Session::LinkWritten> const& mine) {
    Session library(quiet());
    prepare(library, exercise);
    library.run(goal.command);
    std::vector<Session::LinkWritten> const theirs = library.linksWritten();
    std::size_t const common = std::min(mine.size(), theirs.size());
    for (std::size_t i = 0; i < common; ++i) {
        std::string const wrote = linkName(mine[i]);
        std::string const writes = linkName(theirs[i]);
        if (wrote != writes) {
            // The first write has no earlier one to name; from the second on, mine[i - 1] exists
            // and is known to match.
            if (i == 0) {
                return cat("você escreveu ", wrote, " primeiro; a lista escreve ", writes,
                           " primeiro");
            }
            return cat("depois de ", linkName(mine[i - 1]), ", você escreveu ", wrote,
                       "; a lista escreve ", writes);
        }
        if (mine[i].to != theirs[i].to) {
            return "você apontou " + wrote + " para " + mine[i].to + "; a lista o aponta para " +
                   theirs[i].to;
        }
    }
    std::string const count = "a lista escreve " + std::to_string(theirs.size()) +
                              (theirs.size() == 1 ? " link" : " links");
    // All the common writes match here, so only the counts can differ. `common` is the smaller
    // count, and therefore the index of the first write missing or in excess: with 2 of 4 written,
    // theirs[2] is the one to name.
    if (mine.size() < theirs.size()) {
        if (mine.empty()) {
            return "você não escreveu nenhum link; " + count + ", primeiro " + linkName(theirs[0]);
        }
        return "faltou escrever " + linkName(theirs[common]) + " (" + count + ", você escreveu " +
               std::to_string(mine.size()) + ")";
    }
    if (mine.size() > theirs.size()) {
        return "você escreveu um link a mais: " + linkName(mine[common]) + " (" + count + ")";
    }
    return std::string();
}

// The goal in words, for the statement and conferir.
std::string describe(Goal const& goal) {
    switch (goal.kind) {
        case Goal::Kind::ring:
            return goal.keys.empty()
                       ? "a lista vazia"
                       : "o anel correto com " + keysText(goal.keys) + ", nesta ordem";
        case Goal::Kind::answer:
            return goal.command + " responde " + goal.answer;
        case Goal::Kind::freed:
            return joined(goal.names, ", ") +
                   (goal.names.size() == 1 ? " liberado com delete" : " liberados com delete");
        case Goal::Kind::noLeak:
            return "nenhum vazamento (todo nó fora do anel liberado)";
        case Goal::Kind::noDangling:
            return "nenhum link para um nó apagado";
        case Goal::Kind::like:
            return "os links escritos um a um como " + goal.command + " os escreve";
        case Goal::Kind::atMost:
            return "no máximo " + std::to_string(goal.most) +
                   (goal.most == 1 ? " linha" : " linhas");
    }
    // Reached only when the kind matches none of the cases; the goal's own words then serve.
    return goal.text;
}

// One keyword's text as the file gives it, continuation lines included.
struct Entry {
    // In load's spelling: "titulo" is stored as "título", so that the second pass has one name to
    // compare.
    std::string keyword;
    int line = 0;
    // For preparo, just what follows the colon; its continuation lines go into `lines`.
    std::string text;
    std::vector<std::pair<int, std::string>> lines;  // for preparo: each line
};

// Reads the kind from the first word and the rest according to it. It expects a new Goal, as keys
// and names are appended. On failure `error` holds the whole message with the line's number, and
// the goal may be half filled.
bool parseGoal(Entry const& entry, Goal& goal, std::string& error) {
    std::string const at = "linha " + std::to_string(entry.line) + ": ";
    goal.line = entry.line;
    goal.text = entry.text;
    std::vector<std::string> const words = wordsOf(entry.text);
    if (words.empty()) {
        error = at + "meta vazia";
        return false;
    }
    std::string const kind = lowered(words[0]);
    if (kind == "anel") {
        goal.kind = Goal::Kind::ring;
        if (words.size() == 1) {
            error = at + "anel: faltam as chaves, em ordem (ou anel vazio)";
            return false;
        }
        // "vazio" leaves the keys empty, which is what ringWhy and describe take as the empty
        // list.
        if (words.size() == 2 && lowered(words[1]) == "vazio") {
            return true;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            int key = 0;
            if (!integerOf(words[i], key)) {
                error = at + "anel: chave inválida: '" + words[i] +
                        "' (um inteiro de -2147483648 a 2147483647, ou vazio)";
                return false;
            }
            goal.keys.push_back(key);
        }
        return true;
    }
    if (kind == "resposta") {
        goal.kind = Goal::Kind::answer;
        // Cut from the original text, not put together again from the words, so that the spacing
        // inside the command and the answer stays as written.
        std::string const rest = entry.text.substr(entry.text.find(words[0]) + words[0].size());
        // The first " = " divides: "resposta busca 30 = 1" gives the command "busca 30" and the
        // answer "1". The answer may have another " = " in it, the command may not.
        std::size_t const equals = rest.find(" = ");
        if (equals == std::string::npos) {
            error = at + "resposta: use resposta COMANDO = TEXTO (com espaços em volta do =)";
            return false;
        }
        goal.command = trimmed(rest.substr(0, equals));
        goal.answer = trimmed(rest.substr(equals + 3));
        // The rest keeps the space after the keyword, so "resposta = 1" does find its " = ", and
        // arrives here with nothing before it.
        if (goal.command.empty()) {
            error = at + "resposta: falta o comando antes do =";
            return false;
        }
        return true;
    }
    if (kind == "liberado" || kind == "liberados") {
        goal.kind = Goal::Kind::freed;
        if (words.size() == 1) {
            error = at + "liberado: faltam os nomes dos nós (e1, e2...)";
            return false;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string const& name = words[i];
            // An 'e' and one to ten digits, the first of them not zero: "e12" passes, while "e",
            // "e0" and "e01" do not.
            if (name.size() < 2 || name.size() > 11 || name[0] != 'e' || name[1] == '0' ||
                name.find_first_not_of("0123456789", 1) != std::string::npos) {
                error =
                    cat(at, "liberado: nome inválido: '", name, "' (os nós se chamam e1, e2...)");
                return false;
            }
            goal.names.push_back(name);
        }
        return true;
    }
    if (kind == "sem" && words.size() == 2 && lowered(words[1]) == "vazamento") {
        goal.kind = Goal::Kind::noLeak;
        return true;
    }
    if (kind == "sem" && words.size() == 3 && lowered(words[1]) == "link" &&
        lowered(words[2]) == "solto") {
        goal.kind = Goal::Kind::noDangling;
        return true;
    }
    if (kind == "como") {
        goal.kind = Goal::Kind::like;
        goal.command = trimmed(entry.text.substr(entry.text.find(words[0]) + words[0].size()));
        if (goal.command.empty()) {
            error = at + "como: falta a operação (como remover 20)";
            return false;
        }
        return true;
    }
    if (kind == "no" && words.size() >= 2 &&
        (lowered(words[1]) == "máximo" || lowered(words[1]) == "maximo")) {
        goal.kind = Goal::Kind::atMost;
        int most = 0;
        // The word count is tested first, so that words[2] and words[3] exist when they are read.
        // Zero is a valid limit; negative numbers are refused, which check needs when it converts
        // the limit to an unsigned type.
        if (words.size() != 4 || !integerOf(words[2], most) || most < 0 ||
            (lowered(words[3]) != "linhas" && lowered(words[3]) != "linha")) {
            error = at + "use no máximo N linhas, com N um inteiro de 0 para cima";
            return false;
        }
        goal.most = most;
        return true;
    }
    // Also reached by a known first word with the wrong words after it, such as "sem" alone.
    error = at + "meta desconhecida: '" + entry.text +
            "' (anel, resposta, liberado, sem vazamento, sem link solto, como, no máximo N "
            "linhas)";
    return false;
}

}  // namespace

// These are answered by Attempt and not by the session, so they do not enter a replay or the count
// of lines. A new one needs its branch in Attempt::run too.
bool isOwnCommand(std::string const& word) {
    return word == "enunciado" || word == "conferir" || word == "dica" || word == "entregar";
}

// Says why a command is not allowed, or returns an empty string. `command` must be the name as the
// session gives it, since it is compared with names that load stored in that form. Help, leaving
// and the exercise's own commands pass without being listed.
std::string refusal(Exercise const& exercise, std::string const& command) {
    if (!exercise.restricted || command.empty() || command == "ajuda" || command == "sair" ||
        isOwnCommand(command) ||
        std::find(exercise.allowed.begin(), exercise.allowed.end(), command) !=
            exercise.allowed.end()) {
        return std::string();
    }
    // "c++" is set apart because it is not looked up among the session's commands; load treats it
    // the same way.
    if (command != "c++" && Session::commandNamed(command).empty()) {
        return std::string();  // unknown: the session says so
    }
    std::string const allowed =
        exercise.allowed.empty() ? "só os comandos do exercício" : joined(exercise.allowed, ", ");
    return (command == "c++" ? std::string("C++") : command) +
           " não é permitido neste exercício (permitido: " + allowed + ")";
}

// Brings a session to the exercise's starting point. The results of the lines are not looked at,
// since load has already refused an exercise whose preparation fails. The count is restarted last,
// so that the preparation's lines are not numbered among the student's.
void prepare(Session& session, Exercise const& exercise) {
    for (auto const& line : exercise.preparation) {
        session.run(line.second);
    }
    session.countLinesFromHere();
}

// Works in three passes: lines into entries, entries into the exercise, and then a trial of the
// preparation and of the como goals. It stops at the first problem with a message in `error`; the
// exercise is then only partly filled and should not be used.
bool load(std::string const& raw, Exercise& exercise, std::string& error) {
    exercise = Exercise{};
    std::string const text = normalized(raw);
    exercise.identity = hexOf(hashOf(text));
    std::vector<Entry> entries;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const end = std::min(text.find('\n', at), text.size());
        std::string const line = text.substr(at, end - at);
        // Moved on before any `continue`, so blank lines and comments also advance. A newline at
        // the end of the text opens no extra line.
        at = end + 1;
        ++number;
        std::string const where = "linha " + std::to_string(number) + ": ";
        // The column of the first character decides the line's role: a keyword begins at zero, a
        // continuation further in. Blank lines and lines starting with '#', indented or not, are
        // skipped, and do not end the entry above them.
        std::size_t const first = line.find_first_not_of(kBlanks);
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        if (line.find('\0') != std::string::npos) {
            error = where + "a linha tem um byte nulo";
            return false;
        }
        if (first > 0) {
            if (entries.empty()) {
                error = where +
                        "a linha começa com espaço, mas não há palavra-chave antes dela "
                        "para continuar";
                return false;
            }
            Entry& last = entries.back();
            std::string const more = trimmed(line);
            // The preparation keeps its lines apart, each with its number, because they run one at
            // a time and an error must name the right one. For the other keywords the continuation
            // joins the text with one space.
            if (last.keyword == "preparo") {
                last.lines.emplace_back(number, more);
            } else {
                last.text += (last.text.empty() ? "" : " ") + more;
            }
            continue;
        }
        std::size_t const colon = line.find(':');
        std::string const keyword =
            colon == std::string::npos ? "" : lowered(line.substr(0, colon));
        // An empty result means not recognised. A line without a colon comes here with an empty
        // keyword and fails the same test, with a message of its own.
        std::string const known = keyword == "título" || keyword == "titulo" ? "título"
                                  : keyword == "enunciado" || keyword == "preparo" ||
                                          keyword == "permitido" || keyword == "meta" ||
                                          keyword == "dica"
                                      ? keyword
                                      : "";
        if (known.empty()) {
            error = where + (colon == std::string::npos
                                 ? "esperava uma palavra-chave seguida de dois-pontos (título:, "
                                   "enunciado:, preparo:, permitido:, meta: ou dica:)"
                                 : "palavra-chave desconhecida: '" + line.substr(0, colon) +
                                       "' (título, enunciado, preparo, permitido, meta ou dica)");
            return false;
        }
        Entry entry;
        entry.keyword = known;
        entry.line = number;
        entry.text = trimmed(line.substr(colon + 1));
        // A command on the same line as the keyword is the first line of the preparation.
        if (known == "preparo" && !entry.text.empty()) {
            entry.lines.emplace_back(number, entry.text);
        }
        entries.push_back(entry);
    }
    // Zero stands for not seen yet, which works because lines are numbered from 1.
    int titleAt = 0;
    int statementAt = 0;
    int preparationAt = 0;
    int allowedAt = 0;
    // Used just to find the command in a goal's text; no line is run in it.
    Session names(quiet());
    for (Entry const& entry : entries) {
        std::string const where = "linha " + std::to_string(entry.line) + ": ";
        // Refuses a keyword's second appearance and names the line of the first. meta and dica do
        // not go through it, as they may repeat.
        auto const once = [&](int& seen, char const* what) {
            if (seen != 0) {
                error = where + "segundo " + what + " (o primeiro está na linha " +
                        std::to_string(seen) + ")";
                return false;
            }
            seen = entry.line;
            return true;
        };
        if (entry.keyword == "título") {
            if (!once(titleAt, "título:")) {
                return false;
            }
            if (entry.text.empty()) {
                error = where + "título vazio";
                return false;
            }
            exercise.title = entry.text;
        } else if (entry.keyword == "enunciado") {
            if (!once(statementAt, "enunciado:")) {
                return false;
            }
            exercise.statement = entry.text;
        } else if (entry.keyword == "preparo") {
            if (!once(preparationAt, "preparo:")) {
                return false;
            }
            exercise.preparation = entry.lines;
        } else if (entry.keyword == "permitido") {
            if (!once(allowedAt, "permitido:")) {
                return false;
            }
            // Set even when no command follows: a bare "permitido:" restricts the student to the
            // exercise's own commands, ajuda and sair.
            exercise.restricted = true;
            for (std::string const& word : wordsOf(entry.text)) {
                std::string const command =
                    lowered(word) == "c++" ? "c++" : Session::commandNamed(word);
                if (command.empty() && !isOwnCommand(lowered(word))) {
                    error = cat(where, "permitido: comando desconhecido: '", word,
                                "' (os comandos do explorador, e c++ para as instruções)");
                    return false;
                }
                // The exercise's own commands are accepted in the list but not stored, since
                // refusal lets them through anyway. A command given twice is stored once.
                if (!command.empty() && std::find(exercise.allowed.begin(), exercise.allowed.end(),
                                                  command) == exercise.allowed.end()) {
                    exercise.allowed.push_back(command);
                }
            }
        } else if (entry.keyword == "meta") {
            Goal goal;
            if (!parseGoal(entry, goal, error)) {
                return false;
            }
            // Both kinds carry a command that check will run later, so a misspelt one is caught
            // here, with the line of the file.
            if (goal.kind == Goal::Kind::answer || goal.kind == Goal::Kind::like) {
                std::string const command = names.commandOf(goal.command);
                char const* const what = goal.kind == Goal::Kind::like ? "como" : "resposta";
                if (goal.kind == Goal::Kind::like && !writesLinks(command)) {
                    error = where + what +
                            ": use uma operação da lista que escreve links (inserir, remover, "
                            "removerinfo, pop, limpar), não '" +
                            goal.command + "'";
                    return false;
                }
                if (command != "c++" && (Session::commandNamed(command).empty())) {
                    error = where + what + ": comando desconhecido: '" + goal.command + "'";
                    return false;
                }
            }
            exercise.goals.push_back(goal);
        } else {
            if (entry.text.empty()) {
                error = where + "dica vazia";
                return false;
            }
            exercise.hints.push_back(entry.text);
        }
    }
    // Tested after all the entries, because the title may come anywhere in the file.
    if (titleAt == 0) {
        error = "o exercício não tem título: (a linha título: Nome do exercício)";
        return false;
    }
    if (exercise.goals.empty()) {
        error = "o exercício não tem meta: (o que o aluno deve alcançar, como meta: anel 10 30)";
        return false;
    }
    // The preparation runs as the student's session will run it: a line it
    // refuses is the file's fault.
    Session prepared(quiet());
    for (auto const& line : exercise.preparation) {
        explorer::Step const step = prepared.run(line.second);
        if (!step.ok) {
            error = "linha " + std::to_string(line.first) +
                    ": o preparo foi recusado: " + withoutPrefix(step.err);
            return false;
        }
    }
    for (Goal const& goal : exercise.goals) {
        if (goal.kind == Goal::Kind::like) {
            // A new session for each goal, so that one operation does not change the list on which
            // the next is tried.
            Session copy(quiet());
            prepare(copy, exercise);
            explorer::Step const step = copy.run(goal.command);
            if (!step.ok) {
                error =
                    "linha " + std::to_string(goal.line) +
                    ": como: a operação é recusada depois do preparo: " + withoutPrefix(step.err);
                return false;
            }
            // With no link written, the goal would have nothing to compare, and a student who did
            // nothing would meet it.
            if (copy.linksWritten().empty()) {
                error = "linha " + std::to_string(goal.line) + ": como: " + goal.command +
                        " não escreve nenhum link depois do preparo";
                return false;
            }
        }
    }
    return true;
}

// Counts the lines for the goal no máximo N linhas. The session serves just to find each line's
// command and runs none of them. "remover 20", "tamanho" and "conferir" count as one line: the
// second only looks and the third belongs to the exercise.
std::size_t linesCounted(std::vector<std::string> const& lines) {
    Session names(quiet());
    std::size_t count = 0;
    for (std::string const& line : lines) {
        std::string const command = names.commandOf(line);
        if (!command.empty() && !onlyLooks(command) && !isOwnCommand(command)) {
            ++count;
        }
    }
    return count;
}

// Judges the lines from the start, without depending on a live session. Results keep the order of
// the goals in the file. The answer and como goals make sessions of their own, so the replayed one
// reaches the next goal as the student left it.
Verdict check(Exercise const& exercise, std::vector<std::string> const& lines) {
    Replay run = replay(exercise, lines);
    Session& session = *run.session;
    Verdict verdict;
    // Can only go from true to false below. An exercise without goals would come out as met, which
    // is why load refuses one.
    verdict.met = true;
    for (Goal const& goal : exercise.goals) {
        std::string why;
        switch (goal.kind) {
            case Goal::Kind::ring:
                why = ringWhy(goal, session);
                break;
            case Goal::Kind::answer:
                why = answerWhy(goal, exercise, lines);
                break;
            case Goal::Kind::freed:
                why = freedWhy(goal, session);
                break;
            case Goal::Kind::noLeak:
                why = leakWhy(session);
                break;
            case Goal::Kind::noDangling:
                why = danglingWhy(session);
                break;
            case Goal::Kind::like:
                why = likeWhy(goal, exercise, run.writes);
                break;
            case Goal::Kind::atMost: {
                std::size_t const used = linesCounted(lines);
                if (used > static_cast<std::size_t>(goal.most)) {
                    why = "você usou " + std::to_string(used) + " linhas; a meta é no máximo " +
                          std::to_string(goal.most);
                }
                break;
            }
        }
        verdict.goals.push_back({goal.text, why.empty(), why});
        verdict.met = verdict.met && why.empty();
    }
    // Each line not allowed becomes one more failed result, so a student who meets all the goals
    // by such a line still has not solved the exercise.
    for (std::string const& line : run.notAllowed) {
        verdict.goals.push_back({"permitido", false, line});
        verdict.met = false;
    }
    return verdict;
}

std::string verdictText(Verdict const& verdict) {
    std::string text;
    std::size_t met = 0;
    for (GoalResult const& goal : verdict.goals) {
        met += goal.met ? 1 : 0;
        text += (goal.met ? "  cumprida: " : "  falta:    ") + goal.goal +
                (goal.met ? "" : " (" + goal.why + ")") + "\n";
    }
    // The total includes the lines not allowed, not just the goals: two goals met and one such
    // line give "2 de 3 metas cumpridas".
    std::size_t const all = verdict.goals.size();
    text += verdict.met
                ? "exercício resolvido: " +
                      std::string(all == 1 ? "a meta cumprida"
                                           : "as " + std::to_string(all) + " metas cumpridas")
                : std::to_string(met) + " de " + std::to_string(all) +
                      (all == 1 ? " meta cumprida" : " metas cumpridas");
    return text + "\n";
}

// The result has the goals' order and number, so an index is the same in both.
std::vector<std::string> goalsInWords(Exercise const& exercise) {
    std::vector<std::string> words(exercise.goals.size());
    std::transform(exercise.goals.begin(), exercise.goals.end(), words.begin(), describe);
    return words;
}

std::string introduction(Exercise const& exercise) {
    std::string text = "Exercício: " + exercise.title + "\n";
    if (!exercise.statement.empty()) {
        text += exercise.statement + "\n";
    }
    text += "Metas:\n";
    for (Goal const& goal : exercise.goals) {
        text += "  " + describe(goal) + "\n";
    }
    if (exercise.restricted) {
        text += "Permitido: " +
                (exercise.allowed.empty() ? std::string("só os comandos do exercício")
                                          : joined(exercise.allowed, ", ")) +
                "\n";
    }
    // The count tells the student how many hints there are without showing them; with none, the
    // dica command is left out of the list.
    std::size_t const hints = exercise.hints.size();
    text +=
        "Comandos do exercício: enunciado, conferir, " +
        (hints == 0 ? std::string()
                    : "dica (" + std::to_string(hints) + (hints == 1 ? " dica), " : " dicas), ")) +
        "entregar [NOME].\n";
    return text;
}

// Builds "lde1.", the exercise's identity, the name and lines in base 64, and four check digits,
// parted by dots. Neither the base 64 letters nor the hexadecimal digits include a dot, so
// readCode can split on it. In the payload the name is the first line and the student's lines
// follow, so none of them may contain a newline.
std::string codeOf(Exercise const& exercise, std::vector<std::string> const& lines,
                   std::string const& name) {
    // The name on one line, without the separator of the teacher's file.
    std::string cleanName;
    for (char c : trimmed(name)) {
        // A newline in the name would be read back as the start of the student's lines. The cast
        // keeps the bytes of accented letters, negative where char is signed, from passing for
        // control characters.
        cleanName += static_cast<unsigned char>(c) < 0x20 || c == ';' ? ' ' : c;
    }
    std::string payload = cleanName;
    for (std::string const& line : lines) {
        payload += "\n" + line;
    }
    std::string const code = "lde1." + exercise.identity + "." + base64Of(payload);
    // The last four of the hash's eight digits, taken over everything before the final dot: enough
    // to notice most copying mistakes.
    return code + "." + hexOf(hashOf(code)).substr(4);
}

// Undoes codeOf. `handed` is cleared first and filled only after every test passes, so a refused
// code leaves it empty. The identity is returned without being compared to an exercise; that is
// left to the caller.
bool readCode(std::string const& given, Handed& handed, std::string& error) {
    handed = Handed{};
    std::string const code = trimmed(given);
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= code.size();) {
        std::size_t const end = std::min(code.find('.', at), code.size());
        parts.push_back(code.substr(at, end - at));
        at = end + 1;
    }
    if (parts.size() != 4 || parts[0] != "lde1" || parts[1].size() != 8) {
        error = "não é um código de exercício (um código começa com lde1.)";
        return false;
    }
    // Everything before the last dot, the same text that codeOf hashed; the 1 is that dot.
    std::string const body = code.substr(0, code.size() - parts[3].size() - 1);
    std::string payload;
    if (parts[3] != hexOf(hashOf(body)).substr(4) || !bytesOf64(parts[2], payload)) {
        error = "o código está incompleto ou foi mudado (copie a linha inteira de novo)";
        return false;
    }
    handed.identity = parts[1];
    std::size_t at = 0;
    // Without a newline `end` is the payload's size, and the loop below adds no lines. "N\na\nb"
    // gives the name "N" and the lines "a" and "b".
    std::size_t end = std::min(payload.find('\n'), payload.size());
    handed.name = payload.substr(0, end);
    at = end + 1;
    while (at <= payload.size() && end < payload.size()) {
        end = std::min(payload.find('\n', at), payload.size());
        handed.lines.push_back(payload.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

// The text is normalized first, so that a link made from a file with other line ends is the same
// and loads with the same identity.
std::string fragmentOf(std::string const& text) {
    return "#exercicio=" + base64Of(normalized(text));
}

// Takes what follows "#exercicio="; with that prefix still on, the '#' would make the decoding
// fail.
bool textOfFragment(std::string const& value, std::string& text) {
    return bytesOf64(value, text);
}

// The session is prepared here once, so the student's first line already finds the exercise's
// list.
Attempt::Attempt(Exercise const& exercise, explorer::Options options)
    : exercise_(exercise), session_(options) {
    prepare(session_, exercise_);
}

// hint_ is the number of hints already given, so the next one is at that index. It stops at the
// total, and asking again repeats the message that there are no more.
std::string Attempt::nextHint() {
    std::size_t const count = exercise_.hints.size();
    if (count == 0) {
        return "este exercício não tem dicas";
    }
    if (hint_ == count) {
        return "não há mais dicas (eram " + std::to_string(count) + ")";
    }
    ++hint_;
    return "dica " + std::to_string(hint_) + " de " + std::to_string(count) + ": " +
           exercise_.hints[hint_ - 1];
}

// Handles one line in one of three ways: the exercise's own command is answered here, a command
// not allowed is refused here, and the rest goes to the session. The first two must not reach the
// session as typed, so their echo is written here.
explorer::Step Attempt::run(std::string const& raw, int lineNumber) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::string const command = session_.commandOf(line);
    std::string const where = lineNumber > 0 ? "linha " + std::to_string(lineNumber) + ": " : "";
    explorer::Step step;
    if (isOwnCommand(command) || !refusal(exercise_, command).empty()) {
        step.command = true;
        if (session_.options().echo) {
            step.out = "> " + line + "\n";
        }
        // Counted among the lines run, as the log numbers them, so that the
        // session's messages name the student's lines as the student sees them.
        session_.run(std::string(), lineNumber);
    }
    if (isOwnCommand(command)) {
        std::vector<std::string> const words = wordsOf(line);
        if (command != "entregar" && words.size() > 1) {
            step.ok = false;
            step.err = "exploraduplaenc: " + where + command + " não recebe argumento\n";
        } else if (command == "enunciado") {
            step.out += introduction(exercise_);
        } else if (command == "conferir") {
            step.out += verdictText(check());
        } else if (command == "dica") {
            step.out += nextHint() + "\n";
        } else {
            // "entregar" has 8 letters, and what follows it is the name: in "  entregar NOME" the
            // start is 2 and the text from 10 on, trimmed, is "NOME". There is a first letter to
            // find, because a command was recognised in the line.
            std::size_t const start = line.find_first_not_of(kBlanks);
            std::string const name = trimmed(line.substr(start + 8));
            step.out += "o código a entregar (copie a linha inteira):\n" +
                        codeOf(exercise_, lines_, name) + "\n";
        }
        return step;
    }
    std::string const why = refusal(exercise_, command);
    if (!why.empty()) {
        step.ok = false;
        step.err = "exploraduplaenc: " + where + why + "; nada foi feito\n";
        return step;
    }
    step = session_.run(line, lineNumber);
    // Lines that failed or had no command are left out, so they do not enter the hand-in code,
    // which carries just what was carried out.
    if (step.ok && !command.empty()) {
        lines_.push_back(line);
    }
    return step;
}

}  // namespace exercise
