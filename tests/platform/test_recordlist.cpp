// The record list over its model: the bulk fill from UTF-8 texts, hidden columns, icons and
// colours through roles, and what a screen reader reads.

#include "environment.h"
#include "platform/kit/recordlist.h"
#include "platform/kit/shorttext.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;

class RecordListTest : public QObject {
    Q_OBJECT
private slots:
    void bulkFillFromUtf8();
    void rowsWrittenOnAWorkerAreTakenWhole();
    void hiddenColumnsAndRoles();
    void largeFillKeepsEveryCell();
    void screenReaderReadsCellsAndHeaders();
    void longCellShowsItsBeginning_data();
    void longCellShowsItsBeginning();
    void plainCellsLookAsTheStyleDrawsThem();
    void multiLineCellShowsTheSameOnEveryRow_data();
    void multiLineCellShowsTheSameOnEveryRow();
    void activationRepaintsOnlyWhatChanges_data();
    void activationRepaintsOnlyWhatChanges();
    void rowsTakenIntoAShownListPaintOnce();
};

void RecordListTest::bulkFillFromUtf8() {
    kit::RecordList list;
    list.setColumns({{u"Nome"_s, 1500}, {u"Cidade"_s, 1500}, {u"Data"_s, 1000}});
    // Rows written are not rows of the list until shown.
    list.appendCell(QByteArrayView("José"));
    list.appendCell(QByteArrayView("São Paulo "));
    list.appendCell(QByteArrayView("14/12/2026"));
    list.endRow(qint64(7));
    list.appendCell(QString::fromUtf8("Łucja 😀"));
    list.endRow(); // the columns left out are empty; no key
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.writtenRows(), 2);
    QCOMPARE(list.currentRow(), -1);
    list.showAppended();
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.cell(0, 0), QString::fromUtf8("José"));
    QCOMPARE(list.cell(0, 1), QString::fromUtf8("São Paulo ")); // the blank kept
    QCOMPARE(list.cell(1, 0), QString::fromUtf8("Łucja 😀"));
    QCOMPARE(list.cell(1, 1), QString());
    QCOMPARE(list.rowKey(0), QVariant(qlonglong(7)));
    QVERIFY(!list.rowKey(1).isValid());
    QCOMPARE(list.currentRow(), 0); // the first row shown became current and selected
    QCOMPARE(list.selectedRow(), 0);
    QCOMPARE(list.model()->index(1, 0).data().toString(), QString::fromUtf8("Łucja 😀"));

    // Cells of a row in the middle can be rewritten; the neighbours keep theirs.
    list.addRow(u"Ana"_s);
    list.setCell(0, 1, u"Rio"_s);
    list.setCell(2, 2, u"01/01/2027"_s);
    QCOMPARE(list.cell(0, 1), u"Rio"_s);
    QCOMPARE(list.cell(0, 2), u"14/12/2026"_s);
    QCOMPARE(list.cell(1, 1), QString());
    QCOMPARE(list.cell(2, 2), u"01/01/2027"_s);

    // Sorting moves the rewritten cells with their rows.
    list.sortRows(0, Qt::AscendingOrder);
    QCOMPARE(list.cell(0, 0), u"Ana"_s);
    QCOMPARE(list.cell(0, 2), u"01/01/2027"_s);
    QCOMPARE(list.cell(1, 1), u"Rio"_s);
    QCOMPARE(list.currentKey(), QVariant(qlonglong(7))); // the current row followed its row
}

