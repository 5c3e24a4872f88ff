#include "explorer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "listaduplaenc_inspect.h"
#include "listaduplaenc_trace.h"

namespace explorer {

#ifdef LISTADUPLAENC_TRACE
bool const kShowsSteps = true;
#else
bool const kShowsSteps = false;
#endif

char const kStepsNeedTheTrace[] =
    "passos: este explorador foi construído sem o rastreio das operações (com um só comando "
    "g++); construído com CMake, ele mostra cada link escrito";

char const kStartHint[] =
    "exploraduplaenc: ajuda (ou ?) lista os comandos, ajuda COMANDO explica um, sair termina.\n";

// What a command takes after its name.
enum class Arguments {
    none,        // nothing
    key,         // K, one integer
    position,    // I, one integer from 0
    text,        // TEXTO, the rest of the line
    keyAndText,  // K TEXTO
    link,        // I next|prev J
    command,     // an optional command name
    onOff,       // an optional sim or nao
};

// What a command does, for the dispatch.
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

struct Session::Entry {
    char const* name;
    char const* aliases[2];  // other names, or null
    Operation operation;
    Arguments arguments;
    char const* syntax;   // its arguments as the help shows them
    bool walks;           // walks the ring, so it is refused while the ring is broken
    bool feminine;        // "busca recusada", "tamanho recusado"
    char const* summary;  // one line in the list of commands
    char const* prints;   // what it writes, for `ajuda COMANDO`
    char const* example;
};

namespace {

using Entry = Session::Entry;

// The commands: the list `ajuda` shows, in its order.
Entry const kCommands[] = {
    {"inserir",
     {nullptr, nullptr},
     Operation::inserir,
     Arguments::keyAndText,
     "K TEXTO",
     true,
     false,
     "acrescenta no fim um elemento de chave K e texto TEXTO",
     "nada; o desenho mostra o elemento novo, com o seu nome (e1, e2...). K é um inteiro de "
     "-2147483648 a 2147483647; TEXTO é o resto da linha e pode ser vazio.",
     "inserir 10 dez"},
    {"remover",
     {nullptr, nullptr},
     Operation::remover,
     Arguments::key,
     "K",
     true,
     false,
     "desliga o elemento de chave K",
     "a chave do elemento desligado, ou nenhum quando nenhum elemento tem a chave K; o desenho "
     "mostra o elemento desligado à parte, com os links que ele ainda guarda.",
     "remover 10"},
    {"removerinfo",
     {nullptr, nullptr},
     Operation::removerinfo,
     Arguments::text,
     "TEXTO",
     true,
     false,
     "desliga o elemento de texto TEXTO",
     "a chave do elemento desligado, ou nenhum quando nenhum elemento tem o texto TEXTO; o "
     "desenho mostra o elemento desligado à parte.",
     "removerinfo dez"},
    {"pop",
     {nullptr, nullptr},
     Operation::pop,
     Arguments::none,
     "",
     true,
     false,
     "desliga o primeiro elemento",
     "a chave do elemento desligado; numa lista vazia, a mensagem da lista (A lista esta "
     "vazia), e a linha é recusada.",
     "pop"},
    {"busca",
     {nullptr, nullptr},
     Operation::busca,
     Arguments::key,
     "K",
     true,
     true,
     "diz se algum elemento tem a chave K",
     "sim ou nao.",
     "busca 10"},
    {"buscainfo",
     {nullptr, nullptr},
     Operation::buscainfo,
     Arguments::text,
     "TEXTO",
     true,
     true,
     "diz se algum elemento tem o texto TEXTO",
     "sim ou nao.",
     "buscainfo dez"},
    {"getnth",
     {nullptr, nullptr},
     Operation::getnth,
     Arguments::position,
     "I",
     true,
     false,
     "mostra o elemento da posição I (a primeira é 0)",
     "a chave e o texto do elemento; além do último, a mensagem da lista (indice maior do que "
     "o tamanho da lista), e a linha é recusada.",
     "getnth 0"},
    {"tamanho",
     {nullptr, nullptr},
     Operation::tamanho,
     Arguments::none,
     "",
     true,
     false,
     "conta os elementos",
     "o número de elementos.",
     "tamanho"},
    {"isempty",
     {nullptr, nullptr},
     Operation::isempty,
     Arguments::none,
     "",
     false,
     false,
     "diz se a lista está vazia",
     "sim ou nao.",
     "isempty"},
    {"limpar",
     {nullptr, nullptr},
     Operation::limpar,
     Arguments::none,
     "",
     false,
     false,
     "desliga todos os elementos de uma vez",
     "nada; o desenho mostra os elementos desligados à parte: não estão mais na lista, e ela "
     "não os libera.",
     "limpar"},
    {"exibirlista",
     {nullptr, nullptr},
     Operation::exibirlista,
     Arguments::none,
     "",
     true,
     false,
     "escreve as chaves",
     "as chaves em ordem, cada uma seguida de um espaço.",
     "exibirlista"},
    {"exibirinfo",
     {nullptr, nullptr},
     Operation::exibirinfo,
     Arguments::none,
     "",
     true,
     false,
     "escreve os textos",
     "os textos em ordem, cada um seguido de um espaço.",
     "exibirinfo"},
    {"ligar",
     {nullptr, nullptr},
     Operation::ligar,
     Arguments::link,
     "I next|prev J",
     false,
     false,
     "aponta o next ou o prev do elemento I para J",
     "nada; o desenho marca o link mudado com =>. I é a posição de um elemento (0 a partir do "
     "primeiro, seguindo next) ou o seu nome (e1, e2...); J também, ou cabeça, ou nulo. "
     "Enquanto o anel estiver quebrado, as operações que o percorrem são recusadas.",
     "ligar 1 next 0"},
    {"verificar",
     {nullptr, nullptr},
     Operation::verificar,
     Arguments::none,
     "",
     false,
     false,
     "diz o que a inspeção acha do anel",
     "anel correto, ou qual link quebra o anel e para onde ele aponta.",
     "verificar"},
    {"passos",
     {nullptr, nullptr},
     Operation::passos,
     Arguments::onOff,
     "[sim|nao]",
     false,
     false,
     "mostra, ou deixa de mostrar, cada link que as operações escrevem",
     "passos ligados ou passos desligados (sem argumento, troca). Ligados, cada comando "
     "escreve antes da sua resposta uma linha por link escrito, na ordem: passo N: ALVO.LIGACAO: "
     "ANTES -> DEPOIS, cada nó pelo seu nome: e1, e2..., novo (o elemento que inserir está "
     "criando), cabeça (o nó cabeça), nulo, e lista para o head (passo 2: e3.prev: e2 -> e1); "
     "com o desenho, cada passo é seguido da sua linha de C++ na biblioteca, e cada percurso "
     "diz de quem é e os elementos que comparou (compara (Busca, pelas duas pontas): e1 pela "
     "frente, e4 por trás).",
     "passos sim"},
    {"ajuda",
     {"help", "?"},
     Operation::ajuda,
     Arguments::command,
     "[COMANDO]",
     false,
     true,
     "lista os comandos, ou explica um",
     "esta lista; com um comando, a sua forma, o que ele escreve e um exemplo.",
     "ajuda inserir"},
    {"sair",
     {"exit", "quit"},
     Operation::sair,
     Arguments::none,
     "",
     false,
     false,
     "termina",
     "nada.",
     "sair"},
};

char const kBlanks[] = " \t";
char const kRange[] = " (um inteiro de -2147483648 a 2147483647)";

// ASCII letters in lower case; every other byte as it is.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string trimmed(std::string const& text) {
    std::size_t const first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    std::size_t const last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The words of `text`, separated by any run of blanks.
std::vector<std::string> wordsOf(std::string const& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string::npos) {
        std::size_t const end = text.find_first_of(kBlanks, at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

Entry const* entryNamed(std::string const& word) {
    std::string const name = lowered(word);
    auto const named = [&name](Entry const& entry) {
        return name == entry.name || (entry.aliases[0] != nullptr && name == entry.aliases[0]) ||
               (entry.aliases[1] != nullptr && name == entry.aliases[1]);
    };
    auto const* const found = std::find_if(std::begin(kCommands), std::end(kCommands), named);
    return found == std::end(kCommands) ? nullptr : found;
}

// How many letters must be changed, added, dropped or swapped with the next
// one to turn `a` into `b` (the optimal string alignment distance).
std::size_t editDistance(std::string const& a, std::string const& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t const cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// What a message about an unknown command `word` ends with: the command it
// is a typo of, when one name is that close (one letter off for a short
// name, two for a longer one), or where the commands are listed.
std::string unknownCommand(std::string const& word) {
    std::string const typed = lowered(word);
    std::string best;
    std::size_t bestDistance = 3;
    auto const consider = [&](char const* name) {
        std::string const candidate = name;
        if (candidate.size() < 3 || typed.size() < 3 || typed.size() > 40) {
            return;
        }
        std::size_t const allowed = candidate.size() <= 4 ? 1 : 2;
        std::size_t const distance = editDistance(typed, candidate);
        if (distance <= allowed && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    for (Entry const& entry : kCommands) {
        consider(entry.name);
        for (char const* alias : entry.aliases) {
            if (alias != nullptr) {
                consider(alias);
            }
        }
    }
    return "comando desconhecido: '" + typed + "' (" +
           (best.empty() ? std::string("ajuda lista os comandos")
                         : "você quis dizer " + best + "?") +
           ")";
}

std::string usageOf(Entry const& entry) {
    return std::string(entry.name) + (*entry.syntax != '\0' ? " " : "") + entry.syntax;
}

std::string helpText() {
    std::string text = "comandos (em maiúsculas ou minúsculas; ajuda COMANDO explica um):\n";
    for (Entry const& entry : kCommands) {
        std::string const usage = usageOf(entry);
        text += "  " + usage + std::string(usage.size() < 22 ? 22 - usage.size() : 1, ' ') +
                entry.summary + "\n";
    }
    text +=
        "As palavras se separam por espaços; TEXTO é o resto da linha; # começa um\n"
        "comentário. help e ? são ajuda; exit e quit são sair. Cada elemento tem um\n"
        "nome que fica (e1, e2...), com a sua posição de agora ao lado (e3 [1]): o\n"
        "desenho e os passos os mostram, e ligar aceita os dois.\n";
    return text;
}

// `label` and then `text`, in lines of at most 78 bytes (a longer word
// stays whole), each line after the first indented by four blanks.
std::string wrapped(char const* label, std::string const& text) {
    constexpr std::size_t kWidth = 78;
    std::string const indent = "    ";
    std::string out;
    std::string line = label;
    for (std::string const& word : wordsOf(text)) {
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line = indent;
        } else {
            line += ' ';
        }
        line += word;
    }
    return out + line + "\n";
}

std::string helpText(Entry const& entry) {
    std::string text = usageOf(entry) + "\n  " + entry.summary + ".\n" +
                       wrapped("  escreve:", entry.prints) + "  exemplo: " + entry.example + "\n";
    if (entry.aliases[0] != nullptr) {
        text += "  também: " + std::string(entry.aliases[0]) + ", " + entry.aliases[1] + "\n";
    }
    return text;
}

// A whole word as an int, or false.
bool parseInt(std::string const& word, int& value) {
    char const* const begin = word.data();
    char const* const end = begin + word.size();
    auto const [stop, error] = std::from_chars(begin, end, value);
    return !word.empty() && error == std::errc() && stop == end;
}

// The links of the list's nodes, for the inspection's walks.
struct NodeLinks {
    static node const* next(node const* e) { return e->next; }
    static node const* prev(node const* e) { return e->prev; }
};

// The elements the walk along next reaches from the first, as many as the
// inspection counts (it stops at null, at the header node, or on coming back
// to an element it reached): the positions the explorer names, found by
// address in one sorted array, so that a drawing of a long ring allocates
// once.
class RingNow {
public:
    explicit RingNow(ListaEnc const& list) {
        listaduplaenc::detail::Ring<node, NodeLinks> const ring{firstOf(list), NodeLinks(),
                                                                list.head};
        std::size_t const count =
            ring.first == nullptr ? 0 : listaduplaenc::detail::reachCount(ring);
        elements_.reserve(count);
        byAddress_.reserve(count);
        node const* e = ring.first;
        for (std::size_t i = 0; i < count; ++i, e = e->next) {
            elements_.push_back(e);
            byAddress_.emplace_back(e, i);
        }
        std::sort(byAddress_.begin(), byAddress_.end());
    }

    // The first element along next: none when the list was never filled, is
    // emptied, or its header node is its own next.
    static node const* firstOf(ListaEnc const& list) {
        node const* const head = list.head;
        return head == nullptr || head->next == head ? nullptr : head->next;
    }

    std::size_t size() const { return elements_.size(); }
    std::vector<node const*> const& elements() const { return elements_; }
    // The position of `e`, or size() when it is no element of the ring.
    std::size_t of(node const* e) const {
        auto const at = std::lower_bound(byAddress_.begin(), byAddress_.end(),
                                         std::make_pair(e, std::size_t{0}));
        return at != byAddress_.end() && at->first == e ? at->second : size();
    }

private:
    std::vector<node const*> elements_;
    std::vector<std::pair<node const*, std::size_t>> byAddress_;
};

// A line or a message as it may be written to a terminal, and a text among
// others, between quotes: the inspection's escaping, so that no byte reaches
// the terminal's control sequences.
std::string visible(std::string const& text) {
    return listaduplaenc::terminalText(text);
}

std::string quoted(std::string const& text) {
    return listaduplaenc::quotedText(text);
}

// Sends what is written to std::cout to `buffer` while it lives, and gives
// std::cout back its own buffer and state however the scope is left.
class CoutTo {
public:
    explicit CoutTo(std::streambuf* buffer)
        : state_(std::cout.rdstate()), saved_(std::cout.rdbuf(buffer)) {}
    ~CoutTo() {
        std::cout.rdbuf(saved_);
        std::cout.clear(state_);
    }
    CoutTo(CoutTo const&) = delete;
    CoutTo& operator=(CoutTo const&) = delete;

private:
    std::ios_base::iostate state_;
    std::streambuf* saved_;
};

// Whether a typed line holds a control character: a tab aside, what a
// special key sends.
bool hasControl(std::string const& line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        auto const byte = static_cast<unsigned char>(c);
        return (byte < 0x20U && c != '\t') || byte == 0x7fU;
    });
}

// The start of an overlong line, cut at a character's start, for its echo.
std::string startOf(std::string const& line) {
    constexpr std::size_t kShown = 60;
    std::size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xc0U) == 0x80U) {
        --end;
    }
    return line.substr(0, end);
}

std::string elementCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " elemento" : " elementos");
}

