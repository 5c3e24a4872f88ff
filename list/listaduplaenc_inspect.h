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
// They read no node that the links do not reach. They follow whatever the
// links hold: a link to a released node (one freed before it was unlinked,
// the commonest fault in a ring of one's own) cannot be told apart from a
// sound one, and reading it is undefined behaviour, so that on a freed node
// the verdict is undefined. AddressSanitizer (-fsanitize=address) or GCC's
// -fanalyzer finds such a read.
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
//
// The verdict as data: ringVerdict (ringVerdictOf for a ring of one's own)
// answers with a RingVerdict, which says what kind of fault it is, the link at
// fault (whose it is, which of the two, where it points) and, when two links
// disagree, the other end of the disagreement. verdictText words a verdict in
// English, as ringProblem does, or in Portuguese:
//
//   listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(list);
//   if (!verdict.sound()) {
//       std::cout << listaduplaenc::verdictText(verdict, listaduplaenc::Language::portuguese);
//       // "elemento 0 (chave 10): o next é o elemento 1 (chave 30), mas o prev do
//       // elemento 1 é um nó fora do anel"
//   }
//
// With a RingNames, a ring of one's own is worded with its own member names,
// in either language, and so are the links in its picture:
//
//   listaduplaenc::RingNames const names = {"prox", "ant", "valor"};
//   auto const valor = [](No const& n) { return std::to_string(n.valor); };
//   listaduplaenc::ringProblemOf(first, &No::prox, &No::ant, names, valor,
//                                listaduplaenc::Language::portuguese);
//   // "elemento 2 (valor 30): o ant é nulo"
//   listaduplaenc::writeDotFileOf("anel.dot", first, &No::prox, &No::ant, names, valor,
//                                 listaduplaenc::Language::portuguese);
//
// A ring whose header node is inside it (the textbook's sentinel, its next
// the first element and its prev the last) is checked from the header node,
// told so by RingNames::sentinel: the header node is then named as such, and
// the elements are counted from the one after it:
//
//   listaduplaenc::RingNames names = {"prox", "ant", "valor"};
//   names.sentinel = true;
//   listaduplaenc::ringProblemOf(cabeca, &No::prox, &No::ant, names, valor,
//                                listaduplaenc::Language::portuguese);
//   // "elemento 1 (valor 20): o ant é nulo", "cabeça: o prox é nulo"
//
// The Portuguese wording keeps `next` and `prev` (or the names given) as they
// are: they are the names a program writes, `e->next`, and the names the
// explorer's `ligar` takes, so a student reads in the message what to look
// for in the code. The rest is Portuguese: "elemento", "chave", "cabeça",
// "nulo", "fora do anel".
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

LISTADUPLAENC_BEGIN_NAMESPACE

namespace listaduplaenc_detail {
template <class T>
struct Identity {
    using type = T;
};
// `first` takes its node type from the link members, so that a `No*`, a
// `No const*` and a plain `nullptr` are all accepted.
template <class T>
using NotDeduced = typename Identity<T>::type;
}  // namespace listaduplaenc_detail

// ---- ListaEnc ---------------------------------------------------------------

// Empty when the list is sound (both empty states included); otherwise one
// line naming the first broken invariant met along `next` from the first
// element, the link at fault and where it points instead: null, the header
// node, element j (key k), or a node outside the ring, e.g.
// "element 2 (key 20): next is null" or
// "element 1 (key 10): prev is element 3 (key 30), but element 3's next is element 0 (key 5)".
// When a link points at an element whose other link does not point back, the
// message names both ends of that disagreement, either of which may be the
// wrong one: "element 0 (key 10): next is element 1 (key 30), but element 1's
// prev is a node outside the ring".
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
// (its other link is not this element, or it is no element) is red; the link
// ringProblem names is thick, and so is the other end of a disagreement that
// it names. Texts are shown between quotes as C writes
// them: valid UTF-8 as it is, `\"`, `\\`, `\n`, `\t`, and every other byte
// that is not a printable character as three octal digits, `\ooo`, so no two
// texts draw alike (`&` is drawn as itself: "&amp;" and "&#38;" are not read
// as entities). The stream's width is reset first; its other formatting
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
// a header node outside the ring: a link to a node the walk does not reach is
// "a node outside the ring". A header node inside the ring is `first`, with
// RingNames::sentinel (below).

