-- The data file of pandorim: the seven record tables and the media catalog.
-- Every column holds text, except the keys. Dates are stored as "yyyy/mm/dd" text.
-- Every record table has a key that is never given twice ("código"); the windows of
-- appointments, notes, passwords and income/expenses do not show theirs.
-- The build turns this file into the encrypted bin/dados.mdb (4 KB cipher pages); the
-- programs use the same text to convert a data file of an older version (see
-- src/platform/db/upgrade.h). Raise user_version at the end only for a change that older copies
-- of the program cannot read.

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

-- Appointments.
CREATE TABLE compromisso (
    "código"  INTEGER PRIMARY KEY AUTOINCREMENT,
    Data      TEXT,
    hora      TEXT,
    titulo    TEXT,
    "local"   TEXT,
    descricao TEXT
);

-- Notes.
CREATE TABLE anotacoes (
    "código"  INTEGER PRIMARY KEY AUTOINCREMENT,
    titulo    TEXT,
    anotacoes TEXT
);

-- Passwords and serial numbers.
CREATE TABLE senhas (
    "código"   INTEGER PRIMARY KEY AUTOINCREMENT,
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
    "código"    INTEGER PRIMARY KEY AUTOINCREMENT,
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
-- The file names alone, each with its row's rowid: "Localizar" scans these few pages for a
-- part of a name instead of every whole row, then reads the matching rows only. The engine
-- keeps it with every write of every client.
CREATE INDEX arquivos_nomearq ON arquivos (nomearq);

-- The version of this layout (version 1 had no key in the four tables above and 1 KB
-- cipher pages; version 2 had no index arquivos_nomearq). It rises only for a change that an
-- older copy of the program cannot read: several copies may share one data file. Version 4 is
-- taken (earlier builds marked files with it); the next change that needs a new version is 5.
PRAGMA user_version = 3;
