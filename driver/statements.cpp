// The pointer statements a student writes, run one a line on the session's
// own nodes: `node* p = e2;`, `p->prev->next = p->next;`, `delete p;`,
// `lista.remover(20);`, a bare expression whose value is shown.
//
// A line is read whole before anything runs: a syntax error, a name that
// does not exist, a field a node does not have or a type that does not fit
// refuses it with its column, and a refused line changes nothing. What C++
// leaves undefined is refused and named instead: a read or write through a
// null pointer (where a program ends with a segmentation fault), through a
// deleted node (use of freed memory, naming the line of the delete), a
// second delete. A deleted node is kept, never read again, while anything
// points at it; a node that the statement leaves unreached without deleting
// it is reported as a leak.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explorer.h"
#include "listaduplaenc_inspect.h"

namespace explorer {

namespace {

// The kind end closes the token list. The parser looks at the current token without checking
// bounds, which works because no step of it moves past end.
enum class Tok { end, name, number, text, arrow, dot, star, assign, open, close, comma, semicolon };

// The two offsets let a message quote the line as typed and turn a place into a column. For a text
// literal they take in the quotes, which `text` leaves out.
struct Token {
    Tok kind = Tok::end;
    std::string text;      // a name, or a text literal's value
    long long number = 0;  // an integer literal, its sign included
    bool tooBig = false;   // beyond what a long long holds
    std::size_t at = 0;    // its first byte in the line
    std::size_t end = 0;   // one past its last byte
};

// The column of byte `at` of the line, counting characters from 1.
std::size_t columnOf(std::string const& line, std::size_t at) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. In "é = p" the equals
    // sign is byte 3, yet its column is 3, because é fills two bytes and counts once. An offset at
    // the end of the line gives the column after the last character.
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xc0U) != 0x80U) {
            ++column;
        }
    }
    return column;
}

