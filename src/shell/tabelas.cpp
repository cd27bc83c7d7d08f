#include "shell/tabelas.h"

namespace shell {

const std::vector<Secao>& secoes() {
    static const std::vector<Secao> t = {
        {"cmdinicial", "picprincipal", "carregarTelaInicial"},
        {"cmdagenda", "picagenda", "carregarContatos"},
        {"cmdcompromissos", "piccompromissos", "carregarCompromissos"},
        {"cmdanotacoes", "picanotacoes", "carregarAnotacoes"},
        {"cmdsenhas", "picsenha", "carregarSenhas"},
        {"cmdlivros", "piclivros", "carregarLivros"},
        {"cmdcd", "piccds", "carregarCds"},
        {"cmdcontas", "piccontas", "carregarContas"},
        {"cmdferramentas", "picferramentas", ""},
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

// The keys in the order the toolbars compare them.
std::vector<std::pair<QString, QString>> acoes(const QString& kind, const QString& plural) {
    std::vector<std::pair<QString, QString>> a = {
        {"novo", "adicionar" + kind}, {"editar", "editar" + kind}, {"remover", "remover" + kind}};
    if (!plural.isEmpty()) {
        a.push_back({"txt", "exportar" + plural + "TXT"});
        a.push_back({"html", "exportar" + plural + "HTML"});
        a.push_back({"imprimir", "imprimir" + plural});
    }
    return a;
}

} // namespace

const std::vector<ListaRegistro>& listasRegistro() {
    static const std::vector<ListaRegistro> t = {
        {"lstcontato",
         "tbrcontato",
         "mnucontato",
         "editarContato",
         {"ID", "Nome do contato", "Tipo de contato", "Grupo de contato", "CPF/CNPJ", "Nascimento",
          "País", "Estado", "Cidade", "Bairro", "Endereço", "CEP", "Telefone", "Celular/Nextel",
          "E-mail", "Site"},
         seisBotoes({"Adicionar", "Editar", "Remover", "Imprimir", "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo contato", "Editar o contato selecionado",
                     "Remover o contato selecionado", "Imprimir lista de contato",
                     "Salvar lista de contato em html", "Salvar lista de contato em txt"}),
         acoes("Contato", "Contatos")},
        {"lstcompromisso",
         "tbrcompromissos",
         "mnucompromissos",
         "editarCompromisso",
         {"Data", "Hora", "Título do compromisso", "Local do compromisso", "Estatus"},
         seisBotoes(
             {"Novo", "Editar", "Remover", "Imprimir lista", "Salvar em HTML", "Salvar em TXT"},
             {"Cadastrar novo compromisso", "Editar o compromisso selecionado",
              "Remover o compromisso selecionado", "Imprimir lista de compromisso",
              "Salvar lista de compromisso em html", "Salvar lista de compromisso em txt"}),
         acoes("Compromisso", "Compromissos")},
        {"lstanotacoes",
         "tbranotacao",
         "mnuanotacoes",
         "editarAnotacao",
         {"ID", "Título da anotação"},
         seisBotoes({"Nova anotação", "Editar anotação", "Remover", "Imprimir lista",
                     "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar nova anotação", "Editar a anotação selecionado",
                     "Remover a anotação selecionado", "Imprimir lista de anotações",
                     "Salvar lista de anotações em html", "Salvar lista de anotações em txt"}),
         acoes("Anotacao", "Anotacoes")},
        {"lstsenhas",
         "tbrsenhas",
         "mnusenhas",
         "editarSenha",
         {"Descrição", "Senha", "Comentários"},
         seisBotoes(
             {"Nova senha", "Editar senha", "Remover senha"},
             {"Cadastrar nova senha", "Editar a senha selecionado", "Remover a senha selecionado"}),
         acoes("Senha", "")},
        {"lstlivros",
         "tbrlivros",
         "mnulivros",
         "editarLivro",
         {"Código", "Data cad.", "ISBN", "Título do livro", "Autor", "Editora", "Gênero", "Idioma",
          "Ano de publicação", "Nº de paginas", "Comentários"},
         seisBotoes({"Novo livro", "Editar livro", "Remover livro", "Imprimir lista",
                     "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo livro", "Editar o livro selecionado",
                     "Remover o livro selecionado", "Imprimir lista de livros",
                     "Salvar lista de livros em html", "Salvar lista de livros em txt"}),
         acoes("Livro", "Livros")},
        {"lstcds",
         "tbrcds",
         "mnucds",
         "editarCd",
         {"Código", "Data cad.", "Título do CD/DVD/VHS", "Artista/Elenco", "Tipo", "Conteúdo",
          "Gênero", "Direção", "Classificação", "Idioma", "Ano", "Duração",
          "Distribuidora/produtora", "Comentario/Sinopse"},
         seisBotoes({"Adicionar", "Editar", "Remover", "Imprimir", "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo cd/dvd/vhs", "Editar o cd/dvd/vhs selecionado",
                     "Remover o cd/dvd/vhs selecionado", "Imprimir lista de cd/dvd/vhs",
                     "Salvar lista de cd/dvd/vhs em html", "Salvar lista de cd/dvd/vhs em txt"}),
         acoes("Cd", "Cds")},
        {"lstlucrodesp",
         "tbrlucrodesp",
         "mnulucrodesp",
         "editarConta",
         {"Data cad.", "Tipo de conta", "Descrição da despesa/receita", "Cliente/Fornecedor",
          "Valor", "Vencimento", "Estatus"},
         seisBotoes({"Adicionar", "Editar", "Remover", "Imprimir", "Salvar / HTML", "Salvar / TXT"},
                    {"Cadastrar novo lucro/despesa", "Editar o lucro/despesa selecionado",
                     "Remover o lucro/despesa selecionado", "Imprimir lista de lucro/despesa",
                     "Salvar lista de lucro/despesa em html",
                     "Salvar lista de lucro/despesa em txt"}),
         acoes("Conta", "Contas")},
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
