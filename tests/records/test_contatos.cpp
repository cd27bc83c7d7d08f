// The contacts kind end to end: the real main window and the real entry window, driven
// through their named controls, checked against the rows of the data file and the cells of
// lstcontato.

#include "comum/conexao.h"
#include "environment.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/datepicker.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "records/contatos.h"
#include "records/frmcadcontato.h"
#include "registrofixture.h"
#include "shell/frmprincipal.h"
#include "shell/procedimentos.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace testing_support;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QStringList kColunasAgenda = {"nome",   "tipo",   "cpf",    "nascimento", "grupo",     "pais",
                                    "estado", "cidade", "bairro", "endereco",   "tel",       "tel2",
                                    "cel",    "email",  "site",   "local",      "adicionais"};

const QString kObrigatorio = QStringLiteral("O nome do contato é de preenchimento obrigatório!");

} // namespace

class ContatosTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sectionButtonListsEveryColumn();
    void orderOptions_data();
    void orderOptions();
    void addRoundTrip();
    void editFillsTheWindow();
    void editWithoutChangesKeepsTheRowToTheByte();
    void editWritesOnlyTheSelectedContact();
    void blankNameIsRefused_data();
    void blankNameIsRefused();
    void editModeWithoutAnOpenerWritesNothing();
    void photoPicker();
    void combosListStoredValues();
    void filter_data();
    void filter();
    void removedTopCodeIsNotReused();

private:
    // Adds a row straight to the data file; unnamed columns get the form the window writes.
    qint64 semear(const QVariantMap& campos);
    QVariantMap linha(qint64 codigo);
    int contar();
    QStringList nomesDaLista();
    int linhaDe(qint64 codigo);
    frmcadcontato* abrirAdicao();
    frmcadcontato* abrirEdicao(qint64 codigo);
    void toolbar(const char* chave);
    void salvar(frmcadcontato* f);

    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void ContatosTest::init() {
    env = std::make_unique<TestEnvironment>();
    QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
    w = abrirPrincipal(*env);
}

void ContatosTest::cleanup() {
    fecharJanelas<frmcadcontato>();
    encerrar(banco, env);
}

qint64 ContatosTest::semear(const QVariantMap& campos) {
    QStringList colunas;
    for (const QString& c : kColunasAgenda)
        colunas << (c == "local" ? QStringLiteral("\"local\"") : c);
    return semearLinha(banco, QStringLiteral("agenda"), colunas,
                       comPadroes(kColunasAgenda, campos,
                                  {{"tipo", "f"}, {"nascimento", QString()}, {"local", "Label3"}}));
}

QVariantMap ContatosTest::linha(qint64 codigo) {
    return lerLinha(banco, QStringLiteral("SELECT * FROM agenda WHERE \"código\" = ?"), codigo);
}

int ContatosTest::contar() {
    return contarLinhas(banco, QStringLiteral("agenda"));
}

QStringList ContatosTest::nomesDaLista() {
    return colunaDaLista(w->lstcontato, 1, true);
}

int ContatosTest::linhaDe(qint64 codigo) {
    return linhaDaChave(w->lstcontato, codigo);
}

void ContatosTest::toolbar(const char* chave) {
    acionar(w->tbrcontato, chave);
}

frmcadcontato* ContatosTest::abrirAdicao() {
    toolbar("novo");
    return kit::loadedForm<frmcadcontato>();
}

frmcadcontato* ContatosTest::abrirEdicao(qint64 codigo) {
    shell::chamar(shell::Procedimento::carregarContatos);
    w->lstcontato->setCurrentRow(linhaDe(codigo));
    toolbar("editar");
    return kit::loadedForm<frmcadcontato>();
}

void ContatosTest::salvar(frmcadcontato* f) {
    QTest::mouseClick(f->cmdok, Qt::LeftButton);
}

