// Random rings, written as memory images with what the library says and draws
// for each: tests/debugger/differential.py reads the same images into the
// debugger's checker and compares.
//
// Usage: ring_images COUNT SEED
// For each ring, one block of lines:
//   case I MODE LANGUAGE NEXT PREV
//                        MODE: list, or own0/own1/own2 (a struct of one's own
//                        named by no member, by valor, by valor and peso; with
//                        an s after, its first node is its own header node), in
//                        LANGUAGE (en, pt), its links named NEXT and PREV
//   head ADDRESS         (list) the header node, 0 when never filled
//   first ADDRESS        (own) the first element, 0 for an empty ring
//   node ADDRESS NEXT PREV KEY TEXT    (list) TEXT in hexadecimal, - if empty
//   node ADDRESS NEXT PREV VALOR PESO  (own)
//   problem HEX          ringProblem / ringProblemOf, in hexadecimal
//   dot HEX              writeDot / writeDotOf, in hexadecimal
// Addresses in hexadecimal; every node that any link points at is listed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

namespace {

struct No {
    int valor;
    int peso;
    No* prox;
    No* ant;
};

std::string hex(std::string const& bytes) {
    if (bytes.empty()) {
        return "-";
    }
    std::string out;
    char digits[3];
    for (char const c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += digits;
    }
    return out;
}

unsigned long long address(void const* p) {
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p));
}

// Texts with every kind of byte the pictures escape: quotes, backslashes,
// line feeds, tabs, controls, UTF-8 of each length, and bytes that are not
// UTF-8 (a lone lead, a C1 control, a surrogate, an overlong form).
std::string randomText(std::mt19937& rng) {
    static char const* const pieces[] = {
        "a",        "Z",        " ",        "\"",           "\\",           "\n",
        "\t",       "\x01",     "\x7f",     "\xc3\xa9",     "\xc3",         "\xff",
        "\xc2\x85", "\xc2\x9f", "\xc2\xa0", "\xe2\x82\xac", "\xed\xa0\x80", "\xf0\x9f\x98\x80",
        "\xc0\xaf", "\xe2\x82", "&",        "&amp;",        "&#38;",        "0"};
    std::string text;
    int const length = static_cast<int>(rng() % 5);
    for (int i = 0; i < length; ++i) {
        text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    }
    return text;
}

// A sound ring of `count` elements and `extra` nodes outside it, whose links
// are then set wrong a few times at random: to null, to the header node (a
// list's), to an element, to a node outside the ring or to the node itself.
template <class Node>
struct Pool {
    std::vector<std::unique_ptr<Node>> nodes;  // the ring's elements first
    std::size_t count = 0;
};

template <class Node>
void breakLinks(std::mt19937& rng, Pool<Node>& pool, Node* Node::*next, Node* Node::*prev,
                Node* header) {
    std::size_t const all = pool.nodes.size();
    auto pick = [&](Node* self) -> Node* {
        switch (rng() % 6) {
            case 0:
                return nullptr;
            case 1:
                return header;
            case 2:
                return self;
            default:
                return pool.nodes[rng() % all].get();
        }
    };
    int const changes = static_cast<int>(rng() % 4);
    for (int k = 0; k < changes && all != 0; ++k) {
        Node* const e = pool.nodes[rng() % all].get();
        Node* Node::*link = rng() % 2 == 0 ? next : prev;
        e->*link = pick(e);
    }
}

template <class Node>
void makePool(std::mt19937& rng, Pool<Node>& pool, Node* Node::*next, Node* Node::*prev) {
    pool.count = rng() % 9;
    std::size_t const extra = rng() % 3;
    for (std::size_t i = 0; i < pool.count + extra; ++i) {
        pool.nodes.push_back(std::make_unique<Node>());
    }
    for (std::size_t i = 0; i < pool.count; ++i) {
        Node* const e = pool.nodes[i].get();
        e->*next = pool.nodes[(i + 1) % pool.count].get();
        e->*prev = pool.nodes[(i + pool.count - 1) % pool.count].get();
    }
    for (std::size_t i = pool.count; i < pool.nodes.size(); ++i) {
        Node* const e = pool.nodes[i].get();
        e->*next = pool.nodes[rng() % pool.nodes.size()].get();
        e->*prev = pool.nodes[rng() % pool.nodes.size()].get();
    }
}

listaduplaenc::Language randomLanguage(std::mt19937& rng) {
    return rng() % 2 == 0 ? listaduplaenc::Language::english : listaduplaenc::Language::portuguese;
}

char const* code(listaduplaenc::Language language) {
    return language == listaduplaenc::Language::english ? "en" : "pt";
}

