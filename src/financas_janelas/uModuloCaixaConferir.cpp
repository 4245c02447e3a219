/*
 * The window that checks and repairs the cash-book balances. conferir creates a ConferenciaSaldos
 * and queues proximoLote on zero-delay timers; each call reads kLote rows, moves the progress bar
 * and adds newly found broken rows to the grid. terminarConferencia drops the checker, and
 * conferindo() tests exactly that pointer, so cancelling or closing only resets it and any queued
 * batch returns at once. A repair runs inside bntRepararClick after the permission, password,
 * workstation and backup steps, pumping events from its progress callback so "Cancelar" can raise
 * m_cancelar. habilitar derives every button's state from conferindo() and m_reparando, and must
 * run after either changes.
 */
#include "uModuloCaixaConferir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTimer>
#include <algorithm>

#include "ArquivosBanco.h"
#include "Backup.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Permissoes.h"
#include "Progresso.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "ui_uModuloCaixaConferir.h"

using plataforma::mensagens;

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
// A batch is read between two turns of the event loop: small enough to keep the window
// responsive, large enough that a million rows take no longer than the reading itself.
constexpr int kLote = 5000;
// The permission action a user must hold before any balance is recalculated.
const QString kAcaoReparar = QStringLiteral("AcessoTotalAoSistema");

// Brazilian Portuguese digit grouping, so 1234567 is shown as "1.234.567".
QString numero(qint64 n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }
// "1 movimentação lida", "2 movimentações lidas".
QString lidas(qint64 n) {
    return numero(n) + (n == 1 ? QStringLiteral(" movimentação lida") : QStringLiteral(" movimentações lidas"));
}

}  // namespace

TformModuloCaixaConferir::TformModuloCaixaConferir(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloCaixaConferir>()) {
    ui->setupUi(this);
    QTableWidget* t = ui->quebrados;
    // Five columns, filled in the same order by mostrarQuebrados.
    t->setColumnCount(5);
    t->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Dt. Emissão"),
                                  QStringLiteral("Saldo Gravado"), QStringLiteral("Saldo Correto"),
                                  QStringLiteral("Diferença")});
    plataforma::prepararGrade(t, {.esticar = plataforma::OpcoesGrade::todasAsColunas});
    connect(ui->bntConferir, &QPushButton::clicked, this, &TformModuloCaixaConferir::conferir);
    connect(ui->bntReparar, &QPushButton::clicked, this, &TformModuloCaixaConferir::bntRepararClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &TformModuloCaixaConferir::bntCancelarClick);
    connect(ui->bntFechar, &QPushButton::clicked, this, &TformModuloCaixaConferir::reject);
    // With nothing running and no broken rows, only "Conferir" and "Fechar" start enabled.
    habilitar();
}

TformModuloCaixaConferir::~TformModuloCaixaConferir() = default;

void TformModuloCaixaConferir::habilitar() {
    const bool ocupado = conferindo() || m_reparando;
    ui->bntConferir->setEnabled(!ocupado);
    // "Reparar" needs a check that has finished or been cancelled and left at least one broken
    // row.
    ui->bntReparar->setEnabled(!ocupado && !m_quebrados.empty());
    ui->bntCancelar->setEnabled(ocupado);
    // Closing during a check is allowed, because reject cancels it; during a repair it is not.
    ui->bntFechar->setEnabled(!m_reparando);
    ui->quebrados->setEnabled(!m_reparando);
}

void TformModuloCaixaConferir::conferir() {
    // A fresh checker on every call, so a repeated check starts again from the first row; the
    // previous one, if any, is destroyed here.
    m_conferencia = std::make_unique<financas::ConferenciaSaldos>(conexao());
    m_quebrados.clear();
    // With the list emptied this shrinks the grid to zero rows, which is required because
    // mostrarQuebrados only fills rows past the grid's current count.
    mostrarQuebrados();
    ui->progresso->setValue(0);
    ui->situacao->setText(QStringLiteral("Conferindo os saldos do caixa..."));
    habilitar();
    ui->bntCancelar->setFocus();
    // Deferred so the window can show and paint first; abrirModuloCaixaConferir calls this before
    // exec, so the first batch runs once exec's event loop starts.
    QTimer::singleShot(0, this, &TformModuloCaixaConferir::proximoLote);
}

