/*
 * Builds the picture viewer: a drive selector, a folder list, the folder's picture files and a
 * frame that shows the chosen picture. Choosing a drive or "Outra pasta…" moves the folder list.
 * The folder list's caminhoMudou signal refills the file list, and a row change there loads that
 * picture into the QuadroImagem. marcarUnidade keeps the drive selector in step with the folder by
 * choosing the volume with the longest root that contains it. The file list's current row is what
 * the Anterior and Próxima buttons move. Signals are blocked while lists are rebuilt, so a refill
 * does not run those handlers.
 */
#include "media/frmimagem.h"

#include "media/quadroimagem.h"
#include "media/seletorunidades.h"
#include "platform/services.h"
#include "platform/volumes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Marks the drive list's entry that asks for a folder instead of a volume.
constexpr int kPapelOutraPasta = Qt::UserRole + 1;

} // namespace

ListaPastasImagem::ListaPastasImagem(QWidget* parent) : QListWidget(parent) {
    // Activation by double click or Enter moves to the folder path stored in the item's UserRole
    // data.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setCaminho(item->data(Qt::UserRole).toString());
    });
}

bool ListaPastasImagem::setCaminho(const QString& pasta) {
    const QFileInfo info(pasta);
    // The folder must be readable and enterable. On any refusal the list and atual stay as they
    // were, which is how a drive without a disc leaves the view alone.
    if (pasta.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    // Made absolute with "." and ".." resolved, so the upward walk and the prefix tests in
    // marcarUnidade see one form of the path.
    const QString caminhoNovo = QDir(info.absoluteFilePath()).absolutePath();

    // From the root down to the folder, then its own folders one level further in.
    QStringList acima;
    // Walks up with cdUp, prepending each level, so the list runs from the root down. For example,
    // /srv/media/fotos gives "/", "/srv", "/srv/media", "/srv/media/fotos". The walk stops at the
    // root, or earlier where cdUp fails.
    for (QDir d(caminhoNovo);;) {
        acima.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    const QStringList dentro =
        QDir(caminhoNovo)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    {
        // The blocker keeps clear and setCurrentRow from emitting selection signals mid-rebuild;
        // caminhoMudou is emitted once, after atual is set.
        const QSignalBlocker bloqueio(this);
        clear();
        int nivel = 0;
        for (const QString& c : acima) {
            // The root shows its full native path, and other levels show only their last name,
            // indented two spaces per level. In the example above, "fotos" gets 6 spaces and its
            // own sub-folders get 8.
            const QString nome = QDir(c).isRoot() ? QDir::toNativeSeparators(c) : QDir(c).dirName();
            auto* item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + nome, this);
            item->setData(Qt::UserRole, c);
            ++nivel;
        }
        // The current row is the folder itself, the last ancestor row. It is set before the
        // sub-folders are appended, so count() - 1 still points at that folder.
        setCurrentRow(count() - 1);
        for (const QString& n : dentro) {
            auto* item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + n, this);
            // Each sub-folder's data is its full path under the current folder, so activating it
            // goes one level down.
            item->setData(Qt::UserRole, QDir(caminhoNovo).filePath(n));
        }
    }
    atual = caminhoNovo;
    emit caminhoMudou();
    return true;
}

QStringList frmimagem::padraoArquivos() {
    return QStringLiteral("*.bmp;*.ico;*.jpg;*.gif;*.png").split(QLatin1Char(';'));
}

