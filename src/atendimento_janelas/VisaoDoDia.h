#pragma once
// The team's book drawn as a grid: one column per professional (or per day of one
// professional's week), one row per slot of the working hours, each booking a block placed by
// its start and end (a booking off the slot grid is drawn where its times put it), coloured by
// its status. It is driven by the keyboard (a focused cell, always visible) and by the mouse
// (a block dragged to another time or column); it changes nothing itself: it asks its window
// through signals, and the window goes through the booking rules.

#include <QAbstractScrollArea>
#include <QDate>
#include <QTime>
#include <optional>
#include <vector>

#include "DiaDaEquipe.h"

namespace atendimento_janelas {

struct ColunaDaVisao {
    int profissional = 0;
    QDate data;
    QString titulo;
};

class VisaoDoDia : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VisaoDoDia(QWidget* pai = nullptr);

    // The columns and the slots; the focused cell stays where it was, as far as it still exists.
    void definirGrade(std::vector<ColunaDaVisao> colunas, std::vector<QTime> horarios, int intervalo);
    void definirBlocos(std::vector<agenda::BlocoDaAgenda> blocos);
    // Whether no-shows and cancellations are drawn.
    void definirMostrarFaltas(bool mostrar);

    const std::vector<ColunaDaVisao>& colunas() const { return m_colunas; }
    const std::vector<QTime>& horarios() const { return m_horarios; }
    const std::vector<agenda::BlocoDaAgenda>& blocos() const { return m_blocos; }

    int coluna() const { return m_coluna; }
    int linha() const { return m_linha; }
    // Focuses a cell (clamped to the grid) and scrolls it into sight.
    void definirCelula(int coluna, int linha);
    // Focuses the cell where a booking starts; false when it is not drawn.
    bool localizar(int agendamento);
    QTime horaDaLinha(int linha) const;

    // The booking of a cell: a live one that holds its time first, then one that starts in it
    // (a no-show or a cancelled one only while they are drawn).
    const agenda::BlocoDaAgenda* blocoNaCelula(int coluna, int linha) const;
    const agenda::BlocoDaAgenda* blocoAtual() const { return blocoNaCelula(m_coluna, m_linha); }

    // In the viewport's coordinates; empty when out of the grid or not drawn.
    QRect retanguloDaCelula(int coluna, int linha) const;
    QRect retanguloDoBloco(int agendamento) const;
    QRect retanguloDoCabecalho(int coluna) const;

    // A refusal drawn beside where a block was dropped, until the next key or click.
    void mostrarRecusa(const QRect& onde, const QString& texto);
    QString recusaMostrada() const { return m_recusa; }

    // The fill of a block of this status.
    static QColor corDoStatus(int status);
    // "MARIA SOUZA\nCORTE, ESCOVA\ndas 10:00 às 11:00 (MARCADO)"
    static QString textoCompleto(const agenda::BlocoDaAgenda& b);

signals:
    void abrirPedido();      // Enter
    void novoPedido();       // Insert
    void cancelarPedido();   // Delete
    void clientePedido();    // F4
    // A booking to go to another start or column (Ctrl+arrows, or dropped by the mouse;
    // `ondeCaiu` is where the block was drawn when dropped, in the viewport).
    void moverPedido(int agendamento, const QDate& dia, const QTime& inicio, int profissional,
                     const QRect& ondeCaiu, bool peloMouse);
    void cabecalhoClicado(int coluna);
    // The booking's menu for the focused cell (right click, the Menu key, Shift+F10), to be
    // shown at `onde` (global).
    void menuPedido(const QPoint& onde);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Desenho {
        size_t bloco = 0;
        int coluna = 0;
        QRect area;  // in the grid's own coordinates (no scrolling, no header, no time column)
    };
    void medir();
    void distribuir();
    int yDe(int minutos) const;
    int larguraDaColuna() const;
    QPoint origem() const;  // where the grid's (0, 0) is in the viewport
    int colunaEm(int x) const;   // viewport x; -1 outside
    int linhaEm(int y) const;    // viewport y; -1 outside
    const Desenho* desenhoEm(const QPoint& p) const;
    // Makes the cell under a viewport point the focused one (the block's own cell when the
    // point is on a block); the block drawn there, if any.
    const Desenho* irParaOPonto(const QPoint& p);
    int colunaDoBloco(const agenda::BlocoDaAgenda& b) const;
    int linhaDoInicio(const agenda::BlocoDaAgenda& b) const;
    // Where a booking goes when moved `linhas` rows down and into column `coluna`.
    std::optional<QTime> inicioMovido(const agenda::BlocoDaAgenda& b, int linhas) const;
    void garantirVisivel(int coluna, int linha);
    void moverPeloTeclado(int dLinhas, int dColunas);
    bool desenhado(const agenda::BlocoDaAgenda& b) const;

    std::vector<ColunaDaVisao> m_colunas;
    std::vector<QTime> m_horarios;
    std::vector<int> m_minutos;  // of the slots
    int m_intervalo = 15;
    std::vector<agenda::BlocoDaAgenda> m_blocos;
    std::vector<Desenho> m_desenhos;
    bool m_mostrarFaltas = true;
    int m_coluna = 0, m_linha = 0;

    int m_alturaLinha = 24, m_alturaCabecalho = 40, m_larguraHoras = 56, m_larguraMinima = 130;

    // The drag of a block by the mouse.
    struct Arrasto {
        int agendamento = 0;
        QPoint inicio;       // where the press was, in the viewport
        QRect original;      // the block as drawn then
        bool andando = false;
        QRect fantasma;      // where it would go
    };
    std::optional<Arrasto> m_arrasto;
    QString m_recusa;
    QRect m_ondeRecusa;
};

}  // namespace atendimento_janelas
