#pragma once
// The seven record kinds as the user meets them, one fixture each: the section button, list,
// toolbar and entry window of the main window, how a record is seeded, and the texts the
// kind's remove and edit openers show. Tests that run the same steps on every kind iterate
// over tiposRegistro().
//
//     const TipoRegistro& t = tiposRegistro()[i];
//     const qint64 chave = t.semear(banco, QStringLiteral("Aluguel"));
//     QTest::mouseClick(w->*t.secao, Qt::LeftButton);

#include "platform/kit/datepicker.h"
#include "registrofixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace testing_support {

struct TipoRegistro {
    const char* nome; // "contatos": the name of the kind's table rows
    QString tabela;
    QString coluna;  // the column that names a record
    int colunaLista; // the list's column that shows it
    QPushButton* frmprincipal::*secao;
    kit::RecordList* frmprincipal::*lista;
    QToolBar* frmprincipal::*barra;
    // The columns a seeded record gets, and their values where the test gives none (else a
    // single space, the form the entry windows write for an empty field).
    QStringList colunas;
    QVariantMap padroes;

    // The remove opener: the question's title, the success message, and whether a missing
    // selection shows the "Erro" message (else nothing happens at all).
    QString tituloPergunta;
    QString sucesso;
    bool erroSemSelecao;
    // The kinds that open a connection of their own before removing (the others remove on the
    // connection the last loader left open).
    bool abreConexao;

    // The entry window: a control a user types into on an edit, and the text the "Erro"
    // message of a failed save begins with.
    const char* campoEditavel;
    QString erroSalvar;
    // Fills the required fields of an entry window (left empty by an edit opener that found
    // no record, or by a record seeded with one column), so that its save gets past the
    // field checks.
    std::function<void(QWidget*)> preencher;

    // The kind's panel, shown with a click on its section button.
    void mostrarPainel(frmprincipal* w) const {
        QTest::mouseClick(w->*secao, Qt::LeftButton);
        QVERIFY((w->*lista)->isVisible());
    }
    // What the record holds, key and all; empty when it is gone.
    QVariantMap ler(const std::shared_ptr<db::Connection>& banco, qint64 chave) const {
        return lerLinha(banco,
                        QStringLiteral("SELECT * FROM ") + tabela +
                            QStringLiteral(" WHERE \"código\" = ?"),
                        chave);
    }
    // A record named `valor`, with the kind's defaults; its key.
    qint64 semear(const std::shared_ptr<db::Connection>& banco, const QString& valor) const {
        QStringList nomes;
        for (const QString& c : colunas)
            nomes << QLatin1Char('"') + c + QLatin1Char('"');
        return semearLinha(banco, tabela, nomes, comPadroes(colunas, {{coluna, valor}}, padroes));
    }
};

template <class T> T* campoDe(QWidget* f, const char* nome) {
    return f->findChild<T*>(QString::fromLatin1(nome));
}

inline void textoEm(QWidget* f, const char* nome, const QString& valor) {
    if (auto* c = campoDe<QLineEdit>(f, nome))
        c->setText(valor);
}

// The text of a one-line or multi-line box.
inline QString textoDe(const QWidget* campo) {
    if (auto* l = qobject_cast<const QLineEdit*>(campo))
        return l->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(campo))
        return t->toPlainText();
    return QString();
}

