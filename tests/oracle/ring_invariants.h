// The ring invariants, checked through a list's public links. Header-only and
// free of any test framework, so that the fuzz target can use it too.
#ifndef LISTADUPLAENC_TESTS_RING_INVARIANTS_H
#define LISTADUPLAENC_TESTS_RING_INVARIANTS_H

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "listaduplaenc.h"

// Returns what is wrong with the list's ring, or an empty text when nothing
// is: in either empty state isEmpty and tamanho must agree; otherwise the ring
// closes after n steps along `next` and along `prev`, every `next` is
// mirrored by a `prev`, the first element's `prev` is the last, no link
// points at the header node, and tamanho and isEmpty agree with the walk.
inline std::string RingProblem(ListaEnc const& list, std::size_t limit = 100000) {
    std::ostringstream problem;
    node const* head = list.head;
    if (head == nullptr || head->next == nullptr) {
        if (!list.isEmpty()) {
            problem << "empty state but isEmpty() is false";
        } else if (list.tamanho() != 0) {
            problem << "empty state but tamanho() is " << list.tamanho();
        }
        return problem.str();
    }
    node* first = head->next;
    std::vector<node*> forward;
    node* current = first;
    do {
        forward.push_back(current);
        current = current->next;
    } while (current != first && forward.size() < limit);
    if (current != first) {
        return "the ring does not close along next";
    }
    // Having come back to the first element, the walk visited no element
    // twice: `next` leads from each element to one other.
    std::size_t const n = forward.size();
    for (std::size_t i = 0; i < n; ++i) {
        node const* e = forward[i];
        if (e->next == head || e->prev == head) {
            problem << "element " << i << " links to the header node";
        } else if (e->next->prev != e) {
            problem << "element " << i << ": next->prev is not the element";
        } else if (e->prev->next != e) {
            problem << "element " << i << ": prev->next is not the element";
        }
        if (!problem.str().empty()) {
            return problem.str();
        }
    }
    if (first->prev != forward[n - 1]) {
        return "the first element's prev is not the last element";
    }
    node* back = first;
    for (std::size_t i = 0; i < n; ++i) {
        if (back != forward[(n - i) % n]) {
            problem << "the walk along prev departs at step " << i;
            return problem.str();
        }
        back = back->prev;
    }
    if (back != first) {
        return "the ring does not close along prev after n steps";
    }
    if (list.isEmpty()) {
        return "elements present but isEmpty() is true";
    }
    if (static_cast<std::size_t>(list.tamanho()) != n) {
        problem << "tamanho() is " << list.tamanho() << " but the walk counts " << n;
    }
    return problem.str();
}

#endif  // LISTADUPLAENC_TESTS_RING_INVARIANTS_H
