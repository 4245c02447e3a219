/*
 * Takes a picture of the database before a load run and, after the run, checks eight invariant
 * lines against it, each reported as a LinhaInvariante carrying a name, a pass flag, a summary and
 * up to five offending cases. tirarRetrato reads the live state; retratoDoHistorico instead sets
 * each table's boundary a given number of keys below its generator and marks semBase, so the stock
 * and receivables lines report themselves unchecked. declararEntradas adds stock entries made
 * elsewhere to the picture, and must be called before verificarInvariantes. That function reads
 * the run's cash rows and attendance figures once and hands them to every line that needs them.
 */
#include "Invariantes.h"

#include <QMap>
#include <QSet>
#include <map>

#include "Agenda.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "Dinheiro.h"
#include "Estorno.h"
#include "PagamentoFuncionarios.h"
#include "Quantidade.h"
#include "Transaction.h"

namespace carga {

// A product line of an attendance still open before the run, whose stock it took: removed
// during the run, its quantity went back.
struct LinhaAberta {
    // Product code of the line, matched against PRO_CODIGO when estoque gives the quantity back.
    int produto = 0;
    // Read through quantidadeDoBanco, the same unit as Retrato::estoque, so it adds straight onto
    // a product's expected stock.
    qint64 quantidade = 0;
};

// The before-state each line compares the database against. It is filled by tirarRetrato or
// retratoDoHistorico, and its entradas by declararEntradas.
struct Retrato {
    // The last key of each table the run adds to (the generators' values: no row of the run
    // can have a key at or below them).
    qint64 caixa = 0;
    qint64 atendimentos = 0;
    qint64 produtosVendidos = 0;
    qint64 agendamentos = 0;
    qint64 pagamentosFuncionarios = 0;
    // Attendances open (or stored at the header step) and reversed before the run.
    QSet<int> abertos;
    // Attendances already reversed before the run. Their stock return and reversal rows predate
    // the picture, so estoque skips them and atendimentosDaExecucao does not reread them.
    QSet<int> estornados;
    // Keyed by APROD_CODIGO. It holds only lines with APROD_CON_ESTOQUE = 1 of attendances whose
    // status reads as 0; estoque checks whether each key still exists after the run.
    QHash<qint64, LinhaAberta> linhasAbertas;
    // Every product's stock, in thousandths.
    QHash<int, qint64> estoque;
    // What all the receivables had received, and the accounts they named.
    qint64 recebido = 0;
    // Trimmed account names. recebimentos joins them with the accounts found after the run, so an
    // account that appears or disappears during the run still counts.
    QSet<QString> contasAReceber;
    // Declared by whoever ran the stock entries.
    QHash<int, qint64> entradas;
    // A picture of the history (retratoDoHistorico): no stock nor receivables before.
    bool semBase = false;
};

namespace {

// Parameter names bound to :u, a table's boundary key, and :a, a single code.
const QString K_U = QStringLiteral("u");
const QString K_A = QStringLiteral("a");
// How many offending keys a failed line names.
constexpr int kExemplos = 5;

// GEN_ID with increment 0 returns the generator's current value without advancing it. That value
// is the last key handed out, and so it is the table's boundary.
qint64 gerador(const QString& c, const char* tabela) {
    return sql::valor(c, QStringLiteral("SELECT GEN_ID(GEN_%1_ID, 0) FROM RDB$DATABASE").arg(QLatin1String(tabela)))
        .toLongLong();
}

// Money for the failure messages, from cents.
QString dinheiro(qint64 centavos) { return Dinheiro::deCentavos(centavos).exibicao(); }

// First column of each row as an int; duplicate codes collapse into one set entry.
QSet<int> codigos(const QString& c, const QString& instrucao) {
    QSet<int> out;
    for (const auto& linha : sql::linhas(c, instrucao).linhas) out.insert(linha[0].toInt());
    return out;
}

// Names are trimmed after DISTINCT, so two names that differ only in padding become one entry.
// caixaDaExecucao trims CAIXA_CONTA the same way, so the two can be compared.
QSet<QString> contasDosRecebiveis(const QString& c) {
    QSet<QString> out;
    for (const QString& conta : sql::distintos(c, QStringLiteral("RECEBER"), QStringLiteral("REC_CONTA")))
        out.insert(conta.trimmed());
    return out;
}

// The open and reversed attendances read through the index of exactly this expression.
const QString kComStatus =
    QStringLiteral("SELECT ATE_CODIGO FROM ATENDIMENTOS WHERE COALESCE(ATE_STATUS, 0) = %1");

// A line's outcome: the offending cases, the first few named.
class Apuracao {
public:
    explicit Apuracao(QString nome) : m_nome(std::move(nome)) {}
    // Counts every case but keeps the text of only the first kExemplos. For example, seven
    // failures give a count of 7 and five texts.
    void falha(const QString& caso) {
        if (m_falhas++ < kExemplos) m_casos << caso;
    }
    // Passes when nothing failed. Otherwise the detail reads like "7 caso(s): a; b; c; d; e; …",
    // prefixed by the summary and ". " when a summary is given.
    LinhaInvariante linha(const QString& resumo = {}) const {
        LinhaInvariante l{m_nome, m_falhas == 0, resumo};
        if (m_falhas > 0) {
            QString d = QStringLiteral("%1 caso(s): %2").arg(m_falhas).arg(m_casos.join(QStringLiteral("; ")));
            if (m_falhas > kExemplos) d += QStringLiteral("; …");
            l.detalhe = resumo.isEmpty() ? d : resumo + QStringLiteral(". ") + d;
        }
        return l;
    }

private:
    QString m_nome;
    int m_falhas = 0;
    QStringList m_casos;
};

// Summary of the lines that need the before-state's stock or receivables when the picture came
// from retratoDoHistorico; the line then comes out with no cases.
QString semBase() { return QStringLiteral("não conferida: sem retrato de antes"); }

// A cash row booked in the run, as the lines read it.
struct LinhaCaixa {
    qint64 codigo = 0;
    QString conta, forma;
    qint64 entrada = 0, juros = 0, saida = 0, jurosPagos = 0, saldo = 0;
    // True when CAIXA_VPAGAMENTO is set; recebimentos leaves such rows out.
    bool doAtendimento = false;
    // Net effect of the row on the running balance. For example, entry 100.00 plus interest
    // received 5.00, with nothing out, gives 105.00.
    qint64 liquido() const { return entrada + juros - saida - jurosPagos; }
};

// The run's cash rows, those above the before key, ordered by key so that saldos can walk the
// balance chain in booking order. Money columns are read in cents.
std::vector<LinhaCaixa> caixaDaExecucao(const QString& c, qint64 depoisDe) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_CONTA, CAIXA_FPAGAMENTO, CAIXA_ENTRADA, CAIXA_RJUROS, "
                          "CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_VPAGAMENTO FROM CAIXA "
                          "WHERE CAIXA_CODIGO > :u ORDER BY CAIXA_CODIGO"),
        {{K_U, depoisDe}});
    std::vector<LinhaCaixa> out;
    out.reserve(size_t(l.quantidade()));
    for (int i = 0; i < l.quantidade(); ++i) {
        LinhaCaixa x;
        x.codigo = l.valor(i, QStringLiteral("CAIXA_CODIGO")).toLongLong();
        x.conta = l.valor(i, QStringLiteral("CAIXA_CONTA")).toString().trimmed();
        x.forma = l.valor(i, QStringLiteral("CAIXA_FPAGAMENTO")).toString().trimmed();
        x.entrada = l.centavos(i, QStringLiteral("CAIXA_ENTRADA"));
        x.juros = l.centavos(i, QStringLiteral("CAIXA_RJUROS"));
        x.saida = l.centavos(i, QStringLiteral("CAIXA_SAIDA"));
        x.jurosPagos = l.centavos(i, QStringLiteral("CAIXA_PJUROS"));
        x.saldo = l.centavos(i, QStringLiteral("CAIXA_VATUAL"));
        x.doAtendimento = !l.valor(i, QStringLiteral("CAIXA_VPAGAMENTO")).isNull();
        out.push_back(x);
    }
    return out;
}

