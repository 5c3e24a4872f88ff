// The demonstration: a fixed script over one list, written as a transcript to
// standard output. Takes no arguments, reads nothing, exits with status 0.
#include <iostream>

#include "listaduplaenc.h"

namespace {

void reportSize(ListaEnc const& lista) {
    std::cout << ">>Tamanho da lista e' :" << lista.tamanho() << std::endl;
}

// The last element is the first element's `prev`; both keys are read straight
// from the links.
void reportEnds(ListaEnc const& lista) {
    node* first = lista.head->next;
    std::cout << "O ultimo no e: " << first->prev->key << std::endl;
    std::cout << "O primeiro no e: " << first->key << std::endl;
}

}  // namespace

int main() {
    ListaEnc lista;

    for (int key : {10, 30, 20, 13, 53, 20}) {
        std::cout << ">>inserindo " << key << "..." << std::endl;
        lista.inserir(key, " ");
    }

    std::cout << ">>Exibicao da lista" << std::endl;
    lista.ExibirLista();

    // The neighbour check walks three `prev` links back from the first
    // element: to the last, to the one before it, and to the one before that.
    node* beforeLast = lista.head->next->prev->prev;
    std::cout << " O valor anterior a " << beforeLast->key << " e: ";
    std::cout << " " << beforeLast->prev->key << std::endl;
    if (beforeLast->prev->key == 13) {
        std::cout << "...Correto!" << std::endl;
    }

    reportEnds(lista);
    reportSize(lista);

    std::cout << ">>removendo 30..." << std::endl;
    delete lista.remover(30);
    reportSize(lista);
    reportEnds(lista);
    std::cout << ">>Nova exibicao da lista" << std::endl;
    lista.ExibirLista();

    std::cout << ">>removendo 10..." << std::endl;
    delete lista.remover(10);
    std::cout << ">>Nova exibicao da lista" << std::endl;
    lista.ExibirLista();
    reportEnds(lista);

    std::cout << ">>Remove o primeiro elemento da lista" << std::endl;
    node* removed = lista.pop();
    std::cout << ">>a chave removida foi: " << removed->key << std::endl;
    delete removed;

    std::cout << "\n>>Nova exibicao da lista" << std::endl;
    lista.ExibirLista();

    std::cout << ">> Saindo corretamente... ctrl+c para terminar" << std::endl;
    return 0;
}
