/*
 * Stores and checks each employee's permissions as rows of PERMISSOES. Each row's PER_PERMISSAO
 * holds a token built from the employee code and the action name. gravarPermissoes writes one row
 * per action in a single transaction: a token for granted actions and an empty string for the
 * rest. permissaoConcedida reads a row back and grants only when the stored text equals the token
 * computed now. funcaoVerificarPermissao applies this to the logged-in employee, while
 * acoesDaJanela and aplicarPreset supply the action list and the sets each preset ticks.
 */
#include "funcaoVerificarPermissao.h"

#include "Consultas.h"
#include "Notifier.h"
#include "Permissoes.h"
#include "Transaction.h"
#include "funcaoMD5.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

QString tokenPermissao(int funcionario, const QString& acao) {
    // The code is written in decimal right before the action, so employee 7 with "ExcluirClientes"
    // hashes "7ExcluirClientes". A token therefore matches only its own employee and action.
    return funcaoMD5(QString::number(funcionario) + acao);
}

bool permissaoConcedida(int funcionario, const QString& acao) {
    const QVariant token = sql::valor(
        TformBanco::CONEXAO_BANCO,
        QStringLiteral("SELECT PER_PERMISSAO FROM PERMISSOES WHERE PER_FUNCIONARIO = :funcionario "
                       "AND PER_ACAO = :acao"),
        {{QStringLiteral("funcionario"), funcionario}, {QStringLiteral("acao"), acao}});
    // A missing row gives an invalid QVariant whose toString is empty, and that never equals a
    // 32-digit digest. So absent rows and rows saved as not granted both deny.
    return token.toString() == tokenPermissao(funcionario, acao);
}

bool funcaoVerificarPermissao(const QString& acao) {
    // Each call reads the code from globais() and queries the database, twice for the two actions
    // that fall back to total access.
    const int codigo = globais().funcionarioCodigo;
    // Code 1, the code the default employee takes, passes every check without reading PERMISSOES.
    if (codigo == 1) return true;
    if (permissaoConcedida(codigo, acao)) return true;
    // Reversing an attendance and sending messages to clients came after employees were
    // given full access: full access stored before them still covers them.
    return (acao == QLatin1String("EstornarAtendimentos") || acao == QLatin1String("EnviarMensagensAosClientes")) &&
           permissaoConcedida(codigo, QStringLiteral("AcessoTotalAoSistema"));
}

void gravarPermissoes(int funcionario, const QStringList& acoes, const QSet<QString>& concedidas) {
    plataforma::inTransaction(TformBanco::CONEXAO_BANCO, [&] {
        plataforma::Notifier::announce(TformBanco::CONEXAO_BANCO, plataforma::Entidade::Permissoes, funcionario);
        // Every action in acoes is written, granted or not, so an action dropped from concedidas
        // has its old token replaced by an empty string. Actions not in acoes keep whatever row
        // they had. MATCHING turns a rewrite of an existing employee and action into an update
        // rather than a second row.
        for (const QString& acao : acoes)
            sql::executar(TformBanco::CONEXAO_BANCO,
                          QStringLiteral("UPDATE OR INSERT INTO PERMISSOES (PER_FUNCIONARIO, "
                                         "PER_ACAO, PER_PERMISSAO) VALUES (:funcionario, :acao, "
                                         ":token) MATCHING (PER_FUNCIONARIO, PER_ACAO)"),
                          {{QStringLiteral("funcionario"), funcionario},
                           {QStringLiteral("acao"), acao},
                           {QStringLiteral("token"), concedidas.contains(acao)
                                                         ? tokenPermissao(funcionario, acao)
                                                         : QString(QLatin1String(""))}});
    });
}

