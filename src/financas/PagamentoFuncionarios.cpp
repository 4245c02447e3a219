/*
 * Handles paying employees: it validates a payment, warns about earlier payments whose periods
 * overlap, records the payment in FUNCIONARIOS_PAGAMENTOS with its cash movement, and reverses it.
 * pagarFuncionario and estornarPagamento each run in one retried transaction that writes both the
 * payment table and the cash book through LivroCaixa, so a payment and its cash row commit or roll
 * back together. When paying, the cash booking is the last step. A payment's cash row is found
 * again by its payment form holding the payment key and its account being the salary account. The
 * remaining functions read employees and payment listings.
 */
#include "PagamentoFuncionarios.h"

#include "Consultas.h"
#include "Lancamento.h"
#include "Notifier.h"
#include "Transaction.h"

namespace financas {

namespace {

// Turns a UTF-8 literal into a QString.
QString q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Both dates are included, and every CAIXA row tagged with the employee counts, whatever its
// account.
Dinheiro comissaoDoPeriodo(const QString& conexao, int funcionario, QDate inicio, QDate fim) {
    return Dinheiro::doBanco(sql::valor(
        conexao,
        q("SELECT SUM(CAIXA_VCOMISSAO) FROM CAIXA WHERE CAIXA_FUNCIONARIO = :f AND CAIXA_DATA >= :i "
          "AND CAIXA_DATA <= :d"),
        {{q("f"), funcionario}, {q("i"), inicio}, {q("d"), fim}}));
}

QString recusaDoPagamento(const PagamentoFuncionario& p) {
    // Checks run in order and the first failure is returned, so an unselected employee hides every
    // other fault.
    if (p.funcionario <= 0) return q("Você presia selecionar um funcionario.");
    if (p.salario.centavos() < 0 || p.comissao.centavos() < 0 || p.extras.centavos() < 0)
        return q("O salário, a comissão e os custos extras não podem ser negativos.");
    // Extras are left out of this sum: salary 0 plus commission 0 is refused even when extras are
    // given.
    if (!(p.salario + p.comissao).positivo())
        return q("A soma do salário+comissão não pode ser igual ou menor que zero.");
    if (!p.inicial.isValid() || !p.final.isValid()) return q("Informe as datas do período pago.");
    if (p.final < p.inicial) return q("A data final não pode ser anterior à data inicial.");
    // The total must also fit a cash row, as every amount booked through LivroCaixa must.
    if (const QString r = recusaDeValor(p.total()); !r.isEmpty()) return r;
    return {};
}

std::vector<PagamentoAnterior> pagamentosSobrepostos(const QString& conexao, int funcionario, QDate inicio,
                                                     QDate fim) {
    // Two periods overlap when each starts no later than the other ends: a payment for days 1 to
    // 10 and one for days 10 to 20 overlap on day 10.
    const sql::Linhas l = sql::linhas(
        conexao,
        q("SELECT FPAG_CODIGO, FPAG_DATA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL FROM FUNCIONARIOS_PAGAMENTOS "
          "WHERE FPAG_FUNCIONARIO = :f AND FPAG_DT_INICIAL <= :fim AND FPAG_DT_FINAL >= :inicio "
          "ORDER BY FPAG_DT_INICIAL, FPAG_CODIGO"),
        {{q("f"), funcionario}, {q("inicio"), inicio}, {q("fim"), fim}});
    std::vector<PagamentoAnterior> out;
    for (int i = 0; i < l.quantidade(); ++i)
        out.push_back({l.valor(i, q("FPAG_CODIGO")).toInt(), l.valor(i, q("FPAG_DATA_PAG")).toDate(),
                       l.valor(i, q("FPAG_DT_INICIAL")).toDate(), l.valor(i, q("FPAG_DT_FINAL")).toDate()});
    return out;
}

QString avisoDeSobreposicao(const std::vector<PagamentoAnterior>& anteriores) {
    const QString f = q("dd/MM/yyyy");
    QString lista;
    for (const PagamentoAnterior& a : anteriores)
        lista += q("\n  Pagamento %1, pago em %2: período de %3 a %4")
                     .arg(a.codigo, 5, 10, QLatin1Char('0'))
                     .arg(a.pagoEm.toString(f), a.inicial.toString(f), a.final.toString(f));
    return q("Este funcionário já recebeu um pagamento que cobre parte deste período:") + lista +
           q("\n\nAs comissões desses dias seriam pagas duas vezes. Deseja continuar mesmo assim?");
}

QString observacaoDoCaixa(const QString& nome, QDate dia) {
    return q("PAGAMENTO PARA O FUNCIONARIO: \"") + nome + q("\" NO DIA \"") + dia.toString(q("dd/MM/yyyy")) +
           q("\" DOCUMENTO: \"");
}

PagamentoFeito pagarFuncionario(const QString& conexao, const PagamentoFuncionario& p, int funcionarioLogado,
                                const QDateTime& quando, const std::function<void(int)>& tambem) {
    // Validated before the transaction, so a refused payment never opens one.
    if (const QString r = recusaDoPagamento(p); !r.isEmpty()) throw plataforma::Recusa(r);
    PagamentoFeito feito;
    feito.valor = p.total();
    plataforma::inTransaction(
        conexao,
        [&] {
            // Checked inside the transaction, so an employee deleted after the form was filled is
            // refused and nothing is written.
            if (sql::valor(conexao, q("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_CODIGO = :f"),
                           {{q("f"), p.funcionario}})
                    .isNull())
                throw plataforma::Recusa(q("Este funcionário não existe mais no cadastro."));
            feito.codigo = sql::inserirRetornando(
                               conexao,
                               q("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, "
                                 "FPAG_HORA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, "
                                 "FPAG_CUSTO, FPAG_OBS) VALUES (:f, :dp, :hp, :di, :df, :s, :c, :e, :o) "
                                 "RETURNING FPAG_CODIGO"),
                               {{q("f"), p.funcionario},
                                {q("dp"), quando.date()},
                                {q("hp"), quando.time()},
                                {q("di"), p.inicial},
                                {q("df"), p.final},
                                {q("s"), p.salario.paraBanco()},
                                {q("c"), p.comissao.paraBanco()},
                                {q("e"), p.extras.paraBanco()},
                                {q("o"), p.observacao.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                : QVariant(p.observacao)}})
                               .toInt();
            plataforma::Notifier::announce(conexao, plataforma::Entidade::PagamentosFuncionarios, feito.codigo);
            // tambem gets the new payment key inside the same transaction, before the booking, so
            // whatever it writes commits or rolls back with the payment.
            if (tambem) tambem(feito.codigo);
            // The booking is the last step: the cash book's lock is held the shortest time.
            feito.caixa = LivroCaixa(conexao).lancar(
                lancamentoDoSalario(feito.codigo, feito.valor, observacaoDoCaixa(p.nome, quando.date()),
                                    funcionarioLogado),
                quando);
        },
        kTentativasDeLancamento);
    return feito;
}

std::vector<int> linhasDoCaixaDoPagamento(const QString& conexao, int codigo) {
    const sql::Linhas l =
        sql::linhas(conexao,
                    q("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_FPAGAMENTO = :p AND CAIXA_CONTA = :conta "
                      "ORDER BY CAIXA_FPAGAMENTO, CAIXA_CODIGO"),
                    {{q("p"), QString::number(codigo)}, {q("conta"), contaPagamentoFuncionarios()}});
    std::vector<int> out;
    for (const auto& linha : l.linhas) out.push_back(linha.at(0).toInt());
    return out;
}

ResultadoEstorno estornarPagamento(const QString& conexao, int codigo, bool aceitarSemCaixa) {
    ResultadoEstorno r;
    plataforma::inTransaction(conexao, [&] {
        // Reset on each try, since a conflict reruns the lambda.
        r = {};
        if (sql::valor(conexao, q("SELECT FPAG_CODIGO FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = :c"),
                       {{q("c"), codigo}})
                .isNull()) {
            r.situacao = Estorno::NaoExiste;
            return;
        }
        const std::vector<int> linhas = linhasDoCaixaDoPagamento(conexao, codigo);
        r.linhasNoCaixa = int(linhas.size());
        // With more than one cash row, nothing is deleted and the caller decides what to do.
        if (linhas.size() > 1) {
            r.situacao = Estorno::VariasLinhas;
            return;
        }
        // Without a cash row, the payment is reversed only when the caller accepts that.
        if (linhas.empty() && !aceitarSemCaixa) {
            r.situacao = Estorno::SemLinhaNoCaixa;
            return;
        }
        // Deleting the cash row takes the cash book's lock and moves later balances before the
        // payment table is touched.
        if (!linhas.empty()) LivroCaixa(conexao).apagar(linhas.front());
        // The services' commissions it paid are unpaid again.
        sql::executar(conexao,
                      q("UPDATE ATENDIMENTOS_SERVICOS SET ASER_COMISSAO_FPAG = NULL, ASER_COMISSAO_PAGA = NULL "
                        "WHERE ASER_COMISSAO_FPAG = :c"),
                      {{q("c"), codigo}});
        const int n = sql::executar(conexao, q("DELETE FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = :c"),
                                    {{q("c"), codigo}});
        // n is 0 only when the payment row went after the existence check above, and the result
        // then reports NaoExiste.
        r.situacao = n == 1 ? Estorno::Feito : Estorno::NaoExiste;
        if (n == 1) plataforma::Notifier::announce(conexao, plataforma::Entidade::PagamentosFuncionarios, codigo);
    }, kTentativasDeLancamento);  // the deletion waits for the cash book like a booking
    return r;
}

std::optional<FuncionarioParaPagamento> lerFuncionario(const QString& conexao, int codigo) {
    const sql::Linhas l = sql::linhas(conexao,
                                      q("SELECT FUN_NOME, FUN_DOC_FIN, FUN_SALARIO, FUN_ADMISSAO, FUN_CARTEIRA, "
                                        "FUN_PIS FROM FUNCIONARIOS WHERE FUN_CODIGO = :c"),
                                      {{q("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    FuncionarioParaPagamento f;
    f.nome = l.valor(0, q("FUN_NOME")).toString();
    f.documento = l.valor(0, q("FUN_DOC_FIN")).toString();
    f.salario = Dinheiro::deCentavos(l.centavos(0, q("FUN_SALARIO")));
    f.admissao = l.valor(0, q("FUN_ADMISSAO")).toDate();
    f.carteira = l.valor(0, q("FUN_CARTEIRA")).toString();
    f.pis = l.valor(0, q("FUN_PIS")).toString();
    return f;
}

QString nomeDoFuncionario(const QString& conexao, int codigo) {
    return sql::valor(conexao, q("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = :c"), {{q("c"), codigo}})
        .toString();
}

std::vector<std::pair<int, QString>> funcionariosPorNome(const QString& conexao) {
    std::vector<std::pair<int, QString>> r;
    const sql::Linhas l = sql::linhas(conexao, q("SELECT FUN_CODIGO, FUN_NOME FROM FUNCIONARIOS ORDER BY FUN_NOME"));
    for (const auto& linha : l.linhas) r.emplace_back(linha[0].toInt(), linha[1].toString());
    return r;
}

ConsultaPagamentos consultaPagamentos(const FiltroPagamentos& f) {
    ConsultaPagamentos c;
    QString onde;
    switch (f.tipo) {
        case FiltroPagamentos::Tipo::Todos: break;
        case FiltroPagamentos::Tipo::Datas:
            onde = q(" WHERE FPAG_DATA_PAG >= :inicio AND FPAG_DATA_PAG <= :fim");
            c.valores = {{q("inicio"), f.inicio}, {q("fim"), f.fim}};
            break;
        case FiltroPagamentos::Tipo::Funcionario:
            onde = q(" WHERE FPAG_FUNCIONARIO = :f");
            c.valores = {{q("f"), f.codigo}};
            break;
        case FiltroPagamentos::Tipo::Codigo:
            onde = q(" WHERE FPAG_CODIGO = :c");
            c.valores = {{q("c"), f.codigo}};
            break;
    }
    c.sql = q("SELECT * FROM FUNCIONARIOS_PAGAMENTOS") + onde + q(" ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC");
    // Wraps the plain query as a derived table and adds each row's employee name through a
    // subquery; the ordering stays inside the wrapped query.
    c.comNomes = q("SELECT L.*, (SELECT FUN_NOME FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = L.FPAG_FUNCIONARIO) "
                   "AS FUNCIONARIO_NOME FROM (%1) L")
                     .arg(c.sql);
    return c;
}

bool alterarObservacaoDoPagamento(const QString& conexao, int codigo, const QString& observacao) {
    int n = 0;
    plataforma::inTransaction(conexao, [&] {
        // An empty observation is stored as NULL.
        n = sql::executar(conexao, q("UPDATE FUNCIONARIOS_PAGAMENTOS SET FPAG_OBS = :o WHERE FPAG_CODIGO = :c"),
                          {{q("o"), observacao.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(observacao)},
                           {q("c"), codigo}});
        // The announcement happens only when the row existed, and a missing payment gives false.
        if (n > 0) plataforma::Notifier::announce(conexao, plataforma::Entidade::PagamentosFuncionarios, codigo);
    });
    return n > 0;
}

}  // namespace financas
