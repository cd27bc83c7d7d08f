/*
 * Tests the report writers that turn text and lists into Windows-1252 files with CR LF line ends.
 * AnsiWriter collects text in Text or Html mode and puts it on disk only when commit succeeds. In
 * Text mode a character outside the code page becomes "?", and in Html mode it becomes a numeric
 * reference. c_relatorios writes a kit::RecordList through a writer, either as a padded text table
 * or as an HTML table, and can move a progress bar as it goes. Each check runs the writer on a
 * scratch file through escrito and compares the bytes it commits.
 */
#include "environment.h"
#include "output/c_relatorios.h"
#include "platform/ansiwriter.h"
#include "platform/kit/recordlist.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing_support;
using platform::AnsiWriter;

namespace {

// A file that can't be opened reads as the marker "<missing>", so a comparison shows it in its
// diff instead of stopping here.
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
    // Each test gets a new environment, and with it a scratch folder no other test has written to.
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
        // Every call writes to the same scratch name, so the previous call's file is removed first
        // and can't be read back as this call's output.
        QFile::remove(caminho);
        AnsiWriter w(caminho, modo);
        escrever(w);
        // The bytes exist only after commit; a failed commit gives the marker "<failed>" instead
        // of whatever might be on disk.
        if (!w.commit())
            return "<failed>";
        return lerArquivo(caminho);
    }
    // Splits the committed text on CR LF and drops the empty string after the final CR LF, so an
    // empty file gives an empty list.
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

// Html mode doesn't escape "<", "&" or ">"; that is left to the exporters. A character beyond the
// 16-bit range is one "?" or one reference, never two, and a C1 control that isn't in the code
// page is treated as unmappable.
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

// Each of "\n", "\r\n" and a lone "\r" becomes exactly one CR LF. endLine ends the open line, and
// writeLine with no text adds one empty line.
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
    // The failure shows up at commit, with an error text, and leaves no file at the target path.
    QVERIFY(!w.commit());
    QVERIFY(!w.errorString().isEmpty());
    QVERIFY(!QFile::exists(pasta + QStringLiteral("/x.txt")));
}

