// Another file of the program of global_names_test.cpp, which does not include
// the list's header: a `node` of its own at the global scope, with
// out-of-line members named as the library's. Were the library's classes
// global, the linker would take one's members for the other's.
struct node {
    node();
    ~node();
    void display() const;
    int valor;
    node* prox;
};

namespace {
bool displayed = false;
}  // namespace

node::node() : valor(42), prox(this) {}

node::~node() {
    prox = nullptr;
}

void node::display() const {
    displayed = prox == this;
}

int OwnNodeValue() {
    node const own;
    return own.valor;
}

bool OwnNodeMembersRan() {
    node const own;
    own.display();
    return displayed;
}
