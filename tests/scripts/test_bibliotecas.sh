#!/usr/bin/env bash
# Both programs take the database engine and its crypto library from the system's loader: each
# lists the two among the libraries it needs, and an engine library that cannot be loaded stops
# the program before its first step, with the loader's message, so no window ever opens.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/bin" "$work/lib"
cp "$bin/pandorim" "$bin/tresorin" "$bin/dados.mdb" "$bin/fundo.gif" "$work/bin/"

# The engine library's name as the loader knows it (its SONAME).
libdir=$(pkg-config --variable=libdir sqlcipher)
engine=$(readelf -d "$libdir/libsqlcipher.so" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
if [ -z "$engine" ]; then
    echo "o nome da biblioteca do banco de dados não foi encontrado em $libdir"
    exit 1
fi
# A file of that name that is no library, first on the loader's path.
printf 'não é uma biblioteca\n' >"$work/lib/$engine"

fail=0
for program in pandorim tresorin; do
    needed=$(readelf -d "$work/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p')
    if ! grep -qxF "$engine" <<<"$needed" || ! grep -qx 'libcrypto\.so\.[0-9]*' <<<"$needed"; then
        echo "$program: $engine e libcrypto não estão entre as bibliotecas necessárias:"
        echo "$needed"
        fail=1
    fi

    out=$(cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH="$work/lib" \
        timeout 30 "$work/bin/$program" </dev/null 2>&1)
    rc=$?
    # 127 and this message come from the loader alone: the program's own code never ran.
    if [ $rc -ne 127 ] ||
        ! grep -F "error while loading shared libraries:" <<<"$out" | grep -qF "$engine"; then
        echo "$program: sem a biblioteca $engine, saída com código $rc em vez da recusa do carregador:"
        echo "$out"
        fail=1
    else
        echo "ok: $program: recusado pelo carregador antes de começar ($out)"
    fi
done
exit $fail
