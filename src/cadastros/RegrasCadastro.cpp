/*
 * Derives register values from typed text and settings: a trading name stripped of legal-form
 * markers, numbers and amounts read in the workstation's format, marked-up prices and credit
 * limits in cents, and the column range check. It also holds the employee and service-length
 * checks. Each function works only on its arguments and builds nothing it keeps, apart from two
 * static tables. Amounts pass as whole cents (qint64) and go through Dinheiro for percentages, so
 * no double reaches a stored price.
 */
#include "RegrasCadastro.h"

#include <QHash>

#include <QLocale>
#include <QRegularExpression>

#include "Dinheiro.h"
#include "funcaoVerificarEmail.h"

namespace cadastros::regras {

// Runs one pass per marker over the running result. The replacement keeps the captured blank
// before the marker, so "ACME LTDA" becomes "ACME " and the final trim removes the trailing blank.
// A name made only of a marker comes out empty.
QString sugerirFantasia(const QString& nome) {
    // Longest markers first, so "LTDA-ME." goes whole before "LTDA" could leave "-ME." behind.
    static const char* const marcas[] = {"LTDA-ME.", "LTDA-ME", "LTDA/ME.", "LTDA/ME", "LTDA ME.",
                                         "LTDA ME", "LTDAME.", "LTDAME",  "LTDA.",   "LTDA",
                                         "LDTA.",   "LDTA",    "S/A.",    "S/A",     "S-A.",
                                         "S-A",     "SA.",     "SA"};
    QString r = nome;
    for (const char* m : marcas) {
        // A word of its own: blanks or the ends of the text on both sides.
        const QRegularExpression palavra(
            QStringLiteral("(^|\\s)%1(?=\\s|$)").arg(QRegularExpression::escape(QLatin1String(m))),
            QRegularExpression::CaseInsensitiveOption);
        // "\\1" puts back the blank or start-of-text the pattern consumed, so the words around the
        // marker stay apart.
        r.replace(palavra, QStringLiteral("\\1"));
    }
    return r.trimmed();
}

// Trims, then parses with the given locale: with a comma-decimal locale "12,5" gives 12.5. Any
// text the locale rejects gives nothing, and so does a non-finite result, so it never reaches the
// money arithmetic.
std::optional<double> numeroDaConfig(const QString& texto, const QLocale& local) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double n = local.toDouble(t, &ok);
    if (!ok || !qIsFinite(n)) return std::nullopt;
    return n;
}

std::optional<qint64> dinheiroDaConfig(const QString& texto, const QLocale& local) {
    const auto n = numeroDaConfig(texto, local);
    // Refuses an amount the column cannot hold as well as a bad number: 10000000000000 reais is
    // 1000000000000000 cents, one past the column's maximum.
    if (!n || !cabeNaColuna(Dinheiro::deReais(*n).centavos())) return std::nullopt;
    return Dinheiro::deReais(*n).centavos();
}

// Falls back to the base unchanged rather than to zero, so a blank or mistyped setting never wipes
// a price.
qint64 precoComAcrescimo(qint64 base, const QString& percentual, const QLocale& local) {
    const auto p = numeroDaConfig(percentual, local);
    if (!p) return base;
    const Dinheiro b = Dinheiro::deCentavos(base);
    return (b + b.porcentagem(*p, Arredondamento::MeioParaCima)).centavos();
}

std::optional<qint64> limiteDeCredito(qint64 salario, const QString& percentual,
                                      const QLocale& local) {
    // Unlike precoComAcrescimo, a bad setting gives nothing instead of a value, so the caller can
    // leave the limit box alone.
    const auto p = numeroDaConfig(percentual, local);
    if (!p) return std::nullopt;
    return Dinheiro::deCentavos(salario).porcentagem(*p, Arredondamento::MeioParaCima).centavos();
}

bool cabeNaColuna(qint64 centavos) {
    constexpr qint64 maximo = 999'999'999'999'999;  // 9.999.999.999.999,99
    // Symmetric, so a negative amount has the same 15-digit bound.
    return centavos >= -maximo && centavos <= maximo;
}

plataforma::Entidade entidadeDaTabela(const QString& tabela) {
    using plataforma::Entidade;
    static const QHash<QString, Entidade> entidades = {
        {QStringLiteral("CLIENTES"), Entidade::Clientes},      {QStringLiteral("FORNECEDORES"), Entidade::Fornecedores},
        {QStringLiteral("FUNCIONARIOS"), Entidade::Funcionarios}, {QStringLiteral("PRODUTOS"), Entidade::Produtos},
        {QStringLiteral("SERVICOS"), Entidade::Servicos}};
    // The table name is upper-cased before the lookup, so "clientes" maps to Clientes. Any table
    // not listed is announced as Grupos.
    return entidades.value(tabela.toUpper(), Entidade::Grupos);
}

std::optional<plataforma::Recusa> verificarFuncionario(const QString& nome, SenhaFuncionario senha,
                                                       const QString& email, bool salvarENovo) {
    // An empty message leaves the wording to the register's own required-field check; only the
    // column is named.
    if (nome.trimmed().isEmpty()) return plataforma::Recusa(QString(), QStringLiteral("FUN_NOME"));
    if (senha == SenhaFuncionario::Nenhuma)
        return plataforma::Recusa(
            salvarENovo ? QStringLiteral("ATENÇÃO: Você precisar informar a senha de acesso do funcionário.")
                        : QStringLiteral("ATENÇÃO: Você precisar informar a senha de acesso do funcionario"),
            QStringLiteral("FUN_SENHA"));
    // Only a personal password needs an e-mail. With the default password the e-mail is not looked
    // at.
    if (senha == SenhaFuncionario::Pessoal && !funcaoVerificarEmail(email))
        return plataforma::Recusa(
            QStringLiteral("ATENÇÃO: Você precisa infomar um email válido para recuperar a senha caso esqueça!"),
            QStringLiteral("FUN_EMAIL"));
    return std::nullopt;
}

bool duracaoDoServicoValida(const QString& texto) {
    if (texto.trimmed().isEmpty()) return true;  // a service stored before lengths: 30
    bool ok = false;
    const int minutos = texto.trimmed().toInt(&ok);
    // Accepts whole minutes only: "90" passes, while "0", "721" and "1,5" fail. The text is
    // trimmed before it is parsed.
    return ok && minutos >= 1 && minutos <= 12 * 60;
}

QString mensagemDuracaoDoServico() {
    // The 720 in the text is the 12 * 60 upper bound of duracaoDoServicoValida.
    return QStringLiteral("Informe a duração do serviço em minutos, de 1 a 720.");
}

}  // namespace cadastros::regras
