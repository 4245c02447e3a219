/*
 * Builds the record sets each printed list is handed and opens them in the preview through
 * mostrarRelatorio. Each printing function takes a window's statement with its bound values
 * (Consulta) and wraps it as a derived table, L, inside an outer SELECT, so the rows keep the
 * window's order. The outer SELECT adds looked-up names, summed columns or formatted text. The
 * result is paired with the company's record set under "Empresa". Record-set names and template
 * paths must match what each template reads. registrarRelatorios ties the menu operations and the
 * search windows' list printing to these functions.
 */
#include "Relatorios.h"

#include <QRegularExpression>

#include "CodigoPix.h"
#include "GraficosCaixa.h"
#include "Identificadores.h"
#include "ListaAtendimentos.h"
#include "MessageBoxes.h"
#include "PagamentoFuncionarios.h"
#include "Relatorio.h"
#include "Visualizador.h"
#include "uController.h"
#include "uPesquisaCadastro.h"

namespace relatorios {

namespace {

using controller::Operacao;

// Shown by each menu launcher before it prints, because those launchers hand over the whole table
// with no filter and no bound values.
const QString kTodosOsDados = QStringLiteral(
    "Será o relatório com todos os dados, caso queira filtrar entre na pesquisa, faça sua busca e clique em "
    "Relatórios escolhendo a opção desejada.");

// The two trailing members stay empty for every top-level list built here. Only the detail sets in
// fontesAtendimentos fill the fourth, with a map from parameter name to column.
Fonte fonte(const Consulta& c) { return Fonte{c.sql, c.valores, {}, {}}; }

// Every list carries the salon's name and picture in its header.
Fontes comEmpresa(Fontes f) {
    // QMap::insert replaces any set already keyed "Empresa", so a caller's own set of that name
    // never reaches the template.
    f.insert(QStringLiteral("Empresa"), fonteDaEmpresa());
    return f;
}

// Names from other registers come beside each row, in the statement's own order.
Consulta comNome(const Consulta& c, const QString& tabela, const QString& chave, const QString& nome,
                 const QString& colunaDaLinha, const QString& apelido) {
    // Example: FUNCIONARIOS, FUN_CODIGO, FUN_NOME, CAIXA_FUNCIONARIO and FUNCIONARIO_NOME give
    // "SELECT L.*, (SELECT FUN_NOME FROM FUNCIONARIOS X WHERE X.FUN_CODIGO = L.CAIXA_FUNCIONARIO)
    // AS FUNCIONARIO_NOME FROM (window's statement) L". A row with no match gets NULL instead of
    // being dropped. The multi-argument arg fills %1 to %6 in one pass, so a % sign inside the
    // window's statement is left alone. The inner statement keeps its named parameters, so the
    // bound values pass through unchanged.
    return Consulta{QStringLiteral("SELECT L.*, (SELECT %1 FROM %2 X WHERE X.%3 = L.%4) AS %5 FROM (%6) L")
                        .arg(nome, tabela, chave, colunaDaLinha, apelido, c.sql),
                    c.valores};
}

// Used by the single-list templates: the statement goes under the given record-set name, and
// "Empresa" is added beside it.
void mostrar(const QString& modelo, const QString& conjunto, const Consulta& c, QWidget* pai) {
    mostrarRelatorio(modelo, comEmpresa({{conjunto, fonte(c)}}), pai);
}

void avisarTodos() { plataforma::mensagens().information(QStringLiteral("Mensagem"), kTodosOsDados); }

// Picks the record-set name by substring of the template path, tested in this order. A path naming
// two registers takes the first match. A path naming none of the four falls to "Servicos".
QString conjuntoDoModelo(const QString& modelo) {
    if (modelo.contains(QLatin1String("Clientes"))) return QStringLiteral("Clientes");
    if (modelo.contains(QLatin1String("Fornecedores"))) return QStringLiteral("Fornecedores");
    if (modelo.contains(QLatin1String("Funcionarios"))) return QStringLiteral("Funcionarios");
    if (modelo.contains(QLatin1String("Produtos"))) return QStringLiteral("Produtos");
    return QStringLiteral("Servicos");
}

}  // namespace

// Rewrites the window's cash-book statement by text substitution, so the rows are summed per
// group. Precondition: the statement begins with SELECT * FROM CAIXA and, if it is ordered, ends
// with ORDER BY CAIXA_CODIGO DESC. Whatever sits between the two, such as a WHERE clause, is kept
// along with its parameters, so the caller's bound values still apply.
QString sqlCaixaAgrupado(const QString& sql, const QString& coluna) {
    // An employee-pay row keeps its payment's code where the form of payment goes: by form,
    // those rows are summed under one heading, not one group per payment.
    QString grupo = coluna;
    // Matched case-insensitively. For the form of payment, a row whose account equals the
    // employee-pay account takes the pay category as its group value, and every other row keeps
    // its own form. The CAST gives both branches of the CASE one text type.
    if (coluna.compare(QLatin1String("CAIXA_FPAGAMENTO"), Qt::CaseInsensitive) == 0)
        grupo = QStringLiteral("CASE WHEN CAIXA_CONTA = '%1' THEN CAST('%2' AS VARCHAR(60)) ELSE CAIXA_FPAGAMENTO END")
                    .arg(financas::contaPagamentoFuncionarios(), financas::categoriaPagamentosFuncionarios());
    // Only what a group's rows can be summed into; the other columns of a group have no
    // single value and are not printed.
    const QString soma = QStringLiteral(
        "SELECT %1 AS %2, COUNT(*) AS CAIXA_LANCAMENTOS, SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO, SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA, "
        "SUM(CAIXA_SAIDA) AS CAIXA_SAIDA, SUM(CAIXA_RJUROS) AS CAIXA_RJUROS, SUM(CAIXA_PJUROS) AS CAIXA_PJUROS FROM CAIXA ")
                              .arg(grupo, coluna);
    QString s = sql;
    // Anchored at the end with $, so only a trailing order clause is removed. If it stayed, it
    // would come before the GROUP BY appended below.
    static const QRegularExpression ordem(QStringLiteral("\\s*ORDER\\s+BY\\s+CAIXA_CODIGO\\s+DESC\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    s.remove(ordem);
    // The \b stops a longer table name such as CAIXA_X from matching. The trailing \s* is consumed
    // because the summing select already ends in a space. Example: "SELECT * FROM CAIXA WHERE
    // CAIXA_DATA >= :d ORDER BY CAIXA_CODIGO DESC" grouped by CAIXA_CONTA becomes "SELECT
    // CAIXA_CONTA AS CAIXA_CONTA, COUNT(*) AS CAIXA_LANCAMENTOS, SUM(...) ... FROM CAIXA WHERE
    // CAIXA_DATA >= :d" followed by the clause below.
    static const QRegularExpression todos(QStringLiteral("SELECT\\s+\\*\\s+FROM\\s+CAIXA\\b\\s*"),
                                          QRegularExpression::CaseInsensitiveOption);
    s.replace(todos, soma);
    // GROUP BY 1 and ORDER BY 1 both refer to the first select column, the group value, so the
    // groups print sorted by account or by form.
    return s + QStringLiteral("\n GROUP BY 1 ORDER BY 1");
}

// Each cash row gets its employee's name as FUNCIONARIO_NOME, looked up by CAIXA_FUNCIONARIO,
// without reordering the rows.
Fontes fontesCaixaSimples(const Consulta& caixa) {
    return comEmpresa({{QStringLiteral("Caixa"),
                        fonte(comNome(caixa, QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"),
                                      QStringLiteral("FUN_NOME"), QStringLiteral("CAIXA_FUNCIONARIO"),
                                      QStringLiteral("FUNCIONARIO_NOME")))}});
}

// Same record sets as fontesCaixaSimples, shown with the simple cash-book template.
void imprimirCaixaSimples(const Consulta& caixa, QWidget* pai) {
    mostrarRelatorio(QStringLiteral("relatorios/modulo/CaixaLista.fr3"), fontesCaixaSimples(caixa), pai);
}

// The bound values pass unchanged because the rewrite keeps the window's WHERE clause and its
// parameters.
void imprimirCaixaPorConta(const Consulta& caixa, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/CaixaConta.fr3"), QStringLiteral("Caixa"),
            Consulta{sqlCaixaAgrupado(caixa.sql, QStringLiteral("CAIXA_CONTA")), caixa.valores}, pai);
}

void imprimirCaixaPorFormaPagamento(const Consulta& caixa, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/CaixaForma.fr3"), QStringLiteral("Caixa"),
            Consulta{sqlCaixaAgrupado(caixa.sql, QStringLiteral("CAIXA_FPAGAMENTO")), caixa.valores}, pai);
}

// Unlike the two functions above, the statement is used as given. It must already yield the group
// column, CAIXA_LANCAMENTOS and the summed columns that the template reads.
void imprimirCaixaAgrupadoPorConta(const Consulta& agrupada, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/CaixaConta.fr3"), QStringLiteral("Caixa"), agrupada, pai);
}

void imprimirCaixaAgrupadoPorFormaPagamento(const Consulta& agrupada, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/CaixaForma.fr3"), QStringLiteral("Caixa"), agrupada, pai);
}

// Clients and services get their group's name as GRUPO_NOME. Suppliers, employees and products
// print with the window's statement as it was handed in.
void imprimirListaCadastro(const QString& modelo, const Consulta& consulta, QWidget* pai) {
    const QString conjunto = conjuntoDoModelo(modelo);
    Consulta c = consulta;
    if (conjunto == QLatin1String("Clientes"))
        c = comNome(consulta, QStringLiteral("CLIENTES_GRUPO"), QStringLiteral("CLI_GRUPO_ID"),
                    QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("CLI_GRUPO"), QStringLiteral("GRUPO_NOME"));
    else if (conjunto == QLatin1String("Servicos"))
        c = comNome(consulta, QStringLiteral("SERVICOS_GRUPO"), QStringLiteral("SER_GRUPO_ID"),
                    QStringLiteral("SER_GRUPO_NOME"), QStringLiteral("SER_GRUPO"), QStringLiteral("GRUPO_NOME"));
    mostrar(modelo, conjunto, c, pai);
}

// Each account gets its client's name as CLIENTE_NOME, under the record set "Receber".
void imprimirContasReceber(const Consulta& receber, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/ContasReceber.fr3"), QStringLiteral("Receber"),
            comNome(receber, QStringLiteral("CLIENTES"), QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME"),
                    QStringLiteral("REC_CLIENTE"), QStringLiteral("CLIENTE_NOME")),
            pai);
}