// A line that holds a command: not only blanks, not only a comment.
bool holdsCommand(std::string const& line) {
    std::size_t const start = line.find_first_not_of(kBlanks);
    return start != std::string::npos && line[start] != '#';
}

// The detached elements a picture draws: all of a few, the first and the last
// ten of many.
constexpr std::size_t kDetachedDrawn = 10;

}  // namespace

std::string svgOf(Picture const& picture) {
    std::ostringstream svg;
    listaduplaenc::detail::writeSvgScene(svg, picture);
    return svg.str();
}

#ifdef LISTADUPLAENC_TRACE
// The operation whose code holds line `line` of listaduplaenc.cpp: the name
// of the function defined on the nearest line above it that starts a
// definition (at the start of the line, a name and its parameters, a brace),
// without its class; empty when none is found.
std::string functionAt(int line) {
    // Found once for each line: the walks of a long session start on a few.
    static std::unordered_map<int, std::string> found;
    auto const known = found.find(line);
    if (known != found.end()) {
        return known->second;
    }
    std::string& name = found[line];
    for (int at = line; at > 0 && line - at < 400; --at) {
        std::string_view const text = listaduplaenc::trace::sourceLine(at);
        if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) != 0) ||
            text.find('{') == std::string_view::npos) {
            continue;
        }
        std::size_t const open = text.find('(');
        std::size_t const space = text.find(' ');
        if (open == std::string_view::npos || space == std::string_view::npos || space > open ||
            text.compare(0, 9, "namespace") == 0 || text.compare(0, 6, "struct") == 0 ||
            text.compare(0, 5, "class") == 0) {
            continue;
        }
        std::size_t start = open;
        while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) != 0 ||
                             text[start - 1] == '_' || text[start - 1] == ':')) {
            --start;
        }
        name = std::string(text.substr(start, open - start));
        std::size_t const scope = name.rfind("::");
        if (scope != std::string::npos) {
            name.erase(0, scope + 2);
        }
        return name;
    }
    return name;
}
#endif

