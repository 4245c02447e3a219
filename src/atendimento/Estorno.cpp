#include "Estorno.h"

#include "Agenda.h"
#include "Consultas.h"
#include "DbError.h"
#include "Lancamento.h"
#include "LivroCaixa.h"
#include "Notifier.h"
#include "Rateio.h"
#include "Transaction.h"

namespace atendimento {

using plataforma::inTransaction;

QString contaDoEstorno() { return QStringLiteral("ESTORNO ATENDIMENTO"); }

namespace mensagens {
QString jaEstornado() { return QStringLiteral("Este atendimento já foi estornado."); }
QString naoFinalizado() {
    return QStringLiteral("Este atendimento ainda não foi finalizado: não há o que estornar.\r\n\r\n"
                          "Para desistir dele, exclua os lançamentos e cancele-o.");
}
}  // namespace mensagens

namespace {

const QString P_ATE = QStringLiteral("a");

// Why the attendance could not be marked reversed: it is gone, reversed before or still open.
Recusa porQueNaoEstorna(const QString& c, int atendimento) {
    const QVariant status = sql::valor(
        c, QStringLiteral("SELECT COALESCE(ATE_STATUS, 0) FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
        {{P_ATE, atendimento}});
    if (status.isNull()) return Recusa(mensagens::naoEncontrado());
    if (status.toInt() == kEstornado) return Recusa(mensagens::jaEstornado());
    return Recusa(mensagens::naoFinalizado());
}

// The reversing row of a cash row: every money column negated, so that whatever figure the
// cash book sums (in, out, interest, cost, commission, profit, balance) the two rows add up to
// zero.
financas::Lancamento reverso(const financas::Lancamento& original, int atendimento, int funcionarioLogado,
                             const QString& observacao) {
    financas::Lancamento l;
    l.conta = contaDoEstorno();
    l.documento = QString::number(atendimento);
    l.custo = -original.custo;
    l.entrada = -original.entrada;
    l.saida = -original.saida;
    l.jurosRecebidos = -original.jurosRecebidos;
    l.jurosPagos = -original.jurosPagos;
    l.comissao = -original.comissao;
    l.formaPagamento = original.formaPagamento;
    // A commission is taken back from whom it was credited to.
    l.funcionario = original.comissao.zero() || !original.funcionario ? std::optional<int>(funcionarioLogado)
                                                                       : original.funcionario;
    l.observacao = observacao;
    return l;
}

// The cash rows the visit booked, read under the cash book's lock (no workstation corrects
// or deletes them until the commit).
std::vector<std::pair<int, financas::Lancamento>> linhasDoCaixa(const QString& c, int atendimento) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
                          "CAIXA_PJUROS, CAIXA_VCOMISSAO, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO FROM CAIXA "
                          "WHERE CAIXA_VPAGAMENTO = :a ORDER BY CAIXA_VPAGAMENTO, CAIXA_CODIGO"),
        {{P_ATE, atendimento}});
    std::vector<std::pair<int, financas::Lancamento>> out;
    for (int i = 0; i < l.quantidade(); ++i) {
        const auto din = [&](const char* coluna) { return Dinheiro::deCentavos(l.centavos(i, QLatin1String(coluna))); };
        financas::Lancamento x;
        x.custo = din("CAIXA_VCUSTO");
        x.entrada = din("CAIXA_ENTRADA");
        x.saida = din("CAIXA_SAIDA");
        x.jurosRecebidos = din("CAIXA_RJUROS");
        x.jurosPagos = din("CAIXA_PJUROS");
        x.comissao = din("CAIXA_VCOMISSAO");
        x.formaPagamento = l.valor(i, QStringLiteral("CAIXA_FPAGAMENTO")).toString();
        const QVariant f = l.valor(i, QStringLiteral("CAIXA_FUNCIONARIO"));
        if (!f.isNull()) x.funcionario = f.toInt();
        out.emplace_back(l.valor(i, QStringLiteral("CAIXA_CODIGO")).toInt(), x);
    }
    return out;
}

// The form of payment a receipt on the visit's receivables is reversed with: the receivable
// does not keep the form it was received with, so the form the deferred payment named stands
// for it (when the visit's deferred payments named one form), else "OUTROS".
QString formaDasContas(const QString& c, int atendimento) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT DISTINCT APAG_FORMA FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :a "
                          "AND APAG_DESTINO = :d AND APAG_FORMA IS NOT NULL"),
        {{P_ATE, atendimento}, {QStringLiteral("d"), kDestinoReceber}});
    return l.quantidade() == 1 ? l.linhas[0][0].toString() : QStringLiteral("OUTROS");
}

