// The list's header alone, as a program that uses it includes it.
#include "listaduplaenc.h"

int main() {
    ListaEnc lista;
    lista.inserir(1, "um");
    int sum = 0;
    for (node const& element : lista) {
        sum += element.key;
    }
    return sum + (lista.rbegin() == lista.rend() ? 1 : 0) + lista.tamanho();
}