// What the traced library reports during one command: every link written,
// with where it pointed before (what the command changed, for the drawings),
// and with passos, kept in order and written after the operation, before its
// answer, a line for each link written and, with the drawing, its line of C++
// and the elements each walk compared, labelled with the operation whose
// walk it is; with frames, a picture of each write. Every node is named as
// the drawing names it: eN, novo for the one inserir is making, cabeça for
// the header node, nulo.
class Session::Listener {
public:
    Listener(Session& session, Operation operation)
        : session_(session),
          operation_(operation),
          on_(session.options_.steps),
          withCode_(session.options_.draw),
          frames_(session.options_.steps && session.options_.frames) {
#ifdef LISTADUPLAENC_TRACE
        header_ = session.list_.head;
        listaduplaenc::trace::Observer mine;
        mine.wrote = [](listaduplaenc::trace::Write const& w, void* self) {
            static_cast<Listener*>(self)->wrote(w);
        };
        mine.compared = [](listaduplaenc::trace::Comparison const& c, void* self) {
            static_cast<Listener*>(self)->compared(c);
        };
        mine.context = this;
        previous_ = listaduplaenc::trace::observe(mine);
#else
        // Without the traced library, what the command changed is found by
        // comparing every link the session holds before and after it.
        static_cast<void>(operation_);
        static_cast<void>(on_);
        static_cast<void>(withCode_);
        static_cast<void>(frames_);
        ListaEnc const& list = session.list_;
        if (list.head != nullptr) {
            before_.push_back({list.head, true, list.head->next});
        }
        for (auto const& [e, held] : session.held_) {
            before_.push_back({e, true, e->next});
            before_.push_back({e, false, e->prev});
        }
#endif
    }
    ~Listener() {
#ifdef LISTADUPLAENC_TRACE
        listaduplaenc::trace::observe(previous_);
#endif
    }
    Listener(Listener const&) = delete;
    Listener& operator=(Listener const&) = delete;