// What was received on each of the visit's receivables, as the reversing rows of those
// receipts; then the receivables are deleted. A receipt adds its interest to the amount
// received, so what goes beyond the account's total is taken as interest; the rest as
// principal, with its share of the account's cost and commission.
std::vector<financas::Lancamento> apagarContas(const QString& c, const PedidoDeEstorno& p, int* apagadas) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT REC_CODIGO, REC_PARCELA, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, "
                          "REC_COMISSAO, REC_FUNCIONARIO FROM RECEBER WHERE REC_ATENDIMENTO = :a "
                          "ORDER BY REC_ATENDIMENTO, REC_CODIGO"),
        {{P_ATE, p.atendimento}});
    std::vector<financas::Lancamento> reversos;
    if (l.vazio()) return reversos;
    const QString forma = formaDasContas(c, p.atendimento);
    for (int i = 0; i < l.quantidade(); ++i) {
        const auto din = [&](const char* coluna) { return Dinheiro::deCentavos(l.centavos(i, QLatin1String(coluna))); };
        const Dinheiro total = din("REC_VR_TOTAL"), recebido = din("REC_VR_RECEBIDO");
        if (recebido.zero()) continue;
        const Dinheiro juros = recebido > total && total.centavos() >= 0 ? recebido - total : Dinheiro{};
        const Dinheiro principal = recebido - juros;
        const financas::Parcelas partes =
            financas::ratear(financas::ContaRateada{total, din("REC_VR_CUSTO"), din("REC_COMISSAO"), {}}, principal);
        financas::Lancamento recebimento;
        recebimento.entrada = principal;
        recebimento.jurosRecebidos = juros;
        recebimento.custo = partes.custo;
        recebimento.comissao = partes.comissao;
        recebimento.formaPagamento = forma;
        const QVariant f = l.valor(i, QStringLiteral("REC_FUNCIONARIO"));
        if (!f.isNull()) recebimento.funcionario = f.toInt();
        const QString parcela = l.valor(i, QStringLiteral("REC_PARCELA")).toString().trimmed();
        reversos.push_back(reverso(
            recebimento, p.atendimento, p.funcionarioLogado,
            QStringLiteral("Estorno do recebimento da conta a receber %1%2 do atendimento N°%3")
                .arg(l.valor(i, QStringLiteral("REC_CODIGO")).toString(),
                     parcela.isEmpty() ? QString() : QStringLiteral(" (parcela %1)").arg(parcela),
                     QString::number(p.atendimento))));
    }
    sql::executar(c, QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = 0, REC_DT_RECEBIMENTO = NULL, "
                                    "REC_HR_RECEBIMENTO = NULL WHERE REC_ATENDIMENTO = :a"),
                  {{P_ATE, p.atendimento}});
    *apagadas = sql::executar(
        c, QStringLiteral("DELETE FROM RECEBER WHERE REC_ATENDIMENTO = :a AND COALESCE(REC_VR_RECEBIDO, 0) = 0"),
        {{P_ATE, p.atendimento}});
    // Another workstation's receipt or new receivable in between would leave one behind, or
    // delete one not reversed.
    if (*apagadas != l.quantidade())
        throw plataforma::DbError(QStringLiteral("As contas a receber deste atendimento mudaram durante o estorno; "
                                                 "nada foi estornado. Tente novamente."));
    plataforma::Notifier::announce(c, plataforma::Entidade::Receber);
    return reversos;
}

// The products the visit took from stock go back (a relative update: other workstations'
// sales meanwhile are kept).
void devolverEstoque(const QString& c, int atendimento) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT APROD_PRODUTO, APROD_QUANTIDADE FROM ATENDIMENTOS_PRODUTOS "
                          "WHERE APROD_ATENDIMENTO = :a AND APROD_CON_ESTOQUE = 1 ORDER BY APROD_ATENDIMENTO, APROD_CODIGO"),
        {{P_ATE, atendimento}});
    for (const auto& linha : l.linhas) {
        plataforma::Notifier::announce(c, plataforma::Entidade::Produtos, linha[0].toLongLong());
        sql::executar(c, QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = COALESCE(PRO_QTD_ESTOQUE, 0) + :q "
                                        "WHERE PRO_CODIGO = :p"),
                      {{QStringLiteral("q"), linha[1]}, {QStringLiteral("p"), linha[0]}});
    }
}

