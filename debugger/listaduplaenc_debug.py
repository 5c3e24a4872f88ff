# listaduplaenc in the debugger: pretty printers for listaduplaenc::ListaEnc
# and listaduplaenc::node, and the command `anel`, for gdb and for lldb.
#
#   gdb:   source /path/to/listaduplaenc_debug.py   (or the auto-load file)
#   lldb:  command script import /path/to/listaduplaenc_debug.py
#
# Everything here reads the program's memory and nothing else: it never calls
# a function of the program, so a broken ring cannot crash it. Every walk is
# bounded: it ends at a node it has reached before, at a link to null, to the
# header node or to memory that cannot be read, and after `limit` elements
# (10000 unless set: `set listaduplaenc-limit N` in gdb, `listaduplaenc-limit
# N` in lldb). The words are English unless set otherwise (`set
# listaduplaenc-language portuguese` in gdb, `listaduplaenc-language
# portuguese` in lldb).
#
# The checker and the drawing below give, for the same links, the same words
# as the library's ringProblem/ringProblemOf (with a ring's own member names,
# as RingNames gives them) and the same DOT as its writeDot/writeDotOf, in
# either language; tests/debugger/differential.py keeps them in step. What
# only a debugger meets, a link to memory that cannot be read, has words of
# its own in the same table.

import re
import shlex
import struct
import sys

DEFAULT_LIMIT = 10000
UNLIMITED = sys.maxsize

# ---- Words ------------------------------------------------------------------
# Every text a verdict, a picture, a summary or a line of `anel` is made of,
# in English (the library's default) and in Portuguese. The ones marked
# "library" are the library's own words (ringProblem, verdictText, writeDot);
# the others only a debugger says. {next} and {prev} are the link names
# (`next` and `prev`, or a ring's own member names).
WORDS = {
    "en": {
        # library: verdicts
        "element": "element {position}{name}",
        "subject": "element {position}{name}: {link} is ",
        "null": "null",
        "header": "the header node",
        "outside": "a node outside the ring",
        "element target": "element {position}{name}",
        "itself": "{target} itself",
        "earlier": "{target}, an earlier element",
        "leads back": "{subject}{how}, so the walk along {next} never comes back to element 0",
        "whose": "{subject}{target}, whose {other} is {back}",
        "but": "{subject}{target}, but element {position}'s {other} is {back}",
        "not last": "{subject}{target}, not the last element, {last}, whose {next} is element 0",
        "header itself": "the header node's {next} is the header node itself",
        # library: a ring whose first node is its own header node (a sentinel)
        "sentinel": "the header node",
        "sentinel target": "the header node",
        "sentinel subject": "the header node: {link} is ",
        "sentinel itself": "the header node itself",
        "sentinel of": "the header node's",
        "sentinel back": "the header node",
        "element of": "element {position}'s",
        "leads back sentinel": "{subject}{how}, so the walk along {next} never comes back to"
        " the header node",
        "but sentinel": "{subject}{target}, but {partner} {other} is {back}",
        "not last sentinel": "{subject}{target}, not the last element, {last},"
        " whose {next} is the header node",
        "dot sentinel": "header",
        "key": "key",
        # library: pictures
        "dot header": "header",
        "dot null": "null",
        "dot outside": "outside\\nthe ring",
        "dot never filled": "head: null\\n(never filled)",
        "dot emptied": "null\\n(emptied)",
        "dot empty ring": "first: null\\n(empty ring)",
        # the debugger's own
        "unreadable": "unreadable memory at {address}",
        "head unreadable": "head is unreadable memory at {address}",
        "first unreadable": "the first element is unreadable memory at {address}",
        "header next unreadable": "the header node's {next} is unreadable memory at {address}",
        "dot unreadable": "unreadable\\n{address}",
        "limit": "not checked: more than {limit} elements along next"
        " (the limit; raise it with {how})",
        "dot limit": "not drawn: more than {limit} elements along next"
        " (the limit; raise it with {how})",
        "summary broken past limit": "ListaEnc, broken ring"
        " (more than {limit} elements reached along next)",
        "taken header": "{expression} is the header node (its prev is null)",
        "taken element": "{expression} is an element (its prev is not null):"
        " the ring is walked from it, as element 0",
        "past limit": "a node past the limit at {address}",
        "sound": "sound",
        "summary never filled": "ListaEnc never filled",
        "summary emptied": "ListaEnc emptied",
        "summary sound": "ListaEnc of {count} element{s}",
        "summary broken": "ListaEnc, broken ring ({count} element{s} reached along next)",
        "summary unreadable": "ListaEnc, head at unreadable memory",
        "summary limit": "ListaEnc of more than {limit} elements",
        "plural": "s",
        "verdict line": "ring: {verdict}",
        "element line": "{element} at {address}: {next} {to_next}, {prev} {to_prev}",
        "broken link": "{target} (does not link back)",
        "outside at": "a node outside the ring at {address}",
        "local is": "{link} is {target}",
        "local whose": "{link} is {target}, whose {other} is {back}",
        "dot written": "DOT written to {path}",
        "dot failed": "cannot write {path}",
        "usage": "usage: anel LIST [dot FILE]  |"
        "  anel FIRST NEXT PREV [FIELD...] [sentinela] [dot FILE]",
        # passos, and verdicts with each node under the name passos gives it
        "named subject": "{label}: {link} is ",
        "named leads back": "{subject}{how}, so the walk along {next} never comes back to {first}",
        "named but": "{subject}{target}, but {partner} {other} is {back}",
        "named not last": "{subject}{target}, not the last element, {last},"
        " whose {next} is {first}",
        "itself named": "{target} itself",
        "node at": "the node at {address}",
        "freed": "freed memory (released at line {line})",
        "steps usage": "usage: passos LIST [until LINE]  |"
        "  passos FIRST NEXT PREV [FIELD...] [until LINE]",
        "steps start": "passos: {function} from line {line}; ring: {verdict}",
        "steps line": "line {line}: {source}",
        "steps write": "  {node}.{link}: {before} -> {after}",
        "steps verdict": "  ring: {verdict}",
        "steps released": "  {node} released",
        "steps use after free": "  use of freed memory: {expression} points at {node},"
        " released at line {line}",
        "steps stop use": "passos: stopped before line {line}, which uses freed memory",
        "steps returned": "passos: the function returned after {count} line{s}",
        "steps until": "passos: stopped before line {line}, as asked",
        "steps limit": "passos: stopped after {count} lines (the limit;"
        " raise it with {how})",
        "steps signal": "passos: stopped: the program received {signal}",
        "steps breakpoint": "passos: stopped at breakpoint {number}",
        "steps exited": "passos: the program exited",
        "steps written": "  {node}.{link} was last written at line {line}",
        "steps not written": "  {node}.{link} was not written by any line",
        "steps not mirrored": "  {node}.{link} was not written by any line: line {line} made"
        " {other}.{other_link} point at it, and its {link} should point back",
        "steps no writes": "passos: no line wrote a link",
    },
    "pt": {
        "element": "elemento {position}{name}",
        "subject": "elemento {position}{name}: o {link} é ",
        "null": "nulo",
        "header": "a cabeça",
        "outside": "um nó fora do anel",
        "element target": "o elemento {position}{name}",
        "itself": "o próprio elemento {position}{name}",
        "earlier": "{target}, um elemento anterior",
        "leads back": "{subject}{how}, então, seguindo o {next}, nunca se volta ao elemento 0",
        "whose": "{subject}{target}, cujo {other} é {back}",
        "but": "{subject}{target}, mas o {other} do elemento {position} é {back}",
        "not last": "{subject}{target}, não o último elemento, o {last},"
        " cujo {next} é o elemento 0",
        "header itself": "o {next} da cabeça é a própria cabeça",
        "sentinel": "cabeça",
        "sentinel target": "a cabeça",
        "sentinel subject": "cabeça: o {link} é ",
        "sentinel itself": "a própria cabeça",
        "sentinel of": "da cabeça",
        "sentinel back": "a cabeça",
        "element of": "do elemento {position}",
        "leads back sentinel": "{subject}{how}, então, seguindo o {next}, nunca se volta à cabeça",
        "but sentinel": "{subject}{target}, mas o {other} {partner} é {back}",
        "not last sentinel": "{subject}{target}, não o último elemento, o {last},"
        " cujo {next} é a cabeça",
        "dot sentinel": "cabeça",
        "key": "chave",
        "dot header": "cabeça",
        "dot null": "nulo",
        "dot outside": "fora\\ndo anel",
        "dot never filled": "head: nulo\\n(nunca preenchida)",
        "dot emptied": "nulo\\n(esvaziada)",
        "dot empty ring": "primeiro: nulo\\n(anel vazio)",
        "unreadable": "memória ilegível em {address}",
        "head unreadable": "a head é memória ilegível em {address}",
        "first unreadable": "o primeiro elemento é memória ilegível em {address}",
        "header next unreadable": "o {next} da cabeça é memória ilegível em {address}",
        "dot unreadable": "ilegível\\n{address}",
        "limit": "não verificado: mais de {limit} elementos seguindo o next"
        " (o limite; aumente-o com {how})",
        "dot limit": "não desenhado: mais de {limit} elementos seguindo o next"
        " (o limite; aumente-o com {how})",
        "summary broken past limit": "ListaEnc, anel quebrado"
        " (mais de {limit} elementos alcançados seguindo o next)",
        "taken header": "{expression} é a cabeça (o prev é nulo)",
        "taken element": "{expression} é um elemento (o prev não é nulo):"
        " o anel é percorrido a partir dele, como elemento 0",
        "past limit": "um nó depois do limite em {address}",
        "sound": "certo",
        "summary never filled": "ListaEnc nunca preenchida",
        "summary emptied": "ListaEnc esvaziada",
        "summary sound": "ListaEnc de {count} elemento{s}",
        "summary broken": "ListaEnc, anel quebrado"
        " ({count} elemento{s} alcançado{s} seguindo o next)",
        "summary unreadable": "ListaEnc, head em memória ilegível",
        "summary limit": "ListaEnc de mais de {limit} elementos",
        "plural": "s",
        "verdict line": "anel: {verdict}",
        "element line": "{element} em {address}: {next} {to_next}, {prev} {to_prev}",
        "broken link": "{target} (não volta)",
        "outside at": "um nó fora do anel em {address}",
        "local is": "o {link} é {target}",
        "local whose": "o {link} é {target}, cujo {other} é {back}",
        "dot written": "DOT escrito em {path}",
        "dot failed": "não foi possível escrever {path}",
        "usage": "uso: anel LISTA [dot ARQUIVO]"
        "  |  anel PRIMEIRO PROX ANT [CAMPO...] [sentinela] [dot ARQUIVO]",
        "named subject": "{label}: o {link} é ",
        "named leads back": "{subject}{how}, então, seguindo o {next}, nunca se volta {first}",
        "named but": "{subject}{target}, mas o {other} {partner} é {back}",
        "named not last": "{subject}{target}, não o último elemento, {last},"
        " cujo {next} é {first}",
        "itself named": "o próprio {target}",
        "node at": "nó em {address}",
        "freed": "memória liberada (na linha {line})",
        "steps usage": "uso: passos LISTA [até LINHA]  |"
        "  passos PRIMEIRO PROX ANT [CAMPO...] [até LINHA]",
        "steps start": "passos: {function} a partir da linha {line}; anel: {verdict}",
        "steps line": "linha {line}: {source}",
        "steps write": "  {node}.{link}: {before} -> {after}",
        "steps verdict": "  anel: {verdict}",
        "steps released": "  {node} liberado",
        "steps use after free": "  uso de memória liberada: {expression} aponta para {node},"
        " liberado na linha {line}",
        "steps stop use": "passos: parado antes da linha {line}, que usa memória liberada",
        "steps returned": "passos: a função retornou após {count} linha{s}",
        "steps until": "passos: parado antes da linha {line}, como pedido",
        "steps limit": "passos: parado após {count} linhas (o limite;"
        " aumente-o com {how})",
        "steps signal": "passos: parado: o programa recebeu {signal}",
        "steps breakpoint": "passos: parado no ponto de parada {number}",
        "steps exited": "passos: o programa terminou",
        "steps written": "  {node}.{link} foi escrito por último na linha {line}",
        "steps not written": "  {node}.{link} não foi escrito por nenhuma linha",
        "steps not mirrored": "  {node}.{link} não foi escrito por nenhuma linha: a linha {line}"
        " fez {other}.{other_link} apontar para ele, e o {link} dele devia apontar de volta",
        "steps no writes": "passos: nenhuma linha escreveu um link",
    },
}

LANGUAGES = {"english": "en", "portuguese": "pt"}
NEXT, PREV = "next", "prev"


def other_link(link):
    return PREV if link == NEXT else NEXT


def hex_address(address):
    return "0x%x" % address


class Words:
    """The words of one language, with a ring's two link names."""

    def __init__(self, language="en", next_name="next", prev_name="prev", sentinel=False):
        self.table = WORDS[language]
        self.names = {NEXT: next_name, PREV: prev_name}
        # The node at position 0 is the ring's own header node (a sentinel):
        # it is named so, and the elements are numbered from the next one.
        self.sentinel = sentinel

    def is_sentinel(self, position):
        return self.sentinel and position == 0

    def number(self, position):
        return position - 1 if self.sentinel else position

    def element_name(self, position, name):
        """ "element 2 (key 3)", or the ring's own header node."""
        if self.is_sentinel(position):
            return self.table["sentinel"]
        return self.say("element", position=self.number(position), name=name)

    def __getitem__(self, key):
        return self.table[key]

    def say(self, key, **values):
        return self.table[key].format(next=self.names[NEXT], prev=self.names[PREV], **values)

    def link(self, link):
        return self.names[link]


