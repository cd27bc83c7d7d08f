#include "shell/frmmenus.h"

#include "shell/procedimentos.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

using P = shell::Procedimento;

struct Item {
    const char* nome;
    const char* texto; // "-" is a separator line
    shell::Procedimento procedimento;
};

struct Menu {
    const char* nome;
    const char* texto;
    std::initializer_list<Item> itens;
};

const Menu kMenus[] = {
    {"mnucontato",
     "contato",
     {{"mnuadicionarcontato", "Adicionar contato", P::adicionarContato},
      {"mnueditarcontato", "Editar contato", P::editarContato},
      {"mnuremovercontato", "Remover contato", P::removerContato},
      {"s1", "-", P::nenhum},
      {"mnuimprimircontato", "Imprimir lista", P::imprimirContatos},
      {"mnuhtmlcontato", "Salvar em HTML", P::exportarContatosHTML},
      {"mnutxtcontato", "Salvar em TXT", P::exportarContatosTXT},
      {"s2", "-", P::nenhum},
      {"mnuemailcontato", "Enviar e-mail", P::emailcontato},
      {"mnusitecontato", "Acessar site", P::sitecontato},
      {"ret0", "-", P::nenhum},
      {"mnuretcontato", "Relatório personalizado", P::abrirRelatorioContatos}}},
    {"mnucompromissos",
     "Compromissos",
     {{"mnuadicionarcomp", "Adicionar compromisso", P::adicionarCompromisso},
      {"mnueditarcomp", "Editar compromisso", P::editarCompromisso},
      {"mnuremovercomp", "Remover compromisso", P::removerCompromisso},
      {"s3", "-", P::nenhum},
      {"mnuimprimircomp", "Imprimir lista", P::imprimirCompromissos},
      {"mnuhtmlcomp", "Salvar em HTML", P::exportarCompromissosHTML},
      {"mnutxtcomp", "Salvar em TXT", P::exportarCompromissosTXT},
      {"ret1", "-", P::nenhum},
      {"mnuretcomp", "Relatório personalizado", P::abrirRelatorioCompromissos}}},
    {"mnucds",
     "cds",
     {{"mnuadicionarcd", "Adicionar cd/dvd/vhs", P::adicionarCd},
      {"mnueditarcd", "Editar cd/dvd/vhs", P::editarCd},
      {"mnuremovercd", "Remover cd/dvd/vhs", P::removerCd},
      {"s4", "-", P::nenhum},
      {"mnuimprimircd", "Imprimir listas", P::imprimirCds},
      {"mnuhtmlcd", "Salvar em HTML", P::exportarCdsHTML},
      {"mnutxtcd", "Salvar em TXT", P::exportarCdsTXT},
      {"ret2", "-", P::nenhum},
      {"mnuretcd", "Relatório personalizado", P::abrirRelatorioCds}}},
    {"mnulivros",
     "livros",
     {{"mnuadicionarlivro", "Adicionar livro", P::adicionarLivro},
      {"mnueditarlivro", "Editar livro", P::editarLivro},
      {"mnuremoverlivro", "Remover livro", P::removerLivro},
      {"s5", "-", P::nenhum},
      {"mnuimprimirlivros", "Imprimir lista", P::imprimirLivros},
      {"mnuhtmllivros", "Salvar em HTML", P::exportarLivrosHTML},
      {"mnutxtlivros", "Salvar em TXT", P::exportarLivrosTXT},
      {"ret3", "-", P::nenhum},
      {"mnuretlivro", "Relatório personalizado", P::abrirRelatorioLivros}}},
    {"mnuanotacoes",
     "anotacoes",
     {{"mnuadicionaranotacoes", "Adicionar anotações", P::adicionarAnotacao},
      {"mnueditaranotacoes", "Editar anotações", P::editarAnotacao},
      {"mnuremoveranotacoes", "Remover anotações", P::removerAnotacao},
      {"s6", "-", P::nenhum},
      {"mnuimprimiranotacoes", "Imprimir lista", P::imprimirAnotacoes},
      {"mnuhtmlanotacoes", "Salvar em HTML", P::exportarAnotacoesHTML},
      {"mnutxtanotacoes", "Salvar em TXT", P::exportarAnotacoesTXT}}},
    {"mnusenhas",
     "senhas",
     {{"mnuadicionarsenha", "Adicionar senha", P::adicionarSenha},
      {"mnueditarsenha", "Editar senha", P::editarSenha},
      {"mnuremoversenha", "Remover senha", P::removerSenha},
      {"s5b", "-", P::nenhum},
      {"mnumostrarsenhas", "Mostrar/ocultar senhas", P::alternarSenhas}}},
    {"mnulucrodesp",
     "Lucros e despesas",
     {{"mnuadicionarlucrodesp", "Adicionar lucro/despesa", P::adicionarConta},
      {"mnueditarlucrodesp", "Editar lucro/despesa", P::editarConta},
      {"mnuremoverlucrodesp", "Remover lucro/despesa", P::removerConta},
      {"s7", "-", P::nenhum},
      {"mnuimprimirlucrodesp", "Imprimir lista", P::imprimirContas},
      {"mnuhtmllucrodesp", "Salvar em HTML", P::exportarContasHTML},
      {"mnutxtlucrodesp", "Salvar em TXT", P::exportarContasTXT},
      {"ret4", "-", P::nenhum},
      {"mnuretlucrodesp", "Relatório personalizado", P::abrirRelatorioContas}}},
};

} // namespace

frmmenus::frmmenus(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmmenus"));
    for (const Menu& m : kMenus) {
        auto* menu = new QMenu(QString::fromUtf8(m.texto), this);
        menu->setObjectName(QString::fromLatin1(m.nome));
        for (const Item& i : m.itens) {
            QAction* a;
            if (qstrcmp(i.texto, "-") == 0) {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(QString::fromUtf8(i.texto));
                const shell::Procedimento p = i.procedimento;
                connect(a, &QAction::triggered, this, [p] { shell::chamar(p); });
            }
            a->setObjectName(QString::fromLatin1(i.nome));
        }
        menus.insert(menu->objectName(), menu);
    }
}

void frmmenus::mostrar(const QString& nome) {
    if (QMenu* m = menus.value(nome))
        m->popup(QCursor::pos());
}
