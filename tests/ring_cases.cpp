/*
 * Two tables describe lists for tests of the ring check. In the first, a lambda bends one or two
 * links of a list with the given keys, and the entry holds the text expected from the check and a
 * short label of the links it names. The second builds sound lists through the library's own
 * calls. Both are built once, on first use, and handed out by reference, so a caller can hold on
 * to an entry. BrokenCaseNamed finds entries by name, so renaming one means changing its callers
 * too.
 */
#include "ring_cases.h"

#include <gtest/gtest.h>

namespace ring_cases {

// A lambda's index is the node's place before the break, while the element number in the expected
// text counts along next after it. When nodes[1]->next skips to nodes[3], the walk is 1, 2, 4, so
// key 4 is element 2 and nodes[2] has become a node outside the ring.
std::vector<BrokenCase> const& BrokenCases() {
    // Where two links disagree the label names both, as in "e1 next + e2 prev", since either could
    // be the wrong one. A null link or one to the header node is wrong by itself and is named
    // alone.
    static std::vector<BrokenCase> const cases = {
        {"the header's next is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.header->next = b.header; },
         "the header node's next is the header node itself",
         "header next"},
        {"a next is null",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->next = nullptr; },
         "element 2 (key 3): next is null",
         "e2 next"},
        {"the last element's next is null, seen from element 0",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->next = nullptr; },
         "element 3 (key 4): next is null",
         "e3 next"},
        {"the first element's prev is null",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[0]->prev = nullptr; },
         "element 0 (key 1): prev is null",
         "e0 prev"},
        {"a middle element's prev is null",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->prev = nullptr; },
         "element 2 (key 3): prev is null",
         "e2 prev"},
        {"the last element's next is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->next = b.header; },
         "element 3 (key 4): next is the header node",
         "e3 next"},
        {"the first element's prev is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[0]->prev = b.header; },
         "element 0 (key 1): prev is the header node",
         "e0 prev"},
        {"a middle element's prev is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->prev = b.header; },
         "element 2 (key 3): prev is the header node",
         "e2 prev"},
        {"the walk along next loops back without the first element",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->next = b.nodes[1]; },
         "element 3 (key 4): next is element 1 (key 2), an earlier element, so the walk along "
         "next never comes back to element 0",
         "e3 next"},
        {"an element is its own next",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->next = b.nodes[2]; },
         "element 2 (key 3): next is element 2 (key 3) itself, so the walk along next never "
         "comes back to element 0",
         "e2 next"},
        {"a prev points at an earlier element",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->prev = b.nodes[0]; },
         "element 2 (key 3): prev is element 0 (key 1), but element 0's next is element 1 (key 2)",
         "e2 prev + e0 next"},
        {"a prev points at a later element",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[1]->prev = b.nodes[3]; },
         "element 1 (key 2): prev is element 3 (key 4), but element 3's next is element 0 (key 1)",
         "e1 prev + e3 next"},
        {"a next skips an element",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[1]->next = b.nodes[3]; },
         "element 1 (key 2): next is element 2 (key 4), but element 2's prev is a node outside the "
         "ring",
         "e1 next + e2 prev"},
        {"a next leads into another ring",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[1]->next = &b.outsider; },
         "element 1 (key 2): next is element 2 (key 99), but element 2's prev is element 2 (key "
         "99)",
         "e1 next + e2 prev"},
        {"the first element's prev is not the last",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[0]->prev = b.nodes[1]; },
         "element 0 (key 1): prev is element 1 (key 2), but element 1's next is element 2 (key 3)",
         "e0 prev + e1 next"},
        {"the first element's prev is itself, and a later next is null",
         {1, 2, 3},
         [](BreakableList& b) {
             // Element 0 is its own prev although its next is element 1, so its two links already
             // disagree.
             b.nodes[0]->prev = b.nodes[0];
             // This null lies further along, at element 1. The expected text still names element
             // 0's pair, so the earlier mismatch has to win over the later null.
             b.nodes[1]->next = nullptr;
         },
         "element 0 (key 1): prev is element 0 (key 1), but element 0's next is element 1 (key 2)",
         "e0 prev + e0 next"},
        {"the first element's prev is outside, and links back to it",
         {1, 2, 3, 4},
         [](BreakableList& b) {
             // With this link the outsider's next and element 0's prev mirror each other, so
             // comparing that pair alone finds nothing wrong.
             b.outsider.next = b.nodes[0];
             // The fault shows only against the end of the walk: element 3's next is element 0, so
             // element 3 should be its prev. That is why the label has e3 next beside e0 prev.
             b.nodes[0]->prev = &b.outsider;
         },
         "element 0 (key 1): prev is a node outside the ring, not the last element, element 3 "
         "(key 4), whose next is element 0",
         "e0 prev + e3 next"},
        {"the last element's prev leaves the ring",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->prev = &b.outsider; },
         "element 3 (key 4): prev is a node outside the ring, whose next is a node outside the "
         "ring",
         "e3 prev"},
        {"the first element's prev leaves the ring, and a later next is null",
         {1, 2, 3, 4},
         [](BreakableList& b) {
             // The outsider is not made to link back here, so its next lies outside the ring as
             // well.
             b.nodes[0]->prev = &b.outsider;
             // The walk along next now ends at key 3 without closing, so there is no last element
             // to name. The expected text keeps to what element 0's prev shows by itself.
             b.nodes[2]->next = nullptr;
         },
         "element 0 (key 1): prev is a node outside the ring, whose next is a node outside the "
         "ring",
         "e0 prev"},
        {"the last element is its own next, seen from element 0",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->next = b.nodes[3]; },
         "element 3 (key 4): next is element 3 (key 4) itself, so the walk along next never "
         "comes back to element 0",
         "e3 next"},
        {"two prevs wrong, the first met at element 0",
         {1, 2, 3, 4},
         [](BreakableList& b) {
             // Element 0's prev now leads to element 1, whose next is element 2 and not element 0.
             b.nodes[0]->prev = b.nodes[1];
             // Element 1's next is no longer mirrored either. The expected text names this pair,
             // e1 next and e2 prev, and leaves out element 0's prev, although element 0 comes
             // first in the ring.
             b.nodes[2]->prev = b.nodes[0];
         },
         "element 1 (key 2): next is element 2 (key 3), but element 2's prev is element 0 (key 1)",
         "e1 next + e2 prev"},
        {"two links null, the later one seen from element 0",
         {1, 2, 3, 4},
         [](BreakableList& b) {
             // By itself this null is reported as element 2's prev, as in the case with that
             // single break.
             b.nodes[2]->prev = nullptr;
             // Element 0's prev leads to element 3, so this null is met from element 0, before a
             // walk along next gets to element 2. The expected text therefore names element 3.
             b.nodes[3]->next = nullptr;
         },
         "element 3 (key 4): next is null",
         "e3 next"},
        {"two prevs to the same node outside the ring",
         {1, 2, 3, 4},
         [](BreakableList& b) {
             // Both bent links lead to the same node, so the element number is what tells the two
             // faults apart. The expected text names element 1, the earlier one.
             b.nodes[1]->prev = &b.outsider;
             // Left out of the expected text, which reports one fault at a time.
             b.nodes[3]->prev = &b.outsider;
         },
         "element 1 (key 2): prev is a node outside the ring, whose next is a node outside the "
         "ring",
         "e1 prev"},
        // An element unlinked by hand with one link of the two around it
        // left behind: the link set right and the one left pointing at the
        // unlinked element disagree, and both are named.
        {"an unlinked element is still the prev of the element after it",
         {10, 20, 30},
         [](BreakableList& b) { b.nodes[0]->next = b.nodes[2]; },
         "element 0 (key 10): next is element 1 (key 30), but element 1's prev is a node outside "
         "the ring",
         "e0 next + e1 prev"},
        {"an unlinked element is still the next of the element before it",
         {10, 20, 30},
         [](BreakableList& b) { b.nodes[2]->prev = b.nodes[0]; },
         "element 2 (key 30): prev is element 0 (key 10), but element 0's next is element 1 (key "
         "20)",
         "e2 prev + e0 next"},
        {"a lone element's prev is another node",
         {1},
         [](BreakableList& b) { b.nodes[0]->prev = &b.outsider; },
         "element 0 (key 1): prev is a node outside the ring, whose next is a node outside the "
         "ring",
         "e0 prev"},
        {"a lone element's next is null",
         {1},
         [](BreakableList& b) { b.nodes[0]->next = nullptr; },
         "element 0 (key 1): next is null",
         "e0 next"},
        {"two elements, the second its own prev",
         {1, 2},
         [](BreakableList& b) { b.nodes[1]->prev = b.nodes[1]; },
         "element 1 (key 2): prev is element 1 (key 2), but element 1's next is element 0 (key 1)",
         "e1 prev + e1 next"},
    };
    return cases;
}