// 1. The chain of balances over the run's rows.
LinhaInvariante saldos(const QString& c, const Retrato& antes, const std::vector<LinhaCaixa>& caixa) {
    // The chain starts from the last row at or below the boundary, the one just before the run.
    // With no such row, it starts from key 0 and a balance of 0.
    Apuracao a(QStringLiteral("O saldo de cada lançamento do caixa segue do lançamento anterior"));
    const sql::Linhas anterior = sql::linhas(
        c, QStringLiteral("SELECT FIRST 1 CAIXA_CODIGO, CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO <= :u "
                          "ORDER BY CAIXA_CODIGO DESC"),
        {{K_U, antes.caixa}});
    qint64 chave = anterior.vazio() ? 0 : anterior.valor(0, QStringLiteral("CAIXA_CODIGO")).toLongLong();
    qint64 saldo = anterior.vazio() ? 0 : anterior.centavos(0, QStringLiteral("CAIXA_VATUAL"));
    for (const LinhaCaixa& x : caixa) {
        // For example, a previous balance of 1000.00 and a row net of +50.00 expect 1050.00.
        const qint64 esperado = saldo + x.liquido();
        if (x.saldo != esperado)
            a.falha(QStringLiteral("lançamento %1 tem saldo %2, o anterior (%3) %4 e o movimento %5: esperado %6")
                        .arg(x.codigo)
                        .arg(dinheiro(x.saldo))
                        .arg(chave)
                        .arg(dinheiro(saldo), dinheiro(x.liquido()), dinheiro(esperado)));
        // The walk continues from the row's stored balance, not the expected one, so a single
        // wrong row is reported once instead of failing every row after it.
        chave = x.codigo;
        saldo = x.saldo;
    }
    return a.linha(QStringLiteral("%1 lançamento(s) na execução").arg(caixa.size()));
}

