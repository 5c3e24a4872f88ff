// The traced library: every link an operation writes and every element its
// walks compare, as the observer hears them. The writes, replayed one by one
// on the links as they were before the operation, must give the links after
// it; and they must be exactly the writes expected of each operation.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "capture.h"
#include "listaduplaenc.h"
#include "listaduplaenc_trace.h"
#include "ring_check.h"

namespace {

using listaduplaenc::trace::Comparison;
using listaduplaenc::trace::End;
using listaduplaenc::trace::Link;
using listaduplaenc::trace::Observer;
using listaduplaenc::trace::Write;

// What the observer heard during one operation.
class Recorder {
public:
    // The recorder installs itself on construction, so whatever runs between this line and the end
    // of its scope is heard. The callbacks capture nothing; they reach the recorder through the
    // context pointer, which they get back as self.
    Recorder() {
        Observer mine;
        mine.wrote = [](Write const& w, void* self) {
            static_cast<Recorder*>(self)->writes.push_back(w);
        };
        mine.compared = [](Comparison const& c, void* self) {
            static_cast<Recorder*>(self)->comparisons.push_back(c);
        };
        mine.context = this;
        previous_ = listaduplaenc::trace::observe(mine);
    }
    // Puts back whichever observer was installed before, so recorders nest as long as they end in
    // the reverse order of their creation, as scopes ensure.
    ~Recorder() { listaduplaenc::trace::observe(previous_); }
    // The installed observer holds this object's address, and the destructor puts the previous one
    // back. A copy would hear nothing and would restore the old observer a second time.
    Recorder(Recorder const&) = delete;
    Recorder& operator=(Recorder const&) = delete;

