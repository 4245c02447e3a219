#pragma once
// The cash entry window: books a movement by hand (add mode) or corrects a stored row (edit
// mode). Adding goes through the cash book's one booking routine, whose database trigger
// stores the balance: the balance shown while typing is a preview. Editing writes only the
// columns the user changed, and only while they still hold what was read (another
// workstation's change is named and can be reloaded, never overwritten); the row's balance
// follows the change of its amounts unless the user types one, and the later balances move
// with it.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "LivroCaixa.h"

namespace Ui {
class TformModuloCaixaEditar;
}
class QLineEdit;

class TformModuloCaixaEditar : public QDialog {
    Q_OBJECT
public:
    // codigo: the row to edit (edit mode) or 0 to add a new one.
    TformModuloCaixaEditar(bool adicionar, int codigo, QWidget* parent = nullptr);
    ~TformModuloCaixaEditar() override;

    // Fills the lists and the boxes. False (after saying why) when the row to edit is gone.
    bool FormShow();
    void bntConfirmarClick();
    void PesquisarClienteClick();

    bool adicionando() const { return m_adicionar; }
    // Whether the row was saved; the code of the row booked or corrected.
    bool feito() const { return m_feito; }
    int codigo() const { return m_codigo; }

    std::unique_ptr<Ui::TformModuloCaixaEditar> ui;

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // One field of a stored row: its caption, its box and its value as a person reads it
    // ("R$ 20,00", "\"TEXTO\"", "(vazio)"); two rows differ in the field when those differ.
    struct Campo {
        const char* coluna;  // as a refusal names it
        QString rotulo;
        QWidget* caixa;
        std::function<QString(const financas::LinhaDoCaixa&)> valor;
    };
    std::vector<Campo> campos() const;
    void recalcularSaldo();
    // Puts the stored row's values in the boxes: all of them, or only those of the boxes in `so`.
    void mostrarLinha(const financas::LinhaDoCaixa& linha, const QList<QWidget*>& so = {});
    // After a save that changed nothing because another workstation changed the row: names
    // the field, the value stored meanwhile and the one typed, and offers to reload.
    void conflitoAoSalvar(const financas::LinhaDoCaixa& digitada);
    void mostrarFuncionarioDoCodigo();
    void carregarFuncionarios();
    bool podeFechar();
    // The amount of a money box; nothing (after the warning and the focus) when it is empty,
    // not an amount, negative where that is not allowed, or too large.
    std::optional<Dinheiro> lerValor(QLineEdit* caixa, const QString& vazio, const QString& rotulo,
                                     bool negativoPermitido = false);
    // The movement typed, and the balance when one was typed over a stored row; nothing
    // (after the warning and the focus) when a box is refused.
    std::optional<financas::Lancamento> lancamentoDasCaixas(std::optional<Dinheiro>* saldoDigitado);

    bool m_adicionar;
    int m_codigo;
    bool m_feito = false;
    Dinheiro m_saldoAntes;
    bool m_saldoDigitado = false;  // edit mode: the user typed the row's balance
    std::optional<financas::LinhaDoCaixa> m_lido;  // the row as read (edit mode)
    financas::LivroCaixa m_livro;
};

// Opens the window modally; true when a row was saved.
bool abrirModuloCaixaEditar(bool adicionar, int codigo, QWidget* pai);
