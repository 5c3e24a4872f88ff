// Lookup by key, by text and by position.
#include <gtest/gtest.h>

#include <climits>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include "capture.h"
#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

// Checked at compile time, because a handler for std::exception can catch this type only if it
// derives from that class; the nested try further down shows the same at run time.
static_assert(!std::is_base_of<std::exception, OutOfBoundsException>::value,
              "OutOfBoundsException stands outside the standard exception hierarchy");
static_assert(std::is_empty<OutOfBoundsException>::value, "it carries no data");

// Compared whole, line break included, so a second copy of the message or a missing newline fails
// the tests that use it.
constexpr char kOutOfBounds[] = "indice maior do que o tamanho da lista\n";

// Keys 1..n with texts "t1".."tn".
void Fill(ListaEnc& list, int n) {
    // A count of 0 leaves the list untouched, so callers can pass it to get the never-filled
    // state.
    for (int key = 1; key <= n; ++key) {
        list.inserir(key, "t" + std::to_string(key));
    }
}

TEST(LookupTest, FindsEveryPresentKeyAndTextAndNoAbsentOneForEverySize) {
    for (int n = 0; n <= 6; ++n) {
        SCOPED_TRACE("elements: " + std::to_string(n));
        ListaEnc list;
        Fill(list, n);
        for (int key = 1; key <= n; ++key) {
            EXPECT_TRUE(list.Busca(key)) << key;
            EXPECT_TRUE(list.BuscaInfo("t" + std::to_string(key))) << key;
        }
        // 0 and n + 1 lie just outside the filled keys 1..n: with three elements, keys 0 and 4 and
        // texts "t0" and "t4" must be missing.
        for (int absent : {0, -1, n + 1, INT_MAX}) {
            EXPECT_FALSE(list.Busca(absent)) << absent;
            EXPECT_FALSE(list.BuscaInfo("t" + std::to_string(absent))) << absent;
        }
        EXPECT_EQ(KeysOf(list).size(), static_cast<std::size_t>(n)) << "lookup changes nothing";
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(LookupTest, BothEmptyStatesFindNothing) {
    ListaEnc neverFilled;
    ListaEnc clearedByLimpar;
    Fill(clearedByLimpar, 2);
    // Taken before limpar, which detaches the elements without deleting them; afterwards the list
    // no longer leads to them.
    node* detached = clearedByLimpar.head->next;
    clearedByLimpar.limpar();
    ListaEnc clearedByRemoval;
    Fill(clearedByRemoval, 1);
    // remover unlinks the node and hands it to the caller, who must delete it.
    delete clearedByRemoval.remover(1);

    struct Case {
        char const* name;
        ListaEnc* list;
    };
    // The cases hold pointers, so the lookups run on these very lists and not on copies.
    for (Case const& c : {Case{"never filled", &neverFilled}, Case{"limpar", &clearedByLimpar},
                          Case{"last element removed", &clearedByRemoval}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.list->Busca(0));
        EXPECT_FALSE(c.list->Busca(1));
        EXPECT_FALSE(c.list->BuscaInfo(""));
        EXPECT_FALSE(c.list->BuscaInfo("t1"));
    }
    ReleaseDetachedRing(detached);
}

TEST(LookupTest, TextsMatchOnlyWhenWholeAndExact) {
    ListaEnc list;
    list.inserir(1, "Casa");
    list.inserir(2, "porta ");
    list.inserir(3, "abc");
    struct Case {
        char const* query;
        bool found;
    };
    // Each query that must fail differs from a stored text in one respect: letter case, a trailing
    // space added or dropped, or only a part of the text. "abcd" extends "abc", while "ab" and
    // "bc" are its prefix and suffix.
    Case const cases[] = {
        {"Casa", true},   {"casa", false},  {"CASA", false},    {"Casa ", false},
        {"porta ", true}, {"porta", false}, {"porta  ", false}, {"ab", false},
        {"abcd", false},  {"bc", false},    {"", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.query + "\"");
        EXPECT_EQ(list.BuscaInfo(c.query), c.found);
    }
    // The empty query failed above only because no element had an empty text; once one does, the
    // same query must succeed.
    list.inserir(4, "");
    EXPECT_TRUE(list.BuscaInfo("")) << "the empty text matches an element whose text is empty";
}

TEST(LookupTest, TheHeaderNodeNeverMatches) {
    // The header's text is empty and its key counts the lists that share it.
    ListaEnc list;
    // Key 5 stays clear of 0, 1 and 2, the values a count of two sharing lists could take, so a
    // hit on one of those could only come from the header.
    list.inserir(5, "x");
    ListaEnc sharer(list);
    EXPECT_FALSE(list.BuscaInfo(""));
    EXPECT_FALSE(list.Busca(0));
    EXPECT_FALSE(list.Busca(1));
    EXPECT_FALSE(list.Busca(2));
    EXPECT_TRUE(sharer.Busca(5));
}

TEST(LookupTest, GetNthReturnsTheLinkedElementAtEachPosition) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("elements: " + std::to_string(n));
        ListaEnc list;
        Fill(list, n);
        // Positions are compared by node address, so a different node with an equal key and text
        // would not pass.
        std::vector<node*> nodes = NodesOf(list);
        CoutCapture out;
        for (int pos = 0; pos < n; ++pos) {
            EXPECT_EQ(list.GetNth(pos), nodes[static_cast<std::size_t>(pos)]) << pos;
        }
        // The elements form a ring without the header, so the first element's prev is the last
        // one; with one element it is that element itself.
        EXPECT_EQ(list.GetNth(n - 1), list.head->next->prev) << "the last position is the last";
        EXPECT_EQ(list.GetNth(0), list.GetNth(0)) << "the element stays in the list";
        EXPECT_EQ(out.take(), "") << "nothing is written when the position exists";
        EXPECT_EQ(NodesOf(list), nodes);
    }
}