// What the lines of the attendances read of one attendance.
struct FigurasDoAtendimento {
    // COALESCE(ATE_STATUS, 0), so a null status reads as 0.
    int status = 0;
    qint64 aVista = 0;          // payments received now
    int pagamentosAVista = 0;
    int parcelas = 0;           // instalments of the deferred payments
    qint64 caixa = 0;           // net of its cash rows
    int linhasAtendimento = 0;  // its "ATENDIMENTO" cash rows
    int linhasEstorno = 0;      // its reversing rows
    int contas = 0;             // receivables linked to it
};

// The attendances the run may have finalized or reversed: those started in it, those open
// before it and those reversed since. The figures of those started in the run are read by
// ranges of the indexes of their links; the few older ones one by one.
std::map<int, FigurasDoAtendimento> atendimentosDaExecucao(const QString& c, const Retrato& antes) {
    // Ordered by attendance code. Since f[...] creates entries, a code that appears only in
    // payments, cash rows or receivables still gets an entry, with status 0.
    std::map<int, FigurasDoAtendimento> f;
    // For each attendance: the sum and count of payments bound for the cash book, and the
    // instalments of those bound for receivables, where a null APAG_PARCELAS counts as 1. %1 and
    // %2 are filled here; %3 stays open for the condition each ler call supplies.
    const QString pagamentos = QStringLiteral(
        "SELECT APAG_ATENDIMENTO, SUM(IIF(APAG_DESTINO = %1, APAG_VALOR, 0)), "
        "SUM(IIF(APAG_DESTINO = %1, 1, 0)), SUM(IIF(APAG_DESTINO = %2, COALESCE(APAG_PARCELAS, 1), 0)) "
        "FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO %3 GROUP BY APAG_ATENDIMENTO")
                                   .arg(atendimento::kDestinoCaixa)
                                   .arg(atendimento::kDestinoReceber);
    // For each attendance: the net of its cash rows, computed as in LinhaCaixa::liquido with nulls
    // as 0, the count of rows with account 'ATENDIMENTO', and the count of rows in the reversal
    // account bound as :estorno.
    const QString caixa = QStringLiteral(
        "SELECT CAIXA_VPAGAMENTO, SUM(COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - "
        "COALESCE(CAIXA_SAIDA, 0) - COALESCE(CAIXA_PJUROS, 0)), SUM(IIF(CAIXA_CONTA = 'ATENDIMENTO', 1, 0)), "
        "SUM(IIF(CAIXA_CONTA = :estorno, 1, 0)) FROM CAIXA WHERE CAIXA_VPAGAMENTO %1 GROUP BY CAIXA_VPAGAMENTO");
    const QString contas = QStringLiteral(
        "SELECT REC_ATENDIMENTO, COUNT(*) FROM RECEBER WHERE REC_ATENDIMENTO %1 GROUP BY REC_ATENDIMENTO");
    // Runs the status, payment, cash and receivable queries with one condition and its bindings.
    // Each query writes only its own fields of the entry.
    const auto ler = [&](const QString& condicao, const QVariantMap& v) {
        const sql::Linhas st = sql::linhas(
            c, QStringLiteral("SELECT ATE_CODIGO, COALESCE(ATE_STATUS, 0) FROM ATENDIMENTOS WHERE ATE_CODIGO %1")
                   .arg(condicao),
            v);
        for (const auto& l : st.linhas) f[l[0].toInt()].status = l[1].toInt();
        for (const auto& l : sql::linhas(c, pagamentos.arg(condicao), v).linhas) {
            auto& x = f[l[0].toInt()];
            x.aVista = Dinheiro::doBanco(l[1]).centavos();
            x.pagamentosAVista = l[2].toInt();
            x.parcelas = l[3].toInt();
        }
        // Only the cash query names :estorno, so only its copy of the bindings gets that value.
        QVariantMap vc = v;
        vc.insert(QStringLiteral("estorno"), atendimento::contaDoEstorno());
        for (const auto& l : sql::linhas(c, caixa.arg(condicao), vc).linhas) {
            auto& x = f[l[0].toInt()];
            x.caixa = Dinheiro::doBanco(l[1]).centavos();
            x.linhasAtendimento = l[2].toInt();
            x.linhasEstorno = l[3].toInt();
        }
        for (const auto& l : sql::linhas(c, contas.arg(condicao), v).linhas) f[l[0].toInt()].contas = l[1].toInt();
    };
    // Every attendance created in the run, read in one range, "> :u" over the boundary.
    ler(QStringLiteral("> :u"), {{K_U, antes.atendimentos}});
    // The older ones the run could have touched: those open before it, and those reversed now that
    // were not reversed before.
    QSet<int> antigos = antes.abertos;
    antigos += codigos(c, kComStatus.arg(atendimento::kEstornado)) - antes.estornados;
    // Codes above the boundary were already read by the range. For example, with boundary 150, an
    // attendance 120 open before the run is read alone, while 160 is skipped.
    for (const int codigo : antigos)
        if (codigo <= antes.atendimentos) ler(QStringLiteral("= :a"), {{K_A, codigo}});
    return f;
}

