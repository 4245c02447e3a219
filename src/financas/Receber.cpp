/*
 * Reads, creates, changes, deletes and settles the accounts of one side, receivable or payable,
 * with every table and column name taken from a DescricaoContas; the ...Receber wrappers pass
 * contasAReceber(). Each write runs inside plataforma::inTransaction and announces the changed
 * account through Notifier; when money moves, the cash row is booked through LivroCaixa as the
 * last step. Changing or settling one account first re-reads it in the transaction and refuses
 * unless its total and settled amount still equal those the window read. Refusals are
 * plataforma::Recusa carrying the text the user sees.
 */
#include "Receber.h"

#include <cmath>

#include "Consultas.h"
#include "ContasReceber.h"
#include "DbError.h"
#include "Transaction.h"

namespace financas {

namespace {

// One account with its party's name (and its employee's, on the side that has one).
QString selecionarConta(const DescricaoContas& d) {
    // Each account column is qualified with R.; the employee pair is added only on sides that have
    // one, and lerConta reads it only there.
    QStringList cols{d.chave, d.conta, d.parcela, d.documento, d.parte, d.dtEmissao, d.hrEmissao,
                     d.vencimento, d.dtQuitacao, d.hrQuitacao, d.custo, d.total, d.quitado, d.obs};
    if (d.temFuncionario()) cols << d.funcionario << d.comissao;
    for (QString& c : cols) c.prepend(QStringLiteral("R."));
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                  QStringLiteral(", C.%1 AS NOME_PARTE").arg(d.nomeParte);
    if (d.temFuncionario()) sql += QStringLiteral(", F.FUN_NOME");
    // LEFT JOIN keeps an account whose party or employee row is missing; their names come back
    // null and texto makes them empty.
    sql += QStringLiteral(" FROM %1 R LEFT JOIN %2 C ON C.%3 = R.%4")
               .arg(d.tabela, d.tabelaParte, d.chaveParte, d.parte);
    if (d.temFuncionario())
        sql += QStringLiteral(" LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = R.%1").arg(d.funcionario);
    return sql + QStringLiteral(" WHERE R.%1 = :c").arg(d.chave);
}

// Text of a column: fixed-size texts come back padded, long texts as UTF-8 bytes.
QString texto(const QVariant& v) {
    // Null gives an empty text; byte arrays are decoded as UTF-8 without trimming; anything else
    // is converted and trimmed.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    return v.toString().trimmed();
}

std::optional<int> inteiro(const QVariant& v) {
    // A null column stays distinct from 0.
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

QVariant textoOuNulo(const QString& t) {
    // An empty text is written as a typed null, not as an empty string.
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Zero or a negative code is written as a null integer.
QVariant codigoOuNulo(int c) { return c > 0 ? QVariant(c) : QVariant(QMetaType(QMetaType::Int)); }

void exigir(bool condicao, const QString& texto) {
    if (!condicao) throw plataforma::Recusa(texto);
}

QString mudouNoutraEstacao(const DescricaoContas& d) {
    return QStringLiteral(
               "Esta conta foi alterada em outra estação (%1 ou editada) depois que foi aberta "
               "aqui. Nada foi gravado; feche a janela e abra a conta novamente para ver os "
               "valores atuais.")
        .arg(d.palavraQuitada);
}
const QString kNaoExisteMais =
    QStringLiteral("Esta conta não existe mais: outra estação a apagou. Nada foi gravado.");

void conferirComoLida(const DescricaoContas& desc, const std::optional<ContaLida>& agora,
                      const ContaComoLida& lida) {
    // A missing row refuses with kNaoExisteMais before agora is dereferenced.
    exigir(agora.has_value(), kNaoExisteMais);
    // Only total and settled amount are compared: other fields changed elsewhere do not refuse.
    exigir(agora->conta.total == lida.total && agora->conta.recebido == lida.recebido,
           mudouNoutraEstacao(desc));
}

void conferirDados(const DescricaoContas& desc, const DadosDaConta& d) {
    exigir(!d.conta.trimmed().isEmpty(), QStringLiteral("Preencha a conta de lançamento."));
    // The limits count QString characters: conta 30, parcela 5, documento the side's
    // tamanhoDocumento.
    exigir(d.conta.size() <= 30, QStringLiteral("A conta aceita no máximo 30 caracteres."));
    exigir(d.parcela.size() <= 5, QStringLiteral("A parcela aceita no máximo 5 caracteres."));
    exigir(d.documento.size() <= desc.tamanhoDocumento,
           QStringLiteral("O documento aceita no máximo %1 caracteres.").arg(desc.tamanhoDocumento));
    // The total must be above zero; cost and commission may be zero but not negative.
    exigir(d.total.positivo(),
           QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"));
    exigir(d.custo.centavos() >= 0 && d.comissao.centavos() >= 0,
           QStringLiteral("O valor de custo e a comissão não podem ser negativos."));
    exigir(d.emissao.isValid() && d.horaEmissao.isValid(),
           QStringLiteral("Informe da data de emissão."));
}

QVariantMap valoresDe(const DadosDaConta& d) {
    // Keys are the placeholder names alterarConta uses; an empty instalment label becomes "1/1"
    // and an invalid due date a null date.
    QVariantMap v{{QStringLiteral("conta"), d.conta},
                  {QStringLiteral("parcela"), d.parcela.isEmpty() ? QStringLiteral("1/1") : d.parcela},
                  {QStringLiteral("documento"), textoOuNulo(d.documento)},
                  {QStringLiteral("cliente"), codigoOuNulo(d.cliente)},
                  {QStringLiteral("emissao"), d.emissao},
                  {QStringLiteral("hemissao"), d.horaEmissao},
                  {QStringLiteral("vencimento"), d.vencimento.isValid() ? QVariant(d.vencimento)
                                                                     : QVariant(QMetaType(QMetaType::QDate))},
                  {QStringLiteral("custo"), d.custo.paraBanco()},
                  {QStringLiteral("total"), d.total.paraBanco()},
                  {QStringLiteral("comissao"), d.comissao.paraBanco()},
                  {QStringLiteral("funcionario"), codigoOuNulo(d.funcionario)},
                  {QStringLiteral("obs"), textoOuNulo(d.observacao)}};
    return v;
}

}  // namespace

std::optional<ContaLida> lerConta(const DescricaoContas& d, const QString& conexao, int codigo) {
    // Only the first row is read; no row gives nothing.
    const sql::Linhas l =
        sql::linhas(conexao, selecionarConta(d), {{QStringLiteral("c"), codigo}});
    if (l.vazio()) return std::nullopt;
    const auto v = [&](const QString& n) { return l.valor(0, n); };
    ContaLida c;
    c.codigo = v(d.chave).toInt();
    c.conta.conta = texto(v(d.conta));
    c.conta.documento = texto(v(d.documento));
    c.conta.observacao = texto(v(d.obs));
    c.conta.total = Dinheiro::doBanco(v(d.total));
    c.conta.custo = Dinheiro::doBanco(v(d.custo));
    c.conta.recebido = Dinheiro::doBanco(v(d.quitado));
    // Employee, commission and employee name are read only on sides with an employee; elsewhere
    // they keep their defaults.
    if (d.temFuncionario()) {
        c.conta.funcionario = inteiro(v(d.funcionario));
        c.conta.comissao = Dinheiro::doBanco(v(d.comissao));
        c.nomeFuncionario = texto(v(QStringLiteral("FUN_NOME")));
    }
    c.parcela = texto(v(d.parcela));
    c.cliente = inteiro(v(d.parte));
    c.nomeCliente = texto(v(QStringLiteral("NOME_PARTE")));
    c.emissao = v(d.dtEmissao).toDate();
    c.horaEmissao = v(d.hrEmissao).toTime();
    c.vencimento = v(d.vencimento).toDate();
    // A null settlement date or time reads as an invalid QDate or QTime.
    c.dataRecebimento = v(d.dtQuitacao).toDate();
    c.horaRecebimento = v(d.hrQuitacao).toTime();
    return c;
}

std::optional<ContaLida> lerContaReceber(const QString& conexao, int codigo) {
    return lerConta(contasAReceber(), conexao, codigo);
}

int diasDeAtraso(QDate vencimento, QDate hoje) {
    if (!vencimento.isValid() || !hoje.isValid()) return 0;
    // Due 10 March, today 15 March gives 5; today before the due date, or either date invalid,
    // gives 0.
    return int(std::max<qint64>(0, vencimento.daysTo(hoje)));
}

double taxaDeJurosDoTexto(const QString& texto) {
    QString t = texto.trimmed();
    // A decimal comma is accepted: "2,5" gives 2.5; unreadable, infinite, zero or negative text
    // gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double taxa = t.toDouble(&ok);
    return ok && std::isfinite(taxa) && taxa > 0 ? taxa : 0.0;
}

Dinheiro jurosPropostos(Dinheiro aberto, double taxaMensal, int dias) {
    if (dias <= 0 || taxaMensal <= 0 || !aberto.positivo()) return {};
    // The monthly percentage is divided by 30,5 and multiplied by the days: 100,00 open at 3 for
    // 10 days is 100,00 × 0,0098361 = 0,98361, rounded to 0,98 under MeioParaCima.
    return aberto.vezes(taxaMensal / 100.0 / 30.5 * dias, Arredondamento::MeioParaCima);
}

int ContaLida::numeroDaParcela() const {
    const QString t = parcela.trimmed();
    // Counts leading ASCII digits, at most nine so the number fits in an int: "3/10" gives 3;
    // "0/2", "/2" or an empty label give 1.
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t[n].isDigit() && t[n].unicode() < 128) ++n;
    const int numero = t.left(n).toInt();
    return numero > 0 ? numero : 1;
}

Lancado receber(const QString& conexao, const ContaComoLida& lida, const Quitacao& q,
                const QDateTime& quando) {
    // A receipt is credited to the account's own employee: no logged-in one is needed.
    return quitar(contasAReceber(), conexao, lida, q, 0, quando);
}

Lancado quitar(const DescricaoContas& d, const QString& conexao, const ContaComoLida& lida,
               const Quitacao& q, int funcionarioLogado, const QDateTime& quando) {
    // These checks need no database and run before the transaction opens.
    exigir(q.valor.positivo(), QStringLiteral("Informe um valor positivo."));
    exigir(q.juros.centavos() >= 0, QStringLiteral("Os juros não podem ser negativos."));
    exigir(!q.forma.trimmed().isEmpty(), QStringLiteral("Informe a forma de pagamento."));
    Lancado feito;
    plataforma::inTransaction(
        conexao,
        [&] {
            // Re-read inside the transaction: the window's copy may be stale.
            const std::optional<ContaLida> agora = lerConta(d, conexao, lida.codigo);
            conferirComoLida(d, agora, lida);
            const ContaReceber& c = agora->conta;
            // jaQuitada when nothing is open, acimaDaDivida when the amount exceeds what is open;
            // the interest is not held to the open amount.
            exigir(c.total > c.recebido, d.jaQuitada);
            exigir(q.valor <= c.total - c.recebido, d.acimaDaDivida);
            // The settled column takes the previous amount plus the payment plus its interest:
            // 40,00 settled, paying 60,00 with 2,00 interest writes 102,00.
            const int n = sql::executar(
                conexao,
                QStringLiteral("UPDATE %1 SET %2 = :r, %3 = :d, %4 = :h WHERE %5 = :c")
                    .arg(d.tabela, d.quitado, d.dtQuitacao, d.hrQuitacao, d.chave),
                {{QStringLiteral("r"), (c.recebido + q.valor + q.juros).paraBanco()},
                 {QStringLiteral("d"), quando.date()},
                 {QStringLiteral("h"), quando.time()},
                 {QStringLiteral("c"), lida.codigo}});
            // No row updated means the account vanished between the read and the update.
            exigir(n == 1, kNaoExisteMais);
            plataforma::Notifier::announce(conexao, d.entidade(), lida.codigo);
            // d.saida picks the payable booking, built from the account's own figures and credited
            // to funcionarioLogado, or the receivable one.
            const Lancamento l =
                d.saida ? lancamentoDoPagamento({c.conta, c.documento, c.observacao, c.total,
                                                 c.custo, c.recebido},
                                                q, funcionarioLogado)
                        : lancamentoDoRecebimento(c, q);
            // The booking is the last step: the cash book's lock is held the shortest time.
            feito = LivroCaixa(conexao).lancar(l, quando);
        },
        kTentativasDeLancamento);
    return feito;
}

namespace {

struct Aberta {
    int codigo;
    Dinheiro total, recebido, custo, comissao;
};

// Open means settled below total, a null settled counting as 0. Sides without an employee select a
// literal 0 as commission, so every row has five columns. Rows come in key order within the party,
// the order quitarDaParte fills them.
std::vector<Aberta> lerAbertas(const DescricaoContas& d, const QString& conexao, int parte) {
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = :c AND "
                       "COALESCE(%3, 0) < %2 ORDER BY %7, %1")
            .arg(d.chave, d.total, d.quitado, d.custo,
                 d.temFuncionario() ? d.comissao : QStringLiteral("0"), d.tabela, d.parte),
        {{QStringLiteral("c"), parte}});
    std::vector<Aberta> out;
    for (int i = 0; i < l.quantidade(); ++i) {
        const auto& linha = l.linhas[std::size_t(i)];
        out.push_back({linha[0].toInt(), Dinheiro::doBanco(linha[1]), Dinheiro::doBanco(linha[2]),
                       Dinheiro::doBanco(linha[3]), Dinheiro::doBanco(linha[4])});
    }
    return out;
}

AbertasDoCliente somar(const std::vector<Aberta>& abertas) {
    AbertasDoCliente a;
    for (const Aberta& c : abertas) {
        // Accounts of 100,00 with 60,00 settled and of 50,00 with nothing settled give 90,00 open
        // in 2 accounts.
        a.aberto += c.total - c.recebido;
        ++a.quantidade;
    }
    return a;
}

}  // namespace

AbertasDoCliente abertasDoCliente(const QString& conexao, int cliente) {
    return abertasDaParte(contasAReceber(), conexao, cliente);
}

AbertasDoCliente abertasDaParte(const DescricaoContas& d, const QString& conexao, int parte) {
    return somar(lerAbertas(d, conexao, parte));
}

RecebidoDoCliente receberDoCliente(const QString& conexao, int cliente, const QuitacaoDigitada& d,
                                   int funcionarioLogado, const QDateTime& quando) {
    return quitarDaParte(contasAReceber(), conexao, cliente, d, funcionarioLogado, quando);
}

RecebidoDoCliente quitarDaParte(const DescricaoContas& desc, const QString& conexao, int parte,
                                const QuitacaoDigitada& d, int funcionarioLogado,
                                const QDateTime& quando) {
    const Quitacao& q = d.quitacao;
    // The typed fields, including document and reason, are checked before the transaction opens.
    exigir(q.valor.positivo(), QStringLiteral("Informe um valor positivo."));
    exigir(q.juros.centavos() >= 0, QStringLiteral("Os juros não podem ser negativos."));
    exigir(!q.forma.trimmed().isEmpty(), QStringLiteral("Informe a forma de pagamento"));
    exigir(!d.conta.trimmed().isEmpty(), QStringLiteral("Informe a conta de lançamento."));
    exigir(!d.documento.trimmed().isEmpty(), QStringLiteral("Informe o campo \"Documento\"."));
    exigir(!d.observacao.trimmed().isEmpty(),
           QStringLiteral("Informe o motivo (descrição) do lançamento."));
    RecebidoDoCliente r;
    plataforma::inTransaction(
        conexao,
        [&] {
            // Reset so that, if inTransaction runs the body again, nothing from an earlier run
            // remains.
            r = {};
            // Read again here: another workstation may have settled some of them meanwhile.
            const std::vector<Aberta> abertas = lerAbertas(desc, conexao, parte);
            const AbertasDoCliente soma = somar(abertas);
            exigir(soma.quantidade > 0, desc.parteSemDebito);
            // The refusal carries the amount open now, which may differ from what the window
            // showed.
            exigir(q.valor <= soma.aberto, desc.acimaDaDividaDaParte +
                                               QStringLiteral(" Em aberto agora: %1.")
                                                   .arg(soma.aberto.exibicao()));
            // The amount fills accounts in order, each up to what it has open: 70,00 over 40,00
            // and 50,00 open settles the first and puts 30,00 on the second; later accounts stay
            // untouched.
            Dinheiro resta = q.valor;
            std::vector<ParteDaConta> partes;
            for (const Aberta& c : abertas) {
                if (!resta.positivo()) break;
                const Dinheiro valor = std::min(resta, c.total - c.recebido);
                // Only the share is added to each account; the interest is not written to any of
                // them.
                const int n = sql::executar(
                    conexao,
                    QStringLiteral("UPDATE %1 SET %2 = :r, %3 = :d, %4 = :h WHERE %5 = :c")
                        .arg(desc.tabela, desc.quitado, desc.dtQuitacao, desc.hrQuitacao, desc.chave),
                    {{QStringLiteral("r"), (c.recebido + valor).paraBanco()},
                     {QStringLiteral("d"), quando.date()},
                     {QStringLiteral("h"), quando.time()},
                     {QStringLiteral("c"), c.codigo}});
                exigir(n == 1, kNaoExisteMais);
                plataforma::Notifier::announce(conexao, desc.entidade(), c.codigo);
                // Each part carries the account's figures before this share, which Rateio uses to
                // split cost and commission.
                partes.push_back({{c.total, c.custo, c.comissao, c.recebido}, valor});
                resta -= valor;
                ++r.contasAlteradas;
            }
            const Lancamento l =
                desc.saida ? lancamentoDoPagamentoAoFornecedor(partes, d, funcionarioLogado)
                           : lancamentoDoRecebimentoDoCliente(partes, d, funcionarioLogado);
            // Booked after every account update, inside the same transaction.
            r.lancado = LivroCaixa(conexao).lancar(l, quando);
        },
        kTentativasDeLancamento);
    return r;
}

std::vector<int> gravarPlano(const QString& conexao, const PlanoAGravar& p,
                             const QDateTime& quando) {
    return gravarPlano(contasAReceber(), conexao, p, quando);
}

std::vector<int> gravarPlano(const DescricaoContas& desc, const QString& conexao,
                             const PlanoAGravar& p, const QDateTime& quando) {
    // An empty plan is refused before any transaction.
    exigir(!p.parcelas.empty(), QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"));
    std::vector<int> codigos;
    plataforma::inTransaction(conexao, [&] {
        // Cleared so that a repeated run of the body keeps no codes from an earlier run.
        codigos.clear();
        for (const ParcelaDoPlano& parcela : p.parcelas) {
            // All instalments share account, document, party, employee and notes, and are issued
            // at `quando`; each passes through incluirConta and its checks, so a refusal of any
            // one throws out of the transaction's body.
            DadosDaConta d;
            d.conta = p.conta;
            d.parcela = parcela.rotulo;
            d.documento = p.documento;
            d.cliente = p.cliente;
            d.emissao = quando.date();
            d.horaEmissao = quando.time();
            d.vencimento = parcela.vencimento;
            d.custo = parcela.custo;
            d.total = parcela.total;
            d.comissao = parcela.comissao;
            d.funcionario = p.funcionario;
            d.observacao = p.observacao;
            codigos.push_back(incluirConta(desc, conexao, d));
        }
    });
    return codigos;
}

int incluirContaReceber(const QString& conexao, const DadosDaConta& d) {
    return incluirConta(contasAReceber(), conexao, d);
}

int incluirConta(const DescricaoContas& desc, const QString& conexao, const DadosDaConta& d) {
    conferirDados(desc, d);
    NovaContaReceber n;
    n.conta = d.conta;
    n.parcela = d.parcela.isEmpty() ? QStringLiteral("1/1") : d.parcela;
    n.documento = d.documento;
    // Party and employee are set only for codes above zero; commission and employee only on sides
    // that have an employee.
    if (d.cliente > 0) n.cliente = d.cliente;
    n.emissao = d.emissao;
    n.horaEmissao = d.horaEmissao;
    n.vencimento = d.vencimento;
    n.custo = d.custo;
    n.total = d.total;
    if (desc.temFuncionario()) {
        n.comissao = d.comissao;
        if (d.funcionario > 0) n.funcionario = d.funcionario;
    }
    n.observacao = d.observacao;
    int codigo = 0;
    // The new account's code comes from criarConta.
    plataforma::inTransaction(conexao, [&] { codigo = criarConta(desc, conexao, n); });
    return codigo;
}

void alterarContaReceber(const QString& conexao, const ContaComoLida& lida, const DadosDaConta& d) {
    alterarConta(contasAReceber(), conexao, lida, d);
}

void alterarConta(const DescricaoContas& desc, const QString& conexao, const ContaComoLida& lida,
                  const DadosDaConta& d) {
    conferirDados(desc, d);
    plataforma::inTransaction(conexao, [&] {
        // What was paid or received is never written here: the account must still be as the
        // window read it, or a payment made meanwhile would be lost.
        conferirComoLida(desc, lerConta(desc, conexao, lida.codigo), lida);
        QVariantMap v = valoresDe(d);
        v.insert(QStringLiteral("codigo"), lida.codigo);
        QString sql = QStringLiteral(
                          "UPDATE %1 SET %2 = :conta, %3 = :parcela, %4 = :documento, "
                          "%5 = :cliente, %6 = :emissao, %7 = :hemissao, %8 = :vencimento, "
                          "%9 = :custo, ")
                          .arg(desc.tabela, desc.conta, desc.parcela, desc.documento, desc.parte,
                               desc.dtEmissao, desc.hrEmissao, desc.vencimento, desc.custo) +
                      QStringLiteral("%1 = :total, %2 = :obs").arg(desc.total, desc.obs);
        if (desc.temFuncionario()) {
            sql += QStringLiteral(", %1 = :funcionario, %2 = :comissao")
                       .arg(desc.funcionario, desc.comissao);
        } else {
            // Dropped so the bound names match the statement's placeholders on sides without an
            // employee.
            v.remove(QStringLiteral("funcionario"));
            v.remove(QStringLiteral("comissao"));
        }
        // An absent date leaves the column as it is, a present but invalid one writes null, a
        // valid one writes the date; the time below follows the same rule.
        if (d.dataRecebimento) {
            sql += QStringLiteral(", %1 = :drec").arg(desc.dtQuitacao);
            v.insert(QStringLiteral("drec"), d.dataRecebimento->isValid()
                                                 ? QVariant(*d.dataRecebimento)
                                                 : QVariant(QMetaType(QMetaType::QDate)));
        }
        if (d.horaRecebimento) {
            sql += QStringLiteral(", %1 = :hrec").arg(desc.hrQuitacao);
            v.insert(QStringLiteral("hrec"), d.horaRecebimento->isValid()
                                                 ? QVariant(*d.horaRecebimento)
                                                 : QVariant(QMetaType(QMetaType::QTime)));
        }
        const int n = sql::executar(
            conexao, sql + QStringLiteral(" WHERE %1 = :codigo").arg(desc.chave), v);
        exigir(n == 1, kNaoExisteMais);
        plataforma::Notifier::announce(conexao, desc.entidade(), lida.codigo);
    });
}

bool apagarContaReceber(const QString& conexao, int codigo) {
    return apagarConta(contasAReceber(), conexao, codigo);
}

bool apagarConta(const DescricaoContas& d, const QString& conexao, int codigo) {
    int n = 0;
    plataforma::inTransaction(conexao, [&] {
        n = sql::executar(conexao, QStringLiteral("DELETE FROM %1 WHERE %2 = :c").arg(d.tabela, d.chave),
                          {{QStringLiteral("c"), codigo}});
        // Announced only when a row was deleted; the result is true only for exactly one row, so
        // an account deleted elsewhere first gives false.
        if (n > 0) plataforma::Notifier::announce(conexao, d.entidade(), codigo);
    });
    return n == 1;
}

QStringList contasDosRecebiveis(const QString& conexao) {
    return contasEmUso(contasAReceber(), conexao);
}

QStringList contasEmUso(const DescricaoContas& d, const QString& conexao) {
    QStringList out;
    // Values are trimmed, then empty ones and repeats after trimming are dropped, keeping the
    // first seen: "VENDAS " and "VENDAS" give one entry.
    for (const QString& conta : sql::distintos(conexao, d.tabela, d.conta)) {
        const QString t = texto(conta);
        if (!t.isEmpty() && !out.contains(t)) out << t;
    }
    return out;
}

}  // namespace financas

namespace financas {
ValorDigitado valorDigitado(const QString& texto) { return lerValorDigitado(texto); }
std::optional<DadosDaParte> lerParte(const DescricaoContas& d, const QString& conexao, int codigo) {
    // The taxpayer number sits beside the key: CLI_CODIGO, CLI_DOC_FIN.
    QString documento = d.chaveParte;
    documento.replace(QStringLiteral("_CODIGO"), QStringLiteral("_DOC_FIN"));
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = :c")
                     .arg(d.nomeParte, d.apelidoParte, documento, d.tabelaParte, d.chaveParte),
        {{QStringLiteral("c"), codigo}});
    // No row for the code gives nothing; all three fields pass through texto.
    if (l.vazio()) return std::nullopt;
    return DadosDaParte{texto(l.linhas[0][0]), texto(l.linhas[0][1]), texto(l.linhas[0][2])};
}

sql::Linhas abertasParaLista(const DescricaoContas& d, const QString& conexao, int parte, const QStringList& colunas) {
    // Only the party's open accounts, with the caller's columns, newest emission date first and,
    // on the same date, highest key first.
    return sql::linhas(
        conexao,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c AND COALESCE(%4, 0) < %5 ORDER BY %6 DESC, %7 DESC")
            .arg(colunas.join(QStringLiteral(", ")), d.tabela, d.parte, d.quitado, d.total, d.dtEmissao, d.chave),
        {{QStringLiteral("c"), parte}});
}

}  // namespace financas
