// Functions as students write them, right and wrong, on a ring of their own
// and on a ListaEnc: the debugger tests follow them line by line with
// passos. The first argument picks the one that runs (each on a ring of its
// own, built here), so that a fault in one leaves the others alone.
#include <cstring>
// clang-format off
#include "listaduplaenc.h"

struct No {
    int valor;
    No* prox;
    No* ant;
};

// A ring of n elements, 10, 20, 30...
No* anel(int n) {
    No* inicio = nullptr;
    for (int i = 0; i < n; ++i) {
        No* novo = new No{10 * (i + 1), nullptr, nullptr};
        if (inicio == nullptr) {
            novo->prox = novo;
            novo->ant = novo;
            inicio = novo;
        } else {
            novo->prox = inicio;
            novo->ant = inicio->ant;
            inicio->ant->prox = novo;
            inicio->ant = novo;
        }
    }
    return inicio;
}

void remove_certo(No* inicio, int valor) {
    No* p = inicio;
    while (p->valor != valor)
        p = p->prox;
    p->ant->prox = p->prox;
    p->prox->ant = p->ant;
    delete p;
}

void remove_sem_ant(No* inicio, int valor) {
    No* p = inicio;
    while (p->valor != valor)
        p = p->prox;
    p->ant->prox = p->prox;
    delete p;
}

void remove_apaga_antes(No* inicio, int valor) {
    No* p = inicio;
    while (p->valor != valor)
        p = p->prox;
    delete p;
    p->ant->prox = p->prox;
    p->prox->ant = p->ant;
}

void insere_fim(No*& inicio, int valor) {
    No* novo = new No();
    novo->valor = valor;
    if (inicio == nullptr) {
        novo->prox = novo;
        novo->ant = novo;
        inicio = novo;
        return;
    }
    No* ultimo = inicio->ant;
    novo->prox = inicio;
    novo->ant = ultimo;
    ultimo->prox = novo;
    inicio->ant = novo;
}

int conta(No* inicio) {
    int n = 0;
    No* p = inicio;
    do {
        ++n;
        p = p->prox;
    } while (p != inicio);
    return n;
}

void remove_segundo(listaduplaenc::ListaEnc& lista) {
    listaduplaenc::node* p = lista.head->next->next;
    p->prev->next = p->next;
    p->next->prev = p->prev;
    delete p;
}

void remove_primeiro_lista(listaduplaenc::ListaEnc& lista) {
    listaduplaenc::node* p = lista.head->next;
    p->prev->next = p->next;
    p->next->prev = p->prev;
    lista.head->next = p->next;
    delete p;
}

// Counts recursively with a linear list's base case: in a ring no prox is
// null, and the recursion never ends.
int conta_rec(No* p) {
    if (p == nullptr)
        return 0;
    return 1 + conta_rec(p->prox);
}

int main(int argc, char** argv) {
    char const* qual = argc > 1 ? argv[1] : "";
    No* inicio = anel(4);
    if (std::strcmp(qual, "certo") == 0)
        remove_certo(inicio, 20);
    else if (std::strcmp(qual, "sem_ant") == 0)
        remove_sem_ant(inicio, 20);
    else if (std::strcmp(qual, "apaga_antes") == 0)
        remove_apaga_antes(inicio, 20);
    else if (std::strcmp(qual, "insere") == 0)
        insere_fim(inicio, 50);
    else if (std::strcmp(qual, "conta") == 0)
        return conta(inicio) == 4 ? 0 : 1;
    else if (std::strcmp(qual, "recursiva") == 0)
        return conta_rec(inicio) == 4 ? 0 : 1;
    else if (std::strcmp(qual, "lista") == 0 || std::strcmp(qual, "lista_primeiro") == 0) {
        listaduplaenc::ListaEnc lista;
        lista.inserir(5, "cinco");
        lista.inserir(10, "dez");
        lista.inserir(20, "vinte");
        if (qual[5] == '\0')
            remove_segundo(lista);
        else
            remove_primeiro_lista(lista);
        return lista.tamanho() == 2 ? 0 : 1;
    }
    return 0;
}
