#include "Comissoes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "Configuracao.h"
#include "Consultas.h"
#include "Transaction.h"

namespace atendimento {

namespace {

// The moment an attendance was finalized, as the index of finalizations is built on it: the
// statement must use exactly this expression for the index to serve the period.
const QString kMomento = QStringLiteral("COALESCE(ATE_FINALIZADO, ATE_FIM, ATE_INICIO)");

// Who performed a service line: the line's professional, or else the attendance's.
const QString kProfissionalDaLinha = QStringLiteral("COALESCE(S.ASER_PROFISSIONAL, ATE_PROFISSIONAL)");

// numerador / denominador rounded to the nearest integer, a half away from zero; the
// denominator is positive.
qint64 dividirArredondando(__int128 numerador, __int128 denominador) {
    const bool negativo = numerador < 0;
    const __int128 n = negativo ? -numerador : numerador;
    const __int128 q = (2 * n + denominador) / (2 * denominador);
    return qint64(negativo ? -q : q);
}

// Letters without accents, in lower case: how a setting's value is compared.
QString semAcentos(const QString& t) {
    QString d = t.trimmed().toLower().normalized(QString::NormalizationForm_D);
    d.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    return d.simplified();
}

}  // namespace

QString chaveBaseComissao() { return QStringLiteral("COMISSAO_SOBRE"); }

QStringList textosDaBase() { return {textoDaBase(BaseComissao::ValorCobrado), textoDaBase(BaseComissao::PrecoDoServico)}; }

QString textoDaBase(BaseComissao b) {
    return b == BaseComissao::PrecoDoServico ? QStringLiteral("preço do serviço") : QStringLiteral("valor cobrado");
}

BaseComissao baseDoTexto(const QString& texto) {
    return semAcentos(texto) == semAcentos(textoDaBase(BaseComissao::PrecoDoServico)) ? BaseComissao::PrecoDoServico
                                                                                     : BaseComissao::ValorCobrado;
}

BaseComissao baseDaComissao(const QString& conexao) {
    // A database without the setting uses the default.
    return baseDoTexto(atendimento::configuracaoGravada(conexao, chaveBaseComissao()));
}

QString explicacaoDaBase(BaseComissao b) {
    if (b == BaseComissao::PrecoDoServico)
        return QStringLiteral("Comissão sobre o preço do serviço: valor do serviço × percentual de comissão, "
                              "antes do desconto ou acréscimo do atendimento.");
    return QStringLiteral("Comissão sobre o valor cobrado: a parte do serviço no valor cobrado do atendimento "
                          "(descontos e acréscimos repartidos entre os itens na proporção do valor de cada um) "
                          "× percentual de comissão.");
}

std::vector<qint64> partesCobradas(const std::vector<qint64>& totais, qint64 desconto, qint64 acrescimo) {
    std::vector<qint64> partes(totais.size(), 0);
    qint64 subtotal = 0;
    for (qint64 t : totais) subtotal += t;
    if (subtotal <= 0 || totais.empty()) return partes;
    const qint64 cobrado = std::max<qint64>(subtotal - desconto + acrescimo, 0);
    qint64 soma = 0;
    for (std::size_t i = 0; i + 1 < totais.size(); ++i) {
        partes[i] = dividirArredondando(__int128(totais[i]) * cobrado, subtotal);
        soma += partes[i];
    }
    partes.back() = cobrado - soma;
    return partes;
}

qint64 comissaoEmCentavos(qint64 base, double percentual) {
    // The rate to the millionth, as a DECIMAL(18,6) holds it (a half away from zero).
    const qint64 taxa = std::llround(percentual * 1e6);
    return dividirArredondando(__int128(base) * taxa, 100'000'000);
}

namespace {

// Each service line of the attendances of the period with its base in centavos (LINHA,
// BASE_CENTAVOS). On the amount charged, every line of the attendance counts (services,
// then products, each by code): its share is worked out exactly as partesCobradas does, the
// last line taking the remainder.
QString basesDasLinhas(const QString& atendimentos, BaseComissao base) {
    const QString centavos = QStringLiteral("CAST(CAST(COALESCE(%1, 0) AS DECIMAL(18,2)) * 100 AS BIGINT)");
    if (base == BaseComissao::PrecoDoServico)
        return QStringLiteral("SELECT S.ASER_CODIGO AS LINHA, %1 AS BASE_CENTAVOS FROM (%2) A "
                              "JOIN ATENDIMENTOS_SERVICOS S ON S.ASER_ATENDIMENTO = A.ATE_CODIGO")
            .arg(centavos.arg(QStringLiteral("S.ASER_VR_TOTAL")), atendimentos);
    const QString linhas =
        QStringLiteral("SELECT A.ATE_CODIGO AS ATE, A.AJUSTE, 0 AS TIPO, S.ASER_CODIGO AS LINHA, %1 AS TOTAL "
                       "FROM (%3) A JOIN ATENDIMENTOS_SERVICOS S ON S.ASER_ATENDIMENTO = A.ATE_CODIGO "
                       "UNION ALL "
                       "SELECT A.ATE_CODIGO, A.AJUSTE, 1, P.APROD_CODIGO, %2 "
                       "FROM (%3) A JOIN ATENDIMENTOS_PRODUTOS P ON P.APROD_ATENDIMENTO = A.ATE_CODIGO")
            .arg(centavos.arg(QStringLiteral("S.ASER_VR_TOTAL")), centavos.arg(QStringLiteral("P.APROD_VR_TOTAL")),
                 atendimentos);
    // SUBTOTAL: the sum of the attendance's lines; ULTIMA: 1 on its last line; COBRADO:
    // what it charged (never below 0); BRUTA: the line's share rounded half away from zero
    // (integer division truncates, so the half is added first); the last line takes what
    // the others left.
    return QStringLiteral(
               "SELECT P.LINHA, IIF(P.SUBTOTAL <= 0, 0, IIF(P.ULTIMA = 1, "
               "P.COBRADO - (SUM(P.BRUTA) OVER (PARTITION BY P.ATE) - P.BRUTA), P.BRUTA)) AS BASE_CENTAVOS, P.TIPO "
               "FROM (SELECT Q.*, IIF(Q.SUBTOTAL <= 0, 0, SIGN(Q.TOTAL) * "
               "((2 * ABS(Q.TOTAL) * Q.COBRADO + Q.SUBTOTAL) / (2 * Q.SUBTOTAL))) AS BRUTA "
               "FROM (SELECT R.*, MAXVALUE(R.SUBTOTAL - R.AJUSTE, 0) AS COBRADO "
               "FROM (SELECT L.*, SUM(L.TOTAL) OVER (PARTITION BY L.ATE) AS SUBTOTAL, "
               "ROW_NUMBER() OVER (PARTITION BY L.ATE ORDER BY L.TIPO DESC, L.LINHA DESC) AS ULTIMA "
               "FROM (%1) L) R) Q) P")
        .arg(linhas);
}

// Every line of the period with its figures, in no particular order.
ConsultaComissoes linhasDoPeriodo(const FiltroComissoes& f) {
    const QString centavos = QStringLiteral("CAST(CAST(COALESCE(%1, 0) AS DECIMAL(18,2)) * 100 AS BIGINT)");
    // Only finalized attendances (a reversed one is no longer finalized). With one
    // professional, the attendances that name them, or that have a line they performed:
    // every line of such an attendance is read, as the shares of what it charged need them.
    const QString atendimentos =
        QStringLiteral("SELECT ATE_CODIGO, %2 - %3 AS AJUSTE FROM ATENDIMENTOS "
                       "WHERE %1 >= :inicio AND %1 < :depois AND ATE_STATUS = 1%4")
            .arg(kMomento, centavos.arg(QStringLiteral("ATE_DESCONTO")), centavos.arg(QStringLiteral("ATE_ACRESCIMO")),
                 f.profissional ? QStringLiteral(" AND (ATE_PROFISSIONAL = :profissional OR EXISTS (SELECT 1 FROM "
                                                 "ATENDIMENTOS_SERVICOS E WHERE E.ASER_ATENDIMENTO = ATE_CODIGO "
                                                 "AND E.ASER_PROFISSIONAL = :executou))")
                                : QString());
    // The line's total and rate are taken as exact decimals (an older database may keep them
    // as floating numbers): the base in reais times the rate in per cent is the commission
    // in centavos, rounded half away from zero.
    // Each line is the commission of who performed it: the line's professional, or else the
    // attendance's (a line that names nobody follows the attendance's header).
    const QString linhas = QStringLiteral(
        "SELECT %5 AS PROFISSIONAL, "
        "COALESCE(F.FUN_NOME, 'FUNCIONÁRIO ' || LPAD(CAST(%5 AS VARCHAR(10)), 4, '0') || ' (EXCLUÍDO)') AS PROFISSIONAL_NOME, "
        "ATE_CODIGO, ATE_NOME, %1 AS FINALIZADO_EM, CAST(%1 AS DATE) AS FINALIZADO_DIA, "
        "IIF(ATE_FINALIZADO IS NULL, 1, 0) AS DATA_ESTIMADA, "
        "S.ASER_CODIGO, S.ASER_SERVICO, S.ASER_NOME, S.ASER_QUANTIDADE, "
        "CAST(COALESCE(S.ASER_VR_TOTAL, 0) AS DECIMAL(18,2)) AS VALOR_SERVICO, "
        "CAST(X.BASE_CENTAVOS AS DECIMAL(18,2)) / 100 AS BASE, X.BASE_CENTAVOS, "
        "CAST(COALESCE(S.ASER_COMISSAO, SV.SER_COMISSAO, 0) AS DECIMAL(18,6)) AS PERCENTUAL, "
        "IIF(S.ASER_COMISSAO IS NULL, 1, 0) AS PERCENTUAL_ESTIMADO, "
        "S.ASER_COMISSAO_FPAG AS PAGAMENTO, "
        "CASE WHEN S.ASER_COMISSAO_FPAG IS NOT NULL THEN %3 END AS COMISSAO_PAGA_CENTAVOS "
        "FROM (%2) X "
        "JOIN ATENDIMENTOS_SERVICOS S ON S.ASER_CODIGO = X.LINHA "
        "JOIN ATENDIMENTOS ON ATE_CODIGO = S.ASER_ATENDIMENTO "
        "LEFT JOIN SERVICOS SV ON SV.SER_CODIGO = S.ASER_SERVICO "
        "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = %5 WHERE %5 %4")
                               .arg(kMomento, basesDasLinhas(atendimentos, f.base),
                                    QStringLiteral("CAST(CAST(S.ASER_COMISSAO_PAGA AS DECIMAL(18,2)) * 100 AS BIGINT)"),
                                    QString(f.profissional ? QStringLiteral("= :daLinha") : QStringLiteral("IS NOT NULL")) +
                                        (f.base == BaseComissao::ValorCobrado ? QStringLiteral(" AND X.TIPO = 0") : QString()),
                                    kProfissionalDaLinha);
    ConsultaComissoes c;
    c.sql = QStringLiteral(
                "SELECT L.*, CAST(L.VALOR_SERVICO * 100 AS BIGINT) AS VALOR_CENTAVOS, "
                "CAST(ROUND(L.BASE * L.PERCENTUAL, 0) AS BIGINT) AS COMISSAO_CENTAVOS, "
                "CAST(ROUND(L.BASE * L.PERCENTUAL, 0) / 100 AS DECIMAL(18,2)) AS COMISSAO, "
                "CASE WHEN L.PERCENTUAL_ESTIMADO = 1 AND L.DATA_ESTIMADA = 1 THEN CAST('% atual, data estimada' AS VARCHAR(40)) "
                "WHEN L.PERCENTUAL_ESTIMADO = 1 THEN CAST('% atual' AS VARCHAR(40)) "
                "WHEN L.DATA_ESTIMADA = 1 THEN CAST('data estimada' AS VARCHAR(40)) END AS OBSERVACAO "
                "FROM (%1) L")
                .arg(linhas);
    c.valores.insert(QStringLiteral("inicio"), QDateTime(f.inicio, QTime(0, 0)));
    c.valores.insert(QStringLiteral("depois"), QDateTime(f.fim.addDays(1), QTime(0, 0)));
    if (f.profissional)
        for (const char* n : {"profissional", "executou", "daLinha"}) c.valores.insert(QLatin1String(n), *f.profissional);
    return c;
}

}  // namespace

ConsultaComissoes consultaComissoes(const FiltroComissoes& f) {
    ConsultaComissoes c = linhasDoPeriodo(f);
    c.sql = QStringLiteral("SELECT * FROM (%1) O ORDER BY O.PROFISSIONAL_NOME, O.PROFISSIONAL, O.FINALIZADO_EM, "
                           "O.ATE_CODIGO, O.ASER_CODIGO")
                .arg(c.sql);
    return c;
}

QMap<QString, ConsultaComissoes> consultasDoRelatorioDeComissoes(const FiltroComissoes& f, const QString& profissional) {
    const auto dia = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    QMap<QString, ConsultaComissoes> c;
    c.insert(QStringLiteral("Comissoes"), consultaComissoes(f));
    c.insert(QStringLiteral("Filtro"),
             {QStringLiteral("SELECT CAST(:periodo AS VARCHAR(60)) AS PERIODO, "
                             "CAST(:profissional AS VARCHAR(160)) AS PROFISSIONAIS, "
                             "CAST(:base AS VARCHAR(250)) AS BASE FROM RDB$DATABASE"),
              {{QStringLiteral("periodo"), QStringLiteral("%1 a %2").arg(dia(f.inicio), dia(f.fim))},
               {QStringLiteral("profissional"), profissional},
               {QStringLiteral("base"), explicacaoDaBase(f.base)}}});
    c.insert(QStringLiteral("Empresa"), {QStringLiteral("SELECT FIRST 1 * FROM EMPRESA"), {}});
    return c;
}

std::map<int, ComissaoProfissional> comissoesDoPeriodo(const QString& conexao, const FiltroComissoes& f) {
    // The same lines as the printed list, summed by the database: the totals are the sums of
    // the lines' rounded commissions, to the centavo.
    ConsultaComissoes c = linhasDoPeriodo(f);
    c.sql = QStringLiteral("SELECT T.PROFISSIONAL, MAX(T.PROFISSIONAL_NOME), COUNT(*), SUM(T.VALOR_CENTAVOS), "
                           "SUM(T.COMISSAO_CENTAVOS), SUM(T.PERCENTUAL_ESTIMADO), SUM(T.DATA_ESTIMADA), "
                           "SUM(T.BASE_CENTAVOS) FROM (%1) T GROUP BY T.PROFISSIONAL")
                .arg(c.sql);
    const sql::Linhas l = sql::linhas(conexao, c.sql, c.valores);
    std::map<int, ComissaoProfissional> r;
    for (const auto& linha : l.linhas) {
        ComissaoProfissional& p = r[linha[0].toInt()];
        p.nome = linha[1].toString();
        p.linhas = linha[2].toInt();
        p.servicos = Dinheiro::deCentavos(linha[3].toLongLong());
        p.comissao = Dinheiro::deCentavos(linha[4].toLongLong());
        p.percentuaisEstimados = linha[5].toInt();
        p.datasEstimadas = linha[6].toInt();
        p.base = Dinheiro::deCentavos(linha[7].toLongLong());
    }
    return r;
}

OfertaComissoes ofertaDeComissoes(const QString& conexao, int profissional, QDate inicio, QDate fim,
                                  BaseComissao base) {
    ConsultaComissoes c = linhasDoPeriodo(FiltroComissoes{inicio, fim, profissional, base});
    c.sql = QStringLiteral("SELECT T.ATE_CODIGO, T.ASER_CODIGO, T.COMISSAO_CENTAVOS, T.PAGAMENTO, "
                           "T.COMISSAO_PAGA_CENTAVOS, IIF(T.PERCENTUAL_ESTIMADO = 1 OR T.DATA_ESTIMADA = 1, 1, 0), "
                           "P.FPAG_DATA_PAG FROM (%1) T LEFT JOIN FUNCIONARIOS_PAGAMENTOS P "
                           "ON P.FPAG_CODIGO = T.PAGAMENTO ORDER BY T.ATE_CODIGO, T.ASER_CODIGO")
                .arg(c.sql);
    const sql::Linhas l = sql::linhas(conexao, c.sql, c.valores);
    OfertaComissoes o;
    o.base = base;
    QSet<int> atendimentos;
    std::map<int, ComissoesJaPagas> pagas;
    for (const auto& linha : l.linhas) {
        const Dinheiro comissao = Dinheiro::deCentavos(linha[2].toLongLong());
        if (!linha[3].isNull()) {
            ComissoesJaPagas& p = pagas[linha[3].toInt()];
            p.pagamento = linha[3].toInt();
            p.pagoEm = linha[6].toDate();
            ++p.linhas;
            // Lines marked by the upgrade carry no amount: their commission as worked out now.
            p.comissao += linha[4].isNull() ? comissao : Dinheiro::deCentavos(linha[4].toLongLong());
            continue;
        }
        if (comissao.zero()) continue;  // nothing to pay on it
        o.aPagar.push_back({linha[1].toInt(), linha[0].toInt(), comissao});
        o.naoPaga += comissao;
        atendimentos.insert(linha[0].toInt());
        o.estimados += linha[5].toInt();
    }
    o.atendimentos = int(atendimentos.size());
    for (const auto& [codigo, p] : pagas) {
        o.pagas.push_back(p);
        o.jaPaga += p.comissao;
    }
    return o;
}

QString outroTerminalPagou() {
    return QStringLiteral("Outro terminal pagou parte destas comissões; calcule novamente.");
}

void marcarComissoesPagas(const QString& conexao, int pagamento, const std::vector<ComissaoAPagar>& linhas) {
    // A few hundred lines at a time, each UPDATE only on lines still unpaid.
    constexpr std::size_t kPorVez = 200;
    int marcadas = 0;
    for (std::size_t i = 0; i < linhas.size(); i += kPorVez) {
        const std::size_t fim = std::min(linhas.size(), i + kPorVez);
        QString casos, codigos;
        QVariantMap v{{QStringLiteral("p"), pagamento}};
        for (std::size_t j = i; j < fim; ++j) {
            const QString n = QString::number(j - i);
            casos += QStringLiteral(" WHEN :l%1 THEN CAST(:v%1 AS DECIMAL(15,2))").arg(n);
            codigos += (j > i ? QStringLiteral(", :c") : QStringLiteral(":c")) + n;
            v.insert(QStringLiteral("l") + n, linhas[j].linha);
            v.insert(QStringLiteral("c") + n, linhas[j].linha);
            v.insert(QStringLiteral("v") + n, linhas[j].comissao.paraBanco());
        }
        marcadas += sql::executar(
            conexao,
            QStringLiteral("UPDATE ATENDIMENTOS_SERVICOS SET ASER_COMISSAO_FPAG = :p, "
                           "ASER_COMISSAO_PAGA = CASE ASER_CODIGO%1 END "
                           "WHERE ASER_CODIGO IN (%2) AND ASER_COMISSAO_FPAG IS NULL")
                .arg(casos, codigos),
            v);
    }
    if (marcadas != int(linhas.size())) throw plataforma::Recusa(outroTerminalPagou());
}

financas::PagamentoFeito pagarFuncionarioComComissoes(const QString& conexao,
                                                        const financas::PagamentoFuncionario& p,
                                                        const std::vector<ComissaoAPagar>& marcar,
                                                        int funcionarioLogado, const QDateTime& quando) {
    return financas::pagarFuncionario(conexao, p, funcionarioLogado, quando, [&](int codigo) {
        if (!marcar.empty()) marcarComissoesPagas(conexao, codigo, marcar);
    });
}

}  // namespace atendimento
