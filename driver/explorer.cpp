#include "explorer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iostream>
#include <iterator>
#include <numeric>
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
     "esta lista; com um comando, a sua forma, o que ele escreve e um exemplo; ajuda c++, as "
     "instruções de C++ que uma linha pode ter no lugar de um comando.",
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

// `ajuda c++`: the statements a line may hold instead of a command.
char const kStatementsHelp[] =
    "instruções de C++, uma por linha (o ; do fim é opcional; // começa um comentário):\n"
    "  node* p = e2;              declara um ponteiro (também node *p, auto p, auto* p)\n"
    "  p = p->next;               aponta p para outro nó\n"
    "  p->prev->next = p->next;   muda um link, next ou prev, de um nó\n"
    "  p->key = 25;               muda a chave; p->info = \"texto\"; muda o texto\n"
    "  node* novo = new node;     faz um nó: chave 0, texto vazio, links nulos\n"
    "  delete p;                  apaga o nó para onde p aponta\n"
    "  lista.remover(20);         as operações da lista como em C++: lista.inserir(40,\n"
    "                             \"quarenta\"), lista.pop(), lista.Busca(30),\n"
    "                             lista.GetNth(1), lista.tamanho(), lista.ExibirLista()...;\n"
    "                             node* r = lista.remover(20); guarda o nó desligado\n"
    "  p->next                    sem =, mostra o valor: e3, cabeça, nulo, um número, um texto\n"
    "Os nomes: lista, lista.head (o nó cabeça), e1, e2... (os elementos, como o desenho\n"
    "os mostra) e as variáveis declaradas; nullptr, NULL e 0 são nulo. Cada instrução\n"
    "é um passo: o desenho marca o link escrito, mostra cada variável no nó para onde\n"
    "aponta e o veredito do anel.\n"
    "O explorador nunca lê memória inválida, e diz o que um programa faria: ler ou\n"
    "escrever por um ponteiro nulo (falha de segmentação), usar um nó apagado ou\n"
    "apagá-lo de novo é recusado, com a linha do delete; um link para um nó apagado\n"
    "quebra o anel; um nó a que nada mais chega, e que não foi apagado, é um vazamento.\n"
    "Uma linha recusada não muda nada.\n"
    "  exemplo, tirar e2 do anel e1 e2 e3:\n"
    "    node* p = e2;\n"
    "    p->prev->next = p->next;\n"
    "    p->next->prev = p->prev;\n"
    "    delete p;\n";
char const kRange[] = " (um inteiro de -2147483648 a 2147483647)";

