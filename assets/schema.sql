-- The data file of pandorim: the seven record tables and the media catalog.
-- Every column holds text, except the keys. Dates are stored as "yyyy/mm/dd" text.
-- The build turns this file into the encrypted bin/dados.mdb; the programs never create
-- a table.

-- Contacts.
CREATE TABLE agenda (
    "código"   INTEGER PRIMARY KEY AUTOINCREMENT,
    nome       TEXT,
    tipo       TEXT,
    cpf        TEXT,
    nascimento TEXT,
    grupo      TEXT,
    pais       TEXT,
    estado     TEXT,
    cidade     TEXT,
    bairro     TEXT,
    endereco   TEXT,
    tel        TEXT,
    tel2       TEXT,
    cel        TEXT,
    email      TEXT,
    site       TEXT,
    "local"    TEXT,
    adicionais TEXT
);

-- Appointments (no key column: rows keep SQLite's rowid).
CREATE TABLE compromisso (
    Data      TEXT,
    hora      TEXT,
    titulo    TEXT,
    "local"   TEXT,
    descricao TEXT
);

-- Notes.
CREATE TABLE anotacoes (
    titulo    TEXT,
    anotacoes TEXT
);

-- Passwords and serial numbers.
CREATE TABLE senhas (
    descricao  TEXT,
    senha      TEXT,
    adicionais TEXT
);

-- Books.
CREATE TABLE livros (
    "código"    INTEGER PRIMARY KEY AUTOINCREMENT,
    Data        TEXT,
    isbn        TEXT,
    titulo      TEXT,
    autor       TEXT,
    editora     TEXT,
    genero      TEXT,
    idioma      TEXT,
    ano         TEXT,
    paginas     TEXT,
    comentarios TEXT
);

-- CDs, DVDs and VHS tapes.
CREATE TABLE cadcd (
    "código"      INTEGER PRIMARY KEY AUTOINCREMENT,
    Data          TEXT,
    titulo        TEXT,
    artista       TEXT,
    tipo          TEXT,
    conteudo      TEXT,
    genero        TEXT,
    direcao       TEXT,
    classificacao TEXT,
    idioma        TEXT,
    ano           TEXT,
    duracao       TEXT,
    dist          TEXT,
    comentario    TEXT
);

-- Income and expenses.
CREATE TABLE lucrodesp (
    Data        TEXT,
    tipo        TEXT,
    descricao   TEXT,
    cliforn     TEXT,
    valor       TEXT,
    estatus     TEXT,
    Vencimento  TEXT,
    informacoes TEXT
);

-- The media catalog: one row per file of a catalogued disc; a disc is the set of rows
-- that share one titulocd.
CREATE TABLE arquivos (
    nomearq     TEXT,
    titulocd    TEXT,
    LocalArq    TEXT,
    tamanho     TEXT,
    criacao     TEXT,
    tipomidia   TEXT,
    tipodados   TEXT,
    comentarios TEXT
);

CREATE INDEX arquivos_titulocd ON arquivos (titulocd);