// ringProblem for any ring: empty when sound (also when `first` is null),
// otherwise the same kind of one line, naming elements by position, e.g.
// "element 2: prev is null". Linear, constant memory, allocates nothing on a
// sound ring.
template <class Node>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev);

// As above, with `name(element)` (any callable from `Node const&` to
// std::string) shown after each position: "element 2 (valor 30): prev is null".
// `name` is called only when the ring is broken.
template <class Node, class Name>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, Name name);

// writeDot for any ring. Each element's box shows its position and then
// `label(element)` (any callable from `Node const&` to std::string): a line
// feed in it starts a new line, every other byte that is not a printable
// character shows as `\ooo`. Without `label`, the position alone.
template <class Node, class Label>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, Label label);
template <class Node>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev);

// writeDotOf into the file at `path`; false when it cannot be opened or written.
template <class Node, class Label>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, Label label);
template <class Node>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev);

// ---- The verdict as data ----------------------------------------------------

// The language of a verdict's words and of a picture's labels.
enum class Language { english, portuguese };

// One of an element's two links.
enum class RingLink { next, prev };

// What a link points at.
enum class RingPlace {
    null,     // a null pointer
    header,   // ListaEnc's header node
    element,  // an element that the walk along `next` reaches
    outside   // a node that the walk along `next` does not reach
};

// Where a link points: `node` is the node pointed at (null for null) and
// `position` its position along `next` when it is an element.
template <class Node>
struct RingTarget {
    RingPlace place = RingPlace::null;
    std::size_t position = 0;
    Node const* node = nullptr;
};

// One link: the node whose link it is, that node's position along `next`
// (when it is an element), which of its two links, and where it points.
template <class Node>
struct RingLinkOf {
    Node const* element = nullptr;
    std::size_t position = 0;
    RingLink link = RingLink::next;
    RingTarget<Node> target;
};

// The kinds of fault a verdict names; `link` and `partner` are those of the
// RingVerdictOf that holds it.
enum class RingFault {
    // The ring is sound (both empty states of a ListaEnc included).
    none,
    // ListaEnc's header node's next is the header node itself: `link` is that
    // next, its element the header node.
    headerItself,
    // `link` is null or the header node.
    endsAt,
    // `link`, a next, points at its own element or at an earlier one, so the
    // walk along next never comes back to element 0.
    leadsBack,
    // `link` points at a node whose other link, `partner`, does not point
    // back at it: the two ends of a disagreement, either of which may be the
    // wrong one. `partner.element` is `link.target.node`.
    disagrees,
    // Element 0's prev (`link`) is a node outside the ring that links back to
    // element 0, while the last element's next (`partner`) is element 0: the
    // two ends of a disagreement.
    notTheLast
};

// What ringProblem (ringProblemOf) found, as data. `partnerInRing` says that
// `partner` is a link of an element, so that the picture draws it too: a
// picture draws `link` and, when `partnerInRing`, `partner` thick.
template <class Node>
struct RingVerdictOf {
    RingFault fault = RingFault::none;
    RingLinkOf<Node> link;
    RingLinkOf<Node> partner;
    bool partnerInRing = false;

    bool sound() const { return fault == RingFault::none; }
};

using RingVerdict = RingVerdictOf<node>;

// The names of a ring's members as a message and a picture show them: the two
// links, and the name shown before each element's value (none by default, as
// in "element 2 (30)"; "valor" gives "element 2 (valor 30)").
//   With `sentinel`, the first node is the ring's own header node, inside the
// ring (the textbook's sentinel: its next is the first element, its prev the
// last, and the last element's next is it): it is named the header node
// ("cabeça") and shows no value, and the elements are counted from its next,
// element 0 being the one after it. `first` is then the header node, never
// null; an empty ring is the header node alone, its own next and prev.
struct RingNames {
    char const* next = "next";
    char const* prev = "prev";
    char const* key = nullptr;
    bool sentinel = false;
};

// The verdict on a list: what ringProblem names, as data. Positions count
// along `next` from the first element. Allocates nothing.
LISTADUPLAENC_API RingVerdict ringVerdict(ListaEnc const& list);

// The verdict in words: in English the text of ringProblem for the list it
// was made from, in Portuguese the same in Portuguese, e.g.
// "elemento 2 (chave 20): o next é nulo". Empty for a sound ring. The verdict
// must be of a list whose links have not changed since.
LISTADUPLAENC_API std::string verdictText(RingVerdict const& verdict, Language language);