bool isNameStart(char c) {
    // ASCII letters only, so an accented letter outside a text literal is refused by tokensOf() as
    // an unexpected character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

// The line as tokens; `//` ends it. False with the byte and the reason of
// the first thing that is no token.
bool tokensOf(std::string const& line, std::vector<Token>& tokens, std::size_t& badAt,
              std::string& why) {
    std::size_t i = 0;
    while (i < line.size()) {
        char const c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // Two slashes inside a text literal do not get here, because the literal's branch consumes
        // its whole content at once.
        if (line.compare(i, 2, "//") == 0) {
            break;
        }
        Token t;
        t.at = i;
        if (isNameStart(c)) {
            std::size_t end = i;
            while (end < line.size() && isNameChar(line[end])) {
                ++end;
            }
            t.kind = Tok::name;
            t.text = line.substr(i, end - i);
            i = end;
        } else if ((c >= '0' && c <= '9') ||
                   (c == '-' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9')) {
            // There is no subtraction in this language, so a minus right before a digit belongs to
            // the number. In p->next it is followed by '>' and reaches the arrow branch; a minus
            // before a blank is refused as an unexpected character.
            bool const negative = c == '-';
            std::size_t end = negative ? i + 1 : i;
            unsigned long long value = 0;
            while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
                unsigned long long const digit = static_cast<unsigned long long>(line[end] - '0');
                // Tests before multiplying, since unsigned arithmetic would wrap without notice.
                // With value 1844674407370955161, a digit 5 still fits exactly
                // (18446744073709551615), while a digit 6 lowers the limit to 1844674407370955160
                // and sets tooBig. The loop goes on so that the token covers the whole number.
                if (value > (ULLONG_MAX - digit) / 10) {
                    t.tooBig = true;
                } else {
                    value = value * 10 + digit;
                }
                ++end;
            }
            // Without this, 12abc would become a number followed by a name. The message quotes up
            // to the first letter, '12a', and the column is that letter's.
            if (end < line.size() && isNameChar(line[end])) {
                badAt = end;
                why = "um número termina antes de letras: '" + line.substr(i, end + 1 - i) + "'";
                return false;
            }
            // The magnitude is held to LLONG_MAX, with or without a sign, so neither the cast nor
            // the negation below can overflow.
            if (value > static_cast<unsigned long long>(LLONG_MAX)) {
                t.tooBig = true;
            }
            t.kind = Tok::number;
            // A number that is too big is not refused here but carried on with its flag;
            // evaluate() refuses it, quoting the statement.
            t.number = t.tooBig ? 0
                                : (negative ? -static_cast<long long>(value)
                                            : static_cast<long long>(value));
            i = end;
        } else if (c == '"') {
            std::size_t end = i + 1;
            std::string value;
            for (;;) {
                if (end >= line.size()) {
                    // An unclosed text is reported at its opening quote, not at the end of the
                    // line, where nothing is to be seen.
                    badAt = i;
                    why = "o texto que começa aqui não fecha as aspas";
                    return false;
                }
                char const d = line[end];
                if (d == '"') {
                    ++end;
                    break;
                }
                if (d != '\\') {
                    value += d;
                    ++end;
                    continue;
                }
                if (end + 1 >= line.size()) {
                    badAt = end;
                    why = "uma barra invertida no fim da linha";
                    return false;
                }
                // From here `end` is past the backslash and the character after it, so the
                // refusals below subtract to get back to the backslash, whose column they report.
                char const e = line[end + 1];
                end += 2;
                switch (e) {
                    case 'n':
                        value += '\n';
                        break;
                    case 't':
                        value += '\t';
                        break;
                    case 'r':
                        value += '\r';
                        break;
                    case 'a':
                        value += '\a';
                        break;
                    case 'b':
                        value += '\b';
                        break;
                    case 'f':
                        value += '\f';
                        break;
                    case 'v':
                        value += '\v';
                        break;
                    case '\\':
                        value += '\\';
                        break;
                    case '"':
                        value += '"';
                        break;
                    case '\'':
                        value += '\'';
                        break;
                    case '?':
                        value += '?';
                        break;
                    case 'x': {
                        unsigned code = 0;
                        std::size_t digits = 0;
                        while (end < line.size() &&
                               ((line[end] >= '0' && line[end] <= '9') ||
                                ((line[end] | 0x20) >= 'a' && (line[end] | 0x20) <= 'f'))) {
                            char const h = line[end];
                            code = (code * 16 + static_cast<unsigned>(
                                                    h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10)) &
                                   0xffffU;
                            ++end;
                            ++digits;
                        }
                        if (digits == 0 || code > 0xff) {
                            // The 2 stands for the backslash and the x. For \xg at byte 5, end is
                            // 7 and digits is 0, so the column is that of byte 5.
                            badAt = end - digits - 2;
                            why = "\\x pede de um a dois algarismos hexadecimais (um byte)";
                            return false;
                        }
                        value += static_cast<char>(code);
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            // As in C++, an octal escape takes up to three digits, the first of
                            // them already in e. \101 goes 1, 8, 65, which is 'A'.
                            unsigned code = static_cast<unsigned>(e - '0');
                            for (int k = 0;
                                 k < 2 && end < line.size() && line[end] >= '0' && line[end] <= '7';
                                 ++k, ++end) {
                                code = code * 8 + static_cast<unsigned>(line[end] - '0');
                            }
                            // Two octal digits reach 63 at most, so three have been read whenever
                            // this holds, and the backslash lies exactly four bytes back. \400
                            // gives 256 and is refused; \377 gives 255 and passes.
                            if (code > 0xff) {
                                badAt = end - 4;
                                why = "um escape octal passa de um byte (\\377)";
                                return false;
                            }
                            value += static_cast<char>(code);
                            break;
                        }
                        badAt = end - 2;
                        why = "escape desconhecido: \\" + std::string(1, e);
                        return false;
                }
            }
            t.kind = Tok::text;
            t.text = std::move(value);
            i = end;
        } else if (line.compare(i, 2, "->") == 0) {
            t.kind = Tok::arrow;
            i += 2;
        } else {
            switch (c) {
                case '.':
                    t.kind = Tok::dot;
                    break;
                case '*':
                    t.kind = Tok::star;
                    break;
                case '=':
                    t.kind = Tok::assign;
                    break;
                case '(':
                    t.kind = Tok::open;
                    break;
                case ')':
                    t.kind = Tok::close;
                    break;
                case ',':
                    t.kind = Tok::comma;
                    break;
                case ';':
                    t.kind = Tok::semicolon;
                    break;
                default: {
                    // Takes in the continuation bytes that follow, so that the message shows a
                    // whole UTF-8 character and not its first byte alone.
                    std::size_t end = i + 1;
                    while (end < line.size() &&
                           (static_cast<unsigned char>(line[end]) & 0xc0U) == 0x80U) {
                        ++end;
                    }
                    badAt = i;
                    why = "caractere inesperado: '" + line.substr(i, end - i) + "'";
                    return false;
                }
            }
            ++i;
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    // The closing token sits at the line's end even when a comment stopped the reading earlier.
    // There is thus one token even for an empty line, and peek() has something to look at.
    Token last;
    last.at = last.end = line.size();
    tokens.push_back(last);
    return true;
}

// An expression as written.
struct Expr {
    // Expressions form a tree with the last access at its root: p->prev->next is the field next,
    // whose object is the field prev, whose object is the name p. The kind says which of the other
    // members count. at and end delimit the source text, parentheses included, and source() cuts
    // messages from them.
    enum Kind { name, null, number, literal, fresh, field, call } kind = name;
    std::string word;   // the name, the field or the method
    bool arrow = true;  // a field reached with -> (false: with .)
    long long value = 0;
    bool tooBig = false;
    std::string text;
    std::unique_ptr<Expr> object;  // what a field or a call is reached from
    std::vector<std::unique_ptr<Expr>> arguments;
    std::size_t at = 0;
    std::size_t end = 0;
};

// target is set for an assignment alone, and variable with its offset for a declaration alone. The
// kind stays empty when the line has nothing to run.
struct Statement {
    enum Kind { empty, declare, assign, erase, show } kind = empty;
    std::string variable;  // declared
    std::size_t variableAt = 0;
    std::unique_ptr<Expr> target;  // assigned to
    std::unique_ptr<Expr> value;   // the value, what is deleted or shown
};

// boolean, nothing and list arise only as the type of a value: no variable or field of a node has
// them, so nothing can be stored under them.
enum class Type { pointer, integer, text, boolean, nothing, list };

char const* typeName(Type type) {
    switch (type) {
        case Type::pointer:
            return "node*";
        case Type::integer:
            return "int";
        case Type::text:
            return "std::string";
        case Type::boolean:
            return "bool";
        case Type::nothing:
            return "void";
        case Type::list:
            return "ListaEnc";
    }
    return "";
}

struct Value {
    Type type = Type::nothing;
    node* pointer = nullptr;
    long long number = 0;
    bool zero = false;  // the literal 0, also a null pointer
    std::string text;
};

struct Method {
    char const* name;
    Operation call;  // one of the list's operations
    Type argument;   // the first argument's type, or nothing for none
    Type result;
    bool withText;  // a second argument, a text
    bool changes;   // changes the list: only where nothing else runs after it
};

// call() takes its checks from these rows, and knownAhead() takes the result type from them. An
// operation that alters the list must have its last flag true, or it could run in the middle of an
// expression that is refused afterwards.
Method const kMethods[] = {
    {"inserir", Operation::inserir, Type::integer, Type::integer, true, true},
    {"remover", Operation::remover, Type::integer, Type::pointer, false, true},
    {"removerinfo", Operation::removerinfo, Type::text, Type::pointer, false, true},
    {"pop", Operation::pop, Type::nothing, Type::pointer, false, true},
    {"limpar", Operation::limpar, Type::nothing, Type::nothing, false, true},
    {"Busca", Operation::busca, Type::integer, Type::boolean, false, false},
    {"BuscaInfo", Operation::buscainfo, Type::text, Type::boolean, false, false},
    {"GetNth", Operation::getnth, Type::integer, Type::pointer, false, false},
    {"tamanho", Operation::tamanho, Type::nothing, Type::integer, false, false},
    {"isEmpty", Operation::isempty, Type::nothing, Type::boolean, false, false},
    {"ExibirLista", Operation::exibirlista, Type::nothing, Type::nothing, false, false},
    {"ExibirInfo", Operation::exibirinfo, Type::nothing, Type::nothing, false, false},
};

Method const* methodNamed(std::string const& name) {
    // The match is exact, upper and lower case included; call() makes the looser comparison, and
    // only to suggest a name.
    auto const* const found = std::find_if(std::begin(kMethods), std::end(kMethods),
                                           [&name](Method const& m) { return name == m.name; });
    return found == std::end(kMethods) ? nullptr : found;
}

// The element name a word is, e1 is 1, or 0.
std::size_t elementNumber(std::string const& word) {
    // A leading zero gives no element, so e0 and e01 are ordinary names that a variable may take,
    // while e1 and e10 are reserved for nodes.
    if (word.size() < 2 || word[0] != 'e' || word[1] == '0') {
        return 0;
    }
    std::size_t number = 0;
    for (std::size_t i = 1; i < word.size(); ++i) {
        // The bound is tested before another digit is added, which keeps the number far from
        // overflow. A longer run of digits gives 0, and the word then counts as an ordinary name.
        if (word[i] < '0' || word[i] > '9' || number > 100000000) {
            return 0;
        }
        number = number * 10 + static_cast<std::size_t>(word[i] - '0');
    }
    return number;
}

bool isKeyword(std::string const& word) {
    // No variable may take these words. lista is among them although it is used in expressions, so
    // expression() lets that one through by name.
    static char const* const kKeywords[] = {
        "node",  "auto",  "new",    "delete", "nullptr", "NULL",   "lista", "int",   "bool",
        "char",  "void",  "return", "if",     "else",    "while",  "for",   "do",    "struct",
        "class", "const", "true",   "false",  "this",    "sizeof", "std",   "string"};
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&word](char const* keyword) { return word == keyword; });
}

}  // namespace

