#include "explorer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "listaduplaenc_inspect.h"

namespace explorer {

namespace {

constexpr std::size_t kLongestLine = 4096;

char const kHelp[] =
    "comandos (maiusculas ou minusculas):\n"
    "  inserir K TEXTO      acrescenta um elemento de chave K (TEXTO: o resto da linha)\n"
    "  remover K            desliga o elemento de chave K e mostra sua chave\n"
    "  removerinfo TEXTO    desliga o elemento de texto TEXTO\n"
    "  pop                  desliga o primeiro elemento\n"
    "  busca K | buscainfo TEXTO   sim ou nao\n"
    "  getnth I             a chave e o texto da posicao I (a partir de 0)\n"
    "  tamanho | isempty | limpar | exibirlista | exibirinfo\n"
    "  ligar I next|prev J  aponta o next ou o prev do elemento I para o elemento J,\n"
    "                       para a cabeca (cabeca) ou para nulo (nulo)\n"
    "  verificar            diz o que ringProblem acha do anel\n"
    "  ajuda | sair         # comeca um comentario\n";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A whole word as an int, or false.
bool parseInt(std::string const& word, int& value) {
    char const* const begin = word.data();
    char const* const end = begin + word.size();
    auto const [stop, error] = std::from_chars(begin, end, value);
    return !word.empty() && error == std::errc() && stop == end;
}

// The elements along next from the first, stopping at null, at the header
// node, or at an element already met: the positions the explorer names. On a
// sound ring (`sound`: ringProblem found nothing) the walk just ends on coming
// back to the first element.
std::vector<node const*> reached(ListaEnc const& list, bool sound) {
    std::vector<node const*> elements;
    if (list.head == nullptr || list.head->next == nullptr) {
        return elements;
    }
    node const* const first = list.head->next;
    if (sound) {
        node const* e = first;
        do {
            elements.push_back(e);
            e = e->next;
        } while (e != first);
        return elements;
    }
    std::unordered_set<node const*> seen;
    for (node const* e = first; e != nullptr && e != list.head && seen.insert(e).second;
         e = e->next) {
        elements.push_back(e);
    }
    return elements;
}

// Where each element stands along next, found by its address: one sorted
// array, so that a drawing of a long ring allocates once.
class Positions {
public:
    explicit Positions(std::vector<node const*> const& elements) {
        byAddress_.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            byAddress_.emplace_back(elements[i], i);
        }
        std::sort(byAddress_.begin(), byAddress_.end());
    }
    // The position of `e`, or size() when it is no element.
    std::size_t of(node const* e) const {
        auto const at = std::lower_bound(byAddress_.begin(), byAddress_.end(),
                                         std::make_pair(e, std::size_t{0}));
        return at != byAddress_.end() && at->first == e ? at->second : byAddress_.size();
    }
    std::size_t size() const { return byAddress_.size(); }

private:
    std::vector<std::pair<node const*, std::size_t>> byAddress_;
};

// A byte that is a control character (but a tab) as a backslash and three
// octal digits.
void appendVisible(std::string& to, char c) {
    auto const byte = static_cast<unsigned char>(c);
    if ((byte < 0x20U && c != '\t') || byte == 0x7fU) {
        to += '\\';
        to += static_cast<char>('0' + ((byte >> 6U) & 7U));
        to += static_cast<char>('0' + ((byte >> 3U) & 7U));
        to += static_cast<char>('0' + (byte & 7U));
    } else {
        to += c;
    }
}

// A line or a message as it may be written to a terminal: no byte of it can
// move the cursor or change the colours.
std::string visible(std::string const& text) {
    std::string out;
    for (char const c : text) {
        appendVisible(out, c);
    }
    return out;
}

// An element as the drawing shows it: its key and its text between quotes,
// with quotes, backslashes and control characters escaped, so that no text
// can move the cursor or change the terminal's colours.
std::string shown(node const* e) {
    std::string text = std::to_string(e->key) + " \"";
    for (char const c : e->info) {
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\t') {
            text += "\\011";
        } else {
            appendVisible(text, c);
        }
    }
    return text + "\"";
}

}  // namespace

