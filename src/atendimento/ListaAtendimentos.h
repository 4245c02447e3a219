#pragma once
// What the attendance list shows: one view at a time (the unfinished ones, the finished
// ones, all, one day, one client, one professional), each as an ordered, filtered reading of
// ATENDIMENTOS for a windowed grid. The values are always bound.

#include <QDate>
#include <QString>
#include <optional>

#include "GradeJanelada.h"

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

// A day typed as dd/mm/aaaa; nothing when it is incomplete or no such day exists (31/02).
std::optional<QDate> diaDeTexto(const QString& texto);

}  // namespace atendimento
