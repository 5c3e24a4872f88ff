#!/usr/bin/env bash
# The explorer in a real terminal, as a person uses it: tmux types the
# commands and keys (send-keys) and reads the screen (capture-pane). With
# libedit, the up arrow brings the last line back and the left arrow edits;
# with the plain reader, what an arrow sends is refused and never becomes
# data. Typed accents arrive as the bytes a script holds. Skips (exit 77) when
# tmux is not installed.
# Usage: tmux_test.sh EXPLORER libedit|plain
set -euo pipefail
explorer="$1" reader="$2"
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipping"; exit 77; }

tmux_socket="listaduplaenc-test-$$"
source "$(dirname "$0")/../tmux_session.sh"
# Each line is typed at the prompt, once the explorer has answered the last.
type_prompt="lista>"
trap tmux_stop EXIT
# A clean environment: colours on (a terminal, NO_COLOR unset), a UTF-8
# locale. After the explorer, the shell says so on the line it finds.
tmux_ new-session -d -x 160 -y 50 \
  "env -u NO_COLOR TERM=xterm LANG=C.UTF-8 '$explorer'; printf 'FIM DO EXPLORADOR %s\n' \$?; sleep 60"

# The start says once how to get help.
wait_for "ajuda (ou ?) lista os comandos"
wait_for "lista>"
[[ "$(screen | grep -c "ajuda (ou ?)")" == 1 ]] || fail "the start hint is not shown once"
type_line "inserir 10 dez"
wait_for 'next: e1 [0] 10 "dez" => e1 [0]'
# In a terminal the changed links are coloured.
tmux_ capture-pane -e -p -t 0 | grep -qF $'33m=>' ||
  { echo "no colour in a terminal"; tmux_ capture-pane -e -p -t 0 | od -c | head; exit 1; }
type_line "inserir 20 vinte"
type_line "inserir 30 trinta"
wait_for 'next: e1 [0] 10 "dez" -> e2 [1] 20 "vinte" => e3 [2] 30 "trinta" => e1 [0]'
wait_for 'prev: e3 [2] 30 "trinta" => e2 [1] 20 "vinte" -> e1 [0] 10 "dez" => e3 [2]'
# A typo names the command meant, and changes nothing.
type_line "insrir 30 trinta"
wait_for "exploraduplaenc: comando desconhecido: 'insrir' (você quis dizer inserir?)"
type_line "remover 20"
wait_for 'desligado: e2 20 "vinte", next -> e3 [1], prev -> e1 [0]'
type_line "ligar 1 prev 1"
wait_for "anel quebrado:"
type_line "tamanho"
wait_for "exploraduplaenc: tamanho recusado, o anel está quebrado"
type_line "ligar 1 prev 0"
type_line "tamanho"
wait_for_count "2" 1
# The prompt is not echoed back as a command: interactive mode has no echo.
if screen | grep -qxF "> inserir 10 dez"; then fail "interactive mode echoed a line"; fi

type_line "ajuda inserir"
wait_for "  exemplo: inserir 10 dez"
type_line "limpar"
wait_for "limpar desligou 2 elementos: não estão mais na lista, e ela não os libera"

# Accents typed arrive as the bytes a script holds: the same answer as the
# script gives, shown as text, not as escapes.
type_line "inserir 7 João Ação"
wait_for 'e4 [0] 7 "João Ação"'
if screen | grep -qF '\303'; then fail "typed accents arrived as other bytes"; fi
expected="$(printf 'inserir 7 João Ação\ngetnth 0\n' | "$explorer" --sem-desenho)"
type_line "getnth 0"
wait_for_count "$expected" 1