// Runs one line: tokensOf() cuts it up, parse() builds a Statement, execute() runs it. A false
// from the methods that read or run means that the line was refused and the message already given,
// so callers just pass it on. The object lasts for one line, and so do before_ and deleted_.
class Session::Interpreter {
public:
    Interpreter(Session& session, std::string const& line) : s_(session), line_(line) {}

    bool run() {
        std::size_t badAt = 0;
        std::string why;
        if (!tokensOf(line_, tokens_, badAt, why)) {
            return syntax(badAt, why);
        }
        Statement statement;
        if (!parse(statement)) {
            return false;
        }
        // A blank line, a comment or a lone semicolon succeeds and leaves early, before code_ is
        // cut and without releasing deleted nodes.
        if (statement.kind == Statement::empty) {
            return true;
        }
        // The statement as written, its final ';' aside.
        std::size_t last = tokens_.size() - 2;
        // For `delete p;` the tokens are delete, p, the semicolon and end, so last starts at 2 and
        // moves back to 1. code_ becomes `delete p`, without outer blanks or a comment, and
        // messages and later reports quote it.
        if (tokens_[last].kind == Tok::semicolon && last > 0) {
            --last;
        }
        code_ = line_.substr(tokens_.front().at, tokens_[last].end - tokens_.front().at);
        // Only an assignment, a delete, and a call or new node whose value is
        // not kept can leave a node unreached.
        Expr const* const bare =
            statement.kind == Statement::show ? statement.value.get() : nullptr;
        bool mayLose = statement.kind == Statement::assign || statement.kind == Statement::erase ||
                       (bare != nullptr && (bare->kind == Expr::call || bare->kind == Expr::fresh));
        // A variable pointed elsewhere loses nothing while every node is on
        // the ring.
        bool const toVariable =
            statement.kind == Statement::assign && statement.target->kind == Expr::name &&
            statement.value->kind != Expr::call && statement.value->kind != Expr::fresh;
        if (mayLose && toVariable && s_.allOnRing()) {
            mayLose = false;
        }
        if (mayLose) {
            // Has to run before the statement: this mark records which nodes were reached until
            // now, and reportLeaks() compares it with a second pass.
            before_ = s_.markReachable(false);
        }
        bool const ok = execute(statement);
        // Leaks come before the release. releaseFreed() marks the nodes again, following links in
        // deleted ones as well, and would overwrite the marks that reportLeaks() compares.
        if (ok && mayLose) {
            reportLeaks();
        }
        // Runs after statements that delete nothing too: `p = nullptr;` may take away the last
        // pointer to a node deleted some lines earlier.
        if (ok && !s_.tombstones_.empty()) {
            releaseFreed();
        }
        return ok;
    }

private:
    // ---- Reading the line -------------------------------------------------

    Token const& peek() const { return tokens_[at_]; }
    bool isName(char const* word) const { return peek().kind == Tok::name && peek().text == word; }
    bool accept(Tok kind) {
        if (peek().kind != kind) {
            return false;
        }
        ++at_;
        return true;
    }
    std::string shown(Token const& t) const {
        // The end token has no text to quote, so it is described in words.
        return t.kind == Tok::end ? "o fim da linha" : "'" + line_.substr(t.at, t.end - t.at) + "'";
    }
    // Refuses the line with the message the parts make, in order.
    bool refuse(std::initializer_list<std::string_view> parts) {
        // The parts are views, and many look into temporary strings of the caller's return
        // statement. They are joined into one string here, while those still exist; a view must
        // not be kept beyond the call.
        std::string message;
        for (std::string_view const part : parts) {
            message.append(part.data(), part.size());
        }
        return s_.fail(message);
    }

    bool syntax(std::size_t at, std::string const& why) {
        // Takes a byte offset and not a column, so callers pass token offsets as they are.
        return refuse(
            {"erro de sintaxe na coluna ", std::to_string(columnOf(line_, at)), ": ", why});
    }
    bool expected(std::string const& what) {
        // Reports the current token, so it must be called before moving past the one that does not
        // fit.
        return syntax(peek().at, "esperava " + what + ", não " + shown(peek()));
    }

