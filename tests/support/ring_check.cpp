/*
 * Walks a list's ring from its first element, the node after the header, and builds the tests'
 * checks on that walk. NodesOf gathers pointers to the nodes without taking them over; KeysOf and
 * InfosOf read values through them, and RingIsSound compares them with the prev links and with
 * what isEmpty() and tamanho() report. ReleaseDetachedRing instead deletes the nodes of a ring
 * that has left its list.
 */
#include "ring_check.h"

#include <set>
#include <sstream>

std::vector<node*> NodesOf(ListaEnc const& list, std::size_t limit) {
    std::vector<node*> nodes;
    if (list.head == nullptr || list.head->next == nullptr) {
        return nodes;
    }
    node* first = list.head->next;
    node* current = first;
    // The first element is stored before the test, so a lone element whose next is itself is still
    // collected once.
    do {
        nodes.push_back(current);
        current = current->next;
    } while (current != first && nodes.size() < limit);
    return nodes;
}

std::vector<int> KeysOf(ListaEnc const& list) {
    std::vector<int> keys;
    for (node* e : NodesOf(list)) {
        keys.push_back(e->key);
    }
    return keys;
}

std::vector<std::string> InfosOf(ListaEnc const& list) {
    std::vector<std::string> infos;
    for (node* e : NodesOf(list)) {
        infos.push_back(e->info);
    }
    return infos;
}

testing::AssertionResult RingIsSound(ListaEnc const& list) {
    node const* head = list.head;
    if (head == nullptr || head->next == nullptr) {
        if (!list.isEmpty()) {
            return testing::AssertionFailure() << "empty state but isEmpty() is false";
        }
        if (list.tamanho() != 0) {
            return testing::AssertionFailure() << "empty state but tamanho() is " << list.tamanho();
        }
        return testing::AssertionSuccess();
    }
    constexpr std::size_t kLimit = 100000;
    std::vector<node*> forward = NodesOf(list, kLimit);
    node* first = head->next;
    // Reaching the limit alone proves nothing: a ring of exactly 100000 elements fills it too, but
    // its last next is the first element.
    if (forward.size() == kLimit && forward.back()->next != first) {
        return testing::AssertionFailure() << "the ring does not close along next";
    }
    std::set<node*> seen(forward.begin(), forward.end());
    if (seen.size() != forward.size()) {
        return testing::AssertionFailure() << "an element is visited twice along next";
    }
    std::size_t const n = forward.size();
    for (std::size_t i = 0; i < n; ++i) {
        node* e = forward[i];
        // A walk through the header still closes, because the header's next is the first element,
        // so the checks above let it pass.
        if (e->next == head || e->prev == head) {
            return testing::AssertionFailure() << "element " << i << " links to the header node";
        }
        if (e->next->prev != e) {
            return testing::AssertionFailure() << "element " << i << ": next->prev is not itself";
        }
        if (e->prev->next != e) {
            return testing::AssertionFailure() << "element " << i << ": prev->next is not itself";
        }
    }
    if (first->prev != forward[n - 1]) {
        return testing::AssertionFailure() << "the first element's prev is not the last element";
    }
    node* back = first;
    for (std::size_t i = 0; i < n; ++i) {
        // With n = 3 the steps expect positions 0, 2, 1: the modulo keeps step 0 at the first
        // element.
        if (back != forward[(n - i) % n]) {
            return testing::AssertionFailure() << "the walk along prev departs at step " << i;
        }
        back = back->prev;
    }
    if (back != first) {
        return testing::AssertionFailure() << "the ring does not close along prev after n steps";
    }
    if (list.isEmpty()) {
        return testing::AssertionFailure() << "elements present but isEmpty() is true";
    }
    if (static_cast<std::size_t>(list.tamanho()) != n) {
        return testing::AssertionFailure()
               << "tamanho() is " << list.tamanho() << " but the walk counts " << n;
    }
    return testing::AssertionSuccess();
}

// Needs nodes made with new whose next links lead back to anyElement; null does nothing.
void ReleaseDetachedRing(node* anyElement) {
    if (anyElement == nullptr) {
        return;
    }
    node* current = anyElement;
    do {
        // Read before the delete, since the node's links are gone afterwards.
        node* following = current->next;
        delete current;
        current = following;
    } while (current != anyElement);
}
