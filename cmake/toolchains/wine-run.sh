#!/bin/sh
# wine-run.sh [--dlls=FOLDER]... PROGRAM [ARGUMENTS...]
# Runs a Windows program under Wine as a test runs a native one: its own
# standard streams and exit status and none of Wine's messages; DLLs are also
# looked for in each FOLDER (the compiler's runtime). The Wine
# prefix is the caller's WINEPREFIX, or one of this project's own, made
# quietly on first use (Wine reports making one on standard error).
: "${WINEPREFIX:=${TMPDIR:-/tmp}/listaduplaenc-wine-$(id -u)}"
export WINEPREFIX
export WINEDEBUG=-all
while [ $# -gt 0 ]; do
  case "$1" in
    # Wine's drive Z: is the root of the file system.
    --dlls=*) WINEPATH="${WINEPATH:+$WINEPATH;}Z:$(printf '%s' "${1#--dlls=}" | tr / '\\')" ;;
    *) break ;;
  esac
  shift
done
export WINEPATH
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Two tests starting at once both make it: the second waits for the first.
  mkdir "$WINEPREFIX.lock" 2>/dev/null && made=1 || made=0
  if [ "$made" = 1 ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait >/dev/null 2>&1
    rmdir "$WINEPREFIX.lock"
  else
    # A lock left by a run that was killed is given up after two minutes.
    waited=0
    while [ -d "$WINEPREFIX.lock" ] && [ "$waited" -lt 120 ]; do
      sleep 1
      waited=$((waited + 1))
    done
  fi
fi
exec wine "$@"
