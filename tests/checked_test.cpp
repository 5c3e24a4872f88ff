// The library built with LISTADUPLAENC_CHECKED: a broken ring stops every
// operation that reads it with a report naming the operation and the broken
// link; a sound list behaves as in the default build.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "listaduplaenc.h"

namespace {

// Keys 1 to 4; element 2's prev is made to point at element 0, so that the
// walk along next finds element 1's next not pointing back at it.
constexpr char kProblem[] =
    "element 1 \\(key 2\\): next \\(key 3\\) has a prev that is not this element";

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
        {"pop", [](ListaEnc& l) { l.pop(); }},
        {"remover", [](ListaEnc& l) { l.remover(3); }},
        {"removerinfo", [](ListaEnc& l) { l.removerinfo("3"); }},
        {"operator=", [](ListaEnc& l) { l = ListaEnc(); }},
        {"~ListaEnc", [](ListaEnc& l) { l.~ListaEnc(); }},
    };
    for (OperationCase const& c : cases) {
        SCOPED_TRACE(c.operation);
        ListaEnc list;
        for (int key = 1; key <= 4; ++key) {
            list.inserir(key, std::to_string(key));
        }
        node* second = list.head->next->next;
        node* third = second->next;
        third->prev = list.head->next;
        std::string const report = std::string("^listaduplaenc: broken ring before ") +
                                   c.operation + ": " + kProblem + "\n$";
        EXPECT_EXIT(c.run(list), testing::KilledBySignal(SIGABRT), report);
        third->prev = second;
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
    EXPECT_EQ(list.GetNth(5)->key, 20);
    delete list.remover(30);
    delete list.removerinfo("t");
    delete list.pop();
    EXPECT_EQ(list.tamanho(), 3);
    ListaEnc copy(list);
    copy = ListaEnc();
    EXPECT_EQ(list.tamanho(), 3);
}

}  // namespace
