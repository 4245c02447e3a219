/*
 * Implements the backup and restore window and the backups made when the program closes.
 * bntBackupClick picks a destination (the save dialog or the day's automatic file), runs
 * realizarBackup through executarComProgresso and reports the result. bntRestoreClick picks a
 * file, asks for confirmation and calls restaurarComProgresso; that function closes this program's
 * Firebird connections, checks that the database is free, prepares the restore on a worker thread,
 * then concludes it and either restarts the program or reopens what it closed. On close,
 * chamarPerguntarBackup either asks the user or falls back to fazerBackupAutomatico. The dialog's
 * done reopens the main connection whatever the outcome.
 */
#include "uModuloBackup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSqlDatabase>

#include "Textos.h"
#include "Backup.h"
#include "ConfigLocal.h"
#include "LeituraFirebird.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "Progresso.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloBackup.h"

using manutencao::arquivoBackupAutomatico;
using manutencao::executarComProgresso;
using manutencao::nomeBackupProposto;
using manutencao::pastaBackupsDoAno;
using plataforma::mensagens;

namespace {

// The [Backup] section of config-local.ini, whose Ultima_Pasta key holds the folder of the last
// file chosen in either dialog.
const QString SECAO_BACKUP = QStringLiteral("Backup");
const QString ULTIMA_PASTA = QStringLiteral("Ultima_Pasta");

using textos::dadosTecnicos;

QString filtroBackup() {
    // The filter label carries the program's title and version; only *.fbk files are listed under
    // it.
    return QStringLiteral("Backup do %1 %2 (*.fbk)").arg(globais().titulo, globais().versao);
}

QString filtroZip(bool restauracao) {
    // A restore also lists .rar files, while a backup is only written as .zip.
    return QStringLiteral("Backup Zipado do %1 (%2)")
        .arg(globais().titulo,
             restauracao ? QStringLiteral("*.zip *.rar") : QStringLiteral("*.zip"));
}

QString todosOsArquivos() {
    return QStringLiteral("Todos os arquivos (*)");
}

QString pastaProposta() {
    const QString ultima = configLocal().readString(SECAO_BACKUP, ULTIMA_PASTA);
    // The remembered folder is used only while it still exists as a directory; otherwise the
    // backups folder inside the program folder is proposed.
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir()) return ultima;
    return plataforma::inProgramFolder(QStringLiteral("backups"));
}

void guardarUltimaPasta(const QString& arquivo) {
    // Only the folder is stored, so the next dialog opens there with a fresh proposed file name.
    configLocal().writeString(SECAO_BACKUP, ULTIMA_PASTA, QFileInfo(arquivo).absolutePath());
}

plataforma::FirebirdTarget conexaoPrincipal() {
    // Without formBanco the target is empty, and bntBackupClick then refuses with "no database
    // connected".
    return formBanco ? formBanco->alvo() : plataforma::FirebirdTarget{};
}

bool principalConectado() {
    return formBanco && formBanco->Banco().isOpen();
}

void reabrirPrincipal() {
    if (!formBanco || plataforma::terminationRequested()) return;
    QSqlDatabase db = formBanco->Banco();
    // The copy refers to the same named connection, so opening it reopens the program's main
    // connection. Nothing is reopened once termination has been requested.
    if (!db.isOpen()) db.open();
}

// Starts the program again. The new copy opens the database at once, so this one's embedded
// engine lets the file go as soon as the new copy has been started.
void reiniciarOPrograma() {
    funcaoReiniciarPrograma();
    if (plataforma::terminationRequested()) plataforma::releaseFirebirdFiles();
}

// The day's automatic backup when the program closes: finished by a process of its own after
// the windows are gone; made here, as the program waits, only when that process cannot start.
void fazerBackupAutomatico(QWidget* janelaPrincipal) {
    // Without the permission, the user is warned and no backup of any kind is started.
    if (!verificarPermissao(QStringLiteral("RealizarBackupDoBancoDeDados"))) {
        mensagens().warning(legendaComTitulo(), QString::fromUtf8(TEXTO_SEM_PERMISSAO));
        return;
    }
    const QDate hoje = QDate::currentDate();
    QString erro;
    // mkpath also succeeds when the year's folder already exists; a failure there skips the
    // background process and falls through to the backup done here.
    if (QDir().mkpath(pastaBackupsDoAno(hoje)) &&
        manutencao::iniciarBackupDeEncerramento(conexaoPrincipal(), arquivoBackupAutomatico(hoje), &erro)) {
        registrarLog(QStringLiteral("Backup de encerramento continua em segundo plano: ") + arquivoBackupAutomatico(hoje));
        return;
    }
    registrarLog(QStringLiteral("Backup de encerramento feito aqui: ") + erro);
    // The window is never shown. pastaLocalAutomatica makes bntBackupClick skip the save dialog,
    // write arquivoBackupAutomatico(hoje) uncompressed and show no success message.
    TformModuloBackup w(janelaPrincipal);
    w.conexao = conexaoPrincipal();
    w.perguntarBackup = true;
    w.pastaLocalAutomatica = true;
    w.processaBackup = true;
    w.bntBackupClick();
}

}  // namespace