// Each bill gets its supplier's name as FORNECEDOR_NOME, under the record set "Pagar".
void imprimirContasPagar(const Consulta& pagar, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/ContasPagar.fr3"), QStringLiteral("Pagar"),
            comNome(pagar, QStringLiteral("FORNECEDORES"), QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME"),
                    QStringLiteral("PAG_FORNECEDOR"), QStringLiteral("FORNECEDOR_NOME")),
            pai);
}

// Each payment gets its employee's name as FUNCIONARIO_NOME, looked up by FPAG_FUNCIONARIO.
void imprimirPagamentosFuncionarios(const Consulta& pagamentos, QWidget* pai) {
    mostrar(QStringLiteral("relatorios/modulo/FuncionariosPagamentos.fr3"), QStringLiteral("FuncionariosPagamentos"),
            comNome(pagamentos, QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"),
                    QStringLiteral("FPAG_FUNCIONARIO"), QStringLiteral("FUNCIONARIO_NOME")),
            pai);
}

namespace {

// One line of an address from its parts, leaving out the empty ones: "Rua A, 10, apto 2 -
// Centro - Cidade/UF - CEP 50.000-000". Street, number and complement are joined by ", ";
// each group present comes after " - "; the first separator is cut off.
QString enderecoSql(const QString& p) {
    // Example: prefix "X.CLI_" and "BAIRRO" give NULLIF(TRIM(COALESCE(X.CLI_BAIRRO, '')), ''). An
    // absent or blank part becomes NULL, and in SQL any concatenation with NULL is NULL, so the
    // COALESCE wrappers below drop it together with its separator.
    auto parte = [&p](const char* coluna) {
        return QStringLiteral("NULLIF(TRIM(COALESCE(%1%2, '')), '')").arg(p, QLatin1String(coluna));
    };
    const QString cep = parte("CEP");
    // Postal codes are kept as digits and shown in their mask.
    const QString cepFormatado =
        QStringLiteral("IIF(CHAR_LENGTH(%1) = 8, SUBSTRING(%1 FROM 1 FOR 2) || '.' || SUBSTRING(%1 FROM 3 FOR 3) || '-' || "
                       "SUBSTRING(%1 FROM 6 FOR 3), %1)")
            .arg(cep);
    // Each present part gets ", " in front, and FROM 3 cuts the first two characters. Example:
    // "Rua A", no number, "apto 2" give ", Rua A, apto 2" and then "Rua A, apto 2". When all three
    // are missing, the empty string becomes NULL and the group is left out.
    const QStringList grupos{
        QStringLiteral("NULLIF(SUBSTRING(COALESCE(', ' || %1, '') || COALESCE(', ' || %2, '') || COALESCE(', ' || %3, '') "
                       "FROM 3), '')")
            .arg(parte("LOGADOURO"), parte("NUMERO"), parte("COMPLEMENTO")),
        parte("BAIRRO"),
        QStringLiteral("NULLIF(TRIM(COALESCE(%1, '') || COALESCE('/' || %2, '')), '')").arg(parte("CIDADE"), parte("ESTADO")),
        QStringLiteral("'CEP ' || ") + cepFormatado};
    QStringList juntos;
    // Every present group gets " - " in front, and an absent group adds nothing.
    for (const QString& g : grupos) juntos << QStringLiteral("COALESCE(' - ' || %1, '')").arg(g);
    // FROM 4 removes the three characters of the first " - ". If every group is absent, the whole
    // address is an empty string.
    return QStringLiteral("SUBSTRING(%1 FROM 4)").arg(juntos.join(QStringLiteral(" || ")));
}

}  // namespace