// 2. The money of each finalized attendance, once.
LinhaInvariante caixaDosAtendimentos(const std::map<int, FigurasDoAtendimento>& atendimentos) {
    // Finalized attendances: the net cash must equal the payments received now, so booking twice
    // (160.00 against 80.00) fails. Reversed ones must net to zero. Other statuses are not checked
    // here.
    Apuracao a(QStringLiteral("O caixa de cada atendimento finalizado soma os pagamentos recebidos na hora, uma vez"));
    int finalizados = 0, estornados = 0;
    for (const auto& [codigo, x] : atendimentos) {
        if (x.status == atendimento::kFinalizado) {
            ++finalizados;
            if (x.caixa != x.aVista)
                a.falha(QStringLiteral("atendimento %1: caixa %2, pagamentos na hora %3")
                            .arg(codigo)
                            .arg(dinheiro(x.caixa), dinheiro(x.aVista)));
        } else if (x.status == atendimento::kEstornado) {
            ++estornados;
            if (x.caixa != 0)
                a.falha(QStringLiteral("atendimento estornado %1: o caixa soma %2 em vez de zero")
                            .arg(codigo)
                            .arg(dinheiro(x.caixa)));
        }
    }
    return a.linha(QStringLiteral("%1 finalizado(s), %2 estornado(s)").arg(finalizados).arg(estornados));
}

// 7. Finalized once: the rows a finalization makes, counted.
LinhaInvariante finalizadosUmaVez(const std::map<int, FigurasDoAtendimento>& atendimentos) {
    Apuracao a(QStringLiteral("Nenhum atendimento é finalizado duas vezes"));
    for (const auto& [codigo, x] : atendimentos) {
        // Expected rows by status. A finalized attendance expects one ATENDIMENTO row per payment
        // received now, no reversal rows and one receivable per instalment. A reversed one expects
        // the same ATENDIMENTO rows, as many reversal rows and no receivables. Any other status
        // expects nothing.
        int contasEsperadas = 0, estornos = 0, linhas = x.pagamentosAVista;
        if (x.status == atendimento::kFinalizado) {
            contasEsperadas = x.parcelas;
        } else if (x.status == atendimento::kEstornado) {
            estornos = x.pagamentosAVista;
        } else {
            linhas = 0;  // still open: nothing booked yet
        }
        // For example, a finalized attendance with two cash payments and one deferred payment of
        // three instalments needs 2, 0 and 3. Finalizing it twice shows up as 4 ATENDIMENTO rows.
        if (x.linhasAtendimento != linhas || x.linhasEstorno != estornos || x.contas != contasEsperadas)
            a.falha(QStringLiteral("atendimento %1 (situação %2): %3 lançamento(s) ATENDIMENTO e %4 de estorno no "
                                   "caixa para %5 pagamento(s) na hora; %6 conta(s) a receber para %7 parcela(s)")
                        .arg(codigo)
                        .arg(x.status)
                        .arg(x.linhasAtendimento)
                        .arg(x.linhasEstorno)
                        .arg(x.pagamentosAVista)
                        .arg(x.contas)
                        .arg(contasEsperadas));
    }
    return a.linha(QStringLiteral("%1 atendimento(s) conferido(s)").arg(atendimentos.size()));
}