class LimitReached(Exception):
    """The walk along next reached more elements than the limit."""


# ---- The ring as memory holds it --------------------------------------------


class Ring:
    """A ring read through `links(address)`, which gives an element's
    (next, prev) or None when its memory cannot be read. `header` is
    ListaEnc's header node, or None. `first` is not null and readable."""

    def __init__(self, links, first, header, limit, truncate=False):
        self._links = links
        self.first = first
        self.header = header
        # The walk along next from the first element, each element once,
        # until an end or a repeat: the elements "reached". Past `limit`
        # elements, LimitReached, or with `truncate` the walk so far
        # (`truncated`).
        self.order = []
        self.positions = {}
        self.truncated = False
        e = first
        while True:
            if len(self.order) == limit:
                if not truncate:
                    raise LimitReached()
                self.truncated = True
                break
            self.positions[e] = len(self.order)
            self.order.append(e)
            e = self.next(e)
            if self.is_end(e) or e in self.positions:
                break
        self.count = len(self.order)

    def next(self, e):
        return self._links(e)[0]

    def prev(self, e):
        return self._links(e)[1]

    def follow(self, e, link):
        return self.next(e) if link == NEXT else self.prev(e)

    def readable(self, e):
        return self._links(e) is not None

    def is_end(self, e):
        """Null, the header node, or memory that cannot be read: the walk
        along next stops at each."""
        return e == 0 or e == self.header or not self.readable(e)

    def position(self, e):
        return self.positions.get(e, self.count)


def walk_along_next(ring):
    """Where the check along next stops, (element, position), or None when
    the ring is sound."""
    first = ring.first
    last = ring.prev(first)
    if ring.is_end(last) or ring.next(last) != first:
        return (first, 0)
    e, i = first, 0
    while True:
        following = ring.next(e)
        if ring.is_end(following) or ring.prev(following) != e:
            return (e, i)
        if following == first:
            return None
        e, i = following, i + 1


# Where a link points, and the kinds of fault, as the library names them; a
# link to memory that cannot be read is the debugger's own.
NULL, HEADER, ELEMENT, OUTSIDE, UNREADABLE = "null", "header", "element", "outside", "unreadable"
HEADER_ITSELF, ENDS_AT, LEADS_BACK, DISAGREES, NOT_THE_LAST = (
    "header itself",
    "ends at",
    "leads back",
    "disagrees",
    "not the last",
)


class Target:
    def __init__(self, place, position=0, node=0):
        self.place, self.position, self.node = place, position, node


class Link:
    """One link: the node whose link it is, its position, which link, and
    where it points."""

    def __init__(self, element, position, link, target):
        self.element, self.position, self.link, self.target = element, position, link, target


class Verdict:
    """What the check found: `fault` (None when sound), the link at fault
    and, for a disagreement, the other end (`partner`, drawn when
    `partner_in_ring`)."""

    def __init__(self, fault=None, link=None, partner=None, partner_in_ring=False):
        self.fault, self.link, self.partner = fault, link, partner
        self.partner_in_ring = partner_in_ring

    def names(self, element, link):
        """Whether the verdict names this link of this element (drawn thick)."""
        if self.fault in (None, HEADER_ITSELF):
            return False
        if self.link.element == element and self.link.link == link:
            return True
        return (
            self.partner_in_ring
            and self.partner.element == element
            and self.partner.link == link
        )


class Judgement:
    """The verdict on a ring the walk along next stopped on."""

    def __init__(self, ring):
        self.ring = ring

    def judge(self, e, i):
        ring = self.ring
        following = ring.next(e)
        preceding = ring.prev(e)
        if ring.is_end(following):
            return self.single(ENDS_AT, e, i, NEXT)
        if ring.is_end(preceding):
            return self.single(ENDS_AT, e, i, PREV)
        if i == 0 and ring.next(preceding) != e:
            return self.at_first(e, preceding)
        if following == ring.first:
            # The first element's prev links back to it but is not this one,
            # the last: it can only be a node outside the ring. This next, the
            # last element's, is the other end of that disagreement.
            verdict = self.single(NOT_THE_LAST, ring.first, 0, PREV)
            verdict.partner = self.link_of(e, i, NEXT)
            verdict.partner_in_ring = True
            return verdict
        j = ring.position(following)
        if j <= i:
            return self.single(LEADS_BACK, e, i, NEXT)
        back = ring.prev(following)
        if ring.is_end(back):
            # The next element's own prev is the first broken link met there.
            return self.judge(following, j)
        if ring.next(back) == following:
            return self.disagreement(e, i, NEXT)
        return self.disagreement(following, j, PREV)

    def at_first(self, e, p):
        # Element 0's prev p does not link back to it. When p is an element
        # and its next q does not link back to p either, p's next is the link
        # to name; otherwise element 0's prev is.
        ring = self.ring
        q = ring.next(p)
        m = ring.position(p)
        pair_agrees = not ring.is_end(q) and ring.prev(q) == p
        if m == ring.count or pair_agrees:
            return self.disagreement(e, 0, PREV)
        if ring.is_end(q):
            return self.single(ENDS_AT, p, m, NEXT)
        if ring.position(q) <= m:
            return self.single(LEADS_BACK, p, m, NEXT)
        return self.disagreement(p, m, NEXT)

    def target(self, to):
        ring = self.ring
        if to == 0:
            return Target(NULL)
        if to == ring.header:
            return Target(HEADER, 0, to)
        j = ring.position(to)
        if j < ring.count:
            return Target(ELEMENT, j, to)
        if not ring.readable(to):
            return Target(UNREADABLE, 0, to)
        return Target(OUTSIDE, 0, to)

    def link_of(self, e, i, link):
        return Link(e, i, link, self.target(self.ring.follow(e, link)))

    def single(self, fault, e, i, link):
        return Verdict(fault, self.link_of(e, i, link))

    def disagreement(self, e, i, link):
        # Element i's `link` and the other link of the node it points at,
        # which does not point back.
        verdict = self.single(DISAGREES, e, i, link)
        to = verdict.link.target
        in_ring = to.place == ELEMENT
        verdict.partner = self.link_of(to.node, to.position if in_ring else 0, other_link(link))
        verdict.partner_in_ring = in_ring
        return verdict


def verdict_of(ring):
    stop = walk_along_next(ring)
    return Verdict() if stop is None else Judgement(ring).judge(*stop)


def verdict_within(ring):
    """On a ring walked only up to the limit (`truncated`): the verdict when
    the check along next stops within the walked part and names only links
    of walked elements, to walked elements or to what is no element; None
    when only a longer walk could tell."""
    first = ring.first
    last = ring.prev(first)
    stop = None
    if ring.is_end(last) or ring.next(last) != first:
        stop = (first, 0)
    else:
        e, i = first, 0
        while stop is None:
            following = ring.next(e)
            if ring.is_end(following) or ring.prev(following) != e:
                stop = (e, i)
            elif following not in ring.positions:
                return None
            else:
                e, i = following, i + 1
    verdict = Judgement(ring).judge(*stop)
    for link in (verdict.link, verdict.partner):
        if link is not None and (
            link.element not in ring.positions or link.target.place == OUTSIDE
        ):
            return None
    return verdict


class Wording:
    """A verdict in words. `name(address)` gives what follows an element's
    position, e.g. " (key 5)"."""

    def __init__(self, words, name):
        self.words = words
        self.name = name

    def element(self, position, node):
        if self.words.is_sentinel(position):
            return self.words["sentinel"]
        return self.words.say("element", position=self.words.number(position), name=self.name(node))

    def where(self, target):
        place = target.place
        if place == ELEMENT:
            if self.words.is_sentinel(target.position):
                return self.words["sentinel target"]
            return self.words.say(
                "element target", position=self.words.number(target.position),
                name=self.name(target.node),
            )
        if place == UNREADABLE:
            return self.words.say("unreadable", address=hex_address(target.node))
        return self.words[{NULL: "null", HEADER: "header", OUTSIDE: "outside"}[place]]

    def subject(self, link):
        if self.words.is_sentinel(link.position):
            return self.words.say("sentinel subject", link=self.words.link(link.link))
        return self.words.say(
            "subject", position=self.words.number(link.position), name=self.name(link.element),
            link=self.words.link(link.link),
        )

    def text(self, verdict):
        words = self.words
        link, partner = verdict.link, verdict.partner
        if verdict.fault is None:
            return ""
        if verdict.fault == HEADER_ITSELF:
            return words.say("header itself")
        subject = self.subject(link)
        if verdict.fault == ENDS_AT:
            return subject + self.where(link.target)
        sentinel = words.sentinel
        if verdict.fault == LEADS_BACK:
            target = link.target
            if target.position == link.position and words.is_sentinel(target.position):
                how = words["sentinel itself"]
            elif target.position == link.position:
                how = words.say(
                    "itself", target=self.where(target), position=words.number(target.position),
                    name=self.name(target.node),
                )
            else:
                how = words.say("earlier", target=self.where(target))
            return words.say("leads back sentinel" if sentinel else "leads back",
                             subject=subject, how=how)
        if verdict.fault == DISAGREES:
            other = words.link(partner.link)
            back = self.where(partner.target)
            if not verdict.partner_in_ring:
                return words.say(
                    "whose", subject=subject, target=self.where(link.target), other=other,
                    back=back,
                )
            if sentinel:
                owner = (words["sentinel of"] if words.is_sentinel(partner.position)
                         else words.say("element of", position=words.number(partner.position)))
                return words.say(
                    "but sentinel", subject=subject, target=self.where(link.target), other=other,
                    partner=owner, back=back,
                )
            return words.say(
                "but", subject=subject, target=self.where(link.target), other=other,
                position=partner.position, back=back,
            )
        return words.say(
            "not last sentinel" if sentinel else "not last", subject=subject,
            target=self.where(link.target),
            last=self.element(partner.position, partner.element),
        )


def in_parentheses(namer):
    """What follows a position: " (key 5)" from "key 5", nothing without a namer."""
    if namer is None:
        return lambda e: ""
    return lambda e: " (" + namer(e) + ")"


# ---- Texts as the pictures and names show them -------------------------------


def printable_at(text, i):
    """The length of the printable UTF-8 character at text[i], or 0."""
    lead = text[i]
    if 0x20 <= lead < 0x7F:
        return 1
    if 0xC2 <= lead <= 0xDF:
        length, code, least = 2, lead & 0x1F, 0x80
    elif lead & 0xF0 == 0xE0:
        length, code, least = 3, lead & 0x0F, 0x800
    elif 0xF0 <= lead <= 0xF4:
        length, code, least = 4, lead & 0x07, 0x10000
    else:
        return 0
    if len(text) - i < length:
        return 0
    for k in range(1, length):
        continuation = text[i + k]
        if continuation & 0xC0 != 0x80:
            return 0
        code = (code << 6) | (continuation & 0x3F)
    if code < least or code > 0x10FFFF or 0xD800 <= code <= 0xDFFF or code <= 0x9F:
        return 0
    return length


def escaped(text, tabs, ampersands, octal_prefix):
    """Bytes with quotes and backslashes escaped, a line feed as \\n, a tab
    as \\t when `tabs`, & as &amp; when `ampersands`, printable UTF-8 kept,
    any other byte as `octal_prefix` and \\ooo."""
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        length = printable_at(text, i)
        if c in (0x22, 0x5C):
            out += b"\\" + bytes([c])
        elif c == 0x0A:
            out += b"\\n"
        elif c == 0x09 and tabs:
            out += b"\\t"
        elif c == 0x26 and ampersands:
            out += b"&amp;"
        elif length:
            out += text[i : i + length]
            i += length
            continue
        else:
            out += octal_prefix + b"\\%03o" % c
        i += 1
    return bytes(out)


def c_quoted(text):
    """A text between quotes as C writes it."""
    return b'"' + escaped(text, True, False, b"") + b'"'


def dot_label(text):
    """A label as a DOT string's contents (Graphviz reads entities: & is &amp;)."""
    return escaped(text, False, True, b"\\")


# ---- What the library says and draws -----------------------------------------


def key_name(key, language="en"):
    """What follows a ListaEnc element's position, inside the parentheses."""
    return "%s %d" % (WORDS[language]["key"], key)


def list_label(key, info, language="en"):
    """What a ListaEnc element's box shows after its position."""
    return key_name(key, language).encode() + b"\n" + c_quoted(info)


def fields_name(pairs):
    """The name of an element of one's own, from (member, shown value) pairs:
    "valor 30, nome \\"ana\\"" (what ringProblemOf's value gives)."""
    return ", ".join("%s %s" % pair for pair in pairs)


def fields_label(pairs):
    """The box text of an element of one's own: one member a line."""
    return "\n".join("%s %s" % pair for pair in pairs).encode("utf-8")


def list_problem(links, head, key, limit=None, language="en"):
    """ringProblem(list, language) for a ListaEnc whose header node is at
    `head`; `key(address)` gives an element's key. Also the debugger's words
    where the library would crash."""
    words = Words(language)
    if head == 0:
        return ""
    header_links = links(head)
    if header_links is None:
        return words.say("head unreadable", address=hex_address(head))
    first = header_links[0]
    if first == 0:
        return ""
    if first == head:
        return words.say("header itself")
    if links(first) is None:
        return words.say("header next unreadable", address=hex_address(first))
    ring = Ring(links, first, head, limit or DEFAULT_LIMIT)
    name = in_parentheses(lambda e: key_name(key(e), language))
    return Wording(words, name).text(verdict_of(ring))


