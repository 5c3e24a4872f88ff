// listaduplaenc_svg: draws a ring as an SVG picture, with no other program:
// the elements on a circle in ring order, each `next` as an arc outside the
// circle and each `prev` as a dashed arc inside it, ListaEnc's header node in
// the middle with its link, and null and nodes outside the ring as small
// marks. Links that break the ring are red, the ones the inspection's verdict
// names are thick (listaduplaenc_inspect.h decides both), links the caller
// says changed are highlighted, with a legend, and elements the caller passes
// as unlinked or detached are drawn apart, below the circle, with their links.
//
//   listaduplaenc::writeSvg(std::cout, lista, listaduplaenc::Language::portuguese);
//
//   // A ring of one's own, with its member names:
//   listaduplaenc::writeSvgOf(out, first, &No::prox, &No::ant, {"prox", "ant", "valor"},
//                             [](No const& n) { return std::to_string(n.valor); });
//
// What the picture holds, for a program or a page to read back:
//   - each element drawn on the circle is a
//     <g class="elemento" data-posicao="I" data-chave="K">, I its position
//     along `next`, K its key (for a ring of one's own, the label's text; no
//     data-chave without a label);
//   - each element drawn apart is a
//     <g class="elemento aparte" data-aparte="N" data-chave="K">, N its place
//     in the caller's list, and is called `aN` by the links;
//   - each link is a <path class="ligacao" data-de="I|cabeca|aN"
//     data-ligacao="next|prev" data-para="J|cabeca|nulo|fora|aN">, with the
//     classes `quebrada` (its target does not link back to it), `mudou` (the
//     caller says it changed) and `nomeada` (the verdict names it) where they
//     apply. `data-ligacao` says which link it is whatever the members are
//     called; the legend shows their names. `fora` is a node that is neither an
//     element of the ring nor drawn apart;
//   - the elements a long ring does not draw are counted in a
//     <g class="omitidos" data-omitidos="N">; links to them keep their real
//     data-para and end at that mark.
// Texts are shown as the DOT pictures show them (valid UTF-8 as it is, every
// other byte as `\ooo`, a list's texts between quotes as C writes them),
// written as XML text.
//
// The size of a picture is linear in the elements it draws, and a long ring
// draws at most SvgOptions::drawnAtMost elements plus those around the links
// that changed, that the verdict names and that the elements apart point at.
#ifndef LISTADUPLAENC_LISTADUPLAENC_SVG_H
#define LISTADUPLAENC_LISTADUPLAENC_SVG_H

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

LISTADUPLAENC_BEGIN_NAMESPACE

// One link of a node: the node (an element, or ListaEnc's header node for its
// `next`) and which of its links.
template <class Node>
struct RingLinkRef {
    Node const* element = nullptr;
    RingLink link = RingLink::next;
};

// What a picture shows beside the ring.
template <class Node>
struct SvgOptionsOf {
    // The links to highlight as changed (by the last command, say).
    std::vector<RingLinkRef<Node>> changed;
    // Nodes to draw apart, with their links: an element unlinked by a removal,
    // the elements limpar detached. Nodes that are elements of the ring, the
    // header node and null are left out.
    std::vector<Node const*> apart;
    // A line shown above the nodes drawn apart, e.g. "não estão mais na lista
    // e ela não os libera".
    std::string apartNote;
    // A ring of more elements than this draws its first and last three, the
    // elements around each link that changed, that the verdict names or that
    // a node apart points at, and counts the others.
    std::size_t drawnAtMost = 30;
};

using SvgOptions = SvgOptionsOf<node>;

// Writes the list as an SVG picture (a whole document, no XML declaration),
// English by default; in Portuguese the header node is "cabeça", the key
// "chave", null "nulo", a node outside the ring "fora do anel". The links keep
// their names, `next` and `prev`. Never filled, emptied, and a header node
// that is its own next are drawn as such. Linear in the elements drawn.
LISTADUPLAENC_API void writeSvg(std::ostream& out, ListaEnc const& list);
LISTADUPLAENC_API void writeSvg(std::ostream& out, ListaEnc const& list, Language language);
LISTADUPLAENC_API void writeSvg(std::ostream& out, ListaEnc const& list, Language language,
                                SvgOptions const& options);

