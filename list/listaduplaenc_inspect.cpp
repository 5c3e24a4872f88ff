#include "listaduplaenc_inspect.h"

#include <cstddef>
#include <ostream>
#include <string>

namespace listaduplaenc {

namespace {

// What the walk along `next` found first.
enum class Break {
    none,
    headerToItself,    // the header node's next is the header node
    nextNull,          // the element's next is null
    prevNull,          // the element's prev is null
    nextToHeader,      // the element's next is the header node
    prevToHeader,      // the element's prev is the header node
    nextLeadsBack,     // the element's next is an earlier element, not the first
    nextNotMirrored,   // the element's next has another prev
    firstPrevNotLast,  // the walk closed, but the first element's prev is not the last
};

struct Finding {
    Break what = Break::none;
    // The element where the walk stopped, and its position; for a sound ring
    // the count of elements.
    node const* element = nullptr;
    std::size_t position = 0;
    std::size_t count = 0;
    // For nextLeadsBack: the position of the earlier element.
    std::size_t earlier = 0;
};

// The position of `wanted` among the `count` elements that follow `first`
// along `next`, or `count` when it is not one of them.
std::size_t positionAmong(node const* first, std::size_t count, node const* wanted) {
    node const* e = first;
    for (std::size_t i = 0; i < count; ++i) {
        if (e == wanted) {
            return i;
        }
        e = e->next;
    }
    return count;
}

// Walks `next` from the first element, checking at each element its two
// links and that its next's prev is the element itself. The walk always
// ends: an element can be reached a second time only by another element
// than the one whose next it was first, and its prev, checked then, already
// names that one, so the check fails before any element is read twice.
Finding inspect(ListaEnc const& list) {
    Finding found;
    node const* head = list.head;
    if (head == nullptr || head->next == nullptr) {
        return found;
    }
    node const* first = head->next;
    if (first == head) {
        found.what = Break::headerToItself;
        return found;
    }
    // The sound path: every check passes, until the walk is back at the first
    // element.
    node const* e = first;
    std::size_t i = 0;
    for (;;) {
        node const* following = e->next;
        node const* preceding = e->prev;
        if (following == nullptr || preceding == nullptr || following == head ||
            preceding == head || following->prev != e) {
            break;
        }
        if (following == first) {
            found.count = i + 1;
            return found;
        }
        e = following;
        ++i;
    }
    // A check failed at element i: say which.
    found.element = e;
    found.position = i;
    if (e->next == nullptr) {
        found.what = Break::nextNull;
    } else if (e->prev == nullptr) {
        found.what = Break::prevNull;
    } else if (e->next == head) {
        found.what = Break::nextToHeader;
    } else if (e->prev == head) {
        found.what = Break::prevToHeader;
    } else if (e->next == first) {
        found.what = Break::firstPrevNotLast;
    } else {
        found.earlier = positionAmong(first, i + 1, e->next);
        found.what = found.earlier <= i ? Break::nextLeadsBack : Break::nextNotMirrored;
    }
    return found;
}

std::string describe(std::size_t position, node const* e) {
    return "element " + std::to_string(position) + " (key " + std::to_string(e->key) + ")";
}

// The text as C writes it between quotes (so that blanks, quotes and control
// characters show), then escaped for a DOT string.
std::string dotQuoted(std::string const& text) {
    static char const kHex[] = "0123456789abcdef";
    std::string visible = "\"";
    for (char c : text) {
        auto const byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            visible += '\\';
            visible += c;
        } else if (c == '\n') {
            visible += "\\n";
        } else if (c == '\t') {
            visible += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            visible += "\\x";
            visible += kHex[byte >> 4U];
            visible += kHex[byte & 0xfU];
        } else {
            visible += c;
        }
    }
    visible += '"';
    std::string dot;
    for (char c : visible) {
        if (c == '"' || c == '\\') {
            dot += '\\';
        }
        dot += c;
    }
    return dot;
}

// Draws the links of a list that has a first element. Links that the walk
// checked go where the ring says; the others, the broken one among them, are
// looked up among the drawn elements, and the broken one is drawn in red.
class RingDrawing {
public:
    RingDrawing(std::ostream& out, ListaEnc const& list, Finding const& found)
        : out_(out), head_(list.head), first_(list.head->next), found_(found) {
        if (found.what == Break::none) {
            drawn_ = found.count;
        } else {
            drawn_ = found.position + (found.what == Break::nextNotMirrored ? 2 : 1);
        }
    }

    void draw() {
        node const* e = first_;
        for (std::size_t i = 0; i < drawn_; ++i) {
            out_ << "  " << name(i) << " [label=\"" << std::to_string(i) << "\\nkey "
                 << std::to_string(e->key) << "\\n"
                 << dotQuoted(e->info) << "\"];\n";
            if (i + 1 < drawn_) {
                e = e->next;
            }
        }
        out_ << "  header -> e0 [label=\"next\"];\n";
        e = first_;
        for (std::size_t i = 0; i < drawn_; ++i) {
            drawNext(i, e);
            drawPrev(i, e);
            if (i + 1 < drawn_) {
                e = e->next;
            }
        }
    }

private:
    // Numbers are written with std::to_string, whatever the stream's format.
    static std::string name(std::size_t i) { return "e" + std::to_string(i); }
    bool sound() const { return found_.what == Break::none; }
    std::size_t at() const { return found_.position; }

