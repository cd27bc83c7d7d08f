#pragma once
// The design shared by the five result windows: the print button, the HTML button and the
// heading along the top, the report's list in the middle, the progress bar of the HTML save and
// the count label along the bottom, fundo.gif behind.
//
// A filter window fills lstlista and lbltotal; nothing else of the window is written from
// outside. The window offers only its two buttons:
//   - "Salvar em HTML" saves the list as the HTML page of the saved lists' second form (the
//     window's own title and heading, no statistics line), through the window's own list-export
//     object, which moves the window's own progress bar; then offers to open the file.
//   - "Imprimir Relatório" prints the list: one block of "Header: value" lines per row (income
//     and expenses, contacts, appointments), or two tabbed lines per row under a page header
//     (books, CDs/DVDs/VHS) with the progress window showing; then the statistics block with
//     the text of lbltotal. A printout that fails discards its document and shows the "Erro"
//     message.
// While a printout or a save runs, the window refuses to start another.

#include "platform/kit/form.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class c_relatorios;

namespace kit {
class RecordList;
} // namespace kit

namespace relatorios {

enum class Impressao { Registros, Livros, Cds };

// What tells one result window from another.
struct Modelo {
    const char* nome;                   // objectName
    QString legenda;                    // window caption
    QString cabecalho;                  // LBLTIPO
    QString fonteLista;                 // the list's font face
    QList<QPair<QString, int>> colunas; // headers and widths in twips
    QString tituloPagina;               // HTML page title
    QString cabecalhoPagina;            // HTML heading (written in capitals)
    Impressao impressao = Impressao::Registros;
    QString tituloImpressao;
    int colunasImpressas = 0; // record-style printouts: list columns 1 .. n
};

// The statistics rule: 87 underscores.
extern const QString kRegraEstatisticas;

class JanelaResultado : public kit::Form {
    Q_OBJECT
public:
    explicit JanelaResultado(const Modelo& modelo, QWidget* parent = nullptr);
    ~JanelaResultado() override;

    QPushButton* cmdimprimir = nullptr;
    QPushButton* cmdhtml = nullptr;
    QLabel* LBLTIPO = nullptr;
    kit::RecordList* lstlista = nullptr;
    QProgressBar* barraprogresso = nullptr;
    QLabel* lbltotal = nullptr;

    void cmdhtml_Click();
    void cmdimprimir_Click();

    // The window's list-export object (present from load to unload).
    c_relatorios* relatorio() const { return exportador.get(); }
    bool ocupada() const { return emCurso; }

protected:
    void loadEvent() override;
    void unloadEvent() override;

private:
    void imprimirRegistros();
    void imprimirPaginado();
    void imprimirEstatisticas();

    Modelo desenho;
    std::unique_ptr<c_relatorios> exportador;
    bool emCurso = false;
};

} // namespace relatorios
