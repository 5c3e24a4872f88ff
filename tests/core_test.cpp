// The element record and the list core: appending, counting, emptiness,
// detaching, printing and sharing between handles.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <ios>
#include <iostream>
#include <string>
#include <vector>

#include "capture.h"
#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

using Keys = std::vector<int>;

// Walks prev from the first element, so a sound ring of 1, 2, 3 gives 1, 3, 2. The number of steps
// comes from NodesOf, not from meeting the first element again, which keeps the loop finite when
// the prev links do not close. The list must have a header, because head is dereferenced even for
// zero elements.
std::vector<int> KeysBackwardFromFirst(ListaEnc const& list) {
    std::vector<int> keys;
    std::size_t n = NodesOf(list).size();
    node* current = list.head->next;
    for (std::size_t i = 0; i < n; ++i) {
        keys.push_back(current->key);
        current = current->prev;
    }
    return keys;
}

TEST(NodeTest, DisplayWritesTheKeyOrTextAndOneBlankWithoutEndingTheLine) {
    struct Case {
        int key;
        std::string info;
        std::string display;
        std::string displayinfo;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int,
    // so negating that literal would not start from an int.
    Case const cases[] = {
        {0, "", "0 ", " "},
        {42, "texto", "42 ", "texto "},
        {-7, " a b ", "-7 ", " a b  "},
        {2147483647, "x", "2147483647 ", "x "},
        {-2147483647 - 1, "Acento", "-2147483648 ", "Acento "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.display);
        node e;
        e.key = c.key;
        e.info = c.info;
        CoutCapture out;
        e.display();
        EXPECT_EQ(out.take(), c.display);
        e.displayinfo();
        // This holds only if the take() above also emptied the capture; otherwise the key would
        // still stand before the text.
        EXPECT_EQ(out.take(), c.displayinfo);
    }
}

TEST(NodeTest, ConstructionLeavesTheTextEmptyTheKeyZeroAndTheLinksNull) {
    // Declared without braces, so the zero key and the null links must come from the type itself;
    // plain members would be indeterminate here.
    node e;
    EXPECT_EQ(e.info, "");
    EXPECT_EQ(e.key, 0);
    EXPECT_EQ(e.next, nullptr);
    EXPECT_EQ(e.prev, nullptr);
}

TEST(ListaEncTest, ANewListHoldsNothingInEveryOperation) {
    ListaEnc list;
    EXPECT_EQ(list.head, nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.tamanho(), 0);
    CoutCapture out;
    list.ExibirLista();
    EXPECT_EQ(out.take(), "\n");
    list.ExibirInfo();
    EXPECT_EQ(out.take(), "\n");
    list.limpar();
    // Clearing a list that has no header must not create one.
    EXPECT_EQ(list.head, nullptr);
    EXPECT_TRUE(RingIsSound(list));
}

TEST(ListaEncTest, AppendingKeepsTheOrderAndClosesTheRingBothWays) {
    struct Case {
        char const* name;
        Keys keys;
        Keys backwardFromFirst;
        std::string display;
    };
    Case const cases[] = {
        {"one element", {7}, {7}, "7 \n"},
        {"two elements", {1, 2}, {1, 2}, "1 2 \n"},
        {"the demonstration's keys",
         {10, 30, 20, 13, 53, 20},
         {10, 20, 53, 13, 20, 30},
         "10 30 20 13 53 20 \n"},
        {"equal keys", {4, 4, 4}, {4, 4, 4}, "4 4 4 \n"},
        {"extreme and negative keys",
         {-5, 0, 2147483647, -2147483647 - 1},
         {-5, -2147483647 - 1, 2147483647, 0},
         "-5 0 2147483647 -2147483648 \n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        std::vector<node*> appended;
        for (int key : c.keys) {
            EXPECT_EQ(list.inserir(key, "t"), 0);
            // Stops the test at the first unsound ring, before the next line follows its links. In
            // a sound ring the first element's prev is the last one, which is the element just
            // appended.
            ASSERT_TRUE(RingIsSound(list));
            appended.push_back(list.head->next->prev);
        }
        EXPECT_EQ(NodesOf(list), appended) << "every append makes a distinct last element";
        EXPECT_EQ(KeysOf(list), c.keys);
        EXPECT_EQ(KeysBackwardFromFirst(list), c.backwardFromFirst);
        EXPECT_EQ(list.tamanho(), static_cast<int>(c.keys.size()));
        EXPECT_FALSE(list.isEmpty());
        CoutCapture out;
        list.ExibirLista();
        EXPECT_EQ(out.take(), c.display);
    }
}

// The keys in decimal and the texts as they are, whatever format the caller
// left on std::cout; the stream's flags, width and fill stay as they were.
TEST(ListaEncTest, PrintingIgnoresAndKeepsTheFormatTheCallerLeftOnTheStream) {
    struct Case {
        char const* name;
        std::function<void(std::ostream&)> set;
    };
    Case const cases[] = {
        {"hex and showbase", [](std::ostream& o) { o << std::hex << std::showbase; }},
        {"uppercase hex", [](std::ostream& o) { o << std::hex << std::uppercase; }},
        {"oct", [](std::ostream& o) { o << std::oct; }},
        {"showpos", [](std::ostream& o) { o << std::showpos; }},
        {"width and fill", [](std::ostream& o) { o << std::setw(6) << std::setfill('*'); }},
        {"left, width", [](std::ostream& o) { o << std::left << std::setw(9); }},
        {"boolalpha, showpoint", [](std::ostream& o) { o << std::boolalpha << std::showpoint; }},
    };
    // The values make a leaked format visible: 255 would print as ff in hex, 377 in octal and +255
    // with showpos. The empty third text leaves only its blank, hence the two blanks before the
    // newline in the ExibirInfo expectation.
    ListaEnc list;
    list.inserir(255, "dez");
    list.inserir(-3, "João");
    list.inserir(0, "");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CoutCapture out;
        c.set(std::cout);
        // Recorded after the case has set its format and before anything is printed. The width
        // matters most, since a formatted insertion normally resets it to 0; finding it unchanged
        // shows that the list put it back or never used it.
        std::ios_base::fmtflags const flags = std::cout.flags();
        std::streamsize const width = std::cout.width();
        char const fill = std::cout.fill();
        list.ExibirLista();
        EXPECT_EQ(out.take(), "255 -3 0 \n");
        list.ExibirInfo();
        EXPECT_EQ(out.take(), "dez João  \n");
        list.GetNth(1)->display();
        EXPECT_EQ(out.take(), "-3 ");
        // Three elements have positions 0 to 2, so 3 is the first one refused. The refusal also
        // writes a message, which has to respect the caller's format like the other output.
        EXPECT_THROW(list.GetNth(3), OutOfBoundsException);
        EXPECT_EQ(out.take(), "indice maior do que o tamanho da lista\n");
        EXPECT_EQ(std::cout.flags(), flags);
        EXPECT_EQ(std::cout.width(), width);
        EXPECT_EQ(std::cout.fill(), fill);
        // std::cout is shared by the whole program, so the default format is put back before the
        // next case, which would otherwise start with this one's flags, width and fill.
        std::cout.flags(std::ios_base::dec | std::ios_base::skipws);
        std::cout.width(0);
        std::cout.fill(' ');
    }
}

TEST(ListaEncTest, TheFirstAppendCreatesTheHeaderAndALoneElement) {
    ListaEnc list;
    list.inserir(5, "cinco");
    ASSERT_NE(list.head, nullptr);
    node* only = list.head->next;
    ASSERT_NE(only, nullptr);
    // The header stays outside the ring: the lone element links to itself both ways and never back
    // to the header.
    EXPECT_NE(only, list.head);
    EXPECT_EQ(only->next, only);
    EXPECT_EQ(only->prev, only);
    EXPECT_EQ(only->key, 5);
    EXPECT_EQ(only->info, "cinco");
}

TEST(ListaEncTest, TheElementKeepsItsOwnCopyOfTheText) {
    ListaEnc list;
    std::string text = "original text, long enough to live outside the string object";
    list.inserir(1, text);
    // Changing the caller's string after the call would show in the element if the list had kept a
    // reference to it.
    text.assign("changed");
    EXPECT_EQ(list.head->next->info,
              "original text, long enough to live outside the string object");
}

TEST(ListaEncTest, ExibirInfoWritesEveryTextAndOneBlankEach) {
    ListaEnc list;
    list.inserir(1, "um");
    list.inserir(2, "");
    list.inserir(3, "tres quatro");
    CoutCapture out;
    list.ExibirInfo();
    EXPECT_EQ(out.take(), "um  tres quatro \n");
}

TEST(ListaEncTest, EmptiedListsBehaveAsEmptyAndReuseTheirHeader) {
    ListaEnc list;
    AppendKeys(list, {1, 2, 3});
    node* header = list.head;
    // Taken before limpar, which nulls head->next; afterwards the list offers no way to reach
    // these elements.
    node* detachedFirst = list.head->next;
    std::vector<node*> detached = NodesOf(list);

    list.limpar();
    EXPECT_EQ(list.head, header);
    EXPECT_EQ(list.head->next, nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.tamanho(), 0);
    EXPECT_TRUE(RingIsSound(list));
    {
        CoutCapture out;
        list.ExibirLista();
        list.ExibirInfo();
        EXPECT_EQ(out.take(), "\n\n");
    }
    list.limpar();
    EXPECT_EQ(list.head, header) << "limpar on an emptied list changes nothing";

    // The detached elements keep their keys, texts and links.
    ASSERT_EQ(detached.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(detached[i]->key, static_cast<int>(i) + 1);
        EXPECT_EQ(detached[i]->info, std::to_string(i + 1));
        // The ring wraps by index: for i = 0 the next is detached[1] and the previous detached[2].
        // Adding 2 modulo 3 steps back by one without going below zero.
        EXPECT_EQ(detached[i]->next, detached[(i + 1) % 3]);
        EXPECT_EQ(detached[i]->prev, detached[(i + 2) % 3]);
    }

    list.inserir(9, "nove");
    EXPECT_EQ(list.head, header) << "the header node is used again";
    node* only = list.head->next;
    EXPECT_EQ(only->next, only);
    EXPECT_EQ(only->prev, only);
    EXPECT_EQ(KeysOf(list), Keys({9}));
    EXPECT_TRUE(RingIsSound(list));

    // The list no longer reaches the three detached elements, so the test has to release them
    // itself.
    ReleaseDetachedRing(detachedFirst);
}

TEST(ListaEncTest, CopiesShareTheHeaderAndTheRing) {
    ListaEnc source;
    AppendKeys(source, {1, 2});
    ListaEnc copy(source);
    EXPECT_EQ(copy.head, source.head);

    // Appending in turn through each handle shows that neither keeps a size or a last element of
    // its own that could go stale.
    copy.inserir(3, "3");
    EXPECT_EQ(source.tamanho(), 3);
    EXPECT_EQ(KeysOf(source), Keys({1, 2, 3}));
    source.inserir(4, "4");
    EXPECT_EQ(KeysOf(copy), Keys({1, 2, 3, 4}));
    EXPECT_TRUE(RingIsSound(source));
    EXPECT_TRUE(RingIsSound(copy));

    // Saved first because limpar through the copy also empties the source, and the detached ring
    // must still be released.
    node* detached = source.head->next;
    copy.limpar();
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.tamanho(), 0);
    ReleaseDetachedRing(detached);

    source.inserir(5, "5");
    EXPECT_EQ(KeysOf(copy), Keys({5})) << "the emptied header stays shared";
}

