/*
 * Keeps the cash book table CAIXA: it books new movements, corrects and deletes stored rows, and
 * reads rows, accounts, summaries and the current balance. A booking leaves the running balance to
 * the database trigger and reads it back. A correction or deletion first takes the control-row
 * lock through tomarOCaixa and reads the row under it. It then rewrites or removes that row and
 * shifts the stored balance of every later row by the same delta in one UPDATE. The waiting limit
 * is one process-wide atomic read at each lock attempt, and a wait past it becomes a "cash book
 * busy" DbError.
 */
#include "LivroCaixa.h"

#include "Consultas.h"
#include "DbError.h"
#include "LimiteDeEspera.h"
#include "Notifier.h"
#include "FiltroCaixa.h"
#include "Identificadores.h"
#include "Transaction.h"

#include <QLocale>
#include <atomic>
#include <optional>

namespace financas {

namespace {

// The account is required and the texts fit their columns: otherwise the movement is refused,
// naming the column.
void conferirTextos(const Lancamento& l) {
    // The account is checked on its trimmed text, so an account of only spaces is refused, while
    // the length limits below measure the text as given.
    if (l.conta.trimmed().isEmpty())
        throw plataforma::Recusa(QStringLiteral("Informe a conta do lançamento no caixa."), QStringLiteral("CAIXA_CONTA"));
    // Throws for a text longer than its column allows: the display name goes into the message and
    // the column name becomes the Recusa's field tag.
    const auto tamanho = [](const QString& texto, int maximo, const char* nome, const char* coluna) {
        if (texto.size() > maximo)
            throw plataforma::Recusa(QStringLiteral("O campo \"%1\" do lançamento no caixa aceita no máximo %2 "
                                                    "caracteres.")
                                         .arg(QString::fromUtf8(nome))
                                         .arg(maximo),
                                     QLatin1String(coluna));
    };
    // The order of these calls decides which column is named when several texts are too long:
    // account first, then document, then payment form.
    tamanho(l.conta, 30, "Conta", "CAIXA_CONTA");
    tamanho(l.documento, 25, "Documento", "CAIXA_DOCUMENTO");
    tamanho(l.formaPagamento, 30, "Forma de Pagamento", "CAIXA_FPAGAMENTO");
    // Only the identifier of a code that names something: "***" would match every free code.
    if (!l.pixId.isEmpty() && (l.pixId == pix::semIdentificador() || !pix::identificadorValido(l.pixId)))
        throw plataforma::Recusa(QStringLiteral("O identificador PIX do lançamento no caixa deve ter de 1 a %1 "
                                                "letras e algarismos.")
                                     .arg(pix::kTamanhoIdentificador),
                                 QStringLiteral("CAIXA_PIX_ID"));
}

// Empty or null text binds as a typed null QString, so the column is stored as NULL rather than as
// an empty string.
QVariant textoOuNulo(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// An absent optional binds as a typed null Int, so the column is stored as NULL; a present 0 still
// binds as 0.
QVariant inteiroOuNulo(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Shared by every LivroCaixa of the process and read again at each wait, so a new limit applies
// from the next booking or lock; it is atomic so it can be set and read from different threads
// without a race.
std::atomic<int> limiteEmMs{15000};

plataforma::DbError caixaOcupado(const QString& naoFeito = QStringLiteral("o lançamento não foi feito")) {
    // Whole seconds are shown as seconds, anything else as milliseconds: 15000 gives "15
    // segundos", 2500 gives "2500 milissegundos".
    const int ms = limiteEmMs.load();
    const QString tempo = ms % 1000 == 0 ? QStringLiteral("%1 segundos").arg(ms / 1000)
                                         : QStringLiteral("%1 milissegundos").arg(ms);
    return plataforma::DbError(
        QStringLiteral("O caixa está sendo usado por outro terminal há mais de %1 e %2. "
                       "Tente novamente em instantes.")
            .arg(tempo, naoFeito));
}

// The net amount of a row as it moves the balance; empty amounts count 0.
qint64 liquido(qint64 entrada, qint64 rjuros, qint64 saida, qint64 pjuros) {
    // Example: entrada 10000, rjuros 500, saida 3000 and pjuros 200 give 7300 cents added to the
    // balance.
    return entrada + rjuros - saida - pjuros;
}

// Moves the stored balance of every row after `codigo` by delta, in one statement; returns
// how many moved. A row with no stored balance keeps none (the check of the chain reports it).
int moverPosteriores(const QString& conexao, int codigo, qint64 delta) {
    // With nothing to move, the UPDATE is skipped and 0 is reported even when later rows exist.
    if (delta == 0) return 0;
    // delta is in cents and is handed to the database through Dinheiro as a decimal amount; it is
    // added to every row with a greater key, so -7300 lowers each later balance by 73.00.
    return sql::executar(conexao,
                         QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + "
                                        "CAST(:d AS DECIMAL(18,2)) WHERE CAIXA_CODIGO > :c"),
                         {{QStringLiteral("d"), Dinheiro::deCentavos(delta).paraBanco()},
                          {QStringLiteral("c"), codigo}});
}

// What a row stores of the balance: its amounts and its balance, empty ones as 0.
struct ValoresDaLinha {
    qint64 entrada = 0, rjuros = 0, saida = 0, pjuros = 0, saldo = 0;
    // The row's own share of the running balance; apagar moves every later row by its negative.
    qint64 liquidoDaLinha() const { return liquido(entrada, rjuros, saida, pjuros); }
};

// Takes the cash book's lock and reads the row under it (the row every later balance was
// carried from); empty when the row is gone.
std::optional<ValoresDaLinha> tomarOCaixaELer(const QString& conexao, int codigo, const QString& naoFeito) {
    // The lock comes before the read, so the values returned cannot change before the caller's
    // UPDATE or DELETE in the same transaction; a busy cash book throws here and nothing is read.
    LivroCaixa::tomarOCaixa(conexao, naoFeito);
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL "
                       "FROM CAIXA WHERE CAIXA_CODIGO = :c"),
        {{QStringLiteral("c"), codigo}});
    // A row deleted by another workstation before the lock was taken gives nullopt, and the
    // callers then report 0 rows changed.
    if (l.vazio()) return std::nullopt;
    const auto v = [&](const char* col) { return l.centavos(0, QLatin1String(col)); };
    return ValoresDaLinha{v("CAIXA_ENTRADA"), v("CAIXA_RJUROS"), v("CAIXA_SAIDA"), v("CAIXA_PJUROS"),
                          v("CAIXA_VATUAL")};
}

}  // namespace

