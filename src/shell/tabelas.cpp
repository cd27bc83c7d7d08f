#include "shell/tabelas.h"

namespace shell {

using P = Procedimento;

const std::vector<Secao>& secoes() {
    static const std::vector<Secao> t = {
        {"cmdinicial", "picprincipal", P::carregarTelaInicial},
        {"cmdagenda", "picagenda", P::carregarContatos},
        {"cmdcompromissos", "piccompromissos", P::carregarCompromissos},
        {"cmdanotacoes", "picanotacoes", P::carregarAnotacoes},
        {"cmdsenhas", "picsenha", P::carregarSenhas},
        {"cmdlivros", "piclivros", P::carregarLivros},
        {"cmdcd", "piccds", P::carregarCds},
        {"cmdcontas", "piccontas", P::carregarContas},
        {"cmdferramentas", "picferramentas", P::nenhum},
    };
    return t;
}

const QStringList& ordemBotoesSecao() {
    static const QStringList t = {"cmdinicial",      "cmdferramentas", "cmdagenda",
                                  "cmdcompromissos", "cmdanotacoes",   "cmdsenhas",
                                  "cmdlivros",       "cmdcd",          "cmdcontas"};
    return t;
}

const std::vector<TelaInicio>& telasInicio() {
    static const std::vector<TelaInicio> t = {
        {"Tela Inicial", "cmdinicial"},
        {"Agenda de Contato", "cmdagenda"},
        {"Compromisso", "cmdcompromissos"},
        {"Anotações", "cmdanotacoes"},
        {"Senhas", "cmdsenhas"},
        {"Controle de Mídia", "cmdmidia"},
        {"Organizador de Livro", "cmdlivros"},
        {"Organizador de CD-DVD-VHS", "cmdcd"},
        {"Lucros e Despesas", "cmdcontas"},
        {"Ferramentas", "cmdferramentas"},
    };
    return t;
}

namespace {

std::vector<BotaoToolbar> seisBotoes(const QStringList& textos, const QStringList& dicas) {
    static const QStringList chaves = {"novo", "editar", "remover", "imprimir", "html", "txt"};
    std::vector<BotaoToolbar> b;
    for (qsizetype i = 0; i < textos.size(); ++i)
        b.push_back({chaves[i], textos[i], dicas[i]});
    return b;
}

// The keys in the order the toolbars compare them; a list without outputs passes nenhum.
std::vector<std::pair<QString, P>> acoes(P novo, P editar, P remover, P txt = P::nenhum,
                                         P html = P::nenhum, P imprimir = P::nenhum) {
    std::vector<std::pair<QString, P>> a = {
        {"novo", novo}, {"editar", editar}, {"remover", remover}};
    if (txt != P::nenhum) {
        a.push_back({"txt", txt});
        a.push_back({"html", html});
        a.push_back({"imprimir", imprimir});
    }
    return a;
}

} // namespace

const std::vector<ListaRegistro>& listasRegistro() {
    static const std::vector<ListaRegistro> t = {
        {"lstcontato",
         "tbrcontato",
         "mnucontato",
         P::editarContato,
         {"ID", "Nome do contato", "Tipo de contato", "Grupo de contato", "CPF/CNPJ", "Nascimento",
          "País", "Estado", "Cidade", "Bairro", "Endereço", "CEP", "Telefone", "Celular/Nextel",
          "E-mail", "Site"},
         seisBotoes({"Adicionar", "Editar", "Remover", "Imprimir", "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo contato", "Editar o contato selecionado",
                     "Remover o contato selecionado", "Imprimir lista de contato",
                     "Salvar lista de contato em html", "Salvar lista de contato em txt"}),
         acoes(P::adicionarContato, P::editarContato, P::removerContato, P::exportarContatosTXT,
               P::exportarContatosHTML, P::imprimirContatos)},
        {"lstcompromisso",
         "tbrcompromissos",
         "mnucompromissos",
         P::editarCompromisso,
         {"Data", "Hora", "Título do compromisso", "Local do compromisso", "Estatus"},
         seisBotoes(
             {"Novo", "Editar", "Remover", "Imprimir lista", "Salvar em HTML", "Salvar em TXT"},
             {"Cadastrar novo compromisso", "Editar o compromisso selecionado",
              "Remover o compromisso selecionado", "Imprimir lista de compromisso",
              "Salvar lista de compromisso em html", "Salvar lista de compromisso em txt"}),
         acoes(P::adicionarCompromisso, P::editarCompromisso, P::removerCompromisso,
               P::exportarCompromissosTXT, P::exportarCompromissosHTML, P::imprimirCompromissos)},
        {"lstanotacoes",
         "tbranotacao",
         "mnuanotacoes",
         P::editarAnotacao,
         {"ID", "Título da anotação"},
         seisBotoes({"Nova anotação", "Editar anotação", "Remover", "Imprimir lista",
                     "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar nova anotação", "Editar a anotação selecionado",
                     "Remover a anotação selecionado", "Imprimir lista de anotações",
                     "Salvar lista de anotações em html", "Salvar lista de anotações em txt"}),
         acoes(P::adicionarAnotacao, P::editarAnotacao, P::removerAnotacao, P::exportarAnotacoesTXT,
               P::exportarAnotacoesHTML, P::imprimirAnotacoes)},
        {"lstsenhas",
         "tbrsenhas",
         "mnusenhas",
         P::editarSenha,
         {"Descrição", "Senha", "Comentários"},
         seisBotoes(
             {"Nova senha", "Editar senha", "Remover senha"},
             {"Cadastrar nova senha", "Editar a senha selecionado", "Remover a senha selecionado"}),
         acoes(P::adicionarSenha, P::editarSenha, P::removerSenha)},
        {"lstlivros",
         "tbrlivros",
         "mnulivros",
         P::editarLivro,
         {"Código", "Data cad.", "ISBN", "Título do livro", "Autor", "Editora", "Gênero", "Idioma",
          "Ano de publicação", "Nº de paginas", "Comentários"},
         seisBotoes({"Novo livro", "Editar livro", "Remover livro", "Imprimir lista",
                     "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo livro", "Editar o livro selecionado",
                     "Remover o livro selecionado", "Imprimir lista de livros",
                     "Salvar lista de livros em html", "Salvar lista de livros em txt"}),
         acoes(P::adicionarLivro, P::editarLivro, P::removerLivro, P::exportarLivrosTXT,
               P::exportarLivrosHTML, P::imprimirLivros)},
        {"lstcds",
         "tbrcds",
         "mnucds",
         P::editarCd,
         {"Código", "Data cad.", "Título do CD/DVD/VHS", "Artista/Elenco", "Tipo", "Conteúdo",
          "Gênero", "Direção", "Classificação", "Idioma", "Ano", "Duração",
          "Distribuidora/produtora", "Comentario/Sinopse"},
         seisBotoes({"Adicionar", "Editar", "Remover", "Imprimir", "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo cd/dvd/vhs", "Editar o cd/dvd/vhs selecionado",
                     "Remover o cd/dvd/vhs selecionado", "Imprimir lista de cd/dvd/vhs",
                     "Salvar lista de cd/dvd/vhs em html", "Salvar lista de cd/dvd/vhs em txt"}),
         acoes(P::adicionarCd, P::editarCd, P::removerCd, P::exportarCdsTXT, P::exportarCdsHTML,
               P::imprimirCds)},
        {"lstlucrodesp",
         "tbrlucrodesp",
         "mnulucrodesp",
         P::editarConta,
         {"Data cad.", "Tipo de conta", "Descrição da despesa/receita", "Cliente/Fornecedor",
          "Valor", "Vencimento", "Estatus"},
         seisBotoes({"Adicionar", "Editar", "Remover", "Imprimir", "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo lucro/despesa", "Editar o lucro/despesa selecionado",
                     "Remover o lucro/despesa selecionado", "Imprimir lista de lucro/despesa",
                     "Salvar lista de lucro/despesa em html",
                     "Salvar lista de lucro/despesa em txt"}),
         acoes(P::adicionarConta, P::editarConta, P::removerConta, P::exportarContasTXT,
               P::exportarContasHTML, P::imprimirContas)},
    };
    return t;
}

const ListaRegistro* listaPorToolbar(const QString& toolbar) {
    for (const auto& l : listasRegistro())
        if (l.toolbar == toolbar)
            return &l;
    return nullptr;
}

const ListaRegistro* listaPorNome(const QString& lista) {
    for (const auto& l : listasRegistro())
        if (l.lista == lista)
            return &l;
    return nullptr;
}

const std::vector<Utilitario>& utilitarios() {
    static const std::vector<Utilitario> t = {
        {"cmdcalc", "Calculadora", {"gnome-calculator", "kcalc", "galculator", "xcalc"}},
        {"cmdnotepad", "Bloco de notas", {"gnome-text-editor", "gedit", "mousepad", "kate"}},
        {"cmdnetmeeting", "NetMeeting", {}},
        {"cmddos", "Prompt de Comando", {"x-terminal-emulator", "konsole", "xterm"}},
        {"cmdpaint", "Paint", {"pinta", "kolourpaint", "gimp"}},
        {"cmdvolume", "Controle de volume", {"pavucontrol"}},
        {"cmdregistro", "Editor do Registro", {"dconf-editor"}},
        {"cmdmsconfig", "Microsoft Config", {}},
        {"cmdtask", "Task Manager", {"gnome-system-monitor", "xfce4-taskmanager"}},
        {"cmdservices", "Serviços do sistema", {}},
        {"cmdareatrab", "Área de trabalho remota", {"remmina", "xfreerdp"}},
    };
    return t;
}

} // namespace shell