    bool parse(Statement& statement) {
        // A lone semicolon leaves exactly two tokens, itself and end. `;;` has three and is
        // refused as a missing expression.
        if (peek().kind == Tok::end || (peek().kind == Tok::semicolon && tokens_.size() == 2)) {
            return true;
        }
        if (isName("node") || isName("auto")) {
            // auto may stand with or without the star, as in C++, but node needs it. Either way
            // the variable holds a pointer, which declare() enforces.
            bool const isAuto = peek().text == "auto";
            ++at_;
            bool const star = accept(Tok::star);
            if (!star && !isAuto) {
                if (peek().kind == Tok::name) {
                    return syntax(peek().at, "node " + peek().text +
                                                 " seria um nó inteiro, não um ponteiro: "
                                                 "escreva node* " +
                                                 peek().text);
                }
                return expected("'*' depois de node");
            }
            if (peek().kind != Tok::name) {
                return expected("o nome da variável");
            }
            statement.kind = Statement::declare;
            statement.variable = peek().text;
            statement.variableAt = peek().at;
            ++at_;
            // A declaration must have a value, so no variable ever holds an indeterminate pointer
            // that a later line could follow.
            if (!accept(Tok::assign)) {
                return syntax(peek().at, "esperava '=' e o valor de " + statement.variable +
                                             " (um ponteiro sem valor aponta para qualquer "
                                             "lugar), não " +
                                             shown(peek()));
            }
            if (!expression(statement.value)) {
                return false;
            }
        } else if (isName("delete")) {
            ++at_;
            statement.kind = Statement::erase;
            if (!expression(statement.value)) {
                return false;
            }
        } else {
            std::unique_ptr<Expr> first;
            // Whether this is an assignment is known only after the first expression, when '='
            // follows or not. Anything is accepted on the left at this point: `3 = p` reads well
            // and is refused by assign().
            if (!expression(first)) {
                return false;
            }
            if (accept(Tok::assign)) {
                statement.kind = Statement::assign;
                statement.target = std::move(first);
                if (!expression(statement.value)) {
                    return false;
                }
            } else {
                statement.kind = Statement::show;
                statement.value = std::move(first);
            }
        }
        // The semicolon is optional, but a second statement is not allowed. In `p = e1; delete p;`
        // the refusal points at delete, and nothing has run.
        accept(Tok::semicolon);
        if (peek().kind != Tok::end) {
            return expected("';' ou o fim da linha");
        }
        return true;
    }

    bool expression(std::unique_ptr<Expr>& out) {
        // Reads one operand first (a name, a literal, new node or a parenthesised expression),
        // then wraps it in the accesses and calls that follow. It calls itself for parentheses and
        // for arguments, and out is set only on success.
        auto e = std::make_unique<Expr>();
        Token const& t = peek();
        e->at = t.at;
        if (t.kind == Tok::name && t.text == "new") {
            ++at_;
            if (!isName("node")) {
                return expected("node depois de new");
            }
            ++at_;
            // Both `new node` and `new node()` pass. After an opening parenthesis anything but the
            // closing one is refused, since the constructor takes no arguments here.
            if (accept(Tok::open) && !accept(Tok::close)) {
                return expected("')': new node() não recebe argumentos");
            }
            e->kind = Expr::fresh;
        } else if (t.kind == Tok::name && (t.text == "nullptr" || t.text == "NULL")) {
            ++at_;
            e->kind = Expr::null;
        } else if (t.kind == Tok::number) {
            ++at_;
            e->kind = Expr::number;
            e->value = t.number;
            e->tooBig = t.tooBig;
        } else if (t.kind == Tok::text) {
            ++at_;
            e->kind = Expr::literal;
            e->text = t.text;
        } else if (t.kind == Tok::open) {
            ++at_;
            std::unique_ptr<Expr> inner;
            if (!expression(inner)) {
                return false;
            }
            if (!accept(Tok::close)) {
                return expected("')'");
            }
            // The inner expression replaces this one and takes the offset of the opening
            // parenthesis; its end is set below, after the closing one. A quoted `(p)->next` thus
            // shows its parentheses.
            e = std::move(inner);
            e->at = t.at;
        } else if (t.kind == Tok::name && (!isKeyword(t.text) || t.text == "lista")) {
            ++at_;
            e->kind = Expr::name;
            e->word = t.text;
        } else {
            return expected(
                "uma expressão (um nome, lista.head, nullptr, new node, um número ou um texto)");
        }
        // The token just consumed ends the operand, whatever branch read it.
        e->end = tokens_[at_ - 1].end;
        // Each turn puts a new root over what has been read, so accesses group from the left: in
        // `p->prev->next`, p->prev becomes the object of next.
        while (peek().kind == Tok::arrow || peek().kind == Tok::dot) {
            bool const arrow = peek().kind == Tok::arrow;
            ++at_;
            if (peek().kind != Tok::name) {
                return expected(arrow ? "um campo (next, prev, key ou info) depois de '->'"
                                      : "um membro depois de '.'");
            }
            auto outer = std::make_unique<Expr>();
            outer->at = e->at;
            outer->word = peek().text;
            outer->arrow = arrow;
            ++at_;
            // A call is accepted after any object here; call() checks later that the object is the
            // list and that the operation exists.
            if (accept(Tok::open)) {
                outer->kind = Expr::call;
                if (!accept(Tok::close)) {
                    for (;;) {
                        // After a comma another argument has to follow, so a trailing comma as in
                        // `(5,)` is refused by expression(). An empty pair of parentheses skips
                        // the loop.
                        std::unique_ptr<Expr> argument;
                        if (!expression(argument)) {
                            return false;
                        }
                        outer->arguments.push_back(std::move(argument));
                        if (accept(Tok::close)) {
                            break;
                        }
                        if (!accept(Tok::comma)) {
                            return expected("',' ou ')'");
                        }
                    }
                }
            } else {
                outer->kind = Expr::field;
            }
            // The object is moved only after its start offset has been copied above, because e is
            // null from here until the wrapper replaces it.
            outer->object = std::move(e);
            outer->end = tokens_[at_ - 1].end;
            e = std::move(outer);
        }
        out = std::move(e);
        return true;
    }

    // ---- Running it -------------------------------------------------------

    std::string source(Expr const& e) const { return line_.substr(e.at, e.end - e.at); }

    // What a pointer is, as a bare expression shows it.
    std::string pointerText(node const* e) const {
        // The head is tested before the names, so it shows as the head. A deleted node is still
        // recognised here because the session keeps it while something points at it.
        if (e == nullptr) {
            return "nulo";
        }
        if (e == s_.list_.head) {
            return "cabeça";
        }
        if (s_.freed(e)) {
            return s_.freedText(e) + " (memória liberada)";
        }
        return s_.nameOf(e);
    }

