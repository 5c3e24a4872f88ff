// Every header of the library, as a program that draws its list in SVG and
// follows its operations includes them, with the C++ it would write itself.
#include <sstream>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "listaduplaenc_svg.h"
#include "listaduplaenc_trace.h"
#include "listaduplaenc_version.h"

int main() {
    ListaEnc lista;
    lista.inserir(1, "um");
    std::ostringstream picture;
    listaduplaenc::writeSvg(picture, lista);
    node* first = lista.GetNth(0);
    return first->key + static_cast<int>(picture.str().size());
}