    // Writes what was heard so far.
    void print() {
#ifdef LISTADUPLAENC_TRACE
        takePicture();
        endComparison();
        session_.out_ << text_;
        text_.clear();
#else
        for (Change const& c : before_) {
            node const* const now = c.isNext ? c.from->next : c.from->prev;
            if (now != c.before) {
                session_.record(c.from, c.isNext, c.before);
            }
        }
        before_.clear();
#endif
    }

private:
#ifdef LISTADUPLAENC_TRACE
    std::string nameOf(node const* e) const {
        if (e == nullptr) {
            return "nulo";
        }
        if (e == header_ || e == session_.list_.head) {
            return "cabeça";
        }
        std::string const name = session_.nameOf(e);
        return name.empty() ? "novo" : name;
    }
    void wrote(listaduplaenc::trace::Write const& w) {
        using listaduplaenc::trace::Link;
        if (rendering_) {
            return;
        }
        // The ring now holds the previous write: its picture is taken now.
        takePicture();
        if (w.link != Link::head) {
            session_.record(w.element, w.link == Link::next, w.before);
        }
        if (!on_) {
            return;
        }
        endComparison();
        if (w.link == Link::head && header_ == nullptr) {
            header_ = w.after;  // the header node inserir makes
        }
        if (w.link != Link::head && w.element != header_ && session_.held_.count(w.element) == 0) {
            novo_ = w.element;
        }
        char const* const link = w.link == Link::head   ? "head"
                                 : w.link == Link::next ? "next"
                                                        : "prev";
        std::string const step = "passo " + std::to_string(++count_) + ": " +
                                 (w.link == Link::head ? std::string("lista") : nameOf(w.element)) +
                                 "." + link + ": " + nameOf(w.before) + " -> " + nameOf(w.after);
        std::string const line(listaduplaenc::trace::sourceLine(w.line));
        std::size_t const start = line.find_first_not_of(kBlanks);
        std::string const code = (start == std::string::npos ? line : line.substr(start)) +
                                 "  // listaduplaenc.cpp:" + std::to_string(w.line);
        text_ += "  " + step + "\n";
        if (withCode_) {
            text_ += "      " + code + "\n";
        }
        if (frames_) {
            pending_ = w;
            pendingStep_ = step;
            pendingCode_ = code;
            hasPending_ = true;
        }
    }
    // The picture of the last write heard, with the ring as it is now: the
    // written link marked, the node inserir makes and the nodes the link
    // leaves or reaches drawn apart while they are out of the ring.
    void takePicture() {
        using listaduplaenc::RingLink;
        using listaduplaenc::trace::Link;
        if (!hasPending_) {
            return;
        }
        hasPending_ = false;
        rendering_ = true;
        listaduplaenc::SvgOptions shown;
        node const* const written =
            pending_.link == Link::head ? session_.list_.head : pending_.element;
        shown.changed.push_back(
            {written, pending_.link == Link::prev ? RingLink::prev : RingLink::next});
        for (node const* e : {novo_, written, pending_.before, pending_.after}) {
            if (e != nullptr) {
                shown.apart.push_back(e);
            }
        }
        shown.apartNote = "fora do anel";
        session_.writes_.push_back({pendingStep_, pendingCode_, session_.scene(shown, novo_)});
        rendering_ = false;
    }
    // Whose walk a comparison on line `line` starts: the operation, and what
    // the walk is for. remover's own code walks twice: the test of the first
    // element, then the search from both ends.
    std::string walkOf(int line) {
        std::string function = functionAt(line);
        bool const byText =
            operation_ == Operation::buscainfo || operation_ == Operation::removerinfo;
        if (function == "findTwoEnded") {
            return byText ? "BuscaInfo, pelas duas pontas" : "Busca, pelas duas pontas";
        }
        if (function == "tamanho") {
            return "tamanho, contando";
        }
        if (function == "GetNth") {
            return "GetNth, até a posição";
        }
        if (function == "lastByWalk" || function == "inserir") {
            return "inserir, até o último";
        }
        if (function == "removeMatch") {
            return std::string(byText ? "removerinfo" : "remover") +
                   (removalWalks_++ == 0 ? ", o primeiro" : ", pelas duas pontas");
        }
        return function;
    }
    // Each walk on a line of its own: whose walk it is, the elements it
    // compared, in order, and from which end.
    void compared(listaduplaenc::trace::Comparison const& c) {
        if (!on_ || rendering_) {
            return;
        }
        if (c.startsWalk) {
            endComparison();
        }
        comparing_ += (comparing_.empty() ? "  compara (" + walkOf(c.line) + "): " : ", ") +
                      nameOf(c.element) +
                      (c.end == listaduplaenc::trace::End::front ? " pela frente" : " por trás");
    }
    // A walk ends where the next one starts, at a write or at the answer: its
    // line goes among the passo lines when they show the code, and to the
    // step's walks always.
    void endComparison() {
        if (!comparing_.empty()) {
            if (withCode_) {
                text_ += comparing_ + "\n";
            }
            session_.walks_.push_back({comparing_.substr(comparing_.find_first_not_of(' ')),
                                       static_cast<std::size_t>(count_)});
            comparing_.clear();
        }
    }
#endif

    Session& session_;
    Operation operation_;
    bool on_;
    bool withCode_;
    bool frames_;
#ifdef LISTADUPLAENC_TRACE
    bool rendering_ = false;
    bool hasPending_ = false;
    listaduplaenc::trace::Write pending_{};
    std::string pendingStep_;
    std::string pendingCode_;
    node const* header_ = nullptr;
    node const* novo_ = nullptr;
    listaduplaenc::trace::Observer previous_;
    int count_ = 0;
    int removalWalks_ = 0;
    std::string text_;
    std::string comparing_;
#else
    std::vector<Change> before_;
#endif
};

Session::Session(Options options) : options_(options) {}

Session::~Session() {
    // The session, not the list, releases the elements: detached first, so
    // that the list releases its header node only.
    if (list_.head != nullptr) {
        list_.head->next = nullptr;
    }
}

