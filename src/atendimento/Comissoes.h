#pragma once
// What each professional earned on the services of the attendances finalized over a period:
// every service line with its commission rate applied to the line's base. The base is, by
// default, the line's share of what the attendance charged (its total less its share of the
// attendance's discount, plus its share of the increase); a salon that pays on the price of
// the service sets "Comissão sobre" to "preço do serviço". A line sold from now on keeps the
// rate in force when it was sold, and an attendance the moment it was finalized; lines and
// attendances stored before those were recorded use the service's current rate and the
// attendance's end (or start), and say so.
//
// One statement, values bound, worked out by the database in exact decimals so the printed
// list, its sums and the totals here agree to the centavo; partesCobradas and
// comissaoEmCentavos below are the same rule in C++.
//
// Paying an employee marks the service lines whose commission it paid, so they are not
// offered again; cancelling the payment unmarks them.

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <optional>
#include <vector>

#include "Dinheiro.h"
#include "PagamentoFuncionarios.h"

namespace atendimento {

// What a service's commission is worked out on.
enum class BaseComissao {
    ValorCobrado,    // the line's share of what the attendance charged (the default)
    PrecoDoServico,  // the line's total, before the attendance's discount or increase
};

// The shared setting that chooses it, and the two values it takes ("valor cobrado",
// "preço do serviço"). Any other value, or no setting at all, is the default.
QString chaveBaseComissao();
QStringList textosDaBase();
QString textoDaBase(BaseComissao b);
BaseComissao baseDoTexto(const QString& texto);
// The base this salon uses: read from the settings; the default when the setting is missing.
BaseComissao baseDaComissao(const QString& conexao);
// One sentence that says how a line's commission is worked out, for the report and the offer.
QString explicacaoDaBase(BaseComissao b);

// The rule, in centavos. `totais` are an attendance's lines, services by line code and then
// products by line code; each line's share of what was charged (subtotal − discount +
// increase, never below 0) is its total × charged / subtotal, rounded half away from zero;
// the last line takes the remainder, so the shares add up to what was charged. A subtotal of
// 0 or less gives every line 0.
std::vector<qint64> partesCobradas(const std::vector<qint64>& totais, qint64 desconto, qint64 acrescimo);
// The commission of a base at a rate in per cent: rounded once, half away from zero; the
// rate counts to the millionth of a per cent, as the database keeps it.
qint64 comissaoEmCentavos(qint64 base, double percentual);

struct FiltroComissoes {
    QDate inicio, fim;               // both included
    std::optional<int> profissional; // empty: every professional
    BaseComissao base = BaseComissao::ValorCobrado;
};

struct ConsultaComissoes {
    QString sql;
    QVariantMap valores;
};

// One row per service line of every finalized attendance whose finalization falls in the
// period, credited to who performed it: the line's professional, or else the attendance's
// (lines with neither are left out; `profissional` keeps that professional's lines).
// Ordered by professional's name and code, moment of finalization, attendance and line.
// Reversed attendances are not finalized any more and are left out. Columns:
//   PROFISSIONAL, PROFISSIONAL_NOME   who performed the line (a name even when the register is gone)
//   ATE_CODIGO, ATE_NOME              the attendance and its client's name
//   FINALIZADO_EM, FINALIZADO_DIA     the moment of finalization (recorded or estimated), its day
//   DATA_ESTIMADA                     1 when the moment is the attendance's end or start
//   ASER_CODIGO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE
//   VALOR_SERVICO, VALOR_CENTAVOS     the line's total (reais with two decimals; centavos)
//   BASE, BASE_CENTAVOS               what the commission is worked out on (see the base)
//   PERCENTUAL                        the rate applied
//   PERCENTUAL_ESTIMADO               1 when it is the service's current rate
//   COMISSAO, COMISSAO_CENTAVOS       the line's commission (reais with two decimals; centavos)
//   PAGAMENTO, COMISSAO_PAGA_CENTAVOS the employee payment that paid it (null: unpaid) and
//                                     what it paid (null on lines marked by the upgrade)
//   OBSERVACAO                        "% atual", "data estimada" or both, for the printed list
ConsultaComissoes consultaComissoes(const FiltroComissoes& f);

// The record sets of the printed list of commissions, by name: every service line of the
// period ("Comissoes", as consultaComissoes), the period, the professionals asked for
// (`profissional`, as shown) and how the base is worked out ("Filtro", one row: PERIODO,
// PROFISSIONAIS, BASE) and the salon's data ("Empresa").
QMap<QString, ConsultaComissoes> consultasDoRelatorioDeComissoes(const FiltroComissoes& f, const QString& profissional);

// The period's figures of one professional.
struct ComissaoProfissional {
    QString nome;
    int linhas = 0;
    Dinheiro servicos;        // sum of the lines' totals
    Dinheiro base;            // sum of the lines' bases
    Dinheiro comissao;        // sum of the lines' commissions
    int percentuaisEstimados = 0;  // lines using the service's current rate
    int datasEstimadas = 0;        // lines of attendances without a recorded finalization
};

// The report's lines summed per professional (by code) by the database.
std::map<int, ComissaoProfissional> comissoesDoPeriodo(const QString& conexao, const FiltroComissoes& f);

// --- paying the services' commission ---------------------------------------------------

// A service line whose commission is still unpaid.
struct ComissaoAPagar {
    int linha = 0;        // ASER_CODIGO
    int atendimento = 0;
    Dinheiro comissao;
};
// Lines of the period already paid, by the payment that paid them.
struct ComissoesJaPagas {
    int pagamento = 0;    // FPAG_CODIGO
    QDate pagoEm;         // empty when that payment is gone
    int linhas = 0;
    Dinheiro comissao;    // what it paid (lines marked by the upgrade: their commission now)
};
// What the payment window offers for one professional over a period.
struct OfertaComissoes {
    BaseComissao base = BaseComissao::ValorCobrado;
    std::vector<ComissaoAPagar> aPagar;  // unpaid lines with a commission, by attendance and line
    Dinheiro naoPaga;                    // their sum
    int atendimentos = 0;                // how many attendances they belong to
    int estimados = 0;                   // of them, lines with a rate or a moment estimated
    std::vector<ComissoesJaPagas> pagas; // by payment code
    Dinheiro jaPaga;
};
OfertaComissoes ofertaDeComissoes(const QString& conexao, int profissional, QDate inicio, QDate fim,
                                  BaseComissao base);

// Marks the lines as paid by `pagamento`, each with its commission, inside the caller's
// transaction: only lines not yet paid are marked; when fewer than given are, another
// workstation paid some of them meanwhile and plataforma::Recusa is thrown (the caller's
// transaction then stores nothing).
void marcarComissoesPagas(const QString& conexao, int pagamento, const std::vector<ComissaoAPagar>& linhas);
QString outroTerminalPagou();

// Pays the employee (financas::pagarFuncionario) and, in the same transaction, marks
// `marcar` as paid by that payment.
financas::PagamentoFeito pagarFuncionarioComComissoes(const QString& conexao,
                                                        const financas::PagamentoFuncionario& p,
                                                        const std::vector<ComissaoAPagar>& marcar,
                                                        int funcionarioLogado, const QDateTime& quando);

}  // namespace atendimento
