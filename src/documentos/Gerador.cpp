/*
 * Implements the generator's rules on its own data file, reached through the connection named
 * CONEXAO, which abrirDados reopens when it points at a file outside the program folder. Amounts
 * are whole centavos throughout. lerValor and planoDeParcelas turn typed text and a total into
 * instalments. gravarRecibo and gravarCarne store those together with their payer through
 * gravarPagador, inside one transaction, and restore the caller's codes when anything throws. The
 * printing half only builds SQL text: named record sets with formatted payer columns, dates
 * written out and the company row, for the templates that modeloRecibo and modeloCarne choose.
 */
#include "Gerador.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTime>

#include "Consultas.h"
#include "DbError.h"
#include "Plataforma.h"
#include "Dinheiro.h"
#include "Notifier.h"
#include "Transaction.h"
#include "funcaoMoedaExtenso.h"
#include "uBanco.h"

namespace gerador {

// Every function here reads and writes through this connection name; only the company set leaves
// its connection empty, so that it runs on the salon's database.
const QString CONEXAO = QStringLiteral("GeradorDados");

void abrirDados() {
    // The connection follows the program folder: one left open on another folder's file is
    // closed first.
    if (QSqlDatabase::contains(CONEXAO)) {
        // Passing false fetches the registered connection without opening it, so the check itself
        // never opens the stale file.
        QSqlDatabase db = QSqlDatabase::database(CONEXAO, false);
        if (db.databaseName() != plataforma::inProgramFolder(QStringLiteral("gerador_dados.db3"))) db.close();
    }
    abrirGeradorDados(CONEXAO);
}

// ---- amounts ----------------------------------------------------------------------------

qint64 arredondarCincoCentavos(qint64 centavos) {
    // Zero and negatives come back untouched; the arithmetic below assumes a non-negative
    // remainder.
    if (centavos <= 0) return centavos;
    const qint64 resto = centavos % 5;
    // Adding 3 and then truncating to a multiple of five rounds remainders 2 to 4 up: 1233 + 3 =
    // 1236 → 1235, and 1234 + 3 = 1237 → 1235. Remainders 0 and 1 skip the addition and truncate
    // down.
    if (resto >= 2) centavos += 3;
    return centavos / 5 * 5;
}

qint64 valorDaParcela(qint64 totalCentavos, int quantidade) {
    // A zero or negative count yields 0 rather than dividing by zero; planoDeParcelas refuses such
    // counts before it gets here.
    if (quantidade <= 0) return 0;
    // Integer division drops the fraction first: 10000 / 3 = 3333, whose remainder 3 rounds it to
    // 3335.
    return arredondarCincoCentavos(totalCentavos / quantidade);
}

Valor lerValor(const QString& texto, const QString& oQue) {
    Valor r;
    QString t = texto.trimmed();
    // The currency prefix is cut before the emptiness test, so a box holding only "R$" gets the
    // "Informe" message; with oQue "valor" that message reads "Informe o valor.".
    if (t.startsWith(QLatin1String("R$"), Qt::CaseInsensitive)) t = t.mid(2).trimmed();
    if (t.isEmpty()) {
        r.erro = QStringLiteral("Informe o %1.").arg(oQue);
        return r;
    }
    // More than two decimals would be rounded away silently: the user is asked instead.
    const ValorDigitado d = lerValorDigitado(t, oQue, MAXIMO_CENTAVOS);
    // d is false when lerValorDigitado refused the text, and its own message is passed on
    // unchanged.
    if (!d) {
        r.erro = d.erro;
        return r;
    }
    if (!d->positivo()) {
        r.erro = QStringLiteral("O %1 deve ser maior que zero.").arg(oQue);
        return r;
    }
    r.centavos = d->centavos();
    return r;
}

QString formatarValor(qint64 centavos) {
    QString s = Dinheiro::deCentavos(centavos).exibicao();
    // Only a leading "R$ " with its space is cut, so "R$ 1.234,50" becomes "1.234,50"; any other
    // text from exibicao passes through as it is.
    if (s.startsWith(QLatin1String("R$ "))) s = s.mid(3);
    return s;
}

// ---- instalments ------------------------------------------------------------------------

QStringList nomesDosIntervalos() {
    // Positions must match Intervalo's declaration order, because the header ties a stored index
    // to the enum value.
    return {QStringLiteral("Anual"),     QStringLiteral("Semestral"), QStringLiteral("Trimestral"),
            QStringLiteral("Bimestral"), QStringLiteral("Mensal"),    QStringLiteral("Quinzenal"),
            QStringLiteral("Semanal")};
}

QDate vencimento(const QDate& primeiro, Intervalo intervalo, int indice) {
    switch (intervalo) {
        // Every due date is offset from the first date rather than chained from the previous
        // instalment, which is why a day clipped by a short month comes back later.
        case Intervalo::Anual: return primeiro.addMonths(12 * indice);
        case Intervalo::Semestral: return primeiro.addMonths(6 * indice);
        case Intervalo::Trimestral: return primeiro.addMonths(3 * indice);
        case Intervalo::Bimestral: return primeiro.addMonths(2 * indice);
        case Intervalo::Mensal: return primeiro.addMonths(indice);
        // The index is widened before multiplying, since QDate::addDays takes a qint64; fortnights
        // are counted as 14 days, not as half months.
        case Intervalo::Quinzenal: return primeiro.addDays(14 * qint64(indice));
        case Intervalo::Semanal: return primeiro.addDays(7 * qint64(indice));
    }
    // Reached only by a value outside the enum's seven names, which gets the first date.
    return primeiro;
}

Plano planoDeParcelas(qint64 total, int quantidade, const QDate& primeiro, Intervalo intervalo) {
    Plano p;
    if (quantidade <= 0) {
        p.erro = QStringLiteral("Informe a quantidade de parcelas!");
        return p;
    }
    if (quantidade > MAXIMO_PARCELAS) {
        p.erro = QStringLiteral("Desculpe, mas 120 parcelas já dá 10 anos.\r\n\r\nTenho certeza que você não precisa "
                                "mais que isso!");
        return p;
    }
    if (total <= 0) {
        p.erro = QStringLiteral("Informe o valor total!");
        return p;
    }
    // At least one centavo per instalment is required: 50 centavos in 120 is refused, while 120
    // centavos in 120 still gives 1 centavo each through the fallback below.
    if (total < quantidade) {
        p.erro = QStringLiteral("O valor total (R$ %1) não dá um centavo para cada uma das %2 parcelas.")
                     .arg(formatarValor(total))
                     .arg(quantidade);
        return p;
    }
    if (!primeiro.isValid()) {
        p.erro = QStringLiteral("Informe a data do primeiro vencimento.");
        return p;
    }
    qint64 valor = valorDaParcela(total, quantidade);
    // Trace for 100,00 in 120: 10000 / 120 = 83, which rounds up to 85. Because 85 × 119 = 10115
    // reaches the total, the value becomes 83 rounded down, 80, and the last instalment takes
    // 10000 − 9520 = 480.
    if (valor * (quantidade - 1) >= total) valor = total / quantidade / 5 * 5;
    // Small totals can round to zero: 4,00 in 120 gives 5, and then 0 once rounded down, so the
    // plain 3 centavos is used and the last instalment gets 400 − 357 = 43.
    if (valor <= 0) valor = total / quantidade;
    for (int n = 1; n <= quantidade; ++n) {
        Parcela x;
        x.rotulo = QStringLiteral("%1/%2").arg(n).arg(quantidade);
        // Labels count from 1 while vencimento takes a zero-based index, hence n − 1.
        x.vencimento = vencimento(primeiro, intervalo, n - 1);
        x.centavos = n < quantidade ? valor : total - valor * (quantidade - 1);
        p.parcelas.push_back(x);
    }
    return p;
}

// ---- the payer --------------------------------------------------------------------------

namespace {

// Blank or whitespace-only text becomes a null string variant, so empty fields are stored as NULL
// rather than ''; any other text is stored trimmed.
QVariant textoOuNulo(const QString& s) {
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

QVariant paraBanco(qint64 centavos) { return Dinheiro::deCentavos(centavos).paraBanco(); }

}  // namespace

void gravarPagador(Pagador& p) {
    const QVariantMap v{
        {QStringLiteral("CLI_NOME"), textoOuNulo(p.nome)},
        {QStringLiteral("CLI_DOC_FIN"), textoOuNulo(p.docFin)},
        {QStringLiteral("CLI_DOC_ID"), textoOuNulo(p.docId)},
        {QStringLiteral("CLI_LOGADOURO"), textoOuNulo(p.logradouro)},
        {QStringLiteral("CLI_NUMERO"), textoOuNulo(p.numero)},
        {QStringLiteral("CLI_COMPLEMENTO"), textoOuNulo(p.complemento)},
        {QStringLiteral("CLI_BAIRRO"), textoOuNulo(p.bairro)},
        {QStringLiteral("CLI_CEP"), textoOuNulo(p.cep)},
        {QStringLiteral("CLI_CIDADE"), textoOuNulo(p.cidade)},
        {QStringLiteral("CLI_ESTADO"), textoOuNulo(p.estado)},
        {QStringLiteral("CLI_AV1"), textoOuNulo(p.av1)},
        {QStringLiteral("CLI_AV2"), textoOuNulo(p.av2)},
    };
    // QVariantMap::keys() returns the keys sorted, and the placeholders and assignments are built
    // from that same list, so each column stays paired with its value. Every placeholder is named
    // after its column, as in :CLI_NOME.
    QStringList colunas = v.keys(), marcadores, atribuicoes;
    for (const QString& c : colunas) {
        marcadores << QLatin1Char(':') + c;
        atribuicoes << c + QStringLiteral(" = :") + c;
    }
    // A zero code means the payer has no row yet; RETURNING hands back the key the database
    // assigned, and that key is written into the caller's struct.
    if (p.codigo == 0) {
        p.codigo = sql::inserirRetornando(CONEXAO,
                                          QStringLiteral("INSERT INTO CLIENTES (%1) VALUES (%2) RETURNING CLI_CODIGO")
                                              .arg(colunas.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
                                          v)
                       .toLongLong();
        plataforma::Notifier::announce(CONEXAO, plataforma::Entidade::Documentos);
        return;
    }
    QVariantMap w = v;
    // The update binds the same values plus :codigo, which is not among the assigned columns.
    w.insert(QStringLiteral("codigo"), p.codigo);
    const QString s = QStringLiteral("UPDATE CLIENTES SET %1 WHERE CLI_CODIGO = :codigo").arg(atribuicoes.join(QStringLiteral(", ")));
    // Exactly one changed row is required; zero means the row is gone, and that is thrown as
    // DbError rather than ignored.
    if (sql::executar(CONEXAO, s, w) != 1)
        throw plataforma::DbError(QStringLiteral("O pagador (código %1) não existe mais no arquivo do gerador.").arg(p.codigo), s);
    plataforma::Notifier::announce(CONEXAO, plataforma::Entidade::Documentos);
}

Pagador ultimoPagador() {
    const sql::Linhas l =
        sql::linhas(CONEXAO, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO DESC LIMIT 1"));
    Pagador p;
    // With no rows every field stays empty and codigo stays 0, so the next save inserts a new row.
    if (l.vazio()) return p;
    // NULL columns come back as empty strings through toString().
    auto t = [&](const char* c) { return l.valor(0, QLatin1String(c)).toString(); };
    p.codigo = l.valor(0, QStringLiteral("CLI_CODIGO")).toLongLong();
    p.nome = t("CLI_NOME");
    p.docFin = t("CLI_DOC_FIN");
    p.docId = t("CLI_DOC_ID");
    p.logradouro = t("CLI_LOGADOURO");
    p.numero = t("CLI_NUMERO");
    p.complemento = t("CLI_COMPLEMENTO");
    p.bairro = t("CLI_BAIRRO");
    p.cep = t("CLI_CEP");
    p.cidade = t("CLI_CIDADE");
    p.estado = t("CLI_ESTADO");
    p.av1 = t("CLI_AV1");
    p.av2 = t("CLI_AV2");
    return p;
}

// ---- receipts ---------------------------------------------------------------------------

qint64 proximoNumeroRecibo() {
    const QVariant m = sql::valor(CONEXAO, QStringLiteral("SELECT MAX(RECIBO_NUMERO) AS RESULTADO FROM RECIBOS"));
    // MAX over an empty table yields NULL, which gives 1.
    return m.isNull() ? 1 : m.toLongLong() + 1;
}

void gravarRecibo(Pagador& pagador, Recibo& recibo) {
    // These copies are taken before any write, because both gravarPagador and the insert below put
    // new keys into the caller's structs.
    const Pagador pagadorAntes = pagador;
    const Recibo reciboAntes = recibo;
    try {
        // Every write up to commit() belongs to this transaction; leaving the scope through an
        // exception skips the commit.
        plataforma::Transaction t(CONEXAO);
        gravarPagador(pagador);  // announces the change of the generator's documents
        QVariantMap v{
            {QStringLiteral("numero"), recibo.numero},
            {QStringLiteral("valor"), paraBanco(recibo.centavos)},
            {QStringLiteral("cliente"), pagador.codigo},
            {QStringLiteral("extenso"), funcaoMoedaExtensoCentavos(recibo.centavos)},
            {QStringLiteral("data"), recibo.data},
            {QStringLiteral("referente"), recibo.referente.trimmed()},
        };
        // As with the payer, a zero code inserts and takes the new key, and any other code updates
        // that row.
        if (recibo.codigo == 0) {
            recibo.codigo =
                sql::inserirRetornando(
                    CONEXAO,
                    QStringLiteral("INSERT INTO RECIBOS (RECIBO_NUMERO, RECIBO_VALOR, RECIBO_CLIENTE, RECIBO_EXTENSO, "
                                   "RECIBO_DATA, RECIBO_REFERENTE) VALUES (:numero, :valor, :cliente, :extenso, :data, "
                                   ":referente) RETURNING RECIBO_CODIGO"),
                    v)
                    .toLongLong();
        } else {
            v.insert(QStringLiteral("codigo"), recibo.codigo);
            const QString s = QStringLiteral(
                "UPDATE RECIBOS SET RECIBO_NUMERO = :numero, RECIBO_VALOR = :valor, RECIBO_CLIENTE = :cliente, "
                "RECIBO_EXTENSO = :extenso, RECIBO_DATA = :data, RECIBO_REFERENTE = :referente WHERE RECIBO_CODIGO = "
                ":codigo");
            if (sql::executar(CONEXAO, s, v) != 1)
                throw plataforma::DbError(
                    QStringLiteral("O recibo (código %1) não existe mais no arquivo do gerador.").arg(recibo.codigo), s);
        }
        t.commit();
    } catch (...) {
        // Nothing was written: the window keeps what it had, so the next try creates the rows.
        pagador = pagadorAntes;
        recibo = reciboAntes;
        throw;
    }
}

// ---- booklets ---------------------------------------------------------------------------

void gravarCarne(Pagador& pagador, const QString& documento, const Plano& plano) {
    // This is checked before the transaction, so an empty plan cannot reach the DELETE and wipe
    // the stored booklet.
    if (plano.parcelas.empty()) throw plataforma::DbError(QStringLiteral("Não há parcelas para gravar."));
    const Pagador antes = pagador;
    try {
        plataforma::Transaction t(CONEXAO);
        gravarPagador(pagador);  // announces the change of the generator's documents
        // The file keeps a single booklet: all earlier instalments are removed, whatever payer
        // they had.
        sql::executar(CONEXAO, QStringLiteral("DELETE FROM RECEBER"));
        // The time is read once, so every instalment carries the same issue date and time.
        const QDateTime agora = QDateTime::currentDateTime();
        const QString s = QStringLiteral(
            "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
            "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, "
            "REC_COMISSAO, REC_OBS) VALUES ('COMPRA PARCELADA', :parcela, :documento, :cliente, :emissao, :hora, "
            ":vencimento, 0, :valor, 0, 1, 0, :extenso)");
        for (const Parcela& p : plano.parcelas) {
            // documento goes through textoOuNulo on each row, so a blank document number is stored
            // as NULL on every instalment.
            sql::executar(CONEXAO, s,
                          {{QStringLiteral("parcela"), p.rotulo},
                           {QStringLiteral("documento"), textoOuNulo(documento)},
                           {QStringLiteral("cliente"), pagador.codigo},
                           {QStringLiteral("emissao"), agora.date()},
                           {QStringLiteral("hora"), agora.time().toString(QStringLiteral("HH:mm:ss"))},
                           {QStringLiteral("vencimento"), p.vencimento},
                           {QStringLiteral("valor"), paraBanco(p.centavos)},
                           {QStringLiteral("extenso"), funcaoMoedaExtensoCentavos(p.centavos)}});
        }
        // Payer rows of earlier booklets that nothing points at any more.
        sql::executar(CONEXAO, QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO <> :atual AND CLI_CODIGO NOT IN "
                                              "(SELECT RECIBO_CLIENTE FROM RECIBOS WHERE RECIBO_CLIENTE IS NOT NULL) AND "
                                              "CLI_CODIGO NOT IN (SELECT REC_CLIENTE FROM RECEBER WHERE REC_CLIENTE IS "
                                              "NOT NULL)"),
                      {{QStringLiteral("atual"), pagador.codigo}});
        // The IS NOT NULL filters above matter, because one NULL in a NOT IN list makes the test
        // unknown for every row and nothing would be deleted. The commit comes only after this
        // cleanup.
        t.commit();
    } catch (...) {
        // Only the payer needs restoring; plano is const and never changed.
        pagador = antes;
        throw;
    }
}

std::vector<ParcelaGravada> parcelasGravadas() {
    const sql::Linhas l = sql::linhas(
        CONEXAO, QStringLiteral("SELECT REC_CODIGO, REC_PARCELA, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_OBS FROM RECEBER "
                                "ORDER BY REC_CODIGO ASC"));
    std::vector<ParcelaGravada> r;
    for (int i = 0; i < l.quantidade(); ++i) {
        ParcelaGravada p;
        p.codigo = l.valor(i, QStringLiteral("REC_CODIGO")).toLongLong();
        p.rotulo = l.valor(i, QStringLiteral("REC_PARCELA")).toString();
        p.vencimento = l.valor(i, QStringLiteral("REC_DT_VENCIMENTO")).toDate();
        // Dinheiro::doBanco turns the stored amount back into whole centavos, the same scale the
        // plan and the words use.
        p.centavos = Dinheiro::doBanco(l.valor(i, QStringLiteral("REC_VR_TOTAL"))).centavos();
        p.extenso = l.valor(i, QStringLiteral("REC_OBS")).toString();
        r.push_back(p);
    }
    return r;
}

void alterarParcela(qint64 codigo, const QDate& venc, qint64 centavos) {
    const QString s = QStringLiteral(
        "UPDATE RECEBER SET REC_DT_VENCIMENTO = :vencimento, REC_VR_TOTAL = :valor, REC_OBS = :extenso WHERE "
        "REC_CODIGO = :codigo");
    // The update and its announcement share one transaction; a missing row throws before the
    // commit.
    plataforma::Transaction t(CONEXAO);
    if (sql::executar(CONEXAO, s,
                      {{QStringLiteral("vencimento"), venc},
                       {QStringLiteral("valor"), paraBanco(centavos)},
                       {QStringLiteral("extenso"), funcaoMoedaExtensoCentavos(centavos)},
                       {QStringLiteral("codigo"), codigo}}) != 1)
        throw plataforma::DbError(QStringLiteral("A parcela (código %1) não existe mais.").arg(codigo), s);
    plataforma::Notifier::announce(CONEXAO, plataforma::Entidade::Documentos);
    t.commit();
}

void escreverExtensos() {
    plataforma::Transaction t(CONEXAO);
    // parcelasGravadas reads inside the transaction and issues one UPDATE per instalment; with no
    // instalments only the announcement runs.
    for (const ParcelaGravada& p : parcelasGravadas())
        sql::executar(CONEXAO, QStringLiteral("UPDATE RECEBER SET REC_OBS = :extenso WHERE REC_CODIGO = :codigo"),
                      {{QStringLiteral("extenso"), funcaoMoedaExtensoCentavos(p.centavos)},
                       {QStringLiteral("codigo"), p.codigo}});
    plataforma::Notifier::announce(CONEXAO, plataforma::Entidade::Documentos);
    t.commit();
}

// ---- printing ---------------------------------------------------------------------------

namespace {

// The payer's columns for the templates, from the payer row aliased C: the name, the
// document formatted and its kind, and the address on one line ("RUA X, 10, AP 2 - CENTRO -
// SÃO PAULO/SP - CEP 01310-100"); street, number and complement are joined by commas, the
// empty ones left out.
QString colunasDoPagador() {
    // TRIM(COALESCE(…)) turns a NULL document into '', so the length tests below simply fail for
    // it.
    const QString d = QStringLiteral("TRIM(COALESCE(C.CLI_DOC_FIN, ''))");
    // QString::arg fills every %1, so the trimmed expression is repeated wherever the mask needs
    // it: 11 characters become 123.456.789-01, 14 become 12.345.678/0001-90, and any other length
    // is shown as typed.
    const QString doc =
        QStringLiteral(
            "CASE WHEN LENGTH(%1) = 11 THEN SUBSTR(%1, 1, 3) || '.' || SUBSTR(%1, 4, 3) || '.' || SUBSTR(%1, 7, 3) || '-' || "
            "SUBSTR(%1, 10, 2) WHEN LENGTH(%1) = 14 THEN SUBSTR(%1, 1, 2) || '.' || SUBSTR(%1, 3, 3) || '.' || "
            "SUBSTR(%1, 6, 3) || '/' || SUBSTR(%1, 9, 4) || '-' || SUBSTR(%1, 13, 2) ELSE %1 END")
            .arg(d);
    const QString tipo = QStringLiteral("CASE WHEN LENGTH(%1) = 11 THEN 'CPF' WHEN LENGTH(%1) = 14 THEN 'CNPJ' ELSE "
                                        "'CPF/CNPJ' END")
                             .arg(d);
    // A blank part is NULL, which makes ', ' || part NULL as well and drops the part together with
    // its separator.
    auto parte = [](const char* c) { return QStringLiteral("NULLIF(TRIM(COALESCE(C.%1, '')), '')").arg(QLatin1String(c)); };
    const QString cep = parte("CLI_CEP");
    // Built inside out: the street parts are joined with a leading ", " that SUBSTR(…, 3) removes,
    // and each group then gets a leading " - " whose first occurrence the outer SUBSTR(…, 4)
    // removes. With only bairro CENTRO and CEP 01310100, ' - CENTRO - CEP 01310-100' becomes
    // 'CENTRO - CEP 01310-100'.
    const QString endereco =
        QStringLiteral(
            "SUBSTR(COALESCE(' - ' || NULLIF(SUBSTR(COALESCE(', ' || %1, '') || COALESCE(', ' || %2, '') || COALESCE(', ' || "
            "%3, ''), 3), ''), '') || COALESCE(' - ' || %4, '') || COALESCE(' - ' || NULLIF(TRIM(COALESCE(%5, '') || "
            "COALESCE('/' || %6, '')), ''), '') || COALESCE(' - CEP ' || CASE WHEN LENGTH(%7) = 8 THEN SUBSTR(%7, 1, 5) "
            "|| '-' || SUBSTR(%7, 6, 3) ELSE %7 END, ''), 4)")
            .arg(parte("CLI_LOGADOURO"), parte("CLI_NUMERO"), parte("CLI_COMPLEMENTO"), parte("CLI_BAIRRO"),
                 parte("CLI_CIDADE"), parte("CLI_ESTADO"), cep);
    // The name appears under both CLIENTENOME and CLIENTE_NOME. CLIENTE_DOC_FRASE is ', CPF
    // 123.456.789-01' only for 11 or 14 characters, and the address line is '' when there is no
    // address.
    return QStringLiteral(
               "C.CLI_NOME AS CLIENTENOME, C.CLI_NOME AS CLIENTE_NOME, C.CLI_DOC_FIN AS CLI_DOC_FIN, %1 AS CLIENTE_DOC, "
               "%2 AS CLIENTE_DOC_TIPO, "
               "C.CLI_DOC_ID AS CLI_DOC_ID, C.CLI_LOGADOURO AS CLI_LOGADOURO, C.CLI_NUMERO AS CLI_NUMERO, "
               "C.CLI_COMPLEMENTO AS CLI_COMPLEMENTO, C.CLI_BAIRRO AS CLI_BAIRRO, C.CLI_CEP AS CLI_CEP, C.CLI_CIDADE AS "
               "CLI_CIDADE, C.CLI_ESTADO AS CLI_ESTADO, C.CLI_AV1 AS CLI_AV1, C.CLI_AV2 AS CLI_AV2, COALESCE(%3, '') AS "
               "CLIENTE_ENDERECO, CASE WHEN LENGTH(%4) IN (11, 14) THEN ', ' || %2 || ' ' || %1 ELSE '' END AS "
               "CLIENTE_DOC_FRASE, CASE WHEN COALESCE(%3, '') = '' THEN '' ELSE 'Endereço do pagador: ' || %3 END AS CLIENTE_ENDERECO_LINHA")
        .arg(doc, tipo, endereco, d);
}

// "13 de dezembro de 2026" of a date column.
QString dataPorExtenso(const QString& coluna) {
    QStringList meses;
    const QStringList nomes{QStringLiteral("janeiro"),  QStringLiteral("fevereiro"), QStringLiteral("março"),
                            QStringLiteral("abril"),    QStringLiteral("maio"),      QStringLiteral("junho"),
                            QStringLiteral("julho"),    QStringLiteral("agosto"),    QStringLiteral("setembro"),
                            QStringLiteral("outubro"),  QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // One WHEN per month, from 1 → janeiro to 12 → dezembro.
    for (int m = 0; m < 12; ++m) meses << QStringLiteral("WHEN %1 THEN '%2'").arg(m + 1).arg(nomes.at(m));
    // %d, %m and %Y are not numbered markers, so arg leaves them for STRFTIME; the INTEGER casts
    // drop leading zeros, giving '3 de …' rather than '03 de …'.
    return QStringLiteral("CAST(STRFTIME('%d', %1) AS INTEGER) || ' de ' || CASE CAST(STRFTIME('%m', %1) AS INTEGER) %2 "
                          "END || ' de ' || STRFTIME('%Y', %1)")
        .arg(coluna, meses.join(QLatin1Char(' ')));
}

Conjunto empresa() {
    // The salon's company data, from its own database; the place before a document's date
    // ("CAMPINAS, ") is empty when the salon has no city, so the date never starts with a comma.
    // EMPRESA_ENDERECO is its address on one line with the empty parts left out ("RUA A, 10,
    // SALA 2 - CENTRO - RECIFE/PE").
    auto parte = [](const char* c) { return QStringLiteral("NULLIF(TRIM(COALESCE(E.%1, '')), '')").arg(QLatin1String(c)); };
    // The same inside-out joining as the payer's address, written with SUBSTRING … FROM because it
    // runs on the salon's database; it has no CEP part.
    const QString endereco =
        QStringLiteral(
            "COALESCE(SUBSTRING(COALESCE(' - ' || NULLIF(SUBSTRING(COALESCE(', ' || %1, '') || COALESCE(', ' || %2, '') || "
            "COALESCE(', ' || %3, '') FROM 3), ''), '') || COALESCE(' - ' || %4, '') || COALESCE(' - ' || "
            "NULLIF(TRIM(COALESCE(%5, '') || COALESCE('/' || %6, '')), ''), '') FROM 4), '')")
            .arg(parte("EMP_LOGADOURO"), parte("EMP_NUMERO"), parte("EMP_COMPLEMENTO"), parte("EMP_BAIRRO"),
                 parte("EMP_CIDADE"), parte("EMP_ESTADO"));
    // Only the first EMPRESA row is used, and the empty values and connection send the statement
    // to the salon's database.
    return Conjunto{QStringLiteral("SELECT FIRST 1 E.*, CASE WHEN COALESCE(TRIM(E.EMP_CIDADE), '') = '' THEN '' "
                                   "ELSE TRIM(E.EMP_CIDADE) || ', ' END AS EMP_CIDADE_ANTES_DA_DATA, %1 AS EMPRESA_ENDERECO "
                                   "FROM EMPRESA E")
                        .arg(endereco),
                    {}, {}};
}

}  // namespace

QMap<QString, Conjunto> conjuntosRecibo(qint64 codigoRecibo) {
    QMap<QString, Conjunto> r;
    const QVariantMap v{{QStringLiteral("codigo"), codigoRecibo}};
    // The receipt is joined LEFT to its payer, so a receipt whose payer row is missing still
    // prints, with NULL payer columns.
    r.insert(QStringLiteral("Recibos"),
             Conjunto{QStringLiteral("SELECT R.*, %1, %2 AS RECIBO_DATA_EXTENSO FROM RECIBOS R LEFT JOIN CLIENTES C ON "
                                     "C.CLI_CODIGO = R.RECIBO_CLIENTE WHERE R.RECIBO_CODIGO = :codigo")
                          .arg(colunasDoPagador(), dataPorExtenso(QStringLiteral("R.RECIBO_DATA"))),
                      v, CONEXAO});
    r.insert(QStringLiteral("Clientes"),
             Conjunto{QStringLiteral("SELECT C.* FROM CLIENTES C WHERE C.CLI_CODIGO = (SELECT RECIBO_CLIENTE FROM "
                                     "RECIBOS WHERE RECIBO_CODIGO = :codigo)"),
                      v, CONEXAO});
    r.insert(QStringLiteral("Empresa"), empresa());
    return r;
}

QMap<QString, Conjunto> conjuntosCarne() {
    QMap<QString, Conjunto> r;
    r.insert(QStringLiteral("Receber"),
             Conjunto{QStringLiteral("SELECT R.*, %1 FROM RECEBER R LEFT JOIN CLIENTES C ON C.CLI_CODIGO = R.REC_CLIENTE "
                                     "ORDER BY R.REC_CODIGO ASC")
                          .arg(colunasDoPagador()),
                      {}, CONEXAO});
    // Every instalment written by gravarCarne shares one payer, so MIN picks that payer; with no
    // instalments the subquery is NULL and the set is empty.
    r.insert(QStringLiteral("Clientes"),
             Conjunto{QStringLiteral("SELECT C.* FROM CLIENTES C WHERE C.CLI_CODIGO = (SELECT MIN(REC_CLIENTE) FROM "
                                     "RECEBER)"),
                      {}, CONEXAO});
    r.insert(QStringLiteral("Empresa"), empresa());
    return r;
}

QString modeloRecibo(int indice) {
    // Any index other than 1, negatives included, falls back to Recibo01.
    return indice == 1 ? QStringLiteral("relatorios/gerador/Recibo02.fr3") : QStringLiteral("relatorios/gerador/Recibo01.fr3");
}

QString modeloCarne(int indice) {
    switch (indice) {
        case 1: return QStringLiteral("relatorios/gerador/Promissoria.fr3");
        case 2: return QStringLiteral("relatorios/gerador/Duplicata.fr3");
        default: return QStringLiteral("relatorios/gerador/Carne01.fr3");
    }
}

}  // namespace gerador