std::string trimmed(std::string const& text) {
    std::size_t const first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    std::size_t const last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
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
        "desenho e os passos os mostram, e ligar aceita os dois.\n"
        "Também se escreve C++, uma instrução por linha (node* p = e2; p->next = ...;\n"
        "delete p; lista.remover(20);): ajuda c++ explica.\n";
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

// The elements the walk along next reaches from the first, as many as the
// inspection counts (it stops at null, at the header node, or on coming back
// to an element it reached): the positions the explorer names, found by
// address in one sorted array, so that a drawing of a long ring allocates
// once.
class RingNow {
public:
    RingNow(ListaEnc const& list, NodeLinks const& links) {
        listaduplaenc::listaduplaenc_detail::Ring<node, NodeLinks> const ring{firstOf(list, links),
                                                                              links, list.head};
        std::size_t const count =
            ring.first == nullptr ? 0 : listaduplaenc::listaduplaenc_detail::reachCount(ring);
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
    // emptied, its header node is its own next or its next was deleted.
    static node const* firstOf(ListaEnc const& list, NodeLinks const& links) {
        node const* const head = list.head;
        return head == nullptr || head->next == head ? nullptr : links.live(head->next);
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

// The number a picture's data-de holds ("12", or "3" of "a3").
std::size_t indexOf(std::string const& digits) {
    return std::accumulate(
        digits.begin(), digits.end(), std::size_t{0},
        [](std::size_t value, char c) { return value * 10 + static_cast<std::size_t>(c - '0'); });
}

// A line that holds a command: not only blanks, not only a comment.
bool holdsCommand(std::string const& line) {
    std::size_t const start = line.find_first_not_of(kBlanks);
    return start != std::string::npos && line[start] != '#' && line.compare(start, 2, "//") != 0;
}

// The detached elements a picture draws: all of a few, the first and the last
// ten of many.
constexpr std::size_t kDetachedDrawn = 10;

}  // namespace

// ASCII letters in lower case; every other byte as it is.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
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

// ExibirInfo's texts as the list prints them, each line shown as the
// terminal may show it.
void Session::printInfo() {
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
}

std::string svgOf(Picture const& picture) {
    std::ostringstream svg;
    listaduplaenc::listaduplaenc_detail::writeSvgScene(svg, picture);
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
        // The walks' comparisons are only ever shown with passos: otherwise
        // none is listened to, since one comes for every element a walk
        // passes.
        if (on_) {
            mine.compared = [](listaduplaenc::trace::Comparison const& c, void* self) {
                static_cast<Listener*>(self)->compared(c);
            };
        }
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
        Picture frame = session_.scene(shown, novo_);
        // A removal starts on a sound ring (the list refuses a broken one), so
        // a frame of it that is broken is the ring between its writes: the
        // classic half-done removal, which the last write closes.
        bool const removal = operation_ == Operation::remover ||
                             operation_ == Operation::removerinfo || operation_ == Operation::pop;
        if (removal && !frame.verdict.empty()) {
            frame.verdict = "anel meio feito (o último passo o fecha): " + frame.verdict;
        }
        session_.writes_.push_back({pendingStep_, pendingCode_, std::move(frame)});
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
        // inserir and pop both walk to the last element; remover of the first
        // element does it inside pop.
        if (function == "lastByWalk" || function == "inserir") {
            return operation_ == Operation::inserir ? "inserir, até o último" : "pop, até o último";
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
    return problem(judged());
}

std::string Session::nameOf(node const* e) const {
    auto const found = held_.find(e);
    return found == held_.end() ? std::string() : "e" + std::to_string(found->second.number);
}

void Session::record(node const* from, bool isNext, node const* before) {
    if (orderLine_ != linesRun_) {
        order_.clear();
        orderLine_ = linesRun_;
    }
    order_.emplace_back(from, isNext);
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

std::size_t Session::markReachable(bool taken, bool throughFreed) {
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
    for (auto const& variable : variables_) {
        follow(variable.second);
    }
    if (taken) {
        follow(removed_);
        for (node const* e : detached_) {
            follow(e);
        }
        for (node const* e : relinked_) {
            follow(e);
        }
    }
    while (!reach.empty()) {
        node const* const e = reach.back();
        reach.pop_back();
        auto const found = held_.find(e);
        if (found == held_.end() || found->second.mark == passes_) {
            continue;
        }
        found->second.mark = passes_;
        // A deleted node is kept while something reaches it; what it held is
        // freed memory, followed only to keep what a raw walk could read.
        if (throughFreed || !freed(e)) {
            follow(e->next);
            follow(e->prev);
        }
    }
    return passes_;
}

void Session::release() {
    // Nothing to release when nothing was taken out and the walk along next
    // alone meets every held element: a count, with no table to look up.
    if (removed_ == nullptr && detached_.empty() && relinked_.empty() && leaked_.empty()) {
        NodeLinks const walk = links();
        listaduplaenc::listaduplaenc_detail::Ring<node, NodeLinks> const ring{
            RingNow::firstOf(list_, walk), walk, list_.head};
        std::size_t const reached =
            ring.first == nullptr ? 0 : listaduplaenc::listaduplaenc_detail::reachCount(ring);
        if (reached == held_.size()) {
            return;
        }
    }
    // Keeps what the header node, the variables and the elements the command
    // took out reach along next and prev, through deleted nodes too, so that
    // no link left in memory leads to memory released; releases every held
    // node left unmarked, deleted ones included.
    std::size_t const pass = markReachable(true, true);
    for (auto at = held_.begin(); at != held_.end();) {
        if (at->second.mark == pass) {
            ++at;
        } else {
            auto const tomb = tombstones_.find(at->first);
            if (tomb != tombstones_.end()) {
                Tombstone const& deletion = deletions_[tomb->second];
                gone(at->second.number, "foi apagado na linha " + std::to_string(deletion.line) +
                                            " (" + deletion.code +
                                            "), e nada mais aponta para ele");
                tombstones_.erase(tomb);
            }
            named_.erase(at->second.number);
            at = held_.erase(at);
        }
    }
    leaked_.clear();
}

listaduplaenc::RingVerdict Session::judged() const {
    node const* const head = list_.head;
    if (head != nullptr && head->next != nullptr && freed(head->next)) {
        return {};  // no element to name: problem() words it
    }
    if (head == nullptr || head->next == nullptr || head->next == head) {
        return listaduplaenc::ringVerdict(list_);
    }
    listaduplaenc::listaduplaenc_detail::Ring<node, NodeLinks> const ring{head->next, links(),
                                                                          head};
    return listaduplaenc::listaduplaenc_detail::verdictOf(ring);
}

std::string Session::freedText(node const* e) const {
    Tombstone const& tomb = deletionOf(e);
    return nameOf(e) + " (apagado na linha " + std::to_string(tomb.line) + ": " + tomb.code + ")";
}

std::string Session::problem(listaduplaenc::RingVerdict const& found) const {
    using listaduplaenc::RingFault;
    using listaduplaenc::RingLink;
    node const* const head = list_.head;
    if (head != nullptr && head->next != nullptr && freed(head->next)) {
        return "o next da cabeça é " + freedText(head->next) + ": aponta para memória liberada";
    }
    if (found.fault == RingFault::none) {
        return std::string();
    }
    // Each element named as the drawing names it, beside its position.
    auto const named = [this](node const& e) {
        std::string const name = nameOf(&e);
        return (name.empty() ? "" : name + ", ") + "chave " + std::to_string(e.key);
    };
    std::string text = listaduplaenc::verdictTextOf(found, listaduplaenc::RingNames{}, named,
                                                    listaduplaenc::Language::portuguese);
    // The link worded last: the one at fault, or the other end of a
    // disagreement with a node outside the ring. A deleted node reads as
    // null to the walk; its link is worded as pointing at freed memory.
    listaduplaenc::RingLinkOf<node> const* last = nullptr;
    if (found.fault == RingFault::endsAt) {
        last = &found.link;
    } else if (found.fault == RingFault::disagrees) {
        last = &found.partner;
    }
    if (last != nullptr && last->element != nullptr &&
        last->target.place == listaduplaenc::RingPlace::null) {
        node const* const to =
            last->link == RingLink::next ? last->element->next : last->element->prev;
        std::string const null = "nulo";
        if (freed(to) && text.size() >= null.size() &&
            text.compare(text.size() - null.size(), null.size(), null) == 0) {
            text.replace(text.size() - null.size(), null.size(),
                         freedText(to) + ": aponta para memória liberada");
        }
    }
    return text;
}

bool Session::allOnRing() const {
    NodeLinks const walk = links();
    listaduplaenc::listaduplaenc_detail::Ring<node, NodeLinks> const ring{
        RingNow::firstOf(list_, walk), walk, list_.head};
    return (ring.first == nullptr ? 0 : listaduplaenc::listaduplaenc_detail::reachCount(ring)) ==
           held_.size();
}

std::string const* Session::goneWhy(std::size_t number) const {
    for (auto const& [which, why] : gone_) {
        if (which == number) {
            return &why;
        }
    }
    return nullptr;
}

std::string Session::variablesAt(node const* e) const {
    std::string names;
    for (auto const& variable : variables_) {
        if (variable.second == e) {
            names += (names.empty() ? "" : ", ") + variable.first;
        }
    }
    return names;
}

Picture Session::scene(listaduplaenc::SvgOptions const& given, node const* novo) const {
    using listaduplaenc::Language;
    using listaduplaenc::listaduplaenc_detail::SvgSpot;
    Picture drawn;
    drawn.language = Language::portuguese;
    listaduplaenc::RingVerdict const found = judged();
    drawn.verdict = problem(found);
    // Drawn apart besides what the caller asks for: the nodes the variables
    // point at, the deleted nodes something still reaches, and what the last
    // statement lost.
    listaduplaenc::SvgOptions shown = given;
    for (auto const& variable : variables_) {
        if (variable.second != nullptr) {
            shown.apart.push_back(variable.second);
        }
    }
    std::vector<node const*> tombs;
    std::transform(tombstones_.begin(), tombstones_.end(), std::back_inserter(tombs),
                   [](auto const& tomb) { return tomb.first; });
    std::sort(tombs.begin(), tombs.end(), [this](node const* a, node const* b) {
        return held_.at(a).number < held_.at(b).number;
    });
    shown.apart.insert(shown.apart.end(), tombs.begin(), tombs.end());
    shown.apart.insert(shown.apart.end(), leaked_.begin(), leaked_.end());
    if ((!variables_.empty() || !tombstones_.empty()) && !allOnRing()) {
        // Once the statements are at work, every node still reached that the
        // walk along next does not meet: a ring cut at a deleted node goes on
        // past it.
        RingNow const walked(list_, links());
        std::vector<std::pair<std::size_t, node const*>> reached;
        std::unordered_map<node const*, std::size_t> seen;
        std::vector<node const*> reach(walked.elements().begin(), walked.elements().end());
        std::transform(variables_.begin(), variables_.end(), std::back_inserter(reach),
                       [](auto const& variable) { return variable.second; });
        while (!reach.empty()) {
            node const* const e = reach.back();
            reach.pop_back();
            auto const held = held_.find(e);
            if (held == held_.end() || !seen.emplace(e, 0).second) {
                continue;
            }
            if (walked.of(e) == walked.size()) {
                reached.emplace_back(held->second.number, e);
            }
            if (!freed(e)) {
                reach.push_back(e->next);
                reach.push_back(e->prev);
            }
        }
        // A ring cut short draws the first few of what lies past the cut.
        constexpr std::size_t kPastTheCut = 10;
        std::sort(reached.begin(), reached.end());
        for (std::size_t k = 0; k < reached.size() && k < kPastTheCut; ++k) {
            shown.apart.push_back(reached[k].second);
        }
    }
    if (shown.apartNote.empty() && !shown.apart.empty()) {
        shown.apartNote = "fora do anel";
    }
    // Each box: on its first line the element's name (novo for the one
    // inserir is making) and the variables that point at it, then its key
    // and its text; a deleted node's memory is not read. The first line
    // becomes the box's title below.
    auto const text = [this, novo](node const& e) {
        std::string name = &e == novo ? std::string("novo") : nameOf(&e);
        std::string const at = variablesAt(&e);
        if (!at.empty()) {
            name += (name.empty() ? "" : " ") + std::string("← ") + at;
        }
        if (freed(&e)) {
            Tombstone const& tomb = deletionOf(&e);
            return name + "\napagado na linha " + std::to_string(tomb.line) + "\nmemória liberada";
        }
        if (std::find(leaked_.begin(), leaked_.end(), &e) != leaked_.end()) {
            name += "\nperdido (vazamento)";
        }
        return name + "\n" +
               listaduplaenc::listaduplaenc_detail::elementText(e, Language::portuguese);
    };
    auto const key = [this](node const& e) {
        return freed(&e) ? std::string() : std::to_string(e.key);
    };
    node const* const head = list_.head;
    NodeLinks const walk = links();
    if (head == nullptr) {
        drawn.note = "head: nulo\n(nunca preenchida)";
        listaduplaenc::listaduplaenc_detail::Ring<node, NodeLinks> const none{nullptr, walk,
                                                                              nullptr};
        listaduplaenc::listaduplaenc_detail::buildSvgScene<node>(drawn, none, nullptr, found, shown,
                                                                 text, true, key);
    } else {
        drawn.header = true;
        if (head->next == nullptr) {
            drawn.note = "(esvaziada)";
        }
        node const* const first = RingNow::firstOf(list_, walk);
        listaduplaenc::listaduplaenc_detail::Ring<node, NodeLinks> const ring{first, walk, head};
        listaduplaenc::listaduplaenc_detail::buildSvgScene<node>(drawn, ring, head->next, found,
                                                                 shown, text, true, key);
    }
    if (!tombstones_.empty()) {
        drawFreed(drawn, shown);
    }
    // A box's title is the name that stays, with the position of an element
    // of the ring beside it ("e3 [1]"), as the text drawing writes them.
    auto const retitle = [](listaduplaenc::listaduplaenc_detail::SvgBox& box, bool inRing) {
        std::size_t const end = box.text.find('\n');
        std::string const name = box.text.substr(0, end);
        box.text = end == std::string::npos ? std::string() : box.text.substr(end + 1);
        if (inRing) {
            box.name = (name.empty() ? "" : name + " ") + "[" + box.name + "]";
        } else if (!name.empty()) {
            box.name = name;
        }
    };
    for (listaduplaenc::listaduplaenc_detail::SvgSlot& slot : drawn.slots) {
        if (!slot.elided) {
            retitle(slot.box, true);
        }
    }
    for (listaduplaenc::listaduplaenc_detail::SvgBox& box : drawn.apart) {
        retitle(box, false);
    }
    return drawn;
}

void Session::drawFreed(Picture& drawn, listaduplaenc::SvgOptions const& shown) const {
    using listaduplaenc::listaduplaenc_detail::SvgSpot;
    node const* const head = list_.head;
    NodeLinks const walk = links();
    // The walks read a link to a deleted node as null: each such link is
    // drawn to that node, apart, as broken; a deleted node's own links are
    // freed memory and not drawn.
    RingNow const ring(list_, walk);
    std::vector<node const*> apartNodes;
    for (node const* a : shown.apart) {
        if (a != nullptr && a != head && ring.of(a) == ring.size() &&
            std::find(apartNodes.begin(), apartNodes.end(), a) == apartNodes.end()) {
            apartNodes.push_back(a);
        }
    }
    auto const sourceOf = [&](std::string const& de) -> node const* {
        if (de == "cabeca") {
            return head;
        }
        if (!de.empty() && de[0] == 'a') {
            return apartNodes[indexOf(de.substr(1))];
        }
        return ring.elements()[indexOf(de)];
    };
    std::vector<listaduplaenc::listaduplaenc_detail::SvgArrow> arrows;
    for (listaduplaenc::listaduplaenc_detail::SvgArrow arrow : drawn.arrows) {
        node const* const from = sourceOf(arrow.de);
        if (freed(from)) {
            continue;
        }
        if (arrow.to.kind == SvgSpot::null && from != head) {
            node const* const to =
                arrow.link == listaduplaenc::RingLink::next ? from->next : from->prev;
            auto const at = std::find(apartNodes.begin(), apartNodes.end(), to);
            if (freed(to) && at != apartNodes.end()) {
                arrow.to.kind = SvgSpot::apart;
                arrow.to.index = static_cast<std::size_t>(at - apartNodes.begin());
                arrow.para = "a" + std::to_string(arrow.to.index);
                arrow.breaks = true;
            }
        }
        arrows.push_back(std::move(arrow));
    }
    drawn.arrows = std::move(arrows);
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
    ++linesRun_;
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
    if (isStatement(line, start, word)) {
        bool const letGo = removed_ != nullptr || !detached_.empty() || !relinked_.empty();
        removed_ = nullptr;
        detached_.clear();
        relinked_.clear();
        bool const ok = statement(line);
        if (ok && options_.draw && holdsCommand(line)) {
            draw();
        }
        // A statement may leave any node unreached: what it lost is reported
        // by it, and released with the rest after the line.
        releaseDue_ = ok && (letGo || holdsCommand(line));
        return ok;
    }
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
            if (words.size() == 1 && entryNamed(words[0]) == nullptr &&
                lowered(words[0]) != "c++") {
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
            detached_ = RingNow(list_, links()).elements();
            list_.limpar();
            steps.print();
            return true;
        case Operation::exibirlista:
            list_.ExibirLista();
            return true;
        case Operation::exibirinfo:
            printInfo();
            return true;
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
            out_ << (words.empty()                ? helpText()
                     : lowered(words[0]) == "c++" ? std::string(kStatementsHelp)
                                                  : helpText(*entryNamed(words[0])));
            return true;
        case Operation::sair:
            finished_ = true;
            return true;
    }
    return true;
}

bool Session::isStatement(std::string const& line, std::size_t start,
                          std::string const& word) const {
    if (line.compare(start, 2, "//") == 0) {
        return true;
    }
    std::size_t const after = line.find_first_not_of(kBlanks, start + word.size());
    bool const assigns =
        after != std::string::npos && line[after] == '=' && line.compare(after, 2, "==") != 0;
    if (entryNamed(word) != nullptr) {
        // A variable may be named as a command: `pop = e1;`.
        return assigns;
    }
    bool const goesOn =
        after != std::string::npos && (line.compare(after, 2, "->") == 0 || line[after] == '.' ||
                                       line[after] == '(' || line[after] == ';');
    if (assigns || goesOn || word.find_first_of("=;()\".*") != std::string::npos ||
        word.find("->") != std::string::npos) {
        return true;
    }
    for (char const* keyword : {"node", "auto", "delete", "new"}) {
        if (word == keyword ||
            (word.compare(0, std::strlen(keyword), keyword) == 0 &&
             word.size() > std::strlen(keyword) && word[std::strlen(keyword)] == '*')) {
            return true;
        }
    }
    // A bare name: an element's, a variable's, the list's, null.
    if (after != std::string::npos) {
        return false;
    }
    if (word == "lista" || word == "nullptr" || word == "NULL") {
        return true;
    }
    int number = 0;
    if (word.size() > 1 && word[0] == 'e' && parseInt(word.substr(1), number)) {
        return true;
    }
    return std::any_of(variables_.begin(), variables_.end(),
                       [&word](auto const& variable) { return variable.first == word; });
}

bool Session::invoke(Operation call, std::string const& what, int number, std::string const& text,
                     Outcome& outcome) {
    bool const walks = call != Operation::isempty && call != Operation::limpar;
    if (walks) {
        std::string const broken = problem();
        if (!broken.empty()) {
            return fail(what + " recusado, o anel está quebrado: " + broken);
        }
    }
    char const* const thrown = "; sem um catch, um programa terminaria aqui";
    Listener steps(*this, call);
    switch (call) {
        case Operation::inserir:
            outcome.number = list_.inserir(number, text);
            steps.print();
            adopt(list_.head->next->prev);
            return true;
        case Operation::remover:
        case Operation::removerinfo:
        case Operation::pop: {
            node* e = nullptr;
            if (call == Operation::pop) {
                try {
                    e = list_.pop();
                } catch (ListUnderflowException const&) {
                    steps.print();
                    return fail(what + ": a lista está vazia, e pop lançou ListUnderflowException" +
                                thrown);
                }
            } else {
                e = call == Operation::remover ? list_.remover(number) : list_.removerinfo(text);
            }
            steps.print();
            outcome.element = e;
            removed_ = e;
            return true;
        }
        case Operation::getnth:
            if (number < 0) {
                return fail(what + ": a posição deve ser 0 ou mais, não " + std::to_string(number));
            }
            try {
                outcome.element = list_.GetNth(number);
            } catch (OutOfBoundsException const&) {
                steps.print();
                return fail(what + ": não há elemento na posição " + std::to_string(number) +
                            ", e GetNth lançou OutOfBoundsException" + thrown);
            }
            steps.print();
            return true;
        case Operation::busca:
            outcome.number = list_.Busca(number) ? 1 : 0;
            steps.print();
            return true;
        case Operation::buscainfo:
            outcome.number = list_.BuscaInfo(text) ? 1 : 0;
            steps.print();
            return true;
        case Operation::tamanho:
            outcome.number = list_.tamanho();
            steps.print();
            return true;
        case Operation::isempty:
            outcome.number = list_.isEmpty() ? 1 : 0;
            return true;
        case Operation::limpar:
            detached_ = RingNow(list_, links()).elements();
            list_.limpar();
            steps.print();
            return true;
        case Operation::exibirlista:
            list_.ExibirLista();
            return true;
        case Operation::exibirinfo:
            printInfo();
            return true;
        case Operation::ligar:
        case Operation::verificar:
        case Operation::passos:
        case Operation::ajuda:
        case Operation::sair:
            break;  // commands of the explorer, which no statement calls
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
            std::string const* const why = goneWhy(static_cast<std::size_t>(name));
            return fail("ligar: e" + std::to_string(name) + " " +
                        (why == nullptr
                             ? std::string("foi liberado: nenhum link chegava mais a ele")
                             : *why));
        }
        if (freed(found->second)) {
            return fail("ligar: " + freedText(found->second) +
                        ": mudar um link dele é usar memória liberada");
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
    std::vector<node const*> const ring = RingNow(list_, links()).elements();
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
    RingNow const positions(list_, links());
    std::vector<node const*> const& elements = positions.elements();
    auto const colour = [&](char const* code, std::string const& text) {
        return options_.colour ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
    };
    // An element: its name, its key and its text.
    auto const shown = [&](node const* e) {
        if (freed(e)) {
            return freedText(e);  // its memory is not read
        }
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
        if (freed(x)) {
            return shown(x) + ": memória liberada";
        }
        return inRing(x) ? position(x) : "fora do anel (" + shown(x) + ")";
    };
    // Where a link of an element out of the ring leads: itself, or an
    // element by its name.
    auto const whereApart = [&](node const* from, node const* x) -> std::string {
        if (x == from) {
            return "ele mesmo";
        }
        if (x == nullptr || x == list_.head || inRing(x) || freed(x)) {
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
    // The nodes out of the ring that a variable points at, and what the
    // statement lost, once each.
    for (auto const& variable : variables_) {
        auto const held = held_.find(variable.second);
        if (held != held_.end() && variable.second != removed_ && !inRing(variable.second) &&
            !freed(variable.second)) {
            loose.emplace_back(held->second.number, variable.second);
        }
    }
    std::sort(loose.begin(), loose.end());
    loose.erase(std::unique(loose.begin(), loose.end()), loose.end());
    for (auto const& [number, e] : loose) {
        bool const lost = std::find(leaked_.begin(), leaked_.end(), e) != leaked_.end();
        out_ << "  " << (lost ? "perdido: " : "fora do anel: ") << apart(e) << "\n";
    }
    for (node const* e : leaked_) {
        if (std::none_of(loose.begin(), loose.end(),
                         [e](auto const& l) { return l.second == e; }) &&
            e != removed_) {
            out_ << "  perdido: " << apart(e) << "\n";
        }
    }
    std::vector<std::pair<std::size_t, node const*>> tombs;
    std::transform(tombstones_.begin(), tombstones_.end(), std::back_inserter(tombs),
                   [this](auto const& tomb) {
                       return std::make_pair(held_.at(tomb.first).number, tomb.first);
                   });
    std::sort(tombs.begin(), tombs.end());
    for (auto const& [number, e] : tombs) {
        Tombstone const& tomb = deletionOf(e);
        out_ << "  apagado: " << nameOf(e) << ", na linha " << tomb.line << " (" << tomb.code
             << "): memória liberada, que o explorador guarda enquanto algo aponta para ela\n";
    }
    if (!variables_.empty()) {
        out_ << "  variáveis:";
        char const* separator = " ";
        for (auto const& [name, e] : variables_) {
            std::string const target = e == nullptr      ? "nulo"
                                       : e == list_.head ? "cabeça"
                                                         : nameOf(e);
            out_ << separator << name << " -> " << target;
            separator = ", ";
        }
        out_ << "\n";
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

namespace explorer {

std::string Session::commandOf(std::string const& line) const {
    std::size_t const start = line.find_first_not_of(kBlanks);
    if (start == std::string::npos || line[start] == '#') {
        return std::string();
    }
    std::size_t const blank = line.find_first_of(kBlanks, start);
    std::string const word = line.substr(start, blank - start);
    if (isStatement(line, start, word)) {
        return line.compare(start, 2, "//") == 0 ? std::string() : "c++";
    }
    Entry const* const entry = entryNamed(word);
    return entry == nullptr ? lowered(word) : std::string(entry->name);
}

std::string Session::drawing() {
    out_.str(std::string());
    out_.clear();
    draw();
    std::string drawn = out_.str();
    out_.str(std::string());
    return drawn;
}

std::string Session::commandNamed(std::string const& word) {
    Entry const* const entry = entryNamed(word);
    return entry == nullptr ? std::string() : std::string(entry->name);
}

std::vector<Session::LinkWritten> Session::linksWritten() const {
    auto const name = [this](node const* e) -> std::string {
        if (e == nullptr) {
            return "nulo";
        }
        if (e == list_.head) {
            return "cabeça";
        }
        std::string const found = nameOf(e);
        return found.empty() ? "?" : found;
    };
    std::vector<LinkWritten> written;
    if (orderLine_ != linesRun_) {
        return written;
    }
    for (std::size_t i = 0; i < order_.size(); ++i) {
        auto const& [from, isNext] = order_[i];
        if (std::find(order_.begin() + static_cast<std::ptrdiff_t>(i) + 1, order_.end(),
                      order_[i]) != order_.end()) {
            continue;  // written again later in the line
        }
        // A node let go after the line is named by no one and not read.
        bool const held = from == list_.head || held_.count(from) != 0;
        written.push_back(
            {name(from), isNext, held ? name(isNext ? from->next : from->prev) : "?"});
    }
    return written;
}

Session::Fate Session::fate(std::string const& name) const {
    if (name.size() < 2 || name[0] != 'e' ||
        name.find_first_not_of("0123456789", 1) != std::string::npos || name[1] == '0' ||
        name.size() > 12) {
        return Fate::unknown;
    }
    std::size_t const number = static_cast<std::size_t>(std::stoull(name.substr(1)));
    if (number == 0 || number > made_) {
        return Fate::unknown;
    }
    auto const held = named_.find(number);
    if (held != named_.end()) {
        return freed(held->second) ? Fate::deleted : Fate::live;
    }
    std::string const* const why = goneWhy(number);
    return why != nullptr && why->compare(0, 11, "foi apagado") == 0 ? Fate::deleted : Fate::lost;
}

std::vector<std::string> Session::unreached() {
    std::size_t const pass = markReachable(false);
    std::vector<std::string> names;
    for (std::size_t number = 1; number <= made_; ++number) {
        auto const held = named_.find(number);
        bool lost = false;
        if (held != named_.end()) {
            lost = !freed(held->second) && held_.at(held->second).mark != pass;
        } else {
            lost = fate("e" + std::to_string(number)) == Fate::lost;
        }
        if (lost) {
            names.push_back("e" + std::to_string(number));
        }
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> Session::danglingLinks() const {
    std::vector<std::pair<std::string, std::string>> found;
    if (tombstones_.empty()) {
        return found;
    }
    auto const check = [&](node const* e, std::string const& name) {
        if (freed(e->next)) {
            found.emplace_back(name + ".next", nameOf(e->next));
        }
        if (freed(e->prev)) {
            found.emplace_back(name + ".prev", nameOf(e->prev));
        }
    };
    if (list_.head != nullptr) {
        check(list_.head, "cabeça");
    }
    for (std::size_t number = 1; number <= made_; ++number) {
        auto const held = named_.find(number);
        if (held != named_.end() && !freed(held->second)) {
            check(held->second, "e" + std::to_string(number));
        }
    }
    return found;
}

}  // namespace explorer
