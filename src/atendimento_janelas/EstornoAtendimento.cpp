/*
 * Walks the user through reversing a finished attendance. It checks the permission, reads the
 * attendance again, asks for the password and for a confirmation naming the visit and its amount,
 * and may ask about the booking. Then it runs the reversal and sums up what it did. Both database
 * steps go through tentar, which turns a refusal or a database error into a message and a false
 * result. Any step that fails or is declined returns false at once, so true comes back only after
 * the reversal went through.
 */
#include "EstornoAtendimento.h"

#include <QDateTime>

#include "DbError.h"
#include "Estorno.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::mensagens;
namespace at = atendimento;

namespace atendimento_janelas {

namespace {

// Pads the code to four digits for display: 7 becomes "0007". A longer code such as 12345 stays
// whole, since rightJustified does not truncate by default.
QString codigo4(int v) { return QString::number(v).rightJustified(4, QLatin1Char('0')); }

// Runs a read or the reversal; a refusal or a database failure is told, and false returned.
template <typename Trabalho>
bool tentar(const QString& legenda, const QString& falhou, Trabalho&& trabalho) {
    try {
        trabalho();
        return true;
    } catch (const at::Recusa& r) {
        mensagens().warning(legenda, r.texto());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda, falhou, e);
    }
    return false;
}

}  // namespace

bool estornarAtendimentoPerguntando(QWidget* pai, int codigo) {
    const QString legenda = legendaComTitulo();
    // Without the permission nothing is read and nothing is asked.
    if (!exigirPermissao(QLatin1String(kAcaoEstornar), legenda)) return false;
    // The state as stored now: another workstation may have reversed it meanwhile.
    at::Atendimento a;
    // When this returns false, tentar has already shown the failure.
    if (!tentar(legenda, QStringLiteral("Não foi possível ler o atendimento."),
                [&] { a = at::ler(TformBanco::CONEXAO_BANCO, codigo); }))
        return false;
    // Only a finished attendance can be reversed. An already reversed one gets its own message;
    // any other state gets the not-finished one.
    if (!a.finalizado()) {
        mensagens().warning(legenda, a.status == at::kEstornado ? at::mensagens::jaEstornado()
                                                                : at::mensagens::naoFinalizado());
        return false;
    }
    // The password is asked after the state check, so it is never asked for an attendance that
    // cannot be reversed.
    if (!confirmarSenha(pai)) return false;
    // A blank or whitespace-only name leaves the " de ..." part out of the question, so the text
    // runs straight from the number to ", no valor de".
    const QString cliente = a.nome.trimmed().isEmpty() ? QString() : QStringLiteral(" de ") + a.nome.trimmed();
    if (!mensagens().question(
            legenda, QStringLiteral("Estornar o atendimento N° %1%2, no valor de %3?\r\n\r\n"
                                    "O que foi recebido sai do caixa (lançamentos de \"%4\"), as contas a "
                                    "receber do atendimento são excluídas e os produtos voltam ao estoque. "
                                    "O estorno não pode ser desfeito.")
                         .arg(codigo4(codigo), cliente, a.total.exibicao(), at::contaDoEstorno())))
        return false;
    at::PedidoDeEstorno p;
    p.atendimento = codigo;
    // The request records who asked and when, taken at the moment of confirming.
    p.funcionarioLogado = globais().funcionarioCodigo;
    p.quando = QDateTime::currentDateTime();
    // The booking question is asked only when the attendance has a horario; otherwise
    // agendamentoVoltaAMarcado is left as PedidoDeEstorno sets it.
    if (a.horario)
        p.agendamentoVoltaAMarcado = mensagens().ask(
            plataforma::MessageBoxes::Kind::Question, legenda,
            QStringLiteral("Este atendimento veio de um agendamento. O agendamento volta para \"MARCADO\" "
                           "ou continua \"FINALIZADO\"?"),
            QStringLiteral("Voltar para &MARCADO"), QStringLiteral("Continuar &FINALIZADO"));
    at::Estornado feito;
    // A failure here is reported with the assurance that nothing changed. The summary below is
    // built only from what estornarAtendimento returned.
    if (!tentar(legenda, QStringLiteral("Não foi possível estornar o atendimento; nada foi alterado."),
                [&] { feito = at::estornarAtendimento(TformBanco::CONEXAO_BANCO, p); }))
        return false;
    QString texto = QStringLiteral("Atendimento N° %1 estornado!").arg(codigo4(codigo));
    // The cash line appears only when cash entries were made. For example, two entries give "...
    // em 2 lançamento(s).".
    if (!feito.caixa.empty())
        texto += QStringLiteral("\r\n\r\nSaíram do caixa %1 em %2 lançamento(s).")
                     .arg(feito.devolvido.exibicao())
                     .arg(feito.caixa.size());
    if (feito.contasApagadas > 0)
        texto += QStringLiteral("\r\nContas a receber excluídas: %1.").arg(feito.contasApagadas);
    const QString comissoes = at::avisoDeComissoesPagas(feito.comissoesPagas);
    // When paid commissions are affected, the same summary is shown as a warning with that notice
    // appended; otherwise it is plain information.
    if (comissoes.isEmpty()) {
        mensagens().information(legenda, texto);
    } else {
        mensagens().warning(legenda, texto + QStringLiteral("\r\n\r\n") + comissoes);
    }
    return true;
}

}  // namespace atendimento_janelas
