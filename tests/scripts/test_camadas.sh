#!/usr/bin/env bash
# The program's layers, read from the includes: the top (src/app, src/shell) -> the subsystems
# (records, output, reports, media; backup is the other program) -> what they share (comum)
# -> the platform stand-ins. No lower folder includes a higher one, no two folders or two
# units include each other, and only src/platform reaches the desktop services directly.
# $1 = program folder (unused), $2 = source folder.
set -u
src="$2/src"
fail=0
falha() {
    echo "FALHOU: $*"
    fail=1
}

nivel() {
    case "$1" in
    app) echo 5 ;;
    shell) echo 4 ;;
    records | output | reports | media | backup) echo 3 ;;
    comum) echo 2 ;;
    platform) echo 1 ;;
    *) echo 0 ;;
    esac
}

# Every include of ours: "<file> <included folder>/<included file>".
includes=$(cd "$src" && grep -rHo '^#include "[a-z_]*/[A-Za-z0-9_/]*\.h"' --include='*.cpp' --include='*.h' . |
    sed -E 's|^\./||; s|:#include "(.*)"$| \1|')
[ -n "$includes" ] || falha "nenhum include encontrado em $src"

# 1. Nothing below the top includes shell/; no folder includes a higher one; the backup
#    program and the platform stay apart from the organizer.
while read -r arquivo incluido; do
    de=${arquivo%%/*}
    para=${incluido%%/*}
    [ "$de" = "$para" ] && continue
    if [ "$para" = shell ] && [ "$de" != app ]; then
        falha "$arquivo inclui $incluido (shell/ é o topo)"
    fi
    if [ "$(nivel "$para")" -gt "$(nivel "$de")" ]; then
        falha "$arquivo inclui $incluido, de uma camada acima"
    fi
    if [ "$de" = backup ] && [ "$para" != platform ]; then
        falha "$arquivo inclui $incluido (o gerenciador de backup usa só platform/)"
    fi
done <<<"$includes"

# 2. No two folders include each other.
pares=$(while read -r arquivo incluido; do
    de=${arquivo%%/*}
    para=${incluido%%/*}
    [ "$de" != "$para" ] && echo "$de $para"
done <<<"$includes" | sort -u)
while read -r de para; do
    [ -z "$de" ] && continue
    if grep -qx "$para $de" <<<"$pares"; then
        falha "as pastas $de e $para incluem uma à outra"
    fi
done <<<"$pares"

# 3. No two units (a .h/.cpp pair) include each other, except the pairs that are one piece
#    split in two files: a record kind's unit opens its entry window, which reloads the
#    kind's list after a save; the procedure table is filled by the composition root; a
#    statement belongs to its connection; the settings store is one of the services.
par_permitido() {
    case "$1 $2" in
    "records/anotacoes records/frmcadanotacoes" | "records/cds records/frmcadcd" | \
        "records/compromissos records/frmcadcompromisso" | "records/contas records/frmcadlucrodesp" | \
        "records/contatos records/frmcadcontato" | "records/livros records/frmcadlivro" | \
        "records/senhas records/frmcadsenhas" | "shell/ligacoes shell/procedimentos" | \
        "platform/db/connection platform/db/statement" | "platform/services platform/settings_ini")
        return 0
        ;;
    esac
    return 1
}
unidades=$(while read -r arquivo incluido; do
    echo "${arquivo%.*} ${incluido%.h}"
done <<<"$includes" | awk '$1 != $2' | sort -u)
while read -r de para; do
    [ -z "$de" ] && continue
    par_permitido "$de" "$para" && continue
    par_permitido "$para" "$de" && continue
    if grep -qx "$para $de" <<<"$unidades"; then
        falha "as unidades $de e $para incluem uma à outra"
    fi
done <<<"$unidades"

# 4. Message boxes, file dialogs, shell open, process start and the clock go through the
#    stand-ins of src/platform/services.h.
diretos=$(cd "$src" && grep -rnE 'QMessageBox|QFileDialog|QDesktopServices|QProcess *::|QProcess[ >]|startDetached|QDate::currentDate|QDateTime::currentDateTime|QTime::currentTime' \
    --include='*.cpp' --include='*.h' . | grep -v '^\./platform/')
if [ -n "$diretos" ]; then
    echo "$diretos"
    falha "chamadas diretas fora de src/platform"
fi

# The checks must be able to fail: a planted include and a planted call are caught.
if [ "${CAMADAS_AUTOTESTE:-1}" = 1 ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    cp -r "$src" "$tmp/src"
    echo '#include "shell/frmprincipal.h"' >>"$tmp/src/records/registro.cpp"
    echo 'void f() { QMessageBox::information(nullptr, {}, {}); }' >>"$tmp/src/media/idtag.cpp"
    echo '#include "reports/frmretcomp.h"' >>"$tmp/src/reports/filtros.cpp"
    echo '#include "reports/filtros.h"' >>"$tmp/src/reports/frmretcomp.h"
    saida=$(CAMADAS_AUTOTESTE=0 bash "$0" "$1" "$tmp")
    grep -q "records/registro.cpp inclui shell/frmprincipal.h" <<<"$saida" ||
        falha "um include de shell/ plantado não foi achado"
    grep -q "chamadas diretas" <<<"$saida" || falha "uma chamada direta plantada não foi achada"
    grep -q "as unidades reports/filtros e reports/frmretcomp" <<<"$saida" ||
        falha "duas unidades plantadas que incluem uma à outra não foram achadas"
fi

[ $fail = 0 ] && echo "camadas ok"
exit $fail
