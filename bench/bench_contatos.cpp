// The contacts panel on 10,000 contacts, with the main window shown:
//   - carregarContatos (connection, query in name order, the list rebuilt) against a bare
//     prepared statement reading the same rows, in the same order, into QStrings on an open
//     connection, interleaved round by round. Target: within 1.5 x.
//   - one keystroke of the search (the search box's change handler: connection, query,
//     list) with the list's repaint. Target: at most 12 ms. For reference, the part of it that
//     comes before the list: a new connection and the scan of the table.
// The ratio is printed at the end.

#include "bench_janelas.h"
#include "bench_support.h"
#include "comum/conexao.h"
#include "platform/kit/recordlist.h"
#include "records/contatos.h"
#include "shell/frmprincipal.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using bench::Display;
using bench::Folder;
using bench::MemorySettings;
using bench::SilentMessages;

constexpr int kContatos = 10000;

struct Fixture {
    bench::ProgramServices<> servicos;
    frmprincipal* w = nullptr;

    Fixture() {
        const QString& arquivo = servicos.dataFile;
        servicos.settings.set(platform::kAppMain, QStringLiteral("configurações"),
                              QStringLiteral("TelaInicio"), QStringLiteral("Ferramentas"));
        semear(arquivo);
        w = kit::showForm<frmprincipal>();
        w->clicar(QStringLiteral("cmdagenda")); // the contacts panel, listed
        if (w->lstcontato->rowCount() != kContatos)
            bench::die("a lista não tem todos os contatos");
    }
    ~Fixture() {
        kit::unloadForm(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fecharConexao();
    }

    // 10,000 contacts with every column filled as the entry window writes them.
    static void semear(const QString& arquivo) {
        db::Connection c;
        if (!c.open(arquivo, chaveBanco()))
            bench::die("abrir", c.lastError());
        const char* nomes[] = {
            "Ana",     "Álvaro", "Bruno",  "Beatriz",  "Carlos", "Célia",   "Davi",   "Débora",
            "Eduardo", "Érica",  "Fábio",  "Fernanda", "Gisele", "Gustavo", "Hélio",  "Helena",
            "Igor",    "Íris",   "João",   "Júlia",    "Lucas",  "Lúcia",   "Márcio", "Maria",
            "Mariana", "Nélson", "Otávio", "Patrícia", "Rafael", "Sônia",   "Tiago",  "Vânia"};
        const char* sobrenomes[] = {"Silva", "Souza",   "Conceição", "Araújo",    "Gonçalves",
                                    "Lima",  "Pereira", "Ferreira",  "Rodrigues", "Almeida"};
        const char* cidades[] = {"São Paulo ", "Rio de Janeiro ", "Belo Horizonte ", "Curitiba ",
                                 "Recife ",    "Porto Alegre ",   "Salvador ",       "Goiânia "};
        const char* estados[] = {"SP ", "RJ ", "MG ", "PR ", "PE ", "RS ", "BA ", "GO "};
        QRandomGenerator sorte(7);
        db::Transaction tx(c);
        for (int i = 0; i < kContatos; ++i) {
            const QString nome = QString::fromUtf8(nomes[sorte.bounded(32)]) + QLatin1Char(' ') +
                                 QString::fromUtf8(sobrenomes[sorte.bounded(10)]) +
                                 QLatin1Char(' ') +
                                 QString::fromUtf8(sobrenomes[sorte.bounded(10)]);
            const int lugar = int(sorte.bounded(8));
            const QString nascimento = QStringLiteral("%1/%2/%3")
                                           .arg(1940 + sorte.bounded(70))
                                           .arg(1 + sorte.bounded(12), 2, 10, QLatin1Char('0'))
                                           .arg(1 + sorte.bounded(28), 2, 10, QLatin1Char('0'));
            const QString email = nome.toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
                                  QStringLiteral("@exemplo.com.br ");
            if (!c.execute(QStringLiteral("INSERT INTO agenda (nome, tipo, cpf, nascimento, "
                                          "grupo, pais, estado, cidade, bairro, endereco, tel, "
                                          "tel2, cel, email, site, \"local\", adicionais) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {nome, i % 5 ? QStringLiteral("f") : QStringLiteral("j"),
                            QStringLiteral("%1 ").arg(10000000000LL + i), nascimento,
                            i % 3 ? QStringLiteral("Amigos ") : QStringLiteral("Trabalho "),
                            QStringLiteral("Brasil "), QString::fromUtf8(estados[lugar]),
                            QString::fromUtf8(cidades[lugar]), QStringLiteral("Centro "),
                            QStringLiteral("Rua das Flores, %1 ").arg(i),
                            QStringLiteral("01000-000 "), QStringLiteral("(11) 5555-%1 ").arg(i),
                            QStringLiteral("(11) 99999-%1 ").arg(i), email,
                            QStringLiteral("www.exemplo.com.br "), QStringLiteral("Label3"),
                            QStringLiteral("Conhecido de longa data. ")}))
                bench::die("inserir", c.lastError());
        }
        if (!tx.commit())
            bench::die("commit", c.lastError());
    }
};

Fixture* fixture = nullptr;

bool carregar() {
    carregarContatos();
    return fixture->w->lstcontato->rowCount() == kContatos;
}

// The same SELECT as carregarContatos (same rows, same order), read into QStrings through
// a bare prepared statement on an open connection.
bool leituraPreparada() {
    static const QByteArray sql = (QString::fromUtf8(contatos::kSelecionarLista) +
                                   QStringLiteral(" ORDER BY [nome] COLLATE PTBR, rowid"))
                                      .toUtf8();
    abrirConexao();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conexao->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    const int colunas = sqlite3_column_count(st);
    qsizetype n = 0;
    int linhas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++linhas;
        for (int i = 0; i < colunas; ++i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const QString s = QString::fromUtf8(p, sqlite3_column_bytes(st, i));
            n += s.size();
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(n);
    return linhas == kContatos;
}

void registrar() {
    bench::comparar({.caminho = "carregarContatos (10.000)",
                     .base = "SELECT preparado lido em QString",
                     .meta = 1.5,
                     .rodadas = 21,
                     .lote = 1,
                     .preparar = {},
                     .medido = carregar,
                     .referencia = leituraPreparada});
}

// One keystroke each: typing "maria" and clearing it again, one change at a time. The
// empty box reloads the full list, so that step is left out of the keystrokes measured.
void BM_BuscaUmaTecla(benchmark::State& state) {
    const QStringList passos = {QStringLiteral("m"),     QStringLiteral("ma"),
                                QStringLiteral("mar"),   QStringLiteral("mari"),
                                QStringLiteral("maria"), QStringLiteral("mari"),
                                QStringLiteral("mar"),   QStringLiteral("ma")};
    QLineEdit* busca = fixture->w->txtbuscacontato;
    int i = 0;
    for (auto _ : state) {
        busca->setText(passos[i++ % passos.size()]);
        fixture->w->lstcontato->viewport()->repaint();
    }
    state.counters["linhas"] = double(fixture->w->lstcontato->rowCount());
    busca->clear();
}
BENCHMARK(BM_BuscaUmaTecla)->Unit(benchmark::kMillisecond);

// The broadest keystroke: a letter that begins a quarter of the names.
void BM_BuscaUmaLetraFrequente(benchmark::State& state) {
    QLineEdit* busca = fixture->w->txtbuscacontato;
    int i = 0;
    for (auto _ : state) {
        busca->setText(i++ % 2 ? QStringLiteral("f") : QStringLiteral("m"));
        fixture->w->lstcontato->viewport()->repaint();
    }
    state.counters["linhas"] = double(fixture->w->lstcontato->rowCount());
    busca->clear();
}
BENCHMARK(BM_BuscaUmaLetraFrequente)->Unit(benchmark::kMillisecond);

// What any keystroke costs before the list: the connection (kept from the last action) and the
// scan with like() of the same search.
void BM_ConexaoEVarredura(benchmark::State& state) {
    qlonglong n = 0;
    for (auto _ : state) {
        abrirConexao();
        n = conexao
                ->scalar(QStringLiteral("SELECT count(*) FROM agenda WHERE nome LIKE ?"),
                         {QStringLiteral("mar%")})
                .toLongLong();
    }
    state.counters["linhas"] = double(n);
}
BENCHMARK(BM_ConexaoEVarredura)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::AplicacaoDeJanelas app(argc, argv);
    Fixture f;
    fixture = &f;
    registrar();
    bench::Relator relator;
    const int rc = bench::executar(argc, argv, &relator, [](const bench::Relator& relator) {
        for (const char* b : {"BM_BuscaUmaTecla", "BM_BuscaUmaLetraFrequente"}) {
            if (const auto t = relator.tempos.find(b); t != relator.tempos.end())
                std::printf("%s com a repintura: %.2f ms (meta: até 12 ms)\n", b, t->second);
        }
    });
    fixture = nullptr;
    return rc;
}