// ringProblem in the given language: verdictText(ringVerdict(list), language).
LISTADUPLAENC_API std::string ringProblem(ListaEnc const& list, Language language);

// writeDot with the labels in the given language: in Portuguese the header
// node is "cabeça", the key "chave", null "nulo", a node outside the ring
// "fora do anel"; the links keep their names, `next` and `prev`.
LISTADUPLAENC_API void writeDot(std::ostream& out, ListaEnc const& list, Language language);
LISTADUPLAENC_API bool writeDotFile(std::string const& path, ListaEnc const& list,
                                    Language language);

// ---- Texts on a terminal ----------------------------------------------------

// `text` as a terminal may show it: valid printable UTF-8 as it is, and every
// control character (C0 but the tab, DEL, and C1, U+0080 to U+009F) and every
// byte that is not part of valid UTF-8 as a backslash and three octal digits,
// `\ooo`, so that no text can move the cursor or change the terminal. For a
// line or a message; a text shown among others needs quotedText.
LISTADUPLAENC_API std::string terminalText(std::string const& text);

// `text` between double quotes as C writes a string, as the pictures show an
// element's text: quotes and backslashes escaped, `\n`, `\t`, valid printable
// UTF-8 as it is, and every other byte as `\ooo`; so no two texts show alike,
// and none reaches the terminal's control sequences.
LISTADUPLAENC_API std::string quotedText(std::string const& text);

// The verdict on a ring of one's own, as ringVerdict (no node stands for a
// header node there).
template <class Node>
RingVerdictOf<Node> ringVerdictOf(listaduplaenc_detail::NotDeduced<Node> const* first,
                                  Node* Node::*next, Node* Node::*prev);

// A ring of one's own's verdict in words, with its member names: each element
// is followed by `names.key` and `value(element)` (any callable from
// `Node const&` to std::string) between parentheses, or by nothing without
// `value`. `value` is called only for a broken ring.
template <class Node>
std::string verdictTextOf(RingVerdictOf<Node> const& verdict, RingNames const& names,
                          Language language = Language::english);
template <class Node, class Value>
std::string verdictTextOf(RingVerdictOf<Node> const& verdict, RingNames const& names, Value value,
                          Language language = Language::english);

// ringProblemOf with the ring's member names, in either language:
// "element 2 (valor 30): ant is null", "elemento 2 (valor 30): o ant é nulo".
template <class Node>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, RingNames const& names,
                          Language language = Language::english);
template <class Node, class Value>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, RingNames const& names, Value value,
                          Language language = Language::english);

// writeDotOf with the ring's member names on its links, each box showing its
// position and then `names.key` and `label(element)`, the labels in the given
// language.
template <class Node, class Label>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names, Label label,
                Language language = Language::english);
template <class Node>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names,
                Language language = Language::english);
template <class Node, class Label>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, RingNames const& names, Label label,
                    Language language = Language::english);
template <class Node>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, RingNames const& names,
                    Language language = Language::english);

// ---- Implementation ---------------------------------------------------------

namespace listaduplaenc_detail {

// The links of a ring given by two member pointers.
template <class Node>
struct MemberLinks {
    Node* Node::*nextMember;
    Node* Node::*prevMember;

