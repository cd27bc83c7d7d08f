/*
 * Looks up the design widths of a named record list and turns a list of headers into column
 * descriptions for kit::RecordList. The width table is keyed by list name and header text.
 * colunasDaLista gathers the asked list's entries into a hash, then walks the given headers in
 * their order, so the result has one column per header whatever the table holds. A width of zero
 * marks a column as hidden.
 */
#include "shell/colunas.h"

#include <QHash>

namespace shell {
namespace {

struct Largura {
    const char* cabecalho;
    int twips; // 0: hidden
};

struct Lista {
    const char* nome;
    QList<Largura> larguras;
};

// Widths in twips (1440 to the inch; 1 mm = 56.69 twips).
const QList<Lista>& listas() {
    // Built on the first call and kept for the program's life. Header texts must match the list's
    // headers exactly, accents included, or the fallback width applies.
    static const QList<Lista> t = {
        {"lstcontato",
         {{"ID", 439},
          {"Nome do contato", 3340},
          {"Tipo de contato", 2040},
          {"Grupo de contato", 2040},
          {"CPF/CNPJ", 1440},
          {"Nascimento", 1440},
          {"País", 1040},
          {"Estado", 1840},
          {"Cidade", 1840},
          {"Bairro", 1840},
          {"Endereço", 2140},
          {"CEP", 1440},
          {"Telefone", 1440},
          {"Celular/Nextel", 1640},
          {"E-mail", 2040},
          {"Site", 2140}}},
        {"lstcompromisso",
         {{"Data", 1440},
          {"Hora", 1440},
          {"Título do compromisso", 3340},
          {"Local do compromisso", 3340},
          {"Estatus", 1440}}},
        {"lstanotacoes", {{"ID", 540}, {"Título da anotação", 7940}}},
        {"lstsenhas", {{"Descrição", 2840}, {"Senha", 2440}, {"Comentários", 3040}}},
        {"lstlivros",
         {{"Código", 0},
          {"Data cad.", 1440},
          {"ISBN", 1440},
          {"Título do livro", 3440},
          {"Autor", 3440},
          {"Editora", 3440},
          {"Gênero", 3440},
          {"Idioma", 1440},
          {"Ano de publicação", 1440},
          {"Nº de paginas", 1440},
          {"Comentários", 3440}}},
        {"lstcds",
         {{"Código", 0},
          {"Data cad.", 1440},
          {"Título do CD/DVD/VHS", 3440},
          {"Artista/Elenco", 3440},
          {"Tipo", 840},
          {"Conteúdo", 1440},
          {"Gênero", 1840},
          {"Direção", 3440},
          {"Classificação", 1440},
          {"Idioma", 1440},
          {"Ano", 1040},
          {"Duração", 1440},
          {"Distribuidora/produtora", 3440},
          {"Comentario/Sinopse", 2040}}},
        {"lstlucrodesp",
         {{"Data cad.", 1540},
          {"Tipo de conta", 1640},
          {"Descrição da despesa/receita", 3740},
          {"Cliente/Fornecedor", 2340},
          {"Valor", 1940},
          {"Vencimento", 1840},
          {"Estatus", 1640}}},
    };
    return t;
}

} // namespace

QList<kit::RecordList::Column> colunasDaLista(const QString& lista, const QStringList& cabecalhos) {
    QHash<QString, int> larguras;
    // A name that matches no entry leaves the hash empty, so every header gets 1500 twips. If two
    // entries shared a name, the later entry's widths would win.
    for (const Lista& l : listas()) {
        if (QString::fromUtf8(l.nome) != lista)
            continue;
        for (const Largura& c : l.larguras)
            larguras.insert(QString::fromUtf8(c.cabecalho), c.twips);
    }
    QList<kit::RecordList::Column> out;
    for (const QString& c : cabecalhos) {
        // For lstlivros, "Código" yields 0 and comes out hidden, "ISBN" yields 1440, and a header
        // missing from the table yields 1500 and stays visible. A header given twice gives two
        // columns.
        const int twips = larguras.value(c, 1500);
        out.append({c, twips, twips == 0});
    }
    return out;
}

} // namespace shell