Fontes fontesDocumentosReceber(const Consulta& receber) {
    // The client's columns come beside each account in the statement's own order (a join
    // could reorder the rows the window shows).
    QStringList colunas;
    // One correlated subquery per entry, keyed by REC_CLIENTE.
    for (const char* c : {"CLI_NOME AS CLIENTE_NOME", "CLI_DOC_FIN", "CLI_DOC_ID", "CLI_LOGADOURO", "CLI_NUMERO",
                          "CLI_COMPLEMENTO", "CLI_BAIRRO", "CLI_CEP", "CLI_CIDADE", "CLI_ESTADO"}) {
        const QString c2 = QString::fromLatin1(c);
        // The first word is the column and the last is the alias. "CLI_NOME AS CLIENTE_NOME" gives
        // CLIENTE_NOME, while "CLI_CEP" has one word and keeps its own name.
        const QString coluna = c2.section(QLatin1Char(' '), 0, 0);
        const QString apelido = c2.section(QLatin1Char(' '), -1);
        colunas << QStringLiteral("(SELECT X.%1 FROM CLIENTES X WHERE X.CLI_CODIGO = L.REC_CLIENTE) AS %2").arg(coluna, apelido);
    }
    // The address line is one more subquery, built by enderecoSql from the client's parts with the
    // prefix "X.CLI_", for example X.CLI_BAIRRO.
    colunas << QStringLiteral("(SELECT %1 FROM CLIENTES X WHERE X.CLI_CODIGO = L.REC_CLIENTE) AS CLIENTE_ENDERECO")
                   .arg(enderecoSql(QStringLiteral("X.CLI_")));
    const QString sql = QStringLiteral("SELECT L.*, %1 FROM (%2) L").arg(colunas.join(QStringLiteral(", ")), receber.sql);
    // Built as a named Fonte rather than through fonte(), because acrescentarPix adds to this set
    // before it goes into the map.
    Fonte contas{sql, receber.valores, {}, {}};
    // Each open instalment carries the PIX code of its amount, named by the account and the
    // instalment; one already received carries none, so a slip cannot be paid twice.
    acrescentarPix(contas, dadosPixParaImpressao(),
                   {QStringLiteral("REC_CODIGO"), QStringLiteral("REC_PARCELA"), QStringLiteral("REC_VR_TOTAL"),
                    QStringLiteral("REC_DT_RECEBIMENTO")},
                   [](const QVariantList& v) -> std::optional<pix::Cobranca> {
                       // The lambda receives the four columns named above, in that order: code,
                       // instalment, total and receipt date.
                       const std::optional<Dinheiro> valor = valorACobrar(v.at(2));
                       // No code is made when there is no amount to charge or when a receipt date
                       // is present.
                       if (!valor || !v.at(3).isNull()) return std::nullopt;
                       return pix::Cobranca{valor, pix::identificadorDaConta(v.at(0).toInt(),
                                                                             numeroDaParcela(v.at(1).toString())),
                                            {}};
                   });
    Fontes f;
    f.insert(QStringLiteral("Receber"), contas);
    // Unlike the other lists, "Empresa" here also carries the company's address as one line in
    // EMPRESA_ENDERECO. FIRST 1 limits the set to one company row.
    f.insert(QStringLiteral("Empresa"),
             Fonte{QStringLiteral("SELECT FIRST 1 E.*, %1 AS EMPRESA_ENDERECO FROM EMPRESA E").arg(enderecoSql(QStringLiteral("E.EMP_"))),
                   {}, {}, {}});
    return f;
}