    void drawNext(std::size_t i, node const* e) {
        bool const broken =
            i == at() && (found_.what == Break::nextNull || found_.what == Break::nextToHeader ||
                          found_.what == Break::nextLeadsBack);
        if (found_.what == Break::nextNotMirrored && i == at() + 1) {
            return;  // the walk stopped on reaching this element
        }
        bool const checked = sound() || i < at() || found_.what == Break::nextNotMirrored ||
                             found_.what == Break::firstPrevNotLast;
        std::string const target = checked ? name((i + 1) % drawn_) : where(e->next);
        edge(i, target, "next", broken);
    }

    void drawPrev(std::size_t i, node const* e) {
        bool const broken =
            (i == at() && (found_.what == Break::prevNull || found_.what == Break::prevToHeader)) ||
            (found_.what == Break::nextNotMirrored && i == at() + 1) ||
            (found_.what == Break::firstPrevNotLast && i == 0);
        bool const checked = sound() || (i >= 1 && i <= at());
        std::string const target = checked ? name((i + drawn_ - 1) % drawn_) : where(e->prev);
        edge(i, target, "prev", broken);
    }

    void edge(std::size_t i, std::string const& target, char const* link, bool broken) {
        out_ << "  " << name(i) << " -> " << target << " [label=\"" << link << "\"";
        if (link[0] == 'p') {
            out_ << ", style=dashed, constraint=false";
        }
        if (broken) {
            out_ << ", color=red, fontcolor=red, penwidth=2";
        }
        out_ << "];\n";
    }

    // The drawn node that `link` points at. Null, and a node that is not one
    // of the drawn elements (an element past the break, or a node of no
    // element of this ring), get a node of their own.
    std::string where(node const* link) {
        if (link == head_) {
            return "header";
        }
        std::string box;
        if (link == nullptr) {
            box = "null" + std::to_string(extra_++);
            out_ << "  " << box << " [shape=plaintext, label=\"null\", fontcolor=red];\n";
            return box;
        }
        std::size_t const j = positionAmong(first_, drawn_, link);
        if (j < drawn_) {
            return name(j);
        }
        box = "undrawn" + std::to_string(extra_++);
        out_ << "  " << box << " [shape=box, style=dashed, color=gray, label=\"not drawn\"];\n";
        return box;
    }

    std::ostream& out_;
    node const* head_;
    node const* first_;
    Finding const& found_;
    std::size_t drawn_ = 0;
    int extra_ = 0;
};

// The message for a broken ring (never called for a sound one); kept out of
// ringProblem so that the sound path stays a plain walk.
[[gnu::cold, gnu::noinline]] std::string explain(Finding const& found) {
    node const* e = found.element;
    switch (found.what) {
        case Break::headerToItself:
            return "the header node's next is the header node itself";
        case Break::nextNull:
            return describe(found.position, e) + ": next is null";
        case Break::prevNull:
            return describe(found.position, e) + ": prev is null";
        case Break::nextToHeader:
            return describe(found.position, e) + ": next is the header node";
        case Break::prevToHeader:
            return describe(found.position, e) + ": prev is the header node";
        case Break::nextLeadsBack:
            return describe(found.position, e) + ": next leads back to " +
                   describe(found.earlier, e->next) +
                   ", so the walk along next never returns to the first element";
        case Break::nextNotMirrored:
            return describe(found.position, e) + ": next (key " + std::to_string(e->next->key) +
                   ") has a prev that is not this element";
        default:  // Break::firstPrevNotLast
            break;
    }
    return describe(found.position, e) + " is the last, but the first element's prev is not it";
}

}  // namespace

std::string ringProblem(ListaEnc const& list) {
    Finding const found = inspect(list);
    return found.what == Break::none ? std::string() : explain(found);
}

void writeDot(std::ostream& out, ListaEnc const& list) {
    out << "digraph ListaEnc {\n"
           "  rankdir=LR;\n"
           "  node [shape=box, fontname=\"Helvetica\"];\n"
           "  edge [fontname=\"Helvetica\", fontsize=10];\n";
    if (list.head == nullptr) {
        out << "  head [shape=plaintext, label=\"head: null\\n(never filled)\"];\n}\n";
        return;
    }
    out << "  header [label=\"header\", style=\"rounded,filled\", fillcolor=\"#e8e8e8\"];\n";
    Finding const found = inspect(list);
    if (list.head->next == nullptr) {
        out << "  null [shape=plaintext, label=\"null\\n(emptied)\"];\n"
               "  header -> null [label=\"next\"];\n";
    } else if (found.what == Break::headerToItself) {
        out << "  header -> header [label=\"next\", color=red, fontcolor=red, penwidth=2];\n";
    } else {
        RingDrawing(out, list, found).draw();
    }
    out << "}\n";
}

}  // namespace listaduplaenc
