// The window kit's label for values the user typed or stored: what it draws, what it keeps,
// what it tells screen readers and the tooltip, and the sizes it asks of its window.

#include "environment.h"
#include "layouts.h"
#include "platform/kit/elidedlabel.h"
#include "platform/kit/widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

using namespace testing_support;

class ElidedLabelTest : public QObject {
    Q_OBJECT
private slots:
    void showsWhatFitsAndKeepsItsText();
};

// A value label draws what fits of its text and keeps all of it: for the code that reads it
// back, for screen readers and, while it is cut short, for the tooltip. Its text never sizes
// its window.
void ElidedLabelTest::showsWhatFitsAndKeepsItsText() {
    const QChar reticencias(0x2026);
    QWidget janela;
    auto* v = new QVBoxLayout(&janela);
    kit::ElidedLabel* linha = kit::newValueLabel(&janela, "linha", QStringLiteral("Nenhum"));
    kit::ElidedLabel* quatro = kit::newValueLabel(&janela, "quatro", QStringLiteral("Nenhum"), 4);
    v->addWidget(linha);
    v->addWidget(quatro);
    v->addStretch(1);
    janela.resize(300, 300);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(linha->objectName(), QStringLiteral("linha"));
    const QSize minimo = janela.minimumSizeHint();
    QCOMPARE(linha->shownLines(), QStringList{QStringLiteral("Nenhum")});
    QVERIFY(!linha->isElided());
    const QPoint ponto(2, 2);
    QHelpEvent ajuda(QEvent::ToolTip, ponto, linha->mapToGlobal(ponto));
    QApplication::sendEvent(linha, &ajuda);
    QVERIFY(!QToolTip::isVisible()); // nothing left out, nothing to tell

    // Markup is text, a line break a space; a pasted book changes no size.
    const QString longo =
        QStringLiteral("<b>Filtrando</b>\nlinha ") + QString(100000, QLatin1Char('x'));
    linha->setText(longo);
    quatro->setText(longo);
    assentarLayouts();
    QCOMPARE(janela.size(), QSize(300, 300));
    QCOMPARE(janela.minimumSizeHint(), minimo);
    QCOMPARE(linha->text(), longo);
    QCOMPARE(QAccessible::queryAccessibleInterface(linha)->text(QAccessible::Name), longo);
    const QStringList mostradas = linha->shownLines();
    QCOMPARE(mostradas.size(), 1);
    QVERIFY(mostradas[0].startsWith(QStringLiteral("<b>Filtrando</b> linha xxx")));
    QVERIFY(mostradas[0].endsWith(reticencias));
    QVERIFY(linha->fontMetrics().horizontalAdvance(mostradas[0]) <= linha->contentsRect().width());
    QCOMPARE(quatro->shownLines().size(), 4);
    QVERIFY(quatro->shownLines().last().endsWith(reticencias));
    // The size hint follows a short text only.
    const QSize sugerido = linha->sizeHint();
    linha->setText(longo.left(300));
    QCOMPARE(linha->sizeHint(), sugerido);

    // Cut short, the whole text is the tooltip, as text.
    const QString titulo = QStringLiteral("<i>Título</i> ") + QString(300, QLatin1Char('y'));
    linha->setText(titulo);
    QVERIFY(linha->isElided());
    QApplication::sendEvent(linha, &ajuda);
    QVERIFY(QToolTip::isVisible());
    QTextDocument dica;
    dica.setHtml(QToolTip::text());
    QCOMPARE(dica.toPlainText(), titulo);
    QToolTip::hideText();
}

PANDORIM_TEST_MAIN(ElidedLabelTest)
#include "test_elidedlabel.moc"
