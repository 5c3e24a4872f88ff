// The student's pointer statements against the engine: what each one does to
// the real nodes and prints, the refusals (null and freed memory, a second
// delete, syntax, names, types) that change nothing, the verdict on a link to
// a deleted node, and the leaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer.h"
#include "ring_check.h"

namespace {

// With the drawing off, a step's out holds just what the line itself printed, so the tests below
// can compare it whole instead of searching in it.
explorer::Options plain() {
    explorer::Options options;
    options.draw = false;
    return options;
}

// A session holding the ring 10 20 30 (e1 e2 e3), its lines numbered from 1.
struct Ring3 {
    explicit Ring3(explorer::Options options = plain()) : session(options) {
        for (char const* line : {"inserir 10 dez", "inserir 20 vinte", "inserir 30 trinta"}) {
            EXPECT_TRUE(session.run(line, ++lines).ok) << line;
        }
    }
    // Advances the counter before the call, so the number given is the one the session quotes in
    // errors and remembers for a delete. Each call uses up a number, a refused line or a mere look
    // at a variable included.
    explorer::Step run(std::string const& line) { return session.run(line, ++lines); }
    // Runs lines that must all be taken; the last one's step.
    explorer::Step runAll(std::vector<std::string> const& all) {
        // Stays a default Step when the list of lines is empty, as it is for the refusal cases
        // that need no preparation.
        explorer::Step step;
        for (std::string const& line : all) {
            step = run(line);
            // EXPECT again, since a function that returns a Step cannot use ASSERT. A refused line
            // is therefore reported and the lines after it still run.
            EXPECT_TRUE(step.ok) << line << ": " << step.err;
        }
        return step;
    }
    // Asks through an ordinary command, so it also advances the line count: a test that expects a
    // certain number in a later message has to count its calls to this.
    std::string verdict() { return run("verificar").out; }