    // "p aponta para e2 (apagado na linha 5: delete p)", or only the second
    // half when the expression is the node's own name.
    std::string pointsAt(std::string const& from, node const* e) const {
        // A node reached by its own name, as in `e2->key`, would otherwise read as "e2 aponta para
        // e2".
        return from == s_.nameOf(e) ? s_.freedText(e) : from + " aponta para " + s_.freedText(e);
    }

    bool mismatch(std::string const& where, Type want, Expr const& value, Type got) {
        return refuse({code_, ": tipos diferentes: ", where, " é ", typeName(want), ", e ",
                       source(value), " é ", typeName(got)});
    }

    // The value of a name.
    bool named(Expr const& e, Value& v) {
        // Looks for the list, then the variables, then the element names. The order hides nothing,
        // because checkName() refuses variables named lista or like an element.
        if (e.word == "lista") {
            v.type = Type::list;
            return true;
        }
        auto const variable =
            std::find_if(s_.variables_.begin(), s_.variables_.end(),
                         [&e](auto const& declared) { return declared.first == e.word; });
        if (variable != s_.variables_.end()) {
            v.type = Type::pointer;
            v.pointer = variable->second;
            return true;
        }
        std::size_t const number = elementNumber(e.word);
        if (number == 0) {
            return refuse({"'", e.word, "' não foi declarada (coluna ",
                           std::to_string(columnOf(line_, e.at)), "): declare-a com node* ", e.word,
                           " = ...; os elementos se chamam e1, e2..."});
        }
        // A deleted node that is still reached stays under its name, so e2 gives its pointer here
        // and through() refuses the access. Once the node is released or leaked the name is gone,
        // and the branch below says why.
        auto const found = s_.named_.find(number);
        if (found == s_.named_.end()) {
            // Tells a number not reached yet from one whose node is gone: with three nodes made,
            // e7 is answered with the range e1 to e3, while a missing e2 gets its own story.
            if (number > s_.made_) {
                return refuse({"'", e.word, "' não é o nome de um elemento (coluna ",
                               std::to_string(columnOf(line_, e.at)), "): ",
                               (s_.made_ == 0 ? std::string("nenhum foi feito ainda")
                                              : "há e1 a e" + std::to_string(s_.made_))});
            }
            std::string const* const why = s_.goneWhy(number);
            return refuse({e.word, " ",
                           why == nullptr ? "foi liberado: nenhum link chegava mais a ele"
                                          : std::string_view(*why)});
        }
        v.type = Type::pointer;
        v.pointer = found->second;
        return true;
    }

    // The node a field is read or written through: a pointer neither null
    // nor deleted.
    bool through(Expr const& field, bool writing, node*& e) {
        // Evaluating the object first checks a chain link by link from the left: for
        // p->prev->next, p is checked before p->prev is read, and then p->prev itself. `writing`
        // changes only the words of the message, and e is set only on success.
        Value object;
        if (!evaluate(*field.object, object, false)) {
            return false;
        }
        std::string const access = source(field);
        std::string const from = source(*field.object);
        if (object.type == Type::list) {
            return refuse({access,
                           ": lista é um ListaEnc, não um nó: os nós se alcançam por "
                           "lista.head"});
        }
        if (object.type != Type::pointer) {
            return refuse({access, ": ", from, " é ", typeName(object.type), ", não um ponteiro"});
        }
        if (!field.arrow) {
            return refuse(
                {access, ": ", from, " é um ponteiro (node*): escreva ", from, "->", field.word});
        }
        // Null and deleted pointers are refused before the field's name is looked at, so a wrong
        // field on a null pointer is reported as the null pointer.
        if (object.pointer == nullptr) {
            char const* const ends =
                " faria um programa terminar aqui com uma falha de segmentação (segmentation "
                "fault)";
            return refuse(
                {access, ": ", from, " é nulo; ", (writing ? "escrever " : "ler "), access, ends});
        }
        if (s_.freed(object.pointer)) {
            return refuse({access, ": ", pointsAt(from, object.pointer), "; ",
                           (writing ? "escrever em " : "ler "), access,
                           " é usar memória liberada (use after free)"});
        }
        if (field.word != "next" && field.word != "prev" && field.word != "key" &&
            field.word != "info") {
            return refuse(
                {access, ": node não tem o campo '", field.word, "' (tem next, prev, key e info)"});
        }
        e = object.pointer;
        return true;
    }

    bool call(Expr const& e, Value& v, bool top) {
        // All the checks on the object, the name, the position and the arguments come before
        // invoke(), so a call refused by them has not touched the list.
        Value object;
        if (!evaluate(*e.object, object, false)) {
            return false;
        }
        std::string const what = source(e);
        if (object.type != Type::list) {
            return refuse({what, ": só a lista tem operações: lista.", e.word, "(...)"});
        }
        if (e.arrow) {
            return refuse({what, ": lista não é um ponteiro: escreva lista.", e.word, "(...)"});
        }
        Method const* const method = methodNamed(e.word);
        if (method == nullptr) {
            std::string hint;
            // Looks for a name that differs only in case: `lista.busca(5)` is refused with Busca
            // as a suggestion. The call is not corrected on its own.
            for (Method const& m : kMethods) {
                if (lowered(m.name) == lowered(e.word)) {
                    hint = " (quis dizer " + std::string(m.name) + "?)";
                }
            }
            return refuse({what, ": ListaEnc não tem a operação '", e.word, "'", hint});
        }
        // With such a call inside a larger expression, a later part could be refused after the
        // list had already changed. At the top it is the last thing evaluated.
        if (method->changes && !top) {
            return refuse({what, ": ", method->name,
                           " muda a lista: escreva a chamada sozinha, depois de =, ou depois de "
                           "delete"});
        }
        // inserir takes an integer and a text, which makes 1 + 1 = 2; tamanho takes 0 + 0 = 0.
        // `lista.inserir(5)` is therefore refused as 1 argument where 2 are expected.
        std::size_t const wanted =
            std::size_t{method->argument == Type::nothing ? 0U : 1U} + (method->withText ? 1U : 0U);
        if (e.arguments.size() != wanted) {
            return refuse({what, ": ", method->name, " recebe ",
                           (wanted == 0 ? std::string("nenhum argumento")
                                        : std::to_string(wanted) +
                                              (wanted == 1 ? " argumento" : " argumentos")),
                           ", não ", std::to_string(e.arguments.size())});
        }
        int number = 0;
        std::string text;
        for (std::size_t k = 0; k < e.arguments.size(); ++k) {
            // The first argument has the type given in the table, and a second one can only be the
            // text. Without arguments the loop does not run, so a first type of nothing is not
            // asked for.
            Type const want = k == 0 ? method->argument : Type::text;
            Value argument;
            if (!evaluate(*e.arguments[k], argument, false)) {
                return false;
            }
            std::string const where =
                "o argumento " + std::to_string(k + 1) + " de " + method->name;
            if (want == Type::text) {
                if (argument.type != Type::text) {
                    return mismatch(where, want, *e.arguments[k], argument.type);
                }
                text = argument.text;
            } else if (!integer(where, *e.arguments[k], argument, number)) {
                return false;
            }
        }
        Outcome outcome;
        if (!s_.invoke(method->call, what, number, text, outcome)) {
            return false;
        }
        // Both results are copied whatever the operation; the type tells the reader of the value
        // which one counts.
        v.type = method->result;
        v.pointer = outcome.element;
        v.number = outcome.number;
        return true;
    }