if [[ "$reader" == libedit ]]; then
  # History: the up arrow brings the last line back.
  wait_for_cursor_line "lista>"
  tmux_ send-keys -t 0 Up
  wait_for_cursor_line "lista> getnth 0"
  tmux_ send-keys -t 0 C-u
  wait_for_cursor_line "lista>"
  # Editing: the left arrow moves back into the line, and what is typed
  # there goes in place.
  tmux_ send-keys -t 0 -l "inserir 8 tinta"
  tmux_ send-keys -t 0 Left Left Left Left
  tmux_ send-keys -t 0 -l "r"
  wait_for_cursor_line "lista> inserir 8 trinta"
  tmux_ send-keys -t 0 Enter
  wait_for 'e5 [1] 8 "trinta"'
  wait_for_cursor_line "lista>"
  tmux_ send-keys -t 0 Up Up
  wait_for_cursor_line "lista> getnth 0"
  tmux_ send-keys -t 0 Down
  wait_for_cursor_line "lista> inserir 8 trinta"
  tmux_ send-keys -t 0 Enter
  wait_for 'e6 [2] 8 "trinta"'
  wait_for_cursor_line "lista>"
  # Keys that do not edit here (function keys, Page Down, Insert) leave no
  # trace in the line; Shift with an arrow moves as the arrow, End moves to
  # the end.
  tmux_ send-keys -t 0 -l "inserir 9 ab"
  tmux_ send-keys -t 0 Left F5 NPage F12 IC S-Left
  tmux_ send-keys -t 0 -l "-"
  tmux_ send-keys -t 0 End
  tmux_ send-keys -t 0 -l "+"
  wait_for_cursor_line "lista> inserir 9 -ab+"
  tmux_ send-keys -t 0 Enter
  wait_for 'e7 [3] 9 "-ab+"'
else
  # What an arrow sends where nothing edits the line is refused, and the list
  # stays as it was.
  wait_for_cursor_line "lista>"
  tmux_ send-keys -t 0 -l "inserir 8 tinta"
  tmux_ send-keys -t 0 Left Left Enter
  wait_for "a linha tem um caractere de controle"
  type_line "tamanho"
  wait_for_count "1" 1
fi
if screen | grep -qF ' 8 "t'"$(printf '\033')"; then fail "an escape became data"; fi

# The end of input at the prompt ends the prompt's line first, and the
# session ends well (status 0), though lines typed in it were refused.
wait_for_cursor_line "lista>"
tmux_ send-keys -t 0 C-d
wait_for "FIM DO EXPLORADOR"
screen | grep -qxE "FIM DO EXPLORADOR [0-9]+" || fail "the end of input left the prompt's line open"
screen | grep -qxF "FIM DO EXPLORADOR 0" || fail "a typed session with refused lines did not end with status 0"

# A script's texts reach the terminal escaped: one that would retitle the
# terminal, clear it, or start a C1 control sequence (C2 9B) leaves the
# title and the screen alone and shows the bytes as \ooo.
script="$(mktemp)"
trap 'tmux_stop; rm -f "$script"' EXIT
printf 'inserir 1 a\033]2;PWNED\007b\ngetnth 0\nexibirinfo\ninserir 2 \033[2J\302\23331m\nexibirinfo\n' >"$script"
tmux_replace_session -x 160 -y 50 \
  "env TERM=xterm LANG=C.UTF-8 '$explorer' '$script'; printf 'FIM DO EXPLORADOR\n'; sleep 60"
wait_for "FIM DO EXPLORADOR"
wait_for_count '1 a\033]2;PWNED\007b' 1
wait_for_count 'a\033]2;PWNED\007b \033[2J\302\23331m' 1
[[ "$(tmux_ display-message -p -t 0 '#{pane_title}')" != *PWNED* ]] || fail "a text retitled the terminal"
screen | grep -qF "> inserir 1 a" || fail "a text cleared the screen"

# --passos, typed: each write of inserir 40 on 10 20 30 and of remover 20,
# with its line of C++, and the elements remover's lookup compared.
tmux_replace_session -x 160 -y 50 \
  "env TERM=xterm LANG=C.UTF-8 '$explorer' --passos; printf 'FIM DO EXPLORADOR\n'; sleep 60"
wait_for "lista>"
for command in "inserir 10 dez" "inserir 20 vinte" "inserir 30 trinta" "inserir 40 quarenta"; do
  type_line "$command"
