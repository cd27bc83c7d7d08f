#!/usr/bin/env bash
# A test run touches nothing of the user's. Test programs that open and close the settings
# window, use the file dialogs and catalogue files whose names are not UTF-8, run as "make
# test" runs them (all at once) in a user's session whose home holds the organizer's
# settings, leave those settings byte for byte as they were, put nothing new in the home and
# leave the temporary folder empty, as they found it.
# $4 = the folder of the test programs.
set -u
testes="$4"
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
falha() {
    echo "FALHOU: $*"
    fail=1
}

casa="$work/casa"
tmp="$work/tmp"
mkdir -p "$casa/.config/Quintavor" "$casa/Documentos" "$tmp" "$work/logs"
ini="$casa/.config/Quintavor/Quintavor.ini"
printf '[configurações]\nTelaInicio=Senhas\nBackupAoSair=nao\n' >"$ini"
cp "$ini" "$work/Quintavor.ini"
antes=$(cd "$casa" && find . | LC_ALL=C sort)

# Each program with the tests of its that do it (all of them for the windows').
programas=(
    "shell_test_janelas"
    "platform_test_dialogs fileDialogsActAsTheToolkitsOwn"
    "backup_test_tresorin realDialogGivesWhatTheUserChose"
    "media_test_catalogacao namesThatAreNotUtf8"
)
pids=()
for linha in "${programas[@]}"; do
    read -r -a comando <<<"$linha"
    p=${comando[0]}
    if [ ! -x "$testes/$p" ]; then
        falha "$testes/$p não existe"
        continue
    fi
    (cd "$work" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
        -u XDG_RUNTIME_DIR -u SQLITE_TMPDIR -u PANDORIM_TESTE_PASTA \
        HOME="$casa" TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen \
        "$testes/$p" "${comando[@]:1}" >"$work/logs/$p" 2>&1) &
    pids+=("$!:$p")
done
for pp in "${pids[@]}"; do
    if ! wait "${pp%%:*}"; then
        falha "${pp#*:} terminou com erro:"
        tail -n 30 "$work/logs/${pp#*:}"
    fi
done

cmp -s "$ini" "$work/Quintavor.ini" ||
    falha "as configurações do usuário mudaram: $(tr '\n' '|' <"$ini")"
depois=$(cd "$casa" && find . | LC_ALL=C sort)
[ "$depois" = "$antes" ] ||
    falha "a pasta pessoal ganhou: $(comm -13 <(echo "$antes") <(echo "$depois") | tr '\n' ' ')"
sobras=$(cd "$tmp" && find . -mindepth 1 | LC_ALL=C sort | head -n 20 | cat -v)
[ -z "$sobras" ] || falha "a pasta temporária ficou com: $(echo "$sobras" | tr '\n' ' ')"

[ $fail = 0 ] && echo "ok: as configurações, a pasta pessoal e a pasta temporária ficaram como estavam"
exit $fail
