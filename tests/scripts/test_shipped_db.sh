#!/usr/bin/env bash
# The shipped data file: unreadable without its key, readable in the sqlcipher shell with
# it, and holding every table of the schema.
# $1 = program folder, $2 = source folder, $3 = the data file as the build makes it now
# (default: the program folder's).
set -u
db="${3:-$1/dados.mdb}"
key='tbkrm8hz2qv7!&*+6'
fail() { echo "FALHOU: $*"; exit 1; }

[ -f "$db" ] || fail "$db não existe"
command -v sqlcipher >/dev/null || fail "sqlcipher não encontrado"

# Without a key (plain SQLite, or the sqlcipher shell without a key) nothing reads.
if command -v sqlite3 >/dev/null; then
    if sqlite3 "$db" "SELECT count(*) FROM sqlite_master;" >/dev/null 2>&1; then
        fail "sqlite3 leu o arquivo sem chave"
    fi
fi
if sqlcipher -init /dev/null "$db" "SELECT count(*) FROM sqlite_master;" >/dev/null 2>&1; then
    fail "sqlcipher leu o arquivo sem chave"
fi
out=$(printf "PRAGMA key = 'tbkrm8hz2qv7!&*+5';\nSELECT count(*) FROM sqlite_master;\n" |
      sqlcipher -init /dev/null "$db" 2>&1)
echo "$out" | grep -q "not a database" || fail "chave errada não falhou: $out"
# No readable text of the schema lies in the file.
if grep -a -q -e "CREATE TABLE" -e "titulocd" "$db"; then
    fail "o arquivo tem texto legível"
fi

# With the key, in the shell: the eight tables, as the schema in the sources makes them.
tables=$(printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\nSELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name;\n" "$key" |
         sqlcipher -init /dev/null "$db" 2>&1 | tr '\n' ' ')
[ "$tables" = "agenda anotacoes arquivos cadcd compromisso livros lucrodesp senhas " ] ||
    fail "tabelas: $tables"

shipped=$(printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\n.schema\n" "$key" | sqlcipher -init /dev/null "$db" 2>&1)

# 4 KB cipher pages and the layout version 3: without the page size the key alone reads nothing.
version=$(printf "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\nPRAGMA user_version;\n" "$key" |
          sqlcipher -init /dev/null "$db" 2>&1)
[ "$version" = "3" ] || fail "versão do arquivo: $version"
if printf "PRAGMA key = '%s';\nSELECT count(*) FROM sqlite_master;\n" "$key" |
   sqlcipher -init /dev/null "$db" >/dev/null 2>&1; then
    fail "o arquivo abriu com páginas de 1 KB"
fi
fresh=$(sqlcipher -init /dev/null :memory: < "$2/assets/schema.sql" >/dev/null 2>&1 &&
        { cat "$2/assets/schema.sql"; echo ".schema"; } | sqlcipher -init /dev/null :memory: 2>&1)
[ "$shipped" = "$fresh" ] || fail "o arquivo não corresponde a assets/schema.sql"
echo "ok"