// Compares whole names and returns the first entry that fits, so names in the table must be
// unique, and the one asked for must be there. The reference points into the static table and
// stays valid after the call.
BrokenCase const& BrokenCaseNamed(std::string const& name) {
    auto const& cases = BrokenCases();
    auto const found = std::find_if(cases.begin(), cases.end(),
                                    [&name](BrokenCase const& c) { return c.name == name; });
    EXPECT_NE(found, cases.end()) << name;
    return *found;
}

// The lambdas count on a list that has had no element yet; the first case leaves it that way.
// Nodes handed back by pop, remover and removerinfo are deleted on the spot, since they have left
// the list.
std::vector<SoundCase> const& SoundCases() {
    static std::vector<SoundCase> const cases = {
        {"never filled", [](ListaEnc&) {}},
        {"one element", [](ListaEnc& l) { AppendKeys(l, {1}); }},
        {"two elements",
         [](ListaEnc& l) {
             // With two elements, next and prev of each lead to the same node, so swapped links
             // would not show here.
             AppendKeys(l, {1, 2});
         }},
        {"three elements",
         [](ListaEnc& l) {
             // The smallest ring in which an element's next and prev are different nodes.
             AppendKeys(l, {1, 2, 3});
         }},
        {"five elements",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4, 5});
         }},
        {"emptied by pop",
         [](ListaEnc& l) {
             AppendKeys(l, {1});
             // Leaves the header node in place with a null next, the other empty state beside
             // never filled.
             delete l.pop();
         }},
        {"after pop",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
             // Moves the start of the ring: key 2 becomes the first element and its prev must be
             // key 3.
             delete l.pop();
         }},
        {"after removing the first by key",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
             // Ends with keys 2 and 3 as after pop, but gets there by the search by key.
             delete l.remover(1);
         }},
        {"after removing a middle element by key",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4, 5});
             // Key 3 is two steps from either end, so the links to mend are those of 2 and 4, and
             // the first and last elements stay as they are.
             delete l.remover(3);
         }},
        {"after removing the last by key",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4});
             // The first element's prev has to move from key 4 to key 3.
             delete l.remover(4);
         }},
        {"after removing by text",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
             // Finds the middle element because appended elements carry their key in digits as
             // text; keys 1 and 3 remain.
             delete l.removerinfo("2");
         }},
        {"appended to after being emptied",
         [](ListaEnc& l) {
             AppendKeys(l, {1});
             delete l.pop();
             // Appends to a list that has a header node but no element, unlike the first insertion
             // into a new list, which has to create the header node too.
             AppendKeys(l, {2, 3});
         }},
    };
    return cases;
}

}  // namespace ring_cases
