#include "explorer.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_set>

#include "listaduplaenc_inspect.h"
#include "listaduplaenc_trace.h"

namespace explorer {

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

struct Explorer::Entry {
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

using Entry = Explorer::Entry;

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
     "ANTES -> DEPOIS, com ALVO lista (o head), cabeca (o nó cabeça), novo (o elemento que "
     "inserir cria) ou [I] (a posição antes do comando), e ANTES e DEPOIS nulo, cabeca, novo ou "
     "[J]; com o desenho, cada passo é seguido da sua linha de C++ na biblioteca, e cada "
     "elemento comparado é listado (compara [0] pela frente, [4] por trás).",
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
        "nome que fica (e1, e2...): o desenho o mostra, e ligar o aceita.\n";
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

// A line or a message as it may be written to a terminal, and a text among
// others, between quotes: the inspection's escaping, so that no byte reaches
// the terminal's control sequences.
std::string visible(std::string const& text) {
    return listaduplaenc::terminalText(text);
}

std::string quoted(std::string const& text) {
    return listaduplaenc::quotedText(text);
}

// The inspection's verdict, in the explorer's language; empty when sound.
std::string problemOf(ListaEnc const& list) {
    return listaduplaenc::ringProblem(list, listaduplaenc::Language::portuguese);
}

// What `print` writes to std::cout, kept from it.
template <class Print>
std::string printedBy(Print const& print) {
    struct Restore {
        std::streambuf* saved;
        ~Restore() { std::cout.rdbuf(saved); }
    };
    std::ostringstream printed;
    Restore const restore{std::cout.rdbuf(printed.rdbuf())};
    print();
    return printed.str();
}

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

// What the traced library reports during one command, kept in order and
// written after it, before its answer: a line for each link written, and,
// with the drawing, its line of C++ and the elements the walks compared.
class Steps {
public:
    // Listens while `on`, naming elements by their positions in `list` now;
    // with `frames`, keeps there a picture of each write.
    Steps(bool on, bool withCode, ListaEnc const& list, std::vector<Frame>* frames)
        : on_(on), withCode_(withCode), frames_(frames) {
        if (!on_) {
            return;
        }
        list_ = &list;
        header_ = list.head;
        std::vector<node const*> const before = reached(list, problemOf(list).empty());
        for (std::size_t i = 0; i < before.size(); ++i) {
            at_.emplace(before[i], i);
        }
        listaduplaenc::trace::Observer mine;
        mine.wrote = [](listaduplaenc::trace::Write const& w, void* self) {
            static_cast<Steps*>(self)->wrote(w);
        };
        mine.compared = [](listaduplaenc::trace::Comparison const& c, void* self) {
            static_cast<Steps*>(self)->compared(c);
        };
        mine.context = this;
        previous_ = listaduplaenc::trace::observe(mine);
    }
    ~Steps() {
        if (on_) {
            listaduplaenc::trace::observe(previous_);
        }
    }
    Steps(Steps const&) = delete;
    Steps& operator=(Steps const&) = delete;