    // An int from a value: an integer in range, or a bool.
    bool integer(std::string const& where, Expr const& e, Value const& v, int& number) {
        // A boolean passes as an int, as in C++. A pointer or a text does not, and `where` names
        // in the message the place it was meant for.
        if (v.type != Type::integer && v.type != Type::boolean) {
            return mismatch(where, Type::integer, e, v.type);
        }
        // Values are carried as long long, so 2147483648 gets this far and has to be refused
        // before the cast below would change it.
        if (v.type == Type::integer && (e.tooBig || v.number < INT_MIN || v.number > INT_MAX)) {
            return refuse(
                {code_, ": ", source(e), " não cabe num int (de -2147483648 a 2147483647)"});
        }
        number = static_cast<int>(v.number);
        return true;
    }

    // Evaluates an expression; `top`: the whole value of the statement,
    // where a call that changes the list and new node may stand.
    bool evaluate(Expr const& e, Value& v, bool top) {
        // Inner expressions are evaluated with top false. That keeps list changes and new nodes
        // out of arguments and objects, where a refusal further on would leave them done.
        switch (e.kind) {
            case Expr::name:
                return named(e, v);
            case Expr::null:
                v.type = Type::pointer;
                v.pointer = nullptr;
                return true;
            case Expr::number:
                // Must come before the value is used: a number that is too big carries the value 0
                // and would otherwise pass for the null literal.
                if (e.tooBig) {
                    return refuse({code_, ": ", source(e), " é grande demais"});
                }
                v.type = Type::integer;
                v.number = e.value;
                // Set for the literal alone. A key or a call that happens to give 0 is an integer
                // like any other and does not fit a pointer.
                v.zero = e.value == 0;
                return true;
            case Expr::literal:
                v.type = Type::text;
                v.text = e.text;
                return true;
            case Expr::fresh: {
                if (!top) {
                    return refuse({source(e), ": new node só aparece sozinho depois de ="});
                }
                v.type = Type::pointer;
                // The session adopts the node at once, so it is already accounted for when a later
                // step refuses or loses it. The parentheses give its members their initial values.
                v.pointer = new node();
                s_.adopt(v.pointer);
                // Counts the new node as reached before the statement. If nothing points at it
                // afterwards, as after a bare `new node;`, reportLeaks() then finds it like any
                // other lost node.
                s_.held_.at(v.pointer).mark = before_;
                return true;
            }
            case Expr::call:
                return call(e, v, top);
            case Expr::field: {
                // A dot is valid only after the list, and there only for head. Any other object
                // goes on to through(), which refuses the dot and says to write -> when the object
                // is a pointer.
                if (!e.arrow) {
                    Value object;
                    if (!evaluate(*e.object, object, false)) {
                        return false;
                    }
                    if (object.type == Type::list) {
                        if (e.word != "head") {
                            return refuse({source(e), ": ListaEnc não tem o membro '", e.word,
                                           "' (lista.head, ou uma operação: lista.", e.word,
                                           "(...))"});
                        }
                        v.type = Type::pointer;
                        v.pointer = s_.list_.head;
                        return true;
                    }
                }
                node* from = nullptr;
                if (!through(e, false, from)) {
                    return false;
                }
                if (e.word == "next" || e.word == "prev") {
                    v.type = Type::pointer;
                    v.pointer = e.word == "next" ? from->next : from->prev;
                } else if (e.word == "key") {
                    v.type = Type::integer;
                    v.number = from->key;
                } else {
                    v.type = Type::text;
                    v.text = from->info;
                }
                return true;
            }
        }
        return false;
    }

    // The type a statement's value will have, known before it runs: a call
    // by its operation, new node a pointer; none for the rest, which is
    // evaluated first.
    static bool knownAhead(Expr const& e, Type& type) {
        // Lets erase(), declare() and assign() refuse a type before the value is evaluated, which
        // matters where evaluating it changes something.
        if (e.kind == Expr::fresh) {
            type = Type::pointer;
            return true;
        }
        if (e.kind == Expr::call) {
            Method const* const method = methodNamed(e.word);
            // Operations that leave the list as it is need no such warning and are checked after
            // they run. An unknown name gives no type either, and call() refuses it.
            if (method != nullptr && method->changes) {
                type = method->result;
                return true;
            }
        }
        return false;
    }

    // Whether a value of type `got` may be stored where `want` is.
    static bool fits(Type want, Type got, bool zero) {
        // Besides equal types, the literal 0 fits a pointer and a boolean fits an int. A text fits
        // nothing but a text.
        return want == got || (want == Type::pointer && zero) ||
               (want == Type::integer && got == Type::boolean);
    }

