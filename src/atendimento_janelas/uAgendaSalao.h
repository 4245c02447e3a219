#pragma once
// The appointment book: one professional's day on the grid of the salon's working hours,
// each slot with the booking that holds it (from its start to its end), coloured by its
// status; the small window that edits one booking and the one that moves it. Every change is
// one operation of agenda (Agenda.h).

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <vector>

#include "Agenda.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace atendimento_janelas {

// The day grid.
class ModeloAgenda : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void definir(std::vector<agenda::Horario> dia);
    const agenda::Horario* horario(int linha) const;
    int linhaDoAgendamento(int codigo) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;

    // The background of a slot by its booking's status (a no-show or a cancelled one left
    // its time free).
    static QColor corDe(const agenda::Horario& h);

private:
    std::vector<agenda::Horario> m_dia;
};

class TformAgendaSalao : public QDialog {
    Q_OBJECT
public:
    explicit TformAgendaSalao(QWidget* parent = nullptr);
    ~TformAgendaSalao() override;

    int profissionalCodigo() const { return m_profissional; }
    QDate dia() const;
    void definirDia(const QDate& d);
    // The professional the book opens on (before it is shown); the first one otherwise.
    void definirProfissional(int codigo) { m_profissionalInicial = codigo; }
    const agenda::Horario* horarioAtual() const;
    ModeloAgenda* modelo() const { return m_modelo; }

    // The handlers, by the names of the window's controls.
    void ed_profissionalChange();
    void ImagePesquisarProfissionalClick();
    void btnAtualizarClick();
    void ExibeDadosDblClick();
    void Novo1Click();
    void Editar1Click();
    void Remover1Click();
    void MarcarcomoConfirmado1Click();
    void IniciarAtendimento1Click();
    void NaoCompareceu1Click();
    void CancelarAgendamento1Click();
    void MoverPara1Click();
    void bntRelatoriosClick();
    void btnAtendimentoClick();
    // The pop-up menu with its entries shown as the current slot allows.
    QMenu* menuDoHorario();

    QComboBox* ed_profissional;
    QToolButton* ImagePesquisarProfissional;
    QLabel* lb_seleciona_funcionario;
    QCalendarWidget* MonthCalendar1;
    QLabel* lb_data_extenso;
    QLabel* lb_sem_horarios;  // shown while no working hours are configured
    QCheckBox* chkMostrarFaltas;  // no-shows and cancellations shown in the grid
    QTableView* ExibeDados;
    QPushButton *btnAtualizar, *Button2, *bntRelatorios, *Button1;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregarProfissionais();
    void mostrarDia(bool visivel);
    void localizar(int agendamento);
    // Sets the booking's no-show or cancellation after asking.
    void marcarFalta(int status);
    void abrirMenuPeloTeclado();
    // The booking as stored; nothing (told, and the day read again) when it is gone.
    std::optional<agenda::Agendamento> agendamentoLido(int codigo);

    ModeloAgenda* m_modelo;
    QMenu* m_menu;
    QAction *m_marcar, *m_iniciar, *m_faltou, *m_cancelar, *m_mover, *m_novo, *m_editar, *m_remover;
    QAction* m_ficha;  // the booking's client's card
    int m_profissional = 0;
    int m_profissionalInicial = 0;
    bool m_mostrada = false;
};

class TformAgendaSalaoNovo : public QDialog {
    Q_OBJECT
public:
    // A new booking (codigo 0) or an edit of a stored one.
    TformAgendaSalaoNovo(const agenda::Agendamento& a, const QString& profissionalNome,
                         QWidget* parent = nullptr);
    ~TformAgendaSalaoNovo() override;

    // The stored booking's code after "Confirmar".
    int codigo() const { return m_a.codigo; }

    void bntConfirmarClick();
    void ed_clienteExit();
    void PesquisarClienteClick();
    // Adds the service of the code typed in ed_servico; false (told) when none has it.
    bool adicionarServicoDigitado();
    void PesquisarServicoClick();
    void btnRemoverServicoClick();

    // The services named, in order.
    const std::vector<int>& servicos() const { return m_servicos; }
    // Whether the end follows the services' length (until the user types one).
    bool fimSegueServicos() const { return m_fimSegue; }