// writeSvg into the file at `path` (created or replaced); false when it cannot
// be opened or written.
LISTADUPLAENC_API bool writeSvgFile(std::string const& path, ListaEnc const& list,
                                    Language language, SvgOptions const& options);

// writeSvg for a ring of one's own (`first` null for an empty ring). Each box
// shows the element's position and then `label(element)` (any callable from
// `Node const&` to std::string), after `names.key` when it is given; a line
// feed in the label starts a new line.
template <class Node>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev);
template <class Node, class Label>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, Label label);
template <class Node, class Label>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names, Label label,
                Language language = Language::english,
                SvgOptionsOf<Node> const& options = SvgOptionsOf<Node>());
template <class Node>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names,
                Language language = Language::english,
                SvgOptionsOf<Node> const& options = SvgOptionsOf<Node>());

// ---- Implementation ---------------------------------------------------------

namespace listaduplaenc_detail {

// A picture before it is laid out: what is drawn and how each link is
// classified, with every text still raw (the writer escapes it).

// An element's box: its name in the picture ("3", "a0"), its key when it has
// one, and the lines it shows after its position.
struct SvgBox {
    std::string name;
    bool hasKey = false;
    std::string key;
    std::string text;  // lines separated by line feeds; may be empty
};

// A place on the circle: an element, or a run of elements not drawn.
struct SvgSlot {
    bool elided = false;
    std::size_t firstPosition = 0;  // of the element, or of the run
    std::size_t count = 1;          // of the run
    SvgBox box;
};

// Where a link starts or ends.
struct SvgSpot {
    enum Kind { slot, apart, header, null, outside } kind = null;
    std::size_t index = 0;  // the slot, or the node apart
};

struct SvgArrow {
    SvgSpot from;
    RingLink link = RingLink::next;
    SvgSpot to;
    std::string de;    // data-de
    std::string para;  // data-para
    bool breaks = false;
    bool named = false;
    bool changed = false;
};

struct SvgScene {
    Language language = Language::english;
    std::string next = "next";
    std::string prev = "prev";
    bool header = false;  // a header node, in the middle
    std::string note;     // shown when nothing else is: "first: null (empty ring)"
    std::string verdict;  // the verdict in words, empty when sound
    std::vector<SvgSlot> slots;
    std::vector<SvgBox> apart;
    std::string apartNote;
    std::vector<SvgArrow> arrows;
};

// Lays the scene out and writes it as an SVG document. Linear in its size.
LISTADUPLAENC_API void writeSvgScene(std::ostream& out, SvgScene const& scene);

// Builds the scene of a ring: the elements the walk along `next` reaches (as
// RingMap sees them), the header node's link when the ring has one (its next
// is `headerNext`), the nodes apart and every link of each, classified.
// `text(e)` is a box's text after the position, `key(e)` its data-chave
// (`hasKey` false for none).
template <class Node, class Links, class Text, class Key>
void buildSvgScene(SvgScene& scene, Ring<Node, Links> const& ring, Node const* headerNext,
                   RingVerdictOf<Node> const& verdict, SvgOptionsOf<Node> const& options,
                   Text const& text, bool hasKey, Key const& key) {
    RingMap<Node, Links> const map(ring);
    std::size_t const count = map.size();
    std::set<std::pair<Node const*, RingLink>> changed;
    for (RingLinkRef<Node> const& c : options.changed) {
        changed.emplace(c.element, c.link);
    }
    std::unordered_map<Node const*, std::size_t> apartIndex;
    std::vector<Node const*> apart;
    for (Node const* a : options.apart) {
        if (map.target(a).place == RingPlace::outside && apartIndex.count(a) == 0) {
            apartIndex.emplace(a, apart.size());
            apart.push_back(a);
        }
    }
    // Which elements are drawn: all, or for a long ring the ends and the
    // elements around every link worth seeing.
    std::vector<bool> drawn(count, count <= options.drawnAtMost);
    auto const keepAround = [&](std::size_t position) {
        for (std::size_t k = position == 0 ? 0 : position - 1; k <= position + 1 && k < count;
             ++k) {
            drawn[k] = true;
        }
    };
    if (count > options.drawnAtMost) {
        for (std::size_t k = 0; k < 3 && k < count; ++k) {
            drawn[k] = true;
            drawn[count - 1 - k] = true;
        }
        auto const keepLink = [&](Node const* from, RingLink link) {
            RingTarget<Node> const at = map.target(from);
            if (at.place == RingPlace::element) {
                keepAround(at.position);
            }
            if (at.place == RingPlace::element || apartIndex.count(from) != 0) {
                RingTarget<Node> const to = map.target(ring.follow(from, link));
                if (to.place == RingPlace::element) {
                    keepAround(to.position);
                }
            }
        };
        for (auto const& c : changed) {
            keepLink(c.first, c.second);
        }
        if (verdict.fault != RingFault::none && verdict.fault != RingFault::headerItself) {
            keepLink(verdict.link.element, verdict.link.link);
            if (verdict.partnerInRing) {
                keepLink(verdict.partner.element, verdict.partner.link);
            }
        }
        for (Node const* a : apart) {
            keepLink(a, RingLink::next);
            keepLink(a, RingLink::prev);
        }
    }
    std::vector<std::size_t> slotOf(count);
    auto const boxOf = [&](Node const* e, std::string name) {
        SvgBox box;
        box.name = std::move(name);
        box.text = std::string(text(*e));
        box.hasKey = hasKey;
        if (hasKey) {
            box.key = std::string(key(*e));
        }
        return box;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (!drawn[i] && i > 0 && !drawn[i - 1]) {
            ++scene.slots.back().count;
        } else {
            SvgSlot slot;
            slot.elided = !drawn[i];
            slot.firstPosition = i;
            if (drawn[i]) {
                slot.box = boxOf(map.at(i), std::to_string(i));
            }
            scene.slots.push_back(std::move(slot));
        }
        slotOf[i] = scene.slots.size() - 1;
    }
    for (Node const* a : apart) {
        scene.apart.push_back(boxOf(a, "a" + std::to_string(apartIndex[a])));
    }
    // Where a link that points at `to` ends, and what data-para says.
    auto const endOf = [&](Node const* to, SvgArrow& arrow) {
        RingTarget<Node> const where = map.target(to);
        switch (where.place) {
            case RingPlace::null:
                arrow.to.kind = SvgSpot::null;
                arrow.para = "nulo";
                break;
            case RingPlace::header:
                arrow.to.kind = SvgSpot::header;
                arrow.para = "cabeca";
                break;
            case RingPlace::element:
                arrow.to.kind = SvgSpot::slot;
                arrow.to.index = slotOf[where.position];
                arrow.para = std::to_string(where.position);
                break;
            case RingPlace::outside: {
                auto const found = apartIndex.find(to);
                if (found == apartIndex.end()) {
                    arrow.to.kind = SvgSpot::outside;
                    arrow.para = "fora";
                } else {
                    arrow.to.kind = SvgSpot::apart;
                    arrow.to.index = found->second;
                    arrow.para = "a" + std::to_string(found->second);
                }
                break;
            }
        }
    };
    if (ring.header != nullptr) {
        SvgArrow arrow;
        arrow.from.kind = SvgSpot::header;
        arrow.de = "cabeca";
        endOf(headerNext, arrow);
        // A header node that is its own next is the fault itself.
        arrow.breaks = arrow.to.kind == SvgSpot::header;
        arrow.named = verdict.fault == RingFault::headerItself;
        arrow.changed = changed.count({ring.header, RingLink::next}) != 0;
        scene.arrows.push_back(std::move(arrow));
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!drawn[i]) {
            continue;
        }
        Node const* const from = map.at(i);
        for (RingLink const link : {RingLink::next, RingLink::prev}) {
            SvgArrow arrow;
            arrow.from.kind = SvgSpot::slot;
            arrow.from.index = slotOf[i];
            arrow.link = link;
            arrow.de = std::to_string(i);
            endOf(ring.follow(from, link), arrow);
            arrow.breaks = !map.linksBack(from, link);
            arrow.named = isNamed(verdict, from, link);
            arrow.changed = changed.count({from, link}) != 0;
            scene.arrows.push_back(std::move(arrow));
        }
    }
    for (std::size_t k = 0; k < apart.size(); ++k) {
        Node const* const from = apart[k];
        for (RingLink const link : {RingLink::next, RingLink::prev}) {
            SvgArrow arrow;
            arrow.from.kind = SvgSpot::apart;
            arrow.from.index = k;
            arrow.link = link;
            arrow.de = "a" + std::to_string(k);
            Node const* const to = ring.follow(from, link);
            endOf(to, arrow);
            // A node apart is out of the ring: its links, left as they were
            // (a removed element's still reach its old neighbours), break
            // nothing, whatever they point at.
            arrow.breaks = false;
            arrow.changed = changed.count({from, link}) != 0;
            scene.arrows.push_back(std::move(arrow));
        }
    }
    scene.apartNote = options.apartNote;
}

