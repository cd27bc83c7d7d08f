/*
 * Holds the main window's fixed lookup tables: the section buttons with their panels and loaders,
 * the button enabling order, the start screen choices, the record lists with their columns and
 * toolbar buttons, and the external programs of the tools panel. Each table is a function-local
 * static built on the first call and returned by const reference, so callers share one copy and
 * never rebuild it. botaoDeInicio, listaPorToolbar and listaPorNome search these tables and hand
 * back either a value or a pointer into them.
 */
#include "shell/tabelas.h"

#include "comum/configuracoes.h"
#include "platform/services.h"

namespace shell {

using namespace Qt::StringLiterals;

using P = Procedimento;

// Each section pairs a button with the panel it shows and the procedure run once that panel is
// visible. The carregarX procedures are only named here; they are not run.
const std::vector<Secao>& secoes() {
    // C++ builds a function-local static once, even if several threads call this at the same time.
    // After that it lives until the program exits, so the returned reference never dangles.
    static const std::vector<Secao> t = {
        {u"cmdinicial"_s, u"picprincipal"_s, P::carregarTelaInicial},
        {u"cmdagenda"_s, u"picagenda"_s, P::carregarContatos},
        {u"cmdcompromissos"_s, u"piccompromissos"_s, P::carregarCompromissos},
        {u"cmdanotacoes"_s, u"picanotacoes"_s, P::carregarAnotacoes},
        {u"cmdsenhas"_s, u"picsenha"_s, P::carregarSenhas},
        {u"cmdlivros"_s, u"piclivros"_s, P::carregarLivros},
        {u"cmdcd"_s, u"piccds"_s, P::carregarCds},
        {u"cmdcontas"_s, u"piccontas"_s, P::carregarContas},
        {u"cmdferramentas"_s, u"picferramentas"_s, P::nenhum},
    };
    return t;
}

// cmdferramentas comes second here but last in secoes(). Code that sets the enabled state of the
// buttons must walk this list, not secoes(), to get this order.
const QStringList& ordemBotoesSecao() {
    static const QStringList t = {u"cmdinicial"_s,      u"cmdferramentas"_s, u"cmdagenda"_s,
                                  u"cmdcompromissos"_s, u"cmdanotacoes"_s,   u"cmdsenhas"_s,
                                  u"cmdlivros"_s,       u"cmdcd"_s,          u"cmdcontas"_s};
    return t;
}

// valor is compared as plain text with the value stored in the settings. Renaming an entry makes a
// start screen saved under the old text stop matching.
const std::vector<TelaInicio>& telasInicio() {
    static const std::vector<TelaInicio> t = {
        {u"Tela Inicial"_s, u"cmdinicial"_s},
        {u"Agenda de Contato"_s, u"cmdagenda"_s},
        {u"Compromisso"_s, u"cmdcompromissos"_s},
        {u"Anotações"_s, u"cmdanotacoes"_s},
        {u"Senhas"_s, u"cmdsenhas"_s},
        {u"Controle de Mídia"_s, u"cmdmidia"_s},
        {u"Organizador de Livro"_s, u"cmdlivros"_s},
        {u"Organizador de CD-DVD-VHS"_s, u"cmdcd"_s},
        {u"Lucros e Despesas"_s, u"cmdcontas"_s},
        {u"Ferramentas"_s, u"cmdferramentas"_s},
    };
    return t;
}

// The setting is read each time this is called, so a change takes effect on the next call. If the
// key is unset, the default "Tela Inicial" maps to "cmdinicial". A stored "Senhas" gives
// "cmdsenhas".
QString botaoDeInicio() {
    const QString tela =
        platform::settings().get(platform::kAppMain, configuracoes::kSecao,
                                 configuracoes::kTelaInicio, QStringLiteral("Tela Inicial"));
    // The comparison is exact and case-sensitive, and the first match wins. A value such as
    // "senhas" matches no entry.
    for (const auto& t : telasInicio())
        if (t.valor == tela)
            return t.botao;
    // An empty QString means the setting names none of the screens. The caller has to treat this
    // as "no button to click".
    return QString();
}

// There are seven lists. In every one, the double-click procedure editar is the same procedure as
// the toolbar's "editar" button, so a double click and that button act alike. The senhas list has
// only novo, editar and remover; the other six also have imprimir, html and txt.
const std::vector<ListaRegistro>& listasRegistro() {
    // The number and order of colunas set the headers of the list. The first header sits over the
    // item text, so reordering these strings moves the captions but not the data.
    static const std::vector<ListaRegistro> t = {
        {u"lstcontato"_s,
         u"tbrcontato"_s,
         u"mnucontato"_s,
         P::editarContato,
         {u"ID"_s, u"Nome do contato"_s, u"Tipo de contato"_s, u"Grupo de contato"_s, u"CPF/CNPJ"_s,
          u"Nascimento"_s, u"País"_s, u"Estado"_s, u"Cidade"_s, u"Bairro"_s, u"Endereço"_s,
          u"CEP"_s, u"Telefone"_s, u"Celular/Nextel"_s, u"E-mail"_s, u"Site"_s},
         {{u"novo"_s, u"Adicionar"_s, u"Cadastrar novo contato"_s, P::adicionarContato},
          {u"editar"_s, u"Editar"_s, u"Editar o contato selecionado"_s, P::editarContato},
          {u"remover"_s, u"Remover"_s, u"Remover o contato selecionado"_s, P::removerContato},
          {u"imprimir"_s, u"Imprimir"_s, u"Imprimir lista de contato"_s, P::imprimirContatos},
          {u"html"_s, u"Salvar / HTML"_s, u"Salvar lista de contato em html"_s,
           P::exportarContatosHTML},
          {u"txt"_s, u"Salvar / TXT"_s, u"Salvar lista de contato em txt"_s,
           P::exportarContatosTXT}}},
        {u"lstcompromisso"_s,
         u"tbrcompromissos"_s,
         u"mnucompromissos"_s,
         P::editarCompromisso,
         {u"Data"_s, u"Hora"_s, u"Título do compromisso"_s, u"Local do compromisso"_s,
          u"Estatus"_s},
         {{u"novo"_s, u"Novo"_s, u"Cadastrar novo compromisso"_s, P::adicionarCompromisso},
          {u"editar"_s, u"Editar"_s, u"Editar o compromisso selecionado"_s, P::editarCompromisso},
          {u"remover"_s, u"Remover"_s, u"Remover o compromisso selecionado"_s,
           P::removerCompromisso},
          {u"imprimir"_s, u"Imprimir lista"_s, u"Imprimir lista de compromisso"_s,
           P::imprimirCompromissos},
          {u"html"_s, u"Salvar em HTML"_s, u"Salvar lista de compromisso em html"_s,
           P::exportarCompromissosHTML},
          {u"txt"_s, u"Salvar em TXT"_s, u"Salvar lista de compromisso em txt"_s,
           P::exportarCompromissosTXT}}},
        {u"lstanotacoes"_s,
         u"tbranotacao"_s,
         u"mnuanotacoes"_s,
         P::editarAnotacao,
         {u"ID"_s, u"Título da anotação"_s},
         {{u"novo"_s, u"Nova anotação"_s, u"Cadastrar nova anotação"_s, P::adicionarAnotacao},
          {u"editar"_s, u"Editar anotação"_s, u"Editar a anotação selecionado"_s,
           P::editarAnotacao},
          {u"remover"_s, u"Remover"_s, u"Remover a anotação selecionado"_s, P::removerAnotacao},
          {u"imprimir"_s, u"Imprimir lista"_s, u"Imprimir lista de anotações"_s,
           P::imprimirAnotacoes},
          {u"html"_s, u"Salvar / HTML"_s, u"Salvar lista de anotações em html"_s,
           P::exportarAnotacoesHTML},
          {u"txt"_s, u"Salvar / TXT"_s, u"Salvar lista de anotações em txt"_s,
           P::exportarAnotacoesTXT}}},
        {u"lstsenhas"_s,
         u"tbrsenhas"_s,
         u"mnusenhas"_s,
         P::editarSenha,
         {u"Descrição"_s, u"Senha"_s, u"Comentários"_s},
         {{u"novo"_s, u"Nova senha"_s, u"Cadastrar nova senha"_s, P::adicionarSenha},
          {u"editar"_s, u"Editar senha"_s, u"Editar a senha selecionado"_s, P::editarSenha},
          {u"remover"_s, u"Remover senha"_s, u"Remover a senha selecionado"_s, P::removerSenha}}},
        {u"lstlivros"_s,
         u"tbrlivros"_s,
         u"mnulivros"_s,
         P::editarLivro,
         {u"Código"_s, u"Data cad."_s, u"ISBN"_s, u"Título do livro"_s, u"Autor"_s, u"Editora"_s,
          u"Gênero"_s, u"Idioma"_s, u"Ano de publicação"_s, u"Nº de paginas"_s, u"Comentários"_s},
         {{u"novo"_s, u"Novo livro"_s, u"Cadastrar novo livro"_s, P::adicionarLivro},
          {u"editar"_s, u"Editar livro"_s, u"Editar o livro selecionado"_s, P::editarLivro},
          {u"remover"_s, u"Remover livro"_s, u"Remover o livro selecionado"_s, P::removerLivro},
          {u"imprimir"_s, u"Imprimir lista"_s, u"Imprimir lista de livros"_s, P::imprimirLivros},
          {u"html"_s, u"Salvar / HTML"_s, u"Salvar lista de livros em html"_s,
           P::exportarLivrosHTML},
          {u"txt"_s, u"Salvar / TXT"_s, u"Salvar lista de livros em txt"_s, P::exportarLivrosTXT}}},
        {u"lstcds"_s,
         u"tbrcds"_s,
         u"mnucds"_s,
         P::editarCd,
         {u"Código"_s, u"Data cad."_s, u"Título do CD/DVD/VHS"_s, u"Artista/Elenco"_s, u"Tipo"_s,
          u"Conteúdo"_s, u"Gênero"_s, u"Direção"_s, u"Classificação"_s, u"Idioma"_s, u"Ano"_s,
          u"Duração"_s, u"Distribuidora/produtora"_s, u"Comentario/Sinopse"_s},
         {{u"novo"_s, u"Adicionar"_s, u"Cadastrar novo cd/dvd/vhs"_s, P::adicionarCd},
          {u"editar"_s, u"Editar"_s, u"Editar o cd/dvd/vhs selecionado"_s, P::editarCd},
          {u"remover"_s, u"Remover"_s, u"Remover o cd/dvd/vhs selecionado"_s, P::removerCd},
          {u"imprimir"_s, u"Imprimir"_s, u"Imprimir lista de cd/dvd/vhs"_s, P::imprimirCds},
          {u"html"_s, u"Salvar / HTML"_s, u"Salvar lista de cd/dvd/vhs em html"_s,
           P::exportarCdsHTML},
          {u"txt"_s, u"Salvar / TXT"_s, u"Salvar lista de cd/dvd/vhs em txt"_s,
           P::exportarCdsTXT}}},
        {u"lstlucrodesp"_s,
         u"tbrlucrodesp"_s,
         u"mnulucrodesp"_s,
         P::editarConta,
         {u"Data cad."_s, u"Tipo de conta"_s, u"Descrição da despesa/receita"_s,
          u"Cliente/Fornecedor"_s, u"Valor"_s, u"Vencimento"_s, u"Estatus"_s},
         {{u"novo"_s, u"Adicionar"_s, u"Cadastrar novo lucro/despesa"_s, P::adicionarConta},
          {u"editar"_s, u"Editar"_s, u"Editar o lucro/despesa selecionado"_s, P::editarConta},
          {u"remover"_s, u"Remover"_s, u"Remover o lucro/despesa selecionado"_s, P::removerConta},
          {u"imprimir"_s, u"Imprimir"_s, u"Imprimir lista de lucro/despesa"_s, P::imprimirContas},
          {u"html"_s, u"Salvar / HTML"_s, u"Salvar lista de lucro/despesa em html"_s,
           P::exportarContasHTML},
          {u"txt"_s, u"Salvar / TXT"_s, u"Salvar lista de lucro/despesa em txt"_s,
           P::exportarContasTXT}}},
    };
    return t;
}

// This is a linear search over seven entries. Every toolbar name in the table is distinct, so at
// most one entry can match. The returned pointer points into the static table and stays valid for
// the whole run. It is nullptr for a name that is not listed, such as "tbrferramentas".
const ListaRegistro* listaPorToolbar(const QString& toolbar) {
    for (const auto& l : listasRegistro())
        if (l.toolbar == toolbar)
            return &l;
    return nullptr;
}

// Works like listaPorToolbar, but matches on the list's object name, for example "lstlivros". The
// list names are unique as well, and a name that is not listed gives nullptr.
const ListaRegistro* listaPorNome(const QString& lista) {
    for (const auto& l : listasRegistro())
        if (l.lista == lista)
            return &l;
    return nullptr;
}

// Eleven tools are listed. Within each entry the program names are tried from first to last, so
// put the preferred program first. cmdnetmeeting, cmdmsconfig and cmdservices have empty lists,
// which leaves nothing to try for those buttons.
const std::vector<Utilitario>& utilitarios() {
    static const std::vector<Utilitario> t = {
        {u"cmdcalc"_s,
         u"Calculadora"_s,
         {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"xcalc"_s}},
        {u"cmdnotepad"_s,
         u"Bloco de notas"_s,
         {u"gnome-text-editor"_s, u"gedit"_s, u"mousepad"_s, u"kate"_s}},
        {u"cmdnetmeeting"_s, u"NetMeeting"_s, {}},
        {u"cmddos"_s, u"Prompt de Comando"_s, {u"x-terminal-emulator"_s, u"konsole"_s, u"xterm"_s}},
        {u"cmdpaint"_s, u"Paint"_s, {u"pinta"_s, u"kolourpaint"_s, u"gimp"_s}},
        {u"cmdvolume"_s, u"Controle de volume"_s, {u"pavucontrol"_s}},
        {u"cmdregistro"_s, u"Editor do Registro"_s, {u"dconf-editor"_s}},
        {u"cmdmsconfig"_s, u"Microsoft Config"_s, {}},
        {u"cmdtask"_s, u"Task Manager"_s, {u"gnome-system-monitor"_s, u"xfce4-taskmanager"_s}},
        {u"cmdservices"_s, u"Serviços do sistema"_s, {}},
        {u"cmdareatrab"_s, u"Área de trabalho remota"_s, {u"remmina"_s, u"xfreerdp"_s}},
    };
    // The program names are bare, with no path, so finding them relies on the PATH search that the
    // header comment describes.
    return t;
}

} // namespace shell