def ring_problem(links, first, name=None, limit=None, words=None):
    """ringProblemOf for a ring of one's own, with the names and language of
    `words`; `name(address)` gives what the parentheses hold, or None for
    positions alone."""
    words = words or Words()
    if first == 0:
        return ""
    if links(first) is None:
        return words.say("first unreadable", address=hex_address(first))
    ring = Ring(links, first, None, limit or DEFAULT_LIMIT)
    return Wording(words, in_parentheses(name)).text(verdict_of(ring))


DOT_START = (
    b"digraph %s {\n"
    b"  rankdir=LR;\n"
    b'  node [shape=box, fontname="Helvetica"];\n'
    b'  edge [fontname="Helvetica", fontsize=10];\n'
)
DOT_END = b"}\n"


def _b(text):
    return text.encode("utf-8")


def draw_elements(out, ring, label, verdict, words):
    for i, e in enumerate(ring.order):
        if words.is_sentinel(i):
            # The ring's own header node: named, its value not shown.
            out += b'  e0 [label="%s"];\n' % _b(words["dot sentinel"])
            continue
        text = label(e)
        out += b'  e%d [label="%d%s%s"];\n' % (
            i, words.number(i), b"\\n" if text else b"", dot_label(text))
    next_name = dot_label(_b(words.link(NEXT)))
    prev_name = dot_label(_b(words.link(PREV)))
    if ring.header is not None:
        out += b'  header -> e0 [label="%s"];\n' % next_name
    outside = {}
    nulls = [0]

    def target(to):
        if to == 0:
            box = b"null%d" % nulls[0]
            nulls[0] += 1
            out.extend(
                b'  %s [shape=plaintext, label="%s", fontcolor=red];\n'
                % (box, _b(words["dot null"]))
            )
            return box
        if to == ring.header:
            return b"header"
        if to in ring.positions:
            return b"e%d" % ring.positions[to]
        if to in outside:
            return outside[to]
        if ring.readable(to):
            box = b"outside%d" % len(outside)
            text = words["dot outside"]
        else:
            box = b"unreadable%d" % len(outside)
            text = words.say("dot unreadable", address=hex_address(to))
        out.extend(
            b'  %s [style=dashed, color=red, fontcolor=red, label="%s"];\n' % (box, _b(text))
        )
        outside[to] = box
        return box

    for i, e in enumerate(ring.order):
        for link in (NEXT, PREV):
            to = ring.follow(e, link)
            sound = to in ring.positions and ring.follow(to, other_link(link)) == e
            head = target(to)
            out += b"  e%d -> %s" % (i, head)
            if link == NEXT:
                out += b' [label="%s"' % next_name
            else:
                out += b' [label="%s", style=dashed, constraint=false' % prev_name
            if not sound:
                out += b", color=red, fontcolor=red"
            if verdict.names(e, link):
                out += b", penwidth=3"
            out += b"];\n"


def unreadable_box(out, address, words):
    out += b'  unreadable [shape=plaintext, label="%s", fontcolor=red];\n' % _b(
        words.say("dot unreadable", address=hex_address(address))
    )


def list_dot(links, head, key, info, limit=None, language="en"):
    """writeDot(out, list, language): `key(address)` and `info(address)` give
    an element's key and text (bytes)."""
    words = Words(language)
    out = bytearray(DOT_START % b"ListaEnc")
    if head == 0:
        out += b'  head [shape=plaintext, label="%s"];\n' % _b(words["dot never filled"])
    else:
        out += b'  header [label="%s", style="rounded,filled", fillcolor="#e8e8e8"];\n' % _b(
            words["dot header"]
        )
        header_links = links(head)
        first = None if header_links is None else header_links[0]
        if first is None:
            unreadable_box(out, head, words)
        elif first == 0:
            out += b'  null [shape=plaintext, label="%s"];\n' % _b(words["dot emptied"])
            out += b'  header -> null [label="next"];\n'
        elif first == head:
            out += b'  header -> header [label="next", color=red, fontcolor=red, penwidth=3];\n'
        elif links(first) is None:
            unreadable_box(out, first, words)
            out += b'  header -> unreadable [label="next", color=red, fontcolor=red, penwidth=3];\n'
        else:
            ring = Ring(links, first, head, limit or DEFAULT_LIMIT)
            label = lambda e: list_label(key(e), info(e), language)  # noqa: E731
            draw_elements(out, ring, label, verdict_of(ring), words)
    out += DOT_END
    return bytes(out)


def ring_dot(links, first, label=None, limit=None, words=None):
    """writeDotOf with the names and language of `words`: `label(address)`
    gives the box text after the position, as bytes, or None for positions
    alone."""
    words = words or Words()
    out = bytearray(DOT_START % b"ring")
    if first == 0:
        out += b'  empty [shape=plaintext, label="%s"];\n' % _b(words["dot empty ring"])
    elif links(first) is None:
        unreadable_box(out, first, words)
    else:
        ring = Ring(links, first, None, limit or DEFAULT_LIMIT)
        draw_elements(out, ring, label or (lambda e: b""), verdict_of(ring), words)
    out += DOT_END
    return bytes(out)


# ---- What a debugger shows ---------------------------------------------------


class Memory:
    """The links of a node type read from memory: `read(address, size)` gives
    bytes or None; `next_offset` and `prev_offset` are the members' offsets.
    Memory is read in blocks of `block` bytes (nodes allocated one after
    another lie side by side), each block once: one Memory is one look at
    memory. Each read takes twice as many blocks as the one before, up to
    GROWTH, so that a long walk needs few reads and a short one reads little.
    A block of 0 reads each node's links alone."""

    BLOCK = 4096
    GROWTH = 16

    def __init__(self, read, pointer_size, little_endian, next_offset, prev_offset, block=BLOCK):
        self._read = read
        self._format = ("<" if little_endian else ">") + ("Q" if pointer_size == 8 else "I")
        self._low = min(next_offset, prev_offset)
        self._span = max(next_offset, prev_offset) + pointer_size - self._low
        self._next = next_offset - self._low
        self._prev = prev_offset - self._low
        self._cache = {}
        self._blocks = {}
        self._block = block
        self._count = 1

    def _whole_block(self, block):
        """The block's bytes, or None when it is not readable as a whole."""
        if block not in self._blocks:
            size = self._block
            count = self._count
            data = self._read(block, count * size) if count > 1 else None
            if data is None or len(data) != count * size:
                # The blocks after it may not be readable: this one alone.
                count = 1
                data = self._read(block, size)
                if data is not None and len(data) != size:
                    data = None
            if data is None:
                self._blocks[block] = None
                self._count = 1
                return None
            self._count = min(2 * count, self.GROWTH)
            for i in range(count):
                self._blocks.setdefault(block + i * size, data[i * size : (i + 1) * size])
        return self._blocks[block]

    def _bytes(self, start, size):
        if self._block:
            block = start - start % self._block
            data = self._whole_block(block)
            if data is not None:
                offset = start - block
                if offset + size <= self._block:
                    return data[offset : offset + size]
                # A node across two blocks.
                following = self._whole_block(block + self._block)
                if following is not None and offset + size <= 2 * self._block:
                    return data[offset:] + following[: offset + size - self._block]
        # A block not readable as a whole is read a node at a time.
        return self._read(start, size)

    def links(self, address):
        if address in self._cache:
            return self._cache[address]
        result = None
        if 0 < address and address + self._low + self._span < 1 << 64:
            data = self._bytes(address + self._low, self._span)
            if data is not None and len(data) == self._span:
                result = (
                    struct.unpack_from(self._format, data, self._next)[0],
                    struct.unpack_from(self._format, data, self._prev)[0],
                )
        self._cache[address] = result
        return result


class Reading:
    """One walk along a ring: its verdict, its elements and where each link
    of each points. `name(address)` gives what the parentheses after a
    position hold, or is None."""

    def __init__(self, links, first, header, name, limit, words):
        self.links = links
        self.first = first
        self.header = header
        self.name = in_parentheses(name)
        self.limit = limit
        self.words = words
        self.ring = None
        self.verdict = ""
        self.over_limit = False
        if first == 0 or links(first) is None:
            return
        self.ring = Ring(links, first, header, limit, truncate=True)
        if self.ring.truncated:
            # Past the limit the verdict is given only when the fault lies
            # in the part walked.
            self.over_limit = True
            verdict = verdict_within(self.ring)
            if verdict is not None:
                self.verdict = Wording(words, self.name).text(verdict)
            return
        self.verdict = Wording(words, self.name).text(verdict_of(self.ring))

    def elements(self):
        """The elements reached along next; past the limit, the first
        `limit` of them."""
        if self.ring is not None:
            return self.ring.order
        return []

    def where(self, e, link, positions):
        """Where an element's link points, and whether it links back."""
        words = self.words
        pair = self.links(e)
        to = pair[0] if link == NEXT else pair[1]
        back = self.links(to) if to != 0 else None
        sound = back is not None and to != self.header and back[1 if link == NEXT else 0] == e
        if to == 0:
            text = words["null"]
        elif to == self.header:
            text = words["header"]
        elif to in positions:
            text = words.element_name(positions[to], self.name(to))
        elif back is None:
            text = words.say("unreadable", address=hex_address(to))
        elif self.over_limit:
            text = words.say("past limit", address=hex_address(to))
        else:
            text = words.say("outside at", address=hex_address(to))
        if not sound:
            text = words.say("broken link", target=text)
        return text

    def lines(self, verdict):
        words = self.words
        out = [words.say("verdict line", verdict=verdict)]
        elements = self.elements()
        positions = {e: i for i, e in reversed(list(enumerate(elements)))}
        for i, e in enumerate(elements):
            out.append(
                words.say(
                    "element line",
                    element=words.element_name(i, "" if words.is_sentinel(i) else self.name(e)),
                    address=hex_address(e),
                    to_next=self.where(e, NEXT, positions),
                    to_prev=self.where(e, PREV, positions),
                )
            )
        return out


def plural(count, words):
    return "" if count == 1 else words["plural"]


class ListLook:
    """A ListaEnc as the printers and `anel` show it: the reading of its
    ring, the verdict (the child [ring]) and the summary. `key(address)` and
    `info(address)` give an element's key and text; `how` says how to raise
    the limit in this debugger."""

    def __init__(self, links, head, key, info, limit, how, language):
        words = self.words = Words(language)
        self.links, self.head, self.key, self.info = links, head, key, info
        self.limit, self.language = limit, language
        header = links(head) if head != 0 else None
        first = header[0] if header is not None else 0
        self.reading = None
        if header is not None and first not in (0, head):
            name = lambda e: key_name(key(e), language)  # noqa: E731
            self.reading = Reading(links, first, head, name, limit, words)
        reading = self.reading
        if head == 0:
            self.verdict, self.summary = words["sound"], words["summary never filled"]
        elif header is None:
            self.verdict = list_problem(links, head, key, limit, language)
            self.summary = words["summary unreadable"]
        elif first == 0:
            self.verdict, self.summary = words["sound"], words["summary emptied"]
        elif reading is None or reading.ring is None:
            # The header node's next is the header node, or unreadable.
            self.verdict = list_problem(links, head, key, limit, language)
            self.summary = words.say("summary broken", count=0, s=plural(0, words))
        elif reading.over_limit and reading.verdict:
            self.verdict = reading.verdict
            self.summary = words.say("summary broken past limit", limit=limit)
        elif reading.over_limit:
            self.verdict = words.say("limit", limit=limit, how=how)
            self.summary = words.say("summary limit", limit=limit)
        else:
            count = reading.ring.count
            s = plural(count, words)
            if reading.verdict == "":
                self.verdict = words["sound"]
                self.summary = words.say("summary sound", count=count, s=s)
            else:
                self.verdict = reading.verdict
                self.summary = words.say("summary broken", count=count, s=s)

    def elements(self):
        return [] if self.reading is None else self.reading.elements()

    def lines(self):
        if self.reading is None:
            return [self.words.say("verdict line", verdict=self.verdict)]
        return self.reading.lines(self.verdict)

    def dot(self):
        """writeDot's picture, or None past the limit."""
        if self.reading is not None and self.reading.over_limit:
            return None
        return list_dot(self.links, self.head, self.key, self.info, self.limit, self.language)


class RingLook:
    """A ring of one's own as `anel` shows it, in the words (names and
    language) of `words`: `name(address)` gives what follows a position
    inside the parentheses, or is None."""

    def __init__(self, links, first, name, limit, how, words):
        self.links, self.first, self.limit, self.words = links, first, limit, words
        self.reading = Reading(links, first, None, name, limit, words)
        if self.reading.over_limit:
            self.verdict = self.reading.verdict or words.say("limit", limit=limit, how=how)
        else:
            self.verdict = ring_problem(links, first, name, limit, words) or words["sound"]

    def lines(self):
        return self.reading.lines(self.verdict)

    def dot(self, label):
        """writeDotOf's picture, or None past the limit."""
        if self.reading.over_limit:
            return None
        return ring_dot(self.links, self.first, label, self.limit, self.words)


def local_links_problem(links, address, words):
    """What is wrong with one node's own links, seen from the node alone:
    empty when its next's prev and its prev's next are the node."""
    pair = links(address)
    if pair is None:
        return words.say("unreadable", address=hex_address(address))
    following = links(pair[0]) if pair[0] != 0 else None
    if pair[1] == 0 and (following is None or following[1] != address):
        # A null prev whose next does not link back: ListaEnc's header node,
        # whose next is the first element and whose prev is never set.
        if pair[0] != 0 and following is None:
            unreadable = words.say("unreadable", address=hex_address(pair[0]))
            return words.say("local is", link=NEXT, target=unreadable)
        return ""
    problems = []
    for link, to, index in ((NEXT, pair[0], 1), (PREV, pair[1], 0)):
        if to == 0:
            problems.append(words.say("local is", link=link, target=words["null"]))
            continue
        back = links(to)
        if back is None:
            unreadable = words.say("unreadable", address=hex_address(to))
            problems.append(words.say("local is", link=link, target=unreadable))
        elif back[index] != address:
            problems.append(
                words.say(
                    "local whose",
                    link=link,
                    target=hex_address(to),
                    other=other_link(link),
                    back=words["null"] if back[index] == 0 else hex_address(back[index]),
                )
            )
    return "; ".join(problems)


