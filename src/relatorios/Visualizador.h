#pragma once
// The print preview: pages painted on demand from the report (a few kept in a small cache),
// page navigation, zoom, printing through the system's printers, saving as PDF and exporting
// the rows as CSV. Pages are counted in the background; "de …" shows until the count is done.

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

#include "Relatorio.h"

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace relatorios {

class VistaPagina;

class TformVisualizarRelatorio : public QDialog {
    Q_OBJECT
public:
    TformVisualizarRelatorio(std::unique_ptr<Relatorio> relatorio, QWidget* parent = nullptr);
    ~TformVisualizarRelatorio() override;

    Relatorio& relatorio() { return *m_relatorio; }
    int paginaAtual() const { return m_pagina; }
    void irPara(int pagina);
    void bntImprimirClick();
    void bntPdfClick();
    void bntCsvClick();
    QString textoPagina() const;

    QToolButton *bntPrimeira, *bntAnterior, *bntProxima, *bntUltima, *bntImprimir, *bntPdf, *bntCsv, *bntFechar;
    QComboBox* ComboZoom;
    QLabel* lb_pagina;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class VistaPagina;
    void continuarPaginacao();
    void atualizar();
    double escala() const;
    QImage imagem(int pagina);
    QString arquivoParaSalvar(const QString& filtro, const QString& sufixo);
    bool completarComProgresso(const QString& texto);
    // Runs a PDF or print job with a progress dialog that can cancel it; a failure is told.
    bool desenharComProgresso(const QString& texto,
                              const std::function<bool(const Relatorio::Progresso&, QString&)>& tarefa);

    std::unique_ptr<Relatorio> m_relatorio;
    QScrollArea* m_area;
    VistaPagina* m_vista;
    int m_pagina = 0;
    QHash<int, QImage> m_cache;
    QList<int> m_usoCache;
    double m_escalaCache = 0;
    bool m_fechando = false;
    bool m_naTela = false;  // fitted to its screen, frame included, at its first show
};

// Chooses the printer (the system's print dialog); tests install their own answer.
using EscolhaImpressora = std::function<bool(QPrinter& impressora, QWidget* pai)>;
void definirEscolhaDeImpressora(EscolhaImpressora escolher);

// Loads the template (a path relative to the program folder, with the names the program
// uses, "relatorios/modulo/ClientesLista.fr3") over the record sets and shows the preview.
// A missing or broken template, or a record set that cannot be read, is told in a message
// box naming the file, and nothing else happens. False when no preview was shown.
bool mostrarRelatorio(const QString& modelo, const Fontes& fontes, QWidget* pai);

}  // namespace relatorios