Explorer::Explorer(Options options) : options_(options) {}

Explorer::~Explorer() {
    // The explorer, not the list, releases the elements: detached first, so
    // that the list releases its header node only.
    if (list_.head != nullptr) {
        list_.head->next = nullptr;
    }
}

bool Explorer::fail(std::string const& message) {
    std::cout.flush();
    std::cerr << "exploraduplaenc: ";
    if (lineNumber_ > 0) {
        std::cerr << "linha " << lineNumber_ << ": ";
    }
    std::cerr << visible(message) << '\n';
    return false;
}

void Explorer::adopt(node* e) {
    ownedAt_.emplace(e, owned_.size());
    owned_.emplace_back(e);
}

Explorer::Links Explorer::snapshot() const {
    Links links;
    links.elements.reserve(owned_.size());
    for (auto const& e : owned_) {
        links.elements.emplace_back(e->next, e->prev);
    }
    links.hadHeader = list_.head != nullptr;
    links.headerNext = links.hadHeader ? list_.head->next : nullptr;
    return links;
}

bool Explorer::refuseIfBroken(std::string const& command) {
    std::string const problem = listaduplaenc::ringProblem(list_);
    if (problem.empty()) {
        return false;
    }
    fail(command + " recusado, o anel esta quebrado: " + problem);
    return true;
}

bool Explorer::run(std::string const& raw, int lineNumber) {
    lineNumber_ = lineNumber;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (options_.echo && !line.empty()) {
        std::cout << "> " << visible(line) << '\n';
    }
    if (line.size() > kLongestLine) {
        return fail("linha longa demais (mais de " + std::to_string(kLongestLine) + " bytes)");
    }
    if (line.find('\0') != std::string::npos) {
        return fail("a linha tem um byte nulo");
    }
    std::size_t const start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
        return true;
    }
    std::size_t const blank = line.find_first_of(" \t", start);
    std::string const command = lowered(line.substr(start, blank - start));
    std::string const argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    Links const before = options_.draw ? snapshot() : Links();
    removed_ = nullptr;
    bool const ok = execute({command, argument});
    if (ok && options_.draw && !finished_ && command != "ajuda") {
        draw(before, removed_);
    }
    std::cout.flush();
    return ok;
}