inline const QList<TipoRegistro>& tiposRegistro() {
    using namespace Qt::StringLiterals;
    const QString erro = u"Ocorreu o seguinte erro: "_s;
    const QString erroEditar = u"Ocorreu o seguinte erro ao tentar editar os dados: "_s;
    const QString erroIncluir = u"Ocorreu o seguinte erro ao tentar incluír os dados: "_s;
    static const QList<TipoRegistro> t = {
        {"contatos",
         u"agenda"_s,
         u"nome"_s,
         1,
         &frmprincipal::cmdagenda,
         &frmprincipal::lstcontato,
         &frmprincipal::tbrcontato,
         {u"nome"_s, u"tipo"_s, u"cpf"_s, u"nascimento"_s, u"grupo"_s, u"pais"_s, u"estado"_s,
          u"cidade"_s, u"bairro"_s, u"endereco"_s, u"tel"_s, u"tel2"_s, u"cel"_s, u"email"_s,
          u"site"_s, u"local"_s, u"adicionais"_s},
         {{u"tipo"_s, u"f"_s}, {u"nascimento"_s, QString()}, {u"local"_s, u"Label3"_s}},
         u"Remover"_s,
         u"Contato removido com sucesso do banco de dados!"_s,
         false,
         false,
         "txtnome",
         u"Ocorreu o seguinte erro ao tentar cadastrar os dados: "_s,
         [](QWidget* f) { textoEm(f, "txtnome", u"Zé"_s); }},
        {"compromissos",
         u"compromisso"_s,
         u"titulo"_s,
         2,
         &frmprincipal::cmdcompromissos,
         &frmprincipal::lstcompromisso,
         &frmprincipal::tbrcompromissos,
         {u"Data"_s, u"hora"_s, u"titulo"_s, u"local"_s, u"descricao"_s},
         {{u"Data"_s, u"2026/12/14"_s}},
         u"Remover"_s,
         u"Compromisso removido com sucesso do banco de dados!"_s,
         false,
         false,
         "txthora",
         erroEditar,
         [](QWidget* f) { textoEm(f, "txttitulo", u"Zé"_s); }},
        {"anotações",
         u"anotacoes"_s,
         u"titulo"_s,
         1,
         &frmprincipal::cmdanotacoes,
         &frmprincipal::lstanotacoes,
         &frmprincipal::tbranotacao,
         {u"titulo"_s, u"anotacoes"_s},
         {},
         u"Confirmar?"_s,
         u"Anotação removida com sucesso do banco de dados!"_s,
         true,
         true,
         "txtanotacoes",
         erroIncluir,
         [](QWidget* f) { textoEm(f, "txttitulo", u"Zé"_s); }},
        {"senhas",
         u"senhas"_s,
         u"descricao"_s,
         0,
         &frmprincipal::cmdsenhas,
         &frmprincipal::lstsenhas,
         &frmprincipal::tbrsenhas,
         {u"descricao"_s, u"senha"_s, u"adicionais"_s},
         {},
         u"Confirmar?"_s,
         u"Senha removida com sucesso do banco de dados!"_s,
         true,
         true,
         "txtsenha",
         erroIncluir,
         [](QWidget* f) { textoEm(f, "txtdescricao", u"Zé"_s); }},
        {"livros",
         u"livros"_s,
         u"titulo"_s,
         3,
         &frmprincipal::cmdlivros,
         &frmprincipal::lstlivros,
         &frmprincipal::tbrlivros,
         {u"Data"_s, u"isbn"_s, u"titulo"_s, u"autor"_s, u"editora"_s, u"genero"_s, u"idioma"_s,
          u"ano"_s, u"paginas"_s, u"comentarios"_s},
         {{u"Data"_s, u"2026/01/10"_s}},
         u"Confirmar?"_s,
         u"Livro removido com sucesso do banco de dados!"_s,
         true,
         true,
         "txtitulo",
         erro,
         [](QWidget* f) { textoEm(f, "txtitulo", u"Zé"_s); }},
        {"cds",
         u"cadcd"_s,
         u"titulo"_s,
         2,
         &frmprincipal::cmdcd,
         &frmprincipal::lstcds,
         &frmprincipal::tbrcds,
         {u"Data"_s, u"titulo"_s, u"artista"_s, u"tipo"_s, u"conteudo"_s, u"genero"_s, u"direcao"_s,
          u"classificacao"_s, u"idioma"_s, u"ano"_s, u"duracao"_s, u"dist"_s, u"comentario"_s},
         {{u"Data"_s, u"2026/01/10"_s}, {u"tipo"_s, u"CD"_s}, {u"conteudo"_s, u"MÚSICA"_s}},
         u"Confirmar?"_s,
         u"CD-DVD-VHS removido com sucesso do banco de dados!"_s,
         true,
         true,
         "txtitulo",
         erroEditar,
         [](QWidget* f) { textoEm(f, "txtitulo", u"Zé"_s); }},
        {"contas",
         u"lucrodesp"_s,
         u"descricao"_s,
         2,
         &frmprincipal::cmdcontas,
         &frmprincipal::lstlucrodesp,
         &frmprincipal::tbrlucrodesp,
         {u"Data"_s, u"tipo"_s, u"descricao"_s, u"cliforn"_s, u"valor"_s, u"estatus"_s,
          u"Vencimento"_s, u"informacoes"_s},
         {{u"Data"_s, u"2026/12/01"_s},
          {u"tipo"_s, u"DESPESA"_s},
          {u"valor"_s, u"10,00"_s},
          {u"estatus"_s, u"Pendente"_s},
          {u"Vencimento"_s, u"2026/12/20"_s}},
         u"Confirmar?"_s,
         u"Conta removida com sucesso do banco de dados!"_s,
         true,
         true,
         "txtinfo",
         erro,
         [](QWidget* f) {
             textoEm(f, "txtdescricao", u"Zé"_s);
             textoEm(f, "txtvalor", u"10,00"_s);
             campoDe<kit::DatePicker>(f, "txtdata")->setDate(QDate(2024, 5, 1));
             campoDe<kit::DatePicker>(f, "txtvencimento")->setDate(QDate(2024, 5, 2));
         }},
    };
    return t;
}

