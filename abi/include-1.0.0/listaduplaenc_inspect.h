// listaduplaenc_inspect: names a broken link of a doubly linked ring and draws
// the ring, for a ListaEnc or for a ring of any node type of one's own.
//
// A ring here is what ListaEnc keeps: elements linked by two pointer members,
// `next` and `prev` (any names), where following `next` from the first
// element visits every element once and comes back to it, and for every
// element e, `e->next->prev == e` and `e->prev->next == e` (so the first
// element's prev is the last). A lone element is its own next and prev.
//
// These functions read the links only, never change them, and always end,
// whatever the links hold: a loop that does not pass the first element, a
// link to null, to ListaEnc's header node or to a node of another ring.
// They read no node that the links do not reach; a link to a released node
// cannot be told apart from a sound one and must not be there.
//
// Positions count from 0 at the first element along `next`; a node is
// "outside the ring" when the walk along `next` from the first element does
// not reach it.
//
// A build with the CMake option LISTADUPLAENC_CHECKED calls ringProblem before
// every operation of ListaEnc that reads the ring, and aborts with
// "listaduplaenc: broken ring before <operation>: <problem>" on standard
// error when it answers.
//
// A ring of one's own:
//
//   struct No { int valor; No* prox; No* ant; };
//   std::string problem = listaduplaenc::ringProblemOf(
//       first, &No::prox, &No::ant,
//       [](No const& n) { return "valor " + std::to_string(n.valor); });
//   // "element 2 (valor 30): prev is null", or empty when sound.
//   listaduplaenc::writeDotFileOf("ring.dot", first, &No::prox, &No::ant,
//       [](No const& n) { return std::to_string(n.valor); });
//   // then: dot -Tsvg ring.dot -o ring.svg
#ifndef LISTADUPLAENC_LISTADUPLAENC_INSPECT_H
#define LISTADUPLAENC_LISTADUPLAENC_INSPECT_H

#include <cstddef>
#include <fstream>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "listaduplaenc.h"

namespace listaduplaenc {

namespace detail {
template <class T>
struct Identity {
    using type = T;
};
// `first` takes its node type from the link members, so that a `No*`, a
// `No const*` and a plain `nullptr` are all accepted.
template <class T>
using NotDeduced = typename Identity<T>::type;
}  // namespace detail

// ---- ListaEnc ---------------------------------------------------------------

// Empty when the list is sound (both empty states included); otherwise one
// line naming the first broken invariant met along `next` from the first
// element, the link at fault and where it points instead: null, the header
// node, element j (key k), or a node outside the ring, e.g.
// "element 2 (key 20): next is null" or
// "element 1 (key 10): prev is element 3 (key 30), whose next is element 0 (key 5)".
// At each element the walk checks its `next` and its `prev` (neither null nor
// the header node), at element 0 that `prev->next` is element 0, then that
// `next->prev` is the element. Allocates nothing on a sound list. Linear,
// constant memory: one walk along `next` (a few more to name a broken ring).
LISTADUPLAENC_API std::string ringProblem(ListaEnc const& list);

// Writes the list as a Graphviz DOT digraph: the header node and its `next`,
// then every element that the walk along `next` reaches, each once
// (position, key, text), with its `next` (solid) and `prev` (dashed) drawn to
// where they really point: a drawn element, the header node, null, or a box
// for a node outside the ring. Every link whose target does not link back
// (its other link is not this element, or it is no element) is red; the one
// ringProblem names is thick. Texts are shown between quotes as C writes
// them: valid UTF-8 as it is, `\"`, `\\`, `\n`, `\t`, and every other byte
// that is not a printable character as three octal digits, `\ooo`, so no two
// texts draw alike. The stream's width is reset first; its other formatting
// does not change what is written. Linear time and memory.
LISTADUPLAENC_API void writeDot(std::ostream& out, ListaEnc const& list);

// writeDot into the file at `path` (created or replaced), so that a picture
// never mixes with what the list writes to std::cout; then
// `dot -Tsvg ring.dot -o ring.svg` makes the picture. Returns false when the
// file cannot be opened or written.
LISTADUPLAENC_API bool writeDotFile(std::string const& path, ListaEnc const& list);

// ---- Any ring ---------------------------------------------------------------
// `first` is the first element, or null for an empty ring; `next` and `prev`
// are the two link members, as `&No::prox` and `&No::ant`. Nothing stands for
// a header node: a link to a node the walk does not reach is "a node outside
// the ring".

// ringProblem for any ring: empty when sound (also when `first` is null),
// otherwise the same kind of one line, naming elements by position, e.g.
// "element 2: prev is null". Linear, constant memory, allocates nothing on a
// sound ring.
template <class Node>
std::string ringProblemOf(detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev);

// As above, with `name(element)` (any callable from `Node const&` to
// std::string) shown after each position: "element 2 (valor 30): prev is null".
// `name` is called only when the ring is broken.
template <class Node, class Name>
std::string ringProblemOf(detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, Name name);

// writeDot for any ring. Each element's box shows its position and then
// `label(element)` (any callable from `Node const&` to std::string): a line
// feed in it starts a new line, every other byte that is not a printable
// character shows as `\ooo`. Without `label`, the position alone.
template <class Node, class Label>
void writeDotOf(std::ostream& out, detail::NotDeduced<Node> const* first, Node* Node::*next,
                Node* Node::*prev, Label label);
template <class Node>
void writeDotOf(std::ostream& out, detail::NotDeduced<Node> const* first, Node* Node::*next,
                Node* Node::*prev);

// writeDotOf into the file at `path`; false when it cannot be opened or written.
template <class Node, class Label>
bool writeDotFileOf(std::string const& path, detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, Label label);
template <class Node>
bool writeDotFileOf(std::string const& path, detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev);

// ---- Implementation ---------------------------------------------------------

namespace detail {

enum class Link { next, prev };

// The links of a ring given by two member pointers.
template <class Node>
struct MemberLinks {
    Node* Node::*nextMember;
    Node* Node::*prevMember;

