/*
 * Builds the popup menus that the record lists show on a right click from one constant table, and
 * keeps them by name for lookup. The constructor walks kMenus once, making one QMenu per entry.
 * Each item becomes an action or a separator, and each action's trigger is wired to shell::chamar
 * with the item's procedure name. mostrar and menu look the menus up by object name afterwards; an
 * unknown name gives nullptr, and mostrar then does nothing.
 */
#include "shell/frmmenus.h"

#include "shell/procedimentos.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// One row of a popup menu: its object name, its caption, and the procedure name that shell::chamar
// runs when the row is picked.
struct Item {
    const char* nome;
    const char* texto; // "-" is a separator line
    // Left empty for separators and never read for them.
    const char* procedimento;
};

// nome becomes both the QMenu's object name and its key in menus, so it is the name that mostrar
// and menu are called with; texto is the menu's title.
struct Menu {
    const char* nome;
    const char* texto;
    std::initializer_list<Item> itens;
};

// Menu names must differ: the constructor inserts each menu into a hash by name, and a repeated
// name would keep only the later menu reachable.
const Menu kMenus[] = {
    {"mnucontato",
     "contato",
     {{"mnuadicionarcontato", "Adicionar contato", "adicionarContato"},
      {"mnueditarcontato", "Editar contato", "editarContato"},
      {"mnuremovercontato", "Remover contato", "removerContato"},
      {"s1", "-", ""},
      {"mnuimprimircontato", "Imprimir lista", "imprimirContatos"},
      {"mnuhtmlcontato", "Salvar em HTML", "exportarContatosHTML"},
      {"mnutxtcontato", "Salvar em TXT", "exportarContatosTXT"},
      {"s2", "-", ""},
      {"mnuemailcontato", "Enviar e-mail", "emailcontato"},
      {"mnusitecontato", "Acessar site", "sitecontato"},
      {"ret0", "-", ""},
      {"mnuretcontato", "Relatório personalizado", "abrirRelatorioContatos"}}},
    {"mnucompromissos",
     "Compromissos",
     {{"mnuadicionarcomp", "Adicionar compromisso", "adicionarCompromisso"},
      {"mnueditarcomp", "Editar compromisso", "editarCompromisso"},
      {"mnuremovercomp", "Remover compromisso", "removerCompromisso"},
      {"s3", "-", ""},
      {"mnuimprimircomp", "Imprimir lista", "imprimirCompromissos"},
      {"mnuhtmlcomp", "Salvar em HTML", "exportarCompromissosHTML"},
      {"mnutxtcomp", "Salvar em TXT", "exportarCompromissosTXT"},
      {"ret1", "-", ""},
      {"mnuretcomp", "Relatório personalizado", "abrirRelatorioCompromissos"}}},
    {"mnucds",
     "cds",
     {{"mnuadicionarcd", "Adicionar cd/dvd/vhs", "adicionarCd"},
      {"mnueditarcd", "Editar cd/dvd/vhs", "editarCd"},
      {"mnuremovercd", "Remover cd/dvd/vhs", "removerCd"},
      {"s4", "-", ""},
      {"mnuimprimircd", "Imprimir listas", "imprimirCds"},
      {"mnuhtmlcd", "Salvar em HTML", "exportarCdsHTML"},
      {"mnutxtcd", "Salvar em TXT", "exportarCdsTXT"},
      {"ret2", "-", ""},
      {"mnuretcd", "Relatório personalizado", "abrirRelatorioCds"}}},
    {"mnulivros",
     "livros",
     {{"mnuadicionarlivro", "Adicionar livro", "adicionarLivro"},
      {"mnueditarlivro", "Editar livro", "editarLivro"},
      {"mnuremoverlivro", "Remover livro", "removerLivro"},
      {"s5", "-", ""},
      {"mnuimprimirlivros", "Imprimir lista", "imprimirLivros"},
      {"mnuhtmllivros", "Salvar em HTML", "exportarLivrosHTML"},
      {"mnutxtlivros", "Salvar em TXT", "exportarLivrosTXT"},
      {"ret3", "-", ""},
      {"mnuretlivro", "Relatório personalizado", "abrirRelatorioLivros"}}},
    {"mnuanotacoes",
     "anotacoes",
     {{"mnuadicionaranotacoes", "Adicionar anotações", "adicionarAnotacao"},
      {"mnueditaranotacoes", "Editar anotações", "editarAnotacao"},
      {"mnuremoveranotacoes", "Remover anotações", "removerAnotacao"},
      {"s6", "-", ""},
      {"mnuimprimiranotacoes", "Imprimir lista", "imprimirAnotacoes"},
      {"mnuhtmlanotacoes", "Salvar em HTML", "exportarAnotacoesHTML"},
      {"mnutxtanotacoes", "Salvar em TXT", "exportarAnotacoesTXT"}}},
    {"mnusenhas",
     "senhas",
     {{"mnuadicionarsenha", "Adicionar senha", "adicionarSenha"},
      {"mnueditarsenha", "Editar senha", "editarSenha"},
      {"mnuremoversenha", "Remover senha", "removerSenha"},
      {"s5b", "-", ""},
      {"mnumostrarsenhas", "Mostrar/ocultar senhas", "alternarSenhas"}}},
    {"mnulucrodesp",
     "Lucros e despesas",
     {{"mnuadicionarlucrodesp", "Adicionar lucro/despesa", "adicionarConta"},
      {"mnueditarlucrodesp", "Editar lucro/despesa", "editarConta"},
      {"mnuremoverlucrodesp", "Remover lucro/despesa", "removerConta"},
      {"s7", "-", ""},
      {"mnuimprimirlucrodesp", "Imprimir lista", "imprimirContas"},
      {"mnuhtmllucrodesp", "Salvar em HTML", "exportarContasHTML"},
      {"mnutxtlucrodesp", "Salvar em TXT", "exportarContasTXT"},
      {"ret4", "-", ""},
      {"mnuretlucrodesp", "Relatório personalizado", "abrirRelatorioContas"}}},
};

} // namespace

frmmenus::frmmenus(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmmenus"));
    for (const Menu& m : kMenus) {
        // The form is the parent, so it owns and deletes every menu; captions go through fromUtf8
        // because of their accented letters.
        auto* menu = new QMenu(QString::fromUtf8(m.texto), this);
        menu->setObjectName(QString::fromLatin1(m.nome));
        for (const Item& i : m.itens) {
            QAction* a;
            // A separator is recognised only by a caption of exactly "-"; its procedure is
            // ignored.
            if (qstrcmp(i.texto, "-") == 0) {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(QString::fromUtf8(i.texto));
                // The procedure name is converted once per action and captured by value in the
                // lambda below.
                const QString p = QString::fromLatin1(i.procedimento);
                // With the form as the context object, the connection ends when the form is
                // destroyed.
                connect(a, &QAction::triggered, this, [p] { shell::chamar(p); });
            }
            // Separators are named too, so every row, not only the clickable ones, can be found by
            // its object name.
            a->setObjectName(QString::fromLatin1(i.nome));
        }
        // The key is the object name set above, that is the table's nome.
        menus.insert(menu->objectName(), menu);
    }
}

void frmmenus::mostrar(const QString& nome) {
    // QHash::value returns nullptr for a name that is not in menus, so an unknown name pops
    // nothing up.
    if (QMenu* m = menus.value(nome))
        m->popup(QCursor::pos());
}