TformModuloBackup::TformModuloBackup(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloBackup>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formModuloBackup"));
    // Defaults to the main connection; callers may replace conexao before calling bntBackupClick.
    conexao = conexaoPrincipal();

    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    // The default suffix is added when the user types a name without an extension; the two ZIP
    // check boxes switch it to zip.
    SaveDialog->setDefaultSuffix(QStringLiteral("fbk"));
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setDefaultSuffix(QStringLiteral("fbk"));

    connect(ui->bntBackup, &QPushButton::clicked, this, [this] { bntBackupClick(); });
    connect(ui->bntRestore, &QPushButton::clicked, this, [this] { bntRestoreClick(); });
    connect(ui->ChecaZIP, &QCheckBox::clicked, this, [this] { ChecaZIPClick(); });
    connect(ui->ChecaZIP2, &QCheckBox::clicked, this, [this] { ChecaZIP2Click(); });
}

TformModuloBackup::~TformModuloBackup() = default;

void TformModuloBackup::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TformModuloBackup::FormShow() {
    ui->bntBackup->setFocus();
}

void TformModuloBackup::ChecaZIPClick() {
    SaveDialog->setDefaultSuffix(ui->ChecaZIP->isChecked() ? QStringLiteral("zip")
                                                           : QStringLiteral("fbk"));
}

void TformModuloBackup::ChecaZIP2Click() {
    OpenDialog->setDefaultSuffix(ui->ChecaZIP2->isChecked() ? QStringLiteral("zip")
                                                            : QStringLiteral("fbk"));
}

void TformModuloBackup::bntBackupClick() {
    const QDate hoje = QDate::currentDate();
    if (!verificarPermissao(QStringLiteral("RealizarBackupDoBancoDeDados"))) {
        mensagens().warning(legendaComTitulo(), QString::fromUtf8(TEXTO_SEM_PERMISSAO));
        // The warning is shown and silentAbort is called before any dialog opens.
        plataforma::silentAbort();
    }
    // The automatic backup is never compressed, even when the ZIP box is checked.
    const bool compactado = ui->ChecaZIP->isChecked() && !pastaLocalAutomatica;
    QString destino;
    if (pastaLocalAutomatica) {
        processaBackup = true;
        destino = arquivoBackupAutomatico(hoje);
    } else {
        SaveDialog->setNameFilters(
            {compactado ? filtroZip(false) : filtroBackup(), todosOsArquivos()});
        SaveDialog->setDirectory(pastaProposta());
        SaveDialog->selectFile(nomeBackupProposto(hoje) +
                               (compactado ? QStringLiteral(".zip") : QStringLiteral(".fbk")));
        // processaBackup records whether the user actually picked a file; a cancelled dialog
        // returns with nothing done and the last folder unchanged.
        processaBackup =
            SaveDialog->exec() == QDialog::Accepted && !SaveDialog->selectedFiles().isEmpty();
        if (!processaBackup) return;
        destino = SaveDialog->selectedFiles().constFirst();
        guardarUltimaPasta(destino);
    }
    // The year's folder under backups is kept ready for the automatic backups.
    if (!compactado && !QDir().mkpath(pastaBackupsDoAno(hoje)) && pastaLocalAutomatica) {
        mensagens().error(legendaComTitulo(),
                          QStringLiteral("Não foi possível realizar o backup do banco de dados.\r"
                                         "A pasta \"%1\" não pôde ser criada.")
                              .arg(QDir::toNativeSeparators(pastaBackupsDoAno(hoje))));
        return;
    }
    if (conexao.database.isEmpty()) {
        mensagens().error(legendaComTitulo(),
                          QStringLiteral("Não há banco de dados conectado para copiar."));
        return;
    }
    registrarLog(QStringLiteral("Iniciando o backup do banco de dados em ") + destino);
    manutencao::ResultadoBackup r;
    // The progress window is placed over this window when it is visible, otherwise over its
    // parent, as in the automatic backup where this window is never shown.
    executarComProgresso(isVisible() ? this : parentWidget(),
                         pastaLocalAutomatica
                             ? QStringLiteral("Realizando o backup automático...")
                             : QStringLiteral("Realizando o backup do banco de dados..."),
                         [&](const plataforma::LineHandler& linha) {
                             // r is written on the worker thread and read only after
                             // executarComProgresso has joined it.
                             r = manutencao::realizarBackup(conexao, destino, compactado, linha);
                         });
    if (!r.ok) {
        registrarLog(QStringLiteral("Falha no backup: ") + r.erro + QLatin1Char(' ') + r.detalhes);
        QString texto =
            QStringLiteral("Não foi possível realizar o backup do banco de dados.\r") + r.erro;
        // Technical details are added through dadosTecnicos only when realizarBackup supplied
        // some.
        if (!r.detalhes.isEmpty()) texto += QStringLiteral("\r\r") + dadosTecnicos(r.detalhes);
        mensagens().error(legendaComTitulo(), texto);
        return;
    }
    // r.arquivo is the path realizarBackup reports, which is also the one logged and shown.
    arquivoGerado = r.arquivo;
    registrarLog(QStringLiteral("Backup realizado: ") + r.arquivo);
    // The automatic backup stays silent on success; only failures are shown.
    if (!pastaLocalAutomatica)
        mensagens().information(legendaComTitulo(),
                                QStringLiteral("Backup realizado com sucesso!\r\rArquivo: \"%1\"")
                                    .arg(QDir::toNativeSeparators(r.arquivo)));
}

