// libFuzzer target for the inspection: the fuzzer's bytes build a sound ring
// of up to 12 elements and then set links wrong, to null, to the header node,
// to a node outside the ring or to any element. ringProblem, ringVerdict,
// writeDot and their templates must end, read only real nodes (the
// sanitizers watch), and agree with a plain check of the same links. A disagreement prints the
// links and aborts, so the fuzzer keeps the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

namespace {

constexpr int kMaxElements = 12;

// A student's own element, linked exactly as the list's nodes are.
struct No {
    int valor = 0;
    No* prox = nullptr;
    No* ant = nullptr;
};

// Links by index: 0..n-1 the elements, then the header node, the outsider (a
// node of no list, its own next and prev) and null.
struct Links {
    int n = 0;
    std::vector<int> next;
    std::vector<int> prev;
    int header() const { return n; }
    int outsider() const { return n + 1; }
    int null() const { return n + 2; }
};

std::string Describe(Links const& links) {
    std::ostringstream text;
    text << links.n << " elements (header " << links.header() << ", outsider " << links.outsider()
         << ", null " << links.null() << "):";
    for (int i = 0; i < links.n; ++i) {
        auto const at = static_cast<std::size_t>(i);
        text << " " << i << "[next " << links.next[at] << " prev " << links.prev[at] << "]";
    }
    return text.str();
}

[[noreturn]] void Fail(Links const& links, std::string const& what) {
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), Describe(links).c_str());
    std::abort();
}

// The nodes reached along next from element 0, stopping at the header, null,
// or a node reached before. The outsider, once reached, is one of them.
std::vector<int> Reached(Links const& links) {
    std::vector<int> reached;
    for (int e = 0; e != links.header() && e != links.null() &&
                    std::find(reached.begin(), reached.end(), e) == reached.end();
         e = links.next[static_cast<std::size_t>(e)]) {
        reached.push_back(e);
    }
    return reached;
}

// How many links of the reached elements do not come back: their target is
// no reached element, or its other link is not the element.
int UnsoundLinks(Links const& links, std::vector<int> const& reached) {
    auto const isReached = [&](int e) {
        return std::find(reached.begin(), reached.end(), e) != reached.end();
    };
    auto const at = [](int e) { return static_cast<std::size_t>(e); };
    int unsound = 0;
    for (int e : reached) {
        int const next = links.next[at(e)];
        int const prev = links.prev[at(e)];
        unsound += isReached(next) && links.prev[at(next)] == e ? 0 : 1;
        unsound += isReached(prev) && links.next[at(prev)] == e ? 0 : 1;
    }
    return unsound;
}