bool Explorer::execute(Command const& line) {
    std::string const& command = line.name;
    std::string const& argument = line.argument;
    // Commands that take no argument refuse one.
    auto const noArgument = [&]() {
        if (argument.find_first_not_of(" \t") != std::string::npos) {
            fail(command + " nao recebe argumento");
            return false;
        }
        return true;
    };
    // A key or position: the whole argument, blanks around it aside, as one
    // integer.
    auto const number = [&](char const* what, int& value) {
        std::size_t const first = argument.find_first_not_of(" \t");
        std::size_t const last = argument.find_last_not_of(" \t");
        std::string const word =
            first == std::string::npos ? "" : argument.substr(first, last - first + 1);
        return integer(command, word, what, std::string(what) + " invalida", value);
    };
    auto const yesNo = [](bool answer) { std::cout << (answer ? "sim" : "nao") << '\n'; };
    auto const handBack = [&](node* e) {
        if (e == nullptr) {
            std::cout << "nenhum\n";
        } else {
            std::cout << e->key << '\n';
            removed_ = e;
        }
    };

    if (command == "ajuda") {
        std::cout << kHelp;
        return noArgument();
    }
    if (command == "sair") {
        finished_ = noArgument();
        return finished_;
    }
    if (command == "verificar") {
        if (!noArgument()) {
            return false;
        }
        std::string const problem = listaduplaenc::ringProblem(list_);
        std::cout << (problem.empty() ? "anel correto" : problem) << '\n';
        return true;
    }
    if (command == "isempty") {
        if (noArgument()) {
            yesNo(list_.isEmpty());
            return true;
        }
        return false;
    }
    if (command == "limpar") {
        if (noArgument()) {
            list_.limpar();
            return true;
        }
        return false;
    }
    if (command == "ligar") {
        return link(argument);
    }
    bool const known = command == "inserir" || command == "remover" || command == "removerinfo" ||
                       command == "pop" || command == "busca" || command == "buscainfo" ||
                       command == "getnth" || command == "tamanho" || command == "exibirlista" ||
                       command == "exibirinfo";
    if (!known) {
        return fail("comando desconhecido: '" + command + "' (ajuda lista os comandos)");
    }
    if (refuseIfBroken(command)) {
        return false;
    }
    if (command == "inserir") {
        std::size_t const blank = argument.find_first_of(" \t");
        std::string const keyWord = argument.substr(0, blank);
        std::string const text = blank == std::string::npos ? "" : argument.substr(blank + 1);
        int key = 0;
        if (!integer(command, keyWord, "a chave", "chave invalida", key)) {
            return false;
        }
        list_.inserir(key, text);
        adopt(list_.head->next->prev);
        return true;
    }
    if (command == "remover") {
        int key = 0;
        if (!number("a chave", key)) {
            return false;
        }
        handBack(list_.remover(key));
        return true;
    }
    if (command == "removerinfo") {
        handBack(list_.removerinfo(argument));
        return true;
    }
    if (command == "buscainfo") {
        yesNo(list_.BuscaInfo(argument));
        return true;
    }
    if (command == "busca") {
        int key = 0;
        if (!number("a chave", key)) {
            return false;
        }
        yesNo(list_.Busca(key));
        return true;
    }
    if (command == "getnth") {
        int position = 0;
        if (!number("a posicao", position)) {
            return false;
        }
        try {
            node const* e = list_.GetNth(position);
            std::cout << e->key << ' ' << e->info << '\n';
        } catch (OutOfBoundsException const&) {
            return fail("getnth: posicao fora da lista: " + std::to_string(position));
        }
        return true;
    }
    if (!noArgument()) {
        return false;
    }
    if (command == "pop") {
        try {
            handBack(list_.pop());
        } catch (ListUnderflowException const&) {
            return fail("pop: a lista esta vazia");
        }
        return true;
    }
    if (command == "tamanho") {
        std::cout << list_.tamanho() << '\n';
        return true;
    }
    if (command == "exibirlista") {
        list_.ExibirLista();
        return true;
    }
    list_.ExibirInfo();
    return true;
}

bool Explorer::integer(std::string const& command, std::string const& word, char const* missing,
                       std::string const& invalid, int& value) {
    if (word.empty()) {
        return fail(command + ": falta " + missing);
    }
    if (!parseInt(word, value)) {
        return fail(command + ": " + invalid + ": '" + word +
                    "' (um inteiro de -2147483648 a 2147483647)");
    }
    return true;
}

bool Explorer::link(std::string const& argument) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = argument.find_first_not_of(" \t", at)) != std::string::npos) {
        std::size_t const end = argument.find_first_of(" \t", at);
        words.push_back(argument.substr(at, end - at));
        at = end;
    }
    if (words.size() != 3) {
        return fail("ligar: use ligar I next|prev J, com J uma posicao, cabeca ou nulo");
    }
    std::vector<node const*> const elements =
        reached(list_, listaduplaenc::ringProblem(list_).empty());
    auto const element = [&](std::string const& word, node*& e) {
        int position = 0;
        if (!parseInt(word, position) || position < 0 ||
            static_cast<std::size_t>(position) >= elements.size()) {
            fail("ligar: '" + word + "' nao e a posicao de um elemento (0 a " +
                 std::to_string(static_cast<long>(elements.size()) - 1) + ")");
            return false;
        }
        // The explorer owns every element; const only because reached() reads.
        e = const_cast<node*>(elements[static_cast<std::size_t>(position)]);
        return true;
    };
    node* from = nullptr;
    if (!element(words[0], from)) {
        return false;
    }
    std::string const which = lowered(words[1]);
    if (which != "next" && which != "prev") {
        return fail("ligar: o link e next ou prev, nao '" + words[1] + "'");
    }
    node* to = nullptr;
    std::string const target = lowered(words[2]);
    if (target == "cabeca") {
        to = list_.head;
    } else if (target != "nulo" && !element(words[2], to)) {
        return false;
    }
    (which == "next" ? from->next : from->prev) = to;
    return true;
}