// The template comes from the caller, so every document layout reads the same "Receber" and
// "Empresa" sets.
void imprimirDocumentosReceber(const QString& modelo, const Consulta& receber, QWidget* pai) {
    mostrarRelatorio(modelo, fontesDocumentosReceber(receber), pai);
}

void imprimirReciboFuncionario(const Consulta& pagamento, QWidget* pai) {
    // The LEFT JOIN keeps a payment whose employee is missing, with NULL employee columns.
    // FPAG_TOTAL adds salary, commission and cost, and if any of the three is NULL the total is
    // NULL.
    const Consulta c{QStringLiteral("SELECT L.*, F.FUN_NOME AS FUNCIONARIO_NOME, F.FUN_DOC_FIN AS FUNCIONARIO_CPF, "
                                    "F.FUN_SALARIO AS FUNCIONARIO_SALARIO, F.FUN_ADMISSAO AS FUNCIONARIO_ADMISSAO, "
                                    "F.FUN_CARTEIRA AS FUNCIONARIO_CARTEIRA, F.FUN_PIS AS FUNCIONARIO_PIS, "
                                    "L.FPAG_SALARIO + L.FPAG_COMISSAO + L.FPAG_CUSTO AS FPAG_TOTAL "
                                    "FROM (%1) L LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = L.FPAG_FUNCIONARIO")
                         .arg(pagamento.sql),
                     pagamento.valores};
    mostrar(QStringLiteral("relatorios/modulo/documentos/FuncionariosRecibo.fr3"), QStringLiteral("FuncionariosPagamentos"),
            c, pai);
}