void TformModuloBackup::bntRestoreClick() {
    if (!verificarPermissao(QStringLiteral("RestaurarBackupDoBancoDeDados"))) {
        mensagens().warning(legendaComTitulo(), QString::fromUtf8(TEXTO_SEM_PERMISSAO));
        plataforma::silentAbort();
    }
    const bool compactado = ui->ChecaZIP2->isChecked();
    OpenDialog->setNameFilters({compactado ? filtroZip(true) : filtroBackup(), todosOsArquivos()});
    OpenDialog->setDirectory(pastaProposta());
    // Cancelling the dialog leaves everything as it was, including the remembered folder.
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return;
    const QString arquivo = OpenDialog->selectedFiles().constFirst();
    guardarUltimaPasta(arquivo);
    // The question shows the target as host:database, so the user can see which database will be
    // replaced.
    if (!mensagens().question(legendaComTitulo(),
                              textoConfirmacaoRestauracao(conexao.host, conexao.database)))
        return;
    // A true result means the program is being restarted or switched to the restored database, so
    // the window closes as accepted.
    if (restaurarComProgresso(this, arquivo, conexao, legendaComTitulo())) accept();
}

void TformModuloBackup::done(int r) {
    // done is reached by accept, reject and every other way the dialog ends, so the main
    // connection is reopened once, after the dialog has finished.
    QDialog::done(r);
    // Whatever happened, the program goes on with its connection.
    reabrirPrincipal();
}

void abrirModuloBackup(QWidget* pai) {
    TformModuloBackup w(pai);
    w.exec();
}

QString textoConfirmacaoRestauracao(const QString& servidor, const QString& banco) {
    // Lines are separated by "\r", as in the other messages of this window.
    return QStringLiteral(
               "ATENÇÃO: Esse procedimento irá restaurar a partir de um arquivo de backup "
               "que você tenha feito.\r\r"
               "Certifique-se que o arquivo é realmente deste programa.\r\r"
               "O arquivo será restaurado para: ") +
           servidor + QLatin1Char(':') + banco +
           QStringLiteral(
               "\rTodos os dados contidos serão substituídos pelo do arquivo de backup.\r\r"
               "Está ciente deste processo e deseja prosseguir com a restauração?");
}

namespace {

// Closes every Firebird connection of this program, so that the only attachments left to the
// database are other programs' own; returns the names of those that were open.
QStringList fecharConexoesFirebird() {
    // The grids' reading connections are released first, because they are not among the named
    // QSqlDatabase connections walked below.
    plataforma::liberarConexoesDeLeitura();  // the grids' kept reading attachments
    QStringList fechadas;
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        // Passing false fetches the handle without trying to open a closed connection.
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        // Only open connections of the QIBASE driver are closed and listed, so reabrirConexoes
        // reopens exactly those.
        if (db.isValid() && db.driverName() == QLatin1String("QIBASE") && db.isOpen()) {
            db.close();
            fechadas << nome;
        }
    }
    return fechadas;
}

