# A student's session: print the lists, break links with set var, print again,
# run anel on the list and on a struct of one's own. Lines starting "===" mark
# where the compared output begins and what each part shows.
set pagination off
set width 0
set height 0
set confirm off
break pause
run
up
echo === printed, all sound\n
print vazia
print lista
print *lista.head->next
print inicio->prox->valor
echo === anel on a sound list and a sound ring\n
anel lista
anel lista.head
anel inicio prox ant valor
echo === a null prev\n
set var lista.head->next->next->prev = 0
print lista
anel lista
print lista.head->next->next[0]
set var lista.head->next->next->prev = lista.head->next
echo === a next to an earlier element\n
set var lista.head->next->next->next->next = lista.head->next->next
print lista
anel lista
set var lista.head->next->next->next->next = lista.head->next->prev
echo === a link to unreadable memory, drawn\n
set var lista.head->next->next->next = (listaduplaenc::node *) 16
print lista
anel lista dot lista.dot
set var lista.head->next->next->next = lista.head->next->prev->prev
echo === sound again, the walk limited to 2 elements\n
set listaduplaenc-limit 2
print lista
anel lista
set listaduplaenc-limit 10000
print lista
echo === a struct of one's own with a null prev, drawn\n
set var nos[1].ant = 0
anel inicio prox ant valor
anel inicio prox ant valor dot nos.dot
anel inicio prox ant
echo === a prev that does not mirror a next, in English, then in Portuguese, drawn\n
set var lista.head->next->next->next->prev = lista.head->next
print lista
anel lista
set listaduplaenc-language portuguese
print lista
anel lista dot lista-pt.dot
anel inicio prox ant valor
set listaduplaenc-language english
set var lista.head->next->next->next->prev = lista.head->next->next
echo === a head at unreadable memory, a header node whose next is itself, an empty ring and a first element at unreadable memory\n
set var vazia.head = (listaduplaenc::node *) 24
print vazia
anel vazia
set var vazia.head = 0
set $first = lista.head->next
set var lista.head->next = lista.head
print lista
anel lista
set var lista.head->next = 0
print lista
set var lista.head->next = $first
set var inicio = 0
anel inicio prox ant valor
set var inicio = inicio + 1
anel inicio prox ant valor
echo === the header node alone, anel on an element, a ring whose first node is its header node, an array with inherited links\n
print *lista.head
anel lista.head->next
anel lista.head->next->next dot elemento.dot
anel nos prox ant valor sentinela
set var nos[2].ant = 0
anel nos prox ant valor sentinela dot sentinela.dot
set var nos[2].ant = &nos[1]
anel p seg anterior nome
set var p[2].anterior = &p[0]
anel p seg anterior nome
set var p[2].anterior = &p[1]
echo === past the limit: a fault in the walked part named, a sound ring not drawn\n
set listaduplaenc-limit 3
set var lista.head->next->next->prev = 0
print lista
anel lista
set var lista.head->next->next->prev = lista.head->next
anel lista dot longe.dot
set listaduplaenc-limit 10000
echo === a verdict with an address of repeated digits\n
set var lista.head->next->next->next = (listaduplaenc::node *) 0xfffffffffffff8
print lista
set var lista.head->next->next->next = lista.head->next->prev->prev
echo === errors\n
python
for line in ("anel", "anel inicio prox", "anel inicio prox ant nada", "anel inicio valor ant",
             "anel inicio", "anel nada"):
    try:
        gdb.execute(line)
    except gdb.error as error:
        print("%s: %s" % (line, error))
end
echo === end\n
kill