void listCase(std::mt19937& rng, int index) {
    Pool<listaduplaenc::node> pool;
    makePool(rng, pool, &listaduplaenc::node::next, &listaduplaenc::node::prev);
    auto header = std::make_unique<listaduplaenc::node>();
    for (auto& e : pool.nodes) {
        e->key = static_cast<int>(rng() % 40) - 3;
        e->info = randomText(rng);
    }
    header->next = pool.count == 0 ? nullptr : pool.nodes[0].get();
    breakLinks(rng, pool, &listaduplaenc::node::next, &listaduplaenc::node::prev, header.get());
    switch (rng() % 20) {
        case 0:
            header->next = header.get();
            break;
        case 1:
            header->next = nullptr;
            break;
        default:
            break;
    }
    bool const neverFilled = rng() % 20 == 0;
    listaduplaenc::Language const language = randomLanguage(rng);

    // The list only looks at the nodes here; they are released by the pool.
    listaduplaenc::ListaEnc list;
    list.head = neverFilled ? nullptr : header.get();
    std::ostringstream dot;
    listaduplaenc::writeDot(dot, list, language);
    std::string const problem = listaduplaenc::ringProblem(list, language);
    list.head = nullptr;

    std::printf("case %d list %s next prev\nhead %llx\n", index, code(language),
                neverFilled ? 0ULL : address(header.get()));
    auto show = [](listaduplaenc::node const* e) {
        std::printf("node %llx %llx %llx %d %s\n", address(e), address(e->next), address(e->prev),
                    e->key, hex(e->info).c_str());
    };
    show(header.get());
    for (auto const& e : pool.nodes) {
        show(e.get());
    }
    std::printf("problem %s\ndot %s\n", hex(problem).c_str(), hex(dot.str()).c_str());
}

// Tells the names that the first node is the ring's own header node (a
// sentinel), where the library knows of such rings; says whether it could.
template <class Names>
auto tellSentinel(Names& names, int) -> decltype(names.sentinel = true, bool()) {
    names.sentinel = true;
    return true;
}
template <class Names>
bool tellSentinel(Names&, long) {
    return false;
}

void ownCase(std::mt19937& rng, int index) {
    Pool<No> pool;
    makePool(rng, pool, &No::prox, &No::ant);
    for (auto& e : pool.nodes) {
        e->valor = static_cast<int>(rng() % 100) - 10;
        e->peso = static_cast<int>(rng() % 5);
    }
    breakLinks<No>(rng, pool, &No::prox, &No::ant, nullptr);
    No const* const first = pool.count == 0 ? nullptr : pool.nodes[0].get();
    int const mode = static_cast<int>(rng() % 3);
    // Half the rings are worded with their own member names, in either
    // language; the others by the calls that name nothing.
    bool const named = rng() % 2 == 0;
    listaduplaenc::Language const language =
        named ? randomLanguage(rng) : listaduplaenc::Language::english;
    listaduplaenc::RingNames names{"prox", "ant", nullptr};
    // A quarter of the named rings, not empty, start at a sentinel.
    bool const sentinel = named && first != nullptr && rng() % 4 == 0 && tellSentinel(names, 0);
    std::ostringstream dot;
    std::string problem;
    auto valor = [](No const& e) { return "valor " + std::to_string(e.valor); };
    auto justValor = [](No const& e) { return std::to_string(e.valor); };
    auto both = [](No const& e) {
        return "valor " + std::to_string(e.valor) + ", peso " + std::to_string(e.peso);
    };
    auto bothLines = [](No const& e) {
        return "valor " + std::to_string(e.valor) + "\npeso " + std::to_string(e.peso);
    };
    if (!named && mode == 0) {
        problem = listaduplaenc::ringProblemOf(first, &No::prox, &No::ant);
        listaduplaenc::writeDotOf(dot, first, &No::prox, &No::ant);
    } else if (!named && mode == 1) {
        problem = listaduplaenc::ringProblemOf(first, &No::prox, &No::ant, valor);
        listaduplaenc::writeDotOf(dot, first, &No::prox, &No::ant, valor);
    } else if (!named) {
        problem = listaduplaenc::ringProblemOf(first, &No::prox, &No::ant, both);
        listaduplaenc::writeDotOf(dot, first, &No::prox, &No::ant, bothLines);
    } else if (mode == 0) {
        problem = listaduplaenc::ringProblemOf(first, &No::prox, &No::ant, names, language);
        listaduplaenc::writeDotOf(dot, first, &No::prox, &No::ant, names, language);
    } else if (mode == 1) {
        names.key = "valor";
        problem =
            listaduplaenc::ringProblemOf(first, &No::prox, &No::ant, names, justValor, language);
        listaduplaenc::writeDotOf(dot, first, &No::prox, &No::ant, names, justValor, language);
    } else {
        problem = listaduplaenc::ringProblemOf(first, &No::prox, &No::ant, names, both, language);
        listaduplaenc::writeDotOf(dot, first, &No::prox, &No::ant, names, bothLines, language);
    }
    std::printf("case %d own%d%s %s %s\nfirst %llx\n", index, mode, sentinel ? "s" : "",
                code(language), named ? "prox ant" : "next prev", address(first));
    for (auto const& e : pool.nodes) {
        std::printf("node %llx %llx %llx %d %d\n", address(e.get()), address(e->prox),
                    address(e->ant), e->valor, e->peso);
    }
    std::printf("problem %s\ndot %s\n", hex(problem).c_str(), hex(dot.str()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ring_images COUNT SEED\n");
        return 2;
    }
    int const count = std::atoi(argv[1]);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(std::strtoul(argv[2], nullptr, 10)));
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            listCase(rng, i);
        } else {
            ownCase(rng, i);
        }
    }
    return 0;
}