bool Session::fail(std::string const& message) {
    err_ += "exploraduplaenc: ";
    if (lineNumber_ > 0) {
        err_ += "linha " + std::to_string(lineNumber_) + ": ";
    }
    err_ += visible(message) + '\n';
    return false;
}

void Session::adopt(node* e) {
    std::unique_ptr<node> owned(e);
    held_.emplace(e, Held{std::move(owned), ++made_, passes_});
    named_.emplace(made_, e);
    created_ = e;
}

std::string Session::problem() const {
    listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(list_);
    if (verdict.fault == listaduplaenc::RingFault::none) {
        return std::string();
    }
    // Each element named as the drawing names it, beside its position.
    auto const named = [this](node const& e) {
        std::string const name = nameOf(&e);
        return (name.empty() ? "" : name + ", ") + "chave " + std::to_string(e.key);
    };
    return listaduplaenc::verdictTextOf(verdict, listaduplaenc::RingNames{}, named,
                                        listaduplaenc::Language::portuguese);
}

std::string Session::nameOf(node const* e) const {
    auto const found = held_.find(e);
    return found == held_.end() ? std::string() : "e" + std::to_string(found->second.number);
}

void Session::record(node const* from, bool isNext, node const* before) {
    auto const same = [&](Change const& c) { return c.from == from && c.isNext == isNext; };
    if (std::none_of(changes_.begin(), changes_.end(), same)) {
        changes_.push_back({from, isNext, before});
    }
}

bool Session::changed(node const* from, bool isNext) const {
    if (from == list_.head && !hadHeader_) {
        return true;  // made by this command
    }
    if (from == created_) {
        return true;
    }
    auto const written = std::find_if(changes_.begin(), changes_.end(), [&](Change const& c) {
        return c.from == from && c.isNext == isNext;
    });
    return written != changes_.end() && written->before != (isNext ? from->next : from->prev);
}

void Session::release() {
    // Nothing to release when nothing was taken out and the walk along next
    // alone meets every held element: a count, with no table to look up.
    if (removed_ == nullptr && detached_.empty() && relinked_.empty()) {
        listaduplaenc::detail::Ring<node, NodeLinks> const ring{RingNow::firstOf(list_),
                                                                NodeLinks(), list_.head};
        std::size_t const reached =
            ring.first == nullptr ? 0 : listaduplaenc::detail::reachCount(ring);
        if (reached == held_.size()) {
            return;
        }
    }
    // Marks what the header node and the elements the command took out reach
    // along next and prev; releases every held element left unmarked.
    ++passes_;
    std::vector<node const*> reach;
    auto const follow = [&](node const* e) {
        if (e != nullptr && e != list_.head) {
            reach.push_back(e);
        }
    };
    if (list_.head != nullptr) {
        follow(list_.head->next);
    }
    follow(removed_);
    for (node const* e : detached_) {
        follow(e);
    }
    for (node const* e : relinked_) {
        follow(e);
    }
    while (!reach.empty()) {
        node const* const e = reach.back();
        reach.pop_back();
        auto const found = held_.find(e);
        if (found == held_.end() || found->second.mark == passes_) {
            continue;
        }
        found->second.mark = passes_;
        follow(e->next);
        follow(e->prev);
    }
    for (auto at = held_.begin(); at != held_.end();) {
        if (at->second.mark == passes_) {
            ++at;
        } else {
            named_.erase(at->second.number);
            at = held_.erase(at);
        }
    }
}

Picture Session::scene(listaduplaenc::SvgOptions const& shown, node const* novo) const {
    using listaduplaenc::Language;
    Picture drawn;
    drawn.language = Language::portuguese;
    listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(list_);
    drawn.verdict = problem();
    // Each box: on its first line the element's name (novo for the one
    // inserir is making), then its key and its text. The first line becomes
    // the box's title below.
    auto const text = [this, novo](node const& e) {
        std::string const name = &e == novo ? std::string("novo") : nameOf(&e);
        return name + "\n" + listaduplaenc::detail::elementText(e, Language::portuguese);
    };
    auto const key = [](node const& e) { return std::to_string(e.key); };
    node const* const head = list_.head;
    if (head == nullptr) {
        drawn.note = "head: nulo\n(nunca preenchida)";
        listaduplaenc::detail::Ring<node, NodeLinks> const none{nullptr, NodeLinks(), nullptr};
        listaduplaenc::detail::buildSvgScene<node>(drawn, none, nullptr, verdict, shown, text, true,
                                                   key);
    } else {
        drawn.header = true;
        if (head->next == nullptr) {
            drawn.note = "(esvaziada)";
        }
        node const* const first = head->next == head ? nullptr : head->next;
        listaduplaenc::detail::Ring<node, NodeLinks> const ring{first, NodeLinks(), head};
        listaduplaenc::detail::buildSvgScene<node>(drawn, ring, head->next, verdict, shown, text,
                                                   true, key);
    }
    // A box's title is the name that stays, with the position of an element
    // of the ring beside it ("e3 [1]"), as the text drawing writes them.
    auto const retitle = [](listaduplaenc::detail::SvgBox& box, bool inRing) {
        std::size_t const end = box.text.find('\n');
        std::string const name = box.text.substr(0, end);
        box.text = end == std::string::npos ? std::string() : box.text.substr(end + 1);
        if (inRing) {
            box.name = (name.empty() ? "" : name + " ") + "[" + box.name + "]";
        } else if (!name.empty()) {
            box.name = name;
        }
    };
    for (listaduplaenc::detail::SvgSlot& slot : drawn.slots) {
        if (!slot.elided) {
            retitle(slot.box, true);
        }
    }
    for (listaduplaenc::detail::SvgBox& box : drawn.apart) {
        retitle(box, false);
    }
    return drawn;
}