void reabrirConexoes(const QStringList& nomes) {
    // Nothing is reopened once termination has been requested, so a closing program holds no new
    // attachments.
    if (plataforma::terminationRequested()) return;
    for (const QString& nome : nomes) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        // A connection someone reopened in the meantime is left as it is.
        if (db.isValid() && !db.isOpen()) db.open();
    }
}

}  // namespace

bool restaurarComProgresso(QWidget* pai, const QString& arquivo,
                           const plataforma::FirebirdTarget& alvo, const QString& legenda) {
    registrarLog(QStringLiteral("Restaurando a cópia de segurança ") + arquivo);
    // No other program may have the database open while it is replaced: this program's own
    // connections close first, so that whatever remains attached belongs to someone else.
    const QStringList fechadas = fecharConexoesFirebird();
    QString emUso;
    // bancoLivreParaRestaurar puts its reason into emUso when it refuses. The closed connections
    // are reopened before the message, so the program keeps working with the untouched database.
    if (!manutencao::bancoLivreParaRestaurar(alvo, &emUso)) {
        reabrirConexoes(fechadas);
        registrarLog(QStringLiteral("Restauração recusada: ") + emUso);
        mensagens().error(legenda, QStringLiteral("A cópia de segurança não foi restaurada. O "
                                                  "banco de dados atual não foi alterado.\r\r") +
                                       emUso);
        return false;
    }
    manutencao::RestauracaoPreparada preparada;
    // Preparation runs on the worker thread behind the progress window; preparada is read only
    // after that thread has been joined.
    manutencao::executarComProgresso(pai, QStringLiteral("Restaurando a cópia de segurança..."),
                                     [&](const plataforma::LineHandler& linha) {
                                         preparada =
                                             manutencao::prepararRestauracao(arquivo, alvo, linha);
                                     });
    // Shared by a failed preparation and a failed conclusion: both tell the user the current
    // database was not changed, log the reason, and add technical details only when present.
    const auto falhou = [&](const QString& erro, const QString& detalhes) {
        QString texto = QStringLiteral(
                            "A cópia de segurança não foi restaurada. O banco de dados "
                            "atual não foi alterado.\r\r") +
                        erro;
        if (!detalhes.isEmpty()) texto += QStringLiteral("\r\r") + dadosTecnicos(detalhes);
        registrarLog(QStringLiteral("Restauração recusada: ") + erro + QLatin1Char(' ') + detalhes);
        mensagens().error(legenda, texto);
    };
    if (!preparada.ok) {
        reabrirConexoes(fechadas);
        falhou(preparada.erro, preparada.detalhes);
        return false;
    }
    // Anything of this program's own opened meanwhile closes too before the file changes place.
    const QStringList maisFechadas = fecharConexoesFirebird();
    // The conclusion runs on the GUI thread without a progress window, after every connection of
    // this program has been closed.
    const manutencao::ResultadoRestauracao r = manutencao::concluirRestauracao(preparada);
    switch (r.situacao) {
        case manutencao::SituacaoRestauracao::Substituido:
            // The restore announced every entity changed: whatever follows the notices reads
            // the restored database while the user is told (a restart closes them again).
            reabrirConexoes(fechadas + maisFechadas);
            // An empty guardadoComo leaves the sentence about the earlier database out of the
            // message.
            registrarLog(QStringLiteral("Restauração concluída; banco anterior guardado como ") +
                         r.guardadoComo);
            mensagens().information(
                legenda,
                QStringLiteral("A cópia de segurança \"%1\" foi restaurada com sucesso.")
                        .arg(QDir::toNativeSeparators(arquivo)) +
                    (r.guardadoComo.isEmpty()
                         ? QString()
                         : QStringLiteral("\rO banco de dados anterior foi guardado como \"%1\".")
                               .arg(QDir::toNativeSeparators(r.guardadoComo))) +
                    QStringLiteral("\r\rO programa será reiniciado."));
            reiniciarOPrograma();
            return true;
        // The database lives on another computer, so the restore was written beside it under
        // r.restauradoEm and the current database was not replaced.
        case manutencao::SituacaoRestauracao::RestauradoAoLado:
            reabrirConexoes(fechadas + maisFechadas);
            if (mensagens().question(
                    legenda,
                    QStringLiteral(
                        "A cópia de segurança foi restaurada no servidor como \"%1\". O banco "
                        "de dados atual não foi alterado, porque fica em outro computador.\r\r"
                        "Deseja que este computador passe a usar o banco restaurado? Os outros "
                        "computadores continuam usando o banco atual até que suas configurações "
                        "de conexão sejam alteradas.")
                        .arg(r.restauradoEm))) {
                // Answering yes points this workstation's [Banco_Dados] Database key at the
                // restored file. If that write fails, the function returns false without
                // restarting.
                if (!configLocal().writeString(QStringLiteral("Banco_Dados"),
                                               QStringLiteral("Database"), r.restauradoEm)) {
                    mensagens().error(legenda,
                                      QStringLiteral("Não foi possível gravar as configurações "
                                                     "em config-local.ini."));
                    return false;
                }
                mensagens().information(legenda, QStringLiteral("O programa será reiniciado."));
                reiniciarOPrograma();
                return true;
            }
            // Answering no keeps the current database; the restored copy remains on the server.
            return false;
        case manutencao::SituacaoRestauracao::Falhou:
            break;
    }
    // Only a Falhou result reaches this point, after breaking out of the switch.
    reabrirConexoes(fechadas + maisFechadas);
    falhou(r.erro, r.detalhes);
    return false;
}

