#!/usr/bin/env bash
# An exercise in a real terminal, as a student works it: tmux types the lines
# (send-keys) and reads the screen (capture-pane). The statement, the goals
# and the prepared ring come first, not the preparation's lines; a command the
# exercise does not allow is refused; conferir names a goal met and one not;
# dica and entregar answer; the code handed in passes --conferir. Skips (exit
# 77) when tmux is not installed.
# Usage: exercise_tmux_test.sh EXPLORER EXERCISE
set -euo pipefail
explorer="$1" exercise="$2"
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipping"; exit 77; }

tmux_socket="listaduplaenc-exercise-$$"
source "$(dirname "$0")/../tmux_session.sh"
# Each line is typed at the prompt, once the explorer has answered the last.
type_prompt="lista>"
trap tmux_stop EXIT
tmux_ new-session -d -x 150 -y 60 \
  "env NO_COLOR=1 TERM=xterm LANG=C.UTF-8 '$explorer' --exercicio '$exercise'; printf 'FIM %s\n' \$?; sleep 60"

wait_for "lista>"
wait_for "Exercício: Tire o 20 do anel"
wait_for "  o anel correto com 10 30, nesta ordem"
wait_for "  variáveis: p -> e2"
screen | grep -qF "inserir 10 dez" && fail "the preparation's lines are shown"

type_line "remover 20"
wait_for "remover não é permitido neste exercício (permitido: c++, verificar, exibirlista)"
type_line "p->prev->next = p->next"
type_line "p->next->prev = p->prev"
type_line "conferir"
wait_for "  cumprida: anel 10 30"
wait_for "  falta:    liberado e2 (e2 não foi liberado)"
wait_for "5 de 6 metas cumpridas"
type_line "delete p"
type_line "dica"
wait_for "dica 1 de 3: Primeiro faça o vizinho de trás"
type_line "entregar Ana"
wait_for "o código a entregar (copie a linha inteira):"
code=$(screen | grep -o 'lde1\.[0-9a-f]*\.[A-Za-z0-9_-]*\.[0-9a-f]*' | tail -1)
[[ -n "$code" ]] || fail "no code on the screen"
answer=$(printf '%s\n' "$code" | "$explorer" --conferir "$exercise" - 2>/dev/null)
[[ "$answer" == "Ana;certo" ]] || fail "the code handed in gives: $answer"
type_line "sair"
wait_for "FIM 0"
echo "ok: the exercise typed in a terminal"