done
wait_for 'next: e1 [0] 10 "dez" -> e2 [1] 20 "vinte" -> e3 [2] 30 "trinta" => e4 [3] 40'
type_line "remover 20"
wait_for 'desligado: e2 20 "vinte", next -> e3 [1], prev -> e1 [0]'
shown="$(screen | sed -n '/^lista> inserir 40 quarenta$/,$p' | grep -E '^  (passo|compara|    )')"
# Every element by the name it keeps, each walk by whose walk it is. The
# lines of C++ are compared by their place only: their text is the
# library's, checked by the golden sessions.
expected='  passo 1: novo.next: nulo -> novo
      CODE  // listaduplaenc.cpp:LINE
  passo 2: novo.prev: nulo -> novo
      CODE  // listaduplaenc.cpp:LINE
  compara (inserir, até o último): e1 pela frente, e2 pela frente, e3 pela frente
  passo 3: novo.prev: novo -> e3
      CODE  // listaduplaenc.cpp:LINE
  passo 4: novo.next: novo -> e1
      CODE  // listaduplaenc.cpp:LINE
  passo 5: e3.next: e1 -> novo
      CODE  // listaduplaenc.cpp:LINE
  passo 6: e1.prev: e3 -> novo
      CODE  // listaduplaenc.cpp:LINE
  compara (Busca, pelas duas pontas): e1 pela frente, e4 por trás, e2 pela frente
  compara (tamanho, contando): e1 pela frente, e2 pela frente, e3 pela frente, e4 pela frente
  compara (remover, o primeiro): e1 pela frente
  compara (remover, pelas duas pontas): e1 pela frente, e4 por trás, e2 pela frente
  passo 1: e1.next: e2 -> e3
      CODE  // listaduplaenc.cpp:LINE
  passo 2: e3.prev: e2 -> e1
      CODE  // listaduplaenc.cpp:LINE'
[[ "$(sed -E 's/^      .*  \/\/ listaduplaenc\.cpp:[0-9]+$/      CODE  \/\/ listaduplaenc.cpp:LINE/' <<<"$shown")" == "$expected" ]] ||
  fail "--passos did not show the writes of inserir 40 and remover 20"
type_line "sair"
wait_for "FIM DO EXPLORADOR"

# The student's own C++, typed: the variable on the drawing, the verdict
# after each statement, the deleted node kept and named, a line through it
# refused with the line of the delete. (No final ';': tmux would read it as
# the end of its own command; the explorer takes a statement without it.)
tmux_replace_session -x 160 -y 50 \
  "env TERM=xterm LANG=C.UTF-8 '$explorer'; printf 'FIM DO EXPLORADOR\n'; sleep 60"
wait_for "lista>"
for command in "inserir 10 dez" "inserir 20 vinte" "inserir 30 trinta"; do
  type_line "$command"
done
type_line "node* p = e2"
wait_for "  variáveis: p -> e2"
type_line "p->prev->next = p->next"
wait_for 'next: e1 [0] 10 "dez" => e3 [1] 30 "trinta" -> e1 [0]'
wait_for "anel quebrado: elemento 0 (e1, chave 10): o next é o elemento 1 (e3, chave 30), mas o prev do elemento 1 é um nó fora do anel"
type_line "delete p"
wait_for "anel quebrado: elemento 1 (e3, chave 30): o prev é e2 (apagado na linha 6: delete p): aponta para memória liberada"
wait_for "  apagado: e2, na linha 6 (delete p): memória liberada"
type_line "p->next->prev = p->prev"
wait_for "exploraduplaenc: p->next: p aponta para e2 (apagado na linha 6: delete p); ler p->next é usar memória liberada (use after free)"
type_line "e3->prev = e1"
type_line "p = nullptr"
wait_for "  variáveis: p -> nulo"
type_line "lista.ExibirLista()"
wait_for_count "10 30" 1
type_line "sair"
wait_for "FIM DO EXPLORADOR"

# sair ends the explorer too.
tmux_replace_session -x 160 -y 50 \
  "env TERM=xterm LANG=C.UTF-8 '$explorer'; printf 'FIM DO EXPLORADOR\n'; sleep 60"
wait_for "lista>"
type_line "sair"
wait_for "FIM DO EXPLORADOR"
echo "explorer in tmux ($reader): as expected"