    Node const* next(Node const* e) const { return e->*nextMember; }
    Node const* prev(Node const* e) const { return e->*prevMember; }
};

// A ring as the walks see it. `Links` reads an element's two links (a type
// of its own lets the compiler see which members they are). `header` is a
// node that links may point at and that is no element (ListaEnc's header
// node), or null.
template <class Node, class Links = MemberLinks<Node>>
struct Ring {
    Node const* first;
    Links links;
    Node const* header;

    Node const* next(Node const* e) const { return links.next(e); }
    Node const* prev(Node const* e) const { return links.prev(e); }
    Node const* follow(Node const* e, Link link) const {
        return link == Link::next ? next(e) : prev(e);
    }
    // Null and the header node: the walk along `next` stops at either.
    bool isEnd(Node const* e) const { return e == nullptr || e == header; }
};

// Where the walk along `next` stopped: at `element`, at `position`, on a
// broken invariant; `element` is null when the ring is sound.
template <class Node>
struct Stop {
    Node const* element = nullptr;
    std::size_t position = 0;
};

// Walks `next` from the first element, checking first that element 0's prev
// links back to it, then at each element that its next is no end and that
// its next's prev is the element. The walk moves on to the next element only when that
// element's prev is this one, so it can reach an element a second time only
// at the first element, where it ends: every other element's prev is already
// the element the walk came from, which the check then tells apart.
template <class Node, class Links>
Stop<Node> walkAlongNext(Ring<Node, Links> const& ring) {
    Node const* const first = ring.first;
    Node const* const last = ring.prev(first);
    if (ring.isEnd(last) || ring.next(last) != first) {
        return {first, 0};
    }
    // Each element's prev is known to be no end here: the first's was just
    // checked, and every other's is the element the walk came from.
    Node const* e = first;
    std::size_t i = 0;
    for (;;) {
        Node const* const following = ring.next(e);
        if (ring.isEnd(following) || ring.prev(following) != e) {
            return {e, i};
        }
        if (following == first) {
            return {};
        }
        e = following;
        ++i;
    }
}

// How many elements the walk along `next` from the first (not null, not the
// header node) reaches: it stops at null, at the header node, or on coming
// back to an element it reached before. Brent's cycle finding: linear,
// constant memory.
template <class Node, class Links>
std::size_t reachCount(Ring<Node, Links> const& ring) {
    std::size_t power = 1;
    std::size_t cycle = 1;
    std::size_t steps = 1;  // the hare's position
    Node const* tortoise = ring.first;
    Node const* hare = ring.next(ring.first);
    while (hare != tortoise) {
        if (ring.isEnd(hare)) {
            return steps;
        }
        if (power == cycle) {
            tortoise = hare;
            power *= 2;
            cycle = 0;
        }
        hare = ring.next(hare);
        ++cycle;
        ++steps;
    }
    // The walk runs into a loop of `cycle` elements; the elements before it
    // are those where a walker `cycle` steps ahead has not yet met it.
    tortoise = ring.first;
    hare = ring.first;
    for (std::size_t k = 0; k < cycle; ++k) {
        hare = ring.next(hare);
    }
    std::size_t before = 0;
    while (tortoise != hare) {
        tortoise = ring.next(tortoise);
        hare = ring.next(hare);
        ++before;
    }
    return before + cycle;
}

// The position of `wanted` among the first `count` elements along `next`, or
// `count` when it is not one of them.
template <class Node, class Links>
std::size_t positionAmong(Ring<Node, Links> const& ring, std::size_t count, Node const* wanted) {
    Node const* e = ring.first;
    for (std::size_t i = 0; i < count; ++i) {
        if (e == wanted) {
            return i;
        }
        e = ring.next(e);
    }
    return count;
}

// The link that a broken ring's message names.
template <class Node>
struct Fault {
    Node const* element = nullptr;
    Link link = Link::next;
};

// Builds the message for a ring the walk stopped on, and says which link it
// names. `name(element)` gives what follows a position, e.g. " (key 5)".
template <class Node, class Links, class Name>
class Explanation {
public:
    Explanation(Ring<Node, Links> const& ring, Name const& name)
        : ring_(ring), name_(name), count_(reachCount(ring)) {}