std::vector<ComissaoJaPaga> comissoesPagas(const QString& c, int atendimento) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT S.ASER_COMISSAO_FPAG, COALESCE(F.FUN_NOME, 'FUNCIONÁRIO ' || "
                          "COALESCE(S.ASER_PROFISSIONAL, A.ATE_PROFISSIONAL)), COUNT(*), SUM(S.ASER_COMISSAO_PAGA) "
                          "FROM ATENDIMENTOS_SERVICOS S JOIN ATENDIMENTOS A ON A.ATE_CODIGO = S.ASER_ATENDIMENTO "
                          "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = COALESCE(S.ASER_PROFISSIONAL, A.ATE_PROFISSIONAL) "
                          "WHERE S.ASER_ATENDIMENTO = :a AND S.ASER_COMISSAO_FPAG IS NOT NULL "
                          "GROUP BY 1, 2 ORDER BY 1, 2"),
        {{P_ATE, atendimento}});
    std::vector<ComissaoJaPaga> out;
    for (const auto& linha : l.linhas)
        out.push_back({linha[0].toInt(), linha[1].toString().trimmed(), linha[2].toInt(), Dinheiro::doBanco(linha[3])});
    return out;
}

}  // namespace

Estornado estornarAtendimento(const QString& c, const PedidoDeEstorno& p) {
    Estornado feito;
    inTransaction(c, [&] {
        feito = Estornado{};
        // Once: only the workstation whose update finds it finalized goes on. The booking
        // link moves aside so the booking may start a new attendance.
        const int mudou = sql::executar(
            c, QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = :e, ATE_ESTORNADO = :q, ATE_ESTORNADO_POR = :f, "
                              "ATE_HORARIO_ESTORNADO = ATE_HORARIO, ATE_HORARIO = NULL "
                              "WHERE ATE_CODIGO = :a AND ATE_STATUS = :fin"),
            {{P_ATE, p.atendimento},
             {QStringLiteral("e"), kEstornado},
             {QStringLiteral("q"), p.quando},
             {QStringLiteral("f"), p.funcionarioLogado},
             {QStringLiteral("fin"), kFinalizado}});
        if (mudou != 1) throw porQueNaoEstorna(c, p.atendimento);
        plataforma::Notifier::announce(c, plataforma::Entidade::Atendimentos, p.atendimento);

        const std::vector<financas::Lancamento> dasContas = apagarContas(c, p, &feito.contasApagadas);
        devolverEstoque(c, p.atendimento);

        const QVariant horario = sql::valor(
            c, QStringLiteral("SELECT ATE_HORARIO_ESTORNADO FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
            {{P_ATE, p.atendimento}});
        if (!horario.isNull() && p.agendamentoVoltaAMarcado &&
            sql::executar(c, QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :m WHERE HAGE_CODIGO = :h "
                                            "AND HAGE_STATUS = :fin"),
                          {{QStringLiteral("m"), agenda::kMarcado}, {QStringLiteral("h"), horario},
                           {QStringLiteral("fin"), agenda::kFinalizado}}) > 0)
            plataforma::Notifier::announce(c, plataforma::Entidade::Agenda, horario.toLongLong());

        feito.comissoesPagas = comissoesPagas(c, p.atendimento);

        // Bookings last: the cash book's lock is held from here to the commit, and the visit's
        // rows are read under it.
        const financas::LivroCaixa livro(c);
        financas::LivroCaixa::tomarOCaixa(c, QStringLiteral("o atendimento não foi estornado"));
        std::vector<financas::Lancamento> reversos;
        for (const auto& [codigo, linha] : linhasDoCaixa(c, p.atendimento)) {
            financas::Lancamento r = reverso(linha, p.atendimento, p.funcionarioLogado,
                                             QStringLiteral("Estorno do lançamento %1 do atendimento N°%2")
                                                 .arg(codigo)
                                                 .arg(p.atendimento));
            // It stays one of the visit's rows: the visit's rows add up to zero.
            r.atendimento = p.atendimento;
            reversos.push_back(r);
        }
        reversos.insert(reversos.end(), dasContas.begin(), dasContas.end());
        for (const financas::Lancamento& r : reversos) {
            feito.caixa.push_back(livro.lancar(r, p.quando).codigo);
            feito.devolvido -= r.liquido();
        }
    }, financas::kTentativasDeLancamento);
    return feito;
}

QString avisoDeComissoesPagas(const std::vector<ComissaoJaPaga>& pagas) {
    QStringList frases;
    for (const ComissaoJaPaga& p : pagas)
        frases << QStringLiteral("A comissão de %1 (%2) já foi paga no pagamento %3; o pagamento não foi alterado.")
                      .arg(p.profissional, p.valor.exibicao())
                      .arg(p.pagamento);
    return frases.join(QStringLiteral("\r\n"));
}

}  // namespace atendimento
