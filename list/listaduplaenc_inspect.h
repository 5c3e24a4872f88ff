// listaduplaenc_inspect: names a broken link of a ListaEnc and draws the ring.
//
// A list's `head`, `next` and `prev` are public, so a caller can set a link
// wrong; the operations of ListaEnc trust the ring invariants stated in
// listaduplaenc.h and may then loop or crash. These functions read the links
// only, never change the list, and always end, whatever the links hold: they
// follow `next` from the first element and stop at the first broken
// invariant. They read no node that the links do not reach; a link to a
// released node cannot be told apart and must not be there.
//
// A build with the CMake option LISTADUPLAENC_CHECKED calls ringProblem before
// every operation of ListaEnc that reads the ring, and aborts with
// "listaduplaenc: broken ring before <operation>: <problem>" on standard
// error when it answers.
#ifndef LISTADUPLAENC_LISTADUPLAENC_INSPECT_H
#define LISTADUPLAENC_LISTADUPLAENC_INSPECT_H

#include <iosfwd>
#include <string>

#include "listaduplaenc.h"

namespace listaduplaenc {

// Empty when the list is sound (both empty states included); otherwise one
// line naming the first broken invariant met along `next` from the first
// element: the element's position and key and the link involved, e.g.
// "element 2 (key 20): next is null". Allocates nothing on a sound list.
// Linear: one walk along `next`, reading each element's `prev` and its next's
// `prev` (a second, partial walk only to name a broken ring).
std::string ringProblem(ListaEnc const& list);

// Writes the list as a Graphviz DOT digraph: the header node, each element
// (position, key, text), and one edge per link: the header's `next`, each
// element's `next` (solid) and `prev` (dashed). A broken list is drawn up to
// the element where it breaks, with the broken link in red; a link to null or
// to a node that is not drawn ends at a box of its own. Texts are shown
// between quotes, escaped as in C, so that any text draws. Linear.
void writeDot(std::ostream& out, ListaEnc const& list);

}  // namespace listaduplaenc

#endif  // LISTADUPLAENC_LISTADUPLAENC_INSPECT_H