void LivroCaixa::definirLimiteDeEspera(std::chrono::milliseconds limite) {
    // The limit is kept as an int count of milliseconds; tomarOCaixa, lancar and the busy message
    // all read this value.
    limiteEmMs = int(limite.count());
}

std::chrono::milliseconds LivroCaixa::limiteDeEspera() {
    return std::chrono::milliseconds(limiteEmMs.load());
}

void LivroCaixa::tomarOCaixa(const QString& conexao, const QString& naoFeito) {
    // The same row the booking trigger locks; it is created when an older database lacks it.
    plataforma::LimiteDeEspera limite(conexao, limiteDeEspera());
    try {
        // Writing row 1 is what holds its lock until the transaction ends, so a second
        // workstation's attempt waits here; MATCHING makes the statement insert only when the row
        // is missing.
        sql::executar(conexao, QStringLiteral("UPDATE OR INSERT INTO CAIXA_CONTROLE (CTRL_CODIGO) "
                                              "VALUES (1) MATCHING (CTRL_CODIGO)"));
    } catch (const plataforma::DbError&) {
        // When the database error came after the limit ran out, it becomes the busy message ending
        // in naoFeito; any other DbError is rethrown as it came.
        limite.encerrar();
        if (limite.estourou()) throw caixaOcupado(naoFeito);
        throw;
    }
    limite.encerrar();
    // The limit is checked on success too: a statement that ended only after the limit still
    // throws the busy message, and the caller's transaction rolls back.
    if (limite.estourou()) throw caixaOcupado(naoFeito);
}

