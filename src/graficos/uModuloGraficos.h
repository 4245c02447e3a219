#pragma once
// The owner's charts: the cash book per month of a year, per day of a month, per form of
// payment of a day, and the open receivables per month of due date. One window configured
// per chart: its period, the chart, the numbers under it and printing through the report
// engine.

#include <QDate>
#include <QDialog>
#include <QImage>
#include <memory>

#include "Relatorio.h"

namespace Ui {
class TformModuloGraficos;
}
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

enum class TipoGrafico { CaixaAnual, CaixaMensal, CaixaDiario, Inadimplencia };

// What one chart shows: its series over the categories and the numbers of its table (the
// same rows the printed page lists).
struct DadosGrafico {
    QString titulo, subtitulo, eixoX;
    QStringList categorias;  // the chart's axis
    struct Serie {
        QString nome;
        QColor cor;
        std::vector<qint64> centavos;  // one per category
    };
    std::vector<Serie> series;
    bool empilhado = false;
    relatorios::Tabela tabela;  // first column the period or category, then the figures
    QStringList titulosTabela;
    bool vazio = true;          // no row counted
};

// The figures of a chart for the period of `referencia` (its year, its month or the day
// itself; the receivables are open on `referencia`). Throws plataforma::DbError.
DadosGrafico lerDadosGrafico(TipoGrafico tipo, QDate referencia);

class TformModuloGraficos : public QDialog {
    Q_OBJECT
public:
    TformModuloGraficos(TipoGrafico tipo, QWidget* parent = nullptr);
    ~TformModuloGraficos() override;

    // The period of `referencia`, its chart and numbers; the focus on the period.
    void FormShow(QDate referencia);
    // The chart of the period chosen.
    void bntAtualizarClick();
    // The chart and its numbers through the print preview.
    void bntImprimirClick();

    TipoGrafico tipo() const { return m_tipo; }
    const DadosGrafico& dados() const { return m_dados; }
    QChart* grafico() const;
    // The chart drawn for paper, at twice the resolution of the screen.
    QImage imagemParaImpressao() const;

    std::unique_ptr<Ui::TformModuloGraficos> ui;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrar();
    TipoGrafico m_tipo;
    DadosGrafico m_dados;
    QChartView* m_vista = nullptr;
};

void abrirModuloGraficos(TipoGrafico tipo, QDate referencia, QWidget* pai);
// The main window's items and the cash balance window's button open these.
void registrarOperacoesDeGraficos();
