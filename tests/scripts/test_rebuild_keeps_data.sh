#!/usr/bin/env bash
# The build never replaces the user's data file: after a schema change a rebuild keeps every
# row of bin/dados.mdb (only a missing file is made anew), and "make clean" keeps it.
# $2 = source folder.
set -u
src="$2"
key='tbkrm8hz2qv7!&*+6'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALHOU: $*"; exit 1; }
sql() { printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$key" "$2" | sqlcipher -init /dev/null -bail "$1" 2>&1 | grep -v '^ok$'; }

# A project that builds the data file exactly as the real one does.
mkdir -p "$work/p/cmake" "$work/p/assets"
cp "$src/cmake/Database.cmake" "$work/p/cmake/"
cp "$src/assets/schema.sql" "$work/p/assets/"
cat > "$work/p/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(dados NONE)
set(PANDORIM_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
include(${CMAKE_SOURCE_DIR}/cmake/Database.cmake)
CMAKE
build() { cmake --build "$work/b" >"$work/log" 2>&1 || { cat "$work/log"; fail "build"; }; }
cmake -S "$work/p" -B "$work/b" >"$work/log" 2>&1 || { cat "$work/log"; fail "configure"; }
build
db="$work/b/bin/dados.mdb"
[ -f "$db" ] || fail "bin/dados.mdb não foi criado"
sql "$db" "INSERT INTO anotacoes (titulo, anotacoes) VALUES ('minha nota', 'texto');" >/dev/null

# A schema change (and a change of the build script), then a rebuild.
sleep 1
echo "-- mudança" >> "$work/p/assets/schema.sql"
echo "# mudança" >> "$work/p/cmake/Database.cmake"
build
n=$(sql "$db" "SELECT count(*) FROM anotacoes;")
[ "$n" = "1" ] || fail "depois da reconstrução a tabela tem '$n' linhas"
# The empty file the tests start from does follow the schema.
[ "$work/b/schema/dados.mdb" -nt "$work/p/assets/schema.sql" ] || fail "schema/dados.mdb não foi refeito"

# A missing data file is made again, empty.
rm -f "$db"
build
n=$(sql "$db" "SELECT count(*) FROM anotacoes;")
[ "$n" = "0" ] || fail "o arquivo recriado tem '$n' linhas"

# make clean: the build folders go, the data file (and a journal beside it) stays.
mkdir -p "$work/r/build/bin" "$work/r/build/obj" "$work/r/build-test/bin"
cp "$db" "$work/r/build/bin/dados.mdb"
sql "$work/r/build/bin/dados.mdb" "INSERT INTO anotacoes (titulo) VALUES ('x');" >/dev/null
echo j > "$work/r/build/bin/dados.mdb-journal"
touch "$work/r/build/bin/pandorim" "$work/r/build/obj/a.o" "$work/r/build/CMakeCache.txt" \
      "$work/r/build-test/bin/pandorim"
make -s -C "$work/r" -f "$src/Makefile" clean >"$work/log" 2>&1 || { cat "$work/log"; fail "make clean"; }
[ -f "$work/r/build/bin/dados.mdb-journal" ] || fail "make clean apagou o diário"
rm "$work/r/build/bin/dados.mdb-journal"
n=$(sql "$work/r/build/bin/dados.mdb" "SELECT count(*) FROM anotacoes;")
[ "$n" = "1" ] || fail "make clean: o banco tem '$n' linhas"
[ ! -e "$work/r/build/bin/pandorim" ] && [ ! -e "$work/r/build/obj" ] &&
    [ ! -e "$work/r/build/CMakeCache.txt" ] && [ ! -e "$work/r/build-test" ] ||
    fail "make clean deixou arquivos de compilação: $(find "$work/r")"
grep -q "mantido: build/bin/dados.mdb" "$work/log" || fail "make clean não disse que manteve o banco"
echo "ok"
