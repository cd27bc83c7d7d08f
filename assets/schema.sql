-- The data file of pandorim: the seven record tables and the media catalog.
-- Every column holds text, except the keys. Dates are stored as "yyyy/mm/dd" text.
-- Every record table has a key that is never given twice ("código"); the windows of
-- appointments, notes, passwords and income/expenses do not show theirs.
-- The build turns this file into the encrypted bin/dados.mdb (4 KB cipher pages); the
-- programs use the same text to convert a data file of an older version (see
-- src/platform/db/upgrade.h). Raise user_version at the end whenever the layout changes.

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

-- The month's appointments and birthdays, one small index per month: the start panel reads
-- its month's rows, in date order, from these pages only instead of every page of the two
-- tables. Each index holds the rows whose date has that month ("/05/") anywhere, exactly the
-- rows the panel lists, with the columns it shows.
CREATE INDEX compromisso_mes01 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/01/') > 0;
CREATE INDEX compromisso_mes02 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/02/') > 0;
CREATE INDEX compromisso_mes03 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/03/') > 0;
CREATE INDEX compromisso_mes04 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/04/') > 0;
CREATE INDEX compromisso_mes05 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/05/') > 0;
CREATE INDEX compromisso_mes06 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/06/') > 0;
CREATE INDEX compromisso_mes07 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/07/') > 0;
CREATE INDEX compromisso_mes08 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/08/') > 0;
CREATE INDEX compromisso_mes09 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/09/') > 0;
CREATE INDEX compromisso_mes10 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/10/') > 0;
CREATE INDEX compromisso_mes11 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/11/') > 0;
CREATE INDEX compromisso_mes12 ON compromisso (Data, "código", hora, titulo, "local") WHERE instr(Data, '/12/') > 0;
CREATE INDEX agenda_mes01 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/01/') > 0;
CREATE INDEX agenda_mes02 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/02/') > 0;
CREATE INDEX agenda_mes03 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/03/') > 0;
CREATE INDEX agenda_mes04 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/04/') > 0;
CREATE INDEX agenda_mes05 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/05/') > 0;
CREATE INDEX agenda_mes06 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/06/') > 0;
CREATE INDEX agenda_mes07 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/07/') > 0;
CREATE INDEX agenda_mes08 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/08/') > 0;
CREATE INDEX agenda_mes09 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/09/') > 0;
CREATE INDEX agenda_mes10 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/10/') > 0;
CREATE INDEX agenda_mes11 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/11/') > 0;
CREATE INDEX agenda_mes12 ON agenda (nascimento, "código", nome, tel2, email) WHERE instr(nascimento, '/12/') > 0;

-- The version of this layout (version 1 had no key in the four tables above and 1 KB
-- cipher pages; version 2 had no index arquivos_nomearq; version 3 had no month indexes).
PRAGMA user_version = 4;