// How many lines of the picture hold each of the texts.
int Lines(std::string const& picture, std::vector<std::string> const& texts) {
    std::istringstream lines(picture);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += std::all_of(texts.begin(), texts.end(),
                             [&line](std::string const& text) {
                                 return line.find(text) != std::string::npos;
                             })
                     ? 1
                     : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    Links links;
    links.n = data.ConsumeIntegralInRange<int>(1, kMaxElements);
    for (int i = 0; i < links.n; ++i) {
        links.next.push_back((i + 1) % links.n);
        links.prev.push_back((i + links.n - 1) % links.n);
    }
    links.next.push_back(0);  // the header node's next; its prev is never read
    links.prev.push_back(links.null());
    links.next.push_back(links.outsider());
    links.prev.push_back(links.outsider());
    while (data.remaining_bytes() >= 2) {
        int const element = data.ConsumeIntegralInRange<int>(0, links.n - 1);
        bool const isNext = data.ConsumeBool();
        int const target = data.ConsumeIntegralInRange<int>(0, links.null());
        (isNext ? links.next : links.prev)[static_cast<std::size_t>(element)] = target;
    }

    // The same links between the list's nodes and between No elements.
    std::vector<node> nodes(static_cast<std::size_t>(links.n));
    node header;
    node outsider;
    outsider.key = 99;
    outsider.next = &outsider;
    outsider.prev = &outsider;
    std::vector<No> own(static_cast<std::size_t>(links.n));
    No ownOutsider;
    ownOutsider.valor = 99;
    ownOutsider.prox = &ownOutsider;
    ownOutsider.ant = &ownOutsider;
    auto const nodeAt = [&](int i) -> node* {
        if (i < links.n) {
            return &nodes[static_cast<std::size_t>(i)];
        }
        return i == links.header() ? &header : i == links.outsider() ? &outsider : nullptr;
    };
    // No ring has a header node: a link to it goes outside the ring there.
    auto const ownAt = [&](int i) -> No* {
        if (i < links.n) {
            return &own[static_cast<std::size_t>(i)];
        }
        return i == links.null() ? nullptr : &ownOutsider;
    };
    for (int i = 0; i < links.n; ++i) {
        auto const at = static_cast<std::size_t>(i);
        nodes[at].key = 10 * i;
        nodes[at].next = nodeAt(links.next[at]);
        nodes[at].prev = nodeAt(links.prev[at]);
        own[at].valor = 10 * i;
        own[at].prox = ownAt(links.next[at]);
        own[at].ant = ownAt(links.prev[at]);
    }
    header.next = &nodes[0];
    ListaEnc list;
    list.head = &header;

    std::vector<int> const reached = Reached(links);
    int const unsound = UnsoundLinks(links, reached);
    std::string const problem = listaduplaenc::ringProblem(list);
    if (problem.empty() != (unsound == 0)) {
        Fail(links, "ringProblem says \"" + problem + "\" but " + std::to_string(unsound) +
                        " links do not come back");
    }
    if (!problem.empty()) {
        std::size_t position = 0;
        if (std::sscanf(problem.c_str(), "element %zu (key ", &position) != 1 ||
            position >= reached.size()) {
            Fail(links, "ringProblem names no element it reached: " + problem);
        }
    }

    // The verdict as data names the same element as the message, and links
    // that really point where it says; the Portuguese words say as much.
    listaduplaenc::RingVerdict const verdict = listaduplaenc::ringVerdict(list);
    std::string const texto = listaduplaenc::ringProblem(list, listaduplaenc::Language::portuguese);
    if (verdict.sound() != problem.empty() || texto.empty() != problem.empty()) {
        Fail(links, "the verdict, \"" + problem + "\" and \"" + texto + "\" disagree");
    }
    auto const pointsWhereItSays = [&](listaduplaenc::RingLinkOf<node> const& named) {
        node const* const to =
            named.link == listaduplaenc::RingLink::next ? named.element->next : named.element->prev;
        return named.target.node == to;
    };
    if (!problem.empty()) {
        std::size_t position = 0;
        if (std::sscanf(texto.c_str(), "elemento %zu (chave ", &position) != 1 ||
            position >= reached.size() || position != verdict.link.position ||
            verdict.link.element != nodeAt(reached[position]) || !pointsWhereItSays(verdict.link) ||
            (verdict.partnerInRing && !pointsWhereItSays(verdict.partner))) {
            Fail(links, "the verdict is not what \"" + problem + "\" says");
        }
    }

    std::ostringstream dot;
    listaduplaenc::writeDot(dot, list);
    std::string const picture = dot.str();
    int const named = problem.empty() ? 0 : verdict.partnerInRing ? 2 : 1;
    if (Lines(picture, {" -> "}) != 1 + 2 * static_cast<int>(reached.size()) ||
        Lines(picture, {" -> ", "color=red"}) != unsound ||
        Lines(picture, {" -> ", "color=red", "penwidth=3"}) < (named == 0 ? 0 : 1) ||
        Lines(picture, {" -> ", "penwidth=3"}) != named) {
        Fail(links,
             "writeDot does not draw each link once, the unsound ones red and the named "
             "ones thick:\n" +
                 picture);
    }

    auto const name = [](No const& e) { return "key " + std::to_string(e.valor); };
    std::string const ownProblem =
        listaduplaenc::ringProblemOf(own.data(), &No::prox, &No::ant, name);
    bool const anyToHeader = std::count(links.next.begin(), links.next.end(), links.header()) +
                                 std::count(links.prev.begin(), links.prev.end(), links.header()) !=
                             0;
    if (!anyToHeader && ownProblem != problem) {
        Fail(links, "ringProblemOf says \"" + ownProblem + "\", ringProblem \"" + problem + "\"");
    }
    std::ostringstream ownDot;
    listaduplaenc::writeDotOf(ownDot, own.data(), &No::prox, &No::ant, name);
    if (!anyToHeader && Lines(ownDot.str(), {" -> ", "color=red"}) != unsound) {
        Fail(links, "writeDotOf draws another set of red links:\n" + ownDot.str());
    }
    if (!anyToHeader &&
        (unsound == 0) != listaduplaenc::ringProblemOf(own.data(), &No::prox, &No::ant).empty()) {
        Fail(links, "ringProblemOf without names disagrees");
    }
    // Given the list's own member names, a ring of one's own is worded as the
    // list is, in both languages.
    auto const value = [](No const& e) { return std::to_string(e.valor); };
    if (!anyToHeader &&
        (listaduplaenc::ringProblemOf(own.data(), &No::prox, &No::ant, {"next", "prev", "key"},
                                      value) != problem ||
         listaduplaenc::ringProblemOf(own.data(), &No::prox, &No::ant, {"next", "prev", "chave"},
                                      value, listaduplaenc::Language::portuguese) != texto)) {
        Fail(links, "ringProblemOf with the list's names words it otherwise than ringProblem");
    }

    list.head = nullptr;  // the nodes belong to this function, not to the list
    return 0;
}
