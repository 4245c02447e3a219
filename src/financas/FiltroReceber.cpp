/*
 * Turns a receivables or payables filter into a bound WHERE condition, a grid description, a
 * caption ending and a booklet ordering, and computes an account's state in memory. consultaContas
 * joins one search condition with the status condition from acrescentarSituacao, appending values
 * in the same order as their '?' marks. gradeContas wraps that condition with the side's columns
 * and the looked-up names. The account's table and columns come from the DescricaoContas passed
 * in, except in emOrdemDeCarnes, which names the receivables' columns itself. The first-view
 * setting is matched by position between valoresSituacaoInicial and kSituacoesIniciais.
 */
#include "FiltroReceber.h"

namespace financas {

// Being settled wins over any date: a total of 100 with 100 received is Quitada even when past
// due, and so is a zero total. An invalid due date is neither before nor equal to a valid today,
// so it falls through to EmDia. A total of 100 with 40 received, due yesterday, gives Atrasada.
Estado estadoDaConta(Dinheiro total, Dinheiro quitado, QDate vencimento, QDate hoje) {
    if (quitado >= total) return Estado::Quitada;
    if (vencimento.isValid() && vencimento < hoje) return Estado::Atrasada;
    if (vencimento == hoje) return Estado::VenceHoje;
    return Estado::EmDia;
}

QString expressaoAberta(const DescricaoContas& d) {
    // An empty received amount counts as 0, so an account with nothing received yet is open
    // whenever its total is above 0.
    return QStringLiteral("IIF(COALESCE(%1, 0) < %2, 1, 0)").arg(d.quitado, d.total);
}

namespace {

// The status part of the condition and its values.
void acrescentarSituacao(const DescricaoContas& d, Situacao s, QDate hoje, QStringList* partes,
                         QVariantList* valores) {
    const QString aberta = expressaoAberta(d) + QStringLiteral(" = 1");
    switch (s) {
        // Todas adds neither a part nor a value, so the condition is the search alone.
        case Situacao::Todas: return;
        case Situacao::Abertas: *partes << aberta; return;
        case Situacao::Quitadas: *partes << expressaoAberta(d) + QStringLiteral(" = 0"); return;
        // Each dated status also requires the account to be open, so a settled account is never
        // listed as overdue. Each binds one `hoje`. A row with an empty due date matches none of
        // these three, because a comparison with NULL is never true.
        case Situacao::Atrasadas:
            *partes << aberta << d.vencimento + QStringLiteral(" < ?");
            *valores << hoje;
            return;
        case Situacao::VenceHoje:
            *partes << aberta << d.vencimento + QStringLiteral(" = ?");
            *valores << hoje;
            return;
        case Situacao::EmDia:
            *partes << aberta << d.vencimento + QStringLiteral(" >= ?");
            *valores << hoje;
            return;
    }
}

}  // namespace

ConsultaContas consultaContas(const DescricaoContas& d, const FiltroReceber& f, QDate hoje) {
    QStringList partes;
    ConsultaContas c;
    switch (f.tipo) {
        case FiltroReceber::Tipo::Todos: break;
        case FiltroReceber::Tipo::Vencimento:
        case FiltroReceber::Tipo::Emissao: {
            const QString col =
                f.tipo == FiltroReceber::Tipo::Vencimento ? d.vencimento : d.dtEmissao;
            partes << col + QStringLiteral(" >= ?") << col + QStringLiteral(" <= ?");
            c.valores << f.inicio << f.fim;
            break;
        }
        case FiltroReceber::Tipo::Documento:
            // Cast wider than the column: a longer text finds nothing instead of failing.
            partes << d.documento + QStringLiteral(" = CAST(? AS VARCHAR(200))");
            c.valores << f.texto;
            break;
        case FiltroReceber::Tipo::Conta:
            partes << d.conta + QStringLiteral(" = CAST(? AS VARCHAR(200))");
            c.valores << f.texto;
            break;
        // Parte and Codigo both bind the integer `parte`. For Parte it is compared with the party
        // column, and for Codigo with the account's own key.
        case FiltroReceber::Tipo::Parte:
            partes << d.parte + QStringLiteral(" = ?");
            c.valores << f.parte;
            break;
        case FiltroReceber::Tipo::Codigo:
            partes << d.chave + QStringLiteral(" = ?");
            c.valores << f.parte;
            break;
    }
    // The status goes after the search, so its `hoje` follows the search's values. For example,
    // Vencimento with Atrasadas gives "due >= ? AND due <= ? AND IIF(...) = 1 AND due < ?", bound
    // to inicio, fim, hoje.
    acrescentarSituacao(d, f.situacao, hoje, &partes, &c.valores);
    // With no parts the join is an empty string, which stands for every row.
    c.condicao = partes.join(QStringLiteral(" AND "));
    return c;
}

Situacao situacaoInicial(const QString& valor, bool* reconhecida) {
    return situacaoInicial(contasAReceber(), valor, reconhecida);
}

namespace {
// Entry i is the status of the word at index i of valoresSituacaoInicial. Both lists hold four
// entries and must change together. Quitadas and EmDia are never offered as a first view.
const Situacao kSituacoesIniciais[] = {Situacao::Todas, Situacao::Abertas, Situacao::Atrasadas,
                                       Situacao::VenceHoje};
}  // namespace

QStringList valoresSituacaoInicial(const DescricaoContas& d) {
    return {QStringLiteral("TODAS"), d.valorAbertasInicial, QStringLiteral("ATRASADAS"),
            QStringLiteral("VENCENDO HOJE")};
}

Situacao situacaoInicial(const DescricaoContas& d, const QString& valor, bool* reconhecida) {
    const QStringList valores = valoresSituacaoInicial(d);
    // The first exact, case-sensitive match wins. `reconhecida` is optional and written only when
    // given.
    for (int i = 0; i < valores.size(); ++i)
        if (valor == valores[i]) {
            if (reconhecida) *reconhecida = true;
            return kSituacoesIniciais[i];
        }
    if (reconhecida) *reconhecida = false;
    return Situacao::Todas;
}

QString complementoExibindo(const FiltroReceber& f, const QString& palavraParte) {
    const auto dia = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    switch (f.tipo) {
        case FiltroReceber::Tipo::Todos: return QStringLiteral(".");
        case FiltroReceber::Tipo::Vencimento:
            return QStringLiteral(" que vencerá entre: %1 e %2.").arg(dia(f.inicio), dia(f.fim));
        case FiltroReceber::Tipo::Emissao:
            return QStringLiteral(" que foram Emitidas entre: %1 e %2.")
                .arg(dia(f.inicio), dia(f.fim));
        case FiltroReceber::Tipo::Documento:
            return QStringLiteral(" com o Documento: %1.").arg(f.texto);
        case FiltroReceber::Tipo::Conta: return QStringLiteral(" para a conta: %1.").arg(f.texto);
        case FiltroReceber::Tipo::Parte:
            return QStringLiteral(" para o %1: %2.").arg(palavraParte, f.nomeParte);
        case FiltroReceber::Tipo::Codigo:
            // The account code is padded to five digits with zeros: 42 shows as 00042.
            return QStringLiteral(" com o Código: %1.").arg(f.parte, 5, 10, QLatin1Char('0'));
    }
    // Reached only for a tipo outside the listed ones.
    return QStringLiteral(".");
}

QString emOrdemDeCarnes(const QString& consultaDaLista) {
    const QString p = QStringLiteral("TRIM(COALESCE(O.REC_PARCELA, ''))");
    // k is the part before the first '/', or the whole text when there is none, with leading zeros
    // removed: "03/12" gives "3" and "10/12" gives "10".
    const QString k = QStringLiteral("TRIM(LEADING '0' FROM TRIM(IIF(POSITION('/' IN %1) > 0, SUBSTRING(%1 FROM 1 FOR "
                                     "POSITION('/' IN %1) - 1), %1)))")
                          .arg(p);
    // Ordering by the length of k and then by k compares it as a number without casting: "3"
    // (length 1) comes before "10" (length 2). REC_CODIGO is the last tie-break.
    return QStringLiteral("SELECT O.* FROM (%1) O ORDER BY (SELECT C.CLI_NOME FROM CLIENTES C WHERE C.CLI_CODIGO = "
                          "O.REC_CLIENTE), O.REC_CLIENTE, O.REC_DOCUMENTO, CHAR_LENGTH(%2), %2, O.REC_DT_VENCIMENTO, "
                          "O.REC_CODIGO")
        .arg(consultaDaLista, k);
}

plataforma::OrdemGrade gradeContas(const DescricaoContas& d, const FiltroReceber& f, QDate hoje,
                                   const QString& colunaNome, const QString& rotuloNome) {
    // The grid filters with the very condition and values of consultaContas, sorted by issue date
    // newest first and keyed on the account's key.
    const ConsultaContas c = consultaContas(d, f, hoje);
    plataforma::OrdemGrade o;
    o.tabela = d.tabela;
    o.chave = d.chave;
    o.colunaOrdem = d.dtEmissao;
    o.descendente = true;
    o.colunas = QStringList{d.conta, d.parcela, d.documento, colunaNome, d.dtEmissao, d.hrEmissao, d.vencimento,
                            d.dtQuitacao, d.hrQuitacao, d.custo, d.total, d.quitado};
    // colunaNome is both a listed column and a calculated one, whose subselect looks up the
    // party's name from the row's own party code.
    o.calculadas = {{colunaNome,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(d.nomeParte, d.tabelaParte, d.chaveParte, d.parte),
                     rotuloNome}};
    // Only a side with an employee gets the employee's name and commission columns.
    if (d.temFuncionario()) {
        o.colunas << QStringLiteral("NOME_FUNCIONARIO") << d.comissao;
        o.calculadas.append({QStringLiteral("NOME_FUNCIONARIO"),
                             QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = %1").arg(d.funcionario),
                             QStringLiteral("Nome do Funcionario")});
    }
    o.titulos = {{d.total, QStringLiteral("   Vr. Total   ")}};
    o.filtro = c.condicao;
    o.valoresFiltro = c.valores;
    return o;
}

}  // namespace financas
