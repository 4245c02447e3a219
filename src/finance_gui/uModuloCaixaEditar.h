#pragma once
// The cash entry window: books a movement by hand (add mode) or corrects a stored row (edit
// mode). Adding goes through the cash book's one booking routine, whose database trigger
// stores the balance: the balance shown while typing is a preview. Editing writes only the
// columns the user changed, and only while they still hold what was read (another
// workstation's change is named and can be reloaded, never overwritten); the row's balance
// follows the change of its amounts unless the user types one, and the later balances move
// with it.

#include <QDialog>
#include <QVariantMap>
#include <memory>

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
    struct CampoDinheiro;
    void recalcularSaldo();
    // Puts the stored row's values in the boxes: all of them, or only the columns in `so`.
    void mostrarLinha(const QVariantMap& linha, const QStringList& so = {});
    // Reads the row by its code into a column -> value map (texts as QString); empty when gone.
    // After a save that changed nothing because another workstation changed the row: names
    // the field, the value stored meanwhile and the one typed, and offers to reload.
    void conflitoAoSalvar(const QVariantMap& mudou);
    void mostrarFuncionarioDoCodigo();
    void carregarFuncionarios();
    bool podeFechar();
    // The amount of a money box; nothing (after the warning and the focus) when it is empty,
    // not an amount, negative where that is not allowed, or too large.
    std::optional<Dinheiro> lerValor(QLineEdit* caixa, const QString& vazio, const QString& rotulo,
                                     bool negativoPermitido = false);
    QVariantMap valoresDasCaixas(bool* ok);

    bool m_adicionar;
    int m_codigo;
    bool m_feito = false;
    Dinheiro m_saldoAntes;
    bool m_saldoDigitado = false;  // edit mode: the user typed the row's balance
    QVariantMap m_lido;  // the row as read (edit mode), column -> value
    financeiro::LivroCaixa m_livro;
};

// Opens the window modally; true when a row was saved.
bool abrirModuloCaixaEditar(bool adicionar, int codigo, QWidget* pai);
