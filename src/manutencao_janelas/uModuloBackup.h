#pragma once
// The backup window: copies the salon's database to a backup file (optionally compressed)
// and restores it from one. Also the backup offered when the main window closes.

#include <QDialog>
#include <memory>

#include "Firebird.h"

class QFileDialog;

namespace Ui {
class TformModuloBackup;
}

class TformModuloBackup : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloBackup(QWidget* parent = nullptr);
    ~TformModuloBackup() override;

    // The main connection's database (user, password, server, port, file), taken from the
    // connection when the window is created; the closing step may set it itself.
    plataforma::FirebirdTarget conexao;
    bool perguntarBackup = false;       // the program is closing: it ends after the backup
    bool pastaLocalAutomatica = false;  // automatic backup: fixed file, no dialog, no success box
    bool processaBackup = false;        // a target file was decided
    QString arquivoGerado;              // the last backup this window made

    void bntBackupClick();
    void bntRestoreClick();
    void ChecaZIPClick();
    void ChecaZIP2Click();

    QFileDialog* SaveDialog;
    QFileDialog* OpenDialog;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    std::unique_ptr<Ui::TformModuloBackup> ui;
    bool m_mostrado = false;
};

// Opens the backup window modally over pai and frees it (the controller's "Backup/Restauração...").
void abrirModuloBackup(QWidget* pai);

// The closing step of the main window (which writes its trace line first): asks whether
// to choose the backup's folder, or makes
// the automatic backup of the day without asking when ChecaPeguntarBackup is "nao" (or the
// answer is No). It never keeps the program from closing: a refused permission or a failed
// backup is told and skipped.
void chamarPerguntarBackup(QWidget* janelaPrincipal);

// Restores arquivo over the database alvo showing its progress, tells the user the outcome
// and, when the database was replaced, restarts the program (true). The database in use is
// never damaged: on any failure it stays as it was and the main connection is reopened.
bool restaurarComProgresso(QWidget* pai, const QString& arquivo,
                           const plataforma::FirebirdTarget& alvo, const QString& legenda);

// The confirmation asked before a restore replaces the salon's data.
QString textoConfirmacaoRestauracao(const QString& servidor, const QString& banco);

// At start-up, before the database is opened: waits, with a small window, for a closing
// backup still being finished by its own process (the embedded engine lets one process at a
// time hold the database).
void esperarBackupDeEncerramento(QWidget* pai);
// At start-up: tells when the last closing backup failed (the old backup is kept).
void avisarBackupDeEncerramento(QWidget* pai);

// At start-up: warns when the disk of the backups' folder has little space left for the
// automatic backups.
void avisarEspacoParaBackups(QWidget* janelaPrincipal);
