/*
 * Lets a save go through only while no other workstation has changed the record:
 * condicaoInalterado and valorDaCondicao build each column's test against the value that was read,
 * and camposMudadosEmOutraEstacao rereads the record and lists the fields whose stored value now
 * differs, judged by mesmoValor. textoDoConflito words those differences, oferecerRecarregar asks
 * the user whether to reload, and ConflitoDeGravacao carries the checked fields as a DbError.
 */
#include "Conflito.h"

#include <QDateTime>

#include "Consultas.h"
#include "MessageBoxes.h"

namespace plataforma {

namespace {

using K = FieldInfo::Kind;

}  // namespace

bool mesmoValor(const QVariant& a, const QVariant& b, K kind) {
    // Null and invalid count as the same: two such values match, and either one against a value
    // does not.
    const bool nuloA = a.isNull() || !a.isValid();
    const bool nuloB = b.isNull() || !b.isValid();
    if (nuloA || nuloB) return nuloA == nuloB;
    switch (kind) {
        case K::Money: return toCents(a) == toCents(b);
        case K::Integer: return a.toLongLong() == b.toLongLong();
        // Doubles are compared exactly, with no tolerance.
        case K::Number: return a.toDouble() == b.toDouble();
        case K::Date: return a.toDate() == b.toDate();
        case K::Time: return a.toTime() == b.toTime();
        case K::DateTime: return a.toDateTime() == b.toDateTime();
        case K::Blob: return a.toByteArray() == b.toByteArray();
        case K::Text:
        case K::FixedText:
        case K::TextBlob: {
            // A fixed-width text comes back padded with blanks, which the database ignores.
            QString x = a.toString(), y = b.toString();
            while (x.endsWith(QLatin1Char(' '))) x.chop(1);
            while (y.endsWith(QLatin1Char(' '))) y.chop(1);
            return x == y;
        }
    }
    return a == b;
}

namespace {

QString mostrado(const QVariant& v, const CampoConferido& c) {
    // A blank value shows as "(vazio)", except a Blob whose bytes read as no text, which shows as
    // another image.
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty()) {
        if (c.info.kind == K::Blob && !v.toByteArray().isEmpty()) return QStringLiteral("(outra imagem)");
        return QStringLiteral("(vazio)");
    }
    if (c.info.kind == K::Blob) return QStringLiteral("(outra imagem)");
    QString t = formatValue(v, c.info);
    // Long values are cut to 80 characters: 77 and "...".
    if (t.size() > 80) t = t.left(77) + QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(t);
}

}  // namespace

// Example: column VALOR of kind Money with marcador ":v" gives "CAST(VALOR * 100 AS BIGINT) IS NOT
// DISTINCT FROM :v"; IS NOT DISTINCT FROM also holds when both sides are null, where "=" would
// not.
QString condicaoInalterado(const QString& coluna, K kind, const QString& marcador) {
    // Money is compared in whole cents, never as a binary fraction.
    if (kind == K::Money)
        return QStringLiteral("CAST(%1 * 100 AS BIGINT) IS NOT DISTINCT FROM %2").arg(coluna, marcador);
    return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(coluna, marcador);
}

QVariant valorDaCondicao(const QVariant& lido, K kind) {
    if (kind != K::Money) return lido;
    // A null is bound as a null of type LongLong, matching the BIGINT the Money condition compares
    // with.
    if (lido.isNull() || !lido.isValid()) return QVariant(QMetaType(QMetaType::LongLong));
    return QVariant(qlonglong(toCents(lido)));
}

ConflitoDeGravacao::ConflitoDeGravacao(QList<CampoConferido> campos, const QString& comando)
    : DbError(QStringLiteral("O registro foi alterado ou excluído em outra estação; nada foi gravado."), comando),
      m_campos(std::move(campos)) {}

std::optional<QList<CampoEmConflito>> camposMudadosEmOutraEstacao(const QString& conexao,
                                                                  const QString& selecao,
                                                                  const QVariantMap& valores,
                                                                  const QList<CampoConferido>& campos) {
    const sql::Linhas l = sql::linhas(conexao, selecao, valores);
    // No row means the record was deleted; an empty list means the row is there with every field
    // as read.
    if (l.vazio()) return std::nullopt;
    QList<CampoEmConflito> r;
    for (const CampoConferido& c : campos) {
        const QVariant agora = l.valor(0, c.coluna);
        // Each change keeps the field with the value stored now, for the message.
        if (!mesmoValor(agora, c.lido, c.info.kind)) r.append({c, agora});
    }
    return r;
}

QString textoDoConflito(const QList<CampoEmConflito>& conflitos) {
    QString t = QStringLiteral("Este registro foi alterado em outra estação enquanto você o editava; "
                               "nada foi gravado.");
    if (!conflitos.isEmpty()) t += QStringLiteral("\r\n");
    for (const CampoEmConflito& c : conflitos) {
        // A field without a label is named by its column.
        const QString rotulo = c.campo.info.label.isEmpty() ? c.campo.coluna : c.campo.info.label;
        t += QStringLiteral("\r\nCampo \"%1\": gravado na outra estação %2; digitado aqui %3.")
                 .arg(rotulo, mostrado(c.gravado, c.campo), mostrado(c.campo.digitado, c.campo));
    }
    t += QStringLiteral("\r\n\r\nClique em \"Recarregar\" para ver o que está gravado agora (o que você "
                        "digitou será descartado), ou em \"Continuar editando\" para rever o que digitou.");
    return t;
}

bool oferecerRecarregar(const QString& legenda, const QList<CampoEmConflito>& conflitos) {
    return mensagens().ask(MessageBoxes::Kind::Warning, legenda, textoDoConflito(conflitos),
                           QStringLiteral("&Recarregar"), QStringLiteral("&Continuar editando"));
}

}  // namespace plataforma
