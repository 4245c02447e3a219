/*
 * Writes and corrects the cash book CAIXA, where each row stores a running balance in
 * CAIXA_VATUAL. A booking inserts a row, leaves the balance to the database and reads it back. A
 * correction or a deletion takes the cash book lock on the control row, recomputes the row's
 * balance from its amounts, and shifts the balance of every later row by the difference in one
 * UPDATE. Each write runs in a transaction retried up to kTentativasDeLancamento times, and lock
 * waits are bounded by a shared limit; a wait past the limit becomes a "cash book busy" error. The
 * reads return a row, a count of later rows, the accounts in use, a summary of a period, and the
 * latest balance.
 */
#include "LivroCaixa.h"

#include "Consultas.h"
#include "DbError.h"
#include "LimiteDeEspera.h"
#include "FiltroCaixa.h"
#include "Transaction.h"

#include <QLocale>
#include <atomic>
#include <optional>

namespace financeiro {

namespace {

// Lengths are checked before any statement, so a too-long text never reaches the database.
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

// Shared by every LivroCaixa and every thread; 15000 ms unless definirLimiteDeEspera changes it.
std::atomic<int> limiteEmMs{15000};

plataforma::DbError caixaOcupado(const QString& naoFeito = QStringLiteral("o lançamento não foi feito")) {
    const int ms = limiteEmMs.load();
    // Whole seconds are given in seconds: 15000 gives "15 segundos" and 1500 gives "1500
    // milissegundos".
    const QString tempo = ms % 1000 == 0 ? QStringLiteral("%1 segundos").arg(ms / 1000)
                                         : QStringLiteral("%1 milissegundos").arg(ms);
    return plataforma::DbError(
        QStringLiteral("O caixa está sendo usado por outro terminal há mais de %1 e %2. "
                       "Tente novamente em instantes.")
            .arg(tempo, naoFeito));
}

// The net amount of a row as it moves the balance; empty amounts count 0.
qint64 liquido(qint64 entrada, qint64 rjuros, qint64 saida, qint64 pjuros) {
    // Entrada 100,00, juros received 5,00, saida 20,00 and juros paid 0 give 8500 centavos.
    return entrada + rjuros - saida - pjuros;
}

// Moves the stored balance of every row after `codigo` by delta, in one statement; returns
// how many moved. A row with no stored balance keeps none (the check of the chain reports it).
int moverPosteriores(const QString& conexao, int codigo, qint64 delta) {
    // A zero shift runs no statement.
    if (delta == 0) return 0;
    // A later row is one with a greater CAIXA_CODIGO, as everywhere in this class.
    return sql::executar(conexao,
                         QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + "
                                        "CAST(:d AS DECIMAL(18,2)) WHERE CAIXA_CODIGO > :c"),
                         {{QStringLiteral("d"), Dinheiro::deCentavos(delta).paraBanco()},
                          {QStringLiteral("c"), codigo}});
}

// What a row stores of the balance: its amounts and its balance, empty ones as 0.
struct ValoresDaLinha {
    qint64 entrada = 0, rjuros = 0, saida = 0, pjuros = 0, saldo = 0;
    qint64 liquidoDaLinha() const { return liquido(entrada, rjuros, saida, pjuros); }
};

// Takes the cash book's lock and reads the row under it (the row every later balance was
// carried from); empty when the row is gone.
std::optional<ValoresDaLinha> tomarOCaixaELer(const QString& conexao, int codigo, const QString& naoFeito) {
    // The lock comes before the read, so no other booking can move this row's balance between the
    // read and the writes built on it.
    LivroCaixa::tomarOCaixa(conexao, naoFeito);
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL "
                       "FROM CAIXA WHERE CAIXA_CODIGO = :c"),
        {{QStringLiteral("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    const auto v = [&](const char* col) { return l.centavos(0, QLatin1String(col)); };
    return ValoresDaLinha{v("CAIXA_ENTRADA"), v("CAIXA_RJUROS"), v("CAIXA_SAIDA"), v("CAIXA_PJUROS"),
                          v("CAIXA_VATUAL")};
}

}  // namespace

void LivroCaixa::definirLimiteDeEspera(std::chrono::milliseconds limite) {
    // Takes effect for every wait started afterwards, in any thread.
    limiteEmMs = int(limite.count());
}

std::chrono::milliseconds LivroCaixa::limiteDeEspera() {
    return std::chrono::milliseconds(limiteEmMs.load());
}

// Must run inside the caller's transaction, which keeps the lock on control row 1 until it ends.
void LivroCaixa::tomarOCaixa(const QString& conexao, const QString& naoFeito) {
    // The same row the booking trigger locks; it is created when an older database lacks it.
    plataforma::LimiteDeEspera limite(conexao, limiteDeEspera());
    try {
        sql::executar(conexao, QStringLiteral("UPDATE OR INSERT INTO CAIXA_CONTROLE (CTRL_CODIGO) "
                                              "VALUES (1) MATCHING (CTRL_CODIGO)"));
    } catch (const plataforma::DbError&) {
        // The limit is ended before deciding. A failure after the wait passed the limit becomes
        // the busy error; any other failure is rethrown as it is.
        limite.encerrar();
        if (limite.estourou()) throw caixaOcupado(naoFeito);
        throw;
    }
    limite.encerrar();
    // Even a write that succeeded counts as busy when it took longer than the limit.
    if (limite.estourou()) throw caixaOcupado(naoFeito);
}

// Returns an empty text when the value is acceptable: 0 passes, while a negative value or one
// above kMaiorValorCentavos gets its message.
QString recusaDeValor(Dinheiro valor) {
    if (valor.centavos() < 0) return QStringLiteral("O valor não pode ser negativo.");
    if (valor.centavos() > kMaiorValorCentavos)
        return QStringLiteral("O valor não pode passar de %1.")
            .arg(Dinheiro::deCentavos(kMaiorValorCentavos).exibicao());
    return {};
}

// 0 or less gives no text; 1234 gives "Os saldos das 1.234 movimentações posteriores serão
// recalculados.", grouped the Brazilian way.
QString avisoDeSaldosPosteriores(qint64 posteriores) {
    if (posteriores <= 0) return {};
    if (posteriores == 1) return QStringLiteral("O saldo da movimentação posterior será recalculado.");
    return QStringLiteral("Os saldos das %1 movimentações posteriores serão recalculados.")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(posteriores));
}

// Every check runs before the database: an account that is not blank, the sizes, and a valid date
// and time.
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
    // The account is bound as it is, since it was checked non-blank; the optional texts and codes
    // go as NULL when absent.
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
    // The body may run again on a retry, and it only assigns to feito, so a retry starts clean.
    plataforma::inTransaction(m_conexao, [&] {
        {
            // The trigger waits for the control row while another workstation books; a
            // workstation stalled in the middle of a booking must not freeze this one.
            plataforma::LimiteDeEspera limite(m_conexao, limiteDeEspera());
            try {
                // Only the insert is timed, since it is the step that waits for the trigger's
                // lock.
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
        // A NULL balance throws inside the transaction, so the booking is rolled back.
        if (saldo.isNull())
            throw plataforma::DbError(
                QStringLiteral("O banco de dados não gravou o saldo do lançamento no caixa."),
                instrucao);
        feito.saldo = Dinheiro::doBanco(saldo);
    }, kTentativasDeLancamento);
    return feito;
}

// Counts the rows whose balance a change to codigo would shift.
int LivroCaixa::posteriores(int codigo) const {
    return sql::valor(m_conexao, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO > :c"),
                      {{QStringLiteral("c"), codigo}})
        .toInt();
}

// Updates only the given columns of row codigo, and only if each written column still holds its
// value in lidos. Returns the rows changed: 0 when the row is gone or has changed since it was
// read. *moveram gets how many later balances shifted.
int LivroCaixa::corrigir(int codigo, const QVariantMap& colunas, const QVariantMap& lidos,
                         int* moveram) const {
    static const QStringList textos = {QStringLiteral("CAIXA_CONTA"), QStringLiteral("CAIXA_DOCUMENTO"),
                                       QStringLiteral("CAIXA_FPAGAMENTO"), QStringLiteral("CAIXA_OBS")};
    static const QStringList outras = {
        QStringLiteral("CAIXA_DATA"),     QStringLiteral("CAIXA_HORA"),
        QStringLiteral("CAIXA_VCUSTO"),   QStringLiteral("CAIXA_ENTRADA"),
        QStringLiteral("CAIXA_SAIDA"),    QStringLiteral("CAIXA_RJUROS"),
        QStringLiteral("CAIXA_PJUROS"),   QStringLiteral("CAIXA_VATUAL"),
        QStringLiteral("CAIXA_FUNCIONARIO"), QStringLiteral("CAIXA_VCOMISSAO")};
    static const QStringList dinheiro = {
        QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("CAIXA_SAIDA"),
        QStringLiteral("CAIXA_RJUROS"), QStringLiteral("CAIXA_PJUROS"), QStringLiteral("CAIXA_VATUAL"),
        QStringLiteral("CAIXA_VCOMISSAO")};
    if (moveram) *moveram = 0;
    QStringList sets, condicoes;
    QVariantMap valores{{QStringLiteral("codigo"), codigo}};
    // Keys are upper-cased, so the caller's casing of column names does not matter.
    QVariantMap novos;  // column (upper case) -> value
    int n = 0;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        const QString col = it.key().toUpper();
        // An unknown column rejects the whole correction before any statement.
        if (!textos.contains(col) && !outras.contains(col))
            throw plataforma::DbError(
                QStringLiteral("A coluna \"%1\" não se corrige no caixa.").arg(it.key()));
        if (col == QLatin1String("CAIXA_CONTA")) {
            if (it.value().toString().trimmed().isEmpty())
                throw plataforma::DbError(QStringLiteral("Informe a conta do lançamento no caixa."));
            conferirTamanho(it.value().toString(), 30, "Conta");
        }
        if (col == QLatin1String("CAIXA_DOCUMENTO")) conferirTamanho(it.value().toString(), 25, "Documento");
        if (col == QLatin1String("CAIXA_FPAGAMENTO"))
            conferirTamanho(it.value().toString(), 30, "Forma de Pagamento");
        // An empty balance would make every later balance empty.
        if (col == QLatin1String("CAIXA_VATUAL") && it.value().isNull())
            throw plataforma::DbError(QStringLiteral("Informe o saldo em caixa."));
        novos.insert(col, it.value());
        // The balance is left out of sets here because its value depends on the row read under the
        // lock.
        if (col == QLatin1String("CAIXA_VATUAL")) continue;  // written below, with the shift
        // v and l markers share one counter, so their names never clash.
        const QString marca = QStringLiteral("v%1").arg(n++);
        sets << col + QStringLiteral(" = :") + marca;
        valores.insert(marca, it.value());
    }
    // Each column written must still hold what the caller read of it.
    for (auto it = lidos.cbegin(); it != lidos.cend(); ++it) {
        const QString col = it.key().toUpper();
        // Read values of columns not being written add no condition.
        if (!novos.contains(col)) continue;
        const QString marca = QStringLiteral("l%1").arg(n++);
        // Money as the column's own type: both sides in whole cents.
        condicoes << (dinheiro.contains(col)
                          ? QStringLiteral("%1 IS NOT DISTINCT FROM CAST(:%2 AS DECIMAL(15,2))")
                          : QStringLiteral("%1 IS NOT DISTINCT FROM :%2"))
                         .arg(col, marca);
        valores.insert(marca, it.value());
    }
    // With nothing to write, no lock or transaction is taken: 1 if the row exists, 0 if not.
    if (novos.isEmpty())
        return sql::valor(m_conexao, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO = :codigo"),
                          valores).toInt();
    int mudou = 0;
    plataforma::inTransaction(m_conexao, [&] {
        // Reset on each attempt, since a retry runs the body again.
        mudou = 0;
        if (moveram) *moveram = 0;
        const auto antes = tomarOCaixaELer(m_conexao, codigo, QStringLiteral("a correção não foi feita"));
        // The row is gone, so 0 is returned and nothing moves.
        if (!antes) return;
        const auto novo = [&](const char* col, qint64 antigo) {
            const QString c = QLatin1String(col);
            return novos.contains(c) ? Dinheiro::doBanco(novos.value(c)).centavos() : antigo;
        };
        const qint64 saldoAntes = antes->saldo;
        // An explicit balance wins; otherwise it is the old balance minus the old net plus the new
        // net. With a balance of 500,00, correcting the entrada from 100,00 to 80,00 gives 480,00
        // and a delta of -20,00 for every later row.
        const qint64 saldoDepois =
            novos.contains(QStringLiteral("CAIXA_VATUAL"))
                ? Dinheiro::doBanco(novos.value(QStringLiteral("CAIXA_VATUAL"))).centavos()
                : saldoAntes - antes->liquidoDaLinha() +
                      liquido(novo("CAIXA_ENTRADA", antes->entrada), novo("CAIXA_RJUROS", antes->rjuros),
                              novo("CAIXA_SAIDA", antes->saida), novo("CAIXA_PJUROS", antes->pjuros));
        const qint64 delta = saldoDepois - saldoAntes;
        // The balance is written when it changes, or whenever it was given, even at the same
        // value.
        if (delta != 0 || novos.contains(QStringLiteral("CAIXA_VATUAL"))) {
            sets << QStringLiteral("CAIXA_VATUAL = CAST(:saldo AS DECIMAL(18,2))");
            valores.insert(QStringLiteral("saldo"), Dinheiro::deCentavos(saldoDepois).paraBanco());
        }
        QString instrucao = QStringLiteral("UPDATE CAIXA SET %1 WHERE CAIXA_CODIGO = :codigo")
                                .arg(sets.join(QStringLiteral(", ")));
        // If any read value no longer matches, no row is updated and nothing is shifted.
        if (!condicoes.isEmpty()) instrucao += QStringLiteral(" AND ") + condicoes.join(QStringLiteral(" AND "));
        mudou = sql::executar(m_conexao, instrucao, valores);
        // Later balances move only after this row itself changed.
        if (mudou == 1) {
            const int movidas = moverPosteriores(m_conexao, codigo, delta);
            if (moveram) *moveram = movidas;
        }
    }, kTentativasDeLancamento);
    return mudou;
}

// Deletes row codigo under the lock and takes its net off every later balance: a deleted row with
// a net of +85,00 lowers each later balance by 85,00. Returns the rows deleted, 0 when it was
// already gone.
int LivroCaixa::apagar(int codigo, int* moveram) const {
    int foram = 0;
    plataforma::inTransaction(m_conexao, [&] {
        foram = 0;
        if (moveram) *moveram = 0;
        const auto linha = tomarOCaixaELer(m_conexao, codigo, QStringLiteral("a exclusão não foi feita"));
        if (!linha) return;
        foram = sql::executar(m_conexao, QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                              {{QStringLiteral("c"), codigo}});
        // If no row was deleted, the later balances are left as they are.
        if (foram != 1) return;
        const int n = moverPosteriores(m_conexao, codigo, -linha->liquidoDaLinha());
        if (moveram) *moveram = n;
    }, kTentativasDeLancamento);
    return foram;
}

// Returns every column by name, or an empty map when the row is gone. An observation read as bytes
// is turned into UTF-8 text.
QVariantMap LivroCaixa::linha(int codigo) const {
    const sql::Linhas l = sql::linhas(m_conexao, QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                                      {{QStringLiteral("c"), codigo}});
    QVariantMap linha;
    if (l.vazio()) return linha;
    for (const QString& c : l.colunas) linha.insert(c, l.valor(0, c));
    QVariant obs = linha.value(QStringLiteral("CAIXA_OBS"));
    if (obs.typeId() == QMetaType::QByteArray) obs = QString::fromUtf8(obs.toByteArray());
    linha.insert(QStringLiteral("CAIXA_OBS"), obs);
    return linha;
}

QStringList LivroCaixa::contasEmUso() const {
    return sql::distintos(m_conexao, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA"));
}

// A NULL sum becomes an empty optional, so a period with no amounts differs from one summing 0.
// With no result row, the default summary is returned.
ResumoCaixa LivroCaixa::resumo(QDate inicio, QDate fim) const {
    const ConsultaCaixa c = consultaResumoCaixa(inicio, fim);
    QVariantMap valores;
    const QString comNomes = c.sqlComNomes(&valores);
    const sql::Linhas l = sql::linhas(m_conexao, comNomes, valores);
    ResumoCaixa r;
    if (l.vazio()) return r;
    r.linhas = l.valor(0, QStringLiteral("LINHAS")).toInt();
    const auto figura = [&](const char* coluna) -> std::optional<Dinheiro> {
        const QVariant v = l.valor(0, QLatin1String(coluna));
        if (v.isNull()) return std::nullopt;
        return Dinheiro::doBanco(v);
    };
    r.custo = figura("CAIXA_VCUSTO");
    r.entrada = figura("CAIXA_ENTRADA");
    r.saida = figura("CAIXA_SAIDA");
    r.jurosRecebidos = figura("CAIXA_RJUROS");
    r.jurosPagos = figura("CAIXA_PJUROS");
    r.lucro = figura("CAIXA_LUCRO");
    return r;
}

// The current balance is the one stored on the row with the greatest code.
Dinheiro LivroCaixa::saldoAtual() const {
    return Dinheiro::doBanco(sql::valor(
        m_conexao,
        QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC")));
}

}  // namespace financeiro
