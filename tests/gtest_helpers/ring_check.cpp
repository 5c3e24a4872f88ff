/*
 * Reads the ring through the raw head and next links, so what the tests see does not depend on the
 * list's own traversal. NodesOf does the walk, and KeysOf and InfosOf copy one field from each
 * node it returns, in the same order. The two release functions take nodes instead of a list.
 */
#include "ring_check.h"

#include "ring_invariants.h"

void AppendKeys(ListaEnc& list, std::vector<int> const& keys) {
    for (int key : keys) {
        list.inserir(key, std::to_string(key));
    }
}

std::vector<node*> NodesOf(ListaEnc const& list, std::size_t limit) {
    std::vector<node*> nodes;
    if (list.head == nullptr || list.head->next == nullptr) {
        return nodes;
    }
    node* first = list.head->next;
    node* current = first;
    // The test comes after the push, because the walk starts on the very element that ends it; a
    // ring of one gives one node.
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
    std::string const problem = RingProblem(list);
    if (problem.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << problem;
}

void ReleaseDetachedRing(node* anyElement) {
    if (anyElement == nullptr) {
        return;
    }
    node* current = anyElement;
    do {
        // The link lives inside the element, so it is read before the delete.
        node* following = current->next;
        delete current;
        current = following;
    } while (current != anyElement);
}

void ReleaseAbandonedHeader(node* header) {
    if (header != nullptr) {
        ReleaseDetachedRing(header->next);
        delete header;
    }
}
