/*
 * Reads, creates, edits, deletes and settles accounts receivable in the RECEBER table, and books
 * each settlement in the cash book. Every write runs inside plataforma::inTransaction, and every
 * rule that fails throws RecusaReceber through exigir, carrying the message shown to the user.
 * Before writing, receber and alterarContaReceber re-read the row and compare it with the
 * ContaComoLida snapshot taken when the window opened, so a change made at another station stops
 * the write. receber settles one account, while receberDoCliente pays down a client's open
 * accounts in code order and books one combined entry. The remaining helpers parse typed money and
 * interest-rate text and compute days late and proposed interest.
 */
#include "Receber.h"

#include <cmath>

#include "Consultas.h"
#include "ContasReceber.h"
#include "DbError.h"
#include "Transaction.h"

namespace financeiro {

namespace {

// Both joins are LEFT JOINs, so an account whose client or employee row is gone still comes back,
// with CLI_NOME or FUN_NOME null, which texto turns into an empty name.
const QString kSelecionarConta = QStringLiteral(
    "SELECT R.REC_CODIGO, R.REC_CONTA, R.REC_PARCELA, R.REC_DOCUMENTO, R.REC_CLIENTE, "
    "R.REC_DT_EMISSAO, R.REC_HR_EMISSAO, R.REC_DT_VENCIMENTO, R.REC_DT_RECEBIMENTO, "
    "R.REC_HR_RECEBIMENTO, R.REC_VR_CUSTO, R.REC_VR_TOTAL, R.REC_VR_RECEBIDO, "
    "R.REC_FUNCIONARIO, R.REC_COMISSAO, R.REC_OBS, C.CLI_NOME, F.FUN_NOME FROM RECEBER R "
    "LEFT JOIN CLIENTES C ON C.CLI_CODIGO = R.REC_CLIENTE "
    "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = R.REC_FUNCIONARIO WHERE R.REC_CODIGO = :c");

// Text of a column: fixed-size texts come back padded, long texts as UTF-8 bytes.
QString texto(const QVariant& v) {
    // A null column gives an empty string, so callers cannot tell a NULL apart from an empty text.
    if (v.isNull()) return {};
    // Byte-array values are decoded as UTF-8 and not trimmed. Only the QString path below strips
    // the padding.
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    return v.toString().trimmed();
}

// NULL becomes nullopt, so "no client" stays distinct from code 0. A non-numeric value still
// converts through toInt.
std::optional<int> inteiro(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

// An empty text is bound as a typed NULL QString rather than as '', so the column stays NULL.
QVariant textoOuNulo(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Codes of zero or below mean "none" and are bound as a typed NULL int. For example, cliente 0
// stores NULL in REC_CLIENTE.
QVariant codigoOuNulo(int c) { return c > 0 ? QVariant(c) : QVariant(QMetaType(QMetaType::Int)); }

// Every validation in this file goes through here. The throw aborts the caller and, inside
// inTransaction, the transaction too.
void exigir(bool condicao, const QString& texto) {
    if (!condicao) throw RecusaReceber(texto);
}

const QString kMudouNoutraEstacao = QStringLiteral(
    "Esta conta foi alterada em outra estação (recebida ou editada) depois que foi aberta "
    "aqui. Nada foi gravado; feche a janela e abra a conta novamente para ver os valores "
    "atuais.");
const QString kNaoExisteMais =
    QStringLiteral("Esta conta não existe mais: outra estação a apagou. Nada foi gravado.");

// agora is dereferenced only after the first exigir, which throws when the row is gone. The check
// covers the total and the received amount, which are the two values a settlement or an edit
// elsewhere changes.
void conferirComoLida(const std::optional<ContaLida>& agora, const ContaComoLida& lida) {
    exigir(agora.has_value(), kNaoExisteMais);
    exigir(agora->conta.total == lida.total && agora->conta.recebido == lida.recebido,
           kMudouNoutraEstacao);
}

// Lengths are counted in QString characters on the untrimmed text. Only the emptiness check of
// conta trims.
void conferirDados(const DadosDaConta& d) {
    exigir(!d.conta.trimmed().isEmpty(), QStringLiteral("Preencha a conta de lançamento."));
    exigir(d.conta.size() <= 30, QStringLiteral("A conta aceita no máximo 30 caracteres."));
    exigir(d.parcela.size() <= 5, QStringLiteral("A parcela aceita no máximo 5 caracteres."));
    exigir(d.documento.size() <= 25,
           QStringLiteral("O documento aceita no máximo 25 caracteres."));
    // A zero total is refused as well, because positivo() excludes zero.
    exigir(d.total.positivo(),
           QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"));
    exigir(d.custo.centavos() >= 0 && d.comissao.centavos() >= 0,
           QStringLiteral("O valor de custo e a comissão não podem ser negativos."));
    exigir(d.emissao.isValid() && d.horaEmissao.isValid(),
           QStringLiteral("Informe da data de emissão."));
}

// Builds the named parameters of the UPDATE in alterarContaReceber. An empty parcela defaults to
// "1/1", the same rule incluirContaReceber applies, and an invalid vencimento is bound as NULL.
QVariantMap valoresDe(const DadosDaConta& d) {
    QVariantMap v{{QStringLiteral("conta"), d.conta},
                  {QStringLiteral("parcela"), d.parcela.isEmpty() ? QStringLiteral("1/1") : d.parcela},
                  {QStringLiteral("documento"), textoOuNulo(d.documento)},
                  {QStringLiteral("cliente"), codigoOuNulo(d.cliente)},
                  {QStringLiteral("emissao"), d.emissao},
                  {QStringLiteral("hemissao"), d.horaEmissao},
                  {QStringLiteral("vencimento"), d.vencimento.isValid() ? QVariant(d.vencimento)
                                                                     : QVariant(QMetaType(QMetaType::QDate))},
                  {QStringLiteral("custo"), d.custo.paraBanco()},
                  {QStringLiteral("total"), d.total.paraBanco()},
                  {QStringLiteral("comissao"), d.comissao.paraBanco()},
                  {QStringLiteral("funcionario"), codigoOuNulo(d.funcionario)},
                  {QStringLiteral("obs"), textoOuNulo(d.observacao)}};
    return v;
}

}  // namespace

// Returns nullopt when no row has this code. Callers use that as the "deleted elsewhere" signal.
std::optional<ContaLida> lerContaReceber(const QString& conexao, int codigo) {
    const sql::Linhas l = sql::linhas(conexao, kSelecionarConta, {{QStringLiteral("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    const auto v = [&](const char* n) { return l.valor(0, QLatin1String(n)); };
    ContaLida c;
    c.codigo = v("REC_CODIGO").toInt();
    c.conta.conta = texto(v("REC_CONTA"));
    c.conta.documento = texto(v("REC_DOCUMENTO"));
    c.conta.observacao = texto(v("REC_OBS"));
    // Employee and client come back as optional ints, so a NULL column stays empty instead of
    // becoming 0.
    c.conta.funcionario = inteiro(v("REC_FUNCIONARIO"));
    c.conta.total = Dinheiro::doBanco(v("REC_VR_TOTAL"));
    c.conta.custo = Dinheiro::doBanco(v("REC_VR_CUSTO"));
    c.conta.comissao = Dinheiro::doBanco(v("REC_COMISSAO"));
    c.conta.recebido = Dinheiro::doBanco(v("REC_VR_RECEBIDO"));
    c.parcela = texto(v("REC_PARCELA"));
    c.cliente = inteiro(v("REC_CLIENTE"));
    c.nomeCliente = texto(v("CLI_NOME"));
    c.nomeFuncionario = texto(v("FUN_NOME"));
    // A NULL date or time column converts to an invalid QDate or QTime. This is how "not received
    // yet" shows up in dataRecebimento.
    c.emissao = v("REC_DT_EMISSAO").toDate();
    c.horaEmissao = v("REC_HR_EMISSAO").toTime();
    c.vencimento = v("REC_DT_VENCIMENTO").toDate();
    c.dataRecebimento = v("REC_DT_RECEBIMENTO").toDate();
    c.horaRecebimento = v("REC_HR_RECEBIMENTO").toTime();
    return c;
}

// The result is clamped to zero and invalid dates give 0. For example, due on the 10th and today
// the 13th gives 3, and today the 8th gives 0.
int diasDeAtraso(QDate vencimento, QDate hoje) {
    if (!vencimento.isValid() || !hoje.isValid()) return 0;
    return int(std::max<qint64>(0, vencimento.daysTo(hoje)));
}

// A comma is accepted as the decimal separator. "2,5" gives 2.5, while "abc", "-1", "inf" or "0"
// all give 0.0, meaning no interest.
double taxaDeJurosDoTexto(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double taxa = t.toDouble(&ok);
    return ok && std::isfinite(taxa) && taxa > 0 ? taxa : 0.0;
}

// The monthly rate is prorated over a 30.5-day month. For example, 1000.00 open at 3% for 10 days
// gives 1000 × 0.03 / 30.5 × 10 ≈ 9.836, which rounds half-up to 9.84.
Dinheiro jurosPropostos(Dinheiro aberto, double taxaMensal, int dias) {
    if (dias <= 0 || taxaMensal <= 0 || !aberto.positivo()) return {};
    return aberto.vezes(taxaMensal / 100.0 / 30.5 * dias, Arredondamento::MeioParaCima);
}

// The cheap checks on the typed payment run before the transaction opens, so bad input never
// touches the database.
Lancado receber(const QString& conexao, const ContaComoLida& lida, const Quitacao& q,
                const QDateTime& quando) {
    exigir(q.valor.positivo(), QStringLiteral("Informe um valor positivo."));
    exigir(q.juros.centavos() >= 0, QStringLiteral("Os juros não podem ser negativos."));
    exigir(!q.forma.trimmed().isEmpty(), QStringLiteral("Informe a forma de pagamento."));
    Lancado feito;
    plataforma::inTransaction(
        conexao,
        [&] {
            // The row is re-read inside the transaction, so the comparison and the UPDATE see the
            // same state.
            const std::optional<ContaLida> agora = lerContaReceber(conexao, lida.codigo);
            conferirComoLida(agora, lida);
            const ContaReceber& c = agora->conta;
            // This refuses an account that is already fully received, that is, when recebido
            // reaches total.
            exigir(c.total > c.recebido,
                   QStringLiteral("Esta conta já foi recebida. Se tiver algum dado errado "
                                  "edite-a!"));
            // Only the principal is capped at the open amount. For example, with total 100 and
            // recebido 40, a valor of 60 passes and 61 is refused.
            exigir(q.valor <= c.total - c.recebido,
                   QStringLiteral("O valor a receber deve ser igual ou menor que o valor da "
                                  "dívida!"));
            // Interest is added into REC_VR_RECEBIDO together with the principal. Continuing the
            // example, valor 60 plus juros 5 stores 105.
            const int n = sql::executar(
                conexao,
                QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = :r, REC_DT_RECEBIMENTO = :d, "
                               "REC_HR_RECEBIMENTO = :h WHERE REC_CODIGO = :c"),
                {{QStringLiteral("r"), (c.recebido + q.valor + q.juros).paraBanco()},
                 {QStringLiteral("d"), quando.date()},
                 {QStringLiteral("h"), quando.time()},
                 {QStringLiteral("c"), lida.codigo}});
            // Zero rows updated means the row vanished between the read and the write, so the
            // whole transaction is abandoned.
            exigir(n == 1, kNaoExisteMais);
            // The booking is the last step: the cash book's lock is held the shortest time.
            feito = LivroCaixa(conexao).lancar(lancamentoDoRecebimento(c, q), quando);
        },
        kTentativasDeLancamento);
    return feito;
}

namespace {

// A snapshot of one open account, holding just the values needed to total a client's debt and to
// spread a payment over it.
struct Aberta {
    int codigo;
    Dinheiro total, recebido, custo, comissao;
};

// COALESCE counts a NULL received amount as 0, so an account never paid still counts as open.
// ORDER BY REC_CODIGO fixes the order in which receberDoCliente fills the accounts.
std::vector<Aberta> lerAbertas(const QString& conexao, int cliente) {
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT REC_CODIGO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, "
                       "REC_COMISSAO FROM RECEBER WHERE REC_CLIENTE = :c AND "
                       "COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL ORDER BY REC_CODIGO"),
        {{QStringLiteral("c"), cliente}});
    std::vector<Aberta> out;
    for (int i = 0; i < l.quantidade(); ++i)
        out.push_back({l.valor(i, QStringLiteral("REC_CODIGO")).toInt(),
                       Dinheiro::doBanco(l.valor(i, QStringLiteral("REC_VR_TOTAL"))),
                       Dinheiro::doBanco(l.valor(i, QStringLiteral("REC_VR_RECEBIDO"))),
                       Dinheiro::doBanco(l.valor(i, QStringLiteral("REC_VR_CUSTO"))),
                       Dinheiro::doBanco(l.valor(i, QStringLiteral("REC_COMISSAO")))});
    return out;
}

// aberto adds up total minus recebido over every row, while somas keeps the raw totals, cost,
// commission and received amounts for the cash-book entry.
AbertasDoCliente somar(const std::vector<Aberta>& abertas) {
    AbertasDoCliente a;
    for (const Aberta& c : abertas) {
        a.somas.total += c.total;
        a.somas.custo += c.custo;
        a.somas.comissao += c.comissao;
        a.somas.quitado += c.recebido;
        a.aberto += c.total - c.recebido;
        ++a.quantidade;
    }
    return a;
}

}  // namespace

AbertasDoCliente abertasDoCliente(const QString& conexao, int cliente) {
    return somar(lerAbertas(conexao, cliente));
}

// Unlike receber, this path also requires an account, a document and a description, because they
// describe the single combined cash-book entry.
RecebidoDoCliente receberDoCliente(const QString& conexao, int cliente, const QuitacaoDigitada& d,
                                   int funcionarioLogado, const QDateTime& quando) {
    const Quitacao& q = d.quitacao;
    exigir(q.valor.positivo(), QStringLiteral("Informe um valor positivo."));
    exigir(q.juros.centavos() >= 0, QStringLiteral("Os juros não podem ser negativos."));
    exigir(!q.forma.trimmed().isEmpty(), QStringLiteral("Informe a forma de pagamento"));
    exigir(!d.conta.trimmed().isEmpty(), QStringLiteral("Informe a conta de lançamento."));
    exigir(!d.documento.trimmed().isEmpty(), QStringLiteral("Informe o campo \"Documento\"."));
    exigir(!d.observacao.trimmed().isEmpty(),
           QStringLiteral("Informe o motivo (descrição) do lançamento."));
    RecebidoDoCliente r;
    plataforma::inTransaction(
        conexao,
        [&] {
            // The results are cleared at the top of the lambda, so any further run of it starts
            // from zero instead of adding to an earlier count.
            r = {};
            const std::vector<Aberta> abertas = lerAbertas(conexao, cliente);
            const AbertasDoCliente soma = somar(abertas);
            // The open accounts are re-read here, not taken from an earlier abertasDoCliente call,
            // so the cap below uses the balance at write time.
            exigir(soma.quantidade > 0, QStringLiteral("O cliente não está em débito."));
            exigir(q.valor <= soma.aberto,
                   QStringLiteral("O valor a receber deve ser menor ou igual ao valor da dívida. "
                                  "Em aberto agora: %1.")
                       .arg(soma.aberto.exibicao()));
            // The payment fills accounts in code order. For example, with A open 70 and B open 50,
            // a valor of 90 puts 70 on A and 20 on B, and contasAlteradas ends at 2.
            Dinheiro resta = q.valor;
            for (const Aberta& c : abertas) {
                // The loop stops as soon as the payment is used up, so later accounts are left
                // untouched.
                if (!resta.positivo()) break;
                const Dinheiro parte = std::min(resta, c.total - c.recebido);
                const int n = sql::executar(
                    conexao,
                    QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = :r, "
                                   "REC_DT_RECEBIMENTO = :d, REC_HR_RECEBIMENTO = :h "
                                   "WHERE REC_CODIGO = :c"),
                    {{QStringLiteral("r"), (c.recebido + parte).paraBanco()},
                     {QStringLiteral("d"), quando.date()},
                     {QStringLiteral("h"), quando.time()},
                     {QStringLiteral("c"), c.codigo}});
                exigir(n == 1, kNaoExisteMais);
                resta -= parte;
                ++r.contasAlteradas;
            }
            // One entry is booked for the whole payment, built from the totals of all open
            // accounts, not only from the ones this payment reached.
            r.lancado = LivroCaixa(conexao).lancar(
                lancamentoDoRecebimentoDoCliente(soma.somas, d, funcionarioLogado), quando);
        },
        kTentativasDeLancamento);
    return r;
}

// An empty plan is refused before any transaction. Otherwise each installment becomes one account,
// and the codes are returned in plan order.
std::vector<int> gravarPlano(const QString& conexao, const PlanoAGravar& p,
                             const QDateTime& quando) {
    exigir(!p.parcelas.empty(), QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"));
    std::vector<int> codigos;
    plataforma::inTransaction(conexao, [&] {
        // The vector is cleared so that any repeated run of the lambda does not leave codes from
        // an earlier run.
        codigos.clear();
        for (const ParcelaDoPlano& parcela : p.parcelas) {
            DadosDaConta d;
            d.conta = p.conta;
            d.parcela = parcela.rotulo;
            d.documento = p.documento;
            d.cliente = p.cliente;
            // Every installment gets the same emission date and time, quando, and differs only in
            // label, due date and amounts.
            d.emissao = quando.date();
            d.horaEmissao = quando.time();
            d.vencimento = parcela.vencimento;
            d.custo = parcela.custo;
            d.total = parcela.total;
            d.comissao = parcela.comissao;
            d.funcionario = p.funcionario;
            d.observacao = p.observacao;
            codigos.push_back(incluirContaReceber(conexao, d));
        }
    });
    return codigos;
}

// The data is validated once here, so gravarPlano checks each installment through this same path.
int incluirContaReceber(const QString& conexao, const DadosDaConta& d) {
    conferirDados(d);
    NovaContaReceber n;
    n.conta = d.conta;
    n.parcela = d.parcela.isEmpty() ? QStringLiteral("1/1") : d.parcela;
    n.documento = d.documento;
    // The client and employee are set only for positive codes, mirroring codigoOuNulo. Zero leaves
    // them unset.
    if (d.cliente > 0) n.cliente = d.cliente;
    n.emissao = d.emissao;
    n.horaEmissao = d.horaEmissao;
    n.vencimento = d.vencimento;
    n.custo = d.custo;
    n.total = d.total;
    n.comissao = d.comissao;
    if (d.funcionario > 0) n.funcionario = d.funcionario;
    n.observacao = d.observacao;
    int codigo = 0;
    plataforma::inTransaction(conexao, [&] { codigo = criarContaReceber(conexao, n); });
    return codigo;
}

// REC_VR_RECEBIDO is never written here, so an edit cannot change how much was received. The
// snapshot check refuses the edit if that amount changed elsewhere.
void alterarContaReceber(const QString& conexao, const ContaComoLida& lida, const DadosDaConta& d) {
    conferirDados(d);
    plataforma::inTransaction(conexao, [&] {
        conferirComoLida(lerContaReceber(conexao, lida.codigo), lida);
        QVariantMap v = valoresDe(d);
        v.insert(QStringLiteral("codigo"), lida.codigo);
        QString extra;
        // The receipt date is written only when the optional is engaged. If it is engaged but
        // invalid, the column is cleared to NULL, and if it is absent the column is left alone.
        // The time below follows the same rule.
        if (d.dataRecebimento) {
            extra += QStringLiteral(", REC_DT_RECEBIMENTO = :drec");
            v.insert(QStringLiteral("drec"), d.dataRecebimento->isValid()
                                                 ? QVariant(*d.dataRecebimento)
                                                 : QVariant(QMetaType(QMetaType::QDate)));
        }
        if (d.horaRecebimento) {
            extra += QStringLiteral(", REC_HR_RECEBIMENTO = :hrec");
            v.insert(QStringLiteral("hrec"), d.horaRecebimento->isValid()
                                                 ? QVariant(*d.horaRecebimento)
                                                 : QVariant(QMetaType(QMetaType::QTime)));
        }
        // extra is spliced in before WHERE, so the receipt columns join the SET list only when
        // they were requested.
        const int n = sql::executar(
            conexao,
            QStringLiteral("UPDATE RECEBER SET REC_CONTA = :conta, REC_PARCELA = :parcela, "
                           "REC_DOCUMENTO = :documento, REC_CLIENTE = :cliente, "
                           "REC_DT_EMISSAO = :emissao, REC_HR_EMISSAO = :hemissao, "
                           "REC_DT_VENCIMENTO = :vencimento, REC_VR_CUSTO = :custo, "
                           "REC_VR_TOTAL = :total, REC_FUNCIONARIO = :funcionario, "
                           "REC_COMISSAO = :comissao, REC_OBS = :obs") +
                extra + QStringLiteral(" WHERE REC_CODIGO = :codigo"),
            v);
        exigir(n == 1, kNaoExisteMais);
    });
}

// There is no snapshot check here. The result is true only when exactly one row was deleted, so an
// already missing code gives false.
bool apagarContaReceber(const QString& conexao, int codigo) {
    int n = 0;
    plataforma::inTransaction(conexao, [&] {
        n = sql::executar(conexao, QStringLiteral("DELETE FROM RECEBER WHERE REC_CODIGO = :c"),
                          {{QStringLiteral("c"), codigo}});
    });
    return n == 1;
}

// Trimming in texto can map padded variants to the same name, so the list re-checks for duplicates
// after DISTINCT and drops empty names.
QStringList contasDosRecebiveis(const QString& conexao) {
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT DISTINCT REC_CONTA FROM RECEBER WHERE REC_CONTA IS NOT "
                                "NULL ORDER BY REC_CONTA"));
    QStringList out;
    for (const auto& linha : l.linhas) {
        const QString t = texto(linha[0]);
        if (!t.isEmpty() && !out.contains(t)) out << t;
    }
    return out;
}

}  // namespace financeiro

namespace financeiro {
// Money text is refused when it has more than two decimals. "10,555" fails, "1.234" fails as a
// single dot with three digits, and "1.234.567" or "12.5" pass on to Dinheiro::deTexto.
std::optional<Dinheiro> valorDigitado(const QString& texto) {
    const QString t = texto.trimmed();
    const int virgula = t.lastIndexOf(QLatin1Char(','));
    // This counts the characters after the last comma.
    if (virgula >= 0 && t.size() - virgula - 1 > 2) return std::nullopt;
    if (virgula < 0) {
        const int ponto = t.lastIndexOf(QLatin1Char('.'));
        // A lone dot is treated as the decimal point. With two or more dots they are taken as
        // thousands separators and not checked here.
        if (ponto >= 0 && t.count(QLatin1Char('.')) == 1 && t.size() - ponto - 1 > 2)
            return std::nullopt;
    }
    return Dinheiro::deTexto(t);
}
}  // namespace financeiro
