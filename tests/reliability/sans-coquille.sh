#!/usr/bin/env bash
# No shell anywhere in the program, and the one process it starts gets an argument list.
# Usage: sans-coquille.sh SOURCE_DIR [PROGRAM]
# Checks the program's sources (not the tests, tools or packaging, which never ship in
# it) for every way C, C++ and Qt have of running a command line, and the built program's
# imported symbols for the same, so that nothing slips in through a macro or a library
# of ours either.
set -euo pipefail
racine=$1
programme=${2:-}
echec=0

dossiers=()
for d in rules settings platform figures about window app; do
    [ -d "$racine/$d" ] && dossiers+=("$racine/$d")
done

# Calls that run a command line or start a process other than through the one opener.
motifs='(^|[^A-Za-z0-9_.>])(system|popen|wordexp|execl|execlp|execle|execv|execvp|execvpe|execve|fexecve|posix_spawnp?|fork|vfork)[[:space:]]*\('
motifs+='|/bin/(ba|da|z|k)?sh\b|"(ba|da|z|k)?sh"|"-c"|ShellExecute|startCommand|splitCommand|setNativeArguments'
trouves=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' "$motifs" "${dossiers[@]}" || true)
if [ -n "$trouves" ]; then
    echo "command lines or process starts in the program's sources:"
    echo "$trouves"
    echec=1
fi

# QProcess only in the platform's opener, and only its argument-list start.
processus=$(grep -rlE --include='*.cpp' --include='*.h' 'QProcess' "${dossiers[@]}" || true)
for f in $processus; do
    if [ "${f#"$racine"/}" != platform/navigateur.cpp ]; then
        echo "QProcess outside platform/navigateur.cpp: $f"
        echec=1
    fi
done
if [ -f "$racine/platform/navigateur.cpp" ] &&
    ! tr '\n' ' ' <"$racine/platform/navigateur.cpp" | grep -qE 'QProcess::startDetached\([^;]*QStringList'; then
    echo "platform/navigateur.cpp no longer starts the opener with an argument list"
    echec=1
fi

if [ -n "$programme" ]; then
    # What the program takes from the C library and Qt to start anything.
    importes=$(nm -D --undefined-only "$programme" | awk '{print $2}')
    interdits=$(echo "$importes" | grep -E '^(system|popen|wordexp|exec[lv]p?e?|fexecve|posix_spawnp?|fork|vfork)(@|$)' || true)
    commandes=$(echo "$importes" | c++filt | grep -E 'QProcess::(startCommand|splitCommand|setNativeArguments)' || true)
    if [ -n "$interdits$commandes" ]; then
        echo "the built program imports a way to run a command line:"
        echo "$interdits$commandes"
        echec=1
    fi
    echo "process starts imported by $programme:"
    echo "$importes" | c++filt | grep -E 'QProcess|spawn|exec|fork' || echo "  (none)"
fi

[ "$echec" -eq 0 ] && echo "no shell, no command line: ${#dossiers[@]} source folders checked"
exit "$echec"