    std::string explain(Stop<Node> const& stop, Fault<Node>& fault) const {
        Node const* const e = stop.element;
        std::size_t const i = stop.position;
        Node const* const following = ring_.next(e);
        Node const* const preceding = ring_.prev(e);
        if (ring_.isEnd(following)) {
            return named(fault, e, i, Link::next) + "next is " + describe(following);
        }
        if (ring_.isEnd(preceding)) {
            return named(fault, e, i, Link::prev) + "prev is " + describe(preceding);
        }
        if (i == 0 && ring_.next(preceding) != e) {
            return atFirst(e, preceding, fault);
        }
        if (following == ring_.first) {
            // The first element's prev links back to it but is not this one,
            // the last: it can only be a node outside the ring.
            return named(fault, ring_.first, 0, Link::prev) + "prev is " +
                   describe(ring_.prev(ring_.first)) + ", not the last element, " + describe(e);
        }
        std::size_t const j = position(following);
        if (j <= i) {
            return named(fault, e, i, Link::next) + leadsBack(following, j, i);
        }
        Node const* const back = ring_.prev(following);
        if (ring_.isEnd(back)) {
            // The next element's own prev is the first broken link met there.
            return explain({following, j}, fault);
        }
        if (ring_.next(back) == following) {
            // `back` claims `following` as its next too: this next is the odd one.
            return named(fault, e, i, Link::next) + "next is " + describe(following) +
                   ", whose prev is " + describe(back);
        }
        return named(fault, following, j, Link::prev) + "prev is " + describe(back) +
               ", whose next is " + describe(ring_.next(back));
    }

private:
    // Element 0's prev `p` does not link back to it. When p is an element and
    // its next `q` does not link back to p either, p's next is the odd link;
    // otherwise element 0's prev is.
    std::string atFirst(Node const* e, Node const* p, Fault<Node>& fault) const {
        Node const* const q = ring_.next(p);
        std::size_t const m = position(p);
        bool const pairAgrees = !ring_.isEnd(q) && ring_.prev(q) == p;
        if (m == count_ || pairAgrees) {
            return named(fault, e, 0, Link::prev) + "prev is " + describe(p) + ", whose next is " +
                   describe(q);
        }
        std::string const subject = named(fault, p, m, Link::next);
        if (ring_.isEnd(q)) {
            return subject + "next is " + describe(q);
        }
        std::size_t const j = position(q);
        if (j <= m) {
            return subject + leadsBack(q, j, m);
        }
        return subject + "next is " + describe(q) + ", whose prev is " + describe(ring_.prev(q));
    }