// The times are cast to text and cut to their first five characters. Statuses 2 to 6 get their
// names, and any other value, NULL included, shows as "MARCADO". The date is bound as :desde.
Fontes fontesAgendamentos(const QDate& desde) {
    return comEmpresa(
        {{QStringLiteral("HorariosAgendados"),
          Fonte{QStringLiteral(
                    "SELECT A.*, (SELECT F.FUN_NOME FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = "
                    "A.HAG_PROFISSIONAL) AS PROFISSIONAL_NOME, SUBSTRING(CAST(A.HAGE_INICIO AS VARCHAR(13)) "
                    "FROM 1 FOR 5) AS INICIO_HHMM, SUBSTRING(CAST(A.HAGE_FIM AS VARCHAR(13)) FROM 1 FOR "
                    "5) AS FIM_HHMM, CASE WHEN A.HAGE_STATUS = 2 THEN "
                    "'CONFIRMADO' WHEN A.HAGE_STATUS = 3 THEN 'EM ATENDIMENTO' WHEN A.HAGE_STATUS = 4 "
                    "THEN 'FINALIZADO' WHEN A.HAGE_STATUS = 5 THEN 'NÃO COMPARECEU' WHEN A.HAGE_STATUS = 6 "
                    "THEN 'CANCELADO' ELSE 'MARCADO' END AS STATUS_NOME FROM HORARIOS_AGENDADOS A "
                    "WHERE A.HAGE_DATA >= :desde ORDER BY A.HAGE_DATA ASC, A.HAG_PROFISSIONAL ASC, "
                    "A.HAGE_INICIO ASC"),
                {{QStringLiteral("desde"), desde}}, {}, {}}}});
}

// Opens the preview of the appointments from the given day on.
void imprimirAgendamentos(const QDate& desde, QWidget* pai) {
    mostrarRelatorio(QStringLiteral("relatorios/AgendamentosLista.fr3"), fontesAgendamentos(desde), pai);
}