void TformModuloCaixaConferir::proximoLote() {
    if (!m_conferencia) return;  // cancelled meanwhile
    bool mais = false;
    try {
        // True while rows remain to be read.
        mais = m_conferencia->proximoLote(kLote);
    } catch (const plataforma::DbError& e) {
        // The checker is dropped and the buttons are re-enabled before the modal error message
        // appears.
        terminarConferencia(QStringLiteral("A conferência foi interrompida por um erro."));
        plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro ao conferir os saldos do caixa."), e);
        return;
    }
    // The fraction read is scaled by 1000, so 0.25 becomes 250.
    ui->progresso->setValue(int(m_conferencia->progresso() * 1000));
    // Only the sizes are compared: mostrarQuebrados draws just the rows past the grid's count, so
    // this relies on the checker's list growing only by appending.
    if (m_conferencia->quebrados().size() != m_quebrados.size()) {
        m_quebrados = m_conferencia->quebrados();
        mostrarQuebrados();
    }
    if (mais) {
        ui->situacao->setText(QStringLiteral("Conferindo os saldos do caixa: %1...")
                                  .arg(lidas(m_conferencia->lidas())));
        // Returning to the event loop between batches is what lets "Cancelar" and repaints
        // through.
        QTimer::singleShot(0, this, &TformModuloCaixaConferir::proximoLote);
        return;
    }
    // Read before terminarConferencia resets the checker.
    const qint64 lidasAgora = m_conferencia->lidas();
    terminarConferencia(
        m_quebrados.empty()
            ? QStringLiteral("Conferência concluída: %1; todos os saldos conferem.")
                  .arg(lidas(lidasAgora))
            : QStringLiteral("Conferência concluída: %1; %2 com o saldo errado. "
                             "Escolha a linha a partir da qual os saldos serão recalculados (a "
                             "primeira, se nenhuma for escolhida).")
                  .arg(lidas(lidasAgora), numero(qint64(m_quebrados.size()))));
}

void TformModuloCaixaConferir::terminarConferencia(const QString& situacao) {
    // Once this is null, conferindo() is false and a queued proximoLote returns at once.
    m_conferencia.reset();
    ui->situacao->setText(situacao);
    habilitar();
    if (!m_quebrados.empty()) {
        ui->quebrados->setFocus();
        // A row the user selected during the check is kept; otherwise the first row is marked,
        // which is the one the repair would start from.
        if (!ui->quebrados->currentIndex().isValid()) ui->quebrados->selectRow(0);
    } else {
        ui->bntFechar->setFocus();
    }
}

void TformModuloCaixaConferir::mostrarQuebrados() {
    QTableWidget* t = ui->quebrados;
    const int antes = t->rowCount();
    t->setRowCount(int(m_quebrados.size()));
    // Rows below antes were already drawn; when the list shrank, setRowCount has dropped them and
    // the loop does nothing.
    for (int i = antes; i < int(m_quebrados.size()); ++i) {
        const financas::SaldoQuebrado& q = m_quebrados[std::size_t(i)];
        const auto celula = [&](int coluna, const QString& texto, bool direita) {
            auto* item = new QTableWidgetItem(texto);
            if (direita) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(i, coluna, item);
        };
        // Zero-padded to five digits, so 42 is shown as "00042"; longer codes are not cut.
        celula(0, QStringLiteral("%1").arg(q.codigo, 5, 10, QLatin1Char('0')), true);
        celula(1, q.data.toString(QStringLiteral("dd/MM/yyyy")), false);
        // A row may have no stored balance: it is shown as "(vazio)" and the difference is left
        // blank.
        celula(2, q.gravado ? q.gravado->exibicao() : QStringLiteral("(vazio)"), true);
        celula(3, q.esperado.exibicao(), true);
        // Correct minus stored, so a correct 150,00 over a stored 120,00 shows 30,00.
        celula(4, q.gravado ? (q.esperado - *q.gravado).exibicao() : QString(), true);
    }
}

int TformModuloCaixaConferir::linhaEscolhida() const {
    if (m_quebrados.empty()) return 0;
    const int linha = ui->quebrados->currentRow();
    // No current row (-1) or an out-of-range one falls back to the first listed row.
    return m_quebrados[std::size_t(linha >= 0 && linha < int(m_quebrados.size()) ? linha : 0)].codigo;
}

void TformModuloCaixaConferir::bntCancelarClick() {
    if (m_reparando) {
        // The repair's progress callback returns the negation of this flag, so the repair stops at
        // its next call.
        m_cancelar = true;
        return;
    }
    if (!conferindo()) return;
    // The argument is evaluated before the call runs, while m_conferencia is still alive.
    terminarConferencia(QStringLiteral("Conferência cancelada depois de %1; a lista "
                                       "mostra só o que foi conferido até então.")
                            .arg(lidas(m_conferencia->lidas())));
}

void TformModuloCaixaConferir::reject() {
    if (m_reparando) return;  // "Cancelar" undoes a repair; the window waits for it
    // Dropping the checker makes any batch already queued return at once.
    m_conferencia.reset();
    QDialog::reject();
}