void Explorer::draw(Links const& before, node const* removed) {
    std::string const problem = listaduplaenc::ringProblem(list_);
    std::vector<node const*> const elements = reached(list_, problem.empty());
    Positions const positions(elements);
    auto const colour = [&](char const* code, std::string const& text) {
        return options_.colour ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
    };
    auto const where = [&](node const* x) -> std::string {
        if (x == nullptr) {
            return "nulo";
        }
        if (x == list_.head) {
            return "cabeca";
        }
        if (std::size_t const at = positions.of(x); at != positions.size()) {
            return "[" + std::to_string(at) + "]";
        }
        return "fora do anel (" + shown(x) + ")";
    };
    // "->", or "=>" when the command changed that link.
    auto const arrow = [&](node const* from, bool isNext) {
        node const* const now = isNext ? from->next : from->prev;
        bool changed = true;  // a node that did not exist before the command
        if (from == list_.head) {
            changed = !before.hadHeader || before.headerNext != now;
        } else if (auto const at = ownedAt_.find(from);
                   at != ownedAt_.end() && at->second < before.elements.size()) {
            auto const& [next, prev] = before.elements[at->second];
            changed = (isNext ? next : prev) != now;
        }
        return changed ? colour("1;33", "=>") : std::string("->");
    };
    // One direction: each element and the arrow of its link, then where the
    // last link leads. A long ring shows its two ends.
    auto const line = [&](char const* name, std::vector<node const*> const& walk, bool isNext,
                          node const* end) {
        constexpr std::size_t kEnds = 10;
        std::cout << "  " << name << ":";
        for (std::size_t i = 0; i < walk.size(); ++i) {
            if (walk.size() > 3 * kEnds && i == kEnds) {
                std::cout << " ... (" << walk.size() - 2 * kEnds << " elementos) ...";
                i = walk.size() - kEnds;
            }
            std::cout << " " << where(walk[i]) << " " << shown(walk[i]) << " "
                      << arrow(walk[i], isNext);
        }
        std::cout << " " << where(end) << "\n";
    };

    if (list_.head == nullptr) {
        std::cout << "  lista nunca preenchida (head nulo)\n";
    } else if (list_.head->next == nullptr) {
        std::cout << "  cabeca " << arrow(list_.head, true) << " nulo (lista vazia)\n";
    } else {
        std::cout << "  cabeca " << arrow(list_.head, true) << " " << where(list_.head->next)
                  << "\n";
        if (!elements.empty()) {
            line("next", elements, true, elements.back()->next);
            // Along prev from the last element (the first one's prev), as long
            // as it meets elements not yet on this line; from the first
            // element when its prev leads out of the ring.
            node const* e = elements.front()->prev;
            if (positions.of(e) == positions.size()) {
                e = elements.front();
            }
            std::vector<node const*> walk;
            std::vector<bool> seen(elements.size(), false);
            for (std::size_t at = positions.of(e); at != positions.size() && !seen[at];
                 at = positions.of(e)) {
                seen[at] = true;
                walk.push_back(e);
                e = e->prev;
            }
            line("prev", walk, false, e);
        }
        if (!problem.empty()) {
            std::cout << "  " << colour("1;31", "anel quebrado: " + problem) << "\n";
        }
    }
    if (removed != nullptr) {
        std::cout << "  desligado: " << shown(removed) << ", next " << arrow(removed, true) << " "
                  << where(removed->next) << ", prev " << arrow(removed, false) << " "
                  << where(removed->prev) << "\n";
    }
}

}  // namespace explorer