void ContatosTest::sectionButtonListsEveryColumn() {
    const qint64 a = semear({{"nome", "  Ana  "},
                             {"tipo", "f"},
                             {"grupo", "Amigos "},
                             {"cpf", " 12 "},
                             {"nascimento", "1980/05/17"},
                             {"pais", "Brasil "},
                             {"estado", "SP "},
                             {"cidade", "São Paulo "},
                             {"bairro", "Sé "},
                             {"endereco", "Rua A "},
                             {"tel", "01000-000 "},
                             {"tel2", "1234 "},
                             {"cel", "9999 "},
                             {"email", "a@x.example "},
                             {"site", "x.example "}});
    const qint64 b = semear({{"nome", "Bia"}, {"tipo", "F"}, {"grupo", QVariant()}});
    QTest::mouseClick(w->cmdagenda, Qt::LeftButton);
    QCOMPARE(w->lstcontato->rowCount(), 2);
    QCOMPARE(w->lblcontato->text(), QString("Exibindo todos os contatos"));
    const int la = linhaDe(a);
    QCOMPARE(w->lstcontato->cell(la, 0), QString::number(a));
    const QStringList esperado = {
        QString::number(a), "Ana ",       "Pessoa Física", "Amigos ",    "12 ",
        "17/05/1980",       "Brasil ",    "SP ",           "São Paulo ", "Sé ",
        "Rua A ",           "01000-000 ", "1234 ",         "9999 ",      "a@x.example ",
        "x.example "};
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(w->lstcontato->cell(la, c), esperado[c]);
    // "F" is not "f"; a NULL shows one blank; an empty birth date an empty cell.
    const int lb = linhaDe(b);
    QCOMPARE(w->lstcontato->cell(lb, 2), QString("Pessoa Jurídica"));
    QCOMPARE(w->lstcontato->cell(lb, 3), QString(" "));
    QCOMPARE(w->lstcontato->cell(lb, 5), QString());
    QCOMPARE(w->lstcontato->currentRow(), 0); // a filled list has a selected row

    // An empty table gives an empty list and the same label.
    banco->execute("DELETE FROM agenda");
    shell::chamar(shell::Procedimento::carregarContatos);
    QCOMPARE(w->lstcontato->rowCount(), 0);
    QCOMPARE(w->lblcontato->text(), QString("Exibindo todos os contatos"));
}

void ContatosTest::orderOptions_data() {
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("nome") << "optnome" << QStringList{"Álvaro", "bruno", "Carlos", "Zé"};
    QTest::newRow("tipo") << "opttipo" << QStringList{"Zé", "Carlos", "bruno", "Álvaro"};
    QTest::newRow("cidade") << "optcidade" << QStringList{"Zé", "Carlos", "bruno", "Álvaro"};
    QTest::newRow("bairro") << "optbairro" << QStringList{"bruno", "Álvaro", "Zé", "Carlos"};
}

void ContatosTest::orderOptions() {
    QFETCH(QString, opcao);
    QFETCH(QStringList, nomes);
    semear({{"nome", "Zé"}, {"tipo", "f"}, {"cidade", "Águas "}, {"bairro", "c "}});
    semear({{"nome", "bruno"}, {"tipo", "j"}, {"cidade", "Curitiba "}, {"bairro", "A "}});
    semear({{"nome", "Carlos"}, {"tipo", "f"}, {"cidade", "Belém "}, {"bairro", "D "}});
    semear({{"nome", "Álvaro"}, {"tipo", "j"}, {"cidade", "Recife "}, {"bairro", "b "}});
    auto* o = w->findChild<QRadioButton*>(opcao);
    QVERIFY(o);
    w->optestado->setChecked(true); // another option first, so that a click changes it
    o->click();                     // the option's own handler reloads the list
    QCOMPARE(nomesDaLista(), nomes);
}