Picture Session::picture(bool taken) const {
    using listaduplaenc::RingLink;
    listaduplaenc::SvgOptions shown;
    if (taken) {
        auto const mark = [&](node const* from, bool isNext) {
            if (changed(from, isNext)) {
                shown.changed.push_back({from, isNext ? RingLink::next : RingLink::prev});
            }
        };
        for (Change const& c : changes_) {
            mark(c.from, c.isNext);
            if (c.from != list_.head) {
                shown.apart.push_back(c.from);  // when out of the ring
            }
        }
        if (created_ != nullptr) {
            mark(created_, true);
            mark(created_, false);
        }
        if (removed_ != nullptr) {
            shown.apart.push_back(removed_);
            shown.apartNote = "desligado: não está mais na lista, e ela não o libera";
        }
        shown.apart.insert(shown.apart.end(), relinked_.begin(), relinked_.end());
        std::size_t const count = detached_.size();
        if (count > 0) {
            bool const all = count <= 3 * kDetachedDrawn;
            for (std::size_t i = 0; i < count; ++i) {
                if (all || i < kDetachedDrawn || i >= count - kDetachedDrawn) {
                    shown.apart.push_back(detached_[i]);
                }
            }
            std::string const ends = std::to_string(kDetachedDrawn);
            shown.apartNote =
                "limpar desligou " + elementCount(count) +
                (all ? "" : " (desenhados os " + ends + " primeiros e os " + ends + " últimos)") +
                (count == 1 ? ": não está mais na lista, e ela não o libera"
                            : ": não estão mais na lista, e ela não os libera");
        }
        if (shown.apartNote.empty()) {
            shown.apartNote = "fora do anel";
        }
    }
    return scene(shown);
}

Step Session::run(std::string const& raw, int lineNumber) {
    lineNumber_ = lineNumber;
    out_.str(std::string());
    out_.clear();
    err_.clear();
    writes_.clear();
    walks_.clear();
    changes_.clear();
    created_ = nullptr;
    hadHeader_ = list_.head != nullptr;
    releaseDue_ = false;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    Step step;
    step.command = holdsCommand(line);
    {
        // The list's own prints, in order with the answers.
        CoutTo const capture(out_.rdbuf());
        step.ok = perform(line);
    }
    step.out = out_.str();
    step.err = err_;
    step.writes = std::move(writes_);
    writes_.clear();
    step.walks = std::move(walks_);
    walks_.clear();
    if (options_.pictures && step.command) {
        step.picture = picture(step.ok);
    }
    if (releaseDue_) {
        release();
    }
    return step;
}

bool Session::perform(std::string const& line) {
    bool const overlong = line.size() > kLongestLine;
    if (options_.echo && !line.empty()) {
        out_ << "> "
             << (overlong
                     ? visible(startOf(line)) + "... (" + std::to_string(line.size()) + " bytes)"
                     : visible(line))
             << '\n';
    }
    if (overlong) {
        return fail("linha longa demais: " + std::to_string(line.size()) + " bytes, mais de " +
                    std::to_string(kLongestLine));
    }
    if (line.find('\0') != std::string::npos) {
        return fail("a linha tem um byte nulo");
    }
    if (options_.typed && hasControl(line)) {
        return fail("a linha tem um caractere de controle (uma seta ou outra tecla especial?): " +
                    visible(line) + "; nada foi feito");
    }
    std::size_t const start = line.find_first_not_of(kBlanks);
    if (start == std::string::npos || line[start] == '#') {
        return true;
    }
    std::size_t const blank = line.find_first_of(kBlanks, start);
    std::string const word = line.substr(start, blank - start);
    std::string const rest = blank == std::string::npos ? "" : line.substr(blank);
    Entry const* const entry = entryNamed(word);
    if (entry == nullptr) {
        return fail(unknownCommand(word));
    }
    // What the last command took out is let go once this one has run.
    bool const letGo = removed_ != nullptr || !detached_.empty() || !relinked_.empty();
    removed_ = nullptr;
    detached_.clear();
    relinked_.clear();
    bool const ok = execute(*entry, wordsOf(rest), trimmed(rest));
    if (ok && options_.draw && entry->operation != Operation::ajuda &&
        entry->operation != Operation::sair) {
        draw();
    }
    // The list's operations unlink only what they hand back (a removal's
    // element, what limpar detaches) and ligar notes what it relinks: only
    // what was taken out, by this command or the one before, can have lost
    // the last link to it.
    releaseDue_ = ok && (letGo || removed_ != nullptr || !detached_.empty() || !relinked_.empty());
    return ok;
}