frmimagem::frmimagem(QWidget* parent) : kit::Form(parent) {
    setObjectName(QStringLiteral("frmimagem"));
    setWindowTitle(QStringLiteral("Visualizador de imagens"));
    resize(760, 520);

    lblimagens = new QLabel(QStringLiteral("Visualizador de imagens"), this);
    lblimagens->setObjectName(QStringLiteral("lblimagens"));
    QFont titulo = lblimagens->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.5);
    lblimagens->setFont(titulo);
    Label13 = new QLabel(QStringLiteral("Local da imagem"), this);
    Label13->setObjectName(QStringLiteral("Label13"));

    // The selector's callback rebuilds the volume entries and then marks the drive of the current
    // folder again, so a refreshed list still shows where the folder lies.
    driver = new media::SeletorUnidades(this, [this] {
        carregarUnidades();
        marcarUnidade(pasta->caminho());
    });
    driver->setObjectName(QStringLiteral("driver"));
    driver->setAccessibleName(QStringLiteral("Unidade"));
    Label13->setBuddy(driver);
    pasta = new ListaPastasImagem(this);
    pasta->setObjectName(QStringLiteral("pasta"));
    pasta->setAccessibleName(QStringLiteral("Pasta"));
    arquivos = new QListWidget(this);
    arquivos->setObjectName(QStringLiteral("arquivos"));
    arquivos->setAccessibleName(QStringLiteral("Arquivos de imagem"));
    arquivos->setSelectionMode(QAbstractItemView::SingleSelection);

    picvisualizador = new QFrame(this);
    picvisualizador->setObjectName(QStringLiteral("picvisualizador"));
    picvisualizador->setFrameShape(QFrame::StyledPanel);
    imgvisualizador = new QuadroImagem(false, picvisualizador);
    imgvisualizador->setObjectName(QStringLiteral("imgvisualizador"));
    imgvisualizador->setAccessibleName(QStringLiteral("Imagem"));
    auto* quadro = new QVBoxLayout(picvisualizador);
    quadro->addWidget(imgvisualizador);

    cmdvanterior = new QPushButton(QStringLiteral("<< Anterior"), this);
    cmdvanterior->setObjectName(QStringLiteral("cmdvanterior"));
    cmdvproximo = new QPushButton(QStringLiteral("Próxima >>"), this);
    cmdvproximo->setObjectName(QStringLiteral("cmdvproximo"));

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Label13);
    esquerda->addWidget(driver);
    esquerda->addWidget(pasta, 1);
    esquerda->addWidget(arquivos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdvanterior);
    botoes->addWidget(cmdvproximo);
    auto* direita = new QVBoxLayout;
    direita->addWidget(picvisualizador, 1);
    direita->addLayout(botoes);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addLayout(direita, 2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblimagens);
    v->addLayout(corpo, 1);

    // The drives are filled before the folder is set, because marcarUnidade needs both.
    // listarArquivos is called directly because the caminhoMudou connection is only made below.
    carregarUnidades();
    pasta->setCaminho(QDir::currentPath());
    listarArquivos();
    marcarUnidade(pasta->caminho());

    // activated fires only on the user's choice, not on marcarUnidade's setCurrentIndex, so
    // marking a drive never moves the folder.
    connect(driver, &QComboBox::activated, this, [this](int i) { mudarUnidade(i); });
    connect(pasta, &ListaPastasImagem::caminhoMudou, this, [this] { listarArquivos(); });
    connect(arquivos, &QListWidget::currentRowChanged, this, [this] { mostrarSelecionado(); });
    connect(cmdvproximo, &QPushButton::clicked, this, [this] { proximo(); });
    connect(cmdvanterior, &QPushButton::clicked, this, [this] { anterior(); });
}

void frmimagem::carregarUnidades() {
    const QSignalBlocker bloqueio(driver);
    driver->clear();
    for (const platform::Volume& v : platform::volumes().volumes())
        driver->addItem(v.name, v.rootPath);
    // This entry has no root data, so marcarUnidade skips it. The extra role marks it for
    // mudarUnidade.
    driver->addItem(QStringLiteral("Outra pasta…"));
    driver->setItemData(driver->count() - 1, true, kPapelOutraPasta);
}

// Shows in the drive list the volume that holds the folder.
void frmimagem::marcarUnidade(const QString& caminho) {
    // The longest containing root wins. For "/media/cd/x", both "/" (length 1) and "/media/cd"
    // (length 9) contain it, and the cd is chosen. With no match, index -1 leaves the selector
    // blank.
    int melhor = -1;
    qsizetype tamanho = -1;
    for (int i = 0; i < driver->count(); ++i) {
        const QString raiz = driver->itemData(i).toString();
        if (raiz.isEmpty())
            continue;
        const bool contem =
            caminho == raiz ||
            caminho.startsWith(raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/'));
        if (contem && raiz.size() > tamanho) {
            melhor = i;
            tamanho = raiz.size();
        }
    }
    const QSignalBlocker bloqueio(driver);
    driver->setCurrentIndex(melhor);
}

void frmimagem::mudarUnidade(int indice) {
    // Whether the dialog was cancelled or not, the selector is marked again afterwards, so it does
    // not stay on "Outra pasta…".
    if (driver->itemData(indice, kPapelOutraPasta).toBool()) {
        const QString escolhida =
            platform::fileDialog().folder(QStringLiteral("Selecione a pasta"), this);
        if (!escolhida.isEmpty())
            pasta->setCaminho(escolhida);
        marcarUnidade(pasta->caminho());
        return;
    }
    // A drive that cannot be read (no disc) leaves the folder list where it was.
    pasta->setCaminho(driver->itemData(indice).toString());
}

void frmimagem::listarArquivos() {
    const QStringList nomes =
        QDir(pasta->caminho())
            .entryList(padraoArquivos(), QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QSignalBlocker bloqueio(arquivos);
    arquivos->clear();
    arquivos->addItems(nomes);
    arquivos->setCurrentRow(-1);
}

void frmimagem::mostrarSelecionado() {
    const QListWidgetItem* item = arquivos->currentItem();
    if (!item || arquivos->currentRow() < 0)
        return;
    // A file that cannot be read as a picture leaves the one shown.
    const QImage imagem = QuadroImagem::ler(QDir(pasta->caminho()).filePath(item->text()));
    if (!imagem.isNull())
        imgvisualizador->setImagem(imagem);
}

void frmimagem::proximo() {
    const int linha = arquivos->currentRow();
    // With nothing selected, Próxima goes to the first row. On the last row, or with an empty
    // list, it does nothing; with 3 files, row 2 stays row 2.
    if (arquivos->count() == 0 || linha >= arquivos->count() - 1)
        return;
    arquivos->setCurrentRow(linha < 0 ? 0 : linha + 1);
}

void frmimagem::anterior() {
    const int linha = arquivos->currentRow();
    // With nothing selected, Anterior does nothing.
    if (linha < 0)
        return;
    // Up from the first row: nothing is selected any more, and the picture stays.
    arquivos->setCurrentRow(linha - 1);
}
