// The program the debugger tests stop in: a ListaEnc of four elements, one
// never filled, a ring of a struct of one's own, and an array of a struct
// whose links it inherits, all sound when it stops in pause(); the tests
// break links from the debugger. With an argument N, also a ListaEnc of N
// elements, `grande` (the debugger's speed is measured on it).
#include <cstdlib>
#include <string>

#include "listaduplaenc.h"

namespace {

struct No {
    int valor;
    No* prox;
    No* ant;
};

// Links in a base, the data in the struct that derives from it.
struct Elo {
    Elo* seg;
    Elo* anterior;
};

struct Pessoa : Elo {
    std::string nome;
};

// Where the debugger stops: nothing the compiler may fold away.
[[gnu::noinline]] void pause() {
    asm volatile("" ::: "memory");
}

}  // namespace

int main(int argc, char** argv) {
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

    Pessoa p[3];
    char const* nomes[3] = {"ana", "bia", "caio"};
    for (int i = 0; i < 3; ++i) {
        p[i].nome = nomes[i];
        p[i].seg = &p[(i + 1) % 3];
        p[i].anterior = &p[(i + 2) % 3];
    }

    // Linked here, element by element after the last, as inserir links
    // them (inserir itself walks to the last element every time).
    listaduplaenc::ListaEnc grande;
    long const size = argc > 1 ? std::atol(argv[1]) : 0;
    if (size > 0) {
        grande.inserir(0, "0");
        listaduplaenc::node* first = grande.head->next;
        for (long k = 1; k < size; ++k) {
            auto* added = new listaduplaenc::node();
            added->key = static_cast<int>(k);
            added->info = std::to_string(k);
            listaduplaenc::node* last = first->prev;
            added->prev = last;
            added->next = first;
            last->next = added;
            first->prev = added;
        }
    }

    pause();
    return vazia.tamanho() + lista.tamanho() + grande.tamanho() + inicio->valor == 0 &&
                   p[0].nome.empty()
               ? 1
               : 0;
}
