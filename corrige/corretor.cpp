// The runner of corrigeduplaenc: runs one case, a script of list operations,
// on a list whose header is the student's own, and writes what happened.
//
// Built by the grader with the student's header given first (`-include`) and
// the student's sources beside it, so that it sees only what the list's
// interface declares: node with key, info, next and prev; ListaEnc with head
// and its operations; the two exception types. Every operation is called on a
// non-const list, as it is declared, and its result is used only as the
// interface gives it (a truth value, an int, a node pointer).
//
//   corretor CASO RELATO
//
// CASO holds one command a line (the explorer's words, `#` starts a comment).
// RELATO receives the account, one line each: `> command`, then what the
// operation gave back (`devolveu:`), wrote on standard output (`escreveu:`,
// as a quoted text) and threw (`lançou:`), then the list's state
// (`estado:`), or the inspection's verdict when a link is broken
// (`anel quebrado:`) followed by the ring's shape (`forma:`) and the end.
// Lines `forma:` and `nota:` are for the report, not for comparing. Every
// line is written at once, so that a case cut short keeps what it did.
//
// The same source, compiled with -DCORRETOR_SEM_MAIN against the project's
// own list, is the grader's reference: what it writes is the expected account.
#ifndef LISTADUPLAENC_NO_GLOBAL_NAMES
#define LISTADUPLAENC_NO_GLOBAL_NAMES
#endif
#include "listaduplaenc_inspect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CORRETOR_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORRETOR_LSAN 1
#endif
#endif
#ifdef CORRETOR_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace corretor {

namespace inspect = ::listaduplaenc;
using Node = ::node;
using List = ::ListaEnc;

// ---- The account ------------------------------------------------------------

int account = -1;

void say(std::string const& line) {
    std::string const text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t const n = ::write(account, text.data() + done, text.size() - done);
        if (n <= 0) {
            std::_Exit(3);
        }
        done += static_cast<std::size_t>(n);
    }
}