// A list filled off the main thread: the rows written into a model no view shows, on a worker,
// replace the list's own in one reset, with their keys and colours; the model is left empty.
void RecordListTest::rowsWrittenOnAWorkerAreTakenWhole() {
    kit::RecordList list;
    list.setColumns({{u"Data"_s, 1000}, {u"Título"_s, 1500}});
    list.addRow(u"antiga"_s);
    kit::RecordModel rows;
    std::thread worker([&rows] {
        for (int i = 0; i < 3000; ++i) {
            rows.appendCell(QString::number(i));
            rows.appendCell(QByteArrayView("título "));
            rows.endRow(100 + i);
            rows.setWrittenBackground(i % 2 ? QColor(255, 0, 0) : QColor());
        }
    });
    worker.join();
    QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(list.model(), &QAbstractItemModel::rowsInserted);
    list.takeRows(rows);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserts.size(), 0);
    QCOMPARE(list.rowCount(), 3000);
    QCOMPARE(list.cell(0, 0), u"0"_s);
    QCOMPARE(list.cell(2999, 0), u"2999"_s);
    QCOMPARE(list.cell(1234, 1), u"título "_s);
    QCOMPARE(list.rowKey(2999), QVariant(qlonglong(3099)));
    QVERIFY(!list.rowBackground(0).isValid());
    QCOMPARE(list.rowBackground(1), QColor(255, 0, 0));
    QCOMPARE(list.headerText(1), u"Título"_s);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(rows.writtenRows(), 0);
    QCOMPARE(rows.rowCount(), 0);
}

void RecordListTest::hiddenColumnsAndRoles() {
    kit::RecordList list;
    list.setColumnLayout({{u"Código"_s, 0, true}, {u"Nome"_s, 1500, false}});
    QVERIFY(list.isColumnHidden(0));
    QVERIFY(!list.isColumnHidden(1));
    QCOMPARE(list.columnWidth(1), 100);
    list.setIconSource([](int n) {
        QPixmap p(16, 16);
        p.fill(n == 1 ? Qt::red : Qt::blue);
        return QIcon(p);
    });
    list.appendCell(QByteArrayView("12"));
    list.appendCell(QByteArrayView("Ana"));
    list.endRow(qint64(12), 2);
    list.showAppended();
    list.setRowBackground(0, QColor(255, 0, 0));
    const QModelIndex nome = list.model()->index(0, 1);
    QCOMPARE(nome.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(list.rowIcon(0), 2);
    QVERIFY(!list.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!nome.data(Qt::DecorationRole).isValid());
    list.clearRows();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.columnCount(), 2);
    QVERIFY(list.isColumnHidden(0)); // the columns stay as they were
}

void RecordListTest::largeFillKeepsEveryCell() {
    // Enough rows that every buffer grows many times.
    kit::RecordList list;
    list.setColumns({{u"N"_s, 1000}, {u"Texto"_s, 1000}});
    constexpr int kLinhas = 200000;
    for (int i = 0; i < kLinhas; ++i) {
        const QByteArray n = QByteArray::number(i);
        list.appendCell(QByteArrayView(n));
        list.appendCell(QByteArrayView(i % 3 ? QByteArray("ção") : QByteArray()));
        list.endRow(qint64(i));
    }
    list.showAppended();
    QCOMPARE(list.rowCount(), kLinhas);
    for (int i : {0, 1, 2, 99999, kLinhas - 1}) {
        QCOMPARE(list.cell(i, 0), QString::number(i));
        QCOMPARE(list.cell(i, 1), i % 3 ? QString::fromUtf8("ção") : QString());
        QCOMPARE(list.rowKey(i).toLongLong(), qint64(i));
    }
}

void RecordListTest::screenReaderReadsCellsAndHeaders() {
    kit::RecordList list;
    list.setColumnLayout(
        {{u"Código"_s, 0, true}, {u"Nome"_s, 1500, false}, {u"E-mail"_s, 2000, false}});
    list.addRows({{u"1"_s, u"Ana "_s, u"ana@exemplo.com.br "_s},
                  {u"2"_s, u"Bia "_s, u"bia@exemplo.com.br "_s}},
                 {1, 2});
    list.resize(400, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QAccessibleInterface* tabela = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(tabela);
    QAccessibleTableInterface* t = tabela->tableInterface();
    QVERIFY(t);
    QCOMPARE(t->rowCount(), 2);
    QAccessibleInterface* celula = t->cellAt(1, 2);
    QVERIFY(celula);
    QCOMPARE(celula->text(QAccessible::Name), u"bia@exemplo.com.br "_s);
    QAccessibleTableCellInterface* c = celula->tableCellInterface();
    QVERIFY(c);
    const QList<QAccessibleInterface*> cabecalhos = c->columnHeaderCells();
    QCOMPARE(cabecalhos.size(), 1);
    const QString cabecalho = cabecalhos.first()->text(QAccessible::Name);
    for (QAccessibleInterface* i : cabecalhos) // made for the caller, who owns them
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(i));
    QCOMPARE(cabecalho, u"E-mail"_s);
    QCOMPARE(t->columnDescription(1), u"Nome"_s);
}

