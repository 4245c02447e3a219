#pragma once
// What the attendance list shows: one view at a time (the unfinished ones, the finished
// ones, all, one day, one client, one professional), each as an ordered, filtered reading of
// ATENDIMENTOS for a windowed grid. The values are always bound.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>

#include "Dinheiro.h"
#include "GradeJanelada.h"
#include "LeituraFirebird.h"

namespace atendimento {

enum class VistaAtendimentos { NaoFinalizados, Finalizados, Todos, Dia, Cliente, Profissional };

struct FiltroAtendimentos {
    VistaAtendimentos vista = VistaAtendimentos::NaoFinalizados;
    QDate dia;           // Dia
    int codigo = 0;      // Cliente, Profissional
};

// Unfinished: open (status 0), and the rows stored at the header step without a status, so
// an attendance closed before "Confirmar" can still be found and resumed. Ordered by start,
// oldest first. Finished: ordered by start, oldest first. Every other view: newest first.
// A day runs from its 00:00 up to (not including) the next day's 00:00, so a start with
// fractions of a second late in the evening still belongs to its day.
plataforma::OrdemGrade ordemDaLista(const FiltroAtendimentos& f);

// The caption of the view ("Não Finalizados", "Dia 13/12/2026", ...).
QString descricaoDaVista(const FiltroAtendimentos& f, const QString& nome = {});

// The figures of the attendances a view lists: how many; of the finalized ones (status 1),
// their total and, of it, what was received at the counter (payments to the cash book) and
// what was deferred (to receivables); how many are still open (or stored at the header step)
// and how many were reversed (status 2). Money in centavos, summed exactly by the database.
struct NumerosDaLista {
    int atendimentos = 0;
    Dinheiro finalizados, aVista, aReceber;
    int emAberto = 0, estornados = 0;
    bool operator==(const NumerosDaLista&) const = default;
};
// The one statement of the figures over the attendances another statement lists (any
// statement over ATENDIMENTOS, an ORDER BY included; its named values are the caller's).
// One row: ATENDIMENTOS, FINALIZADOS_CENTAVOS, A_VISTA_CENTAVOS, A_RECEBER_CENTAVOS,
// EM_ABERTO, ESTORNADOS.
QString sqlDosNumeros(const QString& listados);
// The same row for a printed list: also ROTULO ("atendimento" or "atendimentos") and the
// amounts in reais with two decimals (FINALIZADOS, A_VISTA, A_RECEBER).
QString sqlDosNumerosImpressos(const QString& listados);
// The figures of a view, with the view's own filter, read on a reading attachment (a window
// sums a long view on one of its own in the background: every attendance of a large salon
// takes the engine about a second). Throws plataforma::DbError.
NumerosDaLista numerosDaLista(plataforma::ConexaoLeitura& conexao, const FiltroAtendimentos& f);
// The statement numerosDaLista runs for a view, with its values for the '?' marks.
std::pair<QString, QVariantList> consultaDosNumeros(const FiltroAtendimentos& f);
// One line for the window: "12 atendimentos · Finalizados: R$ 1.234,00 (à vista R$ 900,00,
// a receber R$ 334,00) · Em aberto: 2 · Estornados: 1".
QString textoDosNumeros(const NumerosDaLista& n);

// A day typed as dd/mm/aaaa; nothing when it is incomplete or no such day exists (31/02).
std::optional<QDate> diaDeTexto(const QString& texto);

}  // namespace atendimento
