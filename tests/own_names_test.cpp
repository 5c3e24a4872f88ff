// A program with its own global `node` and `ListaEnc`, as a student's own list
// has: with LISTADUPLAENC_NO_GLOBAL_NAMES it includes the library beside them,
// and the two `node` classes, constructors included, stay apart when linked.
#define LISTADUPLAENC_NO_GLOBAL_NAMES
#include <gtest/gtest.h>

#include <string>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

// The program's own classes, with out-of-line members of the same names as
// the library's: were the library's global, the linker or the loader would
// bind one to the other's.
class node {
public:
    node();
    int valor;
    node* prox;
};

node::node() : valor(42), prox(nullptr) {}

class ListaEnc {
public:
    int tamanho() const;
};

int ListaEnc::tamanho() const {
    return -1;
}

namespace {

TEST(OwnNamesTest, TheProgramsClassesAndTheLibrarysStayApart) {
    node own;
    EXPECT_EQ(own.valor, 42) << "the program's own constructor ran";
    EXPECT_EQ(ListaEnc().tamanho(), -1);

    listaduplaenc::node element;
    EXPECT_EQ(element.key, 0) << "the library's constructor ran";
    EXPECT_EQ(element.next, nullptr);

    listaduplaenc::ListaEnc list;
    list.inserir(1, "um");
    list.inserir(2, "dois");
    EXPECT_EQ(list.tamanho(), 2);
    EXPECT_EQ(listaduplaenc::ringProblem(list), "");
    EXPECT_THROW(static_cast<void>(list.GetNth(5)), listaduplaenc::OutOfBoundsException);
}

}  // namespace