QString recusaDeValor(Dinheiro valor) {
    // The checks run in this order: -1 cent gives the negative message, kMaiorValorCentavos itself
    // is accepted and one cent more is refused; an empty string means the value can be stored.
    if (valor.centavos() < 0) return QStringLiteral("O valor não pode ser negativo.");
    if (valor.centavos() > kMaiorValorCentavos)
        return QStringLiteral("O valor não pode passar de %1.")
            .arg(Dinheiro::deCentavos(kMaiorValorCentavos).exibicao());
    return {};
}

QString avisoDeSaldosPosteriores(qint64 posteriores) {
    // A count of zero or less gives no sentence and 1 takes the singular; larger counts use
    // Brazilian grouping, so 1234 shows as "1.234".
    if (posteriores <= 0) return {};
    if (posteriores == 1) return QStringLiteral("O saldo da movimentação posterior será recalculado.");
    return QStringLiteral("Os saldos das %1 movimentações posteriores serão recalculados.")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(posteriores));
}

Lancado LivroCaixa::lancar(const Lancamento& l, const QDateTime& quando) const {
    // Texts are checked before the date, so a movement with both faults reports the text.
    conferirTextos(l);
    if (!quando.isValid())
        throw plataforma::DbError(
            QStringLiteral("O lançamento no caixa precisa da data e da hora."));

    // The balance column is left to the database; every money column is written, 0 when
    // the movement has none.
    static const QString instrucao = QStringLiteral(
        "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, "
        "CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, "
        "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO, CAIXA_PIX_ID) "
        "VALUES (:conta, :documento, :data, :hora, :custo, :entrada, :saida, :rjuros, "
        ":pjuros, :forma, :funcionario, :comissao, :obs, :atendimento, :pix) "
        "RETURNING CAIXA_CODIGO");
    // Texts and optional ids bind NULL when empty; pixId has already been checked to be empty or a
    // valid identifier.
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
        {QStringLiteral("pix"), textoOuNulo(l.pixId)},
    };
    Lancado feito;
    // Every value in feito is set again inside the lambda, so a retried attempt after a conflict
    // leaves nothing from the attempt before it.
    plataforma::inTransaction(m_conexao, [&] {
        {
            // The trigger waits for the control row while another workstation books; a
            // workstation stalled in the middle of a booking must not freeze this one.
            plataforma::LimiteDeEspera limite(m_conexao, limiteDeEspera());
            try {
                // The trigger's wait for the control row happens inside this INSERT, so it is the
                // one statement bounded by the limit here.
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
        // A NULL balance is an error that carries the INSERT text; it is never read as a zero
        // balance.
        if (saldo.isNull())
            throw plataforma::DbError(
                QStringLiteral("O banco de dados não gravou o saldo do lançamento no caixa."),
                instrucao);
        feito.saldo = Dinheiro::doBanco(saldo);
        // The announcement names the new row's key, whereas corrigir and apagar announce key 0
        // when later balances moved.
        plataforma::Notifier::announce(m_conexao, plataforma::Entidade::Caixa, feito.codigo);
    }, kTentativasDeLancamento);
    return feito;
}

int LivroCaixa::posteriores(int codigo) const {
    // Counts by key, not by date: keys follow booking order, so these are the rows whose balance
    // was carried from this one.
    return sql::valor(m_conexao, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO > :c"),
                      {{QStringLiteral("c"), codigo}})
        .toInt();
}

namespace {

// One field of a correction: its column, the value read and the value to write, and how
// its stored value is compared with what was read.
struct Mudanca {
    QString coluna;
    QVariant lido, novo;
    // Chooses how corrigir's WHERE compares the stored column with the value read.
    enum class Tipo { Texto, Dinheiro, Inteiro } tipo;
};

// Lists only the fields that differ, in a fixed column order; atendimento and pixId are never
// listed, so a correction never writes them.
std::vector<Mudanca> mudancas(const Lancamento& a, const Lancamento& d) {
    using T = Mudanca::Tipo;
    std::vector<Mudanca> m;
    // An empty text is bound as '' (a null one would bind as NULL and compare as unknown).
    const auto texto = [&](const char* col, const QString& x, const QString& y) {
        const auto valor = [](const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; };
        if (x != y) m.push_back({QLatin1String(col), valor(x), valor(y), T::Texto});
    };
    const auto dinheiro = [&](const char* col, Dinheiro x, Dinheiro y) {
        // Both sides are kept in database form, so the WHERE can compare the stored column with
        // what was read and the SET can write the new amount.
        if (x != y) m.push_back({QLatin1String(col), x.paraBanco(), y.paraBanco(), T::Dinheiro});
    };
    texto("CAIXA_CONTA", a.conta, d.conta);
    texto("CAIXA_DOCUMENTO", a.documento, d.documento);
    dinheiro("CAIXA_VCUSTO", a.custo, d.custo);
    dinheiro("CAIXA_ENTRADA", a.entrada, d.entrada);
    dinheiro("CAIXA_SAIDA", a.saida, d.saida);
    dinheiro("CAIXA_RJUROS", a.jurosRecebidos, d.jurosRecebidos);
    dinheiro("CAIXA_PJUROS", a.jurosPagos, d.jurosPagos);
    texto("CAIXA_FPAGAMENTO", a.formaPagamento, d.formaPagamento);
    // Optional ids differ when presence or value differs; an absent one is bound as a typed null.
    if (a.funcionario != d.funcionario)
        m.push_back({QStringLiteral("CAIXA_FUNCIONARIO"), inteiroOuNulo(a.funcionario), inteiroOuNulo(d.funcionario),
                     T::Inteiro});
    dinheiro("CAIXA_VCOMISSAO", a.comissao, d.comissao);
    texto("CAIXA_OBS", a.observacao, d.observacao);
    return m;
}

}  // namespace

int LivroCaixa::corrigir(int codigo, const Lancamento& antes, const Lancamento& depois,
                         const std::optional<SaldoCorrigido>& saldo, int* moveram) const {
    // Cleared first, so a refusal or an early return leaves 0 in *moveram.
    if (moveram) *moveram = 0;
    conferirTextos(depois);
    // atendimento is never written, so a change to it is refused instead of being dropped without
    // notice.
    if (antes.atendimento != depois.atendimento)
        throw plataforma::Recusa(QStringLiteral("O atendimento de uma movimentação não se corrige no caixa."));
    const std::vector<Mudanca> m = mudancas(antes, depois);
    // A typed balance equal to the one read counts as no balance change, and the row's balance
    // then follows its net amount.
    const bool saldoMuda = saldo && saldo->novo != saldo->lido;
    QVariantMap valores{{QStringLiteral("codigo"), codigo}};
    // With nothing to write, it returns 1 when the row exists and 0 when it is gone, without
    // taking the cash book's lock.
    if (m.empty() && !saldoMuda)
        return sql::valor(m_conexao, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO = :codigo"),
                          valores).toInt();
    QStringList sets, condicoes;
    for (std::size_t i = 0; i < m.size(); ++i) {
        // Placeholders are numbered by position: the third change binds :v2 for the new value and
        // :l2 for the value read.
        const QString v = QStringLiteral("v%1").arg(i), l = QStringLiteral("l%1").arg(i);
        sets << QStringLiteral("%1 = :%2").arg(m[i].coluna, v);
        valores.insert(v, m[i].novo);
        valores.insert(l, m[i].lido);
        // Each field written must still hold what was read; empty counts as 0 or empty text.
        switch (m[i].tipo) {
            case Mudanca::Tipo::Dinheiro:
                condicoes << QStringLiteral("COALESCE(%1, 0) = CAST(:%2 AS DECIMAL(15,2))").arg(m[i].coluna, l);
                break;
            case Mudanca::Tipo::Texto:
                condicoes << QStringLiteral("COALESCE(%1, '') = :%2").arg(m[i].coluna, l);
                break;
            case Mudanca::Tipo::Inteiro:
                // IS NOT DISTINCT FROM lets a NULL read match a NULL stored, which = would treat
                // as unknown.
                condicoes << QStringLiteral("%1 IS NOT DISTINCT FROM :%2").arg(m[i].coluna, l);
                break;
        }
    }
    if (saldoMuda) {
        // Guards the typed balance: if another workstation moved this row's balance meanwhile, the
        // UPDATE matches no row.
        condicoes << QStringLiteral("COALESCE(CAIXA_VATUAL, 0) = CAST(:saldoLido AS DECIMAL(18,2))");
        valores.insert(QStringLiteral("saldoLido"), saldo->lido.paraBanco());
    }
    int mudou = 0;
    plataforma::inTransaction(m_conexao, [&] {
        // Reset on each try, since inTransaction may run the lambda again after a conflict.
        mudou = 0;
        if (moveram) *moveram = 0;
        const auto lida = tomarOCaixaELer(m_conexao, codigo, QStringLiteral("a correção não foi feita"));
        // When the row is gone, mudou stays 0 and nothing is written.
        if (!lida) return;
        // The fields written hold what was read: the row's net amount moves by the change.
        const qint64 saldoDepois = saldoMuda ? saldo->novo.centavos()
                                             : lida->saldo + (depois.liquido() - antes.liquido()).centavos();
        // Example: a read balance of 50000 and a net amount going from 10000 to 12500 give
        // saldoDepois 52500 and delta 2500, which every later row also gains.
        const qint64 delta = saldoDepois - lida->saldo;
        QStringList todos = sets;
        QVariantMap v = valores;
        // When delta is 0 and no balance was typed, CAIXA_VATUAL stays out of the SET list.
        if (delta != 0 || saldoMuda) {
            todos << QStringLiteral("CAIXA_VATUAL = CAST(:saldo AS DECIMAL(18,2))");
            v.insert(QStringLiteral("saldo"), Dinheiro::deCentavos(saldoDepois).paraBanco());
        }
        QString instrucao = QStringLiteral("UPDATE CAIXA SET %1 WHERE CAIXA_CODIGO = :codigo")
                                .arg(todos.join(QStringLiteral(", ")));
        // The read-value conditions follow the key, so a field changed meanwhile makes the UPDATE
        // match 0 rows.
        if (!condicoes.isEmpty()) instrucao += QStringLiteral(" AND ") + condicoes.join(QStringLiteral(" AND "));
        mudou = sql::executar(m_conexao, instrucao, v);
        // Later rows move only when this row changed; with 0 rows nothing else is written and the
        // caller gets 0.
        if (mudou == 1) {
            const int movidas = moverPosteriores(m_conexao, codigo, delta);
            if (moveram) *moveram = movidas;
            // Later balances moved: every listing of the cash book is read again.
            plataforma::Notifier::announce(m_conexao, plataforma::Entidade::Caixa, movidas > 0 ? 0 : codigo);
        }
    }, kTentativasDeLancamento);
    return mudou;
}

int LivroCaixa::apagar(int codigo, int* moveram) const {
    int foram = 0;
    plataforma::inTransaction(m_conexao, [&] {
        // Reset on each try for the same reason as in corrigir.
        foram = 0;
        if (moveram) *moveram = 0;
        // The row's amounts are read under the lock because they fix how far later balances move
        // once it is deleted.
        const auto linha = tomarOCaixaELer(m_conexao, codigo, QStringLiteral("a exclusão não foi feita"));
        if (!linha) return;
        foram = sql::executar(m_conexao, QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                              {{QStringLiteral("c"), codigo}});
        // Later balances move only when the row was really deleted.
        if (foram != 1) return;
        // Example: a row with entrada 10000 and saida 3000 has a net amount of 7000, so every
        // later balance drops by 7000 cents.
        const int n = moverPosteriores(m_conexao, codigo, -linha->liquidoDaLinha());
        if (moveram) *moveram = n;
        plataforma::Notifier::announce(m_conexao, plataforma::Entidade::Caixa, n > 0 ? 0 : codigo);
    }, kTentativasDeLancamento);
    return foram;
}

std::optional<LinhaDoCaixa> LivroCaixa::ler(int codigo) const {
    const sql::Linhas l = sql::linhas(m_conexao, QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                                      {{QStringLiteral("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    const auto texto = [&](const char* c) {
        const QVariant v = l.valor(0, QLatin1String(c));
        // Text columns that come back as byte arrays are decoded as UTF-8; other types convert
        // through QVariant.
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    };
    const auto dinheiro = [&](const char* c) { return Dinheiro::deCentavos(l.centavos(0, QLatin1String(c))); };
    const auto inteiro = [&](const char* c) -> std::optional<int> {
        const QVariant v = l.valor(0, QLatin1String(c));
        // NULL stays an empty optional, so a missing employee or attendance is not read as 0.
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    LinhaDoCaixa r;
    r.codigo = codigo;
    r.data = l.valor(0, QStringLiteral("CAIXA_DATA")).toDate();
    r.hora = l.valor(0, QStringLiteral("CAIXA_HORA")).toTime();
    Lancamento& x = r.lancamento;
    x.conta = texto("CAIXA_CONTA");
    x.documento = texto("CAIXA_DOCUMENTO");
    x.custo = dinheiro("CAIXA_VCUSTO");
    x.entrada = dinheiro("CAIXA_ENTRADA");
    x.saida = dinheiro("CAIXA_SAIDA");
    x.jurosRecebidos = dinheiro("CAIXA_RJUROS");
    x.jurosPagos = dinheiro("CAIXA_PJUROS");
    x.formaPagamento = texto("CAIXA_FPAGAMENTO");
    x.funcionario = inteiro("CAIXA_FUNCIONARIO");
    x.comissao = dinheiro("CAIXA_VCOMISSAO");
    x.observacao = texto("CAIXA_OBS");
    // The attendance is kept in CAIXA_VPAGAMENTO, the same column lancar writes it to.
    x.atendimento = inteiro("CAIXA_VPAGAMENTO");
    x.pixId = texto("CAIXA_PIX_ID");
    r.saldo = dinheiro("CAIXA_VATUAL");
    return r;
}

QStringList LivroCaixa::contasEmUso() const {
    return sql::distintos(m_conexao, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA"));
}

ResumoCaixa LivroCaixa::resumo(QDate inicio, QDate fim) const {
    const ConsultaCaixa c = consultaResumoCaixa(inicio, fim);
    QVariantMap valores;
    // sqlComNomes fills valores with the parameters its named query needs.
    const QString comNomes = c.sqlComNomes(&valores);
    const sql::Linhas l = sql::linhas(m_conexao, comNomes, valores);
    ResumoCaixa r;
    // With no result row, every figure stays empty and linhas stays 0.
    if (l.vazio()) return r;
    r.linhas = l.valor(0, QStringLiteral("LINHAS")).toInt();
    const auto figura = [&](const char* coluna) -> std::optional<Dinheiro> {
        const QVariant v = l.valor(0, QLatin1String(coluna));
        // A NULL sum, as when no row falls in the range, stays empty instead of 0.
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

Dinheiro LivroCaixa::saldoAtual() const {
    // Picks the newest row by key, not by date, because keys follow booking order and each balance
    // carries the one before it.
    return Dinheiro::doBanco(sql::valor(
        m_conexao,
        QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC")));
}

}  // namespace financas