template <class Node, class Label>
void writeRingSvg(std::ostream& out, Node const* first, Node* Node::*next, Node* Node::*prev,
                  RingNames const& names, Label const& label, bool hasLabel, Language language,
                  SvgOptionsOf<Node> const& options) {
    Ring<Node> const ring = ringOf<Node>(first, next, prev);
    RingVerdictOf<Node> const verdict = verdictOf(ring);
    SvgScene scene;
    scene.language = language;
    scene.next = names.next;
    scene.prev = names.prev;
    bool const pt = language == Language::portuguese;
    if (first == nullptr) {
        scene.note = pt ? "primeiro: nulo\n(anel vazio)" : "first: null\n(empty ring)";
    }
    KeyAndValue<Label> const shown{names.key, label};
    auto const text = [&](Node const& e) { return hasLabel ? shown(e) : std::string(); };
    auto const key = [&](Node const& e) { return std::string(label(e)); };
    buildSvgScene(scene, ring, first, verdict, options, text, hasLabel, key);
    if (names.sentinel) {
        // The ring's own header node is named, its value not shown, and the
        // elements are numbered from the one after it.
        for (SvgSlot& slot : scene.slots) {
            if (slot.elided) {
                continue;
            }
            if (slot.firstPosition == 0) {
                slot.box = SvgBox();
                slot.box.name = pt ? "cabeça" : "header";
            } else {
                slot.box.name = std::to_string(slot.firstPosition - 1);
            }
        }
    }
    if (!verdict.sound()) {
        scene.verdict = hasLabel ? textOf(verdict, wordsOf(language, names),
                                          InParentheses<KeyAndValue<Label>>{shown})
                                 : textOf(verdict, wordsOf(language, names), NoName());
    }
    writeSvgScene(out, scene);
}

}  // namespace listaduplaenc_detail

template <class Node>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev) {
    writeSvgOf<Node>(out, first, next, prev, RingNames());
}

template <class Node, class Label>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, Label label) {
    listaduplaenc_detail::writeRingSvg<Node>(out, first, next, prev, RingNames(), label, true,
                                             Language::english, SvgOptionsOf<Node>());
}

template <class Node, class Label>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names, Label label,
                Language language, SvgOptionsOf<Node> const& options) {
    listaduplaenc_detail::writeRingSvg<Node>(out, first, next, prev, names, label, true, language,
                                             options);
}

template <class Node>
void writeSvgOf(std::ostream& out, listaduplaenc_detail::NotDeduced<Node> const* first,
                Node* Node::*next, Node* Node::*prev, RingNames const& names, Language language,
                SvgOptionsOf<Node> const& options) {
    auto const none = [](Node const&) { return std::string(); };
    listaduplaenc_detail::writeRingSvg<Node>(out, first, next, prev, names, none, false, language,
                                             options);
}

LISTADUPLAENC_END_NAMESPACE

#endif  // LISTADUPLAENC_LISTADUPLAENC_SVG_H