    // Element i's next is element j, j <= i.
    std::string leadsBack(Node const* target, std::size_t j, std::size_t i) const {
        return "next is " + describe(target) + (j == i ? " itself" : ", an earlier element") +
               ", so the walk along next never comes back to element 0";
    }

    std::string named(Fault<Node>& fault, Node const* e, std::size_t i, Link link) const {
        fault.element = e;
        fault.link = link;
        return "element " + std::to_string(i) + name_(*e) + ": ";
    }

    std::size_t position(Node const* e) const { return positionAmong(ring_, count_, e); }

    std::string describe(Node const* target) const {
        if (target == nullptr) {
            return "null";
        }
        if (target == ring_.header) {
            return "the header node";
        }
        std::size_t const j = position(target);
        if (j == count_) {
            return "a node outside the ring";
        }
        return "element " + std::to_string(j) + name_(*target);
    }

    Ring<Node, Links> const& ring_;
    Name const& name_;
    std::size_t count_;
};

// The message for a ring that `walkAlongNext` stopped on, and the link it names.
template <class Node, class Links, class Name>
std::string explain(Ring<Node, Links> const& ring, Stop<Node> const& stop, Name const& name,
                    Fault<Node>& fault) {
    return Explanation<Node, Links, Name>(ring, name).explain(stop, fault);
}

template <class Node, class Links, class Name>
std::string problemOf(Ring<Node, Links> const& ring, Name const& name) {
    if (ring.first == nullptr) {
        return std::string();
    }
    Stop<Node> const stop = walkAlongNext(ring);
    if (stop.element == nullptr) {
        return std::string();
    }
    Fault<Node> fault;
    return explain(ring, stop, name, fault);
}

// What each ringProblemOf call shows after a position.
template <class Name>
struct InParentheses {
    Name const& name;
    template <class Node>
    std::string operator()(Node const& e) const {
        return " (" + std::string(name(e)) + ")";
    }
};
struct NoName {
    template <class Node>
    std::string operator()(Node const&) const {
        return std::string();
    }
};

// A label as a DOT string's contents: a line feed becomes DOT's line break,
// quotes and backslashes are escaped, valid UTF-8 is kept, and every other
// byte that is not a printable character becomes `\ooo` (shown as such).
LISTADUPLAENC_API std::string dotLabel(std::string const& text);

// The DOT lines that start and end every picture; the start also resets the
// stream's width, which would otherwise pad the first thing written.
LISTADUPLAENC_API void writeDotStart(std::ostream& out, char const* graph);
LISTADUPLAENC_API void writeDotEnd(std::ostream& out);

// Draws the elements that the walk along `next` reaches, and every link of
// each, for a ring whose first element is not null; `fault` is drawn thick.
// `label(element)` is the box's text after the position.
template <class Node, class Links, class Label>
void drawElements(std::ostream& out, Ring<Node, Links> const& ring, Label const& label,
                  Fault<Node> const& fault) {
    std::size_t const count = reachCount(ring);
    std::vector<Node const*> elements;
    elements.reserve(count);
    std::unordered_map<Node const*, std::size_t> positions;
    positions.reserve(count);
    Node const* e = ring.first;
    for (std::size_t i = 0; i < count; ++i) {
        elements.push_back(e);
        positions.emplace(e, i);
        std::string const text = std::string(label(*e));
        out << "  e" << std::to_string(i) << " [label=\"" << std::to_string(i)
            << (text.empty() ? "" : "\\n") << dotLabel(text) << "\"];\n";
        e = ring.next(e);
    }
    if (ring.header != nullptr) {
        out << "  header -> e0 [label=\"next\"];\n";
    }
    std::unordered_map<Node const*, std::string> outside;
    std::size_t nulls = 0;
    // Where a link of `from` ends: a drawn element, the header node, or a
    // box of its own (null, or a node outside the ring; one box per node).
    auto target = [&](Node const* to) -> std::string {
        if (to == nullptr) {
            std::string box = "null" + std::to_string(nulls++);
            out << "  " << box << " [shape=plaintext, label=\"null\", fontcolor=red];\n";
            return box;
        }
        if (to == ring.header) {
            return "header";
        }
        auto const found = positions.find(to);
        if (found != positions.end()) {
            return "e" + std::to_string(found->second);
        }
        auto const box = outside.find(to);
        if (box != outside.end()) {
            return box->second;
        }
        std::string name = "outside" + std::to_string(outside.size());
        out << "  " << name
            << " [style=dashed, color=red, fontcolor=red, label=\"outside\\nthe ring\"];\n";
        outside.emplace(to, name);
        return name;
    };
    for (std::size_t i = 0; i < count; ++i) {
        Node const* const from = elements[i];
        for (Link const link : {Link::next, Link::prev}) {
            Node const* const to = ring.follow(from, link);
            Link const back = link == Link::next ? Link::prev : Link::next;
            // A link is sound when it ends at an element whose other link
            // comes back.
            bool const sound = positions.count(to) != 0 && ring.follow(to, back) == from;
            std::string const head = target(to);
            out << "  e" << std::to_string(i) << " -> " << head;
            if (link == Link::next) {
                out << " [label=\"next\"";
            } else {
                out << " [label=\"prev\", style=dashed, constraint=false";
            }
            if (!sound) {
                out << ", color=red, fontcolor=red";
            }
            if (fault.element == from && fault.link == link) {
                out << ", penwidth=3";
            }
            out << "];\n";
        }
    }
}

// Draws a ring whose first element is not null, the link that the message
// for it names thick.
template <class Node, class Links, class Label>
void drawRing(std::ostream& out, Ring<Node, Links> const& ring, Label const& label) {
    Fault<Node> fault;
    Stop<Node> const stop = walkAlongNext(ring);
    if (stop.element != nullptr) {
        explain(ring, stop, NoName(), fault);
    }
    drawElements(out, ring, label, fault);
}

template <class Node, class Links, class Label>
void writeRing(std::ostream& out, Ring<Node, Links> const& ring, Label const& label) {
    writeDotStart(out, "ring");
    if (ring.first == nullptr) {
        out << "  empty [shape=plaintext, label=\"first: null\\n(empty ring)\"];\n";
    } else {
        drawRing(out, ring, label);
    }
    writeDotEnd(out);
}

template <class Write>
bool writeFile(std::string const& path, Write const& write) {
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    write(file);
    file.close();
    return !file.fail();
}

}  // namespace detail

template <class Node>
std::string ringProblemOf(detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev) {
    return detail::problemOf(detail::Ring<Node>{first, {next, prev}, nullptr}, detail::NoName());
}

template <class Node, class Name>
std::string ringProblemOf(detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, Name name) {
    return detail::problemOf(detail::Ring<Node>{first, {next, prev}, nullptr},
                             detail::InParentheses<Name>{name});
}

template <class Node, class Label>
void writeDotOf(std::ostream& out, detail::NotDeduced<Node> const* first, Node* Node::*next,
                Node* Node::*prev, Label label) {
    detail::writeRing(out, detail::Ring<Node>{first, {next, prev}, nullptr}, label);
}

template <class Node>
void writeDotOf(std::ostream& out, detail::NotDeduced<Node> const* first, Node* Node::*next,
                Node* Node::*prev) {
    detail::writeRing(out, detail::Ring<Node>{first, {next, prev}, nullptr}, detail::NoName());
}

template <class Node, class Label>
bool writeDotFileOf(std::string const& path, detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, Label label) {
    return detail::writeFile(
        path, [&](std::ostream& out) { writeDotOf<Node>(out, first, next, prev, label); });
}

template <class Node>
bool writeDotFileOf(std::string const& path, detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev) {
    return detail::writeFile(path,
                             [&](std::ostream& out) { writeDotOf<Node>(out, first, next, prev); });
}

}  // namespace listaduplaenc

#endif  // LISTADUPLAENC_LISTADUPLAENC_INSPECT_H
