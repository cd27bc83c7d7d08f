// The date fields of the entry windows and of the appointments panel, filled the way a screen
// reader or voice input fills them: through the accessibility interface, the focus elsewhere,
// so that the check a field makes when the user leaves it never ran. The save (or "Verificar")
// makes it: text that is no date shows "Data inválida", writes and lists nothing, and the
// window stays open; a date, or an emptied field, goes in as before.

#include "comum/conexao.h"
#include "tiposfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;
using namespace Qt::StringLiterals;
using platform::MsgIcon;

namespace {

const QString kTituloInvalida = u"Data inválida"_s;

} // namespace

class DatasTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        env = std::make_unique<TestEnvironment>();
        QVERIFY2(abrirBanco(banco, *env), qPrintable(banco->lastError()));
        w = abrirPrincipal(*env);
    }
    void cleanup() {
        fecharTodasJanelas();
        encerrar(banco, env);
    }

    void saveChecksTheDateShown_data();
    void saveChecksTheDateShown();
    void appointmentFilterChecksTheDatesShown();

private:
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<db::Connection> banco;
    frmprincipal* w = nullptr;
};

void DatasTest::saveChecksTheDateShown_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("campo");   // the date field of the entry window
    QTest::addColumn<QString>("coluna");  // its column
    QTest::addColumn<QString>("legenda"); // the field's caption, as the message names it
    QTest::addColumn<bool>("semData");    // the record holds no date there
    QTest::addColumn<QString>("texto");   // put in through the accessibility interface
    // The column's value after the save; none when the text is no date (nothing is written).
    QTest::addColumn<QVariant>("guardado");

    const QVariant nada;
    QTest::newRow("contatos, dia que não existe")
        << indiceDoTipo("contatos") << u"cbonascimento"_s << u"nascimento"_s
        << u"Data de nascimento"_s << false << u"31/02/1982"_s << nada;
    QTest::newRow("contatos, sem data, dia que não existe")
        << indiceDoTipo("contatos") << u"cbonascimento"_s << u"nascimento"_s
        << u"Data de nascimento"_s << true << u"31/02/1982"_s << nada;
    QTest::newRow("compromissos, mês 13")
        << indiceDoTipo("compromissos") << u"cbodata"_s << u"Data"_s << u"Data do compromisso"_s
        << false << u"12/13/2020"_s << nada;
    QTest::newRow("livros, ano pela metade")
        << indiceDoTipo("livros") << u"cbodata"_s << u"Data"_s << u"Data de cadastro"_s << false
        << u"01/02/19"_s << nada;
    QTest::newRow("cds, 29 de fevereiro fora do ano bissexto")
        << indiceDoTipo("cds") << u"cbodata"_s << u"Data"_s << u"Data de cadastro"_s << false
        << u"29/02/2027"_s << nada;
    QTest::newRow("contas, cadastro") << indiceDoTipo("contas") << u"txtdata"_s << u"Data"_s
                                      << u"Data de cadastro"_s << false << u"31/04/2024"_s << nada;
    // Not "em branco": the field shows text.
    QTest::newRow("contas, cadastro sem data")
        << indiceDoTipo("contas") << u"txtdata"_s << u"Data"_s << u"Data de cadastro"_s << true
        << u"31/04/2024"_s << nada;
    QTest::newRow("contas, vencimento só com dígitos")
        << indiceDoTipo("contas") << u"txtvencimento"_s << u"Vencimento"_s << u"Vencimento / pgto"_s
        << false << u"310624"_s << nada;

    // Dates, put in the same way, are stored; an emptied birth date stores none.
    QTest::newRow("contatos, data")
        << indiceDoTipo("contatos") << u"cbonascimento"_s << u"nascimento"_s
        << u"Data de nascimento"_s << false << u"28/02/1982"_s << QVariant(u"1982/02/28"_s);
    QTest::newRow("contatos, esvaziada")
        << indiceDoTipo("contatos") << u"cbonascimento"_s << u"nascimento"_s
        << u"Data de nascimento"_s << false << QString() << QVariant(QString());
    QTest::newRow("compromissos, data")
        << indiceDoTipo("compromissos") << u"cbodata"_s << u"Data"_s << u"Data do compromisso"_s
        << false << u"1/12/2020"_s << QVariant(u"2020/12/01"_s);
    QTest::newRow("livros, data") << indiceDoTipo("livros") << u"cbodata"_s << u"Data"_s
                                  << u"Data de cadastro"_s << false << u"01/02/2019"_s
                                  << QVariant(u"2019/02/01"_s);
    QTest::newRow("cds, data") << indiceDoTipo("cds") << u"cbodata"_s << u"Data"_s
                               << u"Data de cadastro"_s << false << u"29/02/2028"_s
                               << QVariant(u"2028/02/29"_s);
    QTest::newRow("contas, vencimento")
        << indiceDoTipo("contas") << u"txtvencimento"_s << u"Vencimento"_s << u"Vencimento / pgto"_s
        << false << u"30062024"_s << QVariant(u"2024/06/30"_s);
}