void RecordListTest::longCellShowsItsBeginning_data() {
    QTest::addColumn<int>("escrita"); // 0 UTF-8 appended, 1 text appended, 2 rewritten
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado");
    const qsizetype n = kit::kShownChars;
    const QString livro = u"Fotos da viagem "_s.repeated(65536); // 1 MB
    const QString inicio = livro.left(n) + QChar(0x2026);
    // An emoji across the cut is left out whole, never halved.
    const QString emoji = QString(n - 1, u'a') + QString::fromUtf8("😀") + QString(1 << 20, u'b');
    const QString semEmoji = QString(n - 1, u'a') + QChar(0x2026);
    const QString inteiro = QString::fromUtf8("ç").repeated(n);
    // Texts just past the limit, of fewer bytes of UTF-8 than three for each character.
    const QString cedilhas = QString::fromUtf8("ç").repeated(n + 1);
    const QString ascii = QString(3 * n + 3, u'a');
    const QString emojiCurto = QString::fromUtf8("ç").repeated(n - 1) + QString::fromUtf8("😀ç");
    const QString semEmojiCurto = QString::fromUtf8("ç").repeated(n - 1) + QChar(0x2026);
    for (int escrita = 0; escrita < 3; ++escrita) {
        const QByteArray e = QByteArray::number(escrita);
        QTest::addRow("livro %s", e.constData()) << escrita << livro << inicio;
        QTest::addRow("emoji no corte %s", e.constData()) << escrita << emoji << semEmoji;
        QTest::addRow("cabe inteiro %s", e.constData()) << escrita << inteiro << inteiro;
        QTest::addRow("um a mais %s", e.constData())
            << escrita << cedilhas << inteiro + QChar(0x2026);
        QTest::addRow("ascii %s", e.constData())
            << escrita << ascii << ascii.left(n) + QChar(0x2026);
        QTest::addRow("emoji no corte, curto %s", e.constData())
            << escrita << emojiCurto << semEmojiCurto;
    }
}

