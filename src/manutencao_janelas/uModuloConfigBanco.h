#pragma once
// The connection settings window: the six settings of section Banco_Dados of
// config-local.ini, a test on a connection of its own, applying them by restarting the
// program, and restoring the database from a backup (how a new installation is set up by hand).

#include <QDialog>
#include <memory>
#include <optional>

#include "Firebird.h"

class QFileDialog;

namespace Ui {
class TformModuloConfigBanco;
}

class TformModuloConfigBanco : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloConfigBanco(QWidget* parent = nullptr);
    ~TformModuloConfigBanco() override;

    void bntAbrirBancoClick();
    // True when the connection opened; the outcome is told either way.
    bool bntTestarClick();
    void bntOKClick();
    void bntCancelarClick();
    void bntRestoreClick();
    void ChecaZIP2Click();
    // The help icon of a field ("Database", "HostName", "Port", "User", "Password", "Protocol").
    void imgAjudaClick(const QString& campo);

    QFileDialog* OpenDialog;       // the backup file to restore
    QFileDialog* OpenDialogBanco;  // an existing database file

    // Closing without a connected database ends the program.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    // The fields as a connection; nothing (and a warning shown) when the port is not a number.
    std::optional<plataforma::FirebirdTarget> alvoDosCampos();
    std::unique_ptr<Ui::TformModuloConfigBanco> ui;
    bool m_mostrado = false;
    bool m_reiniciando = false;
};

// Opens the window modally over pai and frees it.
void abrirModuloConfigBanco(QWidget* pai);

// Opens a connection of its own to the database and closes it; the failure's message when
// it could not connect.
bool testarConexaoBanco(const plataforma::FirebirdTarget& alvo, QString* erro);

// The help text of a field's icon.
QString textoAjudaConfigBanco(const QString& campo);

// Registers the backup and connection settings windows with the controller.
void registrarOperacoesManutencao();