// The index in tiposRegistro() of the kind of that name.
inline int indiceDoTipo(const char* nome) {
    for (int i = 0; i < tiposRegistro().size(); ++i)
        if (qstrcmp(tiposRegistro()[i].nome, nome) == 0)
            return i;
    qFatal("tipo desconhecido: %s", nome);
}

// The rows of a test run once for each kind: a column "tipo", the kind's index.
inline void linhasPorTipo() {
    QTest::addColumn<int>("tipo");
    for (int i = 0; i < tiposRegistro().size(); ++i)
        QTest::newRow(tiposRegistro()[i].nome) << i;
}

// Clicks a list row as the user does; with Ctrl, a click on the selected row unselects it.
inline void clicarLinha(kit::RecordList* l, qint64 chave, Qt::KeyboardModifiers teclas = {}) {
    const int i = linhaDaChave(l, chave);
    QVERIFY(i >= 0);
    const QRect r = l->rowRect(i);
    // Near the row's left end: a wide row's middle may lie outside the viewport.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, teclas, QPoint(r.left() + 8, r.center().y()));
}

// Clicks the toolbar's button <toolbar name>_<chave>.
inline void clicarBotao(QToolBar* barra, const char* chave) {
    auto* acao = barra->findChild<QAction*>(barra->objectName() + QLatin1Char('_') +
                                            QString::fromLatin1(chave));
    QVERIFY(acao);
    QWidget* botao = barra->widgetForAction(acao);
    QVERIFY(botao && botao->isVisible());
    QTest::mouseClick(botao, Qt::LeftButton);
}

// The entry window open beside the main window, if any.
inline QWidget* janelaDeEdicao(const QWidget* principal) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != principal && top->isVisible() && qobject_cast<kit::Form*>(top))
            return top;
    }
    return nullptr;
}

// Clicks the entry window's save button (cmdok, or cmdinserir).
inline void salvarJanela(QWidget* f) {
    auto* ok = campoDe<QPushButton>(f, "cmdok");
    if (!ok)
        ok = campoDe<QPushButton>(f, "cmdinserir");
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

} // namespace testing_support