const QStringList& acoesDaJanela() {
    // A function-local static, so the list is built on the first call and every caller shares the
    // same one. It holds 32 distinct actions.
    static const QStringList a = {
        QStringLiteral("PesquisarClientes"),
        QStringLiteral("PesquisarFornecedores"),
        QStringLiteral("PesquisarFuncionarios"),
        QStringLiteral("PesquisarGruposDeClientes"),
        QStringLiteral("ConsultarLivroDoCaixa"),
        QStringLiteral("ConsultarContasReceber"),
        QStringLiteral("ConsultarContasPagar"),
        QStringLiteral("ConsultarPagamentosDeFuncionarios"),
        QStringLiteral("CadastrarClientes"),
        QStringLiteral("CadastrarFonecedores"),
        QStringLiteral("CadastrarFuncionarios"),
        QStringLiteral("CadastrarGruposDeClientes"),
        QStringLiteral("ModificarDadosDaEmpresa"),
        QStringLiteral("EnviarMensagensAosClientes"),
        QStringLiteral("AdicionarEditarValoresNoCaixa"),
        QStringLiteral("AdicionarEditarValoresDoContasReceber"),
        QStringLiteral("AdicionarEditarValoresDoContasPagar"),
        QStringLiteral("RealizarRecebimentoEmContasReceber"),
        QStringLiteral("RealizarPagamentoDasContasPagar"),
        QStringLiteral("ExcluirClientes"),
        QStringLiteral("ExcluirFornecedores"),
        QStringLiteral("ExcluirFuncionarios"),
        QStringLiteral("ExcluirGruposDeClientes"),
        QStringLiteral("ExcluirContasReceber"),
        QStringLiteral("ExcluirContasPagar"),
        QStringLiteral("RealizarPagamentoParaFuncionarios"),
        QStringLiteral("ApagarMovimentacoesDoCaixa"),
        QStringLiteral("EstornarAtendimentos"),
        QStringLiteral("RealizarBackupDoBancoDeDados"),
        QStringLiteral("RestaurarBackupDoBancoDeDados"),
        QStringLiteral("AcessarAsConfiguracoesDoSistema"),
        QStringLiteral("AcessoTotalAoSistema"),
    };
    return a;
}

// Returns the whole set a preset ticks. The current set is used only for Administrador and for a
// value outside the four enumerators.
QSet<QString> aplicarPreset(PresetPermissoes preset, const QSet<QString>& atuais) {
    const QString total = QStringLiteral("AcessoTotalAoSistema");
    auto todas = [] {
        const QStringList& l = acoesDaJanela();
        return QSet<QString>(l.begin(), l.end());
    };
    switch (preset) {
        case PresetPermissoes::Funcionario:
            // The fixed sets replace the current ticks entirely rather than adding to them.
            // Funcionario's 7 actions all appear again in Supervisor's 17.
            return {QStringLiteral("PesquisarClientes"), QStringLiteral("PesquisarFornecedores"),
                    QStringLiteral("PesquisarGruposDeClientes"),
                    QStringLiteral("ConsultarContasReceber"), QStringLiteral("CadastrarClientes"),
                    QStringLiteral("EnviarMensagensAosClientes"),
                    QStringLiteral("RealizarRecebimentoEmContasReceber")};
        case PresetPermissoes::Supervisor:
            return {QStringLiteral("PesquisarClientes"),
                    QStringLiteral("PesquisarFornecedores"),
                    QStringLiteral("PesquisarFuncionarios"),
                    QStringLiteral("PesquisarGruposDeClientes"),
                    QStringLiteral("ConsultarLivroDoCaixa"),
                    QStringLiteral("ConsultarContasReceber"),
                    QStringLiteral("ConsultarContasPagar"),
                    QStringLiteral("ConsultarPagamentosDeFuncionarios"),
                    QStringLiteral("CadastrarClientes"),
                    QStringLiteral("CadastrarFonecedores"),
                    QStringLiteral("CadastrarGruposDeClientes"),
                    QStringLiteral("EnviarMensagensAosClientes"),
                    QStringLiteral("RealizarRecebimentoEmContasReceber"),
                    QStringLiteral("ExcluirContasReceber"),
                    QStringLiteral("ApagarMovimentacoesDoCaixa"),
                    QStringLiteral("RealizarBackupDoBancoDeDados"),
                    QStringLiteral("RestaurarBackupDoBancoDeDados")};
        case PresetPermissoes::Gerente: {
            // Gerente is everything in acoesDaJanela except restoring backups, the system settings
            // and total access, which leaves 29 of the 32 actions.
            QSet<QString> s = todas();
            s.remove(QStringLiteral("RestaurarBackupDoBancoDeDados"));
            s.remove(QStringLiteral("AcessarAsConfiguracoesDoSistema"));
            s.remove(total);
            return s;
        }
        case PresetPermissoes::Administrador:
            // Ticking total access checks every box; when it was already ticked nothing changes.
            return atuais.contains(total) ? atuais : todas();
    }
    // Reached only for a value outside the four enumerators; the current ticks come back
    // unchanged.
    return atuais;
}