// 3. The receivables against the receipts of the cash book.
LinhaInvariante recebimentos(const QString& c, const Retrato& antes, const std::vector<LinhaCaixa>& caixa) {
    Apuracao a(QStringLiteral("O recebido nas contas a receber mudou pelo que os recebimentos lançaram no caixa"));
    // The before total of received amounts is meaningless without a live picture.
    if (antes.semBase) return a.linha(semBase());
    const qint64 agora =
        Dinheiro::doBanco(sql::valor(c, QStringLiteral("SELECT SUM(REC_VR_RECEBIDO) FROM RECEBER"))).centavos();
    const QSet<QString> contas = antes.contasAReceber + contasDosRecebiveis(c);
    qint64 principal = 0, juros = 0, estornado = 0;
    int linhas = 0;
    // Rows tied to an attendance payment are skipped. Reversal-account rows add their entry plus
    // interest. Rows of a receivable account that only bring money in add principal and interest
    // separately.
    for (const LinhaCaixa& x : caixa) {
        if (x.doAtendimento) continue;
        if (x.conta == atendimento::contaDoEstorno()) {
            estornado += x.entrada + x.juros;
            ++linhas;
        } else if (contas.contains(x.conta) && x.saida == 0 && x.jurosPagos == 0 && (x.entrada > 0 || x.juros > 0)) {
            principal += x.entrada;
            juros += x.juros;
            ++linhas;
        }
    }
    const qint64 variacao = agora - antes.recebido;
    const qint64 minimo = principal + estornado;
    const qint64 maximo = minimo + juros;
    // Any change from principal plus reversals up to that plus interest is accepted. For example,
    // principal 100.00, interest 5.00 and no reversals accept a change of 100.00 to 105.00.
    if (variacao < minimo || variacao > maximo)
        a.falha(QStringLiteral("o recebido mudou %1; os recebimentos lançaram %2 de principal e %3 de juros, e os "
                               "estornos %4: esperado de %5 a %6")
                    .arg(dinheiro(variacao), dinheiro(principal), dinheiro(juros), dinheiro(estornado),
                         dinheiro(minimo), dinheiro(maximo)));
    return a.linha(QStringLiteral("%1 lançamento(s) de recebimento ou estorno; o recebido mudou %2")
                       .arg(linhas)
                       .arg(dinheiro(variacao)));
}

// 4. Stock.
LinhaInvariante estoque(const QString& c, const Retrato& antes, const std::map<int, FigurasDoAtendimento>& atendimentos) {
    Apuracao a(QStringLiteral("O estoque de cada produto é o inicial mais as entradas, menos as vendas, mais as devoluções"));
    if (antes.semBase) return a.linha(semBase());
    // The expected stock is the initial stock, plus declared entries, minus the run's sales, plus
    // lines removed from attendances open before the run, plus what reversals during the run gave
    // back.
    QHash<int, qint64> esperado = antes.estoque;
    for (auto it = antes.entradas.cbegin(); it != antes.entradas.cend(); ++it) esperado[it.key()] += it.value();
    // Only lines that move stock (APROD_CON_ESTOQUE = 1); %1 is the row filter.
    const QString linhas = QStringLiteral(
        "SELECT APROD_PRODUTO, APROD_QUANTIDADE FROM ATENDIMENTOS_PRODUTOS WHERE %1 AND APROD_CON_ESTOQUE = 1");
    // Sold in the run (lines removed meanwhile are gone, and so is what they took).
    for (const auto& l : sql::linhas(c, linhas.arg(QStringLiteral("APROD_CODIGO > :u")), {{K_U, antes.produtosVendidos}}).linhas)
        esperado[l[0].toInt()] -= atendimento::quantidadeDoBanco(l[1]);
    // Removed from the attendances open before the run.
    for (auto it = antes.linhasAbertas.cbegin(); it != antes.linhasAbertas.cend(); ++it)
        if (sql::valor(c, QStringLiteral("SELECT 1 FROM ATENDIMENTOS_PRODUTOS WHERE APROD_CODIGO = :a"), {{K_A, it.key()}}).isNull())
            esperado[it->produto] += it->quantidade;
    // Back from the visits reversed in the run.
    for (const auto& [codigo, x] : atendimentos) {
        // Reversals from before the run had already given their stock back in the picture.
        if (x.status != atendimento::kEstornado || antes.estornados.contains(codigo)) continue;
        // Every line of the attendance is added back, older ones too. A line sold and reversed
        // within the run was subtracted above, so it nets to zero.
        for (const auto& l : sql::linhas(c, linhas.arg(QStringLiteral("APROD_ATENDIMENTO = :a")), {{K_A, codigo}}).linhas)
            esperado[l[0].toInt()] += atendimento::quantidadeDoBanco(l[1]);
    }
    // Only current products are compared, so a product deleted during the run is not checked.
    const sql::Linhas agora = sql::linhas(c, QStringLiteral("SELECT PRO_CODIGO, PRO_QTD_ESTOQUE FROM PRODUTOS ORDER BY PRO_CODIGO"));
    for (const auto& l : agora.linhas) {
        const int produto = l[0].toInt();
        if (!antes.estoque.contains(produto)) continue;  // registered during the run
        const qint64 tem = atendimento::quantidadeDoBanco(l[1]);
        if (tem != esperado.value(produto))
            a.falha(QStringLiteral("produto %1: estoque %2, esperado %3 (inicial %4)")
                        .arg(produto)
                        .arg(atendimento::textoDaQuantidade(tem), atendimento::textoDaQuantidade(esperado.value(produto)),
                             atendimento::textoDaQuantidade(antes.estoque.value(produto))));
    }
    return a.linha(QStringLiteral("%1 produto(s)").arg(antes.estoque.size()));
}