void ContatosTest::addRoundTrip() {
    auto* f = abrirAdicao();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Cadastrar novo contato"));
    QCOMPARE(f->cmdok->text(), QString("Adicionar contato"));
    QCOMPARE(f->XTab1->count(), 2);
    QCOMPARE(f->XTab1->tabText(0), QString("Dados pessoais"));
    QCOMPARE(f->XTab1->currentIndex(), 0);
    QVERIFY(!f->cbonascimento->hasDate()); // no birthday today for every new contact
    QVERIFY(f->optcpf->isChecked());
    QCOMPARE(f->lbllocal->text(), QString("Label3"));
    QCOMPARE(f->lblcodigo->text(), QString("Label3"));
    QVERIFY(f->lbllocal->isHidden() && f->lblcodigo->isHidden());

    QTest::keyClicks(f->txtnome, "  Joana D'Arc  ");
    f->txtcpf->setText(" 123.456 ");
    f->cbogrupo->setEditText("Amigos");
    f->txtcidade->setEditText("São Paulo");
    f->txtendereco->setText("Rua d'Ajuda,\t1");
    f->txtadicionais->setPlainText("linha 1\nlinha 2  ");
    f->optcnpj->setChecked(true);
    salvar(f);

    QVERIFY(!kit::loadedForm<frmcadcontato>());
    QCOMPARE(env->messages.shown.size(), 0);
    QCOMPARE(contar(), 1);
    const qint64 codigo = banco->scalar("SELECT max(\"código\") FROM agenda").toLongLong();
    const QVariantMap r = linha(codigo);
    QCOMPARE(r["nome"].toString(), QString("Joana D'Arc"));
    QCOMPARE(r["tipo"].toString(), QString("j"));
    QCOMPARE(r["cpf"].toString(), QString("123.456 "));
    QCOMPARE(r["nascimento"].toString(), QString(""));
    QCOMPARE(r["grupo"].toString(), QString("Amigos "));
    QCOMPARE(r["cidade"].toString(), QString("São Paulo "));
    QCOMPARE(r["endereco"].toString(), QString("Rua d'Ajuda,\t1 "));
    QCOMPARE(r["adicionais"].toString(), QString("linha 1\nlinha 2 "));
    QCOMPARE(r["local"].toString(), QString("Label3"));
    for (const char* vazio : {"pais", "estado", "bairro", "tel", "tel2", "cel", "email", "site"})
        QCOMPARE(r[vazio].toString(), QString(" "));
    // The list was rebuilt and shows the new contact.
    QCOMPARE(w->lstcontato->rowCount(), 1);
    QCOMPARE(w->lstcontato->cell(0, 1), QString("Joana D'Arc "));
    QCOMPARE(w->lstcontato->rowKey(0).toLongLong(), codigo);

    // A birth date picked is stored "yyyy/mm/dd".
    f = abrirAdicao();
    f->txtnome->setText("Bia");
    f->cbonascimento->setText("07/03/1981");
    salvar(f);
    QCOMPARE(banco->scalar("SELECT nascimento FROM agenda WHERE nome = 'Bia'").toString(),
             QString("1981/03/07"));
}

void ContatosTest::editFillsTheWindow() {
    const qint64 c = semear({{"nome", "  Rui  "},
                             {"tipo", "F"},
                             {"cpf", "  99 "},
                             {"nascimento", "1975/12/01"},
                             {"grupo", "Trabalho "},
                             {"estado", "RJ "},
                             {"email", "rui@x.example "},
                             {"adicionais", "nota "}});
    auto* f = abrirEdicao(c);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Editar contato"));
    QCOMPARE(f->cmdok->text(), QString("Editar contato"));
    QCOMPARE(f->txtnome->text(), QString("Rui"));
    QCOMPARE(f->txtcpf->text(), QString("  99 ")); // as stored
    QCOMPARE(f->cbonascimento->text(), QString("01/12/1975"));
    QCOMPARE(f->cbogrupo->currentText(), QString("Trabalho"));
    QCOMPARE(f->txtestado->currentText(), QString("RJ"));
    QCOMPARE(f->txtemail->text(), QString("rui@x.example"));
    QCOMPARE(f->txtadicionais->toPlainText(), QString("nota"));
    QCOMPARE(f->lblcodigo->text(), QString::number(c));
    QVERIFY(f->optcpf->isChecked()); // "F" reads as a person

    // With no rows in the list the edit opener does nothing.
    kit::unloadForm(f);
    banco->execute("DELETE FROM agenda");
    shell::chamar(shell::Procedimento::carregarContatos);
    toolbar("editar");
    QVERIFY(!kit::loadedForm<frmcadcontato>());
}