TEST(LookupTest, GetNthOutsideTheListWritesOnceAndThrows) {
    struct Case {
        char const* name;
        int elements;
        int pos;
    };
    // Valid positions run from 0 to the count minus 1, so with three elements 3 is the first one
    // outside. INT_MAX and INT_MIN cover the ends of the int range.
    Case const cases[] = {
        {"empty list, position 0", 0, 0},       {"position equal to the count", 3, 3},
        {"position past the count", 3, 4},      {"largest position", 3, INT_MAX},
        {"one element, position 1", 1, 1},      {"negative position", 3, -1},
        {"most negative position", 3, INT_MIN}, {"empty list, negative position", 0, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        Fill(list, c.elements);
        std::vector<node*> before = NodesOf(list);
        CoutCapture out;
        EXPECT_THROW(list.GetNth(c.pos), OutOfBoundsException);
        EXPECT_EQ(out.take(), kOutOfBounds);
        EXPECT_EQ(NodesOf(list), before);
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(LookupTest, GetNthOnAnEmptiedListThrows) {
    ListaEnc list;
    Fill(list, 1);
    // Popping the only element leaves a header with no elements, a different state from the
    // never-filled list in the table above.
    delete list.pop();
    CoutCapture out;
    EXPECT_THROW(list.GetNth(0), OutOfBoundsException);
    EXPECT_EQ(out.take(), kOutOfBounds);
}

TEST(LookupTest, OutOfBoundsEscapesAStandardExceptionHandler) {
    ListaEnc list;
    CoutCapture out;
    bool caughtAsOwnType = false;
    try {
        // The inner handler would be chosen first if the type derived from std::exception. If
        // nothing is thrown, the flag stays false and the last check fails.
        try {
            list.GetNth(0);
        } catch (std::exception const&) {
            ADD_FAILURE() << "caught as a standard exception";
        }
    } catch (OutOfBoundsException const&) {
        caughtAsOwnType = true;
    }
    EXPECT_TRUE(caughtAsOwnType);
}

TEST(LookupTest, OutOfBoundsWritesItsMessageOnceForEachNewObject) {
    CoutCapture out;
    OutOfBoundsException first;
    OutOfBoundsException second;
    // Three objects but two messages: default construction writes, copying does not, so copying an
    // exception object adds no further output.
    OutOfBoundsException copied(first);
    static_cast<void>(second);
    static_cast<void>(copied);
    EXPECT_EQ(out.take(), std::string(kOutOfBounds) + kOutOfBounds);
}

}  // namespace