void TformModuloCaixaConferir::bntRepararClick() {
    const int desde = linhaEscolhida();
    // Zero means nothing is listed; a running check or repair also refuses.
    if (desde <= 0 || conferindo() || m_reparando) return;
    // Each gate returns with nothing changed: permission, password, other workstations, the
    // question, then the backup.
    if (!exigirPermissao(kAcaoReparar, legendaComVersao())) return;
    if (!confirmarSenha(this)) return;
    // Nobody else may book, correct or read the book while it changes under them.
    QStringList estacoes;
    QString erro;
    // Failing to learn whether others are attached counts as a refusal, just as finding some does.
    if (!plataforma::otherWorkstationsOf(conexao(), &estacoes, &erro)) {
        mensagens().error(legendaComVersao(),
                          QStringLiteral("Não foi possível saber se outras estações estão usando o banco de "
                                         "dados; os saldos não foram alterados.\r\rDados técnicos do erro: \"") +
                              erro + QLatin1Char('"'));
        return;
    }
    if (!estacoes.isEmpty()) {
        mensagens().error(legendaComVersao(),
                          QStringLiteral("Os saldos não foram alterados. O banco de dados está aberto em "
                                         "outras estações: %1. Feche o programa nessas estações e tente "
                                         "novamente.")
                              .arg(estacoes.join(QStringLiteral(", "))));
        return;
    }
    // desde was taken from m_quebrados, which is unchanged since, so q points at its entry; its
    // date goes into the question.
    const auto q = std::find_if(m_quebrados.begin(), m_quebrados.end(),
                                [&](const financas::SaldoQuebrado& x) { return x.codigo == desde; });
    if (!mensagens().question(
            legendaComVersao(),
            QStringLiteral("Os saldos serão recalculados a partir da movimentação %1 (%2), tomando como "
                           "base o saldo gravado na movimentação anterior. As movimentações anteriores "
                           "não serão alteradas.\r\rAntes, será feito um backup do banco de dados.\r\r"
                           "Deseja continuar?")
                .arg(QStringLiteral("%1").arg(desde, 5, 10, QLatin1Char('0')),
                     q->data.toString(QStringLiteral("dd/MM/yyyy")))))
        return;

    const QDateTime agora = QDateTime::currentDateTime();
    // Unless a file was set through definirArquivoDoBackup, the name carries a timestamp to the
    // second, so repairs on different seconds never overwrite each other's backup.
    const QString arquivo =
        !m_arquivoBackup.isEmpty()
            ? m_arquivoBackup
            : manutencao::pastaBackupsDoAno(agora.date()) + QLatin1Char('/') + manutencao::nomeBaseBackup() +
                  QStringLiteral("_antes_de_recalcular_o_caixa_") +
                  agora.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss")) + QStringLiteral(".fbk");
    manutencao::ResultadoBackup backup;
    // A folder that cannot be created is reported through the same failure message as a failed
    // backup.
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath())) {
        backup.erro = QStringLiteral("Não foi possível criar a pasta \"%1\".")
                          .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()));
    } else {
        manutencao::executarComProgresso(this, QStringLiteral("Fazendo o backup do banco de dados..."),
                                         [&](const plataforma::LineHandler& linha) {
                                             backup = manutencao::realizarBackup(formBanco->alvo(), arquivo,
                                                                                 false, linha);
                                         });
    }
    // The repair only runs after a backup that reported success.
    if (!backup.ok) {
        QString texto = QStringLiteral("O backup não pôde ser feito e os saldos não foram alterados.\r\r") +
                        backup.erro;
        if (!backup.detalhes.isEmpty())
            texto += QStringLiteral("\r\rDados técnicos do erro: \"") + backup.detalhes + QLatin1Char('"');
        mensagens().error(legendaComVersao(), texto);
        return;
    }

    // Set before habilitar so that everything except "Cancelar" is disabled while the repair runs.
    m_reparando = true;
    m_cancelar = false;
    habilitar();
    ui->bntCancelar->setFocus();
    ui->progresso->setValue(0);
    ui->situacao->setText(QStringLiteral("Recalculando os saldos..."));
    // Stays empty when the callback stopped the repair.
    std::optional<financas::ResultadoReparo> r;
    try {
        r = financas::repararSaldos(conexao(), desde, [this](double p) {
            ui->progresso->setValue(int(p * 1000));
            // The window repaints and "Cancelar" is heard; nothing else of it is enabled.
            QCoreApplication::processEvents();
            return !m_cancelar;
        });
    } catch (const plataforma::DbError& e) {
        // Cleared before the message so the window can be closed again afterwards.
        m_reparando = false;
        habilitar();
        ui->situacao->setText(QStringLiteral("Os saldos não foram alterados."));
        plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro ao recalcular os saldos do caixa."), e);
        return;
    }
    m_reparando = false;
    habilitar();
    if (!r) {
        ui->situacao->setText(QStringLiteral("Recálculo cancelado: os saldos não foram alterados."));
        mensagens().information(legendaComVersao(),
                                QStringLiteral("Recálculo cancelado: os saldos não foram alterados."));
        return;
    }
    mensagens().information(
        legendaComVersao(),
        QStringLiteral("Saldos recalculados a partir da movimentação %1: %2, %3 saldos "
                       "corrigidos.\r\rO backup feito antes está em \"%4\".")
            .arg(QStringLiteral("%1").arg(desde, 5, 10, QLatin1Char('0')), lidas(r->lidas),
                 numero(r->corrigidas), QDir::toNativeSeparators(arquivo)));
    // Rereads the whole book, which also empties the grid, so only balances still wrong remain
    // listed.
    conferir();  // what is left to see
}

void abrirModuloCaixaConferir(QWidget* pai) {
    // Modal on the stack; it opens already checking.
    TformModuloCaixaConferir janela(pai);
    janela.conferir();
    janela.exec();
}