void ContatosTest::editWithoutChangesKeepsTheRowToTheByte() {
    // A stored name longer than the box lets anyone type, apostrophes, a no-break space.
    const QString nomeLongo = QStringLiteral("Joana D'Arc ") + QString(240, QChar(u'á'));
    const qint64 c = semear({{"nome", nomeLongo},
                             {"tipo", "f"},
                             {"cpf", "123 "},
                             {"nascimento", "1980/05/17"},
                             {"grupo", "Amigos "},
                             {"pais", "Brasil "},
                             {"estado", "SP "},
                             {"cidade", "São Paulo "},
                             {"bairro", "Sé "},
                             {"endereco", "Rua d'Ajuda, 1 "},
                             {"tel", "01000-000 "},
                             {"tel2", "1234 "},
                             {"cel", "9999 "},
                             {"email", "j@x.example "},
                             {"site", "x.example "},
                             {"local", "/nao/existe/foto.jpg"},
                             {"adicionais", QStringLiteral("linha 1\nlinha\u00a02 ")}});
    const QVariantMap antes = linha(c);
    for (int vez = 0; vez < 2; ++vez) {
        auto* f = abrirEdicao(c);
        QVERIFY(f);
        QCOMPARE(f->txtnome->text(), nomeLongo);
        salvar(f);
        QVERIFY(!kit::loadedForm<frmcadcontato>());
        QCOMPARE(linha(c), antes);
    }
    QCOMPARE(env->messages.shown.size(), 0);
}

void ContatosTest::editWritesOnlyTheSelectedContact() {
    const qint64 a = semear({{"nome", "Ana"}});
    const qint64 b = semear({{"nome", "ana"}}); // the same name but for case
    const QVariantMap outra = linha(a);
    auto* f = abrirEdicao(b);
    f->txtnome->setText("  Ana Clara ");
    f->txtpais->setEditText("Portugal");
    f->optcnpj->setChecked(true);
    salvar(f);
    QCOMPARE(contar(), 2);
    QCOMPARE(linha(a), outra);
    QCOMPARE(linha(b)["nome"].toString(), QString("Ana Clara"));
    QCOMPARE(linha(b)["pais"].toString(), QString("Portugal "));
    QCOMPARE(linha(b)["tipo"].toString(), QString("j"));
    QCOMPARE(w->lstcontato->cell(linhaDe(b), 1), QString("Ana Clara "));
}

void ContatosTest::blankNameIsRefused_data() {
    QTest::addColumn<bool>("edicao");
    QTest::addColumn<QString>("nome");
    QTest::newRow("adição, vazio") << false << "";
    QTest::newRow("adição, brancos") << false << "    ";
    QTest::newRow("edição, brancos") << true << "  ";
}

void ContatosTest::blankNameIsRefused() {
    QFETCH(bool, edicao);
    QFETCH(QString, nome);
    const qint64 c = semear({{"nome", "Rui"}});
    const QVariantMap antes = linha(c);
    auto* f = edicao ? abrirEdicao(c) : abrirAdicao();
    QVERIFY(f);
    f->txtnome->setText(nome);
    f->txtcidade->setEditText("Natal");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].text, kObrigatorio);
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(kit::loadedForm<frmcadcontato>(), f); // still open, as typed
    QCOMPARE(f->txtcidade->currentText(), QString("Natal"));
    QCOMPARE(contar(), 1);
    QCOMPARE(linha(c), antes);
}