// A pasted book in a cell: the list shows and reads out its beginning, so painting the row
// costs what a short text costs; cell() still gives every character.
void RecordListTest::longCellShowsItsBeginning() {
    QFETCH(int, escrita);
    QFETCH(QString, texto);
    QFETCH(QString, mostrado);
    kit::RecordList list;
    list.setColumns({{u"Nome"_s, 1500}, {u"Título"_s, 3000}});
    list.addRow(u"antes"_s);
    list.appendCell(QByteArrayView("a.txt"));
    if (escrita == 0)
        list.appendCell(QByteArrayView(texto.toUtf8()));
    else
        list.appendCell(escrita == 1 ? texto : u"curto"_s);
    list.endRow();
    list.addRow(u"depois"_s);
    if (escrita == 2)
        list.setCell(1, 1, texto); // a row in the middle: kept apart from the column's bytes
    list.resize(500, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(1);
    list.grab();

    QCOMPARE(list.cell(1, 1), texto);
    QCOMPARE(list.model()->index(1, 1).data().toString(), mostrado);
    QAccessibleInterface* tabela = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(tabela && tabela->tableInterface());
    QAccessibleInterface* celula = tabela->tableInterface()->cellAt(1, 1);
    QVERIFY(celula);
    QCOMPARE(celula->text(QAccessible::Name), mostrado);
    QCOMPARE(list.cell(2, 0), u"depois"_s);
}

// The list paints its plain cells itself, straight, and leaves the rest to the style: what
// the user sees is what the style's own item painting shows, pixel for pixel, for cells short
// and elided, empty, accented, of two lines, on a coloured row, and for the selected row beside
// them.
void RecordListTest::plainCellsLookAsTheStyleDrawsThem() {
    kit::RecordList list;
    list.setColumns({{u"Nome"_s, 1500}, {u"Cidade"_s, 900}, {u"Data"_s, 1200}});
    list.addRows({{u"José da Silva"_s, u"São Paulo "_s, u"14/12/2026"_s},
                  {u"Ana"_s, u"Florianópolis e arredores"_s, QString()},
                  {QString(), u"Rio"_s, u"01/01/2027"_s},
                  {u"Łucja Ñandú"_s, u"Belo Horizonte"_s, u"02/02/2027"_s},
                  {u"linha um\nlinha dois"_s, u"Natal"_s, u"03/03/2027"_s}},
                 {});
    list.setRowBackground(1, QColor(255, 0, 0));
    list.setRowBackground(2, QColor(255, 255, 255));
    list.resize(420, 160);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(3);
    const QImage proprio = list.grab().toImage();
    list.setItemDelegate(new QStyledItemDelegate(&list));
    const QImage estilo = list.grab().toImage();
    QCOMPARE(proprio.size(), estilo.size());
    QCOMPARE(proprio, estilo);
}

namespace {

// A surface that keeps the texts painted on it, in the order they are drawn.
class TextosPintados : public QPaintDevice {
public:
    QString texto() const { return motor.textos.join(QString()); }

    QPaintEngine* paintEngine() const override { return &motor; }

protected:
    int metric(PaintDeviceMetric metrica) const override {
        switch (metrica) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Motor : public QPaintEngine {
    public:
        QStringList textos;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { textos << item.text(); }
        Type type() const override { return User; }
    };
    mutable Motor motor;
};

// The text painted in a cell of the list.
QString textoPintado(kit::RecordList& list, int row, int column) {
    TextosPintados pintados;
    list.viewport()->render(&pintados, QPoint(),
                            QRegion(list.visualRect(list.model()->index(row, column))));
    return pintados.texto();
}

} // namespace

void RecordListTest::multiLineCellShowsTheSameOnEveryRow_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("duas linhas") << u"linha um\nlinha dois"_s << u"linha um…"_s;
    QTest::newRow("três linhas") << u"linha um\nlinha dois\nlinha três"_s << u"linha um…"_s;
    QTest::newRow("separador de linha") << u"linha um\u2028linha dois"_s << u"linha um…"_s;
    QTest::newRow("quebra no início") << u"\nlinha dois"_s << u"…"_s;
    // Every other kind of line break shows the same as a line feed.
    QTest::newRow("CR LF") << u"linha um\r\nlinha dois"_s << u"linha um…"_s;
    QTest::newRow("CR sozinho") << u"linha um\rlinha dois"_s << u"linha um…"_s;
    QTest::newRow("separador de parágrafo") << u"linha um\u2029linha dois"_s << u"linha um…"_s;
    QTest::newRow("próxima linha (U+0085)") << u"linha um\u0085linha dois"_s << u"linha um…"_s;
    QTest::newRow("CR no início") << u"\rlinha dois\rlinha três"_s << u"…"_s;
}

// A comment of several lines in a list: an unselected row shows it as the selected row beside
// it does, its first line ending in "…", never its lines run together.
void RecordListTest::multiLineCellShowsTheSameOnEveryRow() {
    QFETCH(QString, texto);
    QFETCH(QString, mostrado);
    kit::RecordList list;
    list.setColumns({{u"Nome"_s, 1500}, {u"Comentário"_s, 3000}});
    list.addRows({{u"Banco"_s, texto}, {u"E-mail"_s, texto}}, {});
    list.resize(420, 160);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(1);
    QCOMPARE(list.selectedRow(), 1);
    QCOMPARE(textoPintado(list, 0, 1), textoPintado(list, 1, 1));
    QCOMPARE(textoPintado(list, 0, 1), mostrado);
    QCOMPARE(textoPintado(list, 0, 0), u"Banco"_s);
}

namespace {

// The parts of a widget painted from now on.
class Pintado : public QObject {
public:
    explicit Pintado(QWidget* w) { w->installEventFilter(this); }
    QRegion regiao;
    int vezes = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            regiao += static_cast<QPaintEvent*>(e)->region();
            ++vezes;
        }
        return false;
    }
};