bool Session::execute(Entry const& entry, std::vector<std::string> const& words,
                      std::string const& text) {
    std::string const name = entry.name;
    if (entry.walks) {
        std::string const verdict = problem();
        if (!verdict.empty()) {
            return fail(name + (entry.feminine ? " recusada" : " recusado") +
                        ", o anel está quebrado: " + verdict);
        }
    }
    // The integer argument: the first word, and the only one unless a text
    // follows.
    int number = 0;
    switch (entry.arguments) {
        case Arguments::none:
            if (!words.empty()) {
                return fail(name + " não recebe argumento");
            }
            break;
        case Arguments::key:
        case Arguments::keyAndText:
        case Arguments::position: {
            char const* const what = entry.arguments == Arguments::position ? "posição" : "chave";
            if (words.empty()) {
                return fail(name + ": falta a " + what);
            }
            std::string const argument = entry.arguments == Arguments::keyAndText ? words[0] : text;
            if (!parseInt(argument, number)) {
                return fail(name + ": " + what + " inválida: '" + argument + "'" + kRange);
            }
            if (entry.arguments == Arguments::position && number < 0) {
                return fail(name + ": a posição deve ser 0 ou mais, não " + argument);
            }
            break;
        }
        case Arguments::command:
            if (words.size() > 1) {
                return fail(name + ": use ajuda, ou ajuda COMANDO");
            }
            if (words.size() == 1 && entryNamed(words[0]) == nullptr) {
                return fail(name + ": " + unknownCommand(words[0]));
            }
            break;
        case Arguments::onOff:
            if (words.size() > 1 || (words.size() == 1 && lowered(words[0]) != "sim" &&
                                     lowered(words[0]) != "nao" && lowered(words[0]) != "não")) {
                return fail(name + ": use passos, passos sim ou passos nao");
            }
            break;
        case Arguments::text:
        case Arguments::link:
            break;
    }
    auto const yesNo = [this](bool answer) { out_ << (answer ? "sim" : "nao") << '\n'; };
    auto const handBack = [&](node* e) {
        if (e == nullptr) {
            out_ << "nenhum\n";
        } else {
            out_ << e->key << '\n';
            removed_ = e;
        }
    };

    // The links the operation writes: what it changed, and with passos the
    // lines written after it, before its answer.
    Listener steps(*this, entry.operation);
    switch (entry.operation) {
        case Operation::inserir: {
            // The text: what follows the key, blanks around it aside.
            std::size_t const key = text.find_first_of(kBlanks);
            list_.inserir(number, key == std::string::npos ? "" : trimmed(text.substr(key)));
            steps.print();
            adopt(list_.head->next->prev);
            return true;
        }
        case Operation::remover: {
            node* const e = list_.remover(number);
            steps.print();
            handBack(e);
            return true;
        }
        case Operation::removerinfo: {
            node* const e = list_.removerinfo(text);
            steps.print();
            handBack(e);
            return true;
        }
        case Operation::pop:
            try {
                node* const e = list_.pop();
                steps.print();
                handBack(e);
            } catch (ListUnderflowException const&) {
                steps.print();
                return fail("pop: a lista está vazia");
            }
            return true;
        case Operation::busca: {
            bool const found = list_.Busca(number);
            steps.print();
            yesNo(found);
            return true;
        }
        case Operation::buscainfo: {
            bool const found = list_.BuscaInfo(text);
            steps.print();
            yesNo(found);
            return true;
        }
        case Operation::getnth:
            try {
                node const* e = list_.GetNth(number);
                steps.print();
                out_ << e->key << ' ' << visible(e->info) << '\n';
            } catch (OutOfBoundsException const&) {
                steps.print();
                return fail("getnth: não há elemento na posição " + std::to_string(number) +
                            " (a lista tem " +
                            elementCount(static_cast<std::size_t>(list_.tamanho())) + ")");
            }
            return true;
        case Operation::tamanho: {
            int const count = list_.tamanho();
            steps.print();
            out_ << count << '\n';
            return true;
        }
        case Operation::isempty:
            yesNo(list_.isEmpty());
            return true;
        case Operation::limpar:
            detached_ = RingNow(list_).elements();
            list_.limpar();
            steps.print();
            return true;
        case Operation::exibirlista:
            list_.ExibirLista();
            return true;
        case Operation::exibirinfo: {
            // The texts as the list prints them, each line shown as the
            // terminal may show it.
            std::ostringstream printed;
            {
                CoutTo const capture(printed.rdbuf());
                list_.ExibirInfo();
            }
            std::string const texts = printed.str();
            for (std::size_t at = 0; at < texts.size();) {
                std::size_t const end = std::min(texts.find('\n', at), texts.size());
                out_ << visible(texts.substr(at, end - at));
                if (end < texts.size()) {
                    out_ << '\n';
                }
                at = end + 1;
            }
            return true;
        }
        case Operation::ligar:
            return link(words);
        case Operation::verificar: {
            std::string const verdict = problem();
            out_ << (verdict.empty() ? "anel correto" : verdict) << '\n';
            return true;
        }
        case Operation::passos:
            if (!kShowsSteps) {
                return fail(kStepsNeedTheTrace);
            }
            options_.steps = words.empty() ? !options_.steps : lowered(words[0]) == "sim";
            out_ << (options_.steps ? "passos ligados" : "passos desligados") << '\n';
            return true;
        case Operation::ajuda:
            out_ << (words.empty() ? helpText() : helpText(*entryNamed(words[0])));
            return true;
        case Operation::sair:
            finished_ = true;
            return true;
    }
    return true;
}

bool Session::element(std::string const& word, std::vector<node const*> const& ring, node*& e) {
    if (word.size() > 1 && (word[0] == 'e' || word[0] == 'E')) {
        int name = 0;
        if (!parseInt(word.substr(1), name) || name < 1 || static_cast<std::size_t>(name) > made_) {
            return fail("ligar: '" + word + "' não é o nome de um elemento " +
                        (made_ == 0 ? std::string("(nenhum foi feito ainda)")
                                    : "(e1 a e" + std::to_string(made_) + ")"));
        }
        auto const found = named_.find(static_cast<std::size_t>(name));
        if (found == named_.end()) {
            return fail("ligar: e" + std::to_string(name) +
                        " foi liberado: nenhum link chegava mais a ele");
        }
        e = found->second;
        return true;
    }
    int position = 0;
    if (!parseInt(word, position) || position < 0 ||
        static_cast<std::size_t>(position) >= ring.size()) {
        return fail("ligar: '" + word + "' não é a posição de um elemento " +
                    (ring.empty() ? std::string("(a lista está vazia)")
                                  : "(0 a " + std::to_string(ring.size() - 1) + ")"));
    }
    // Every element of the ring is one the session holds: its own, so it may
    // change it.
    e = held_.at(ring[static_cast<std::size_t>(position)]).element.get();
    return true;
}

bool Session::link(std::vector<std::string> const& words) {
    if (words.size() != 3) {
        return fail(
            "ligar: use ligar I next|prev J, com I e J posições ou nomes (e1, e2...), J também "
            "cabeça ou nulo");
    }
    std::vector<node const*> const ring = RingNow(list_).elements();
    node* from = nullptr;
    if (!element(words[0], ring, from)) {
        return false;
    }
    std::string const which = lowered(words[1]);
    if (which != "next" && which != "prev") {
        return fail("ligar: o link é next ou prev, não '" + words[1] + "'");
    }
    node* to = nullptr;
    std::string const target = lowered(words[2]);
    if (target == "cabeca" || target == "cabeça") {
        to = list_.head;
    } else if (target != "nulo" && !element(words[2], ring, to)) {
        return false;
    }
    bool const isNext = which == "next";
    node*& written = isNext ? from->next : from->prev;
    record(from, isNext, written);
    // The element relinked, and the one its link leaves, stay until the next
    // command, even when no link reaches them any more.
    relinked_.push_back(from);
    if (written != nullptr && written != list_.head) {
        relinked_.push_back(written);
    }
    written = to;
    return true;
}