    Node const* next(Node const* e) const { return e->*nextMember; }
    Node const* prev(Node const* e) const { return e->*prevMember; }
};

inline RingLink otherLink(RingLink link) {
    return link == RingLink::next ? RingLink::prev : RingLink::next;
}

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
    Node const* follow(Node const* e, RingLink link) const {
        return link == RingLink::next ? next(e) : prev(e);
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

// Where a link that points at `to` ends: null, the header node, an element
// (with its position) or a node outside the ring. `positionOf(e)` is e's
// position along `next`, or `count` when e is not one of the `count` elements:
// the verdict finds it by walking (no memory), a picture in a table.
template <class Node, class Links, class PositionOf>
RingTarget<Node> targetOf(Ring<Node, Links> const& ring, Node const* to,
                          PositionOf const& positionOf, std::size_t count) {
    RingTarget<Node> where;
    where.node = to;
    if (to == nullptr) {
        where.place = RingPlace::null;
    } else if (to == ring.header) {
        where.place = RingPlace::header;
    } else {
        where.position = positionOf(to);
        where.place = where.position == count ? RingPlace::outside : RingPlace::element;
    }
    return where;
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

// Finds the verdict on a ring the walk stopped on.
template <class Node, class Links>
class Judgement {
public:
    explicit Judgement(Ring<Node, Links> const& ring) : ring_(ring), count_(reachCount(ring)) {}

    RingVerdictOf<Node> judge(Stop<Node> const& stop) const {
        Node const* const e = stop.element;
        std::size_t const i = stop.position;
        Node const* const following = ring_.next(e);
        Node const* const preceding = ring_.prev(e);
        if (ring_.isEnd(following)) {
            return single(RingFault::endsAt, e, i, RingLink::next);
        }
        if (ring_.isEnd(preceding)) {
            return single(RingFault::endsAt, e, i, RingLink::prev);
        }
        if (i == 0 && ring_.next(preceding) != e) {
            return atFirst(e, preceding);
        }
        if (following == ring_.first) {
            // The first element's prev links back to it but is not this one,
            // the last: it can only be a node outside the ring. This next, the
            // last element's, is the other end of that disagreement.
            RingVerdictOf<Node> verdict =
                single(RingFault::notTheLast, ring_.first, 0, RingLink::prev);
            verdict.partner = linkOf(e, i, RingLink::next);
            verdict.partnerInRing = true;
            return verdict;
        }
        std::size_t const j = position(following);
        if (j <= i) {
            return single(RingFault::leadsBack, e, i, RingLink::next);
        }
        Node const* const back = ring_.prev(following);
        if (ring_.isEnd(back)) {
            // The next element's own prev is the first broken link met there.
            return judge({following, j});
        }
        if (ring_.next(back) == following) {
            // `back` claims `following` as its next too: this next and the
            // prev that does not mirror it disagree.
            return disagreement(e, i, RingLink::next);
        }
        // No next claims what `following`'s prev points at as its own.
        return disagreement(following, j, RingLink::prev);
    }

private:
    // Element 0's prev `p` does not link back to it. When p is an element and
    // its next `q` does not link back to p either, p's next is the link to
    // name; otherwise element 0's prev is.
    RingVerdictOf<Node> atFirst(Node const* e, Node const* p) const {
        Node const* const q = ring_.next(p);
        std::size_t const m = position(p);
        bool const pairAgrees = !ring_.isEnd(q) && ring_.prev(q) == p;
        if (m == count_ || pairAgrees) {
            return disagreement(e, 0, RingLink::prev);
        }
        if (ring_.isEnd(q)) {
            return single(RingFault::endsAt, p, m, RingLink::next);
        }
        if (position(q) <= m) {
            return single(RingFault::leadsBack, p, m, RingLink::next);
        }
        return disagreement(p, m, RingLink::next);
    }

    RingTarget<Node> target(Node const* to) const {
        auto const positionOf = [this](Node const* e) { return position(e); };
        return targetOf(ring_, to, positionOf, count_);
    }

    RingLinkOf<Node> linkOf(Node const* e, std::size_t i, RingLink link) const {
        RingLinkOf<Node> named;
        named.element = e;
        named.position = i;
        named.link = link;
        named.target = target(ring_.follow(e, link));
        return named;
    }

    RingVerdictOf<Node> single(RingFault fault, Node const* e, std::size_t i, RingLink link) const {
        RingVerdictOf<Node> verdict;
        verdict.fault = fault;
        verdict.link = linkOf(e, i, link);
        return verdict;
    }

    // Element i's `link` and the other link of the node it points at, which
    // does not point back.
    RingVerdictOf<Node> disagreement(Node const* e, std::size_t i, RingLink link) const {
        RingVerdictOf<Node> verdict = single(RingFault::disagrees, e, i, link);
        RingTarget<Node> const& to = verdict.link.target;
        verdict.partner =
            linkOf(to.node, to.place == RingPlace::element ? to.position : 0, otherLink(link));
        verdict.partnerInRing = to.place == RingPlace::element;
        return verdict;
    }

    std::size_t position(Node const* e) const { return positionAmong(ring_, count_, e); }

    Ring<Node, Links> const& ring_;
    std::size_t count_;
};

template <class Node, class Links>
RingVerdictOf<Node> verdictOf(Ring<Node, Links> const& ring) {
    if (ring.first == nullptr) {
        return {};
    }
    Stop<Node> const stop = walkAlongNext(ring);
    if (stop.element == nullptr) {
        return {};
    }
    return Judgement<Node, Links>(ring).judge(stop);
}

// The words a verdict and a picture are made of, in one language, with the
// names of the two links.
struct Words {
    Language language;
    char const* next;
    char const* prev;
    bool sentinel = false;  // the node at position 0 is the ring's header node

    bool portuguese() const { return language == Language::portuguese; }
    std::string linkName(RingLink link) const { return link == RingLink::next ? next : prev; }
};

inline Words wordsOf(Language language, RingNames const& names) {
    return {language, names.next, names.prev, names.sentinel};
}

// A verdict in words. `name(element)` gives what follows an element's
// position, e.g. " (key 5)".
template <class Node, class Name>
class Wording {
public:
    Wording(Words const& words, Name const& name) : words_(words), name_(name) {}

    std::string text(RingVerdictOf<Node> const& verdict) const {
        RingLinkOf<Node> const& link = verdict.link;
        RingLinkOf<Node> const& partner = verdict.partner;
        bool const pt = words_.portuguese();
        switch (verdict.fault) {
            case RingFault::none:
                break;  // nothing to say, and nothing allocated
            case RingFault::headerItself:
                return pt ? "o " + nextName() + " da cabeça é a própria cabeça"
                          : "the header node's " + nextName() + " is the header node itself";
            case RingFault::endsAt:
                return subject(link) + where(link.target);
            case RingFault::leadsBack: {
                bool const itself = link.target.position == link.position;
                if (pt) {
                    return subject(link) +
                           (!itself ? where(link.target) + ", um elemento anterior"
                            : isHeader(link.target.position)
                                ? std::string("a própria cabeça")
                                : "o próprio " + element(link.target)) +
                           ", então, seguindo o " + nextName() + ", nunca se volta " +
                           (words_.sentinel ? "à cabeça" : "ao elemento 0");
                }
                return subject(link) + where(link.target) +
                       (itself ? " itself" : ", an earlier element") + ", so the walk along " +
                       nextName() + " never comes back to " + start();
            }
            case RingFault::disagrees: {
                std::string const other = words_.linkName(partner.link);
                if (!verdict.partnerInRing) {
                    return subject(link) + where(link.target) + (pt ? ", cujo " : ", whose ") +
                           other + (pt ? " é " : " is ") + where(partner.target);
                }
                return subject(link) + where(link.target) +
                       (pt ? ", mas o " + other + " " + ofElement(partner.position) + " é "
                           : ", but " + ofElement(partner.position) + " " + other + " is ") +
                       where(partner.target);
            }
            case RingFault::notTheLast:
                return subject(link) + where(link.target) +
                       (pt ? ", não o último elemento, o " + element(partner) + ", cujo " +
                                 nextName() + " é " +
                                 (words_.sentinel ? "a cabeça" : "o elemento 0")
                           : ", not the last element, " + element(partner) + ", whose " +
                                 nextName() + " is " + start());
        }
        return std::string();
    }

private:
    std::string nextName() const { return words_.linkName(RingLink::next); }

    // Whether the node at `position` is the ring's own header node.
    bool isHeader(std::size_t position) const { return words_.sentinel && position == 0; }

    // The number an element is called by: its position, or one less after
    // the ring's own header node.
    std::string number(std::size_t position) const {
        return std::to_string(words_.sentinel ? position - 1 : position);
    }

    // Where every walk along next starts and must come back to.
    std::string start() const { return words_.sentinel ? "the header node" : "element 0"; }

    // "element 2 (key 3)", "elemento 2 (chave 3)"; "the header node", "cabeça".
    std::string element(std::size_t position, Node const* e) const {
        if (isHeader(position)) {
            return words_.portuguese() ? "cabeça" : "the header node";
        }
        return (words_.portuguese() ? "elemento " : "element ") + number(position) +
               std::string(name_(*e));
    }

    // "do elemento 2", "element 2's"; "da cabeça", "the header node's".
    std::string ofElement(std::size_t position) const {
        bool const pt = words_.portuguese();
        if (isHeader(position)) {
            return pt ? "da cabeça" : "the header node's";
        }
        return pt ? "do elemento " + number(position) : "element " + number(position) + "'s";
    }
    std::string element(RingTarget<Node> const& t) const { return element(t.position, t.node); }
    std::string element(RingLinkOf<Node> const& l) const { return element(l.position, l.element); }

    // "element 2 (key 3): next is ", "elemento 2 (chave 3): o next é ".
    std::string subject(RingLinkOf<Node> const& link) const {
        return element(link) + (words_.portuguese() ? ": o " : ": ") + words_.linkName(link.link) +
               (words_.portuguese() ? " é " : " is ");
    }

    std::string where(RingTarget<Node> const& t) const {
        bool const pt = words_.portuguese();
        switch (t.place) {
            case RingPlace::null:
                return pt ? "nulo" : "null";
            case RingPlace::header:
                return pt ? "a cabeça" : "the header node";
            case RingPlace::outside:
                return pt ? "um nó fora do anel" : "a node outside the ring";
            case RingPlace::element:
                break;
        }
        if (isHeader(t.position)) {
            return pt ? "a cabeça" : "the header node";
        }
        return (pt ? "o " : "") + element(t);
    }

    Words const& words_;
    Name const& name_;
};

template <class Node, class Name>
std::string textOf(RingVerdictOf<Node> const& verdict, Words const& words, Name const& name) {
    return Wording<Node, Name>(words, name).text(verdict);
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
// `key` and then the value, as a box or a message shows it: "valor 30", or
// "30" when no name is given for the key.
template <class Value>
struct KeyAndValue {
    char const* key;
    Value const& value;
    template <class Node>
    std::string operator()(Node const& e) const {
        std::string const shown(value(e));
        return key == nullptr ? shown : std::string(key) + " " + shown;
    }
};

// A label as a DOT string's contents: a line feed becomes DOT's line break,
// quotes and backslashes are escaped, `&` is written as `&amp;` (Graphviz
// reads entities in labels), valid UTF-8 is kept, and every other byte that
// is not a printable character becomes `\ooo` (shown as such).
LISTADUPLAENC_API std::string dotLabel(std::string const& text);

// A text as XML text or attribute value shows it: the same characters as a
// DOT label shows (valid printable UTF-8 as it is, every other byte, a line
// feed included, as `\ooo`), with `&`, `<`, `>`, `"` and `'` as entities, and
// U+FFFE and U+FFFF, which XML does not allow, as bytes. Used by the SVG
// pictures (listaduplaenc_svg.h).
std::string xmlText(std::string const& text);

// The text of a list's element as a picture's box shows it after its
// position: "key 7", a line feed, then the text between quotes as C writes it.
std::string elementText(node const& e, Language language);

// The DOT lines that start and end every picture; the start also resets the
// stream's width, which would otherwise pad the first thing written.
LISTADUPLAENC_API void writeDotStart(std::ostream& out, char const* graph);
LISTADUPLAENC_API void writeDotEnd(std::ostream& out);

// Whether `link` of `from` is one that the verdict names: those are drawn thick.
template <class Node>
bool isNamed(RingVerdictOf<Node> const& verdict, Node const* from, RingLink link) {
    if (verdict.fault == RingFault::none || verdict.fault == RingFault::headerItself) {
        return false;
    }
    auto const is = [&](RingLinkOf<Node> const& named) {
        return named.element == from && named.link == link;
    };
    return is(verdict.link) || (verdict.partnerInRing && is(verdict.partner));
}

// The elements that the walk along `next` reaches, in ring order, and what
// each of their links points at: the one classification of links that every
// picture draws from. Linear time and memory.
template <class Node, class Links>
class RingMap {
public:
    explicit RingMap(Ring<Node, Links> const& ring) : ring_(ring) {
        std::size_t const count = ring.first == nullptr ? 0 : reachCount(ring);
        elements_.reserve(count);
        positions_.reserve(count);
        Node const* e = ring.first;
        for (std::size_t i = 0; i < count; ++i) {
            elements_.push_back(e);
            positions_.emplace(e, i);
            e = ring.next(e);
        }
    }

    Ring<Node, Links> const& ring() const { return ring_; }
    std::size_t size() const { return elements_.size(); }
    Node const* at(std::size_t position) const { return elements_[position]; }

    // Where a link that points at `to` ends: null, the header node, an
    // element (with its position) or a node outside the ring.
    RingTarget<Node> target(Node const* to) const {
        auto const positionOf = [this](Node const* e) {
            auto const found = positions_.find(e);
            return found == positions_.end() ? elements_.size() : found->second;
        };
        return targetOf(ring_, to, positionOf, elements_.size());
    }

    // Whether `link` of `from` ends at an element whose other link comes
    // back to `from`; a link that does not breaks the ring, and is red.
    bool linksBack(Node const* from, RingLink link) const {
        Node const* const to = ring_.follow(from, link);
        return positions_.count(to) != 0 && ring_.follow(to, otherLink(link)) == from;
    }

private:
    Ring<Node, Links> const& ring_;
    std::vector<Node const*> elements_;
    std::unordered_map<Node const*, std::size_t> positions_;
};

// Draws the elements that the walk along `next` reaches, and every link of
// each, for a ring whose first element is not null; the links the verdict
// names are drawn thick. `label(element)` is the box's text after the
// position.
template <class Node, class Links, class Label>
void drawElements(std::ostream& out, Ring<Node, Links> const& ring, Label const& label,
                  RingVerdictOf<Node> const& verdict, Words const& words) {
    RingMap<Node, Links> const map(ring);
    std::size_t const count = map.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (words.sentinel && i == 0) {
            // The ring's own header node: named, its value not shown.
            out << "  e0 [label=\"" << (words.portuguese() ? "cabeça" : "header") << "\"];\n";
            continue;
        }
        std::string const text = std::string(label(*map.at(i)));
        out << "  e" << std::to_string(i) << " [label=\""
            << std::to_string(words.sentinel ? i - 1 : i) << (text.empty() ? "" : "\\n")
            << dotLabel(text) << "\"];\n";
    }
    std::string const nextName = dotLabel(words.linkName(RingLink::next));
    std::string const prevName = dotLabel(words.linkName(RingLink::prev));
    if (ring.header != nullptr) {
        out << "  header -> e0 [label=\"" << nextName << "\"];\n";
    }
    std::unordered_map<Node const*, std::string> outside;
    std::size_t nulls = 0;
    // Where a link of `from` ends: a drawn element, the header node, or a
    // box of its own (null, or a node outside the ring; one box per node).
    auto target = [&](Node const* to) -> std::string {
        if (to == nullptr) {
            std::string box = "null" + std::to_string(nulls++);
            out << "  " << box << " [shape=plaintext, label=\""
                << (words.portuguese() ? "nulo" : "null") << "\", fontcolor=red];\n";
            return box;
        }
        RingTarget<Node> const where = map.target(to);
        if (where.place == RingPlace::header) {
            return "header";
        }
        if (where.place == RingPlace::element) {
            return "e" + std::to_string(where.position);
        }
        auto const box = outside.find(to);
        if (box != outside.end()) {
            return box->second;
        }
        std::string name = "outside" + std::to_string(outside.size());
        out << "  " << name << " [style=dashed, color=red, fontcolor=red, label=\""
            << (words.portuguese() ? "fora\\ndo anel" : "outside\\nthe ring") << "\"];\n";
        outside.emplace(to, name);
        return name;
    };
    for (std::size_t i = 0; i < count; ++i) {
        Node const* const from = map.at(i);
        for (RingLink const link : {RingLink::next, RingLink::prev}) {
            bool const sound = map.linksBack(from, link);
            std::string const head = target(ring.follow(from, link));
            out << "  e" << std::to_string(i) << " -> " << head;
            if (link == RingLink::next) {
                out << " [label=\"" << nextName << "\"";
            } else {
                out << " [label=\"" << prevName << "\", style=dashed, constraint=false";
            }
            if (!sound) {
                out << ", color=red, fontcolor=red";
            }
            if (isNamed(verdict, from, link)) {
                out << ", penwidth=3";
            }
            out << "];\n";
        }
    }
}

// Draws a ring whose first element is not null, the links that its verdict
// names thick.
template <class Node, class Links, class Label>
void drawRing(std::ostream& out, Ring<Node, Links> const& ring, Label const& label,
              Words const& words) {
    drawElements(out, ring, label, verdictOf(ring), words);
}

template <class Node, class Links, class Label>
void writeRing(std::ostream& out, Ring<Node, Links> const& ring, Label const& label,
               Words const& words) {
    writeDotStart(out, "ring");
    if (ring.first == nullptr) {
        out << "  empty [shape=plaintext, label=\""
            << (words.portuguese() ? "primeiro: nulo\\n(anel vazio)" : "first: null\\n(empty ring)")
            << "\"];\n";
    } else {
        drawRing(out, ring, label, words);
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

template <class Node>
Ring<Node> ringOf(Node const* first, Node* Node::*next, Node* Node::*prev) {
    return Ring<Node>{first, {next, prev}, nullptr};
}

}  // namespace listaduplaenc_detail

template <class Node>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev) {
    return ringProblemOf<Node>(first, next, prev, RingNames());
}

template <class Node, class Name>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, Name name) {
    return listaduplaenc_detail::textOf(
        ringVerdictOf<Node>(first, next, prev),
        listaduplaenc_detail::wordsOf(Language::english, RingNames()),
        listaduplaenc_detail::InParentheses<Name>{name});
}

template <class Node>
RingVerdictOf<Node> ringVerdictOf(listaduplaenc_detail::NotDeduced<Node> const* first,
                                  Node* Node::*next, Node* Node::*prev) {
    return listaduplaenc_detail::verdictOf(listaduplaenc_detail::ringOf<Node>(first, next, prev));
}

template <class Node>
std::string verdictTextOf(RingVerdictOf<Node> const& verdict, RingNames const& names,
                          Language language) {
    return listaduplaenc_detail::textOf(verdict, listaduplaenc_detail::wordsOf(language, names),
                                        listaduplaenc_detail::NoName());
}

template <class Node, class Value>
std::string verdictTextOf(RingVerdictOf<Node> const& verdict, RingNames const& names, Value value,
                          Language language) {
    listaduplaenc_detail::KeyAndValue<Value> const shown{names.key, value};
    return listaduplaenc_detail::textOf(
        verdict, listaduplaenc_detail::wordsOf(language, names),
        listaduplaenc_detail::InParentheses<listaduplaenc_detail::KeyAndValue<Value>>{shown});
}

template <class Node>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, RingNames const& names, Language language) {
    return verdictTextOf(ringVerdictOf<Node>(first, next, prev), names, language);
}

template <class Node, class Value>
std::string ringProblemOf(listaduplaenc_detail::NotDeduced<Node> const* first, Node* Node::*next,
                          Node* Node::*prev, RingNames const& names, Value value,
                          Language language) {
    return verdictTextOf(ringVerdictOf<Node>(first, next, prev), names, value, language);
}

template <class Node, class Label>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, Label label) {
    listaduplaenc_detail::writeRing(out, listaduplaenc_detail::ringOf<Node>(first, next, prev),
                                    label,
                                    listaduplaenc_detail::wordsOf(Language::english, RingNames()));
}