TEST(ListaEncTest, ACopyOfANeverFilledListSharesNothing) {
    ListaEnc source;
    ListaEnc copy(source);
    // Both heads were null when copied, so there was no header to share; this append gives the
    // copy a header that the source knows nothing about.
    copy.inserir(1, "1");
    EXPECT_EQ(source.head, nullptr);
    EXPECT_EQ(copy.tamanho(), 1);

    ListaEnc assigned;
    AppendKeys(assigned, {7});
    // Assignment replaces the target's head, so the former header must be saved here for the
    // release at the end of the test.
    node* formerHeader = assigned.head;
    assigned = source;
    EXPECT_EQ(assigned.head, nullptr);
    assigned.inserir(2, "2");
    EXPECT_EQ(source.head, nullptr);
    EXPECT_EQ(KeysOf(copy), Keys({1}));
    ReleaseAbandonedHeader(formerHeader);
}

TEST(ListaEncTest, AssignmentSharesTheSourceRing) {
    ListaEnc source;
    AppendKeys(source, {1, 2, 3});
    ListaEnc target;
    AppendKeys(target, {8, 9});
    node* formerHeader = target.head;
    ListaEnc& result = (target = source);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target.head, source.head);
    target.inserir(4, "4");
    EXPECT_EQ(KeysOf(source), Keys({1, 2, 3, 4}));
    EXPECT_TRUE(RingIsSound(target));
    ReleaseAbandonedHeader(formerHeader);
}

