#pragma once
// The attendance window: the header step ("Confirmar"), the working step (items, discount,
// increase, payments now or deferred) and the closing ("Finalizar Atendimento"). It gathers
// input and calls one operation of the attendance services per action.

#include <QDialog>
#include <memory>
#include <optional>

#include "Atendimentos.h"
#include "BrCode.h"

class QLineEdit;
class QPushButton;
class QPlainTextEdit;

namespace Ui {
class TformAtendimentoSalaoNovo;
}

namespace atendimento_janelas {

class TformAtendimentoSalaoNovo : public QDialog {
    Q_OBJECT
public:
    // A new attendance at the header step, filled with what the opener knows.
    TformAtendimentoSalaoNovo(const atendimento::Cabecalho& inicial, QWidget* parent = nullptr);
    // An attendance already stored (edicao true), continued.
    TformAtendimentoSalaoNovo(int codigo, QWidget* parent = nullptr);
    ~TformAtendimentoSalaoNovo() override;

    Ui::TformAtendimentoSalaoNovo* interface() const { return ui.get(); }
    std::optional<int> codigo() const { return m_codigo; }
    bool edicao() const { return m_edicao; }
    atendimento::Totais totais() const { return m_totais; }

    void bntConfirmarClick();
    void btnServicosClick();
    void btnProdutosClick();
    void bntCalcularClick();
    void checaContasReceberClick();
    void adicionarPagamentoClick();
    // "Mostrar PIX": the code of the payment being added (its amount, the attendance as
    // identifier), for the client to scan; the payment then added for that amount in PIX
    // keeps the identifier for its cash row.
    void mostrarPixClick();
    // "Mostrar PIX", present only when the salon has a PIX key (null otherwise).
    QPushButton* botaoMostrarPix() const { return m_bntMostrarPix; }
    void ExcluirPagamentodaLista1Click();
    void bntSalvarCadastroClick();
    void bntCancelarEdicaoClick();
    void fecharJanelaClick();
    void PesquisarClienteClick();
    void PesquisarProfissionalClick();
    void ed_clienteExit();
    void profissionalExit();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;  // Esc and the title bar: as "Fechar Janela"
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The boxes by what they hold (their object names follow the form's numbering).
    QLineEdit* caixaCodigo() const;
    QLineEdit* caixaProfissional() const;
    QLineEdit* caixaInicio() const;
    QLineEdit* caixaFim() const;
    QLineEdit* caixaSubtotal() const;
    QLineEdit* caixaDesconto() const;
    QLineEdit* caixaAcrescimo() const;
    QLineEdit* caixaTotal() const;
    QPlainTextEdit* caixaObservacao() const;

    void preparar();
    void carregar();
    void mostrarPassos();
    atendimento::ValoresEditaveis valoresAtuais() const;
    atendimento::Cabecalho cabecalho() const;
    // The discount or increase typed (its box); nothing when the text is not an amount.
    std::optional<Dinheiro> valorDe(const QLineEdit* caixa) const;
    void mostrarPagamentos(const std::vector<atendimento::PagamentoGravado>& pagamentos);
    // The deferred payment's boxes (instalments, first due date, cycle): enabled with the
    // check box, back to their defaults when cleared.
    void prepararCrediario(bool receber);
    void sugerirVencimento();  // the default first due date for the count, unless one was typed
    atendimento::Crediario crediarioDigitado() const;
    // The amount of the payment being added, after the checks "Adicionar" makes (told, the
    // focus on the box to mend, and nothing returned when one fails).
    std::optional<Dinheiro> pagamentoConferido();
    void habilitarMostrarPix();
    // After the finalization made receivables: offers their booklet or promissory notes.
    void oferecerDocumentos(const atendimento::Finalizado& feito);
    // False (told, the box back to the stored amount and focused) when the box holds no amount.
    bool conferirValor(QLineEdit* caixa);
    bool conferirValores();  // the discount, then the increase
    void fechar();
    // The header's client changed and payments name the one stored before: asks whether
    // they move along. False when the payments could not be read (told).
    bool perguntarMoverPagamentos(const atendimento::ValoresEditaveis& depois, atendimento::ExtrasDaGravacao& extras);
    // The payments that stay on a client other than the header's after this save.
    std::vector<atendimento::PagamentoGravado> pagamentosDeOutroCliente(const atendimento::ExtrasDaGravacao& extras);

    std::unique_ptr<Ui::TformAtendimentoSalaoNovo> ui;
    bool m_edicao = false;
    std::optional<int> m_codigo;
    std::optional<int> m_horario;
    atendimento::ValoresEditaveis m_lido;  // the stored values, to write only what changed
    atendimento::Totais m_totais;
    bool m_fechando = false;
    // Stored without status by an older version with items already: opens at the working
    // step and its first save confirms it.
    bool m_semStatus = false;
    bool m_vencimentoDigitado = false;  // the user chose the first due date
    bool m_sugerindoVencimento = false;
    std::optional<pix::DadosPix> m_pix;  // the salon's PIX data; none without a key
    QPushButton* m_bntMostrarPix = nullptr;
    // The code last shown: its amount and identifier.
    struct PixMostrado {
        Dinheiro valor;
        QString identificador;
    };
    std::optional<PixMostrado> m_pixMostrado;
};

// The openers.
// "Novo Atendimento" (and the main menu's "Atendimento..."): a new attendance.
void abrirNovoAtendimento(QWidget* pai);
// An open attendance continued: its end time is set to now first. False (told) when it was
// finalized or no longer exists.
bool abrirAtendimento(QWidget* pai, int codigo);
// "Iniciar Atendimento..." of an appointment: its attendance when it has one, otherwise a
// new one filled from the appointment.
void abrirAtendimentoDoHorario(QWidget* pai, int horario);

}  // namespace atendimento_janelas
