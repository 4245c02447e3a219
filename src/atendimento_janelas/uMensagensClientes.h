#pragma once
// "Mensagens aos Clientes": the day's messages grouped by kind (confirmation requests of the
// next working day's bookings, birthday greetings, reminders of overdue receivables), each
// with its client, number, text and state. Enter sends the current row: the desktop opens
// WhatsApp on the message, the window asks "Mensagem enviada?" and records the answer.
// "Enviar todas" walks the rows still to send, one answer at a time. The booking of a row
// is marked "CONFIRMADO" with F6; the texts are edited from here, previewed on a real row.

#include <QDate>
#include <QDialog>
#include <vector>

#include "MensagensAosClientes.h"

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace atendimento_janelas {

class TformMensagensClientes : public QDialog {
    Q_OBJECT
public:
    explicit TformMensagensClientes(QWidget* parent = nullptr, const QDate& hoje = QDate::currentDate());

    // Reads the day's messages again, keeping the current row where it can; false (told)
    // when the reading failed.
    bool carregar();
    // Sends the message of the current row; false when nothing was opened.
    bool enviarAtual();
    void enviarTodas();
    void confirmarAgendamento();
    void editarModelos();
    void abrirFicha();

    // The message of a grid row; nullptr on a group's title row.
    const mensageria::Mensagem* mensagemDaLinha(int linha) const;
    // Reads the next page of reminders onto the end of the list (the list reads them as it
    // goes down); false when every reminder of the day is listed already or the reading failed.
    bool lerMaisLembretes();
    bool haMaisLembretes() const { return m_haMaisLembretes; }
    // Reminders read per page.
    static constexpr int kLembretesPorPagina = 100;

    QDateEdit *ed_dia, *ed_agendamentos;
    QTableWidget* grade;
    QLabel* lb_resumo;
    QPushButton *bntEnviar, *bntEnviarTodas, *bntConfirmar, *bntModelos, *bntFicha, *bntFechar;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    enum class Envio { Aberta, NaoAbriu, NaoPode };
    Envio enviar(int linha);
    void mostrar(int indiceAtual);
    void irParaMensagem(int indice);
    int indiceAtual() const;
    void acrescentarLinha(std::size_t indice);
    void mostrarResumo();
    // Reads more reminders when the list comes near its end (scrolled, or the current row).
    void perto(int linha);

    std::vector<mensageria::Mensagem> m_mensagens;
    std::vector<int> m_linhaDoIndice;  // the grid row of each message
    int m_lembretes = 0;               // the day's reminders, the pages not read yet too
    bool m_haMaisLembretes = false;
    bool m_mostrando = false;          // the list is being laid out again: no page read meanwhile
    mensageria::PosicaoDosLembretes m_fimDosLembretes;
};

// The texts of the messages, one kind at a time, with the preview on a row of the outbox.
class TformModelosMensagens : public QDialog {
    Q_OBJECT
public:
    TformModelosMensagens(const std::vector<mensageria::Mensagem>& exemplos, mensageria::Tipo tipo,
                          QWidget* parent = nullptr);
    bool gravar();

    QComboBox* cb_tipo;
    QPlainTextEdit *ed_texto, *ed_previa;
    QLabel* lb_campos;
    QPushButton *bntGravar, *bntPadrao, *bntFechar;

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarTipo();
    void atualizarPrevia();
    mensageria::Tipo tipoAtual() const;

    const std::vector<mensageria::Mensagem>& m_exemplos;
    std::map<mensageria::Tipo, QString> m_textos;  // as edited, every kind
};

void abrirMensagensClientes(QWidget* pai);

}  // namespace atendimento_janelas