// Assignment does not release what the target reached: an element the caller
// kept stays as it was, linked to the rest of the former ring, as the
// elements that limpar detaches do.
TEST(ListaEncTest, AnElementKeptBeforeAnAssignmentOutlivesIt) {
    // One and three elements cover both shapes of the ring: with one, kept and last are the same
    // node and its links must point to itself; with three they are neighbours across the wrap.
    for (Keys const& keys : {Keys{1}, Keys{1, 2, 3}}) {
        SCOPED_TRACE(testing::PrintToString(keys));
        ListaEnc a;
        AppendKeys(a, keys);
        node* const formerHeader = a.head;
        node* const kept = a.GetNth(0);
        node* const last = a.GetNth(static_cast<int>(keys.size()) - 1);
        ListaEnc b;
        b.inserir(2, "dois");
        a = b;
        EXPECT_EQ(kept->key, 1);
        EXPECT_EQ(kept->info, "1");
        EXPECT_EQ(kept->prev, last);
        EXPECT_EQ(last->next, kept) << "the former ring is still a ring";
        EXPECT_EQ(formerHeader->next, kept);
        EXPECT_EQ(KeysOf(a), Keys({2}));
        EXPECT_TRUE(RingIsSound(a));
        ReleaseAbandonedHeader(formerHeader);
    }
}

