// The rings the inspection's tests break and the states they reach, shared by
// the tests of every picture: a list whose links a test breaks, a student's
// own ring, the table of broken invariants, the sound states, and the links
// a picture of each must show, computed from the links themselves.
#ifndef LISTADUPLAENC_TESTS_RING_CASES_H
#define LISTADUPLAENC_TESTS_RING_CASES_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "listaduplaenc.h"
#include "ring_check.h"

namespace ring_cases {

using Keys = std::vector<int>;

// ---- Fixtures ---------------------------------------------------------------

// A list whose links a test breaks on purpose. Whatever the test did, the
// links are put right again before the list goes, so that it releases its
// nodes as usual.
class BreakableList {
public:
    explicit BreakableList(Keys const& keys) {
        AppendKeys(list, keys);
        nodes = NodesOf(list);
        header = list.head;
        outsider.key = 99;
        outsider.next = &outsider;
        outsider.prev = &outsider;
    }
    ~BreakableList() {
        std::size_t const n = nodes.size();
        list.head = header;
        header->next = nodes[0];
        for (std::size_t i = 0; i < n; ++i) {
            nodes[i]->next = nodes[(i + 1) % n];
            nodes[i]->prev = nodes[(i + n - 1) % n];
        }
    }
    BreakableList(BreakableList const&) = delete;
    BreakableList& operator=(BreakableList const&) = delete;

    ListaEnc list;
    std::vector<node*> nodes;  // from the first element along next
    node* header = nullptr;
    node outsider;  // a lone node of no list, key 99
};

// A student's own element, with other names for everything.
struct No {
    int valor = 0;
    No* prox = nullptr;
    No* ant = nullptr;
};

// A sound ring of No with the given values, and one more No outside it.
class OwnRing {
public:
    explicit OwnRing(Keys const& values) : nodes(values.size()) {
        std::size_t const n = values.size();
        for (std::size_t i = 0; i < n; ++i) {
            nodes[i].valor = values[i];
            nodes[i].prox = &nodes[(i + 1) % n];
            nodes[i].ant = &nodes[(i + n - 1) % n];
        }
        outsider.valor = 99;
        outsider.prox = &outsider;
        outsider.ant = &outsider;
    }
    No* first() { return nodes.empty() ? nullptr : &nodes[0]; }

    std::vector<No> nodes;
    No outsider;
};

// ---- The links a picture must show ------------------------------------------

// The links that a message names, "e2 prev" or both ends of a disagreement,
// "e1 next + e2 prev".
inline std::set<std::string> NamedLinks(std::string const& thick) {
    std::set<std::string> named;
    for (std::size_t start = 0; !thick.empty();) {
        std::size_t const plus = thick.find(" + ", start);
        named.insert(thick.substr(start, plus - start));
        if (plus == std::string::npos) {
            break;
        }
        start = plus + 3;
    }
    return named;
}

// Each link as "tail -> head link", followed by " red" when its target does
// not link back to it and " thick" when it is a link the message names.
// Computed here from the links themselves, with a walk of the test's own.
template <class Node>
std::vector<std::string> LinksOf(Node const* first, Node* Node::*next, Node* Node::*prev,
                                 Node const* header, std::string const& thick) {
    std::set<std::string> const named = NamedLinks(thick);
    std::vector<Node const*> reached;
    for (Node const* e = first; e != nullptr && e != header &&
                                std::find(reached.begin(), reached.end(), e) == reached.end();
         e = e->*next) {
        reached.push_back(e);
    }
    auto const index = [&](Node const* n) {
        return std::find(reached.begin(), reached.end(), n) - reached.begin();
    };
    std::vector<Node const*> outside;
    std::size_t nulls = 0;
    auto const nameOf = [&](Node const* to) -> std::string {
        if (to == nullptr) {
            return "null" + std::to_string(nulls++);
        }
        if (to == header) {
            return "header";
        }
        if (std::size_t(index(to)) < reached.size()) {
            return "e" + std::to_string(index(to));
        }
        auto const at = std::find(outside.begin(), outside.end(), to);
        if (at == outside.end()) {
            outside.push_back(to);
            return "outside" + std::to_string(outside.size() - 1);
        }
        return "outside" + std::to_string(at - outside.begin());
    };
    std::vector<std::string> links;
    if (header != nullptr) {
        links.push_back("header -> e0 next");
    }
    for (std::size_t i = 0; i < reached.size(); ++i) {
        Node const* e = reached[i];
        for (bool const isNext : {true, false}) {
            Node const* to = isNext ? e->*next : e->*prev;
            std::string const link = isNext ? "next" : "prev";
            bool const linksBack =
                std::size_t(index(to)) < reached.size() && (isNext ? to->*prev : to->*next) == e;
            std::string const tail = "e" + std::to_string(i);
            std::string edge = tail + " -> " + nameOf(to) + " " + link;
            edge += linksBack ? "" : " red";
            edge += named.count(tail + " " + link) != 0 ? " thick" : "";
            links.push_back(edge);
        }
    }
    return links;
}

inline std::vector<std::string> LinksOfList(ListaEnc const& list, std::string const& thick) {
    if (list.head == nullptr) {
        return {};
    }
    if (list.head->next == nullptr) {
        return {"header -> null next"};
    }
    if (list.head->next == list.head) {
        return {"header -> header next red thick"};
    }
    return LinksOf<node>(list.head->next, &node::next, &node::prev, list.head, thick);
}

// One broken invariant: how the links are broken, what ringProblem says, and
// the link that its picture draws thick ("e2 prev").
struct BrokenCase {
    char const* name;
    Keys keys;
    std::function<void(BreakableList&)> breakLinks;
    char const* problem;
    char const* thick;
};

std::vector<BrokenCase> const& BrokenCases();

// The case of BrokenCases() of that name.
BrokenCase const& BrokenCaseNamed(std::string const& name);

// ---- Sound rings ------------------------------------------------------------

// The states a sound list can be in, each reached the way a user reaches it.
struct SoundCase {
    char const* name;
    std::function<void(ListaEnc&)> reach;
};

std::vector<SoundCase> const& SoundCases();

}  // namespace ring_cases

#endif  // LISTADUPLAENC_TESTS_RING_CASES_H