    bool checkName(std::string const& name, std::size_t at) {
        std::string const column = " (coluna " + std::to_string(columnOf(line_, at)) + ")";
        // These refusals are what lets named() look names up without ambiguity. lista falls under
        // the reserved words, and a name already declared is refused instead of being replaced.
        if (isKeyword(name)) {
            return refuse({"'", name, "' é uma palavra reservada", column, ": escolha outro nome"});
        }
        if (elementNumber(name) != 0) {
            return refuse({"'", name, "' é o nome de um elemento", column,
                           ": escolha outro nome para a variável"});
        }
        if (std::any_of(s_.variables_.begin(), s_.variables_.end(),
                        [&name](auto const& declared) { return declared.first == name; })) {
            return refuse({name, " já foi declarada", column,
                           ": para que aponte para outro nó, escreva ", name, " = ...;"});
        }
        return true;
    }

    bool execute(Statement const& statement) {
        switch (statement.kind) {
            case Statement::empty:
                return true;
            case Statement::show:
                return show(*statement.value);
            case Statement::erase:
                return erase(*statement.value);
            case Statement::declare:
                return declare(statement);
            case Statement::assign:
                return assign(*statement.target, *statement.value);
        }
        return false;
    }

    bool show(Expr const& e) {
        Value v;
        // A bare call or new node is the whole statement, so here it may change the list.
        if (!evaluate(e, v, true)) {
            return false;
        }
        switch (v.type) {
            case Type::pointer:
                s_.out_ << pointerText(v.pointer) << '\n';
                break;
            case Type::integer:
            case Type::boolean:
                s_.out_ << v.number << '\n';
                break;
            case Type::text:
                s_.out_ << listaduplaenc::terminalText(v.text) << '\n';
                break;
            // An operation without a result has nothing left to print here.
            case Type::nothing:
                break;
            case Type::list:
                return s_.fail(
                    "lista é a própria lista (um ListaEnc): para ver as chaves, "
                    "lista.ExibirLista();");
        }
        return true;
    }

    bool erase(Expr const& e) {
        Type ahead = Type::nothing;
        // `delete lista.limpar();` would otherwise empty the list first and be refused only
        // afterwards.
        if (knownAhead(e, ahead) && ahead != Type::pointer) {
            return refuse(
                {code_, ": delete pede um ponteiro, e ", source(e), " é ", typeName(ahead)});
        }
        Value v;
        if (!evaluate(e, v, true)) {
            return false;
        }
        // `delete 0` passes this test thanks to zero; its pointer is null, so it ends just below
        // without effect.
        if (v.type != Type::pointer && !v.zero) {
            return refuse(
                {code_, ": delete pede um ponteiro, e ", source(e), " é ", typeName(v.type)});
        }
        node* const target = v.pointer;
        if (target == nullptr) {
            return true;  // deleting null does nothing
        }
        // Compares addresses, so the head is refused however it was reached, also through a
        // variable or a link that leads back to it.
        if (target == s_.list_.head) {
            return refuse({code_,
                           ": lista.head é o nó cabeça da lista, que o destrutor da "
                           "lista apaga; apagá-lo aqui seria apagá-lo duas vezes"});
        }
        if (s_.freed(target)) {
            return refuse(
                {code_, ": ", pointsAt(source(e), target),
                 "; apagá-lo de novo é liberar duas vezes a mesma memória (double free)"});
        }
        // The memory is not given back here: the node is only noted as deleted, so later uses can
        // be recognised and explained. The size taken before the push is the index of the record
        // added next; with two deletions so far, this one gets index 2.
        s_.tombstones_.emplace(target, s_.deletions_.size());
        s_.deletions_.push_back(Tombstone{s_.lineNow(), code_});
        deleted_ = target;
        // The session must not go on treating a deleted node as the one it holds in removed_.
        if (s_.removed_ == target) {
            s_.removed_ = nullptr;
        }
        return true;
    }

