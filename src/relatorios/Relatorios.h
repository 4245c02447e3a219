#pragma once
// The salon's printed lists: which template each list uses, the record sets it is handed,
// and the launchers of the main window's "Relatórios" menu. Windows that list rows print
// exactly the rows they show by handing over their current statement and bound values.

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace relatorios {

// A window's current statement with its bound values.
struct Consulta {
    QString sql;
    QVariantMap valores;
};

// The cash book lists; the grouped ones sum the rows of the statement per account or per
// form of payment.
void imprimirCaixaSimples(const Consulta& caixa, QWidget* pai);
void imprimirCaixaPorConta(const Consulta& caixa, QWidget* pai);
void imprimirCaixaPorFormaPagamento(const Consulta& caixa, QWidget* pai);
// The grouped lists over a statement the caller grouped already: one line per account (or
// form of payment) with its rows counted in CAIXA_LANCAMENTOS and the amounts summed.
void imprimirCaixaAgrupadoPorConta(const Consulta& agrupada, QWidget* pai);
void imprimirCaixaAgrupadoPorFormaPagamento(const Consulta& agrupada, QWidget* pai);
// The cash book's statement grouped by a column (CAIXA_CONTA or CAIXA_FPAGAMENTO): the
// statement's own rows, summed per group, in the group's order.
QString sqlCaixaAgrupado(const QString& sql, const QString& coluna);
// The record sets the cash book's simple list is handed ("Caixa" with the employee's name,
// "Empresa").
struct Fonte;
QMap<QString, Fonte> fontesCaixaSimples(const Consulta& caixa);

// A register's simple list ("relatorios/modulo/ClientesLista.fr3" and its siblings).
void imprimirListaCadastro(const QString& modelo, const Consulta& consulta, QWidget* pai);
void imprimirContasReceber(const Consulta& receber, QWidget* pai);
void imprimirContasPagar(const Consulta& pagar, QWidget* pai);
void imprimirPagamentosFuncionarios(const Consulta& pagamentos, QWidget* pai);
// The attendances of a statement over ATENDIMENTOS ("relatorios/AtendimentosLista.fr3"), each
// with its services, products and payments under it; and the record sets it is handed.
void imprimirAtendimentos(const Consulta& atendimentos, QWidget* pai);
QMap<QString, Fonte> fontesAtendimentos(const Consulta& atendimentos);

// The coming appointments, from the given day on, by day, professional and start
// ("relatorios/AgendamentosLista.fr3", record set "HorariosAgendados" with the professional's
// name, the status's name and the times as "hh:mm" beside each row).
QMap<QString, Fonte> fontesAgendamentos(const QDate& desde);
void imprimirAgendamentos(const QDate& desde, QWidget* pai);

// Installs the "Relatórios" menu launchers and the search windows' simple list.
void registrarRelatorios();

}  // namespace relatorios
