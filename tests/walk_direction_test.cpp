// The walks that follow `next`: finding the last element in inserir and pop,
// and counting in tamanho. On a sound ring a walk along `prev` gives the same
// answers, so these tests set every `prev` wrong on purpose: each element's
// prev points two places back, which makes the ring along prev shorter than
// the one along next. The fixture puts the links right again before the list
// goes.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

using Keys = std::vector<int>;

class WrongPrevTest : public testing::Test {
protected:
    void SetUp() override {
#ifdef LISTADUPLAENC_TESTS_CHECKED_LIBRARY
        GTEST_SKIP() << "the checked library stops at a broken ring";
#endif
        AppendKeys(list_, {1, 2, 3, 4});
        nodes_ = NodesOf(list_);
        std::size_t const n = nodes_.size();
        for (std::size_t i = 0; i < n; ++i) {
            nodes_[i]->prev = nodes_[(i + n - 2) % n];
        }
    }

    void TearDown() override {
        std::vector<node*> const nodes = NodesOf(list_);
        std::size_t const n = nodes.size();
        for (std::size_t i = 0; i < n; ++i) {
            nodes[i]->prev = nodes[(i + n - 1) % n];
        }
    }

    ListaEnc list_;
    std::vector<node*> nodes_;  // from the first element along next
};

TEST_F(WrongPrevTest, TamanhoCountsAlongNext) {
    EXPECT_EQ(list_.tamanho(), 4);
}

TEST_F(WrongPrevTest, InserirAppendsAfterTheLastElementAlongNext) {
    list_.inserir(5, "5");
    EXPECT_EQ(KeysOf(list_), Keys({1, 2, 3, 4, 5}));
    node* added = nodes_[3]->next;
    EXPECT_EQ(added->key, 5);
    EXPECT_EQ(added->prev, nodes_[3]);
    EXPECT_EQ(added->next, nodes_[0]);
    EXPECT_EQ(nodes_[0]->prev, added);
}

TEST_F(WrongPrevTest, PopRelinksTheLastElementAlongNext) {
    node* popped = list_.pop();
    EXPECT_EQ(popped, nodes_[0]);
    EXPECT_EQ(KeysOf(list_), Keys({2, 3, 4}));
    EXPECT_EQ(nodes_[3]->next, nodes_[1]) << "the last element along next now leads to the second";
    EXPECT_EQ(nodes_[1]->prev, nodes_[3]);
    delete popped;
}

}  // namespace
