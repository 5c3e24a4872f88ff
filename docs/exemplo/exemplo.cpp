#include <iostream>

#include "listaduplaenc.h"

int main() {
    ListaEnc lista;
    lista.inserir(10, "dez");
    lista.inserir(30, "trinta");
    lista.inserir(20, "vinte");
    lista.ExibirLista();                         // 10 30 20
    lista.ExibirInfo();                          // dez trinta vinte
    std::cout << lista.tamanho() << '\n';        // 3
    std::cout << lista.Busca(30) << '\n';        // 1: achou
    std::cout << lista.GetNth(1)->info << '\n';  // trinta
    node* removido = lista.remover(30);          // desligado, agora é seu
    std::cout << removido->key << '\n';          // 30
    delete removido;
    delete lista.pop();   // o primeiro, 10
    lista.ExibirLista();  // 20
    try {
        lista.GetNth(5);                     // a mensagem sai aqui, ao construir
    } catch (OutOfBoundsException const&) {  // catch (std::exception&) não pega
        std::cout << "fora da lista\n";
    }
}  // o destrutor libera o 20
