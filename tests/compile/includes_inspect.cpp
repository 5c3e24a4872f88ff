// The inspection's header alone, as a program that draws its list includes it.
#include <sstream>

#include "listaduplaenc_inspect.h"

int main() {
    ListaEnc lista;
    lista.inserir(1, "um");
    std::ostringstream picture;
    listaduplaenc::writeDot(picture, lista);
    int sum = 0;
    for (node& element : lista) {
        sum += element.key;
    }
    return sum + static_cast<int>(listaduplaenc::ringProblem(lista).size()) +
           (lista.crbegin() == lista.crend() ? 1 : 0);
}
