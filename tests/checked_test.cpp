// The library built with LISTADUPLAENC_CHECKED: a broken ring stops every
// operation that reads it with a report naming the operation and the broken
// link; a sound list behaves as in the default build.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "aborted.h"
#include "listaduplaenc.h"

namespace {

// Keys 1 to 4; element 2's prev is made to point at element 0.
constexpr char kProblem[] =
    "element 2 \\(key 3\\): prev is element 0 \\(key 1\\), but element 0's next is element 1 "
    "\\(key 2\\)";

// operation is the name the report must contain, which need not be the method that run calls: the
// case calling rend() expects "begin".
struct OperationCase {
    char const* operation;
    std::function<void(ListaEnc&)> run;
};

TEST(CheckedDeathTest, ABrokenRingStopsEveryOperationThatReadsIt) {
    OperationCase const cases[] = {
        {"inserir", [](ListaEnc& l) { l.inserir(5, "5"); }},
        {"tamanho", [](ListaEnc& l) { l.tamanho(); }},
        {"ExibirLista", [](ListaEnc& l) { l.ExibirLista(); }},
        {"ExibirInfo", [](ListaEnc& l) { l.ExibirInfo(); }},
        {"Busca", [](ListaEnc& l) { l.Busca(9); }},
        {"BuscaInfo", [](ListaEnc& l) { l.BuscaInfo("9"); }},
        {"GetNth", [](ListaEnc& l) { l.GetNth(0); }},
        {"pop", [](ListaEnc& l) { delete l.pop(); }},
        {"remover", [](ListaEnc& l) { delete l.remover(3); }},
        {"removerinfo", [](ListaEnc& l) { delete l.removerinfo("3"); }},
        {"operator=", [](ListaEnc& l) { l = ListaEnc(); }},
        {"~ListaEnc", [](ListaEnc& l) { l.~ListaEnc(); }},
        {"begin", [](ListaEnc& l) { static_cast<void>(l.begin()); }},
        {"begin", [](ListaEnc const& l) { static_cast<void>(l.rend()); }},
    };
    for (OperationCase const& c : cases) {
        SCOPED_TRACE(c.operation);
        ListaEnc list;
        // Gives each element its key as text, so the cases that search for "3" or "9" by text
        // match what the key searches do.
        for (int key = 1; key <= 4; ++key) {
            list.inserir(key, std::to_string(key));
        }
        // head is the header node and head->next is element 0, so second is element 1 (key 2) and
        // third is element 2 (key 3), numbered as in the report.
        node* second = list.head->next->next;
        node* third = second->next;
        // Only this one prev is wrong. The next links still form a whole ring, so a check that
        // followed next alone would not notice.
        third->prev = list.head->next;
        // The pattern is anchored at both ends, so the operation must stop with this report and
        // write nothing else to standard error.
        std::string const report = std::string("^listaduplaenc: broken ring before ") +
                                   c.operation + ": " + kProblem + "\n$";
        // The operation runs in a child process, so its abort leaves this process, and the broken
        // ring here, as they were.
        EXPECT_EXIT(c.run(list), Aborted(), report);
        // The link must be mended before list goes out of scope: the destructor is one of the
        // checked operations and would abort the test program itself.
        third->prev = second;
    }
}

TEST(CheckedDeathTest, AnIteratorStoppedAtEitherEndAbortsInsteadOfWalkingOn) {
    struct MisuseCase {
        char const* name;
        std::function<void(ListaEnc&)> run;
        char const* report;
    };
    // On three elements, three steps from begin() reach end() and one more is the misuse; likewise
    // the fourth step from rbegin() is the first one past rend().
    MisuseCase const cases[] = {
        {"++ on end()", [](ListaEnc& l) { ++l.end(); }, "stepped past end\\(\\)"},
        {"++ past the last", [](ListaEnc& l) { std::next(l.begin(), 3)++; },
         "stepped past end\\(\\)"},
        {"-- on begin()", [](ListaEnc& l) { --l.begin(); }, "stepped before begin\\(\\)"},
        {"++ on rbegin() past the first",
         [](ListaEnc& l) { static_cast<void>(std::next(l.rbegin(), 4)); },
         "stepped before begin\\(\\)"},
        {"* on end()", [](ListaEnc& l) { static_cast<void>(*l.end()); },
         "end\\(\\) or a default iterator was read"},
        {"* on a default iterator", [](ListaEnc&) { static_cast<void>(*ListaEnc::iterator()); },
         "end\\(\\) or a default iterator was read"},
        {"++ on a default iterator", [](ListaEnc&) { ++ListaEnc::const_iterator(); },
         "stepped past end\\(\\)"},
        {"-- on a default iterator", [](ListaEnc&) { --ListaEnc::iterator(); },
         "stepped before begin\\(\\)"},
        {"-- on end() of a never-filled list", [](ListaEnc&) { --ListaEnc().end(); },
         "stepped before begin\\(\\)"},
    };
    for (MisuseCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        for (int key = 1; key <= 3; ++key) {
            list.inserir(key, std::to_string(key));
        }
        EXPECT_EXIT(c.run(list), Aborted(),
                    std::string("^listaduplaenc: iterator ") + c.report + "\n$");
    }
}

TEST(CheckedTest, ASoundListWorksAsUsual) {
    ListaEnc list;
    for (int key : {10, 30, 20, 13, 53, 20}) {
        EXPECT_EQ(list.inserir(key, "t"), 0);
    }
    EXPECT_EQ(list.tamanho(), 6);
    EXPECT_TRUE(list.Busca(53));
    EXPECT_TRUE(list.BuscaInfo("t"));
    // Index 5 is the last of six elements, the second one with key 20.
    EXPECT_EQ(list.GetNth(5)->key, 20);
    delete list.remover(30);
    // Every text is "t", so the search matches at once. After 30 is gone the list is 10 20 13 53
    // 20; this call and pop take the front two and leave 13 53 20.
    delete list.removerinfo("t");
    delete list.pop();
    EXPECT_EQ(list.tamanho(), 3);
    ListaEnc copy(list);
    // copy shared the header of list until here. Assigning a never-filled list only points copy
    // elsewhere, so list must still count 3.
    copy = ListaEnc();
    EXPECT_EQ(list.tamanho(), 3);
    // Walks that stay between begin() and end() run as usual.
    std::vector<int> forward;
    std::vector<int> backward;
    for (node const& e : list) {
        forward.push_back(e.key);
    }
    // Stopping exactly at rend() matters in this build, where one step more aborts.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        backward.push_back(it->key);
    }
    EXPECT_EQ(forward, (std::vector<int>{13, 53, 20}));
    EXPECT_EQ(backward, (std::vector<int>{20, 53, 13}));
}

}  // namespace
