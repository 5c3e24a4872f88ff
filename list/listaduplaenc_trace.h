// The trace of a list's operations, in the library built with
// LISTADUPLAENC_TRACE (the CMake target listaduplaenc_traced): every link an
// operation writes, in the order it writes them, and every element a walk
// compares, each reported to the observer the program installs, with the
// line of listaduplaenc.cpp that does it.
//
// The links are an element's `next` and `prev`, the header node's `next` and
// a list's `head`. A write is reported just before it is made, so that the
// observer sees the ring as it was and the link's old and new target. The
// walks are those of Busca, BuscaInfo, remover and removerinfo, which compare
// from both ends at once, and those of GetNth, tamanho and inserir (finding the
// last element), which go from the front.
//
// One observer for the whole program; nothing is locked, as for the list.
#ifndef LISTADUPLAENC_LISTADUPLAENC_TRACE_H
#define LISTADUPLAENC_LISTADUPLAENC_TRACE_H

#include "listaduplaenc.h"

#ifdef LISTADUPLAENC_TRACE

#include <string_view>

LISTADUPLAENC_BEGIN_NAMESPACE

namespace trace {

enum class Link { head, next, prev };

// One link written.
struct Write {
    Link link;
    // For Link::head, the list whose `head` is written; otherwise null.
    ListaEnc const* list;
    // For Link::next and Link::prev, the node written: an element, or the
    // header node (its `next`); otherwise null.
    node const* element;
    node const* before;  // where the link pointed
    node const* after;   // where it points now
    int line;            // the line of listaduplaenc.cpp that writes it
};

// Where a walk's cursor came from: along `next` from the first element, or
// along `prev` from the last.
enum class End { front, back };

// One element a walk compares (or, for the walks that count, passes).
struct Comparison {
    node const* element;
    End end;
    bool startsWalk;  // the first element of a walk
    int line;         // the line of listaduplaenc.cpp that compares it
};

// What is called; either function may be null. `context` is passed back.
struct Observer {
    void (*wrote)(Write const& write, void* context) = nullptr;
    void (*compared)(Comparison const& comparison, void* context) = nullptr;
    void* context = nullptr;
};

// Installs `observer` and returns the one it replaces (at first, one with
// null functions, which hears nothing).
LISTADUPLAENC_API Observer observe(Observer const& observer) noexcept;

// Line `line` (from 1) of listaduplaenc.cpp as this library was built from
// it, without its end of line; empty for a line that does not exist.
LISTADUPLAENC_API std::string_view sourceLine(int line) noexcept;

namespace detail {
// What the operations call; they are no part of the interface.
void wrote(Write const& write) noexcept;
void compared(Comparison const& comparison) noexcept;

// What the traced build's copy of listaduplaenc.cpp calls for each link
// write: `owner->next = target;` becomes store(owner, Link::next, target,
// line), `head = target;` storeHead(list, target, line). Each reports the
// write, then makes it.
inline void store(node* owner, Link link, node* target, int line) noexcept {
    node*& written = link == Link::next ? owner->next : owner->prev;
    wrote({link, nullptr, owner, written, target, line});
    written = target;
}
inline void storeHead(ListaEnc* list, node* target, int line) noexcept {
    wrote({Link::head, list, nullptr, list->head, target, line});
    list->head = target;
}
}  // namespace detail

}  // namespace trace

LISTADUPLAENC_END_NAMESPACE

#endif  // LISTADUPLAENC_TRACE

#endif  // LISTADUPLAENC_LISTADUPLAENC_TRACE_H