template <class Node>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev) {
    writeDotOf<Node>(out, first, next, prev, RingNames());
}

template <class Node, class Label>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names, Label label,
                Language language) {
    listaduplaenc_detail::writeRing(out, listaduplaenc_detail::ringOf<Node>(first, next, prev),
                                    listaduplaenc_detail::KeyAndValue<Label>{names.key, label},
                                    listaduplaenc_detail::wordsOf(language, names));
}

template <class Node>
void writeDotOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names, Language language) {
    listaduplaenc_detail::writeRing(out, listaduplaenc_detail::ringOf<Node>(first, next, prev),
                                    listaduplaenc_detail::NoName(),
                                    listaduplaenc_detail::wordsOf(language, names));
}

template <class Node, class Label>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, Label label) {
    return listaduplaenc_detail::writeFile(
        path, [&](std::ostream& out) { writeDotOf<Node>(out, first, next, prev, label); });
}

template <class Node>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev) {
    return listaduplaenc_detail::writeFile(
        path, [&](std::ostream& out) { writeDotOf<Node>(out, first, next, prev); });
}

template <class Node, class Label>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, RingNames const& names, Label label,
                    Language language) {
    return listaduplaenc_detail::writeFile(path, [&](std::ostream& out) {
        writeDotOf<Node>(out, first, next, prev, names, label, language);
    });
}

template <class Node>
bool writeDotFileOf(std::string const& path, listaduplaenc_detail::NotDeduced<Node> const* first,
                    Node* Node::*next, Node* Node::*prev, RingNames const& names,
                    Language language) {
    return listaduplaenc_detail::writeFile(path, [&](std::ostream& out) {
        writeDotOf<Node>(out, first, next, prev, names, language);
    });
}

LISTADUPLAENC_END_NAMESPACE

#endif  // LISTADUPLAENC_LISTADUPLAENC_INSPECT_H
