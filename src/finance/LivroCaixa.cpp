#include "LivroCaixa.h"

#include "Consultas.h"
#include "DbError.h"
#include "LimiteDeEspera.h"
#include "Transaction.h"

#include <atomic>

namespace financeiro {

namespace {

void conferirTamanho(const QString& texto, int maximo, const char* nome) {
    if (texto.size() > maximo)
        throw plataforma::DbError(
            QStringLiteral("O campo \"%1\" do lançamento no caixa aceita no máximo %2 "
                           "caracteres.")
                .arg(QString::fromUtf8(nome))
                .arg(maximo));
}

QVariant textoOuNulo(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

QVariant inteiroOuNulo(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

std::atomic<int> limiteEmMs{15000};

plataforma::DbError caixaOcupado() {
    const int ms = limiteEmMs.load();
    const QString tempo = ms % 1000 == 0 ? QStringLiteral("%1 segundos").arg(ms / 1000)
                                         : QStringLiteral("%1 milissegundos").arg(ms);
    return plataforma::DbError(
        QStringLiteral("O caixa está sendo usado por outro terminal há mais de %1 e o "
                       "lançamento não foi feito. Tente novamente em instantes.")
            .arg(tempo));
}

}  // namespace

void LivroCaixa::definirLimiteDeEspera(std::chrono::milliseconds limite) {
    limiteEmMs = int(limite.count());
}

std::chrono::milliseconds LivroCaixa::limiteDeEspera() {
    return std::chrono::milliseconds(limiteEmMs.load());
}

Lancado LivroCaixa::lancar(const Lancamento& l, const QDateTime& quando) const {
    if (l.conta.trimmed().isEmpty())
        throw plataforma::DbError(
            QStringLiteral("Informe a conta do lançamento no caixa."));
    conferirTamanho(l.conta, 30, "Conta");
    conferirTamanho(l.documento, 25, "Documento");
    conferirTamanho(l.formaPagamento, 30, "Forma de Pagamento");
    if (!quando.isValid())
        throw plataforma::DbError(
            QStringLiteral("O lançamento no caixa precisa da data e da hora."));

    // The balance column is left to the database; every money column is written, 0 when
    // the movement has none.
    static const QString instrucao = QStringLiteral(
        "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, "
        "CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, "
        "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO) "
        "VALUES (:conta, :documento, :data, :hora, :custo, :entrada, :saida, :rjuros, "
        ":pjuros, :forma, :funcionario, :comissao, :obs, :atendimento) "
        "RETURNING CAIXA_CODIGO");
    const QVariantMap valores = {
        {QStringLiteral("conta"), l.conta},
        {QStringLiteral("documento"), textoOuNulo(l.documento)},
        {QStringLiteral("data"), quando.date()},
        {QStringLiteral("hora"), quando.time()},
        {QStringLiteral("custo"), l.custo.paraBanco()},
        {QStringLiteral("entrada"), l.entrada.paraBanco()},
        {QStringLiteral("saida"), l.saida.paraBanco()},
        {QStringLiteral("rjuros"), l.jurosRecebidos.paraBanco()},
        {QStringLiteral("pjuros"), l.jurosPagos.paraBanco()},
        {QStringLiteral("forma"), textoOuNulo(l.formaPagamento)},
        {QStringLiteral("funcionario"), inteiroOuNulo(l.funcionario)},
        {QStringLiteral("comissao"), l.comissao.paraBanco()},
        {QStringLiteral("obs"), textoOuNulo(l.observacao)},
        {QStringLiteral("atendimento"), inteiroOuNulo(l.atendimento)},
    };
    Lancado feito;
    plataforma::inTransaction(m_conexao, [&] {
        {
            // The trigger waits for the control row while another workstation books; a
            // workstation stalled in the middle of a booking must not freeze this one.
            plataforma::LimiteDeEspera limite(m_conexao, limiteDeEspera());
            try {
                feito.codigo = sql::inserirRetornando(m_conexao, instrucao, valores).toInt();
            } catch (const plataforma::DbError&) {
                limite.encerrar();
                if (limite.estourou()) throw caixaOcupado();
                throw;
            }
            limite.encerrar();
            if (limite.estourou()) throw caixaOcupado();
        }
        // The row is this transaction's own: its stored balance is read back by key.
        const QVariant saldo = sql::valor(
            m_conexao, QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = :c"),
            {{QStringLiteral("c"), feito.codigo}});
        if (saldo.isNull())
            throw plataforma::DbError(
                QStringLiteral("O banco de dados não gravou o saldo do lançamento no caixa."),
                instrucao);
        feito.saldo = Dinheiro::doBanco(saldo);
    });
    return feito;
}

Dinheiro LivroCaixa::saldoAtual() const {
    return Dinheiro::doBanco(sql::valor(
        m_conexao,
        QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC")));
}

}  // namespace financeiro
