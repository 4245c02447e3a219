#pragma once
// The book's opening window: the whole team's day side by side (or one professional's week),
// with the calendar, the status legend and the way into one professional's book. Every change
// is one operation of agenda (Agenda.h); the bookings come from DiaDaEquipe.h.

#include <QDialog>
#include <vector>

#include "Agenda.h"
#include "DiaDaEquipe.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPushButton;

namespace atendimento_janelas {

class VisaoDoDia;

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
    // One professional's book (the focused column's, or the clicked one's) on the day shown.
    void abrirAgendaDoProfissional(int coluna);

    VisaoDoDia* visao;
    QCalendarWidget* MonthCalendar1;
    QLabel* lb_data_extenso;
    QLabel* lb_sem_horarios;
    QCheckBox* chkMostrarFaltas;
    QPushButton *btnAnterior, *btnHoje, *btnProximo, *btnSemana;
    QPushButton *btnProfissional, *Button2, *bntRelatorios, *Button1;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The professionals, the slots and their interval; then the bookings.
    void carregarGrade();
    void carregarDia();
    QString nomeDoProfissional(int codigo) const;
    // The booking as stored; nothing (told, and the day read again) when it is gone.
    std::optional<agenda::Agendamento> agendamentoLido(int codigo);
    // A booking window over this one, then the view read again on the booking.
    void editar(const agenda::Agendamento& a);

    std::vector<agenda::Profissional> m_profissionais;
    std::vector<QTime> m_horarios;
    int m_intervalo = 15;
    int m_semanaDe = 0;  // the professional whose week is shown; 0: the team's day
    bool m_mostrada = false;
};

}  // namespace atendimento_janelas