    std::vector<Write> writes;
    std::vector<Comparison> comparisons;

private:
    Observer previous_;
};

// A link: its owner (a node, or the list for head) and which one.
using Slot = std::pair<void const*, Link>;

// Reads what the link holds now, not when the slot was made, so the owner must still be alive. The
// Link half says which type the untyped pointer came from: casting a head slot to a node would
// read the wrong object.
node const* valueOf(Slot const& slot) {
    if (slot.second == Link::head) {
        return static_cast<ListaEnc const*>(slot.first)->head;
    }
    auto const* owner = static_cast<node const*>(slot.first);
    return slot.second == Link::next ? owner->next : owner->prev;
}

// A write to head carries no element, so its slot is keyed by the list; a next or prev is keyed by
// the node that owns it.
Slot slotOf(Write const& w) {
    return w.link == Link::head ? Slot{w.list, Link::head} : Slot{w.element, w.link};
}

// Every link of the list's head, its header node and its elements.
std::map<Slot, node const*> linksOf(ListaEnc const& list) {
    std::map<Slot, node const*> links;
    links[{&list, Link::head}] = list.head;
    std::vector<node const*> owners;
    // A list that was never filled has no header node, and its head is then the only link in the
    // map. A list of five gives 13 links: the head, and two for each of the header and the five
    // elements.
    if (list.head != nullptr) {
        owners.push_back(list.head);
    }
    for (node const* e : NodesOf(list)) {
        owners.push_back(e);
    }
    for (node const* owner : owners) {
        links[{owner, Link::next}] = owner->next;
        links[{owner, Link::prev}] = owner->prev;
    }
    return links;
}

// Names as the explorer's steps write them: the list's head, the header
// node, the element created, or an element by its position before.
class Names {
public:
    // Must be built before the operation runs, since positions are taken from the ring as it
    // stands here. They don't shift afterwards: once pop has removed [0] from a ring of five, the
    // new first element is still called [1].
    explicit Names(ListaEnc const& list) : list_(&list), header_(list.head) {
        std::vector<node*> const before = NodesOf(list);
        for (std::size_t i = 0; i < before.size(); ++i) {
            at_[before[i]] = i;
        }
    }
    std::string of(node const* e) const {
        if (e == nullptr) {
            return "nulo";
        }
        // The first test reads the head at the time of naming, so a header created by the first
        // inserir is also "cabeca". The second keeps that name for the header seen at
        // construction, even if the head has since moved.
        if (e == list_->head || (header_ != nullptr && e == header_)) {
            return "cabeca";
        }
        auto const found = at_.find(e);
        // A node that is neither a header nor in the ring before can only have been made by the
        // operation, so "novo" needs no number as long as an operation creates a single element.
        return found == at_.end() ? "novo" : "[" + std::to_string(found->second) + "]";
    }
    std::string of(Write const& w) const {
        std::string const owner = w.link == Link::head ? "lista" : of(w.element);
        char const* const link = w.link == Link::head   ? "head"
                                 : w.link == Link::next ? "next"
                                                        : "prev";
        return owner + "." + link + ": " + of(w.before) + " -> " + of(w.after);
    }
    // "f0 b4 | f0" : each comparison's end and position, walks apart. The
    // first one always starts a walk; one that does not says so.
    std::string of(std::vector<Comparison> const& comparisons) const {
        std::string text;
        for (Comparison const& c : comparisons) {
            if (!text.empty()) {
                text += c.startsWalk ? " | " : " ";
            } else if (!c.startsWalk) {
                // This marker appears in none of the expected texts, so a first comparison that
                // fails to open a walk makes the test fail with a readable reason.
                text += "(no walk started) ";
            }
            // Takes the one character after the bracket, "3" from "[3]", which is enough because
            // positions here stay below ten. A comparison from the back on the fourth element thus
            // reads "b3".
            text += (c.end == End::front ? "f" : "b") + of(c.element).substr(1, 1);
        }
        return text;
    }

private:
    ListaEnc const* list_;
    node const* header_;
    std::map<node const*, std::size_t> at_;
};

// The first two both hold no elements but differ in their links: neverFilled has a null head,
// while emptied has a header node whose next is null. The operations write different links on
// each, so both are tried.
enum class State { neverFilled, emptied, one, two, four, five };

char const* nameOf(State state) {
    switch (state) {
        case State::neverFilled:
            return "never filled";
        case State::emptied:
            return "emptied";
        case State::one:
            return "10";
        case State::two:
            return "10 20";
        case State::four:
            return "10 20 30 40";
        case State::five:
            return "10 20 30 40 50";
    }
    return "";
}

// Expects a list just constructed, because the keys are appended to what is there. The element at
// position i gets the key 10 * (i + 1), which lets the expected texts go from key to position: 30
// is [2].
void Build(ListaEnc& list, State state) {
    switch (state) {
        case State::neverFilled:
            return;
        case State::emptied:
            AppendKeys(list, {10});
            // Popping the only element leaves the header in place. The popped node belongs to the
            // caller, hence the delete.
            delete list.pop();
            return;
        case State::one:
            AppendKeys(list, {10});
            return;
        case State::two:
            AppendKeys(list, {10, 20});
            return;
        case State::four:
            AppendKeys(list, {10, 20, 30, 40});
            return;
        case State::five:
            AppendKeys(list, {10, 20, 30, 40, 50});
            return;
    }
}

// One row of the table: the starting state, the operation, and what must be heard. The steps are
// compared as a sequence, so the order of the writes counts as well as their content.
struct Case {
    State state;
    char const* operation;
    std::function<node*(ListaEnc&)> run;  // the element handed back, if any
    std::vector<std::string> steps;
    char const* compared;
};

// Gives operations that return nothing the signature that run needs. The null result means no node
// was handed back, so the later delete does nothing. The function is called at once, so its
// captures by reference don't outlive the list.
node* Nothing(std::function<void()> const& f) {
    f();
    return nullptr;
}

std::vector<Case> Cases() {
    auto const inserir = [](ListaEnc& l) { return Nothing([&] { l.inserir(60, "60"); }); };
    auto const pop = [](ListaEnc& l) { return l.pop(); };
    auto const remover = [](int key) { return [key](ListaEnc& l) { return l.remover(key); }; };
    // Only the pointer is kept in the closure, so the text must outlive the cases; the string
    // literals passed below do.
    auto const removerinfo = [](char const* text) {
        return [text](ListaEnc& l) { return l.removerinfo(text); };
    };
    auto const limpar = [](ListaEnc& l) { return Nothing([&] { l.limpar(); }); };
    // The header moves on to [1], then [1] and [4] are joined to close the ring of four. No link
    // of [0] is written: the popped node still points at its old neighbours.
    std::vector<std::string> const popOfFive = {"cabeca.next: [0] -> [1]", "[1].prev: [0] -> [4]",
                                                "[4].next: [0] -> [1]"};
    std::vector<std::string> const middleOfFive = {"[1].next: [2] -> [3]", "[3].prev: [2] -> [1]"};
    // Removing the last element joins [3] to [0], since the ring wraps round; the header still
    // points at [0] and needs no write.
    std::vector<std::string> const endOfFive = {"[3].next: [4] -> [0]", "[0].prev: [4] -> [3]"};
    // Each row lists the writes in order, then the comparisons. An inserted element is first
    // linked to itself, which is already a ring of one; with others present it is then placed
    // between the last and the first. Removing the front element ends with the same writes and the
    // same two walks as pop. An absent key costs one lookup and no write. A write that changes
    // nothing is still heard, as limpar on an emptied list shows with "nulo -> nulo".
    return {
        {State::neverFilled,
         "inserir",
         inserir,
         {"novo.next: nulo -> novo", "novo.prev: nulo -> novo", "lista.head: nulo -> cabeca",
          "cabeca.next: nulo -> novo"},
         ""},
        {State::emptied,
         "inserir",
         inserir,
         {"novo.next: nulo -> novo", "novo.prev: nulo -> novo", "cabeca.next: nulo -> novo"},
         ""},
        {State::one,
         "inserir",
         inserir,
         {"novo.next: nulo -> novo", "novo.prev: nulo -> novo", "novo.prev: novo -> [0]",
          "novo.next: novo -> [0]", "[0].next: [0] -> novo", "[0].prev: [0] -> novo"},
         "f0"},
        {State::five,
         "inserir",
         inserir,
         {"novo.next: nulo -> novo", "novo.prev: nulo -> novo", "novo.prev: novo -> [4]",
          "novo.next: novo -> [0]", "[4].next: [0] -> novo", "[0].prev: [4] -> novo"},
         "f0 f1 f2 f3 f4"},
        {State::neverFilled, "pop", pop, {}, ""},
        {State::emptied, "pop", pop, {}, ""},
        {State::one, "pop", pop, {"cabeca.next: [0] -> nulo"}, "f0"},
        {State::two,
         "pop",
         pop,
         {"cabeca.next: [0] -> [1]", "[1].prev: [0] -> [1]", "[1].next: [0] -> [1]"},
         "f0 f1 | f0 f1"},
        {State::five, "pop", pop, popOfFive, "f0 f1 f2 f3 f4 | f0 f1 f2 f3 f4"},
        // remover: the lookup, the count, the first element, then the
        // two-ended walk that unlinks.
        {State::neverFilled, "remover 10", remover(10), {}, ""},
        {State::emptied, "remover 10", remover(10), {}, ""},
        {State::one, "remover 10", remover(10), {"cabeca.next: [0] -> nulo"}, "f0 | f0 | f0"},
        {State::one, "remover 99 (absent)", remover(99), {}, "f0"},
        {State::two,
         "remover 20 (the end)",
         remover(20),
         {"[0].next: [1] -> [0]", "[0].prev: [1] -> [0]"},
         "f0 b1 | f0 f1 | f0 | f0 b1"},
        {State::five, "remover 10 (the front)", remover(10), popOfFive,
         "f0 | f0 f1 f2 f3 f4 | f0 | f0 f1 f2 f3 f4 | f0 f1 f2 f3 f4"},
        {State::five, "remover 30 (the middle)", remover(30), middleOfFive,
         "f0 b4 f1 b3 f2 | f0 f1 f2 f3 f4 | f0 | f0 b4 f1 b3 f2"},
        {State::five, "remover 50 (the end)", remover(50), endOfFive,
         "f0 b4 | f0 f1 f2 f3 f4 | f0 | f0 b4"},
        {State::five, "remover 99 (absent)", remover(99), {}, "f0 b4 f1 b3 f2"},
        {State::four,
         "remover 30 (found from the back)",
         remover(30),
         {"[1].next: [2] -> [3]", "[3].prev: [2] -> [1]"},
         "f0 b3 f1 b2 | f0 f1 f2 f3 | f0 | f0 b3 f1 b2"},
        {State::five, "removerinfo 30 (the middle)", removerinfo("30"), middleOfFive,
         "f0 b4 f1 b3 f2 | f0 f1 f2 f3 f4 | f0 | f0 b4 f1 b3 f2"},
        {State::five, "removerinfo 50 (the end)", removerinfo("50"), endOfFive,
         "f0 b4 | f0 f1 f2 f3 f4 | f0 | f0 b4"},
        {State::four, "removerinfo ausente (absent)", removerinfo("ausente"), {}, "f0 b3 f1 b2"},
        {State::neverFilled, "limpar", limpar, {}, ""},
        {State::emptied, "limpar", limpar, {"cabeca.next: nulo -> nulo"}, ""},
        {State::five, "limpar", limpar, {"cabeca.next: [0] -> nulo"}, ""},
    };
}

// Replays the writes on the links as they were, checking that each one
// starts from what the link held, and compares the result with the links as
// they are.
void ExpectReplayGivesAfter(std::map<Slot, node const*> links, ListaEnc const& list,
                            std::vector<Write> const& writes, node const* handedBack) {
    // The map is this function's own copy, so replaying into it leaves the caller's untouched.
    // Checking the value before each write also catches a write that went unreported: the next one
    // to the same link would start from something else.
    for (std::size_t i = 0; i < writes.size(); ++i) {
        Slot const slot = slotOf(writes[i]);
        auto const held = links.find(slot);
        // A node made by the operation starts with null links.
        node const* const was = held == links.end() ? nullptr : held->second;
        EXPECT_EQ(writes[i].before, was)
            << "write " << i << " does not start from the link's value";
        links[slot] = writes[i].after;
    }
    // An element handed back can no longer be reached from the list, so its two links are added by
    // hand to be compared too.
    std::map<Slot, node const*> after = linksOf(list);
    if (handedBack != nullptr) {
        after[{handedBack, Link::next}] = handedBack->next;
        after[{handedBack, Link::prev}] = handedBack->prev;
    }
    // Covers the links known before and those written since, including links of nodes that have
    // left the list. It reads them from the nodes themselves, so none may have been deleted yet.
    for (auto const& [slot, value] : links) {
        EXPECT_EQ(valueOf(slot), value) << "a link differs from the replayed writes";
    }
    // The other direction: a link in the ring now that was neither there before nor written must
    // be null. This catches a new node whose links were set without a report.
    for (auto const& [slot, value] : after) {
        // A link never written is a new node's own, still null.
        auto const replayed = links.find(slot);
        EXPECT_EQ(replayed == links.end() ? nullptr : replayed->second, value);
    }
}

TEST(TraceTest, EveryOperationsWritesReplayedGiveTheRingAfterAndAreTheExpectedOnes) {
    for (Case const& c : Cases()) {
        SCOPED_TRACE(std::string(c.operation) + " on " + nameOf(c.state));
        ListaEnc list;
        Build(list, c.state);
        // Kept because limpar cuts the elements off from the list; afterwards this is the only way
        // to reach them.
        std::vector<node*> const before = NodesOf(list);
        std::map<Slot, node const*> const links = linksOf(list);
        Names const names(list);
        node* handedBack = nullptr;
        std::vector<Write> writes;
        std::vector<Comparison> comparisons;
        {
            // Installed only after the list is built, so the building isn't recorded, and gone
            // before the checks below run. The results are copied out at the end of the block,
            // also when the operation threw.
            Recorder recorder;
            CoutCapture out;
            try {
                handedBack = c.run(list);
            } catch (ListUnderflowException const&) {
                EXPECT_EQ(out.take(), "A lista esta vazia\n");
            }
            writes = recorder.writes;
            comparisons = recorder.comparisons;
        }
        // Has to come before the clean-up at the end of the loop, because it reads the links of
        // removed nodes.
        ExpectReplayGivesAfter(links, list, writes, handedBack);
        std::vector<std::string> steps;
        for (Write const& w : writes) {
            steps.push_back(names.of(w));
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(names.of(comparisons), c.compared);
        EXPECT_TRUE(RingIsSound(list));
        // Every write names the line of the library that assigns that link,
        // as it is written there.
        for (Write const& w : writes) {
            std::string const line(listaduplaenc::trace::sourceLine(w.line));
            // The two element links are searched with their arrow and the head without one. The
            // trailing " = " tells an assignment from a line that merely reads the link.
            std::string const assigned = w.link == Link::head   ? "head = "
                                         : w.link == Link::next ? "->next = "
                                                                : "->prev = ";
            EXPECT_NE(line.find(assigned), std::string::npos) << w.line << ": " << line;
        }
        delete handedBack;
        // limpar only clears the header's next, so the elements remain linked in a ring that the
        // test must release. With no elements before there is no ring, and front() on an empty
        // vector would be undefined.
        if (std::string(c.operation) == "limpar" && !before.empty()) {
            ReleaseDetachedRing(before.front());
        }
    }
}

// The two-ended lookups: the cursors meet in the middle of an odd ring and
// pass each other in an even one; the key found at either end stops them.
TEST(TraceTest, TheTwoEndedSearchComparesFromBothEndsUntilTheCursorsMeet) {
    struct Lookup {
        State state;
        int key;
        char const* compared;
    };
    // With five elements the front cursor takes 0, 1, 2 and the back one 4, 3, so [2] is compared
    // once, as f2. With four they take 0, 1 and 3, 2 and cross without sharing an element. Key 20
    // sits at position 1, so the search stops at f1 before the back cursor takes its second turn.
    Lookup const lookups[] = {
        {State::five, 99, "f0 b4 f1 b3 f2"},  // odd, absent: they meet on [2]
        {State::five, 30, "f0 b4 f1 b3 f2"},  // odd, in the middle
        {State::five, 10, "f0"},              // at the front
        {State::five, 50, "f0 b4"},           // at the end
        {State::five, 20, "f0 b4 f1"},        //
        {State::four, 99, "f0 b3 f1 b2"},     // even, absent: they become neighbours
        {State::four, 30, "f0 b3 f1 b2"},     // even, found by the back cursor
        {State::four, 20, "f0 b3 f1"},        //
        {State::two, 99, "f0 b1"},            //
        {State::one, 99, "f0"},               //
        {State::emptied, 99, ""},             //
        {State::neverFilled, 99, ""},         //
    };
    for (Lookup const& l : lookups) {
        SCOPED_TRACE(std::to_string(l.key) + " in " + nameOf(l.state));
        ListaEnc list;
        Build(list, l.state);
        Names const names(list);
        for (int byText = 0; byText < 2; ++byText) {
            // A new recorder for each pass, so the comparisons of Busca don't run into those of
            // BuscaInfo. Both must walk the same way, so they share one expected text.
            Recorder recorder;
            bool const found =
                byText == 1 ? list.BuscaInfo(std::to_string(l.key)) : list.Busca(l.key);
            // 99 is the one key in the table that no state contains.
            EXPECT_EQ(found, l.key != 99);
            EXPECT_TRUE(recorder.writes.empty());
            EXPECT_EQ(names.of(recorder.comparisons), l.compared)
                << (byText ? "BuscaInfo" : "Busca");
        }
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(TraceTest, TheWalksThatCountGoFromTheFrontAndWriteNothing) {
    ListaEnc list;
    Build(list, State::five);
    Names const names(list);
    Recorder recorder;
    EXPECT_EQ(list.tamanho(), 5);
    EXPECT_EQ(names.of(recorder.comparisons), "f0 f1 f2 f3 f4");
    // The recorder keeps adding to its lists, so the walk of tamanho is cleared before GetNth is
    // measured.
    recorder.comparisons.clear();
    // Positions count from zero, so 1 is the second element, with key 20. The walk still goes on
    // to f4 after passing it.
    EXPECT_EQ(list.GetNth(1)->key, 20);
    EXPECT_EQ(names.of(recorder.comparisons), "f0 f1 f2 f3 f4") << "GetNth walks the whole ring";
    EXPECT_TRUE(recorder.writes.empty());
}

TEST(TraceTest, AssignmentWritesTheHeadOnly) {
    ListaEnc target;
    ListaEnc source;
    AppendKeys(target, {1});
    AppendKeys(source, {2});
    // Saved now because the assignment overwrites the only pointer to it in target. The assignment
    // doesn't free the old header, so the test releases it at the end.
    node* const header = target.head;
    // Created after both lists are filled, so that the single write counted below can only come
    // from the assignment.
    Recorder recorder;
    target = source;
    ASSERT_EQ(recorder.writes.size(), 1U);
    Write const& w = recorder.writes[0];
    EXPECT_EQ(w.link, Link::head);
    EXPECT_EQ(w.list, &target);
    EXPECT_EQ(w.element, nullptr);
    EXPECT_EQ(w.before, header);
    EXPECT_EQ(w.after, source.head);
    EXPECT_TRUE(RingIsSound(target));
    ReleaseAbandonedHeader(header);
}

// The lines are the library's own, as it was built: the store itself, and a
// line past the end is empty.
TEST(TraceTest, SourceLinesAreTheLibrarysOwn) {
    ListaEnc list;
    Recorder recorder;
    list.inserir(1, "um");
    ASSERT_FALSE(recorder.writes.empty());
    std::string const first(listaduplaenc::trace::sourceLine(recorder.writes[0].line));
    // The first thing inserir writes is the new element's link to itself. The indentation is cut
    // off, so the comparison doesn't depend on how deeply the line is nested.
    EXPECT_EQ(first.substr(first.find_first_not_of(' ')), "element->next = element.get();");
    EXPECT_EQ(listaduplaenc::trace::sourceLine(1).substr(0, 10), "#include \"");
    // Lines are counted from 1, so 0 lies outside the text just as a number past the end does, and
    // both give an empty line rather than an error.
    EXPECT_TRUE(listaduplaenc::trace::sourceLine(0).empty());
    EXPECT_TRUE(listaduplaenc::trace::sourceLine(100000).empty());
}

TEST(TraceTest, AnObserverIsReplacedAndPutBack) {
    ListaEnc list;
    Recorder outer;
    {
        // Takes over from outer until the block ends; its destructor then puts outer back, which
        // the limpar below relies on to be heard.
        Recorder inner;
        list.inserir(1, "um");
        EXPECT_FALSE(inner.writes.empty());
    }
    EXPECT_TRUE(outer.writes.empty()) << "only the installed observer hears";
    // Read before limpar, which sets this very link to null; that is the one write outer hears,
    // and the detached element is then released through this pointer.
    node* const first = list.head->next;
    list.limpar();
    EXPECT_EQ(outer.writes.size(), 1U);
    ReleaseDetachedRing(first);
}

}  // namespace
