#pragma once
// The book's opening window: the whole team's day side by side (or one professional's week),
// with the calendar, the status legend and the way into one professional's book. Every change
// is one operation of agenda (Agenda.h); the bookings come from DiaDaEquipe.h.

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "Agenda.h"
#include "DiaDaEquipe.h"
#include "Relatorio.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace atendimento_janelas {

class VisaoDoDia;

// The printed day ("relatorios/AgendaDoDia.fr3"): the record set "Dia", one row per booking
// of these professionals (in their order, each booking by start) with the time, the client,
// the client's phones and the services; without no-shows and cancellations unless `comFaltas`.
relatorios::Fontes fontesDoDia(const QDate& dia, const std::vector<agenda::Profissional>& profissionais,
                               const std::vector<agenda::BlocoDaAgenda>& blocos, bool comFaltas);
QString modeloDoDia();

class TformAgendaEquipe : public QDialog {
    Q_OBJECT
public:
    explicit TformAgendaEquipe(QWidget* parent = nullptr);
    ~TformAgendaEquipe() override;

    QDate dia() const;
    void definirDia(const QDate& d);
    // The week of one professional (seven columns from Monday), or the team's day.
    void mostrarSemana(int profissional);
    void mostrarEquipe();
    bool emSemana() const { return m_semanaDe != 0; }
    const std::vector<agenda::Profissional>& profissionais() const { return m_profissionais; }

    // What the view's keys and the buttons do.
    void abrirCelula();          // Enter: the booking, or a new one on a free cell
    void novoNaCelula();         // Insert
    void cancelarDaCelula();     // Delete
    void escolherCliente();      // F4
    void mover(int agendamento, const QDate& dia, const QTime& inicio, int profissional, const QRect& ondeCaiu,
               bool peloMouse);
    // The booking's menu of the focused cell, its entries shown as the booking allows (as the
    // per-professional book's); nothing without a cell.
    QMenu* menuDaCelula();
    void confirmarDaCelula();
    void iniciarDaCelula();
    void faltaDaCelula();
    void moverDaCelula();

    // One professional's book (the focused column's, or the clicked one's) on the day shown.
    void abrirAgendaDoProfissional(int coluna);

    // The front desk: today's arrivals, whoever the professional, by start. "Chegou" (and
    // Enter on the list) starts the attendance of the chosen one as "Iniciar Atendimento..."
    // does; the next arrival (the first still to come at or after now) is highlighted.
    void chegou();
    const std::vector<agenda::BlocoDaAgenda>& chegadas() const { return m_chegadas; }
    std::optional<int> proximaChegada() const { return m_proxima; }
    // The booking of the list's row; 0 on none.
    int chegadaNaLinha(int linha) const;
    // "Imprimir o dia": one page per professional of the team with bookings on the day shown
    // (no-shows and cancellations as the view shows them), previewed by the report engine.
    void imprimirDia();

    // The clock the front desk goes by (tests set their own moment; empty: the system's).
    void definirAgora(const QDateTime& agora);

    VisaoDoDia* visao;
    QCalendarWidget* MonthCalendar1;
    QLabel* lb_data_extenso;
    QLabel* lb_sem_horarios;
    QCheckBox* chkMostrarFaltas;
    QPushButton *btnAnterior, *btnHoje, *btnProximo, *btnSemana;
    QPushButton *btnProfissional, *Button2, *bntRelatorios, *Button1;
    QLabel* lb_chegadas;   // the front desk's title, its mnemonic focusing the list
    QListWidget* lista_chegadas;
    QLabel* lb_proxima;    // "Próxima: 10:30 MARIA SOUZA (ANA)"
    QPushButton* btnChegou;
    QPushButton* btnImprimirDia;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The professionals, the slots and their interval; then the bookings.
    void carregarGrade();
    void carregarDia();
    QString nomeDoProfissional(int codigo) const;
    // The booking as stored; nothing (told, and the day read again) when it is gone.
    std::optional<agenda::Agendamento> agendamentoLido(int codigo);
    // A booking window over this one, then the view read again on the booking.
    void editar(const agenda::Agendamento& a);

    QDateTime agora() const;
    // Today's arrivals read again (the chosen one stays chosen), and the list drawn.
    void carregarChegadas();
    void mostrarChegadas();
    // The highlight follows the clock; a new day reads its arrivals.
    void conferirRelogio();

    // Runs an action on the focused cell's booking (a beep without one), then reads the view
    // again on it and gives the focus back to the view.
    void naCelula(const std::function<void(const agenda::BlocoDaAgenda&)>& acao);
    void depoisDaAcao(int agendamento);

    QMenu* m_menu;
    QAction *m_confirmar, *m_iniciar, *m_faltou, *m_cancelar, *m_mover, *m_novo, *m_editar;
    QAction* m_ficha;  // the booking's client's card
    std::vector<agenda::BlocoDaAgenda> m_chegadas;
    std::optional<int> m_proxima;
    QDate m_diaDasChegadas;
    QDateTime m_agora;  // set by tests
    QTimer m_relogio;
    std::vector<agenda::Profissional> m_profissionais;
    std::vector<QTime> m_horarios;
    int m_intervalo = 15;
    int m_semanaDe = 0;  // the professional whose week is shown; 0: the team's day
    bool m_mostrada = false;
};

}  // namespace atendimento_janelas