// 5. Overlapping bookings, with the booking rule's own definition.
LinhaInvariante sobreposicoes(const QString& c, const Retrato& antes) {
    Apuracao a(QStringLiteral("Nenhum par de agendamentos vivos de um profissional se sobrepõe"));
    // A booking is live unless its status, with null read as 0, is no-show or cancelled.
    const auto vivo = [](const char* tabela) {
        return QStringLiteral("COALESCE(%1.HAGE_STATUS, 0) NOT IN (%2, %3)")
            .arg(QLatin1String(tabela))
            .arg(agenda::kNaoCompareceu)
            .arg(agenda::kCancelado);
    };
    // B is a run booking and A another booking of the same professional on the same date: either a
    // later run booking, so each pair of run bookings appears once, or a booking from before the
    // run. The overlap is A starts before B ends and B starts before A ends. A null end, or one
    // not after its start, makes that side's condition true. For example, 09:00-10:00 and
    // 09:30-10:30 overlap, while 09:00-10:00 and 10:00-11:00 do not.
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT B.HAGE_CODIGO, A.HAGE_CODIGO, B.HAG_PROFISSIONAL, B.HAGE_DATA, B.HAGE_INICIO, "
                          "B.HAGE_FIM, A.HAGE_INICIO, A.HAGE_FIM FROM HORARIOS_AGENDADOS B JOIN HORARIOS_AGENDADOS A "
                          "ON A.HAG_PROFISSIONAL = B.HAG_PROFISSIONAL AND A.HAGE_DATA = B.HAGE_DATA "
                          "AND A.HAGE_CODIGO <> B.HAGE_CODIGO "
                          "WHERE B.HAGE_CODIGO > :u AND (A.HAGE_CODIGO > B.HAGE_CODIGO OR A.HAGE_CODIGO <= :u) "
                          "AND %1 AND %2 AND B.HAGE_INICIO IS NOT NULL AND A.HAGE_INICIO IS NOT NULL "
                          "AND (B.HAGE_FIM IS NULL OR B.HAGE_FIM <= B.HAGE_INICIO OR A.HAGE_INICIO < B.HAGE_FIM) "
                          "AND (A.HAGE_FIM IS NULL OR A.HAGE_FIM <= A.HAGE_INICIO OR B.HAGE_INICIO < A.HAGE_FIM) "
                          "ORDER BY B.HAGE_CODIGO, A.HAGE_CODIGO")
               .arg(vivo("B"), vivo("A")),
        {{K_U, antes.agendamentos}});
    const auto hora = [](const QVariant& v) { return v.toTime().toString(QStringLiteral("HH:mm")); };
    // Every row the query returns is one overlapping pair.
    for (const auto& r : l.linhas)
        a.falha(QStringLiteral("agendamentos %1 (%2-%3) e %4 (%5-%6) do profissional %7 em %8")
                    .arg(r[0].toString(), hora(r[4]), hora(r[5]), r[1].toString(), hora(r[6]), hora(r[7]),
                         r[2].toString(), r[3].toDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // Counts every booking above the boundary, live or not.
    const int novos =
        sql::valor(c, QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO > :u"), {{K_U, antes.agendamentos}})
            .toInt();
    return a.linha(QStringLiteral("%1 agendamento(s) na execução").arg(novos));
}

// 6. One attendance per booking.
LinhaInvariante umAtendimentoPorAgendamento(const QString& c, const Retrato& antes) {
    Apuracao a(QStringLiteral("Cada agendamento tem no máximo um atendimento"));
    // The bookings the run's attendances came from, each with every attendance that names it.
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT X.ATE_HORARIO, COUNT(*), LIST(X.ATE_CODIGO, ', ') FROM (SELECT DISTINCT ATE_HORARIO "
                          "AS H FROM ATENDIMENTOS WHERE ATE_CODIGO > :u AND ATE_HORARIO IS NOT NULL) N "
                          "JOIN ATENDIMENTOS X ON X.ATE_HORARIO = N.H GROUP BY X.ATE_HORARIO ORDER BY 1"),
        {{K_U, antes.atendimentos}});
    for (const auto& r : l.linhas)
        if (r[1].toInt() > 1)
            a.falha(QStringLiteral("agendamento %1 com os atendimentos %2").arg(r[0].toString(), r[2].toString()));
    return a.linha(QStringLiteral("%1 agendamento(s) atendido(s) na execução").arg(l.quantidade()));
}

// 8. Employee payments and their cash rows.
LinhaInvariante pagamentosDeFuncionarios(const QString& c, const Retrato& antes, const std::vector<LinhaCaixa>& caixa) {
    Apuracao a(QStringLiteral("Cada pagamento de funcionário tem exatamente um lançamento no caixa"));
    // The account every employee-pay cash row must carry.
    const QString conta = financas::contaPagamentoFuncionarios();
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral("SELECT FPAG_CODIGO, COALESCE(FPAG_SALARIO, 0) + COALESCE(FPAG_COMISSAO, 0) + "
                          "COALESCE(FPAG_CUSTO, 0) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO > :u ORDER BY 1"),
        {{K_U, antes.pagamentosFuncionarios}});
    QSet<QString> novos;
    for (const auto& r : l.linhas) {
        const QString codigo = r[0].toString();
        novos.insert(codigo);
        const qint64 total = Dinheiro::doBanco(r[1]).centavos();
        // The payment's code is matched against CAIXA_FPAGAMENTO, and this query runs once per
        // payment of the run.
        const sql::Linhas linhas = sql::linhas(
            c, QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_SAIDA FROM CAIXA WHERE CAIXA_FPAGAMENTO = :p AND CAIXA_CONTA = :c "
                              "ORDER BY CAIXA_CODIGO"),
            {{QStringLiteral("p"), codigo}, {QStringLiteral("c"), conta}});
        // Exactly one row is required, and its outflow must equal salary plus commission plus
        // cost, with nulls as 0.
        if (linhas.quantidade() != 1)
            a.falha(QStringLiteral("pagamento %1 tem %2 lançamento(s) no caixa").arg(codigo).arg(linhas.quantidade()));
        else if (linhas.centavos(0, QStringLiteral("CAIXA_SAIDA")) != total)
            a.falha(QStringLiteral("pagamento %1 de %2 tirou %3 do caixa (lançamento %4)")
                        .arg(codigo, dinheiro(total), dinheiro(linhas.centavos(0, QStringLiteral("CAIXA_SAIDA"))),
                             linhas.valor(0, QStringLiteral("CAIXA_CODIGO")).toString()));
    }
    // The run's employee-pay rows name payments of the run.
    for (const LinhaCaixa& x : caixa)
        if (x.conta == conta && !novos.contains(x.forma))
            a.falha(QStringLiteral("lançamento %1 de pagamento de funcionário sem pagamento da execução (%2)")
                        .arg(x.codigo)
                        .arg(x.forma));
    return a.linha(QStringLiteral("%1 pagamento(s) na execução").arg(l.quantidade()));
}

}  // namespace

