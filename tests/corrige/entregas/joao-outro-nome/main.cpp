// O programa de teste do João.
#include <iostream>

#include "lista_joao.h"

int main() {
    ListaEnc lista;
    lista.inserir(10, "dez");
    lista.inserir(20, "vinte");
    lista.ExibirLista();
    std::cout << lista.tamanho() << std::endl;
    return 0;
}