    bool declare(Statement const& statement) {
        if (!checkName(statement.variable, statement.variableAt)) {
            return false;
        }
        Expr const& e = *statement.value;
        std::string const where = statement.variable;
        Type ahead = Type::nothing;
        // `node* p = lista.inserir(5, "a");` would insert the node before the types were compared;
        // knowing the result ahead refuses it with the list untouched.
        if (knownAhead(e, ahead) && ahead != Type::pointer) {
            return mismatch(where, Type::pointer, e, ahead);
        }
        Value v;
        if (!evaluate(e, v, true)) {
            return false;
        }
        if (!fits(Type::pointer, v.type, v.zero)) {
            return mismatch(where, Type::pointer, e, v.type);
        }
        // Added last, once the value is known to fit. The name does not exist while its own value
        // is evaluated, so `node* p = p;` is refused as undeclared.
        s_.variables_.emplace_back(statement.variable, v.pointer);
        return true;
    }

    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): what is written, then its value
    bool assign(Expr const& target, Expr const& e) {
        // Where the value goes, found (and refused) before anything runs.
        enum { toVariable, toLink, toKey, toInfo } kind = toVariable;
        std::size_t index = 0;
        node* element = nullptr;
        bool isNext = true;
        Type want = Type::pointer;
        std::string const where = source(target);
        // Finds the destination first, as a variable's index or as a node with one of its fields,
        // and sets the type wanted there. Only then is the value evaluated, checked and stored.
        if (target.kind == Expr::name) {
            if (target.word == "lista") {
                return refuse({code_,
                               ": lista é a própria lista; o que se muda são os links: "
                               "lista.head->next = ...;"});
            }
            auto const found = std::find_if(s_.variables_.begin(), s_.variables_.end(),
                                            [&](auto const& v) { return v.first == target.word; });
            if (found == s_.variables_.end()) {
                if (elementNumber(target.word) != 0) {
                    return refuse({code_, ": ", target.word,
                                   " é o nome de um elemento, não uma variável: para guardar um "
                                   "ponteiro, declare node* p = ...;"});
                }
                return refuse({"'", target.word, "' não foi declarada (coluna ",
                               std::to_string(columnOf(line_, target.at)),
                               "): declare-a com node* ", target.word, " = ...;"});
            }
            // Only declared variables can be assigned to. Element names are not variables: e2
            // stays the name of the same node whatever the links do.
            index = static_cast<std::size_t>(found - s_.variables_.begin());
        } else if (target.kind == Expr::field) {
            if (!target.arrow) {
                Value object;
                if (!evaluate(*target.object, object, false)) {
                    return false;
                }
                // Gives the head a message of its own. Whatever else is written with a dot goes on
                // to through() and is refused there.
                if (object.type == Type::list && target.word == "head") {
                    return refuse({code_,
                                   ": lista.head é o nó cabeça, que a lista guarda: mude os "
                                   "links dele (lista.head->next = ...;), não ele"});
                }
            }
            // With p at e2 in the order e1, e2, e3, the line `p->prev->next = p->next;` gives e1
            // as the element here. The value is then e3, and e1's next changes from e2 to e3.
            if (!through(target, true, element)) {
                return false;
            }
            if (target.word == "next" || target.word == "prev") {
                kind = toLink;
                isNext = target.word == "next";
            } else if (target.word == "key") {
                kind = toKey;
                want = Type::integer;
            } else {
                kind = toInfo;
                want = Type::text;
            }
        } else {
            return refuse({code_,
                           ": o lado esquerdo de = deve ser uma variável ou um campo "
                           "(p->next, p->key...), não ",
                           where});
        }
        Type ahead = Type::nothing;
        // Passes false for zero because a call or a new node is never the literal 0.
        if (knownAhead(e, ahead) && !fits(want, ahead, false)) {
            return mismatch(where, want, e, ahead);
        }
        Value v;
        if (!evaluate(e, v, true)) {
            return false;
        }
        if (!fits(want, v.type, v.zero)) {
            return mismatch(where, want, e, v.type);
        }
        switch (kind) {
            case toVariable:
                s_.variables_[index].second = v.pointer;
                break;
            case toLink: {
                node*& written = isNext ? element->next : element->prev;
                // Must come before the write, while the link still holds its old target.
                s_.record(element, isNext, written);
                written = v.pointer;
                break;
            }
            case toKey: {
                int number = 0;
                // fits() compares types only, so the range is checked here, before the key is
                // touched: `p->key = 3000000000;` is refused and the old key stays.
                if (!integer(where, e, v, number)) {
                    return false;
                }
                element->key = number;
                break;
            }
            case toInfo:
                element->info = v.text;
                break;
        }
        return true;
    }

    // The nodes the statement left unreached without deleting them: each was
    // reached before it (or made by it), and nothing reaches it now.
    void reportLeaks() {
        // This second pass gives the nodes it reaches a new mark, so a node that still carries
        // before_ was reached earlier and is not any more.
        std::size_t const after = s_.markReachable(false);
        std::vector<std::pair<std::size_t, node const*>> lost;
        for (auto const& [e, held] : s_.held_) {
            // A node lost by an earlier line carries an older mark and is not reported twice. A
            // deleted node is left out, since it was not forgotten.
            if (held.mark == before_ && held.mark != after && !s_.freed(e)) {
                lost.emplace_back(held.number, e);
            }
        }
        if (lost.empty()) {
            return;
        }
        // Ordered by number, so e2 comes before e10 whatever the order of held_.
        std::sort(lost.begin(), lost.end());
        constexpr std::size_t kNamed = 10;
        std::string names;
        for (std::size_t k = 0; k < lost.size() && k < kNamed; ++k) {
            node const* const e = lost[k].second;
            names += (k == 0 ? "" : ", ") + s_.nameOf(e) + " (" + std::to_string(e->key) + " " +
                     listaduplaenc::quotedText(e->info) + ")";
        }
        // The message stays short when a long chain is lost at once: with 13 nodes it names ten
        // and adds " e mais 3". The loop below still handles all of them.
        if (lost.size() > kNamed) {
            names += " e mais " + std::to_string(lost.size() - kNamed);
        }
        bool const one = lost.size() == 1;
        s_.out_
            << "vazamento: " << listaduplaenc::terminalText(names)
            << (one ? ": nada mais aponta para ele (nenhum link, nenhuma variável), e ele não "
                      "foi apagado com delete\n"
                    : ": nada mais aponta para eles (nenhum link, nenhuma variável), e eles não "
                      "foram apagados com delete\n");
        for (auto const& [number, e] : lost) {
            // The names stop working too: a later e3 is answered with the reason stored here. The
            // node itself stays in held_, so its key and text can still be read.
            s_.leaked_.push_back(e);
            s_.named_.erase(number);
            s_.gone(number,
                    "se perdeu na linha " + std::to_string(s_.lineNow()) + " (" + code_ +
                        "): nada mais apontava para ele, e ele não foi apagado (vazamento)");
        }
    }

    // A deleted node that nothing reaches any more, not even through the
    // links left in freed memory, is released now, but the one this line
    // deleted, which its drawing shows.
    void releaseFreed() {
        std::size_t const reached = s_.markReachable(false, true);
        for (auto at = s_.tombstones_.begin(); at != s_.tombstones_.end();) {
            node const* const e = at->first;
            // deleted_ belongs to this line's interpreter, so the node is spared just once. A
            // later statement that succeeds releases it, provided nothing reaches it by then.
            if (s_.held_.at(e).mark != reached && e != deleted_) {
                // The number is read before the entry is erased from held_, and the reason is
                // built from the record of the deletion, which stays in deletions_ and keeps its
                // index.
                std::size_t const number = s_.held_.at(e).number;
                Tombstone const& deletion = s_.deletions_[at->second];
                s_.gone(number, "foi apagado na linha " + std::to_string(deletion.line) + " (" +
                                    deletion.code + "), e nada mais aponta para ele");
                s_.named_.erase(number);
                s_.held_.erase(e);
                // Erasing gives the next position, so the loop must not advance again in this
                // branch.
                at = s_.tombstones_.erase(at);
            } else {
                ++at;
            }
        }
    }

    // The session and the line are held by reference and must outlive this object, which they do
    // in Session::statement().
    Session& s_;
    std::string const& line_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    std::string code_;
    // The mark of the pass made before the statement; it stays 0 when the statement can lose
    // nothing, and reportLeaks() is not called then.
    std::size_t before_ = 0;
    node const* deleted_ = nullptr;  // what this line deleted
};

bool Session::statement(std::string const& line) {
    // Each line gets a fresh interpreter. What must last from one line to the next (variables,
    // nodes, deletions) lives in the session.
    Interpreter interpreter(*this, line);
    return interpreter.run();
}

}  // namespace explorer