    // Holds the list, the variables and the deletion records from one line to the next. The tests
    // build a new Ring3 for each case so that no declaration or broken link carries over.
    explorer::Session session;
    int lines = 0;
};

// Copies the keys in the order the list's own iteration gives them, so both the order of the
// elements and a key overwritten by a statement show up in one comparison.
std::vector<int> keysOf(ListaEnc const& list) {
    std::vector<int> keys;
    for (node const& e : list) {
        keys.push_back(e.key);
    }
    return keys;
}

// Checks three things after the last line of a case: the text it printed, the keys in order, and
// that the links still form a sound ring. The last one matters for the removals and insertions
// written link by link, where a forgotten prev or next is the typical slip.
TEST(StatementTest, EachStatementDoesToTheNodesWhatItsCppDoes) {
    struct Case {
        std::vector<std::string> lines;  // all taken
        // Output of earlier lines is not compared; a case that cares about a line's text puts that
        // line last.
        std::string out;                 // what the last one printed
        std::vector<int> keys;           // the ring after them (sound)
    };
    // The last element links straight to the first, with the header outside that circle:
    // lista.head->next->prev->next->next goes e1, e3, e1, e2. GetNth counts from 0, so GetNth(1)
    // is e2. In the escapes case, \x41 and \101 are hexadecimal and octal for 65, the letter A,
    // hence the two A's at the end. remover(99) finds nothing, and deleting its result is accepted
    // just as delete nullptr is.
    Case const cases[] = {
        // Names and chains of links, as a bare expression shows them.
        {{"e2"}, "e2\n", {10, 20, 30}},
        {{"lista.head->next"}, "e1\n", {10, 20, 30}},
        {{"lista.head->next->prev->next->next"}, "e2\n", {10, 20, 30}},
        {{"node* p = e3", "p->next->key"}, "10\n", {10, 20, 30}},
        {{"node *p = e1;", "p->info"}, "dez\n", {10, 20, 30}},
        {{"auto p = e1->prev;", "p"}, "e3\n", {10, 20, 30}},
        {{"auto* p = NULL;", "p"}, "nulo\n", {10, 20, 30}},
        {{"node* p = 0;", "p = lista.head;", "p"}, "cabeça\n", {10, 20, 30}},
        {{"e1->key = -5;  // a comment", "e1->key"}, "-5\n", {-5, 20, 30}},
        {{"e2->info = \"a\\tb\\\"c\\x41\\101\"", "e2->info"}, "a\tb\"cAA\n", {10, 20, 30}},
        // The list's operations in C++ form print what they print, and a bare
        // call its value.
        {{"lista.Busca(30);"}, "1\n", {10, 20, 30}},
        {{"lista.BuscaInfo(\"quarenta\")"}, "0\n", {10, 20, 30}},
        {{"lista.GetNth(1);"}, "e2\n", {10, 20, 30}},
        {{"lista.GetNth(2)->info"}, "trinta\n", {10, 20, 30}},
        {{"lista.tamanho()"}, "3\n", {10, 20, 30}},
        {{"lista.isEmpty()"}, "0\n", {10, 20, 30}},
        {{"lista.ExibirLista();"}, "10 20 30 \n", {10, 20, 30}},
        {{"lista.ExibirInfo();"}, "dez vinte trinta \n", {10, 20, 30}},
        {{"lista.inserir(40, \"quarenta\");", "e4->info"}, "quarenta\n", {10, 20, 30, 40}},
        {{"node* r = lista.remover(20);", "r->key"}, "20\n", {10, 30}},
        {{"node* r = lista.pop();", "delete r;", "lista.tamanho()"}, "2\n", {20, 30}},
        {{"delete lista.pop();"}, "", {20, 30}},
        {{"delete lista.removerinfo(\"trinta\");"}, "", {10, 20}},
        {{"delete lista.remover(99);"}, "", {10, 20, 30}},
        {{"delete nullptr;"}, "", {10, 20, 30}},
        // A removal from the middle, written by hand, delete last.
        {{"node* p = e2;", "p->prev->next = p->next;", "p->next->prev = p->prev;", "delete p;",
          "p = nullptr;", "lista.ExibirLista();"},
         "10 30 \n",
         {10, 30}},
        // An element made by hand, linked in at the end.
        {{"node* novo = new node;", "novo->key = 40;", "novo->info = \"quarenta\";",
          "novo->next = lista.head->next;", "novo->prev = e3;", "e3->next = novo;",
          "e1->prev = novo;", "lista.tamanho()"},
         "4\n",
         {10, 20, 30, 40}},
        {{"node* n = new node();", "n->key"}, "0\n", {10, 20, 30}},
        // Statements and commands mix.
        {{"node* p = e1;", "remover 10", "p->key"}, "10\n", {20, 30}},
        {{"node* pop = e1;", "pop->key", "pop"}, "10\n", {20, 30}},  // a command stays one
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // A new ring for each case, because the statements relink, delete and rename freely and
        // the expected keys start from 10 20 30.
        Ring3 ring;
        explorer::Step const last = ring.runAll(c.lines);
        EXPECT_EQ(last.out, c.out);
        EXPECT_EQ(last.err, "");
        EXPECT_EQ(keysOf(ring.session.list()), c.keys);
        EXPECT_TRUE(RingIsSound(ring.session.list()));
    }
}

// Each case breaks one rule and must be refused with an exact message. The state is sampled before
// and after the refused line, so a statement that did half its work before being refused fails the
// test too.
TEST(StatementTest, ARefusedStatementSaysWhyWithItsColumnAndChangesNothing) {
    struct Case {
        std::vector<std::string> before;  // all taken
        std::string line;                 // refused, as line 7
        std::string message;              // after "exploraduplaenc: linha 7: "
    };
    // Shared ending of the null cases. It starts with a blank because it is joined to the text of
    // the access, and has no newline, which the comparison adds.
    std::string const segfault =
        " faria um programa terminar aqui com uma falha de segmentação (segmentation fault)";
    Case const cases[] = {
        // Through null.
        {{"node* p = nullptr;"}, "p->next", "p->next: p é nulo; ler p->next" + segfault},
        {{"node* p = nullptr;"}, "p->next = e1;", "p->next: p é nulo; escrever p->next" + segfault},
        {{"node* n = new node;"},
         "n->next->prev = e1",
         "n->next->prev: n->next é nulo; escrever n->next->prev" + segfault},
        // Through a deleted node, and deleting it again.
        {{"node* p = e2;", "delete p;"},
         "p->prev->next = p->next;",
         "p->prev: p aponta para e2 (apagado na linha 5: delete p); ler p->prev é usar memória "
         "liberada (use after free)"},
        {{"node* p = e2;", "delete p;"},
         "p->key = 3",
         "p->key: p aponta para e2 (apagado na linha 5: delete p); escrever em p->key é usar "
         "memória liberada (use after free)"},
        {{"node* p = e2;", "delete p;"},
         "e2->info",
         "e2->info: e2 (apagado na linha 5: delete p); ler e2->info é usar "
         "memória liberada (use after free)"},
        {{"node* p = e2;", "delete p;"},
         "delete e2;",
         "delete e2: e2 (apagado na linha 5: delete p); apagá-lo de novo é "
         "liberar duas vezes a mesma memória (double free)"},
        {{},
         "delete lista.head;",
         "delete lista.head: lista.head é o nó cabeça da lista, que o destrutor da lista apaga; "
         "apagá-lo aqui seria apagá-lo duas vezes"},
        {{"node* p = e2;", "delete p;"},
         "ligar e2 next 0",
         "ligar: e2 (apagado na linha 5: delete p): mudar um link dele é usar memória liberada"},
        // Syntax, with the column.
        {{}, "node* = e1;", "erro de sintaxe na coluna 7: esperava o nome da variável, não '='"},
        {{},
         "node* p;",
         "erro de sintaxe na coluna 8: esperava '=' e o valor de p (um ponteiro sem valor aponta "
         "para qualquer lugar), não ';'"},
        {{},
         "node p = e1;",
         "erro de sintaxe na coluna 6: node p seria um nó inteiro, não um ponteiro: escreva "
         "node* p"},
        {{},
         "e1->next = ;",
         "erro de sintaxe na coluna 12: esperava uma expressão (um nome, lista.head, nullptr, new "
         "node, um número ou um texto), não ';'"},
        {{},
         "e1-> = e2",
         "erro de sintaxe na coluna 6: esperava um campo (next, prev, key ou "
         "info) depois de '->', não '='"},
        {{},
         "e1->next = e2 e3",
         "erro de sintaxe na coluna 15: esperava ';' ou o fim da linha, não 'e3'"},
        {{},
         "e1->info = \"sem fim",
         "erro de sintaxe na coluna 12: o texto que começa aqui não "
         "fecha as aspas"},
        {{}, "e1->info = \"a\\qb\"", "erro de sintaxe na coluna 14: escape desconhecido: \\q"},
        {{}, "e1->key = 3 @", "erro de sintaxe na coluna 13: caractere inesperado: '@'"},
        {{}, "ação = e1;", "erro de sintaxe na coluna 2: caractere inesperado: 'ç'"},
        {{},
         "lista.GetNth(1, 2",
         "erro de sintaxe na coluna 18: esperava ',' ou ')', não o fim da linha"},
        // Names, links and members that do not exist.
        {{}, "q = e1;", "'q' não foi declarada (coluna 1): declare-a com node* q = ...;"},
        {{},
         "e1->next = q",
         "'q' não foi declarada (coluna 12): declare-a com node* q = ...; os elementos se chamam "
         "e1, e2..."},
        {{}, "e9->key", "'e9' não é o nome de um elemento (coluna 1): há e1 a e3"},
        {{}, "e1->nxt = e2", "e1->nxt: node não tem o campo 'nxt' (tem next, prev, key e info)"},
        {{},
         "lista.busca(30)",
         "lista.busca(30): ListaEnc não tem a operação 'busca' (quis dizer "
         "Busca?)"},
        {{},
         "lista.tail",
         "lista.tail: ListaEnc não tem o membro 'tail' (lista.head, ou uma "
         "operação: lista.tail(...))"},
        {{}, "e1.next", "e1.next: e1 é um ponteiro (node*): escreva e1->next"},
        {{"node* p = e1;"},
         "node* p = e2;",
         "p já foi declarada (coluna 7): para que aponte para outro nó, escreva p = ...;"},
        {{},
         "node* e4 = e1;",
         "'e4' é o nome de um elemento (coluna 7): escolha outro nome para a variável"},
        {{},
         "e1 = e2;",
         "e1 = e2: e1 é o nome de um elemento, não uma variável: para guardar um ponteiro, "
         "declare node* p = ...;"},
        {{},
         "lista.head = e1;",
         "lista.head = e1: lista.head é o nó cabeça, que a lista guarda: mude os links dele "
         "(lista.head->next = ...;), não ele"},
        // Types that do not fit.
        {{}, "e1->key = e2", "e1->key = e2: tipos diferentes: e1->key é int, e e2 é node*"},
        {{}, "e1->next = 5", "e1->next = 5: tipos diferentes: e1->next é node*, e 5 é int"},
        {{}, "e1->info = 5", "e1->info = 5: tipos diferentes: e1->info é std::string, e 5 é int"},
        {{},
         "node* p = lista.tamanho();",
         "node* p = lista.tamanho(): tipos diferentes: p é node*, e lista.tamanho() é int"},
        {{},
         "e1->key = lista.pop();",
         "e1->key = lista.pop(): tipos diferentes: e1->key é int, e lista.pop() é node*"},
        {{},
         "e1->key = 2147483648",
         "e1->key = 2147483648: 2147483648 não cabe num int (de -2147483648 a 2147483647)"},
        {{},
         "lista.remover(\"dez\")",
         "lista.remover(\"dez\"): tipos diferentes: o argumento 1 de remover é int, e \"dez\" é "
         "std::string"},
        {{}, "lista.inserir(1)", "lista.inserir(1): inserir recebe 2 argumentos, não 1"},
        {{}, "delete e1->key", "delete e1->key: delete pede um ponteiro, e e1->key é int"},
        // Calls where C++ would throw, or the list would change under a chain.
        {{},
         "lista.GetNth(5)",
         "lista.GetNth(5): não há elemento na posição 5, e GetNth lançou OutOfBoundsException; "
         "sem um catch, um programa terminaria aqui"},
        {{},
         "lista.pop()->key",
         "lista.pop(): pop muda a lista: escreva a chamada sozinha, "
         "depois de =, ou depois de delete"},
        {{}, "e1->next = new node->next", "new node: new node só aparece sozinho depois de ="},
        // The list's operations refuse a broken ring.
        {{"node* p = e2;", "delete p;"},
         "lista.tamanho()",
         "lista.tamanho() recusado, o anel está quebrado: elemento 0 (e1, chave 10): o next é e2 "
         "(apagado na linha 5: delete p): aponta para memória liberada"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        Ring3 ring;
        ring.runAll(c.before);
        // Taken before the refused line, not assumed to be "anel correto": the cases that delete
        // e2 start from a ring that is already broken.
        std::string const verdict = ring.verdict();
        std::size_t const held = ring.session.elementsHeld();
        // What p and the second element look like before. Where p is not declared, asking for it
        // is itself refused, and the same must hold afterwards, which catches a refused
        // declaration that left p behind. Only out is kept, because err quotes a line number that
        // differs between the two samples. The two calls may run in either order; both just read,
        // so the text is the same.
        std::string const shown = ring.run("p").out + ring.run("lista.head->next->next").out;
        // The preparation and the samples above use a varying count of numbers: with two lines
        // before, eight are already gone. Resetting to 6 makes the refused line number 7 in every
        // case.
        ring.lines = 6;
        explorer::Step const refused = ring.run(c.line);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.err, "exploraduplaenc: linha 7: " + c.message + "\n");
        // Nothing changed: the ring, its verdict, the nodes held, the variables.
        EXPECT_EQ(ring.verdict(), verdict);
        // Catches a node made or released by a statement that was then refused.
        EXPECT_EQ(ring.session.elementsHeld(), held);
        // The verdict alone would miss a pop that happened before the refusal, since the smaller
        // ring is still sound. This chain would not: it shows e2 now, and would show e3 once e1
        // was gone.
        EXPECT_EQ(ring.run("p").out + ring.run("lista.head->next->next").out, shown);
    }
}

// Follows a deleted node through its two stages: while a link or a variable still points at it,
// the session keeps it and can name it in the verdict; once nothing does, it is released and just
// its name and the line of its deletion are remembered.
TEST(StatementTest, ALinkToADeletedNodeIsNamedAsFreedMemoryAndTheNodeKeptWhileReached) {
    // The removal that forgets p->next->prev = p->prev; and then deletes p.
    Ring3 ring;
    ring.runAll({"node* p = e2;", "p->prev->next = p->next;", "delete p;"});
    EXPECT_EQ(ring.verdict(),
              "elemento 1 (e3, chave 30): o prev é e2 (apagado na linha 6: delete p): aponta para "
              "memória liberada\n");
    EXPECT_EQ(ring.session.elementsHeld(), 3U);  // e2 is reached by e3's prev and by p
    // The missing link written, the variable let go: nothing reaches e2, and
    // it is released for good; its name says what became of it.
    ring.runAll({"e3->prev = e1;", "p = nullptr;"});
    EXPECT_EQ(ring.verdict(), "anel correto\n");
    // e1 and e3 remain. Both steps were needed: either e3's prev or p alone would have kept e2
    // held.
    EXPECT_EQ(ring.session.elementsHeld(), 2U);
    explorer::Step const gone = ring.run("e2");
    EXPECT_EQ(gone.err,
              "exploraduplaenc: linha 11: e2 foi apagado na linha 6 (delete p), e "
              "nada mais aponta para ele\n");
    // The header node's next at a deleted node.
    Ring3 first;
    // The delete is accepted even though it leaves the header's next dangling. The broken ring is
    // a matter for the verdict, not a reason to refuse the statement.
    first.runAll({"delete lista.head->next;"});
    EXPECT_EQ(first.verdict(),
              "o next da cabeça é e1 (apagado na linha 4: delete "
              "lista.head->next): aponta para memória liberada\n");
}

// The report belongs to the line that dropped the last way to a node, and it comes after whatever
// that line printed, as in "e2" followed by the leak for a bare lista.remover(20).
TEST(StatementTest, ANodeLeftUnreachedAndNotDeletedIsALeakAtThatStep) {
    struct Case {
        std::vector<std::string> lines;
        std::string leak;  // the last line's report
    };
    // Singular ending, shared by the cases that lose one node; limpar loses three and has its own
    // plural text.
    std::string const one =
        ": nada mais aponta para ele (nenhum link, nenhuma variável), e ele não foi apagado com "
        "delete\n";
    // What counts is whether a node can be reached from the header or a variable, not whether some
    // link points at it: after limpar the three elements still link to each other and are all
    // reported. For e2, cutting e1->next is not enough, since e3->prev still leads to it; the leak
    // comes with the second cut. New nodes are named on from e3, so the first is e4, with key 0
    // and empty text.
    Case const cases[] = {
        {{"lista.remover(20);"}, "e2\nvazamento: e2 (20 \"vinte\")" + one},
        {{"node* r = lista.pop();", "r = e2;"}, "vazamento: e1 (10 \"dez\")" + one},
        {{"new node;"}, "e4\nvazamento: e4 (0 \"\")" + one},
        {{"node* n = new node;", "n = nullptr"}, "vazamento: e4 (0 \"\")" + one},
        {{"e1->next = e3;", "e3->prev = e1;"}, "vazamento: e2 (20 \"vinte\")" + one},
        {{"lista.limpar();"},
         "vazamento: e1 (10 \"dez\"), e2 (20 \"vinte\"), e3 (30 \"trinta\"): nada mais aponta "
         "para eles (nenhum link, nenhuma variável), e eles não foram apagados com delete\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Ring3 ring;
        explorer::Step const last = ring.runAll(c.lines);
        EXPECT_EQ(last.out, c.leak);
    }
    // Kept, deleted, or taken out by a command: no leak.
    for (std::vector<std::string> const& lines :
         {std::vector<std::string>{"node* r = lista.remover(20);"},
          std::vector<std::string>{"delete lista.remover(20);"},
          std::vector<std::string>{"remover 20", "node* p = e1;"},
          std::vector<std::string>{"node* p = e2;", "e1->next = e3;", "e3->prev = e1;"}}) {
        SCOPED_TRACE(lines.back());
        Ring3 ring;
        // Looks at the output of each line, not just the last, since a false report could come at
        // any step. The line after "remover 20" is there because an element taken out by a command
        // is held until the next command runs.
        for (std::string const& line : lines) {
            explorer::Step const step = ring.run(line);
            EXPECT_EQ(step.out.find("vazamento"), std::string::npos) << step.out;
        }
    }
}

TEST(StatementTest, TheDrawingShowsTheVariablesTheDeletedNodeAndTheVerdict) {
    // The default options, not plain(): the text drawing has to be on, as the checks on out look
    // for its lines. Since out holds the whole drawing, they search in it instead of comparing it.
    explorer::Options options;
    options.pictures = true;
    Ring3 ring(options);
    explorer::Step const step = ring.runAll({"node* p = e2;", "delete p;"});
    EXPECT_NE(step.out.find("  anel quebrado: elemento 0 (e1, chave 10): o next é e2 (apagado na "
                            "linha 5: delete p): aponta para memória liberada\n"),
              std::string::npos)
        << step.out;
    EXPECT_NE(step.out.find("  apagado: e2, na linha 5 (delete p): memória liberada"),
              std::string::npos);
    EXPECT_NE(step.out.find("  variáveis: p -> e2\n"), std::string::npos);
    // The picture: e2 apart, labelled with p, the links to it drawn to it;
    // e3, past it along next, apart too.
    explorer::Picture const& picture = step.picture;
    // Going along next from the header, the ring stops at the freed e2, so e3 is not reached that
    // way and is drawn apart although it was never deleted.
    ASSERT_EQ(picture.apart.size(), 2U);
    EXPECT_EQ(picture.apart[0].name, "e2 ← p");
    EXPECT_EQ(picture.apart[0].text, "apagado na linha 5\nmemória liberada");
    EXPECT_EQ(picture.apart[1].name, "e3");
    // Counts the arrows that end at a0, the first box drawn apart, which is e2 here. Each must be
    // marked as breaking the ring, and the total makes sure that neither of the two dangling links
    // was left out of the picture.
    int toFreed = 0;
    for (auto const& arrow : picture.arrows) {
        EXPECT_NE(arrow.de, "a0");  // freed memory: its links are not drawn
        if (arrow.para == "a0") {
            ++toFreed;
            EXPECT_TRUE(arrow.breaks);
        }
    }
    EXPECT_EQ(toFreed, 2);  // e1's next and e3's prev
    EXPECT_NE(picture.verdict.find("apagado na linha 5"), std::string::npos);
}

}  // namespace
