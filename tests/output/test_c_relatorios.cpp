#include "environment.h"
#include "output/c_relatorios.h"
#include "platform/ansiwriter.h"
#include "platform/kit/recordlist.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

using namespace testing_support;
using platform::AnsiWriter;

namespace {

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// A list with the given headers and rows (first cell the item text).
std::unique_ptr<kit::RecordList> lista(const QStringList& cabecalhos,
                                       const QList<QStringList>& linhas) {
    auto l = std::make_unique<kit::RecordList>();
    QList<QPair<QString, int>> colunas;
    for (const QString& c : cabecalhos)
        colunas.append({c, 1500});
    l->setColumns(colunas);
    for (const QStringList& linha : linhas) {
        const int r = l->addRow(linha.value(0));
        for (int c = 1; c < linha.size(); ++c)
            l->setCell(r, c, linha[c]);
    }
    return l;
}

} // namespace

class CRelatoriosTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env = std::make_unique<TestEnvironment>(false); }
    void cleanup() { env.reset(); }

    void encoding_data();
    void encoding();
    void lineBreaksBecomeCrLf();
    void unwritableFileFails();
    void textTable_data();
    void textTable();
    void textTableMovesTheBar();
    void emptyListWritesNothing();
    void nonBarObjectDropsTheBar();
    void htmlTable();

private:
    // Runs `escrever` on a fresh writer and returns the committed bytes.
    QByteArray escrito(AnsiWriter::Mode modo, const std::function<void(AnsiWriter&)>& escrever) {
        const QString caminho = env->scratch(QStringLiteral("saida.txt"));
        QFile::remove(caminho);
        AnsiWriter w(caminho, modo);
        escrever(w);
        if (!w.commit())
            return "<failed>";
        return lerArquivo(caminho);
    }
    QStringList linhasTxt(c_relatorios& r, const kit::RecordList* l, bool cabecalho, bool* ok) {
        const QByteArray b = escrito(AnsiWriter::Text, [&](AnsiWriter& w) {
            *ok = r.Exportar_listaparaTXT(w, l, cabecalho);
        });
        QStringList out = QString::fromLatin1(b).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

    std::unique_ptr<TestEnvironment> env;
};

void CRelatoriosTest::encoding_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("texto1252");
    QTest::addColumn<QByteArray>("html1252");
    QTest::newRow("ascii") << "abc <&>" << QByteArray("abc <&>") << QByteArray("abc <&>");
    QTest::newRow("acentos") << "Ação é" << QByteArray("A\xe7\xe3o \xe9")
                             << QByteArray("A\xe7\xe3o \xe9");
    QTest::newRow("faixa 80-9f") << "€ “x” — Ÿ" << QByteArray("\x80 \x93x\x94 \x97 \x9f")
                                 << QByteArray("\x80 \x93x\x94 \x97 \x9f");
    QTest::newRow("fora da tabela") << QString::fromUtf8("Łódź ✓")
                                    << QByteArray("?\xf3"
                                                  "d? ?")
                                    << QByteArray("&#321;\xf3"
                                                  "d&#378; &#10003;");
    QTest::newRow("fora do plano basico")
        << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b") << QByteArray("a&#128512;b");
    QTest::newRow("controle C1") << QString(QChar(0x81)) << QByteArray("?") << QByteArray("&#129;");
}

void CRelatoriosTest::encoding() {
    QFETCH(QString, texto);
    QFETCH(QByteArray, texto1252);
    QFETCH(QByteArray, html1252);
    QCOMPARE(escrito(AnsiWriter::Text, [&](AnsiWriter& w) { w.writeLine(texto); }),
             texto1252 + "\r\n");
    QCOMPARE(escrito(AnsiWriter::Html, [&](AnsiWriter& w) { w.writeLine(texto); }),
             html1252 + "\r\n");
}

