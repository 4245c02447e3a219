#pragma once
// Ferramentas › "Conferir saldos do caixa": reads the whole cash book in key order, a batch at
// a time (the window stays responsive and "Cancelar" stops it), and lists every row whose
// stored balance is not the previous one plus its own net amount. From a row the user picks
// (the first listed unless another is chosen) it recalculates the balances: only for a user
// with full access who confirms the password, while no other workstation is attached, and
// after a backup of the database that succeeded.

#include <QDialog>
#include <memory>
#include <optional>

#include "ConferenciaCaixa.h"

namespace Ui {
class TformModuloCaixaConferir;
}

class TformModuloCaixaConferir : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloCaixaConferir(QWidget* parent = nullptr);
    ~TformModuloCaixaConferir() override;

    // Starts the check (the window opens doing it).
    void conferir();
    bool conferindo() const { return bool(m_conferencia); }
    void bntCancelarClick();
    void bntRepararClick();
    // The code of the row the repair starts from: the chosen one, else the first listed; 0
    // when none is listed.
    int linhaEscolhida() const;
    // Where the backup made before a repair goes (the backups' folder unless changed).
    void definirArquivoDoBackup(const QString& arquivo) { m_arquivoBackup = arquivo; }

    std::unique_ptr<Ui::TformModuloCaixaConferir> ui;

protected:
    void reject() override;

private:
    void proximoLote();
    void mostrarQuebrados();
    void terminarConferencia(const QString& situacao);
    void habilitar();

    std::unique_ptr<financas::ConferenciaSaldos> m_conferencia;
    std::vector<financas::SaldoQuebrado> m_quebrados;
    bool m_reparando = false, m_cancelar = false;
    QString m_arquivoBackup;
};

void abrirModuloCaixaConferir(QWidget* pai);