TEST(ListaEncTest, SelfAssignmentAndAssignmentBetweenSharersChangeNothing) {
    ListaEnc list;
    AppendKeys(list, {1, 2});
    node* header = list.head;
    ListaEnc& self = list;
    list = self;
    EXPECT_EQ(list.head, header);
    EXPECT_EQ(KeysOf(list), Keys({1, 2}));

    // The two sharers are distinct objects with the same header, so comparing object addresses
    // does not recognise this case as it does self-assignment.
    ListaEnc sharer(list);
    sharer = list;
    list = sharer;
    EXPECT_EQ(sharer.head, header);
    EXPECT_EQ(KeysOf(list), Keys({1, 2}));
    EXPECT_TRUE(RingIsSound(list));
}

// Where the stream is flushed: every end of line the list writes is followed
// by a flush, and nothing else is. A bare newline would leave the text in the
// buffer, which a capture of the bytes alone does not see.
TEST(OutputTest, EveryEndOfLineFlushesTheStreamAndNothingElseDoes) {
    // The marker stands in the expected text where a flush must occur, so the comparison checks
    // its position after the newline as well as its presence.
    std::string const flush = CoutCapture::kFlush;
    struct Case {
        char const* name;
        Keys keys;
        std::function<void(ListaEnc&)> write;
        std::string expected;
    };
    Case const cases[] = {
        {"display", {7}, [](ListaEnc& l) { l.head->next->display(); }, "7 "},
        {"displayinfo", {7}, [](ListaEnc& l) { l.head->next->displayinfo(); }, "7 "},
        {"ExibirLista", {1, 2}, [](ListaEnc& l) { l.ExibirLista(); }, "1 2 \n" + flush},
        {"ExibirInfo", {1, 2}, [](ListaEnc& l) { l.ExibirInfo(); }, "1 2 \n" + flush},
        {"ExibirLista, never filled", {}, [](ListaEnc& l) { l.ExibirLista(); }, "\n" + flush},
        {"ExibirInfo, never filled", {}, [](ListaEnc& l) { l.ExibirInfo(); }, "\n" + flush},
        {"OutOfBoundsException",
         {1},
         [](ListaEnc& l) {
             // Position 1 of a one-element list is out of range. The exception is swallowed
             // because only the output it causes is compared here.
             try {
                 l.GetNth(1);
             } catch (OutOfBoundsException const&) {
             }
         },
         "indice maior do que o tamanho da lista\n" + flush},
        {"ListUnderflowException",
         {},
         [](ListaEnc& l) {
             try {
                 // The list is empty, so pop throws before delete receives anything; the delete
                 // would release the node if one were ever returned.
                 delete l.pop();
             } catch (ListUnderflowException const&) {
             }
         },
         "A lista esta vazia\n" + flush},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        AppendKeys(list, c.keys);
        CoutCapture out;
        c.write(list);
        EXPECT_EQ(out.takeMarked(), c.expected);
    }
}

}  // namespace