// A text as the account shows it (named apart from std::quoted, which a
// call on a std::string finds too): between quotes, with `\n`, `\r`, `\t`,
// `\"`, `\\` and every other control byte as `\ooo`.
std::string accountText(std::string const& text) {
    std::string out = "\"";
    for (char const ch : text) {
        auto const c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char octal[8];
                    std::snprintf(octal, sizeof octal, "\\%03o", c);
                    out += octal;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// ---- What the student's code writes -----------------------------------------

// Watches what goes through std::cout on its way: whether a line ended with
// a newline alone, with no flush after it (std::endl writes both).
class FlushWatch : public std::streambuf {
public:
    explicit FlushWatch(std::streambuf* to) : to_(to) {}

    // A newline not followed by a flush, since the last call to `take`.
    bool take() {
        bool const missed = missed_ || pending_;
        missed_ = false;
        return missed;
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        char const ch = traits_type::to_char_type(c);
        pass(&ch, 1);
        return c;
    }
    std::streamsize xsputn(char const* text, std::streamsize count) override {
        pass(text, count);
        return count;
    }
    int sync() override {
        pending_ = false;
        return to_->pubsync();
    }

private:
    void pass(char const* text, std::streamsize count) {
        for (std::streamsize i = 0; i < count; ++i) {
            if (pending_) {
                missed_ = true;
                pending_ = false;
            }
            to_->sputc(text[i]);
            pending_ = text[i] == '\n';
        }
    }

    std::streambuf* to_;
    bool pending_ = false;
    bool missed_ = false;
};

FlushWatch* flushWatch = nullptr;
bool checkFlushes = false;

// Standard output is a file the grader opened; what an operation wrote is
// what the file grew by while it ran, from std::cout and from printf alike.
off_t outputSize() {
    std::cout.flush();
    std::fflush(stdout);
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0) {
        return 0;
    }
    return st.st_size;
}

std::string outputSince(off_t from) {
    off_t const to = outputSize();
    std::string text(static_cast<std::size_t>(to > from ? to - from : 0), '\0');
    if (!text.empty()) {
        ssize_t n = ::pread(STDOUT_FILENO, &text[0], text.size(), from);
        if (n < 0) {
            // Standard output opened for writing only: read it by its name.
            int const fd = ::open("/proc/self/fd/1", O_RDONLY | O_CLOEXEC);
            n = fd < 0 ? 0 : ::pread(fd, &text[0], text.size(), from);
            if (fd >= 0) {
                ::close(fd);
            }
        }
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    return text;
}

// ---- Names of nodes -----------------------------------------------------------

// Every node gets a name when the account first shows it: the header nodes
// h1, h2..., the elements e1, e2... in the order they are first seen.
std::map<Node const*, std::string> names;
int headers = 0;
int elements = 0;

std::string headerName(Node const* h) {
    auto const found = names.find(h);
    if (found != names.end()) {
        return found->second;
    }
    return names[h] = "h" + std::to_string(++headers);
}

std::string elementName(Node const* e) {
    auto const found = names.find(e);
    if (found != names.end()) {
        return found->second;
    }
    return names[e] = "e" + std::to_string(++elements);
}

std::string shown(Node const* e) {
    return elementName(e) + " " + std::to_string(e->key) + " " + accountText(e->info);
}

// ---- The ring, checked ----------------------------------------------------------

inspect::RingNames const kNames = {"next", "prev", "chave"};

inspect::RingVerdictOf<Node> verdictOf(List& list) {
    Node const* const head = list.head;
    if (head == nullptr || head->next == nullptr) {
        return {};
    }
    if (head->next == head) {
        inspect::RingVerdictOf<Node> verdict;
        verdict.fault = inspect::RingFault::headerItself;
        verdict.link.element = head;
        verdict.link.target.place = inspect::RingPlace::header;
        verdict.link.target.node = head;
        return verdict;
    }
    inspect::listaduplaenc_detail::Ring<Node> const ring{
        head->next, {&Node::next, &Node::prev}, head};
    return inspect::listaduplaenc_detail::verdictOf(ring);
}

// The ring's shape, for the picture: the header node, the elements along
// `next` and every link of each, as positions (`0`...), `cabeca`, `nulo`, or
// `fora` followed by a number for each node outside the ring, and the links
// of those nodes.
std::string shapeOf(List& list) {
    Node const* const head = list.head;
    if (head == nullptr) {
        return "nunca";
    }
    if (head->next == nullptr) {
        return "esvaziada";
    }
    if (head->next == head) {
        return "cabeca-cabeca";
    }
    inspect::listaduplaenc_detail::Ring<Node> const ring{
        head->next, {&Node::next, &Node::prev}, head};
    inspect::listaduplaenc_detail::RingMap<
        Node, inspect::listaduplaenc_detail::MemberLinks<Node>> const map(ring);
    std::vector<Node const*> outside;
    auto const place = [&](Node const* to) -> std::string {
        inspect::RingTarget<Node> const where = map.target(to);
        switch (where.place) {
            case inspect::RingPlace::null:
                return "nulo";
            case inspect::RingPlace::header:
                return "cabeca";
            case inspect::RingPlace::element:
                return std::to_string(where.position);
            case inspect::RingPlace::outside:
                break;
        }
        for (std::size_t k = 0; k < outside.size(); ++k) {
            if (outside[k] == to) {
                return "fora" + std::to_string(k);
            }
        }
        outside.push_back(to);
        return "fora" + std::to_string(outside.size() - 1);
    };
    std::string out;
    for (std::size_t i = 0; i < map.size(); ++i) {
        Node const* const e = map.at(i);
        out += (i == 0 ? "" : " ; ") + std::to_string(e->key) + " " + accountText(e->info) + " " +
               place(e->next) + " " + place(e->prev);
    }
    // The nodes outside the ring that the elements point at, with their own
    // links (nodes further out are drawn as nodes with null links).
    std::size_t const direct = outside.size();
    for (std::size_t k = 0; k < direct; ++k) {
        Node const* const o = outside[k];
        std::string const next = place(o->next);
        std::string const prev = place(o->prev);
        out +=
            " | " + std::to_string(o->key) + " " + accountText(o->info) + " " + next + " " + prev;
    }
    return out;
}

// ---- The lists of a case --------------------------------------------------------

// `a` is the case's list; `b` a second handle made by copy or assignment.
List* lists[2] = {nullptr, nullptr};
// The nodes the case was handed (removed) or that limpar detached: the
// runner owns them and releases each at the end.
std::vector<Node*> owned;
Node* lastReturned = nullptr;
bool checkLeaks = false;

void releaseOwned() {
    for (Node* e : owned) {
        delete e;
    }
    owned.clear();
}

// The state of one list, when its ring is sound; false when it is broken,
// after saying so.
bool stateOf(char const* label, List& list) {
    inspect::RingVerdictOf<Node> const verdict = verdictOf(list);
    if (!verdict.sound()) {
        auto const value = [](Node const& e) { return std::to_string(e.key); };
        say(std::string("anel quebrado") + label + ": " +
            inspect::verdictTextOf(verdict, kNames, value, inspect::Language::portuguese));
        say(std::string("forma") + label + ": " + shapeOf(list));
        return false;
    }
    Node const* const head = list.head;
    if (head == nullptr) {
        say(std::string("estado") + label + ": nunca preenchida");
    } else if (head->next == nullptr) {
        say(std::string("estado") + label + ": esvaziada, cabeça " + headerName(head));
    } else {
        std::string line = std::string("estado") + label + ": cabeça " + headerName(head) + ":";
        Node const* e = head->next;
        do {
            line += " " + shown(e) + (e->next == head->next ? "" : ",");
            e = e->next;
        } while (e != head->next);
        say(line);
    }
    return true;
}

void showState() {
    bool sound = true;
    if (lists[1] == nullptr) {
        sound = lists[0] == nullptr || stateOf("", *lists[0]);
    } else {
        if (lists[0] != nullptr) {
            sound = stateOf(" a", *lists[0]);
        }
        sound = sound && stateOf(" b", *lists[1]);
    }
    if (!sound) {
        // Nothing more can be asked of a broken ring: the case ends here,
        // and nothing is released, since the ring cannot be trusted.
        say("fim");
        std::_Exit(0);
    }
}

// ---- Calling an operation ---------------------------------------------------------

// Runs `operation`, which says what it gave back, then says what it wrote and
// what it threw. Lines ended by CRLF, as a program written on Windows may end
// them, count as ended by a newline, and a note says so.
template <class Operation>
void call(Operation const& operation) {
    off_t const before = outputSize();
    std::string thrown;
    try {
        operation();
    } catch (OutOfBoundsException const&) {
        thrown = "OutOfBoundsException";
    } catch (ListUnderflowException const&) {
        thrown = "ListUnderflowException";
    } catch (std::exception const& e) {
        thrown = std::string("std::exception (") + e.what() + ")";
    } catch (...) {
        thrown = "uma exceção de outro tipo";
    }
    bool const unflushed = flushWatch != nullptr && flushWatch->take();
    std::string written = outputSince(before);
    if (written.find("\r\n") != std::string::npos) {
        std::string plain;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (!(written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n')) {
                plain += written[i];
            }
        }
        written = plain;
        say("nota: as linhas terminam em CRLF (\\r\\n), como no Windows; aceito como fim de linha");
    }
    if (!written.empty()) {
        say("escreveu: " + accountText(written));
    }
    if (unflushed && checkFlushes) {
        say("sem descarga: uma linha terminou só com \\n, sem descarregar a saída (std::endl "
            "termina a linha e descarrega)");
    }
    if (!thrown.empty()) {
        say("lançou: " + thrown);
    }
}

void gave(bool value) {
    say(std::string("devolveu: ") + (value ? "verdadeiro" : "falso"));
}
void gave(int value) {
    say("devolveu: " + std::to_string(value));
}

void gaveNode(Node* e, bool keep) {
    lastReturned = e;
    if (e == nullptr) {
        say("devolveu: nulo");
        return;
    }
    say("devolveu: " + shown(e));
    if (keep) {
        owned.push_back(e);
    }
}

// Any result that converts to what the interface gives: a truth value or an
// int; a result of another type (void, say) is said as such.
template <class Want, class Result>
void gaveAs(Result&& result) {
    gave(static_cast<Want>(result));
}

// ---- The demonstration ------------------------------------------------------------

// The demonstration's script, on a list of the student's, written to
// standard output as the demonstration writes it.
void demonstration() {
    List lista;
    for (int key : {10, 30, 20, 13, 53, 20}) {
        std::cout << ">>inserindo " << key << "..." << std::endl;
        lista.inserir(key, " ");
    }
    std::cout << ">>Exibicao da lista" << std::endl;
    lista.ExibirLista();
    Node* beforeLast = lista.head->next->prev->prev;
    std::cout << " O valor anterior a " << beforeLast->key << " e: ";
    std::cout << " " << beforeLast->prev->key << std::endl;
    if (beforeLast->prev->key == 13) {
        std::cout << "...Correto!" << std::endl;
    }
    auto const ends = [&lista] {
        Node* first = lista.head->next;
        std::cout << "O ultimo no e: " << first->prev->key << std::endl;
        std::cout << "O primeiro no e: " << first->key << std::endl;
    };
    auto const size = [&lista] {
        std::cout << ">>Tamanho da lista e' :" << lista.tamanho() << std::endl;
    };
    ends();
    size();
    std::cout << ">>removendo 30..." << std::endl;
    Node* removed30 = lista.remover(30);
    size();
    ends();
    std::cout << ">>Nova exibicao da lista" << std::endl;
    lista.ExibirLista();
    std::cout << ">>removendo 10..." << std::endl;
    Node* removed10 = lista.remover(10);
    std::cout << ">>Nova exibicao da lista" << std::endl;
    lista.ExibirLista();
    ends();
    std::cout << ">>Remove o primeiro elemento da lista" << std::endl;
    Node* popped = lista.pop();
    std::cout << ">>a chave removida foi: " << popped->key << std::endl;
    std::cout << "\n>>Nova exibicao da lista" << std::endl;
    lista.ExibirLista();
    std::cout << ">> Saindo corretamente... ctrl+c para terminar" << std::endl;
    delete removed30;
    delete removed10;
    delete popped;
}

// ---- Commands ---------------------------------------------------------------------

int keyOf(std::string const& word) {
    std::size_t used = 0;
    long const value = std::stol(word, &used);
    if (used != word.size()) {
        throw std::invalid_argument(word);
    }
    return static_cast<int>(value);
}

List& need(int which) {
    if (lists[which] == nullptr) {
        say("erro do caso: a lista " + std::string(which == 0 ? "a" : "b") + " não existe");
        std::_Exit(4);
    }
    return *lists[which];
}

// Runs one command; `which` is the list it is given to.
void run(std::string const& command, std::string const& argument, int which) {
    if (command == "inserir" || command == "inserir-resultado") {
        std::istringstream in(argument);
        std::string key;
        in >> key;
        std::string text;
        std::getline(in, text);
        if (!text.empty() && text[0] == ' ') {
            text.erase(0, 1);
        }
        int const k = keyOf(key);
        List& list = need(which);
        bool const showResult = command == "inserir-resultado";
        call([&] {
            if constexpr (std::is_convertible_v<decltype(list.inserir(k, text)), int>) {
                int const r = list.inserir(k, text);
                if (showResult) {
                    gave(r);
                }
            } else {
                list.inserir(k, text);
                if (showResult) {
                    say("devolveu: nada (inserir não devolve int)");
                }
            }
        });
    } else if (command == "inserir-sequencia") {
        // inserir-sequencia FROM TO: keys FROM..TO, each with the text "tK".
        std::istringstream in(argument);
        std::string from;
        std::string to;
        in >> from >> to;
        List& list = need(which);
        call([&] {
            for (int k = keyOf(from); k <= keyOf(to); ++k) {
                list.inserir(k, "t" + std::to_string(k));
            }
        });
    } else if (command == "tamanho") {
        List& list = need(which);
        call([&] { gaveAs<int>(list.tamanho()); });
    } else if (command == "isempty") {
        List& list = need(which);
        call([&] { gaveAs<bool>(list.isEmpty()); });
    } else if (command == "busca") {
        int const k = keyOf(argument);
        List& list = need(which);
        call([&] { gaveAs<bool>(list.Busca(k)); });
    } else if (command == "buscainfo") {
        List& list = need(which);
        call([&] { gaveAs<bool>(list.BuscaInfo(argument)); });
    } else if (command == "getnth") {
        int const position = keyOf(argument);
        List& list = need(which);
        call([&] { gaveNode(list.GetNth(position), false); });
    } else if (command == "pop") {
        List& list = need(which);
        call([&] { gaveNode(list.pop(), true); });
    } else if (command == "remover") {
        int const k = keyOf(argument);
        List& list = need(which);
        call([&] { gaveNode(list.remover(k), true); });
    } else if (command == "removerinfo") {
        List& list = need(which);
        call([&] { gaveNode(list.removerinfo(argument), true); });
    } else if (command == "exibirlista") {
        List& list = need(which);
        call([&] { list.ExibirLista(); });
    } else if (command == "exibirinfo") {
        List& list = need(which);
        call([&] { list.ExibirInfo(); });
    } else if (command == "limpar") {
        List& list = need(which);
        // The elements limpar detaches are the case's from then on.
        std::vector<Node*> ring;
        if (list.head != nullptr && list.head->next != nullptr) {
            Node* e = list.head->next;
            do {
                ring.push_back(e);
                e = e->next;
            } while (e != list.head->next);
        }
        call([&] { list.limpar(); });
        owned.insert(owned.end(), ring.begin(), ring.end());
        if (!ring.empty()) {
            std::string line = "desligados:";
            for (Node* e : ring) {
                line += " " + shown(e) + ", next " + elementName(e->next) + ", prev " +
                        elementName(e->prev) + ";";
            }
            line.pop_back();
            say(line);
        }
    } else if (command == "ligacoes") {
        // The links of the node the last operation handed back.
        if (lastReturned == nullptr) {
            say("erro do caso: nenhum elemento devolvido");
            std::_Exit(4);
        }
        auto const where = [](Node const* to) {
            return to == nullptr ? std::string("nulo") : elementName(to);
        };
        say("ligações de " + elementName(lastReturned) + ": next " + where(lastReturned->next) +
            ", prev " + where(lastReturned->prev));
    } else if (command == "copiar") {
        List& a = need(0);
        call([&] { lists[1] = new List(a); });
    } else if (command == "atribuir") {
        List& a = need(0);
        if (lists[1] == nullptr) {
            lists[1] = new List();
        }
        List& b = *lists[1];
        call([&] { b = a; });
    } else if (command == "atribuir-a-si") {
        List& a = need(which);
        List& same = a;
        call([&] { a = same; });
    } else if (command == "destruir") {
        List& list = need(which);
        // The header node is the list's to release or not: a leak of it is no fault.
#ifdef CORRETOR_LSAN
        if (list.head != nullptr) {
            __lsan_ignore_object(list.head);
        }
#endif
        call([&] { delete &list; });
        lists[which] = nullptr;
    } else if (command == "demonstracao") {
        call(demonstration);
    } else {
        say("erro do caso: comando desconhecido: " + command);
        std::_Exit(4);
    }
}

// Splits "b remover 3" into the list (1), the command and its argument.
void runLine(std::string const& line) {
    std::string rest = line;
    int which = 0;
    if (rest.rfind("b ", 0) == 0) {
        which = 1;
        rest.erase(0, 2);
    }
    std::size_t const space = rest.find(' ');
    std::string const command = rest.substr(0, space);
    std::string const argument = space == std::string::npos ? "" : rest.substr(space + 1);
    say("> " + line);
    run(command, argument, which);
    showState();
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: corretor CASO RELATO\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "corretor: não abre %s\n", argv[1]);
        return 2;
    }
    account = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (account < 0) {
        std::fprintf(stderr, "corretor: não cria %s\n", argv[2]);
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "vazamentos") {
            checkLeaks = true;
        } else if (line == "descargas") {
            checkFlushes = true;
        } else if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
#ifdef CORRETOR_LSAN
    // Only a case about releasing looks for leaks: elsewhere a destructor
    // that keeps its elements is not the fault the case is about.
    if (!checkLeaks) {
        __lsan_disable();
    }
#endif
    std::streambuf* const original = std::cout.rdbuf();
    FlushWatch watch(original);
    if (checkFlushes) {
        // Only a case about line ends watches them: the flushes cost nothing
        // elsewhere, but the driver's own "\n>>Nova exibicao" is not flushed.
        std::cout.rdbuf(&watch);
        flushWatch = &watch;
    }
    lists[0] = new List();
    for (std::string const& line : lines) {
        runLine(line);
    }
    for (int which : {1, 0}) {
        if (lists[which] != nullptr) {
#ifdef CORRETOR_LSAN
            if (lists[which]->head != nullptr) {
                __lsan_ignore_object(lists[which]->head);
            }
#endif
            delete lists[which];
            lists[which] = nullptr;
        }
    }
    releaseOwned();
    std::cout.flush();
    std::cout.rdbuf(original);
    flushWatch = nullptr;
    say("fim");
    return 0;
}

}  // namespace corretor

#ifndef CORRETOR_SEM_MAIN
int main(int argc, char** argv) {
    return corretor::main(argc, argv);
}
#endif