// A column is as wide as its longest header or cell, the first is capped at 35 characters, and
// every column, the last included, is followed by two spaces. The header row is underlined by the
// letter repeated to the column width.
void CRelatoriosTest::textTable_data() {
    QTest::addColumn<QStringList>("cabecalhos");
    QTest::addColumn<QList<QStringList>>("linhas");
    QTest::addColumn<bool>("comCabecalho");
    QTest::addColumn<QString>("letra"); // "<default>" leaves "*"
    QTest::addColumn<int>("maxLetras"); // 0 leaves the default
    QTest::addColumn<QStringList>("esperado");

    const QString quarenta = QString(40, QLatin1Char('x'));
    const QString trintaECinco = QString(35, QLatin1Char('y'));
    // Widths are max(2,1)=2 for ID and max(4,4)=4 for Nome, so the header reads "ID" plus two
    // spaces, then "Nome" plus two spaces.
    QTest::newRow("uma linha") << QStringList{u"ID"_s, u"Nome"_s}
                               << QList<QStringList>{{u"1"_s, u"Ana "_s}} << true << "<default>"
                               << 0
                               << QStringList{u"ID  Nome  "_s, u"**  ****  "_s, u"1   Ana   "_s};
    QTest::newRow("primeira coluna limitada a 35")
        << QStringList{u"A"_s, u"B"_s}
        << QList<QStringList>{{quarenta, u"b"_s}, {u"curto"_s, u"bb"_s}} << true << "<default>" << 0
        << QStringList{u"A"_s + QString(34, u' ') + u"  B   "_s, QString(35, u'*') + u"  **  "_s,
                       QString(35, u'x') + u"  b   "_s,
                       u"curto"_s + QString(30, u' ') + u"  bb  "_s};
    QTest::newRow("exatamente 35")
        << QStringList{u"A"_s} << QList<QStringList>{{trintaECinco}} << false << "<default>" << 0
        << QStringList{trintaECinco + u"  "_s};
    // The empty column is 0 wide, but it still gets one star, so the star row is two characters
    // longer than the rows around it.
    QTest::newRow("coluna vazia") << QStringList{u"A"_s, u""_s, u"C"_s}
                                  << QList<QStringList>{{u"a"_s, u""_s, u"c"_s}} << true
                                  << "<default>" << 0
                                  << QStringList{u"A    C  "_s, u"*  *  *  "_s, u"a    c  "_s};
    // An empty letter underlines with spaces. With a two-character letter, only its first
    // character is repeated.
    QTest::newRow("letra vazia") << QStringList{u"AB"_s} << QList<QStringList>{{u"a"_s}} << true
                                 << u""_s << 0 << QStringList{u"AB  "_s, u"    "_s, u"a   "_s};
    QTest::newRow("letra de dois caracteres")
        << QStringList{u"AB"_s} << QList<QStringList>{{u"a"_s}} << true << u"=-"_s << 0
        << QStringList{u"AB  "_s, u"==  "_s, u"a   "_s};
    // Headers still size the columns when they aren't written. "Título" makes the first column 6
    // wide, so "três" gets 2 spaces, then 2 as separator, 4 for the empty cell under "dois" and 2
    // more, which gives the 10 spaces.
    QTest::newRow("sem cabecalho")
        << QStringList{u"Título"_s, u"X"_s}
        << QList<QStringList>{{u"um"_s, u"dois"_s}, {u"três"_s, u""_s}} << false << u"<default>"_s
        << 0 << QStringList{u"um      dois  "_s, u"três"_s + QString(10, u' ')};
    // With the limit at 3, the header "Nome" is cut to "Nom" and the cell "abcdef" to "abc", and
    // that column's width follows the cut texts.
    QTest::newRow("limite das outras colunas")
        << QStringList{u"ID"_s, u"Nome"_s}
        << QList<QStringList>{{u"1"_s, u"abcdef"_s}, {u"2"_s, u"ab"_s}} << true << u"<default>"_s
        << 3 << QStringList{u"ID  Nom  "_s, u"**  ***  "_s, u"1   abc  "_s, u"2   ab   "_s};
    // A character beyond the 16-bit range is one "?" in the file and one column wide.
    QTest::newRow("emoji") << QStringList{u"A"_s, u"B"_s}
                           << QList<QStringList>{{u"a\U0001F600b"_s, u"x"_s}, {u"abcd"_s, u"y"_s}}
                           << true << "<default>" << 0
                           << QStringList{u"A     B  "_s, u"****  *  "_s, u"a?b   x  "_s,
                                          u"abcd  y  "_s};
    // The cut counts the emoji as a single character, so "ab" plus the emoji fills the limit of 3
    // and is written as "ab?".
    QTest::newRow("emoji cut") << QStringList{u"I"_s, u"N"_s}
                               << QList<QStringList>{{u"1"_s, u"ab\U0001F600cd"_s},
                                                     {u"2"_s, u"z"_s}}
                               << true << "<default>" << 3
                               << QStringList{u"I  N    "_s, u"*  ***  "_s, u"1  ab?  "_s,
                                              u"2  z    "_s};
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
    // The "<default>" sentinel skips mLetraTXT, so the writer's own letter "*" is used.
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

// With three rows the bar reads 1*100/3 = 33, then 66 and 100, and is then reset to 0. The spy
// starts after setValue(50), so that value isn't recorded.
void CRelatoriosTest::textTableMovesTheBar() {
    auto l = lista({u"A"_s}, {{u"1"_s}, {u"2"_s}, {u"3"_s}});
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

// With no rows, both exports return false and write nothing. The commit still succeeds with an
// empty file, and the bar keeps its 42.
void CRelatoriosTest::emptyListWritesNothing() {
    auto l = lista({u"A"_s, u"B"_s}, {});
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

// Passing an object that isn't a progress bar drops the bar set earlier, and temBarra reports
// that. The export then leaves the old bar at 42.
void CRelatoriosTest::nonBarObjectDropsTheBar() {
    auto l = lista({u"A"_s}, {{u"1"_s}});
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
    QCOMPARE(linhasTxt(r, l.get(), true, &ok), (QStringList{u"A  "_s, u"*  "_s, u"1  "_s}));
    QCOMPARE(barra.value(), 42);
}

// The table is appended after what the writer already holds. Header and cell text is escaped,
// every cell ends in &nbsp; (so an empty cell is only &nbsp;), and the bar finishes at 0.
void CRelatoriosTest::htmlTable() {
    auto l = lista({u"ID"_s, u"Nome <b>"_s}, {{u"1"_s, u"Tom & \"Jerry\" "_s}, {u"2"_s, u""_s}});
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