// A record, with a date there or none, is opened with "Editar"; another field has the focus while
// the text goes into the date field; then the save button is clicked.
void DatasTest::saveChecksTheDateShown() {
    QFETCH(int, tipo);
    QFETCH(QString, campo);
    QFETCH(QString, coluna);
    QFETCH(QString, legenda);
    QFETCH(bool, semData);
    QFETCH(QString, texto);
    QFETCH(QVariant, guardado);
    const TipoRegistro& t = tiposRegistro()[tipo];
    const qint64 chave = t.semear(banco, u"Registro"_s);
    QVERIFY(banco->execute(u"UPDATE "_s + t.tabela + u" SET \""_s + coluna +
                               u"\" = ? WHERE rowid = ?"_s,
                           {semData ? u""_s : u"1980/05/17"_s, chave}));
    const QString mostrada = semData ? QString() : u"17/05/1980"_s;
    t.mostrarPainel(w);
    clicarLinha(w->*t.lista, chave);
    clicarBotao(w->*t.barra, "editar");
    QWidget* f = janelaDeEdicao(w);
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    auto* data = campoDe<kit::DatePicker>(f, campo.toLatin1().constData());
    QVERIFY(data);
    QCOMPARE(data->lineEdit()->text(), mostrada);
    const QVariantMap antes = t.ler(banco, chave);

    campoDe<QWidget>(f, t.campoEditavel)->setFocus(Qt::OtherFocusReason);
    QVERIFY(escreverAcessivel(data->lineEdit(), texto));
    QCOMPARE(data->lineEdit()->text(), texto);
    QVERIFY(!data->lineEdit()->hasFocus());
    env->messages.clear();
    salvarJanela(f);

    if (!guardado.isValid()) {
        QCOMPARE(env->messages.shown.size(), 1);
        const ShownMessage& m = env->messages.shown[0];
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(m.title, kTituloInvalida);
        QCOMPARE(m.text, mensagemDataInvalida(legenda, texto));
        QCOMPARE(janelaDeEdicao(w), f);
        QCOMPARE(t.ler(banco, chave), antes);
        // As when the user leaves the field: it shows the date it holds again, or nothing.
        QCOMPARE(data->lineEdit()->text(), mostrada);
    } else {
        QCOMPARE(env->messages.count(kTituloInvalida), 0);
        QCOMPARE(janelaDeEdicao(w), nullptr);
        QCOMPARE(t.ler(banco, chave).value(coluna), guardado);
    }
}

// The appointments panel lists the days between its two date fields: a field that shows text
// that is no date says so when "Verificar" is clicked, and the list stays as it was.
void DatasTest::appointmentFilterChecksTheDatesShown() {
    const TipoRegistro& t = tiposRegistro()[indiceDoTipo("compromissos")];
    for (const auto& [titulo, dia] :
         {std::pair{"Dia 10", "2026/12/10"}, {"Dia 20", "2026/12/20"}}) {
        const qint64 chave = t.semear(banco, QString::fromLatin1(titulo));
        QVERIFY(banco->execute(u"UPDATE compromisso SET Data = ? WHERE rowid = ?"_s,
                               {QString::fromLatin1(dia), chave}));
    }
    t.mostrarPainel(w);
    w->cbodata1comp->setDate(QDate(2026, 12, 1));
    w->cbodata2comp->setDate(QDate(2026, 12, 15));
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(colunaDaLista(w->lstcompromisso, t.colunaLista), QStringList{u"Dia 10"_s});
    const QString filtrando = w->lblcompromissos->text();

    w->lstcompromisso->setFocus(Qt::OtherFocusReason);
    QVERIFY(escreverAcessivel(w->cbodata1comp->lineEdit(), u"31/11/2026"_s));
    QCOMPARE(w->cbodata1comp->lineEdit()->text(), u"31/11/2026"_s);
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(env->messages.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(env->messages.shown[0].title, kTituloInvalida);
    QCOMPARE(env->messages.shown[0].text,
             mensagemDataInvalida(u"Verificar entre as datas"_s, u"31/11/2026"_s));
    QCOMPARE(colunaDaLista(w->lstcompromisso, t.colunaLista), QStringList{u"Dia 10"_s});
    QCOMPARE(w->lblcompromissos->text(), filtrando);
    QCOMPARE(w->cbodata1comp->lineEdit()->text(), u"01/12/2026"_s);

    // A date put in the same way is taken.
    QVERIFY(escreverAcessivel(w->cbodata2comp->lineEdit(), u"21/12/2026"_s));
    QTest::mouseClick(w->cmdverificarcomp, Qt::LeftButton);
    QCOMPARE(env->messages.shown.size(), 1);
    QCOMPARE(colunaDaLista(w->lstcompromisso, t.colunaLista),
             (QStringList{u"Dia 10"_s, u"Dia 20"_s}));
}

PANDORIM_TEST_MAIN(DatasTest)
#include "test_datas.moc"
