/*
 * Maps each operation to the checks that run before its window and to the window itself.
 * definicao() supplies the permission actions, the refusal caption and the trace line; registrar()
 * stores the opener in a process-wide table keyed by the enum's integer value. executar() writes
 * the trace line, checks each action and aborts silently on a refusal, then runs the registered
 * opener or returns quietly when none is registered. A separate slot holds the employee picker
 * installed by the registers.
 */
#include "uController.h"

#include <QHash>
#include <QSqlDatabase>

#include "Log.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

namespace controller {

namespace {

// A function-local static, so the table is built on first use and exists before any registration,
// whatever order the program's files are initialised in.
QHash<int, Abridor>& abridores() {
    static QHash<int, Abridor> a;
    return a;
}

}  // namespace

// Operations that return {} or fall to default check nothing and log nothing, so they open
// directly. The captions are lambdas, so the version text is only built when a refusal actually
// shows it.
Definicao definicao(Operacao op) {
    const auto comVersao = [] { return legendaComVersao(); };
    const auto doisEspacos = [] { return legendaComVersaoDoisEspacos(); };
    const auto simples = [] { return legendaSimples(); };
    switch (op) {
        case Operacao::ConfigConexao:
            return {{QStringLiteral("AcessarAsConfiguracoesDoSistema")}, comVersao, {}};
        case Operacao::Login:
            return {{}, {}, QStringLiteral("Eu vou chamar o formulário de LOGIN padrão do framework")};
        case Operacao::TrocaUsuario: return {};
        case Operacao::Clientes:
            return {{}, {}, QStringLiteral("#Eu vou chamar o formulário de clientes padrão do framework")};
        case Operacao::Fornecedores:
            return {{}, {}, QStringLiteral("#Eu vou chamar o formulário de FORNECEDORES padrão do framework")};
        case Operacao::Funcionarios:
            return {{}, {}, QStringLiteral("#Eu vou chamar o formulário de FUNCIONARIOS padrão do framework")};
        case Operacao::ClientesGrupos:
            return {{}, {}, QStringLiteral("#Eu vou chamar o formulário de GRUPO DE CLIENTES padrão do framework")};
        case Operacao::Permissoes:
            return {{QStringLiteral("AcessoTotalAoSistema")}, comVersao, {}};
        case Operacao::Empresa:
            return {{QStringLiteral("ModificarDadosDaEmpresa")}, comVersao,
                    QStringLiteral("#Eu vou chamar o formulário de EMPRESA padrão do framework")};
        case Operacao::SaldoCaixa:
        case Operacao::LivroCaixa: return {};
        case Operacao::Receber:
            return {{QStringLiteral("ConsultarContasReceber")}, comVersao, {}};
        // Receiving through a client's accounts moves money as the list's "Receber" does.
        case Operacao::ReceberCliente:
            return {{QStringLiteral("RealizarRecebimentoEmContasReceber")}, comVersao, {}};
        case Operacao::Pagar: return {{QStringLiteral("ConsultarContasPagar")}, comVersao, {}};
        case Operacao::PagarFornecedor:
            return {{QStringLiteral("RealizarPagamentoDasContasPagar")}, comVersao, {}};
        // Both actions must pass, and they are checked in this order; the first refused one stops
        // the operation.
        case Operacao::BalancoReceberPagar:
            return {{QStringLiteral("ConsultarContasReceber"), QStringLiteral("ConsultarContasPagar")},
                    doisEspacos, {}};
        case Operacao::PagarFuncionarios:
            return {{QStringLiteral("RealizarPagamentoParaFuncionarios")}, simples, {}};
        case Operacao::PagamentosFuncionarios:
            return {{QStringLiteral("ConsultarPagamentosDeFuncionarios")}, simples, {}};
        // What each professional earned is read by those who may see what employees are paid.
        case Operacao::RelatorioComissoes:
            return {{QStringLiteral("ConsultarPagamentosDeFuncionarios")}, simples, {}};
        case Operacao::MensagensClientes:
            return {{QStringLiteral("EnviarMensagensAosClientes")}, comVersao, {}};
        case Operacao::Backup: return {};
        case Operacao::GraficoInadimplencia:
            return {{QStringLiteral("ConsultarContasReceber")}, comVersao, {}};
        case Operacao::ConfigGerais:
            return {{QStringLiteral("AcessarAsConfiguracoesDoSistema")}, doisEspacos, {}};
        default: return {};
    }
    return {};
}

// insert replaces any opener already registered for the same operation, so the last registration
// wins.
void registrar(Operacao op, Abridor abridor) { abridores().insert(int(op), std::move(abridor)); }
void removerRegistros() { abridores().clear(); }
bool disponivel(Operacao op) { return abridores().contains(int(op)); }

// The order is trace line, then permissions, then opener. Example: BalancoReceberPagar with
// ConsultarContasReceber allowed and ConsultarContasPagar refused logs nothing, passes the first
// check, shows the warning with the two-space versioned caption on the second, and silentAbort()
// ends the handler before any opener is looked up; callers such as TformInicial's start timer
// catch plataforma::SilentAbort.
void executar(Operacao op, QWidget* pai) {
    const Definicao d = definicao(op);
    if (!d.log.isEmpty()) registrarLog(d.log);
    for (const QString& acao : d.acoes) {
        if (!verificarPermissao(acao)) {
            // A definition without a caption function falls back to the plain caption.
            plataforma::mensagens().warning(d.legendaRecusa ? d.legendaRecusa() : legendaSimples(),
                                            QString::fromUtf8(TEXTO_SEM_PERMISSAO));
            plataforma::silentAbort();
        }
    }
    const auto it = abridores().constFind(int(op));
    // An operation with no registered window ends here after passing its checks, with no message.
    if (it == abridores().constEnd()) return;
    it.value()(pai);
}

namespace {
std::function<void(QWidget*)>& escolhaDeFuncionario() {
    static std::function<void(QWidget*)> f;
    return f;
}
}  // namespace

// Returns false without doing anything when no picker is installed; otherwise returns true once
// the picker returns, whether or not an employee was chosen.
bool escolherFuncionario(QWidget* pai) {
    if (!escolhaDeFuncionario()) return false;
    escolhaDeFuncionario()(pai);
    return true;
}

void definirEscolhaDeFuncionario(std::function<void(QWidget*)> escolher) {
    escolhaDeFuncionario() = std::move(escolher);
}

}  // namespace controller

// The main connection is closed only when formBanco exists and it is open; the restart runs in
// every case.
void funcaoReiniciarPrograma() {
    if (formBanco) {
        QSqlDatabase db = formBanco->Banco();
        if (db.isOpen()) db.close();
    }
    plataforma::restartProgram();
}