Fontes fontesAtendimentos(const Consulta& atendimentos) {
    // In FINALIZADO, ATE_STATUS 1 reads "SIM", 2 reads "ESTORNADO", and any other value reads
    // "NÃO".
    const Consulta a{QStringLiteral("SELECT L.*, (SELECT F.FUN_NOME FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = L.ATE_PROFISSIONAL) "
                                    "AS PROFISSIONAL_NOME, DECODE(L.ATE_STATUS, 1, 'SIM', 2, 'ESTORNADO', 'NÃO') AS FINALIZADO FROM (%1) L")
                         .arg(atendimentos.sql),
                     atendimentos.valores};
    // Pairs each detail statement's :atendimento with the master row's ATE_CODIGO, so each detail
    // statement runs once for every attendance printed.
    const QMap<QString, QString> doAtendimento{{QStringLiteral("atendimento"), QStringLiteral("ATE_CODIGO")}};
    // Detail sets carry no bound values of their own; their only parameter comes from the master
    // row.
    const auto detalhe = [&](const char* sql) { return Fonte{QString::fromUtf8(sql), {}, {}, doAtendimento}; };
    return comEmpresa(
        {{QStringLiteral("Atendimentos"), fonte(a)},
         {QStringLiteral("Servicos"),
          // Who performed each line: the line's professional, or else the attendance's. Each
          // statement here is ordered by the attendance first (one value): ordered by the code
          // alone, the engine walked the whole primary key's index for every attendance printed.
          detalhe("SELECT S.*, F.FUN_NOME AS PROFISSIONAL_SERVICO FROM ATENDIMENTOS_SERVICOS S "
                  "JOIN ATENDIMENTOS A ON A.ATE_CODIGO = S.ASER_ATENDIMENTO LEFT JOIN FUNCIONARIOS F "
                  "ON F.FUN_CODIGO = COALESCE(S.ASER_PROFISSIONAL, A.ATE_PROFISSIONAL) "
                  "WHERE S.ASER_ATENDIMENTO = :atendimento ORDER BY S.ASER_ATENDIMENTO, S.ASER_CODIGO")},
         {QStringLiteral("Produtos"),
          detalhe("SELECT * FROM ATENDIMENTOS_PRODUTOS WHERE APROD_ATENDIMENTO = :atendimento "
                  "ORDER BY APROD_ATENDIMENTO, APROD_CODIGO")},
         {QStringLiteral("Pagamentos"),
          detalhe("SELECT * FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = :atendimento "
                  "ORDER BY APAG_ATENDIMENTO, APAG_CODIGO")},
         // The figures of the same attendances, for the end of the list.
         {QStringLiteral("NumerosDaLista"), fonte({atendimento::sqlDosNumerosImpressos(atendimentos.sql), atendimentos.valores})}});
}

// Template and record sets come from fontesAtendimentos, so a test can check the sets without
// opening the preview.
void imprimirAtendimentos(const Consulta& atendimentos, QWidget* pai) {
    mostrarRelatorio(QStringLiteral("relatorios/AtendimentosLista.fr3"), fontesAtendimentos(atendimentos), pai);
}

void registrarRelatorios() {
    // Builds an unfiltered Consulta from a fixed statement with no bound values.
    auto tudo = [](const char* sql) { return Consulta{QString::fromUtf8(sql), {}}; };
    controller::registrar(Operacao::RelatorioClientes, [tudo](QWidget* pai) {
        avisarTodos();
        imprimirListaCadastro(QStringLiteral("relatorios/modulo/ClientesLista.fr3"),
                              tudo("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"), pai);
    });
    controller::registrar(Operacao::RelatorioFornecedores, [tudo](QWidget* pai) {
        avisarTodos();
        imprimirListaCadastro(QStringLiteral("relatorios/modulo/FornecedoresLista.fr3"),
                              tudo("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO"), pai);
    });
    controller::registrar(Operacao::RelatorioFuncionarios, [tudo](QWidget* pai) {
        avisarTodos();
        imprimirListaCadastro(QStringLiteral("relatorios/modulo/FuncionariosLista.fr3"),
                              tudo("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"), pai);
    });
    controller::registrar(Operacao::RelatorioLivroCaixa, [tudo](QWidget* pai) {
        // Built before the notice; the launcher prints the whole cash book, newest code first.
        const Consulta caixa = tudo("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC");
        avisarTodos();
        imprimirCaixaSimples(caixa, pai);
    });
    controller::registrar(Operacao::RelatorioContasPagar, [tudo](QWidget* pai) {
        avisarTodos();
        imprimirContasPagar(tudo("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC"), pai);
    });
    controller::registrar(Operacao::RelatorioContasReceber, [tudo](QWidget* pai) {
        avisarTodos();
        imprimirContasReceber(tudo("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC"), pai);
    });
    controller::registrar(Operacao::RelatorioFuncionariosPagamentos, [tudo](QWidget* pai) {
        avisarTodos();
        imprimirPagamentosFuncionarios(
            tudo("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC"), pai);
    });
    // The search windows hand over their template, statement and values here. Their simple list
    // therefore goes through imprimirListaCadastro, group names included.
    cadastros::definirImpressaoDeLista(
        [](const QString& modelo, const QString& sql, const QVariantMap& valores, QWidget* pai) {
            imprimirListaCadastro(modelo, Consulta{sql, valores}, pai);
        });
}

}  // namespace relatorios
