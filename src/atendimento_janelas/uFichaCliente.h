#pragma once
// The client's card: contact and birthday, the figures of the last twelve months, the open
// and overdue receivables (only for employees who may see the receivables), the visits newest
// first fifty at a time, and the notes; printable through the report preview.

#include <QDate>
#include <QDialog>
#include <optional>

#include "FichaDoCliente.h"
#include "Relatorio.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace atendimento_janelas {

// The record sets of the printed card ("relatorios/FichaCliente.fr3"): the client with the
// figures as texts ("Cliente", one row), the visits listed ("Visitas") and the salon's data
// ("Empresa"). The receivables line is empty when `ficha.receber` is.
relatorios::Fontes fontesDaFicha(const atendimento::FichaDoCliente& ficha);

class TformFichaCliente : public QDialog {
    Q_OBJECT
public:
    explicit TformFichaCliente(int cliente, QWidget* parent = nullptr);

    // Reads the card; false (told) when the client no longer exists or the reading failed.
    bool carregar(const QDate& hoje = QDate::currentDate());
    void bntMostrarMaisClick();
    void bntImprimirClick();

    QLabel *lb_nome, *lb_contato, *lb_aniversario, *lb_periodo, *lb_gasto, *lb_ultima, *lb_agenda, *lb_receber,
        *lb_visitas;
    QGroupBox* grupoReceber;
    QPlainTextEdit* ed_obs;
    QTableWidget* grade;
    // The messages sent to the client through WhatsApp, newest first (the "no" answers too).
    QLabel* lb_mensagens;
    QTableWidget* gradeMensagens;
    QPushButton *bntMostrarMais, *bntImprimir, *bntFechar;

    const atendimento::FichaDoCliente& ficha() const { return m_ficha; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostrar();
    void acrescentarVisitas(const std::vector<atendimento::VisitaDoCliente>& visitas);
    void mostrarMensagens();

    int m_cliente;
    bool m_veReceber;  // the employee may see the receivables: only then are they read
    atendimento::FichaDoCliente m_ficha;
};

// Shows the card of a client over the parent, modal. Nothing happens without a client
// (code 0 or empty); a code no client has is told.
void abrirFichaDoCliente(std::optional<int> cliente, QWidget* pai);

// "Ficha do Cliente" for a window that has a client code box: opens the card of the client
// typed there, and is disabled while the box holds no code.
QPushButton* botaoDaFicha(QLineEdit* codigoDoCliente, QWidget* pai);

}  // namespace atendimento_janelas