void CRelatoriosTest::lineBreaksBecomeCrLf() {
    const QByteArray b = escrito(AnsiWriter::Text, [](AnsiWriter& w) {
        w.write(QStringLiteral("a\nb\r\nc\rd"));
        w.endLine();
        w.writeLine();
    });
    QCOMPARE(b, QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
}

void CRelatoriosTest::unwritableFileFails() {
    // A regular file where a folder should be: the file cannot be created.
    const QString pasta = env->scratch(QStringLiteral("naopasta"));
    QFile f(pasta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    AnsiWriter w(pasta + QStringLiteral("/x.txt"), AnsiWriter::Text);
    w.writeLine(QStringLiteral("x"));
    QVERIFY(!w.commit());
    QVERIFY(!w.errorString().isEmpty());
    QVERIFY(!QFile::exists(pasta + QStringLiteral("/x.txt")));
}

void CRelatoriosTest::textTable_data() {
    QTest::addColumn<QStringList>("cabecalhos");
    QTest::addColumn<QList<QStringList>>("linhas");
    QTest::addColumn<bool>("comCabecalho");
    QTest::addColumn<QString>("letra"); // "<default>" leaves "*"
    QTest::addColumn<int>("maxLetras"); // 0 leaves the default
    QTest::addColumn<QStringList>("esperado");

    const QString quarenta = QString(40, QLatin1Char('x'));
    const QString trintaECinco = QString(35, QLatin1Char('y'));
    QTest::newRow("uma linha") << QStringList{"ID", "Nome"} << QList<QStringList>{{"1", "Ana "}}
                               << true << "<default>" << 0
                               << QStringList{"ID  Nome  ", "**  ****  ", "1   Ana   "};
    QTest::newRow("primeira coluna limitada a 35")
        << QStringList{"A", "B"} << QList<QStringList>{{quarenta, "b"}, {"curto", "bb"}} << true
        << "<default>" << 0
        << QStringList{"A" + QString(34, ' ') + "  B   ", QString(35, '*') + "  **  ",
                       QString(35, 'x') + "  b   ", "curto" + QString(30, ' ') + "  bb  "};
    QTest::newRow("exatamente 35") << QStringList{"A"} << QList<QStringList>{{trintaECinco}}
                                   << false << "<default>" << 0 << QStringList{trintaECinco + "  "};
    QTest::newRow("coluna vazia") << QStringList{"A", "", "C"} << QList<QStringList>{{"a", "", "c"}}
                                  << true << "<default>" << 0
                                  << QStringList{"A    C  ", "*  *  *  ", "a    c  "};
    QTest::newRow("letra vazia") << QStringList{"AB"} << QList<QStringList>{{"a"}} << true << ""
                                 << 0 << QStringList{"AB  ", "    ", "a   "};
    QTest::newRow("letra de dois caracteres")
        << QStringList{"AB"} << QList<QStringList>{{"a"}} << true << "=-" << 0
        << QStringList{"AB  ", "==  ", "a   "};
    QTest::newRow("sem cabecalho")
        << QStringList{"Título", "X"} << QList<QStringList>{{"um", "dois"}, {"três", ""}} << false
        << "<default>" << 0 << QStringList{"um      dois  ", "três" + QString(10, ' ')};
    QTest::newRow("limite das outras colunas")
        << QStringList{"ID", "Nome"} << QList<QStringList>{{"1", "abcdef"}, {"2", "ab"}} << true
        << "<default>" << 3 << QStringList{"ID  Nom  ", "**  ***  ", "1   abc  ", "2   ab   "};
    // A character beyond the 16-bit range is one "?" in the file and one column wide.
    QTest::newRow("emoji") << QStringList{"A", "B"}
                           << QList<QStringList>{{"a\U0001F600b", "x"}, {"abcd", "y"}} << true
                           << "<default>" << 0
                           << QStringList{"A     B  ", "****  *  ", "a?b   x  ", "abcd  y  "};
    QTest::newRow("emoji cut") << QStringList{"I", "N"}
                               << QList<QStringList>{{"1", "ab\U0001F600cd"}, {"2", "z"}} << true
                               << "<default>" << 3
                               << QStringList{"I  N    ", "*  ***  ", "1  ab?  ", "2  z    "};
}

void CRelatoriosTest::textTable() {
    QFETCH(QStringList, cabecalhos);
    QFETCH(QList<QStringList>, linhas);
    QFETCH(bool, comCabecalho);
    QFETCH(QString, letra);
    QFETCH(int, maxLetras);
    QFETCH(QStringList, esperado);

    auto l = lista(cabecalhos, linhas);
    c_relatorios r;
    if (letra != QLatin1String("<default>"))
        r.mLetraTXT(letra);
    if (maxLetras > 0)
        r.Max_LetraForFields(maxLetras);
    bool ok = false;
    // Latin-1 reading of the Windows-1252 bytes: the fixtures hold no character of 0x80-0x9F.
    const QStringList got = linhasTxt(r, l.get(), comCabecalho, &ok);
    QVERIFY(ok);
    QCOMPARE(got, esperado);
}

void CRelatoriosTest::textTableMovesTheBar() {
    auto l = lista({"A"}, {{"1"}, {"2"}, {"3"}});
    QProgressBar barra;
    barra.setRange(0, 100);
    barra.setValue(50);
    QSignalSpy spy(&barra, &QProgressBar::valueChanged);
    c_relatorios r;
    r.Progresbar(&barra);
    bool ok = false;
    linhasTxt(r, l.get(), true, &ok);
    QVERIFY(ok);
    QList<int> valores;
    for (const auto& s : spy)
        valores << s.at(0).toInt();
    QCOMPARE(valores, (QList<int>{33, 66, 100, 0}));
}

void CRelatoriosTest::emptyListWritesNothing() {
    auto l = lista({"A", "B"}, {});
    QProgressBar barra;
    barra.setRange(0, 100);
    barra.setValue(42);
    c_relatorios r;
    r.Progresbar(&barra);
    bool txt = true, html = true;
    QCOMPARE(escrito(AnsiWriter::Text,
                     [&](AnsiWriter& w) { txt = r.Exportar_listaparaTXT(w, l.get(), true); }),
             QByteArray());
    QCOMPARE(escrito(AnsiWriter::Html,
                     [&](AnsiWriter& w) { html = r.Exportar_listaparaHTML(l.get(), w); }),
             QByteArray());
    QVERIFY(!txt);
    QVERIFY(!html);
    QCOMPARE(barra.value(), 42);
}

void CRelatoriosTest::nonBarObjectDropsTheBar() {
    auto l = lista({"A"}, {{"1"}});
    QProgressBar barra;
    barra.setRange(0, 100);
    barra.setValue(42);
    QLabel rotulo;
    c_relatorios r;
    r.Progresbar(&barra);
    QVERIFY(r.temBarra());
    r.Progresbar(&rotulo);
    QVERIFY(!r.temBarra());
    bool ok = false;
    QCOMPARE(linhasTxt(r, l.get(), true, &ok), (QStringList{"A  ", "*  ", "1  "}));
    QCOMPARE(barra.value(), 42);
}

void CRelatoriosTest::htmlTable() {
    auto l = lista({"ID", "Nome <b>"}, {{"1", "Tom & \"Jerry\" "}, {"2", ""}});
    QProgressBar barra;
    barra.setRange(0, 100);
    c_relatorios r;
    r.Progresbar(&barra);
    bool ok = false;
    const QByteArray b = escrito(AnsiWriter::Html, [&](AnsiWriter& w) {
        w.writeLine(QStringLiteral("antes"));
        ok = r.Exportar_listaparaHTML(l.get(), w);
    });
    QVERIFY(ok);
    const QByteArray esperado = "antes\r\n"
                                "<table border='2' align='center'>\r\n"
                                "\r\n"
                                "<tr>\r\n"
                                "<TH nowrap bgcolor='#FFFFCC'>ID</th>\r\n"
                                "<TH nowrap bgcolor='#FFFFCC'>Nome &lt;b&gt;</th>\r\n"
                                "</tr>\r\n"
                                "<tr>\r\n"
                                "<td nowrap>1&nbsp;</td>\r\n"
                                "<td nowrap>Tom &amp; &quot;Jerry&quot; &nbsp;</td>\r\n"
                                "</tr>\r\n"
                                "<tr>\r\n"
                                "<td nowrap>2&nbsp;</td>\r\n"
                                "<td nowrap>&nbsp;</td>\r\n"
                                "</tr>\r\n"
                                "</table>\r\n";
    QCOMPARE(b, esperado);
    QCOMPARE(barra.value(), 0);
}

PANDORIM_TEST_MAIN(CRelatoriosTest)
#include "test_c_relatorios.moc"