void Session::draw() {
    constexpr std::size_t kEnds = 10;  // a long line shows this many at each end
    std::string const verdict = problem();
    RingNow const positions(list_);
    std::vector<node const*> const& elements = positions.elements();
    auto const colour = [&](char const* code, std::string const& text) {
        return options_.colour ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
    };
    // An element: its name, its key and its text.
    auto const shown = [&](node const* e) {
        std::string const name = nameOf(e);
        return (name.empty() ? "" : name + " ") + std::to_string(e->key) + " " + quoted(e->info);
    };
    auto const inRing = [&](node const* x) { return positions.of(x) != positions.size(); };
    // An element of the ring: its name and, beside it, its position now.
    auto const position = [&](node const* x) {
        std::string const name = nameOf(x);
        return (name.empty() ? "" : name + " ") + "[" + std::to_string(positions.of(x)) + "]";
    };
    // Where a link of a ring element leads.
    auto const where = [&](node const* x) -> std::string {
        if (x == nullptr) {
            return "nulo";
        }
        if (x == list_.head) {
            return "cabeça";
        }
        return inRing(x) ? position(x) : "fora do anel (" + shown(x) + ")";
    };
    // Where a link of an element out of the ring leads: itself, or an
    // element by its name.
    auto const whereApart = [&](node const* from, node const* x) -> std::string {
        if (x == from) {
            return "ele mesmo";
        }
        if (x == nullptr || x == list_.head || inRing(x)) {
            return where(x);
        }
        std::string const name = nameOf(x);
        return name.empty() ? "fora do anel" : name;
    };
    // "->", or "=>" when the command changed that link.
    auto const arrow = [&](node const* from, bool isNext) {
        return changed(from, isNext) ? colour("1;33", "=>") : std::string("->");
    };
    // Which of `count` items a long line shows: both ends, and each marked
    // item with its two neighbours; a gap of one item is shown too.
    auto const shownItems = [&](std::size_t count, auto const& marked) {
        std::vector<bool> show(count, count <= 3 * kEnds);
        if (count <= 3 * kEnds) {
            return show;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (i < kEnds || i >= count - kEnds) {
                show[i] = true;
            } else if (marked(i)) {
                show[i - 1] = show[i] = show[i + 1] = true;
            }
        }
        for (std::size_t i = 1; i + 1 < count; ++i) {
            if (!show[i] && show[i - 1] && show[i + 1]) {
                show[i] = true;
            }
        }
        return show;
    };
    // The elements next to the unlinked one stay in sight.
    auto const besideRemoved = [&](node const* e) {
        return removed_ != nullptr && (e == removed_->next || e == removed_->prev);
    };
    // One direction: each element and the arrow of its link, then where the
    // last link leads. A long ring shows its two ends and what changed.
    auto const line = [&](char const* name, std::vector<node const*> const& walk, bool isNext,
                          node const* end) {
        std::vector<bool> const show = shownItems(walk.size(), [&](std::size_t i) {
            return changed(walk[i], isNext) || besideRemoved(walk[i]);
        });
        out_ << "  " << name << ":";
        for (std::size_t i = 0; i < walk.size(); ++i) {
            if (!show[i]) {
                std::size_t gap = i;
                while (gap < walk.size() && !show[gap]) {
                    ++gap;
                }
                out_ << " ... (" << elementCount(gap - i) << ") ...";
                i = gap - 1;
                continue;
            }
            out_ << " " << position(walk[i]) << " " << std::to_string(walk[i]->key) << " "
                 << quoted(walk[i]->info) << " " << arrow(walk[i], isNext);
        }
        out_ << " " << where(end) << "\n";
    };
    auto const apart = [&](node const* e) {
        return shown(e) + ", next " + arrow(e, true) + " " + whereApart(e, e->next) + ", prev " +
               arrow(e, false) + " " + whereApart(e, e->prev);
    };

    if (list_.head == nullptr) {
        out_ << "  lista nunca preenchida (head nulo)\n";
    } else if (list_.head->next == nullptr) {
        out_ << "  cabeça " << arrow(list_.head, true) << " nulo (lista vazia)\n";
    } else {
        out_ << "  cabeça " << arrow(list_.head, true) << " " << where(list_.head->next) << "\n";
        if (!elements.empty()) {
            line("next", elements, true, elements.back()->next);
            // Along prev from the last element (the first one's prev), as long
            // as it meets elements not yet on this line; from the first
            // element when its prev leads out of the ring.
            node const* e = elements.front()->prev;
            if (!inRing(e)) {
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
            // A prev that the command changed and that the walk along prev
            // does not reach.
            for (std::size_t at = 0; at < elements.size(); ++at) {
                if (!seen[at] && changed(elements[at], false)) {
                    out_ << "  também mudou: " << position(elements[at]) << " " << elements[at]->key
                         << " " << quoted(elements[at]->info) << ", prev "
                         << arrow(elements[at], false) << " " << where(elements[at]->prev) << "\n";
                }
            }
        }
        if (!verdict.empty()) {
            out_ << "  " << colour("1;31", "anel quebrado: " + verdict) << "\n";
        }
    }
    if (removed_ != nullptr) {
        out_ << "  desligado: " << apart(removed_) << "\n";
    }
    // An element out of the ring whose link `ligar` just changed, in the
    // order the elements were made.
    std::vector<std::pair<std::size_t, node const*>> loose;
    for (Change const& c : changes_) {
        auto const held = held_.find(c.from);
        if (held != held_.end() && c.from != removed_ && !inRing(c.from) &&
            (changed(c.from, true) || changed(c.from, false))) {
            loose.emplace_back(held->second.number, c.from);
        }
    }
    std::sort(loose.begin(), loose.end());
    loose.erase(std::unique(loose.begin(), loose.end()), loose.end());
    for (auto const& [number, e] : loose) {
        out_ << "  fora do anel: " << apart(e) << "\n";
    }
    if (!detached_.empty()) {
        bool const one = detached_.size() == 1;
        out_ << "  limpar desligou " << elementCount(detached_.size())
             << (one ? ": não está mais na lista, e ela não o libera\n"
                     : ": não estão mais na lista, e ela não os libera\n");
        std::vector<bool> const show =
            shownItems(detached_.size(), [](std::size_t) { return false; });
        for (std::size_t i = 0; i < detached_.size(); ++i) {
            if (!show[i]) {
                std::size_t const gap = detached_.size() - 2 * kEnds;
                out_ << "    ... (" << elementCount(gap) << ") ...\n";
                i += gap - 1;
                continue;
            }
            out_ << "    " << apart(detached_[i]) << "\n";
        }
    }
}

}  // namespace explorer
