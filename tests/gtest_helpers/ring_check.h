// GoogleTest helpers: building lists, reading their rings directly through
// the links, and the oracle's ring checker as an assertion.
#ifndef LISTADUPLAENC_TESTS_RING_CHECK_H
#define LISTADUPLAENC_TESTS_RING_CHECK_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listaduplaenc.h"

// Appends the keys in order; each element's text is its key's digits (short
// enough to live inside the string object, so each element is one block).
void AppendKeys(ListaEnc& list, std::vector<int> const& keys);

// The elements from the first along `next`, stopping on coming back to the
// first element (or after `limit` steps, for a ring that does not close).
std::vector<node*> NodesOf(ListaEnc const& list, std::size_t limit = 100000);
std::vector<int> KeysOf(ListaEnc const& list);
std::vector<std::string> InfosOf(ListaEnc const& list);

// RingProblem (ring_invariants.h) as an assertion: success when it finds
// nothing wrong, otherwise a failure that says what it found.
testing::AssertionResult RingIsSound(ListaEnc const& list);

// Releases every element of a ring that no list reaches any more (after
// limpar), starting anywhere on it.
void ReleaseDetachedRing(node* anyElement);

// Releases a header node that no list reaches any more (the list that had it
// was assigned another), and the ring it reaches.
void ReleaseAbandonedHeader(node* header);

#endif  // LISTADUPLAENC_TESTS_RING_CHECK_H