void chamarPerguntarBackup(QWidget* janelaPrincipal) {
    try {
        // With termination requested or no open main connection there is nothing to copy, so the
        // user is not asked.
        if (plataforma::terminationRequested() || !principalConectado()) {
            registrarLog(QStringLiteral("Sem banco de dados conectado: nada a copiar ao fechar."));
            return;
        }
        const QString perguntar = configLocal().readString(QStringLiteral("Outras_Config"),
                                                           QStringLiteral("ChecaPeguntarBackup"));
        // Any value other than "nao", including an empty one, asks the question; "nao" or a
        // refusal leads straight to the automatic backup.
        if (perguntar != QLatin1String("nao") &&
            mensagens().question(
                QStringLiteral("Realizar procedimento de Backup"),
                QStringLiteral(
                    "Nós recomendamos que faça o backup diariamente dos seus dados.\r"
                    "Recomendamos salvar em um local fora do seu computador.\r"
                    "Assim você fica protegido caso ocorra algum problema com seu computador\r\r"
                    "Deseja escolher a pasta para salvar o seu backup?"))) {
            // The window is shown without exec, and bntBackupClick opens the save dialog at once;
            // the window is destroyed on return.
            TformModuloBackup w(janelaPrincipal);
            w.perguntarBackup = true;
            w.show();
            w.bntBackupClick();
            return;
        }
        fazerBackupAutomatico(janelaPrincipal);
    } catch (const plataforma::SilentAbort&) {
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception are reported with their text; SilentAbort and any
        // other exception end the closing backup without a message.
        mensagens().error(legendaComTitulo(),
                          QStringLiteral("O backup de encerramento não foi feito.\r\r") +
                              dadosTecnicos(QString::fromLocal8Bit(e.what())));
    } catch (...) {
    }
}

void esperarBackupDeEncerramento(QWidget* pai) {
    // Returns at once when no closing backup is running, so no window appears at start-up.
    if (!manutencao::backupDeEncerramentoEmAndamento()) return;
    registrarLog(QStringLiteral("Esperando o backup do último encerramento."));
    executarComProgresso(pai, QStringLiteral("Concluindo o backup feito ao fechar o programa..."),
                         [](const plataforma::LineHandler&) { manutencao::esperarBackupDeEncerramento(-1); });
}

void avisarBackupDeEncerramento(QWidget*) {
    const QString falha = manutencao::falhaDoUltimoBackupDeEncerramento();
    // An empty text means there is no failure to report.
    if (falha.isEmpty()) return;
    registrarLog(QStringLiteral("O backup do último encerramento falhou: ") + falha);
    mensagens().warning(legendaComTitulo(),
                        QStringLiteral("O backup automático feito ao fechar o programa da última vez não foi "
                                       "concluído; o backup anterior continua guardado.\r\r") +
                            falha);
}

void avisarEspacoParaBackups(QWidget*) {
    const QString aviso = manutencao::avisoEspacoBackups();
    // An empty text means there is nothing to warn about, so nothing is logged or shown.
    if (aviso.isEmpty()) return;
    registrarLog(QStringLiteral("Pouco espaço para os backups: ") + aviso);
    mensagens().warning(legendaComTitulo(), aviso);
}