// What the screen shows of the window: its backing store, not a fresh painting.
QImage naTela(QWidget* w) {
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void RecordListTest::activationRepaintsOnlyWhatChanges_data() {
    QTest::addColumn<bool>("selecaoMuda");
    QTest::newRow("mesmas cores") << false;
    QTest::newRow("seleção com outra cor") << true;
}

// As its window becomes active or inactive, a list whose colours stay the same paints nothing
// again; one whose palette differs for an inactive window is painted again, as the item views
// do. Either way the screen shows what a whole new painting shows, in both states.
void RecordListTest::activationRepaintsOnlyWhatChanges() {
    QFETCH(bool, selecaoMuda);
    QWidget outra;
    outra.resize(100, 100);
    // A window with a list beside a button that holds the focus.
    QWidget janela;
    auto* botao = new QPushButton(u"Ok"_s, &janela);
    auto* list = new kit::RecordList(&janela);
    list->setGeometry(0, 30, 320, 160);
    janela.resize(320, 190);
    QPalette paleta = list->palette();
    for (int papel = 0; papel < QPalette::NColorRoles; ++papel)
        paleta.setBrush(QPalette::Inactive, QPalette::ColorRole(papel),
                        paleta.brush(QPalette::Active, QPalette::ColorRole(papel)));
    if (selecaoMuda)
        paleta.setColor(QPalette::Inactive, QPalette::Highlight, QColor(150, 150, 150));
    janela.setPalette(paleta);
    list->setColumns({{u"Nome"_s, 1500}, {u"Cidade"_s, 1500}});
    list->addRows({{u"José"_s, u"São Paulo"_s}, {u"Ana"_s, u"Rio"_s}, {u"Eva"_s, u"Natal"_s}}, {});
    janela.show();
    outra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QVERIFY(QTest::qWaitForWindowExposed(&outra));
    list->setCurrentRow(1);
    botao->setFocus();
    for (QWidget* ativa : {&janela, &outra, &janela}) {
        QApplication::setActiveWindow(ativa);
        QTRY_COMPARE(janela.isActiveWindow(), ativa == &janela);
        QTest::qWait(20);
        Pintado corpo(list->viewport());
        Pintado cabecalho(list->header()->viewport());
        QApplication::setActiveWindow(ativa == &janela ? &outra : &janela);
        QTRY_COMPARE(janela.isActiveWindow(), ativa != &janela);
        QTest::qWait(20);
        QVERIFY(!list->hasFocus());
        QCOMPARE(corpo.regiao.isEmpty(), !selecaoMuda);
        if (!selecaoMuda)
            QVERIFY(cabecalho.regiao.isEmpty());
        const QImage mostrada = naTela(&janela);
        janela.update();
        list->viewport()->update();
        list->header()->viewport()->update();
        QTest::qWait(20);
        const QImage inteira = naTela(&janela);
        QCOMPARE(mostrada.size(), janela.size());
        QCOMPARE(mostrada, inteira);
    }
}

// Rows taken whole into a list on screen, the last one made current: laid out at once, the list
// is painted once, scrolled to that row, its scroll bar there, as a whole new painting shows it.
void RecordListTest::rowsTakenIntoAShownListPaintOnce() {
    kit::RecordList list;
    list.setColumns({{u"Data"_s, 1000}, {u"Título"_s, 1500}});
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::qWait(20);
    kit::RecordModel rows;
    for (int i = 0; i < 3000; ++i) {
        rows.appendCell(QString::number(i));
        rows.appendCell(QByteArrayView("título"));
        rows.endRow(i);
    }
    Pintado corpo(list.viewport());
    list.takeRows(rows);
    list.setCurrentRow(2999);
    list.layOutNow();
    QVERIFY(list.verticalScrollBar()->isVisible());
    QVERIFY(list.viewport()->rect().contains(list.visualRect(list.model()->index(2999, 0))));
    QTRY_VERIFY(corpo.vezes > 0);
    QTest::qWait(50);
    QCOMPARE(corpo.vezes, 1);
    const QImage mostrada = naTela(&list);
    list.viewport()->update();
    QTest::qWait(20);
    QCOMPARE(mostrada, naTela(&list));
}

PANDORIM_TEST_MAIN(RecordListTest)
#include "test_recordlist.moc"
