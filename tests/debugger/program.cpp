// The program the debugger tests stop in: a ListaEnc of four elements, one
// never filled, and a ring of a struct of one's own, all sound when it stops
// in pause(); the tests break links from the debugger.
#include "listaduplaenc.h"

namespace {

struct No {
    int valor;
    No* prox;
    No* ant;
};

// Where the debugger stops: nothing the compiler may fold away.
[[gnu::noinline]] void pause() {
    asm volatile("" ::: "memory");
}

}  // namespace

int main() {
    listaduplaenc::ListaEnc vazia;
    listaduplaenc::ListaEnc lista;
    lista.inserir(5, "cinco");
    lista.inserir(10, "dez");
    lista.inserir(20, "vinte \"aspas\"");
    lista.inserir(30, "trinta");

    No nos[3] = {{10, nullptr, nullptr}, {20, nullptr, nullptr}, {30, nullptr, nullptr}};
    for (int i = 0; i < 3; ++i) {
        nos[i].prox = &nos[(i + 1) % 3];
        nos[i].ant = &nos[(i + 2) % 3];
    }
    No* inicio = &nos[0];

    pause();
    return vazia.tamanho() + lista.tamanho() + inicio->valor == 0 ? 1 : 0;
}