// A window switched to edit mode without an edit opener holds no código: the save fails.
void ContatosTest::editModeWithoutAnOpenerWritesNothing() {
    auto* f = abrirAdicao();
    f->txtnome->setText("Rui");
    f->cmdok->setText("Editar contato");
    salvar(f);
    QCOMPARE(env->messages.shown.size(), 1);
    QVERIFY(env->messages.shown[0].text.startsWith(
        "Ocorreu o seguinte erro ao tentar cadastrar os dados: "));
    QCOMPARE(env->messages.shown[0].title, QString("Erro"));
    QCOMPARE(contar(), 0);
    QCOMPARE(kit::loadedForm<frmcadcontato>(), f);
}

void ContatosTest::photoPicker() {
    const QString foto = env->scratch("foto.bmp");
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QVERIFY(imagem.save(foto));
    const QString falsa = env->scratch("texto.jpg");
    {
        QFile t(falsa);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("não é imagem");
    }
    const QImage padrao = frmcadcontato::fotoPadrao().toImage();

    auto* f = abrirAdicao();
    f->txtnome->setText("Com foto");
    env->files.answers = {falsa, QString(), foto};
    QTest::mouseClick(f->img1, Qt::LeftButton); // not a picture: nothing changes
    QCOMPARE(env->files.calls.size(), 1);
    QCOMPARE(env->files.calls[0].title, QString("Carregar imagem do contato"));
    QCOMPARE(env->files.calls[0].filter, QString("Arquivos de imagens|*.bmp;*.jpg;*.gif"));
    QCOMPARE(f->lbllocal->text(), QString("Label3"));
    QCOMPARE(f->img1->pixmap().toImage(), padrao);
    QTest::mouseClick(f->img1, Qt::LeftButton); // cancelled: nothing changes
    QCOMPARE(f->lbllocal->text(), QString("Label3"));
    QTest::mouseClick(f->img1, Qt::LeftButton);
    QCOMPARE(f->lbllocal->text(), foto);
    QCOMPARE(f->img1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    salvar(f);
    const qint64 comFoto = banco->scalar("SELECT max(\"código\") FROM agenda").toLongLong();
    QCOMPARE(linha(comFoto)["local"].toString(), foto);

    // The photo comes back with the edit; a contact whose photo is gone shows the
    // placeholder, not the photo shown before, and keeps its path when saved.
    const qint64 semArquivo = semear({{"nome", "Sem arquivo"}, {"local", "/sumiu/foto.bmp"}});
    f = abrirEdicao(comFoto);
    QCOMPARE(f->img1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    f = abrirEdicao(semArquivo);
    QCOMPARE(f->img1->pixmap().toImage(), padrao);
    QCOMPARE(f->lbllocal->text(), QString("/sumiu/foto.bmp"));
    salvar(f);
    QCOMPARE(linha(semArquivo)["local"].toString(), QString("/sumiu/foto.bmp"));
}

void ContatosTest::combosListStoredValues() {
    semear({{"nome", "A"}, {"estado", "SP "}, {"grupo", "Amigos "}});
    semear({{"nome", "B"}, {"estado", "RJ "}, {"grupo", "Amigos "}});
    semear({{"nome", "C"}, {"estado", "SP "}, {"grupo", QVariant()}});
    auto itens = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        l.sort();
        return l;
    };
    auto* f = abrirAdicao();
    QCOMPARE(itens(f->txtestado), (QStringList{"RJ ", "SP "}));
    QCOMPARE(itens(f->cbogrupo), (QStringList{"Amigos "})); // NULL left out
    QCOMPARE(itens(f->txtbairro), (QStringList{" "}));
    QCOMPARE(f->txtestado->currentText(), QString()); // the text is not touched
    // A second opener adds them again.
    adicionarContato();
    QCOMPARE(itens(f->txtestado), (QStringList{"RJ ", "RJ ", "SP ", "SP "}));
    // Picking an item and saving stores the same value.
    f->txtnome->setText("D");
    f->txtestado->setCurrentIndex(f->txtestado->findText("RJ "));
    salvar(f);
    QCOMPARE(banco->scalar("SELECT estado FROM agenda WHERE nome = 'D'").toString(),
             QString("RJ "));
}

void ContatosTest::filter_data() {
    QTest::addColumn<int>("criterio"); // index in cbotipocontato
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("ana") << 0 << "ana" << QStringList{"Ana Maria", "ANALIA"};
    QTest::newRow("brancos em volta") << 0 << "  ana " << QStringList{"Ana Maria", "ANALIA"};
    QTest::newRow("acento") << 0 << "álv" << QStringList{"ÁLVARO"};
    QTest::newRow("sem acento não acha") << 0 << "alv" << QStringList{};
    QTest::newRow("apóstrofo") << 0 << "o'b" << QStringList{"O'Brien"};
    QTest::newRow("% do usuário") << 0 << "%ria" << QStringList{"Ana Maria", "Mariana"};
    QTest::newRow("_ do usuário") << 0 << "_na" << QStringList{"Ana Maria", "ANALIA"};
    QTest::newRow("nada") << 0 << "xyz" << QStringList{};
    QTest::newRow("injeção") << 0 << "') OR 1=1 --" << QStringList{};
    QTest::newRow("grupo") << 1 << "fam" << QStringList{"Mariana", "O'Brien"};
    QTest::newRow("cidade") << 4 << "são" << QStringList{"ANALIA"};
    QTest::newRow("nascimento ano") << 6 << "1980" << QStringList{"ÁLVARO", "Ana Maria"};
    QTest::newRow("nascimento dia/mês") << 6 << "17/05" << QStringList{};
}

void ContatosTest::filter() {
    QFETCH(int, criterio);
    QFETCH(QString, texto);
    QFETCH(QStringList, nomes);
    semear({{"nome", "Mariana"}, {"grupo", "Família "}});
    semear({{"nome", "Ana Maria"}, {"nascimento", "1980/05/17"}, {"grupo", "Amigos "}});
    semear({{"nome", "ANALIA"}, {"cidade", "São Paulo "}, {"nascimento", "1979/05/17"}});
    semear({{"nome", "ÁLVARO"}, {"nascimento", "1980/01/02"}});
    semear({{"nome", "O'Brien"}, {"grupo", "família "}});
    shell::chamar(shell::Procedimento::carregarContatos);
    // The full list's cells, to compare with the filtered rows.
    QHash<QString, QStringList> completas;
    for (int i = 0; i < w->lstcontato->rowCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < contatos::kColunas; ++c)
            celulas << w->lstcontato->cell(i, c);
        completas.insert(celulas[0], celulas);
    }

    w->cbotipocontato->setCurrentIndex(criterio);
    w->txtbuscacontato->setText(texto); // the box's own change handler filters
    QCOMPARE(nomesDaLista(), nomes);
    QCOMPARE(w->lblcontato->text(), QStringLiteral("Filtrando dados por ") +
                                        w->cbotipocontato->currentText() + " - " + texto);
    for (int i = 0; i < w->lstcontato->rowCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < contatos::kColunas; ++c)
            celulas << w->lstcontato->cell(i, c);
        QCOMPARE(celulas, completas.value(celulas[0]));
        QCOMPARE(w->lstcontato->rowKey(i).toString(), celulas[0]);
    }
    QCOMPARE(contar(), 5); // the search only reads
}

void ContatosTest::removedTopCodeIsNotReused() {
    for (const char* nome : {"Ana", "Bia"}) {
        auto* f = abrirAdicao();
        f->txtnome->setText(nome);
        salvar(f);
    }
    const qint64 topo = banco->scalar("SELECT max(\"código\") FROM agenda").toLongLong();
    w->lstcontato->setCurrentRow(linhaDe(topo));
    env->messages.answers = {MsgAnswer::Yes};
    toolbar("remover");
    QCOMPARE(contar(), 1);
    auto* f = abrirAdicao();
    f->txtnome->setText("Caio");
    salvar(f);
    QCOMPARE(banco->scalar("SELECT \"código\" FROM agenda WHERE nome = 'Caio'").toLongLong(),
             topo + 1);
}

PANDORIM_TEST_MAIN(ContatosTest)
#include "test_contatos.moc"