# The last word of `anel FIRST NEXT PREV [FIELD...]` that says FIRST is the
# ring's own header node, inside the ring (a sentinel).
SENTINEL_WORDS = ("sentinela", "sentinel")


def sentinel_option(fields):
    """(the fields, whether the first node is a sentinel)."""
    if fields and fields[-1] in SENTINEL_WORDS:
        return fields[:-1], True
    return fields, False


def parse_anel(argument):
    """The words of `anel`: (expressions, dot file or None), or None."""
    words = shlex.split(argument)
    path = None
    if len(words) >= 3 and words[-2] == "dot":
        path = words[-1]
        words = words[:-2]
    if len(words) == 1 or len(words) >= 3:
        return words, path
    return None


class NodePointerLook:
    """`anel` on a pointer to a ListaEnc node: the header node (its prev is
    null: the list it heads) or an element (the ring walked from it), with
    a first line saying which was taken."""

    def __init__(self, links, address, key, info, how, expression):
        language = LANGUAGE[0]
        words = Words(language)
        pair = links(address) if address != 0 else None
        self.header = pair is None or pair[1] == 0
        if self.header:
            self.look = ListLook(links, address, key, info, LIMIT[0], how, language)
        else:
            name = lambda e: key_name(key(e), language)  # noqa: E731
            self.look = RingLook(links, address, name, LIMIT[0], how, words)
            self.label = lambda e: list_label(key(e), info(e), language)  # noqa: E731
        self.taken = words.say("taken header" if self.header else "taken element",
                               expression=expression)

    def lines(self):
        return [self.taken] + self.look.lines()

    def dot(self):
        return self.look.dot() if self.header else self.look.dot(self.label)


def node_pointer_look(links, address, key, info, how, expression):
    return NodePointerLook(links, address, key, info, how, expression)


def dot_message(path, dot, how):
    """What `anel ... dot FILE` says: written, not drawn past the limit, or
    not written."""
    words = Words(LANGUAGE[0])
    if dot is None:
        return words.say("dot limit", limit=LIMIT[0], how=how)
    ok = write_file(path, dot)
    return words.say("dot written" if ok else "dot failed", path=path)


def write_file(path, data):
    try:
        with open(path, "wb") as f:
            f.write(data)
        return True
    except OSError:
        return False


# ---- Named nodes: a verdict with each node under a name of its own -----------


class Label:
    """How a node is named in a sentence: `plain` ("element 2 (valor 30)"),
    as a link's target (Portuguese: "o elemento 2 ..."), as the owner of a
    link (English: "element 2 ...'s", Portuguese: "do elemento 2 ...") and as
    where a walk comes back to (Portuguese: "ao elemento 2 ...")."""

    def __init__(self, language, plain, feminine=False, suffix=None, owner=None):
        self.language, self.base, self.feminine = language, plain, feminine
        # What follows the name, read when the name is used: a member's
        # value may change between two lines.
        self.suffix = suffix or (lambda: "")
        # The name before ".next" in a write, when not the plain one.
        self.owner = owner

    @property
    def dotted(self):
        return self.owner if self.owner is not None else self.plain

    @property
    def plain(self):
        return self.base + self.suffix()

    @property
    def target(self):
        if self.language != "pt":
            return self.plain
        return "%s %s" % ("a" if self.feminine else "o", self.plain)

    @property
    def of(self):
        if self.language != "pt":
            return self.plain + "'s"
        return "%s %s" % ("da" if self.feminine else "do", self.plain)

    @property
    def to(self):
        if self.language != "pt":
            return self.plain
        return "%s %s" % ("à" if self.feminine else "ao", self.plain)


class NamedWording(Wording):
    """A verdict in words, each node named by `label(node)` (a Label, or None
    for a node without a name of its own) rather than by its position in
    the walk; `freed(node)` gives the line that released a node, or None."""

    def __init__(self, words, name, label, freed, language):
        super().__init__(words, name)
        self.label, self.freed, self.language = label, freed, language

    def node(self, node):
        found = self.label(node)
        if found is None:
            found = Label(self.language, self.words.say("node at", address=hex_address(node)))
        return found

    def where(self, target):
        if target.place == ELEMENT:
            return self.node(target.node).target
        if target.place == UNREADABLE and self.freed(target.node) is not None:
            return self.words.say("freed", line=self.freed(target.node))
        if target.place == OUTSIDE and self.label(target.node) is not None:
            return self.label(target.node).target
        return super().where(target)

    def subject(self, link):
        return self.words.say(
            "named subject", label=self.node(link.element).plain, link=self.words.link(link.link)
        )

    def text(self, verdict):
        words = self.words
        link, partner = verdict.link, verdict.partner
        if verdict.fault in (None, HEADER_ITSELF, ENDS_AT):
            return super().text(verdict)
        subject = self.subject(link)
        first = self.node(self.first).to if self.first else ""
        if verdict.fault == LEADS_BACK:
            target = link.target
            how = self.where(target)
            if target.position == link.position:
                how = words.say("itself named", target=self.node(target.node).plain)
            else:
                how = words.say("earlier", target=how)
            return words.say("named leads back", subject=subject, how=how, first=first)
        if verdict.fault == DISAGREES:
            other = words.link(partner.link)
            back = self.where(partner.target)
            if not verdict.partner_in_ring:
                return super().text(verdict)
            return words.say(
                "named but", subject=subject, target=self.where(link.target), other=other,
                partner=self.node(partner.element).of, back=back,
            )
        return words.say(
            "named not last", subject=subject, target=self.where(link.target),
            last=self.node(partner.element).target, first=self.node(self.first).target,
        )


def named_verdict(links, first, header, label, freed, limit, words, language):
    """The verdict on a ring (or, with `header`, a ListaEnc's) with the nodes
    under their names: "" when sound."""
    if header is not None:
        header_links = links(header)
        if header_links is None:
            return words.say("head unreadable", address=hex_address(header))
        first = header_links[0]
        if first == header:
            return words.say("header itself")
        if first != 0 and links(first) is None:
            if freed(first) is not None:
                return words.say("header next unreadable", address=words.say(
                    "freed", line=freed(first)))
            return words.say("header next unreadable", address=hex_address(first))
    if first == 0:
        return ""
    if links(first) is None:
        if freed(first) is not None:
            return words.say("first unreadable", address=words.say("freed", line=freed(first)))
        return words.say("first unreadable", address=hex_address(first))
    ring = Ring(links, first, header, limit, truncate=True)
    verdict = verdict_within(ring) if ring.truncated else verdict_of(ring)
    if verdict is None:
        return words.say("limit", limit=limit, how="set listaduplaenc-limit N")
    wording = NamedWording(words, lambda e: "", label, freed, language)
    wording.first = first
    return wording.text(verdict)


# ---- passos: a function followed line by line --------------------------------

# A chain of members read through pointers, as a line of C or C++ writes it:
# p->ant->prox, lista.head->next.
CHAIN = re.compile(r"\b([A-Za-z_]\w*)((?:\s*(?:->|\.)\s*[A-Za-z_]\w*)+)")
STEP = re.compile(r"(->|\.)\s*([A-Za-z_]\w*)")


def chains(source):
    """The member chains of a line of source, outside strings and comments:
    (first name, [(operator, member), ...])."""
    code = re.sub(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'', '""', source)
    code = code.split("//")[0]
    found = []
    for match in CHAIN.finditer(code):
        steps = STEP.findall(match.group(2))
        if any(op == "->" for op, _ in steps):
            found.append((match.group(1), steps))
    return found


class Steps:
    """What passos keeps between two lines: every node seen and its links,
    the name of each, the line that last wrote each link, the nodes
    released and where, and the verdict."""

    def __init__(self, language):
        self.language = language
        self.words = None
        self.links = {}        # node -> (next, prev) as last read
        self.labels = {}       # node -> Label
        self.written = {}      # (node, link) -> line
        self.freed = {}        # node -> line
        self.verdict = None
        self.wrote = False

    def label(self, node):
        return self.labels.get(node)

    def line_freed(self, node):
        return self.freed.get(node)

    def name_of(self, node, words):
        """A node as a write names it: its label, null, the header node,
        freed memory or its address."""
        if node == 0:
            return words["null"]
        if node in self.freed:
            return words.say("freed", line=self.freed[node])
        found = self.labels.get(node)
        return found.plain if found is not None else hex_address(node)

    def changes(self, now, words, names):
        """The writes between the last reading and `now` (node -> links), as
        lines; `names` are the link names (next, prev) as the ring's own."""
        out = []
        for node, pair in now.items():
            before = self.links.get(node)
            if before is None or node in self.freed:
                continue
            for index, link in ((0, NEXT), (1, PREV)):
                if before[index] != pair[index]:
                    out.append((node, link, before[index], pair[index]))
        return out


def steps_report(steps, line, source, now, first, header, links, released, write):
    """Writes what a line did: its writes, the nodes it released, the new
    verdict; nothing when it changed nothing."""
    words, state = steps.words, steps.state
    out = []
    for node, link, before, after in state.changes(now, words, None):
        out.append(words.say(
            "steps write", node=state.labels[node].dotted, link=words.link(link),
            before=state.name_of(before, words), after=state.name_of(after, words)))
        state.written[(node, link)] = line
        state.wrote = True
    for node in released:
        out.append(words.say("steps released", node=state.labels[node].plain))
    state.links.update(now)
    verdict = steps.verdict(first, header, links) if now else state.verdict
    if verdict != state.verdict:
        out.append(words.say("steps verdict", verdict=verdict))
        state.verdict = verdict
    if out:
        write(words.say("steps line", line=line, source=source) + "\n")
        for text in out:
            write(text + "\n")


def steps_follow_up(steps, first, header, write):
    """For a broken ring, the last line that wrote each link the
    verdict names, or that none did."""
    words, state = steps.words, steps.state
    if state.verdict == words["sound"] or not state.links:
        return
    write(words.say("steps verdict", verdict=state.verdict).lstrip() + "\n")
    memory = steps.memory()

    def links(address):
        return None if address in state.freed else memory.links(address)

    if header is not None:
        pair = links(header)
        first = pair[0] if pair is not None else 0
    if not first or links(first) is None:
        return
    ring = Ring(links, first, header, LIMIT[0], truncate=True)
    verdict = verdict_within(ring) if ring.truncated else verdict_of(ring)
    if verdict is None or verdict.link is None:
        return
    for link in (verdict.link, verdict.partner):
        if link is None or link.element not in state.labels:
            continue
        node = state.labels[link.element].dotted
        line = state.written.get((link.element, link.link))
        mirror = other_link(link.link)
        index = 0 if mirror == NEXT else 1
        writer = [
            (other, state.written[(other, mirror)]) for other, pair in state.links.items()
            if pair[index] == link.element and (other, mirror) in state.written
        ]
        if line is None and writer:
            other, written_at = max(writer, key=lambda pair: pair[1])
            write(words.say(
                "steps not mirrored", node=node, link=words.link(link.link),
                line=written_at, other=state.labels[other].dotted,
                other_link=words.link(mirror)) + "\n")
        elif line is None:
            write(words.say("steps not written", node=node,
                                link=words.link(link.link)) + "\n")
        else:
            write(words.say("steps written", node=node, link=words.link(link.link),
                                line=line) + "\n")


def parse_passos(argument):
    """The words of passos: (the ring's words, the line to stop before
    or None), or None."""
    words = shlex.split(argument)
    until = None
    if len(words) >= 3 and words[-2] in ("até", "ate", "until"):
        try:
            until = int(words[-1])
        except ValueError:
            return None
        words = words[:-2]
    if len(words) == 1 or len(words) >= 3:
        return words, until
    return None


class StepsReader:
    """What passos reads after each line, whatever the debugger: a subclass
    gives memory(), root() (the first element and the header node, or None)
    and pointers(frame) (the frame's pointers to a node), and sets words,
    language, name (what a node's parentheses hold, or None), state (a
    Steps) and errors (the debugger's exceptions)."""

    def label_for(self, node, position=None, header=False, local=None):
        words = self.words
        if header:
            # "the header node", "a cabeça": the Portuguese article
            # comes with the way the name is used.
            plain = words["header"].split(" ", 1)[1] if self.language == "pt" else words["header"]
            return Label(self.language, plain, self.language == "pt", owner=words["dot header"])
        def suffix():
            try:
                return in_parentheses(self.name)(node) if self.name else ""
            except self.errors:
                return ""

        if position is not None:
            base = words.say("element", position=position, name="")
        elif local is not None:
            base = local
        else:
            base = words.say("node at", address=hex_address(node))
        return Label(self.language, base, suffix=suffix)

    def read(self, frame, first_time=False):
        """Reads every node seen, and those now reached: returns node ->
        links, and (first, header)."""
        state = self.state
        memory = self.memory()

        def links(address):
            return None if address in state.freed else memory.links(address)

        root = self.root()
        if root is None:
            root = getattr(self, "last_root", (0, None))
        self.last_root = root
        first, header = root
        if header is not None:
            pair = links(header)
            first = pair[0] if pair is not None else 0
            if header not in state.labels:
                state.labels[header] = self.label_for(header, header=True)
        reached = []
        if first and links(first) is not None:
            ring = Ring(links, first, header, LIMIT[0], truncate=True)
            reached = ring.order
            if first_time:
                for i, e in enumerate(reached):
                    state.labels.setdefault(e, self.label_for(e, position=i))
            # Along prev too: a node the next links no longer reach.
            e, count = links(first)[1], 0
            while e and e not in ring.positions and links(e) is not None and count < LIMIT[0]:
                reached.append(e)
                e, count = links(e)[1], count + 1
        locals_ = self.pointers(frame)
        # A pointer variable's node is followed once the variable changes:
        # before its first assignment it holds whatever the stack held.
        before = getattr(self, "last_locals", None)
        self.last_locals = dict(locals_)
        assigned = [] if before is None else [
            a for n, a in locals_ if before.get(n) != a
        ]
        now = {}
        for node in list(state.links) + reached + assigned + ([header] if header else []):
            if node in now or node in state.freed:
                continue
            pair = links(node)
            if pair is None:
                continue
            now[node] = pair
            if node not in state.labels:
                local = next((n for n, a in locals_ if a == node), None)
                state.labels[node] = self.label_for(node, local=local)
        return now, first, header, links, locals_

    def verdict(self, first, header, links):
        state = self.state
        text = named_verdict(links, first, header, state.label, state.line_freed,
                             LIMIT[0], self.words, self.language)
        return text or self.words["sound"]


