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

# Every include of ours: "<file> <included folder>/<included file>".
includes=$(cd "$src" && grep -rHo '^#include "[a-z_]*/[A-Za-z0-9_/]*\.h"' --include='*.cpp' --include='*.h' . |
    sed -E 's|^\./||; s|:#include "(.*)"$| \1|')
[ -n "$includes" ] || falha "nenhum include encontrado em $src"

# 1. Nothing below the top includes shell/; no folder includes a higher one; the backup
#    program and the platform stay apart from the organizer.
# 2. No two folders include each other.
# 3. No two units (a .h/.cpp pair) include each other, except the pairs that are one piece
#    split in two files: a record kind's unit opens its entry window, which reloads the
#    kind's list after a save; the procedure table is filled by the composition root; a
#    statement belongs to its connection; the settings store is one of the services.
erros=$(awk '
BEGIN {
    nivel["app"] = 5; nivel["shell"] = 4
    nivel["records"] = 3; nivel["output"] = 3; nivel["reports"] = 3; nivel["media"] = 3
    nivel["backup"] = 3; nivel["comum"] = 2; nivel["platform"] = 1
    split("records/anotacoes records/frmcadanotacoes records/cds records/frmcadcd " \
          "records/compromissos records/frmcadcompromisso records/contas records/frmcadlucrodesp " \
          "records/contatos records/frmcadcontato records/livros records/frmcadlivro " \
          "records/senhas records/frmcadsenhas shell/ligacoes shell/procedimentos " \
          "platform/db/connection platform/db/statement platform/services platform/settings_ini",
          p, " ")
    for (i = 1; i in p; i += 2) { permitido[p[i] " " p[i + 1]] = 1; permitido[p[i + 1] " " p[i]] = 1 }
}
{
    arquivo = $1; incluido = $2
    de = arquivo; sub(/\/.*/, "", de)
    para = incluido; sub(/\/.*/, "", para)
    u = arquivo; sub(/\.[a-z]+$/, "", u)
    v = incluido; sub(/\.h$/, "", v)
    if (u != v) unidades[u " " v] = 1
    if (de == para) next
    pastas[de " " para] = 1
    if (para == "shell" && de != "app") print arquivo " inclui " incluido " (shell/ é o topo)"
    if (nivel[para] > nivel[de]) print arquivo " inclui " incluido ", de uma camada acima"
    if (de == "backup" && para != "platform")
        print arquivo " inclui " incluido " (o gerenciador de backup usa só platform/)"
}
END {
    for (k in pastas) { split(k, a, " "); if ((a[2] " " a[1]) in pastas && a[1] < a[2])
        print "as pastas " a[1] " e " a[2] " incluem uma à outra" }
    for (k in unidades) { split(k, a, " "); if ((a[2] " " a[1]) in unidades && a[1] < a[2] && !(k in permitido))
        print "as unidades " a[1] " e " a[2] " incluem uma à outra" }
}' <<<"$includes")
if [ -n "$erros" ]; then
    while read -r e; do falha "$e"; done <<<"$erros"
fi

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