// Must be taken before the run starts. All reads share one transaction, as in
// verificarInvariantes, so the boundaries, statuses, stock and receivables agree with each other.
std::shared_ptr<Retrato> tirarRetrato(const QString& c) {
    auto r = std::make_shared<Retrato>();
    plataforma::Transaction t(c);
    r->caixa = gerador(c, "CAIXA");
    r->atendimentos = gerador(c, "ATENDIMENTOS");
    r->produtosVendidos = gerador(c, "ATENDIMENTOS_PRODUTOS");
    r->agendamentos = gerador(c, "HORARIOS_AGENDADOS");
    r->pagamentosFuncionarios = gerador(c, "FUNCIONARIOS_PAGAMENTOS");
    r->abertos = codigos(c, kComStatus.arg(atendimento::kAberto));
    r->estornados = codigos(c, kComStatus.arg(atendimento::kEstornado));
    // Holds the stock-moving lines of attendances whose status reads as 0, so that estoque can
    // give back the quantity of any line removed during the run.
    for (const auto& l :
         sql::linhas(c, QStringLiteral("SELECT P.APROD_CODIGO, P.APROD_PRODUTO, P.APROD_QUANTIDADE FROM ATENDIMENTOS A "
                                       "JOIN ATENDIMENTOS_PRODUTOS P ON P.APROD_ATENDIMENTO = A.ATE_CODIGO "
                                       "WHERE COALESCE(A.ATE_STATUS, 0) = 0 AND P.APROD_CON_ESTOQUE = 1"))
             .linhas)
        r->linhasAbertas.insert(l[0].toLongLong(), {l[1].toInt(), atendimento::quantidadeDoBanco(l[2])});
    for (const auto& l : sql::linhas(c, QStringLiteral("SELECT PRO_CODIGO, PRO_QTD_ESTOQUE FROM PRODUTOS")).linhas)
        r->estoque.insert(l[0].toInt(), atendimento::quantidadeDoBanco(l[1]));
    r->recebido = Dinheiro::doBanco(sql::valor(c, QStringLiteral("SELECT SUM(REC_VR_RECEBIDO) FROM RECEBER"))).centavos();
    r->contasAReceber = contasDosRecebiveis(c);
    t.commit();
    return r;
}