# ---- gdb ----------------------------------------------------------------------

try:
    import gdb  # only inside gdb

    if not hasattr(gdb, "execute"):  # a folder named gdb, not gdb's module
        gdb = None
except ImportError:
    gdb = None


def _settings():
    """The settings, kept in one place for the whole debugger session: gdb
    runs this file again each time it loads the library anew (every `run`
    reloads an auto-loaded or embedded copy), and a copy sourced from
    ~/.gdbinit comes before those. Each run finds the settings already made."""
    import types

    kept = sys.modules.get("_listaduplaenc_settings")
    if kept is None:
        kept = types.ModuleType("_listaduplaenc_settings")
        kept.limit = [DEFAULT_LIMIT]
        # The language of the verdicts and pictures: "en" or "pt".
        kept.language = ["en"]
        kept.steps_limit = [DEFAULT_STEPS_LIMIT]
        kept.registered = set()
        sys.modules[kept.__name__] = kept
    return kept


DEFAULT_STEPS_LIMIT = 10000
SETTINGS = _settings()
LIMIT = SETTINGS.limit
LANGUAGE = SETTINGS.language
STEPS_LIMIT = SETTINGS.steps_limit

if gdb is not None:
    import gdb.printing

    def _gdb_read(address, size):
        try:
            return bytes(gdb.selected_inferior().read_memory(address, size))
        except gdb.MemoryError:
            return None
        except OverflowError:
            return None

    def _gdb_little_endian():
        return "little" in gdb.execute("show endian", to_string=True)

    def _gdb_member(struct_type, member):
        """(offset in bytes, type) of a member, also one inherited from a
        base class, or None."""
        for field in struct_type.fields():
            if field.is_base_class:
                found = _gdb_member(field.type.strip_typedefs(), member)
                if found is not None and hasattr(field, "bitpos"):
                    return (field.bitpos // 8 + found[0], found[1])
            elif field.name == member:
                return (field.bitpos // 8, field.type)
        return None

    def _gdb_offset(struct_type, member):
        found = _gdb_member(struct_type, member)
        if found is None:
            raise gdb.GdbError("%s has no member %s" % (struct_type, member))
        if found[1].strip_typedefs().code != gdb.TYPE_CODE_PTR:
            raise gdb.GdbError("%s is not a pointer member of %s" % (member, struct_type))
        return found[0]

    def _gdb_memory(struct_type, next_member, prev_member):
        return Memory(
            _gdb_read,
            gdb.lookup_type("void").pointer().sizeof,
            _gdb_little_endian(),
            _gdb_offset(struct_type, next_member),
            _gdb_offset(struct_type, prev_member),
        )

    def _gdb_node_type():
        return gdb.lookup_type("listaduplaenc::node")

    def _gdb_at(address, struct_type):
        return gdb.Value(address).cast(struct_type.pointer()).dereference()

    def _gdb_string_bytes(value):
        """A std::string's bytes, read from libstdc++'s or libc++'s layout;
        None when neither fits or its memory cannot be read."""
        try:
            pointer = int(value["_M_dataplus"]["_M_p"])
            length = int(value["_M_string_length"])
        except gdb.error:
            try:
                text = value.format_string(raw=False)
            except gdb.error:
                return None
            if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
                return text[1:-1].encode()
            return text.encode()
        if length == 0:
            return b""
        if length > 1 << 20:
            return None
        return _gdb_read(pointer, length)

    def _gdb_key(address):
        return int(_gdb_at(address, _gdb_node_type())["key"])

    def _gdb_info(address):
        info = _gdb_string_bytes(_gdb_at(address, _gdb_node_type())["info"])
        return b"?" if info is None else info

    def _gdb_field_text(value):
        """A member's value as a name shows it: a number in decimal, a text
        between quotes, anything else as gdb prints it."""
        kind = value.type.strip_typedefs()
        try:
            if kind.code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_ENUM, gdb.TYPE_CODE_BOOL):
                if kind.code == gdb.TYPE_CODE_INT and kind.sizeof == 1:
                    return c_quoted(bytes([int(value) & 0xFF])).decode("utf-8", "replace")
                return str(int(value))
            if kind.code == gdb.TYPE_CODE_STRUCT and kind.tag and "basic_string" in kind.tag:
                text = _gdb_string_bytes(value)
                if text is not None:
                    return c_quoted(text).decode("utf-8", "replace")
            return value.format_string(raw=False, pretty_structs=False)
        except gdb.error:
            return "?"

    def _gdb_fields(struct_type, fields):
        for field in fields:
            if _gdb_member(struct_type, field) is None:
                raise gdb.GdbError("%s has no member %s" % (struct_type, field))

        def pairs(address):
            e = _gdb_at(address, struct_type)
            return [(f, _gdb_field_text(e[f])) for f in fields]

        def name(address):
            return fields_name(pairs(address))

        def label(address):
            return fields_label(pairs(address))

        return name, label

    def _gdb_list_head(value):
        """(address, True) from a node pointer, (the header node's address,
        False) from a ListaEnc (or a pointer or reference to one)."""
        kind = value.type.strip_typedefs()
        while kind.code in (gdb.TYPE_CODE_PTR, gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
            target = kind.target().strip_typedefs()
            if kind.code == gdb.TYPE_CODE_PTR and target.tag == "listaduplaenc::node":
                return int(value), True
            value = value.referenced_value()
            kind = value.type.strip_typedefs()
        if kind.tag == "listaduplaenc::ListaEnc":
            return int(value["head"]), False
        raise gdb.GdbError("anel LIST: %s is neither a ListaEnc nor a node pointer" % value.type)

    GDB_HOW = "set listaduplaenc-limit N"

    def _gdb_list_look(head):
        memory = _gdb_memory(_gdb_node_type(), "next", "prev")
        return ListLook(memory.links, head, _gdb_key, _gdb_info, LIMIT[0], GDB_HOW, LANGUAGE[0])

    # A text shown as a child of its own ([ring], [links]). gdb's machine
    # interface shows a plain Python text as a char array, "[5]"; a value of
    # the node type that no node can be (not in memory, next and prev both 1)
    # carries the text's number in `key` instead, and the printer below shows
    # it as a string.
    _TEXTS = []
    _TEXT_NUMBERS = {}
    _CARRIER_MARK = 1

    def _gdb_text_value(text):
        number = _TEXT_NUMBERS.get(text)
        if number is None:
            number = _TEXT_NUMBERS[text] = len(_TEXTS)
            _TEXTS.append(text)
        node_type = _gdb_node_type()
        data = bytearray(node_type.sizeof)
        size = gdb.lookup_type("void").pointer().sizeof
        order = "<" if _gdb_little_endian() else ">"
        pointer = order + ("Q" if size == 8 else "I")
        for field in node_type.fields():
            if field.name == "key":
                struct.pack_into(order + "i", data, field.bitpos // 8, number)
            elif field.name in ("next", "prev"):
                struct.pack_into(pointer, data, field.bitpos // 8, _CARRIER_MARK)
        return gdb.Value(bytes(data), node_type)

    def _gdb_carried_text(value):
        if value.address is not None:
            return None
        try:
            if int(value["next"]) != _CARRIER_MARK or int(value["prev"]) != _CARRIER_MARK:
                return None
            return _TEXTS[int(value["key"])]
        except (gdb.error, IndexError):
            return None

    class TextPrinter:
        """A text between quotes, written out whole: as a plain string gdb
        would cut it at `print elements` and fold repeated characters of an
        address into `'f' <repeats 15 times>`."""

        def __init__(self, text):
            self.text = text

        def to_string(self):
            return c_quoted(self.text.encode("utf-8")).decode("utf-8")

    class ListPrinter:
        """listaduplaenc::ListaEnc: the summary, then the child [ring] with
        the verdict (first, so that it keeps its place), then the elements
        reached along next."""

        def __init__(self, value):
            self.look = _gdb_list_look(int(value["head"]))

        def to_string(self):
            return self.look.summary

        def children(self):
            yield "[ring]", _gdb_text_value(self.look.verdict)
            node_type = _gdb_node_type()
            for i, e in enumerate(self.look.elements()):
                yield "[%d]" % i, _gdb_at(e, node_type)

        def num_children(self):
            return 1 + len(self.look.elements())

    class NodePrinter:
        """listaduplaenc::node: its members, and [links] saying what is wrong
        with its own links when its next's prev or its prev's next is not
        the node."""

        def __init__(self, value):
            self.value = value

        def to_string(self):
            return None

        def children(self):
            for member in ("key", "info", "next", "prev"):
                yield member, self.value[member]
            try:
                address = int(self.value.address)
            except (gdb.error, TypeError):
                return
            memory = _gdb_memory(_gdb_node_type(), "next", "prev")
            problem = local_links_problem(memory.links, address, Words(LANGUAGE[0]))
            if problem:
                yield "[links]", _gdb_text_value(problem)

    # Set by a Ctrl-C during a walk, until gdb's next prompt: gdb asks the
    # printers again for the same value after an interruption, and one
    # Ctrl-C must end the whole command, not the first walk of it.
    INTERRUPTED = SETTINGS.__dict__.setdefault("interrupted", [False])

    def _gdb_prompt(*_):
        INTERRUPTED[0] = False

    if not SETTINGS.__dict__.get("prompt_hook"):
        SETTINGS.prompt_hook = True
        gdb.events.before_prompt.connect(lambda: _gdb_prompt())

    class Printers(gdb.printing.PrettyPrinter):
        def __init__(self):
            super().__init__("listaduplaenc", [])

        def __call__(self, value):
            if INTERRUPTED[0]:
                return None
            kind = value.type.strip_typedefs()
            if kind.code != gdb.TYPE_CODE_STRUCT:
                return None
            if kind.tag == "listaduplaenc::ListaEnc":
                try:
                    return ListPrinter(value)
                except KeyboardInterrupt:
                    INTERRUPTED[0] = True
                    raise
            if kind.tag == "listaduplaenc::node":
                text = _gdb_carried_text(value)
                return NodePrinter(value) if text is None else TextPrinter(text)
            return None

    def _gdb_printers():
        return Printers()

    class LimitParameter(gdb.Parameter):
        """How many elements the printers and anel walk at most."""

        set_doc = "Set how many elements listaduplaenc's printers and anel walk at most."
        show_doc = "Show how many elements listaduplaenc's printers and anel walk at most."

        def __init__(self):
            super().__init__("listaduplaenc-limit", gdb.COMMAND_DATA, gdb.PARAM_UINTEGER)
            self.value = 0 if LIMIT[0] == UNLIMITED else LIMIT[0]

        def get_set_string(self):
            # 0 or "unlimited": no limit but a repeat and the ends.
            LIMIT[0] = self.value if self.value else UNLIMITED
            return ""

        def get_show_string(self, svalue):
            return svalue

    class LanguageParameter(gdb.Parameter):
        """The language of the verdicts, the summaries and the pictures."""

        set_doc = "Set the language of listaduplaenc's verdicts and pictures."
        show_doc = "Show the language of listaduplaenc's verdicts and pictures."

        def __init__(self):
            super().__init__(
                "listaduplaenc-language", gdb.COMMAND_DATA, gdb.PARAM_ENUM, list(LANGUAGES)
            )
            self.value = [name for name, code in LANGUAGES.items() if code == LANGUAGE[0]][0]

        def get_set_string(self):
            LANGUAGE[0] = LANGUAGES[self.value]
            return ""

        def get_show_string(self, svalue):
            return svalue

    class AnelCommand(gdb.Command):
        """Check a ring and show where each link of each element points.

    anel LIST [dot FILE]
        LIST is a listaduplaenc::ListaEnc (or its head).
    anel FIRST NEXT PREV [FIELD...] [dot FILE]
        FIRST points at the first element of a ring of one's own, whose
        links are the members NEXT and PREV; the FIELDs name each element.
    The verdict is what ringProblem (ringProblemOf) says; dot FILE writes the
    picture writeDotFile (writeDotFileOf) draws. Memory is read, never changed,
    and no function of the program is called."""

        def __init__(self):
            super().__init__("anel", gdb.COMMAND_DATA, gdb.COMPLETE_EXPRESSION)

        def invoke(self, argument, from_tty):
            parsed = parse_anel(argument)
            if parsed is None:
                raise gdb.GdbError(Words(LANGUAGE[0])["usage"])
            words, path = parsed
            try:
                if len(words) == 1:
                    lines, dot = _gdb_anel_list(words[0], path is not None)
                else:
                    lines, dot = _gdb_anel_ring(
                        words[0], words[1], words[2], words[3:], path is not None
                    )
            except gdb.GdbError:
                raise
            except gdb.error as error:
                raise gdb.GdbError(str(error))
            for line in lines:
                gdb.write(line + "\n")
            if path is not None:
                gdb.write(dot_message(path, dot, GDB_HOW) + "\n")

    def _gdb_anel_list(expression, draw):
        head, node_pointer = _gdb_list_head(gdb.parse_and_eval(expression))
        if not node_pointer:
            look = _gdb_list_look(head)
            return look.lines(), look.dot() if draw else None
        memory = _gdb_memory(_gdb_node_type(), "next", "prev")
        look = node_pointer_look(memory.links, head, _gdb_key, _gdb_info, GDB_HOW, expression)
        return look.lines(), look.dot() if draw else None

    def _gdb_anel_ring(expression, next_member, prev_member, fields, draw):
        fields, sentinel = sentinel_option(fields)
        value = gdb.parse_and_eval(expression)
        kind = value.type.strip_typedefs()
        if kind.code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
            value = value.referenced_value()
            kind = value.type.strip_typedefs()
        if kind.code == gdb.TYPE_CODE_ARRAY:
            # An array of nodes: its first element starts the ring.
            value = value[kind.range()[0]]
            kind = value.type.strip_typedefs()
        if kind.code != gdb.TYPE_CODE_PTR:
            value = value.address
            if value is None:
                raise gdb.GdbError("anel FIRST: %s is not a pointer" % expression)
            kind = value.type.strip_typedefs()
        struct_type = kind.target().strip_typedefs()
        memory = _gdb_memory(struct_type, next_member, prev_member)
        name, label = _gdb_fields(struct_type, fields) if fields else (None, None)
        words = Words(LANGUAGE[0], next_member, prev_member, sentinel)
        look = RingLook(memory.links, int(value), name, LIMIT[0], GDB_HOW, words)
        return look.lines(), look.dot(label) if draw else None


    # ---- passos ----

    def _gdb_pointer_to(value, struct_type):
        """The address a pointer (or a reference to one) to `struct_type`
        holds, or None."""
        kind = value.type.strip_typedefs()
        if kind.code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
            value = value.referenced_value()
            kind = value.type.strip_typedefs()
        if kind.code != gdb.TYPE_CODE_PTR:
            return None
        target = kind.target().strip_typedefs()
        if target.code != gdb.TYPE_CODE_STRUCT or target.tag != struct_type.tag:
            return None
        return int(value)

    def _gdb_argument_address():
        """The first argument of the function just entered (free, operator
        delete), from the register or stack slot of the calling convention."""
        arch = gdb.selected_frame().architecture().name()
        registers = {"i386:x86-64": "$rdi", "aarch64": "$x0", "arm": "$r0", "riscv": "$a0",
                     "riscv:rv64": "$a0", "powerpc:common64": "$r3", "s390:64-bit": "$r2"}
        try:
            if arch in registers:
                return int(gdb.parse_and_eval(registers[arch])) & ((1 << 64) - 1)
            if arch.startswith("i386"):
                return int(gdb.parse_and_eval("*(unsigned int *) ($esp + 4)"))
        except gdb.error:
            return None
        return None

    class _ReleaseBreakpoint(gdb.Breakpoint):
        """At operator delete and free: notes the release of a watched node
        and lets the program go on."""

        def __init__(self, spec, on_release):
            super().__init__(spec, internal=True)
            self.silent = True
            self.on_release = on_release

        def stop(self):
            address = _gdb_argument_address()
            if address:
                self.on_release(address)
            return False

    class _GdbSteps(StepsReader):
        """passos in gdb: the ring its words name, read after each line."""

        def __init__(self, spec):
            self.words = Words(LANGUAGE[0])
            self.language = LANGUAGE[0]
            self.list_spec = len(spec) == 1
            self.expression = spec[0]
            value = gdb.parse_and_eval(self.expression)
            if self.list_spec:
                self.struct_type = _gdb_node_type()
                self.next_member, self.prev_member = "next", "prev"
                self.name = lambda e: key_name(_gdb_key(e), self.language)  # noqa: E731
                _gdb_list_head(value)  # says so when it is neither
            else:
                self.next_member, self.prev_member = spec[1], spec[2]
                kind = value.type.strip_typedefs()
                if kind.code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
                    kind = kind.target().strip_typedefs()
                if kind.code == gdb.TYPE_CODE_ARRAY:
                    kind = kind.target().strip_typedefs()
                elif kind.code == gdb.TYPE_CODE_PTR:
                    kind = kind.target().strip_typedefs()
                self.struct_type = kind
                fields = spec[3:]
                namer = _gdb_fields(kind, fields)[0] if fields else None
                self.name = namer
            self.words = Words(LANGUAGE[0], self.next_member, self.prev_member)
            self.offsets = (_gdb_offset(self.struct_type, self.next_member),
                            _gdb_offset(self.struct_type, self.prev_member))
            self.state = Steps(self.language)
            self.errors = (gdb.error, RuntimeError)

        def memory(self):
            return _gdb_memory(self.struct_type, self.next_member, self.prev_member)

        def root(self):
            """(first element, header node or None), or None when the
            expression cannot be read here."""
            try:
                value = gdb.parse_and_eval(self.expression)
                if self.list_spec:
                    address, node_pointer = _gdb_list_head(value)
                    if node_pointer:
                        pair = self.memory().links(address)
                        if pair is not None and pair[1] != 0:
                            return address, None
                    # A list never filled has no header node yet.
                    return 0, address or None
                kind = value.type.strip_typedefs()
                if kind.code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
                    value = value.referenced_value()
                    kind = value.type.strip_typedefs()
                if kind.code == gdb.TYPE_CODE_ARRAY:
                    return int(value[kind.range()[0]].address), None
                if kind.code == gdb.TYPE_CODE_PTR:
                    return int(value), None
                return int(value.address), None
            except (gdb.error, TypeError):
                return None

        def pointers(self, frame):
            """(name, address) of each pointer to a node in the frame's
            variables and arguments."""
            found = []
            try:
                block = frame.block()
            except RuntimeError:
                return found
            seen = set()
            while block is not None:
                for symbol in block:
                    if not (symbol.is_variable or symbol.is_argument) or symbol.name in seen:
                        continue
                    seen.add(symbol.name)
                    try:
                        address = _gdb_pointer_to(symbol.value(frame), self.struct_type)
                    except (gdb.error, TypeError, RuntimeError):
                        continue
                    if address:
                        found.append((symbol.name, address))
                if block.function is not None:
                    break
                block = block.superblock
            return found

    def _gdb_quiet(on):
        """Sets whether gdb notes where the program stopped; what it was."""
        try:
            was = gdb.parameter("suppress-cli-notifications")
            gdb.execute("set suppress-cli-notifications %s" % ("on" if on else "off"))
            return was
        except gdb.error:
            return False

    def _gdb_source_line(frame):
        sal = frame.find_sal()
        if sal.symtab is None:
            return 0, ""
        line = sal.line
        try:
            with open(sal.symtab.fullname(), encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    if number == line:
                        return line, text.strip()
        except OSError:
            pass
        return line, ""

    def _gdb_use_after_free(frame, source, state):
        """A chain of the line about to run that reads through a released
        node: (the pointer's expression, the node), or None. The chains are
        followed member by member in gdb's values: nothing is called."""
        for name, steps in chains(source):
            try:
                value = frame.read_var(name)
            except (ValueError, gdb.error):
                continue
            expression = name
            for operator, member in steps:
                try:
                    kind = value.type.strip_typedefs()
                    if kind.code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
                        value = value.referenced_value()
                        kind = value.type.strip_typedefs()
                    if operator == "->":
                        if kind.code != gdb.TYPE_CODE_PTR:
                            break
                        address = int(value)
                        if address in state.freed:
                            return expression, address
                        value = value.dereference()[member]
                    else:
                        if kind.code != gdb.TYPE_CODE_STRUCT:
                            break
                        value = value[member]
                except (gdb.error, RuntimeError, TypeError):
                    break
                expression += operator + member
        return None

    class PassosCommand(gdb.Command):
        """Run the current function line by line, and say what each line
        did to the ring.

    passos LIST [até LINE]
    passos FIRST NEXT PREV [FIELD...] [até LINE]
        The ring as anel takes it. Each line runs as `next` runs it (calls
        are not entered) until the function returns, or until LINE is next.
        After each line that changed something: the line, each link it
        wrote (whose, which, from where to where), the release of a node it
        watched, and the verdict when it changed. A line about to read
        through a released node is named, and passos stops before it. It
        stops at a signal, at a breakpoint, and after
        listaduplaenc-passos-limite lines. Memory is read, never changed,
        and no function of the program is called."""

        def __init__(self):
            super().__init__("passos", gdb.COMMAND_RUNNING)

        def invoke(self, argument, from_tty):
            parsed = parse_passos(argument)
            if parsed is None:
                raise gdb.GdbError(Words(LANGUAGE[0])["steps usage"])
            spec, until = parsed
            try:
                steps = _GdbSteps(spec)
                self.follow(steps, until)
            except gdb.GdbError:
                raise
            except gdb.error as error:
                raise gdb.GdbError(str(error))

        def follow(self, steps, until):
            words, state = steps.words, steps.state
            frame = gdb.selected_frame()
            function = frame.function()
            function_name = function.print_name if function is not None else frame.name()
            now, first, header, links, _ = steps.read(frame, first_time=True)
            state.links = now
            state.verdict = steps.verdict(first, header, links)
            line, source = _gdb_source_line(frame)
            gdb.write(words.say("steps start", function=function_name, line=line,
                                verdict=state.verdict) + "\n")
            released = []

            def on_release(address):
                if address in state.links and address not in state.freed:
                    state.freed[address] = current[0]
                    released.append(address)
                    # Its name as it was: the memory is the allocator's now.
                    label = state.labels.get(address)
                    if label is not None:
                        label.base, label.suffix = label.plain, (lambda: "")

            current = [line]
            events = []

            def on_stop(event):
                events.append(event)

            breakpoints = []
            gdb.events.stop.connect(on_stop)
            # Each line is reported here; gdb's own note of where `next`
            # stopped would come between.
            quiet = _gdb_quiet(True)
            try:
                for spec in ("operator delete", "free"):
                    try:
                        breakpoints.append(_ReleaseBreakpoint(spec, on_release))
                    except (gdb.error, RuntimeError):
                        pass
                count = 0
                while True:
                    line, source = _gdb_source_line(frame)
                    current[0] = line
                    if until is not None and line == until and count > 0:
                        ending = words.say("steps until", line=line)
                        break
                    if count >= STEPS_LIMIT[0]:
                        ending = words.say("steps limit", count=count,
                                           how="set listaduplaenc-passos-limite N")
                        break
                    use = _gdb_use_after_free(frame, source, state)
                    if use is not None:
                        gdb.write(words.say("steps line", line=line, source=source) + "\n")
                        gdb.write(words.say("steps use after free", expression=use[0],
                                            node=state.labels[use[1]].target,
                                            line=state.freed[use[1]]) + "\n")
                        ending = words.say("steps stop use", line=line)
                        break
                    del events[:]
                    del released[:]
                    gdb.execute("next", to_string=True)
                    count += 1
                    stop = self.stop_reason(events, breakpoints, words)
                    alive = gdb.selected_inferior().pid != 0 and frame.is_valid()
                    if alive:
                        now, first, header, links, _ = steps.read(frame)
                    elif gdb.selected_inferior().pid != 0:
                        now, first, header, links, _ = steps.read(gdb.selected_frame())
                    else:
                        now, links = {}, (lambda a: None)
                    self.report(steps, line, source, now, first, header, links, released)
                    if stop is not None:
                        ending = stop
                        break
                    if gdb.selected_inferior().pid == 0:
                        ending = words["steps exited"]
                        break
                    if not frame.is_valid():
                        ending = words.say("steps returned", count=count,
                                           s=plural(count, words))
                        break
                    if gdb.selected_frame() != frame:
                        # Stopped in a frame of its own below this one.
                        ending = stop or words.say("steps breakpoint", number="?")
                        break
            finally:
                _gdb_quiet(quiet)
                gdb.events.stop.disconnect(on_stop)
                for breakpoint in breakpoints:
                    if breakpoint.is_valid():
                        breakpoint.delete()
            gdb.write(ending + "\n")
            if not state.wrote:
                gdb.write(words["steps no writes"] + "\n")
            self.follow_up(steps, first if gdb.selected_inferior().pid != 0 else 0, header)

        def stop_reason(self, events, breakpoints, words):
            for event in events:
                if isinstance(event, gdb.SignalEvent):
                    return words.say("steps signal", signal=event.stop_signal)
                if isinstance(event, gdb.BreakpointEvent):
                    theirs = [b for b in event.breakpoints if b not in breakpoints
                              and b.number > 0]
                    if theirs:
                        return words.say("steps breakpoint", number=theirs[0].number)
            return None

        def report(self, steps, line, source, now, first, header, links, released):
            steps_report(steps, line, source, now, first, header, links, released, gdb.write)

        def follow_up(self, steps, first, header):
            steps_follow_up(steps, first, header, gdb.write)

    class StepsLimitParameter(gdb.Parameter):
        """How many lines passos runs at most."""

        set_doc = "Set how many lines passos runs at most."
        show_doc = "Show how many lines passos runs at most."

        def __init__(self):
            super().__init__("listaduplaenc-passos-limite", gdb.COMMAND_RUNNING,
                             gdb.PARAM_UINTEGER)
            self.value = 0 if STEPS_LIMIT[0] == UNLIMITED else STEPS_LIMIT[0]

        def get_set_string(self):
            STEPS_LIMIT[0] = self.value if self.value else UNLIMITED
            return ""

        def get_show_string(self, svalue):
            return svalue

    def register_gdb(objfile=None):
        gdb.printing.register_pretty_printer(objfile, _gdb_printers(), replace=True)

    LimitParameter()
    LanguageParameter()
    StepsLimitParameter()
    AnelCommand()
    PassosCommand()
    # An auto-loaded or embedded copy registers with its library; `source`
    # registers for every program.
    register_gdb(gdb.current_objfile())


# ---- lldb ---------------------------------------------------------------------


def _lldb():
    import lldb  # noqa: F401 (only inside lldb)

    return lldb


# The offsets of a node type's two links, by (process, type name): the same
# type's are looked up once in each run of the program.
_LLDB_OFFSETS = {}


def _lldb_memory(target, struct_type, next_member, prev_member, block=Memory.BLOCK):
    lldb = _lldb()
    process = target.GetProcess()

    def read(address, size):
        error = lldb.SBError()
        data = process.ReadMemory(address, size, error)
        return bytes(data) if error.Success() and data is not None else None

    def offset(member):
        found = _lldb_member(struct_type, member)
        if found is None:
            raise ValueError("%s has no member %s" % (struct_type.GetName(), member))
        if not found[1].GetCanonicalType().IsPointerType():
            raise ValueError("%s is not a pointer member of %s" % (member, struct_type.GetName()))
        return found[0]

    known = _LLDB_OFFSETS.setdefault(
        (process.GetUniqueID(), struct_type.GetName(), next_member, prev_member), []
    )
    for kind, offsets in known:
        if kind == struct_type:
            break
    else:
        offsets = (offset(next_member), offset(prev_member))
        known.append((struct_type, offsets))
    return Memory(
        read,
        target.GetAddressByteSize(),
        target.GetByteOrder() == lldb.eByteOrderLittle,
        offsets[0],
        offsets[1],
        block,
    )


def _lldb_member(struct_type, member):
    """(offset in bytes, type) of a member, also one inherited from a base
    class, or None."""
    for i in range(struct_type.GetNumberOfFields()):
        field = struct_type.GetFieldAtIndex(i)
        if field.GetName() == member:
            return (field.GetOffsetInBytes(), field.GetType())
    for i in range(struct_type.GetNumberOfDirectBaseClasses()):
        base = struct_type.GetDirectBaseClassAtIndex(i)
        found = _lldb_member(base.GetType().GetCanonicalType(), member)
        if found is not None:
            return (base.GetOffsetInBytes() + found[0], found[1])
    return None


def _lldb_at(target, address, struct_type):
    lldb = _lldb()
    return target.CreateValueFromAddress("e", lldb.SBAddress(address, target), struct_type)


def _lldb_string_bytes(value):
    process = value.GetProcess()
    lldb = _lldb()
    pointer = value.GetChildMemberWithName("_M_dataplus").GetChildMemberWithName("_M_p")
    length = value.GetChildMemberWithName("_M_string_length")
    if pointer.IsValid() and length.IsValid():
        n = length.GetValueAsUnsigned()
        if n == 0:
            return b""
        if n > 1 << 20:
            return None
        error = lldb.SBError()
        data = process.ReadMemory(pointer.GetValueAsUnsigned(), n, error)
        return bytes(data) if error.Success() else None
    summary = value.GetSummary()
    if summary and len(summary) >= 2 and summary[0] == '"' and summary[-1] == '"':
        return summary[1:-1].encode()
    return None


def _lldb_node_type(target):
    return target.FindFirstType("listaduplaenc::node")


def _lldb_field_text(value):
    """A member's value as a name shows it: a number in decimal, a character
    or a text between quotes, anything else as lldb shows it."""
    lldb = _lldb()
    kind = value.GetType().GetCanonicalType()
    basic = kind.GetBasicType()
    if basic in (lldb.eBasicTypeChar, lldb.eBasicTypeSignedChar, lldb.eBasicTypeUnsignedChar):
        return c_quoted(bytes([value.GetValueAsUnsigned() & 0xFF])).decode("utf-8", "replace")
    if basic == lldb.eBasicTypeBool:
        return str(int(value.GetValueAsUnsigned() != 0))
    if basic in (
        lldb.eBasicTypeShort,
        lldb.eBasicTypeInt,
        lldb.eBasicTypeLong,
        lldb.eBasicTypeLongLong,
        lldb.eBasicTypeSignedWChar,
    ):
        return str(value.GetValueAsSigned())
    if basic in (
        lldb.eBasicTypeUnsignedShort,
        lldb.eBasicTypeUnsignedInt,
        lldb.eBasicTypeUnsignedLong,
        lldb.eBasicTypeUnsignedLongLong,
    ):
        return str(value.GetValueAsUnsigned())
    if "basic_string" in (kind.GetName() or ""):
        text = _lldb_string_bytes(value)
        if text is not None:
            return c_quoted(text).decode("utf-8", "replace")
    return value.GetValue() or value.GetSummary() or "?"


LLDB_HOW = "listaduplaenc-limit N"


class _LldbList:
    """A ListaEnc read from lldb: `look` is what the printers show."""

    def __init__(self, target, head):
        self.target = target
        self.node_type = _lldb_node_type(target)
        memory = self.memory = _lldb_memory(target, self.node_type, "next", "prev")
        self.look = ListLook(
            memory.links, head, self.key, self.info, LIMIT[0], LLDB_HOW, LANGUAGE[0]
        )

    @classmethod
    def of(cls, value):
        value = value.GetNonSyntheticValue()
        return cls(value.GetTarget(), value.GetChildMemberWithName("head").GetValueAsUnsigned())

    def key(self, address):
        e = _lldb_at(self.target, address, self.node_type)
        return e.GetChildMemberWithName("key").GetValueAsSigned()

    def info(self, address):
        e = _lldb_at(self.target, address, self.node_type)
        info = _lldb_string_bytes(e.GetChildMemberWithName("info"))
        return b"?" if info is None else info


def _lldb_text_value(parent, name, text):
    lldb = _lldb()
    target = parent.GetTarget()
    data = text.encode("utf-8") + b"\0"
    sbdata = lldb.SBData()
    error = lldb.SBError()
    sbdata.SetData(error, data, target.GetByteOrder(), target.GetAddressByteSize())
    array = target.GetBasicType(lldb.eBasicTypeChar).GetArrayType(len(data))
    return parent.CreateValueFromData(name, sbdata, array)


# The reading each ListaEnc's children were last made from, by the value's
# id: its summary comes from the same walk. lldb reads a value's children
# (update) before it asks for its summary, and again whenever memory changed.
_LLDB_READINGS = {}


def lldb_list_summary(value, internal_dict):
    if value.IsSynthetic():
        value.GetNumChildren()  # brings the children up to date first
        kept = _LLDB_READINGS.get(value.GetNonSyntheticValue().GetID())
        if kept is not None and kept[0] == (LANGUAGE[0], LIMIT[0]):
            return kept[1].look.summary
    return _LldbList.of(value).look.summary


class LldbListChildren:
    """ListaEnc's children in lldb: [ring] with the verdict, then the elements."""

    def __init__(self, value, internal_dict):
        self.value = value
        self.list = None
        self.settings = None
        self.asking = False

    def update(self):
        self.list = _LldbList.of(self.value)
        self.settings = (LANGUAGE[0], LIMIT[0])
        _LLDB_READINGS[self.value.GetID()] = (self.settings, self.list)
        return False

    def current(self):
        # lldb asks again only once the program's memory changes: a new
        # language or limit is seen here.
        if self.settings != (LANGUAGE[0], LIMIT[0]):
            self.update()
        return self.list

    def num_children(self):
        return 1 + len(self.current().look.elements())

    def get_child_index(self, name):
        if name == "[ring]":
            return 0
        try:
            return int(name.strip("[]")) + 1
        except ValueError:
            return -1

    def get_child_at_index(self, index):
        child = self._child(index)
        if child is not None and not self.asking:
            # lldb enters Python anew, at a cost far above the call's own,
            # for each call its printing makes: the children it shows next
            # (up to target.max-children-count) are asked for here, through
            # the value it shows, while it is inside Python once.
            self.asking = True
            try:
                shown = self.value.GetNonSyntheticValue()  # a value of its own
                shown.SetPreferSyntheticValue(True)
                if shown.IsSynthetic():
                    end = min(1 + len(self.list.look.elements()), index + _lldb_shown(self.value))
                    for i in range(index + 1, end):
                        shown.GetChildAtIndex(i)
            finally:
                self.asking = False
        return child

    def _child(self, index):
        if index == 0:
            return _lldb_text_value(self.value, "[ring]", self.current().look.verdict)
        elements = self.current().look.elements()
        if not 0 < index <= len(elements):
            return None
        child = self.value.CreateValueFromAddress(
            "[%d]" % (index - 1), elements[index - 1], self.list.node_type
        )
        # The element's own children, asked for here for the same reason,
        # from the list's own look at memory.
        _LLDB_ELEMENTS_MEMORY[0] = self.list.memory
        try:
            for i in range(child.GetNumChildren()):
                child.GetChildAtIndex(i)
        finally:
            _LLDB_ELEMENTS_MEMORY[0] = None
        return child

    def has_children(self):
        return True


def _lldb_shown(value):
    """How many children lldb shows of a value (target.max-children-count)."""
    debugger = value.GetTarget().GetDebugger()
    setting = debugger.GetInternalVariableValue(
        "target.max-children-count", debugger.GetInstanceName()
    )
    try:
        return max(1, int(setting.GetStringAtIndex(0)))
    except (TypeError, ValueError):
        return 256


# The memory a ListaEnc's reading was made from while the list's provider asks
# for an element's children: the element's [links] is read from it.
_LLDB_ELEMENTS_MEMORY = [None]


class LldbNodeChildren:
    """node's members in lldb, and [links] when its own links are wrong."""

    def __init__(self, value, internal_dict):
        self.value = value
        self.problem = ""
        self.language = None

    def current(self):
        if self.language != LANGUAGE[0]:
            self.update()
        return self.problem

    def update(self):
        self.language = LANGUAGE[0]
        real = self.value.GetNonSyntheticValue()
        target = real.GetTarget()
        self.problem = ""
        address = real.GetLoadAddress()
        if address != _lldb().LLDB_INVALID_ADDRESS:
            # A node's own links and its neighbours': three nodes, read
            # alone (lldb keeps the lines of memory it read).
            memory = _LLDB_ELEMENTS_MEMORY[0] or _lldb_memory(
                target, real.GetType().GetCanonicalType(), "next", "prev", block=0
            )
            self.problem = local_links_problem(memory.links, address, Words(LANGUAGE[0]))
        return False

    def num_children(self):
        return 4 + (1 if self.current() else 0)

    def get_child_index(self, name):
        names = ["key", "info", "next", "prev", "[links]"]
        return names.index(name) if name in names else -1

    def get_child_at_index(self, index):
        names = ["key", "info", "next", "prev"]
        if index < 4:
            return self.value.GetNonSyntheticValue().GetChildMemberWithName(names[index])
        if index == 4 and self.current():
            return _lldb_text_value(self.value, "[links]", self.problem)
        return None

    def has_children(self):
        return True


def _lldb_evaluate(frame, expression):
    value = frame.GetValueForVariablePath(expression)
    if not value.IsValid() or value.GetError().Fail():
        value = frame.EvaluateExpression(expression)
    if not value.IsValid() or value.GetError().Fail():
        raise ValueError("cannot evaluate %s: %s" % (expression, value.GetError().GetCString()))
    return value


def lldb_anel(debugger, command, result, internal_dict):
    lldb = _lldb()
    parsed = parse_anel(command)
    if parsed is None:
        result.SetError(Words(LANGUAGE[0])["usage"])
        return
    words, path = parsed
    target = debugger.GetSelectedTarget()
    frame = target.GetProcess().GetSelectedThread().GetSelectedFrame()
    try:
        value = _lldb_evaluate(frame, words[0])
        if len(words) == 1:
            lines, dot = _lldb_anel_list(target, value, path is not None, words[0])
        else:
            lines, dot = _lldb_anel_ring(
                target, value, words[1], words[2], words[3:], path is not None
            )
    except ValueError as error:
        result.SetError(str(error))
        return
    for line in lines:
        result.AppendMessage(line)
    if path is not None:
        result.AppendMessage(dot_message(path, dot, LLDB_HOW))
    del lldb


def _lldb_anel_list(target, value, draw, expression=None):
    kind = value.GetType().GetCanonicalType()
    while kind.IsPointerType() or kind.IsReferenceType():
        pointee = kind.GetPointeeType() if kind.IsPointerType() else kind.GetDereferencedType()
        if pointee.GetCanonicalType().GetName() == "listaduplaenc::node":
            break
        value = value.Dereference()
        kind = value.GetType().GetCanonicalType()
    if kind.IsPointerType():
        node_type = _lldb_node_type(target)
        memory = _lldb_memory(target, node_type, "next", "prev")
        reader = _LldbList(target, 0)
        look = node_pointer_look(
            memory.links, value.GetValueAsUnsigned(), reader.key, reader.info, LLDB_HOW,
            value.GetName() if expression is None else expression,
        )
        return look.lines(), look.dot() if draw else None
    elif kind.GetName() == "listaduplaenc::ListaEnc":
        read = _LldbList.of(value)
    else:
        raise ValueError("anel LIST: %s is neither a ListaEnc nor a node pointer" % kind.GetName())
    return read.look.lines(), read.look.dot() if draw else None


def _lldb_anel_ring(target, value, next_member, prev_member, fields, draw):
    fields, sentinel = sentinel_option(fields)
    kind = value.GetType().GetCanonicalType()
    if kind.IsReferenceType():
        value = value.Dereference()
        kind = value.GetType().GetCanonicalType()
    if kind.IsPointerType():
        struct_type = kind.GetPointeeType().GetCanonicalType()
        first = value.GetValueAsUnsigned()
    elif kind.IsArrayType():
        # An array of nodes: its first element starts the ring.
        struct_type = kind.GetArrayElementType().GetCanonicalType()
        first = value.GetLoadAddress()
    else:
        struct_type = kind
        first = value.GetLoadAddress()
    memory = _lldb_memory(target, struct_type, next_member, prev_member)
    for field in fields:
        if _lldb_member(struct_type, field) is None:
            raise ValueError("%s has no member %s" % (struct_type.GetName(), field))

    def pairs(address):
        e = _lldb_at(target, address, struct_type)
        return [(f, _lldb_field_text(e.GetChildMemberWithName(f))) for f in fields]

    name = (lambda a: fields_name(pairs(a))) if fields else None
    label = (lambda a: fields_label(pairs(a))) if fields else None
    words = Words(LANGUAGE[0], next_member, prev_member, sentinel)
    look = RingLook(memory.links, first, name, LIMIT[0], LLDB_HOW, words)
    return look.lines(), look.dot(label) if draw else None


class _LldbSteps(StepsReader):
    """passos in lldb: the ring its words name, read after each line."""

    def __init__(self, target, frame, spec):
        lldb = _lldb()
        self.lldb, self.target = lldb, target
        self.language = LANGUAGE[0]
        self.list_spec = len(spec) == 1
        self.expression = spec[0]
        value = _lldb_evaluate(frame, self.expression)
        if self.list_spec:
            self.struct_type = _lldb_node_type(target)
            self.next_member, self.prev_member = "next", "prev"
            reader = _LldbList(target, 0)
            self.name = lambda e: key_name(reader.key(e), self.language)  # noqa: E731
        else:
            self.next_member, self.prev_member = spec[1], spec[2]
            kind = value.GetType().GetCanonicalType()
            if kind.IsReferenceType():
                kind = kind.GetDereferencedType().GetCanonicalType()
            if kind.IsPointerType():
                kind = kind.GetPointeeType().GetCanonicalType()
            elif kind.IsArrayType():
                kind = kind.GetArrayElementType().GetCanonicalType()
            self.struct_type = kind
            fields = spec[3:]
            for field in fields:
                if _lldb_member(kind, field) is None:
                    raise ValueError("%s has no member %s" % (kind.GetName(), field))

            def pairs(address):
                e = _lldb_at(target, address, kind)
                return [(f, _lldb_field_text(e.GetChildMemberWithName(f))) for f in fields]

            self.name = (lambda a: fields_name(pairs(a))) if fields else None
        self.words = Words(self.language, self.next_member, self.prev_member)
        self.memory()  # says so when a link member is missing
        self.state = Steps(self.language)
        self.errors = (ValueError, RuntimeError)
        self.frame = frame

    def memory(self):
        return _lldb_memory(self.target, self.struct_type, self.next_member, self.prev_member)

    def root(self):
        try:
            value = _lldb_evaluate(self.frame, self.expression)
        except ValueError:
            return None
        kind = value.GetType().GetCanonicalType()
        if kind.IsReferenceType():
            value = value.Dereference()
            kind = value.GetType().GetCanonicalType()
        if self.list_spec:
            if kind.IsPointerType() and kind.GetPointeeType().GetCanonicalType().GetName() == (
                "listaduplaenc::node"
            ):
                address = value.GetValueAsUnsigned()
                pair = self.memory().links(address)
                if pair is not None and pair[1] != 0:
                    return address, None
                return 0, address or None
            while kind.IsPointerType():
                value = value.Dereference()
                kind = value.GetType().GetCanonicalType()
            head = value.GetNonSyntheticValue().GetChildMemberWithName("head").GetValueAsUnsigned()
            # A list never filled has no header node yet.
            return 0, head or None
        if kind.IsPointerType():
            return value.GetValueAsUnsigned(), None
        return value.GetLoadAddress(), None

    def pointers(self, frame):
        found = []
        variables = frame.GetVariables(True, True, False, True)
        for i in range(variables.GetSize()):
            variable = variables.GetValueAtIndex(i)
            kind = variable.GetType().GetCanonicalType()
            if kind.IsReferenceType():
                variable = variable.Dereference()
                kind = variable.GetType().GetCanonicalType()
            if not kind.IsPointerType():
                continue
            if kind.GetPointeeType().GetCanonicalType().GetName() != self.struct_type.GetName():
                continue
            address = variable.GetValueAsUnsigned()
            if address:
                found.append((variable.GetName(), address))
        return found


def _lldb_source_line(frame):
    entry = frame.GetLineEntry()
    line = entry.GetLine()
    spec = entry.GetFileSpec()
    path = spec.fullpath if spec.IsValid() else None
    if not path:
        return line, ""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                if number == line:
                    return line, text.strip()
    except OSError:
        pass
    return line, ""


def _lldb_use_after_free(frame, source, state):
    for name, steps in chains(source):
        value = frame.FindVariable(name)
        if not value.IsValid():
            continue
        expression = name
        for operator, member in steps:
            kind = value.GetType().GetCanonicalType()
            if kind.IsReferenceType():
                value = value.Dereference()
                kind = value.GetType().GetCanonicalType()
            if operator == "->":
                if not kind.IsPointerType():
                    break
                address = value.GetValueAsUnsigned()
                if address in state.freed:
                    return expression, address
                value = value.Dereference().GetNonSyntheticValue().GetChildMemberWithName(member)
            else:
                value = value.GetNonSyntheticValue().GetChildMemberWithName(member)
            if not value.IsValid():
                break
            expression += operator + member
    return None


# The release breakpoints' callback reaches the passos running now here.
_LLDB_RELEASE = [None]


def lldb_release_hit(frame, location, internal_dict):
    """At operator delete and free: notes the release, lets the program go on."""
    if _LLDB_RELEASE[0] is not None:
        arch = frame.GetThread().GetProcess().GetTarget().GetTriple().split("-")[0]
        register = {"x86_64": "rdi", "aarch64": "x0", "arm64": "x0", "riscv64": "a0"}.get(arch)
        if register is not None:
            value = frame.FindRegister(register)
            if value.IsValid():
                _LLDB_RELEASE[0](value.GetValueAsUnsigned())
    return False


def lldb_passos(debugger, command, result, internal_dict):
    lldb = _lldb()
    words = Words(LANGUAGE[0])
    try:
        parsed = parse_passos(command)
    except ValueError:
        parsed = None
    if parsed is None:
        result.SetError(words["steps usage"])
        return
    spec, until = parsed
    target = debugger.GetSelectedTarget()
    process = target.GetProcess()
    thread = process.GetSelectedThread()
    frame = thread.GetSelectedFrame()
    try:
        steps = _LldbSteps(target, frame, spec)
    except ValueError as error:
        result.SetError(str(error))
        return
    out = []
    write = out.append
    words, state = steps.words, steps.state
    home = frame.GetCFA(), frame.GetFunctionName()
    now, first, header, links, _ = steps.read(frame, first_time=True)
    state.links = now
    state.verdict = steps.verdict(first, header, links)
    line, source = _lldb_source_line(frame)
    write(words.say("steps start", function=frame.GetDisplayFunctionName() or home[1],
                    line=line, verdict=state.verdict) + "\n")
    current = [line]
    released = []

    def on_release(address):
        if address in state.links and address not in state.freed:
            state.freed[address] = current[0]
            released.append(address)
            label = state.labels.get(address)
            if label is not None:
                label.base, label.suffix = label.plain, (lambda: "")

    breakpoints = []
    was_async = debugger.GetAsync()
    debugger.SetAsync(False)
    _LLDB_RELEASE[0] = on_release
    theirs = {b.GetID() for b in target.breakpoint_iter()}
    try:
        for name in ("operator delete", "free"):
            breakpoint = target.BreakpointCreateByName(name)
            if breakpoint.GetNumLocations() == 0:
                target.BreakpointDelete(breakpoint.GetID())
                continue
            breakpoint.SetScriptCallbackFunction(__name__ + ".lldb_release_hit")
            breakpoints.append(breakpoint.GetID())
        count = 0
        ending = None
        while ending is None:
            frame = thread.GetFrameAtIndex(0)
            line, source = _lldb_source_line(frame)
            current[0] = line
            if until is not None and line == until and count > 0:
                ending = words.say("steps until", line=line)
                break
            if count >= STEPS_LIMIT[0]:
                ending = words.say("steps limit", count=count, how="listaduplaenc-passos-limite N")
                break
            use = _lldb_use_after_free(frame, source, state)
            if use is not None:
                write(words.say("steps line", line=line, source=source) + "\n")
                write(words.say("steps use after free", expression=use[0],
                                node=state.labels[use[1]].target, line=state.freed[use[1]]) + "\n")
                ending = words.say("steps stop use", line=line)
                break
            del released[:]
            thread.StepOver(lldb.eOnlyDuringStepping)
            count += 1
            alive = process.GetState() == lldb.eStateStopped
            reason = thread.GetStopReason() if alive else None
            top = thread.GetFrameAtIndex(0) if alive else None
            if alive:
                steps.frame = top
                now, first, header, links, _ = steps.read(top)
            else:
                now, links = {}, (lambda a: None)
            steps_report(steps, line, source, now, first, header, links, released, write)
            if not alive:
                ending = words["steps exited"]
            elif reason == lldb.eStopReasonSignal:
                signal = process.GetUnixSignals().GetSignalAsCString(
                    thread.GetStopReasonDataAtIndex(0))
                ending = words.say("steps signal", signal=signal)
            elif reason == lldb.eStopReasonBreakpoint and thread.GetStopReasonDataAtIndex(0) in theirs:
                ending = words.say("steps breakpoint", number=thread.GetStopReasonDataAtIndex(0))
            elif (top.GetCFA(), top.GetFunctionName()) != home:
                # Out of the function: in its caller, or in a frame below.
                depth = [thread.GetFrameAtIndex(i).GetCFA() for i in range(thread.GetNumFrames())]
                if home[0] in depth:
                    ending = words.say("steps breakpoint", number="?")
                else:
                    ending = words.say("steps returned", count=count, s=plural(count, words))
    finally:
        _LLDB_RELEASE[0] = None
        for identifier in breakpoints:
            target.BreakpointDelete(identifier)
        debugger.SetAsync(was_async)
    write(ending + "\n")
    if not state.wrote:
        write(words["steps no writes"] + "\n")
    steps_follow_up(steps, first if process.GetState() == lldb.eStateStopped else 0, header,
                    write)
    result.AppendMessage("".join(out).rstrip("\n"))


def lldb_limit(debugger, command, result, internal_dict):
    words = command.split()
    if words:
        try:
            LIMIT[0] = int(words[0]) or UNLIMITED
        except ValueError:
            result.SetError("usage: listaduplaenc-limit [N]")
            return
    shown = "unlimited" if LIMIT[0] == UNLIMITED else LIMIT[0]
    result.AppendMessage("listaduplaenc-limit %s" % shown)
    if words:
        _lldb_add_children(debugger)


def lldb_steps_limit(debugger, command, result, internal_dict):
    words = command.split()
    if words:
        try:
            STEPS_LIMIT[0] = int(words[0]) or UNLIMITED
        except ValueError:
            result.SetError("usage: listaduplaenc-passos-limite [N]")
            return
    shown = "unlimited" if STEPS_LIMIT[0] == UNLIMITED else STEPS_LIMIT[0]
    result.AppendMessage("listaduplaenc-passos-limite %s" % shown)


def lldb_language(debugger, command, result, internal_dict):
    words = command.split()
    if words:
        if words[0] not in LANGUAGES:
            result.SetError("usage: listaduplaenc-language [english|portuguese]")
            return
        LANGUAGE[0] = LANGUAGES[words[0]]
    shown = [name for name, code in LANGUAGES.items() if code == LANGUAGE[0]][0]
    result.AppendMessage("listaduplaenc-language %s" % shown)
    if words:
        _lldb_add_children(debugger)


def _lldb_add_children(debugger):
    """The children's providers, added anew: lldb keeps the children a value
    showed until the program's memory changes, or its provider does, and a
    new language or limit must show at once."""
    for line in (
        'type synthetic add -w listaduplaenc -l %s.LldbListChildren -x "^listaduplaenc::ListaEnc$"',
        'type synthetic add -p -r -w listaduplaenc -l %s.LldbNodeChildren -x "^listaduplaenc::node$"',
    ):
        debugger.HandleCommand(line % __name__)


def __lldb_init_module(debugger, internal_dict):
    module = __name__
    for line in (
        "type summary add -e -w listaduplaenc -F %s.lldb_list_summary"
        ' -x "^listaduplaenc::ListaEnc$"',
        "command script add -o -f %s.lldb_anel anel",
        "command script add -o -f %s.lldb_passos passos",
        "command script add -o -f %s.lldb_steps_limit listaduplaenc-passos-limite",
        "command script add -o -f %s.lldb_limit listaduplaenc-limit",
        "command script add -o -f %s.lldb_language listaduplaenc-language",
        "type category enable listaduplaenc",
    ):
        debugger.HandleCommand(line % module if "%s" in line else line)
    _lldb_add_children(debugger)