    QLineEdit *DBEdit2, *DBLookupComboBox1, *DBEdit3, *DBEdit4, *DBEdit5, *ed_cliente, *DBEdit7;
    QToolButton* PesquisarCliente;
    QLabel* lb_faltas;  // the client's no-shows and cancellations of the last 12 months
    QLineEdit* ed_servico;
    QToolButton* PesquisarServico;
    QListWidget* lista_servicos;
    QPushButton* btnRemoverServico;
    QComboBox* ed_status;
    QPushButton* bntConfirmar;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The boxes by what they hold (their object names follow the form's numbering).
    QLineEdit* caixaProfissional() const { return DBEdit2; }
    QLineEdit* caixaNomeProfissional() const { return DBLookupComboBox1; }
    QLineEdit* caixaData() const { return DBEdit3; }
    QLineEdit* caixaInicio() const { return DBEdit4; }
    QLineEdit* caixaFim() const { return DBEdit5; }
    QLineEdit* caixaNomeCliente() const { return DBEdit7; }

    void adicionarServico(int codigo);
    void mostrarFaltas();
    // The end from the start and the services' length, while the user typed none.
    void seguirServicos();

    agenda::Agendamento m_a;
    QString m_fimMostrado;  // the end as the window showed it: another one was typed
    std::vector<int> m_servicos;
    std::vector<int> m_servicosLidos;  // as stored, to tell a change
    int m_intervalo = 15;   // of the working hours, for the end the services give
    bool m_fimSegue = true;
};

// "Mover para...": another day, start or professional for a booking, which keeps its length
// and services.
class TformAgendaMover : public QDialog {
    Q_OBJECT
public:
    TformAgendaMover(const agenda::Agendamento& a, QWidget* parent = nullptr);
    ~TformAgendaMover() override;

    void bntMoverClick();

    QDateEdit* ed_data;
    QLineEdit* ed_inicio;
    QComboBox* ed_profissional;
    QPushButton *bntMover, *bntCancelar;

private:
    agenda::Agendamento m_a;
};

// What both views of the book show around the day: the calendar, the day in words, the
// warning of a salon without working hours and the switch of no-shows and cancellations.
struct PecasDoDia {
    QCalendarWidget* calendario;
    QLabel* porExtenso;
    QLabel* semHorarios;
    QCheckBox* mostrarFaltas;
};
PecasDoDia criarPecasDoDia(QWidget* janela);

// A booking to open as stored; nothing when it could not be read or is gone (told; `sumiu`
// says it is gone, for the window to read its day again).
std::optional<agenda::Agendamento> agendamentoParaAbrir(int codigo, bool* sumiu);

// A booking's actions as both views of the book run them, with the same questions and
// refusals; the caller reads its day again afterwards.
// "Marcar como Confirmado...": only while it is still booked (told otherwise).
void confirmarAgendamento(int codigo);
// "Iniciar Atendimento...": the booking's attendance (started now, or the one it has; a
// finished one only looked at); refused on a no-show or a cancelled booking.
void iniciarAtendimentoDoAgendamento(QWidget* pai, int codigo, int status);
// "Não Compareceu..." (falta kNaoCompareceu) or "Cancelar Agendamento..." (kCancelado): asks
// first; refused unless the booking is still booked or confirmed.
void marcarFaltaDoAgendamento(int codigo, int status, int falta, const QString& descricao, const QTime& inicio);
// "Mover para...": the move window over pai; refused on a started or finalized booking.
// True when the booking moved, or is gone.
bool moverAgendamentoNaJanela(QWidget* pai, int codigo, int status);

// The day in words: "sábado, 14 de março de 2026".
QString dataPorExtenso(const QDate& d);

// The openers: the book opens on the whole team's day (TformAgendaEquipe).
void abrirAgenda(QWidget* pai);
void abrirHorariosConfig(QWidget* pai);

// "Iniciar Atendimento..." on a booking whose attendance was finalized opens its read-only
// details (abrirDetalhesAtendimento), never the attendance itself; tests install their own.
using AberturaDeDetalhes = std::function<void(QWidget* pai, int atendimento)>;
void definirAberturaDeDetalhes(AberturaDeDetalhes abrir);

}  // namespace atendimento_janelas
