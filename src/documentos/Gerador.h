#pragma once
// The documents generator's rules: payment receipts, instalment booklets (carnês,
// promissórias, duplicatas) for any payer, kept in the generator's own data file
// (gerador_dados.db3) and never in the salon's database. The windows gather input and call
// these; nothing here opens a window. Every write announces Entidade::Documentos (code 0) once
// it is committed.

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace gerador {

// The connection to the generator's data file.
extern const QString CONEXAO;
// Opens the data file (creating it and its tables when missing) under CONEXAO.
void abrirDados();

// ---- amounts ----------------------------------------------------------------------------

// The booklet's rounding to five centavos, on whole centavos: remainders 0 and 1 go to the
// multiple of five below, 2 to 4 to the one above (1232 → 1235, 1231 → 1230). Amounts of
// zero or less are returned unchanged.
qint64 arredondarCincoCentavos(qint64 centavos);

// The common instalment of a total split in n: the whole centavos of total ÷ n, rounded to
// five centavos (171 in 3 → 60; 10000 in 3 → 3335).
qint64 valorDaParcela(qint64 totalCentavos, int quantidade);

// An amount typed into a document box ("1.234,56", "R$ 12,5", "100"). Refused, with the
// reason in Portuguese: text that is not an amount, more than two decimals, zero or less,
// and amounts above MAXIMO_CENTAVOS.
struct Valor {
    std::optional<qint64> centavos;
    QString erro;
};
Valor lerValor(const QString& texto, const QString& oQue);
inline constexpr qint64 MAXIMO_CENTAVOS = 999999999999999;  // 9.999.999.999.999,99

// "1.234,50" (no currency sign).
QString formatarValor(qint64 centavos);

// ---- instalments ------------------------------------------------------------------------

enum class Intervalo { Anual, Semestral, Trimestral, Bimestral, Mensal, Quinzenal, Semanal };
// "Anual" … "Semanal", in the order of the enum (the index kept in config.ini).
QStringList nomesDosIntervalos();
// The due date of the instalment of index i (0 for the first): months keep the first due
// date's day of the month, falling back to the month's last day (31/01 → 29/02 → 31/03).
QDate vencimento(const QDate& primeiro, Intervalo intervalo, int indice);

inline constexpr int MAXIMO_PARCELAS = 120;

struct Parcela {
    QString rotulo;  // "3/12"
    QDate vencimento;
    qint64 centavos = 0;
};
// The plan of a booklet: every instalment the common value (valorDaParcela), the last the
// remainder, so they add up to the total exactly. When the rounded value would leave the
// last one nothing (100,00 in 120), the value is rounded down to five centavos instead, or
// taken in whole centavos when that is zero. Empty with a message when the plan cannot be
// made (no instalments, more than 120, a total smaller than one centavo an instalment).
struct Plano {
    std::vector<Parcela> parcelas;
    QString erro;
};
Plano planoDeParcelas(qint64 totalCentavos, int quantidade, const QDate& primeiro, Intervalo intervalo);

// ---- the payer --------------------------------------------------------------------------

struct Pagador {
    qint64 codigo = 0;  // 0: not stored yet
    QString nome, docFin, docId, logradouro, numero, complemento, bairro, cep, cidade, estado, av1, av2;
};
// Writes the payer's row: a new one when codigo is 0 (codigo then holds its key), else that
// same row. Part of the caller's transaction when one is open. Throws DbError.
void gravarPagador(Pagador& p);
// The newest payer row (city, state and IE carry over to the next booklet); empty when none.
Pagador ultimoPagador();

// ---- receipts ---------------------------------------------------------------------------

struct Recibo {
    qint64 codigo = 0;  // 0: not stored yet
    qint64 numero = 0;
    qint64 centavos = 0;
    QDate data;
    QString referente;
};
// The next automatic number: the highest stored plus one, 1 when there is none.
qint64 proximoNumeroRecibo();
// Stores the payer and the receipt (with its amount in words) in one transaction: the first
// time both rows are created; again, those same rows are updated. Throws DbError, and then
// nothing was written and the codes are as they were.
void gravarRecibo(Pagador& pagador, Recibo& recibo);

// ---- booklets ---------------------------------------------------------------------------

struct ParcelaGravada {
    qint64 codigo = 0;
    QString rotulo;
    QDate vencimento;
    qint64 centavos = 0;
    QString extenso;
};
// Replaces the booklet in one transaction: stores the payer (its own row), deletes every
// earlier instalment, inserts the plan's instalments with their words, and drops payer rows
// no document points at any more. A failure on any row throws DbError and leaves the data
// file as it was (the earlier booklet included).
void gravarCarne(Pagador& pagador, const QString& documento, const Plano& plano);
// The stored instalments, in order.
std::vector<ParcelaGravada> parcelasGravadas();
// Changes one instalment's due date and amount (and its words). Throws DbError.
void alterarParcela(qint64 codigo, const QDate& vencimento, qint64 centavos);
// Writes every instalment's words from its exact stored amount, in one transaction (done
// just before printing, however the instalments were edited). Throws DbError.
void escreverExtensos();

// ---- printing ---------------------------------------------------------------------------

// A record set handed to a template: its statement, bound values and connection (empty:
// the salon's database).
struct Conjunto {
    QString sql;
    QVariantMap valores;
    QString conexao;
};
// "Recibos" (the one receipt with its payer's name, document formatted, address and the
// date written out), "Clientes" (that receipt's payer), "Empresa" (the salon's company).
QMap<QString, Conjunto> conjuntosRecibo(qint64 codigoRecibo);
// "Receber" (the instalments with their payer's columns), "Clientes" (the booklet's payer),
// "Empresa".
QMap<QString, Conjunto> conjuntosCarne();

// Templates, with the names the program uses (the engine finds its own file beside them).
QString modeloRecibo(int indice);  // 0: Recibo01, 1: Recibo02
QString modeloCarne(int indice);   // 0: Carne01, 1: Promissoria, 2: Duplicata

}  // namespace gerador