    // Writes what was heard so far.
    void print() {
        takePicture();
        endComparison();
        std::cout << text_;
        text_.clear();
    }

private:
    std::string nameOf(node const* e) const {
        if (e == nullptr) {
            return "nulo";
        }
        if (e == header_ || e == list_->head) {
            return "cabeca";
        }
        auto const found = at_.find(e);
        return found == at_.end() ? "novo" : "[" + std::to_string(found->second) + "]";
    }
    void wrote(listaduplaenc::trace::Write const& w) {
        using listaduplaenc::trace::Link;
        if (rendering_) {
            return;
        }
        // The ring now holds the previous write: its picture is taken now.
        takePicture();
        endComparison();
        if (w.link == Link::head && header_ == nullptr) {
            header_ = w.after;  // the header node inserir makes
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
        if (frames_ != nullptr) {
            pending_ = w;
            pendingStep_ = step;
            pendingCode_ = code;
            hasPending_ = true;
        }
    }
    // The picture of the last write heard, with the ring as it is now.
    void takePicture() {
        if (!hasPending_) {
            return;
        }
        hasPending_ = false;
        rendering_ = true;
        frames_->push_back({pendingStep_, pendingCode_, picture()});
        rendering_ = false;
    }
    // The ring as writeDot draws it, with the node that inserir makes drawn
    // apart until it is linked in, the written link marked, and the step and
    // its line of code as the title.
    std::string picture() const {
        using listaduplaenc::detail::dotLabel;
        using listaduplaenc::trace::Link;
        std::ostringstream out;
        listaduplaenc::writeDot(out, *list_, listaduplaenc::Language::portuguese);
        std::string dot = out.str();
        std::vector<node const*> const ring = reached(*list_, problemOf(*list_).empty());
        Positions const positions(ring);
        node const* const written = pending_.link == Link::head ? list_->head : pending_.element;
        // The DOT name of a node: the header, an element by its place along
        // next now, or "fora" for one out of the ring.
        auto const idOf = [&](node const* e) -> std::string {
            if (e == list_->head) {
                return "header";
            }
            std::size_t const at = positions.of(e);
            return at == positions.size() ? "fora" : "e" + std::to_string(at);
        };
        std::string extra;
        if (written != nullptr && written != list_->head && idOf(written) == "fora") {
            extra += "  fora [label=\"" + dotLabel(nameOf(written)) + "\\nchave " +
                     std::to_string(written->key) + "\\n" + dotLabel(quoted(written->info)) +
                     "\", style=\"dashed\"];\n";
            for (bool const isNext : {true, false}) {
                node const* const to = isNext ? written->next : written->prev;
                if (to != nullptr) {
                    extra += "  fora -> " + idOf(to) + " [label=\"" + (isNext ? "next" : "prev") +
                             "\"" + (isNext ? "" : ", style=dashed, constraint=false") + "];\n";
                }
            }
        }
        extra += "  label=\"" + dotLabel(pendingStep_) + "\\l" + dotLabel(pendingCode_) +
                 "\\l\";\n  labelloc=t;\n  labeljust=l;\n";
        std::size_t const end = dot.rfind('}');
        dot.insert(end == std::string::npos ? dot.size() : end, extra);
        // The written link, thick and blue: the edge of the node written, or
        // the header node itself for a list's head.
        char const kMark[] = ", color=\"#1f77b4\", fontcolor=\"#1f77b4\", penwidth=4";
        if (written != nullptr && pending_.link == Link::head) {
            std::size_t const at = dot.find("  header [");
            std::size_t const close = at == std::string::npos ? at : dot.find("];", at);
            if (close != std::string::npos) {
                dot.insert(close, kMark);
            }
        } else if (written != nullptr) {
            std::string const from = "\n  " + idOf(written) + " -> ";
            std::string const label =
                std::string("[label=\"") + (pending_.link == Link::next ? "next" : "prev") + "\"";
            for (std::size_t at = dot.find(from); at != std::string::npos;
                 at = dot.find(from, at + 1)) {
                std::size_t const lineEnd = dot.find('\n', at + 1);
                if (dot.find(label, at) < lineEnd) {
                    dot.insert(dot.rfind(']', lineEnd), kMark);
                    break;
                }
            }
        }
        return dot;
    }
    // Each walk on a line of its own: the elements it compared, in order,
    // and from which end.
    void compared(listaduplaenc::trace::Comparison const& c) {
        if (!withCode_ || rendering_) {
            return;
        }
        if (c.startsWalk) {
            endComparison();
        }
        comparing_ += (comparing_.empty() ? "  compara " : ", ") + nameOf(c.element) +
                      (c.end == listaduplaenc::trace::End::front ? " pela frente" : " por trás");
    }
    void endComparison() {
        if (!comparing_.empty()) {
            text_ += comparing_ + "\n";
            comparing_.clear();
        }
    }

    bool on_;
    bool withCode_;
    std::vector<Frame>* frames_;
    bool rendering_ = false;
    bool hasPending_ = false;
    listaduplaenc::trace::Write pending_{};
    std::string pendingStep_;
    std::string pendingCode_;
    ListaEnc const* list_ = nullptr;
    node const* header_ = nullptr;
    std::unordered_map<node const*, std::size_t> at_;
    listaduplaenc::trace::Observer previous_;
    int count_ = 0;
    std::string text_;
    std::string comparing_;
};

}  // namespace

Explorer::Explorer(Options options) : options_(options) {}

Explorer::~Explorer() {
    // The explorer, not the list, releases the elements: detached first, so
    // that the list releases its header node only.
    if (list_.head != nullptr) {
        list_.head->next = nullptr;
    }
}

bool Explorer::fail(std::string const& message) const {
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

std::string Explorer::nameOf(node const* e) const {
    auto const at = ownedAt_.find(e);
    return at == ownedAt_.end() ? std::string() : "e" + std::to_string(at->second + 1);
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

bool Explorer::run(std::string const& raw, int lineNumber) {
    lineNumber_ = lineNumber;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    bool const overlong = line.size() > kLongestLine;
    if (options_.echo && !line.empty()) {
        std::cout << "> "
                  << (overlong ? visible(startOf(line)) + "... (" + std::to_string(line.size()) +
                                     " bytes)"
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
        return fail("comando desconhecido: '" + lowered(word) + "' (ajuda lista os comandos)");
    }
    Links const before = options_.draw ? snapshot() : Links();
    removed_ = nullptr;
    detached_.clear();
    bool const ok = execute(*entry, wordsOf(rest), trimmed(rest));
    if (ok && options_.draw && entry->operation != Operation::ajuda &&
        entry->operation != Operation::sair) {
        draw(before);
    }
    std::cout.flush();
    return ok;
}

bool Explorer::execute(Entry const& entry, std::vector<std::string> const& words,
                       std::string const& text) {
    std::string const name = entry.name;
    if (entry.walks) {
        std::string const problem = problemOf(list_);
        if (!problem.empty()) {
            return fail(name + (entry.feminine ? " recusada" : " recusado") +
                        ", o anel está quebrado: " + problem);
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
                return fail(name + ": comando desconhecido: '" + lowered(words[0]) +
                            "' (ajuda lista os comandos)");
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
    auto const yesNo = [](bool answer) { std::cout << (answer ? "sim" : "nao") << '\n'; };
    auto const handBack = [&](node* e) {
        if (e == nullptr) {
            std::cout << "nenhum\n";
        } else {
            std::cout << e->key << '\n';
            removed_ = e;
        }
    };

    // The links the operation writes, written after it, before its answer.
    frames_.clear();
    Steps steps(options_.steps, options_.draw, list_,
                options_.steps && options_.frames ? &frames_ : nullptr);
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
                std::cout << e->key << ' ' << visible(e->info) << '\n';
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
            std::cout << count << '\n';
            return true;
        }
        case Operation::isempty:
            yesNo(list_.isEmpty());
            return true;
        case Operation::limpar:
            detached_ = reached(list_, problemOf(list_).empty());
            list_.limpar();
            steps.print();
            return true;
        case Operation::exibirlista:
            list_.ExibirLista();
            return true;
        case Operation::exibirinfo: {
            // The texts as the list prints them, each line shown as the
            // terminal may show it.
            std::string const texts = printedBy([this] { list_.ExibirInfo(); });
            for (std::size_t at = 0; at < texts.size();) {
                std::size_t const end = std::min(texts.find('\n', at), texts.size());
                std::cout << visible(texts.substr(at, end - at));
                if (end < texts.size()) {
                    std::cout << '\n';
                }
                at = end + 1;
            }
            std::cout.flush();
            return true;
        }
        case Operation::ligar:
            return link(words);
        case Operation::verificar: {
            std::string const problem = problemOf(list_);
            std::cout << (problem.empty() ? "anel correto" : problem) << '\n';
            return true;
        }
        case Operation::passos:
            options_.steps = words.empty() ? !options_.steps : lowered(words[0]) == "sim";
            std::cout << (options_.steps ? "passos ligados" : "passos desligados") << '\n';
            return true;
        case Operation::ajuda:
            std::cout << (words.empty() ? helpText() : helpText(*entryNamed(words[0])));
            return true;
        case Operation::sair:
            finished_ = true;
            return true;
    }
    return true;
}

bool Explorer::element(std::string const& word, std::vector<node const*> const& ring, node*& e) {
    if (word.size() > 1 && (word[0] == 'e' || word[0] == 'E')) {
        int name = 0;
        if (!parseInt(word.substr(1), name) || name < 1 ||
            static_cast<std::size_t>(name) > owned_.size()) {
            return fail("ligar: '" + word + "' não é o nome de um elemento " +
                        (owned_.empty() ? std::string("(nenhum foi feito ainda)")
                                        : "(e1 a e" + std::to_string(owned_.size()) + ")"));
        }
        e = owned_[static_cast<std::size_t>(name) - 1].get();
        return true;
    }
    int position = 0;
    if (!parseInt(word, position) || position < 0 ||
        static_cast<std::size_t>(position) >= ring.size()) {
        return fail("ligar: '" + word + "' não é a posição de um elemento " +
                    (ring.empty() ? std::string("(a lista está vazia)")
                                  : "(0 a " + std::to_string(ring.size() - 1) + ")"));
    }
    // The explorer owns every element: its own, so it may change it.
    e = owned_[ownedAt_.at(ring[static_cast<std::size_t>(position)])].get();
    return true;
}

bool Explorer::link(std::vector<std::string> const& words) {
    if (words.size() != 3) {
        return fail(
            "ligar: use ligar I next|prev J, com I e J posições ou nomes (e1, e2...), J também "
            "cabeça ou nulo");
    }
    std::vector<node const*> const ring = reached(list_, problemOf(list_).empty());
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
    (which == "next" ? from->next : from->prev) = to;
    return true;
}

void Explorer::draw(Links const& before) const {
    constexpr std::size_t kEnds = 10;  // a long line shows this many at each end
    std::string const problem = problemOf(list_);
    std::vector<node const*> const elements = reached(list_, problem.empty());
    Positions const positions(elements);
    auto const colour = [&](char const* code, std::string const& text) {
        return options_.colour ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
    };
    // An element: its name, its key and its text.
    auto const shown = [&](node const* e) {
        std::string const name = nameOf(e);
        return (name.empty() ? "" : name + " ") + std::to_string(e->key) + " " + quoted(e->info);
    };
    auto const inRing = [&](node const* x) { return positions.of(x) != positions.size(); };
    auto const position = [&](node const* x) {
        return "[" + std::to_string(positions.of(x)) + "]";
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
    auto const changed = [&](node const* from, bool isNext) {
        node const* const now = isNext ? from->next : from->prev;
        if (from == list_.head) {
            return !before.hadHeader || before.headerNext != now;
        }
        auto const at = ownedAt_.find(from);
        if (at == ownedAt_.end() || at->second >= before.elements.size()) {
            return true;  // a node that did not exist before the command
        }
        auto const& [next, prev] = before.elements[at->second];
        return (isNext ? next : prev) != now;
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
        std::cout << "  " << name << ":";
        for (std::size_t i = 0; i < walk.size(); ++i) {
            if (!show[i]) {
                std::size_t gap = i;
                while (gap < walk.size() && !show[gap]) {
                    ++gap;
                }
                std::cout << " ... (" << elementCount(gap - i) << ") ...";
                i = gap - 1;
                continue;
            }
            std::cout << " " << position(walk[i]) << " " << shown(walk[i]) << " "
                      << arrow(walk[i], isNext);
        }
        std::cout << " " << where(end) << "\n";
    };
    auto const apart = [&](node const* e) {
        return shown(e) + ", next " + arrow(e, true) + " " + whereApart(e, e->next) + ", prev " +
               arrow(e, false) + " " + whereApart(e, e->prev);
    };

    if (list_.head == nullptr) {
        std::cout << "  lista nunca preenchida (head nulo)\n";
    } else if (list_.head->next == nullptr) {
        std::cout << "  cabeça " << arrow(list_.head, true) << " nulo (lista vazia)\n";
    } else {
        std::cout << "  cabeça " << arrow(list_.head, true) << " " << where(list_.head->next)
                  << "\n";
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
                    std::cout << "  também mudou: " << position(elements[at]) << " "
                              << shown(elements[at]) << ", prev " << arrow(elements[at], false)
                              << " " << where(elements[at]->prev) << "\n";
                }
            }
        }
        if (!problem.empty()) {
            std::cout << "  " << colour("1;31", "anel quebrado: " + problem) << "\n";
        }
    }
    if (removed_ != nullptr) {
        std::cout << "  desligado: " << apart(removed_) << "\n";
    }
    // An element out of the ring whose link `ligar` just changed.
    for (auto const& owned : owned_) {
        node const* const e = owned.get();
        if (e != removed_ && !inRing(e) && (changed(e, true) || changed(e, false))) {
            std::cout << "  fora do anel: " << apart(e) << "\n";
        }
    }
    if (!detached_.empty()) {
        bool const one = detached_.size() == 1;
        std::cout << "  limpar desligou " << elementCount(detached_.size())
                  << (one ? ": não está mais na lista, e ela não o libera\n"
                          : ": não estão mais na lista, e ela não os libera\n");
        std::vector<bool> const show =
            shownItems(detached_.size(), [](std::size_t) { return false; });
        for (std::size_t i = 0; i < detached_.size(); ++i) {
            if (!show[i]) {
                std::size_t const gap = detached_.size() - 2 * kEnds;
                std::cout << "    ... (" << elementCount(gap) << ") ...\n";
                i += gap - 1;
                continue;
            }
            std::cout << "    " << apart(detached_[i]) << "\n";
        }
    }
}

}  // namespace explorer