// Treats the last ultimas keys of each table as the run. For example, a CAIXA generator at 5000
// with ultimas 200 gives a boundary of 4800, and a generator at 150 clamps to 0. With no open
// attendances, stock or receivables, the lines that need them are reported unchecked.
std::shared_ptr<Retrato> retratoDoHistorico(const QString& c, qint64 ultimas) {
    auto r = std::make_shared<Retrato>();
    r->semBase = true;
    plataforma::Transaction t(c);
    const auto recuar = [&](const char* tabela) { return std::max<qint64>(0, gerador(c, tabela) - ultimas); };
    r->caixa = recuar("CAIXA");
    r->atendimentos = recuar("ATENDIMENTOS");
    r->produtosVendidos = recuar("ATENDIMENTOS_PRODUTOS");
    r->agendamentos = recuar("HORARIOS_AGENDADOS");
    r->pagamentosFuncionarios = recuar("FUNCIONARIOS_PAGAMENTOS");
    // The older reversals are history: only those among the last keys count as the run's.
    for (const int codigo : codigos(c, kComStatus.arg(atendimento::kEstornado)))
        if (codigo <= r->atendimentos) r->estornados.insert(codigo);
    t.commit();
    return r;
}

// Adds to what is already declared, so repeated calls accumulate per product. It only affects the
// check if called before verificarInvariantes.
void declararEntradas(Retrato& antes, const QHash<int, qint64>& porProduto) {
    for (auto it = porProduto.cbegin(); it != porProduto.cend(); ++it) antes.entradas[it.key()] += it.value();
}

// The lines come out in their numbered order: balances, attendance cash, receivables, stock,
// overlaps, one attendance per booking, finalized once, and employee payments.
QList<LinhaInvariante> verificarInvariantes(const QString& c, const Retrato& antes) {
    QList<LinhaInvariante> out;
    // One snapshot for every line: what one line reads agrees with what the others read.
    plataforma::Transaction t(c);
    // Read once and shared: the cash rows by saldos, recebimentos and pagamentosDeFuncionarios,
    // the attendance figures by caixaDosAtendimentos, estoque and finalizadosUmaVez.
    const std::vector<LinhaCaixa> caixa = caixaDaExecucao(c, antes.caixa);
    const std::map<int, FigurasDoAtendimento> atendimentos = atendimentosDaExecucao(c, antes);
    out << saldos(c, antes, caixa) << caixaDosAtendimentos(atendimentos) << recebimentos(c, antes, caixa)
        << estoque(c, antes, atendimentos) << sobreposicoes(c, antes) << umAtendimentoPorAgendamento(c, antes)
        << finalizadosUmaVez(atendimentos) << pagamentosDeFuncionarios(c, antes, caixa);
    // Committed only after every line has read, so all of them saw the same state.
    t.commit();
    return out;
}

}  // namespace carga
