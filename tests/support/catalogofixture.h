#pragma once
// What the media catalog's tests share: the test environment with a fake volume provider, a
// small folder tree made by the test and offered as a volume, the catalog window, and a
// connection of the test's own to read and fill the table arquivos.
//
//     CatalogoFixture f;                       // in init(); the window is open
//     f.criar({{"A/b.txt", 10}});              // files under f.raiz() (sizes in bytes)
//     f.escolherDisco();                       // the selector on the tree's volume
//     f.catalogar("Fotos");                    // title typed, "ADICIONAR CD/DVD" clicked
//     QCOMPARE(f.contar("Fotos"), 1);

#include "comum/conexao.h"
#include "comum/frmcarregando.h"
#include "environment.h"
#include "fakevolumes.h"
#include "media/frmcontrolemidia.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/kit/eventthrottle.h"
#include "platform/kit/form.h"
#include "platform/kit/lineedit.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/shorttext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace testing_support {

struct ArquivoDeTeste {
    QString caminho; // relative to the tree's root, "/" between folders
    qint64 tamanho = 0;
};

struct LinhaCatalogo {
    QString nomearq, titulocd, LocalArq, tamanho, criacao, tipomidia, tipodados, comentarios;
};

class CatalogoFixture {
public:
    CatalogoFixture() {
        QDir().mkpath(raiz());
        unidades.add(QStringLiteral("Sistema (/)"), QStringLiteral("/"), true);
        unidades.add(QStringLiteral("DISCO"), raiz());
        unidades.current = QStringLiteral("/");
        intervaloAnterior = kit::EventThrottle::intervalMs();
        kit::EventThrottle::intervalMs() = 0; // events after every row: the tests see each step
        banco = std::make_shared<db::Connection>();
        if (!banco->open(env.dataFile(), chaveBanco()))
            qFatal("dados.mdb: %s", qPrintable(banco->lastError()));
        w = kit::showForm<frmcontrolemidia>();
    }
    ~CatalogoFixture() {
        for (QWidget* f : kit::loadedForms())
            kit::unloadForm(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        banco->close();
        fecharConexao();
        kit::EventThrottle::intervalMs() = intervaloAnterior;
    }
    CatalogoFixture(const CatalogoFixture&) = delete;
    CatalogoFixture& operator=(const CatalogoFixture&) = delete;

    QString raiz() const { return env.scratch(QStringLiteral("disco")); }

    // Makes the files (and their folders) under the root; sizes by resizing, so large files
    // cost nothing.
    void criar(const QList<ArquivoDeTeste>& arquivos, const QString& base = QString()) {
        const QString r = base.isEmpty() ? raiz() : base;
        for (const auto& a : arquivos) {
            const QString p = r + QLatin1Char('/') + a.caminho;
            QDir().mkpath(QFileInfo(p).path());
            QFile f(p);
            if (!f.open(QIODevice::WriteOnly) || !f.resize(a.tamanho))
                qFatal("arquivo de teste: %s", qPrintable(p));
        }
    }

    // The selector on the entry whose folder is `pasta` (the tree's root by default).
    bool escolherDisco(const QString& pasta = QString()) {
        const int i = w->driverlocal->findData(pasta.isEmpty() ? raiz() : pasta);
        if (i < 0)
            return false;
        w->driverlocal->setCurrentIndex(i);
        return true;
    }

    void catalogar(const QString& titulo, const QString& tipo = QStringLiteral("Misto"),
                   const QString& comentario = QString()) {
        w->cmdincluirm->click();
        w->txtititulo->setText(titulo);
        w->cboidados->setEditText(tipo);
        w->txticomentario->setText(comentario);
        w->cmdiinluir->click();
    }

    // Rows straight into the table, as the insert writes them.
    void semear(const QString& titulo, const QStringList& nomes,
                const QString& tipodados = QStringLiteral("Misto"),
                const QString& comentarios = QString()) {
        for (const QString& n : nomes) {
            const QString tipo = QStringLiteral("Arquivo ") + n.right(3).toUpper();
            if (!banco->execute(QStringLiteral("INSERT INTO arquivos (nomearq, titulocd, LocalArq, "
                                               "tamanho, criacao, tipomidia, tipodados, "
                                               "comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                {n, titulo, QStringLiteral("/media/disco/") + n,
                                 QStringLiteral("0,01 MB"), QStringLiteral("2026/12/01"), tipo,
                                 tipodados, comentarios}))
                qFatal("semear: %s", qPrintable(banco->lastError()));
        }
    }

    QList<LinhaCatalogo> linhas(const QString& titulo) {
        db::Recordset rs;
        rs.open(banco, QStringLiteral("SELECT * FROM arquivos WHERE titulocd = ? ORDER BY rowid"),
                {titulo});
        QList<LinhaCatalogo> out;
        for (; !rs.eof(); rs.moveNext())
            out << LinhaCatalogo{
                rs.text(QStringLiteral("nomearq")),   rs.text(QStringLiteral("titulocd")),
                rs.text(QStringLiteral("LocalArq")),  rs.text(QStringLiteral("tamanho")),
                rs.text(QStringLiteral("criacao")),   rs.text(QStringLiteral("tipomidia")),
                rs.text(QStringLiteral("tipodados")), rs.text(QStringLiteral("comentarios"))};
        return out;
    }
    int contar(const QString& titulo) { return int(linhas(titulo).size()); }
    int contarTudo() {
        return banco->scalar(QStringLiteral("SELECT count(*) FROM arquivos")).toInt();
    }

    // Picks a disc title as the user does: a click of the left button on its item, where the
    // list shows it.
    bool clicarTitulo(const QString& titulo) {
        for (int i = 0; i < w->lstcds->count(); ++i) {
            QListWidgetItem* item = w->lstcds->item(i);
            if (kit::itemText(item) != titulo)
                continue;
            w->lstcds->scrollToItem(item);
            const QRect r =
                w->lstcds->visualItemRect(item).intersected(w->lstcds->viewport()->rect());
            QTest::mouseClick(w->lstcds->viewport(), Qt::LeftButton, {}, r.center());
            return true;
        }
        return false;
    }

    // The column of every row of a list.
    static QStringList coluna(const kit::RecordList* lista, int c) {
        QStringList out;
        for (int i = 0; i < lista->rowCount(); ++i)
            out << lista->cell(i, c);
        return out;
    }

    QStringList textos() const {
        QStringList out;
        for (const auto& m : env.messages.shown)
            out << m.text;
        return out;
    }

    TestEnvironment env;
    FakeVolumes unidades;
    std::shared_ptr<db::Connection> banco;
    frmcontrolemidia* w = nullptr;

private:
    int intervaloAnterior = 0;
};

} // namespace testing_support
