#include "Catalogo.h"
#include "Dataset.h"
#include "Esquema.h"
#include "funcaoCNPJCPF.h"

namespace {

plataforma::FieldInfo::Kind tipoParaKind(esquema::Tipo t) {
    using K = plataforma::FieldInfo::Kind;
    using T = esquema::Tipo;
    switch (t) {
        case T::Texto: return K::Text;
        case T::TextoFixo: return K::FixedText;
        case T::Inteiro:
        case T::InteiroGrande: return K::Integer;
        case T::Data: return K::Date;
        case T::Hora: return K::Time;
        case T::DataHora: return K::DateTime;
        case T::Moeda: return K::Money;
        case T::Numero:
        case T::Quantidade: return K::Number;
        case T::TextoLongo: return K::TextBlob;
        case T::Imagem: return K::Blob;
    }
    return K::Text;
}

}  // namespace

void registrarCatalogoDeCampos() {
    plataforma::setFieldInfoProvider(
        [](const QString& tabela, const QString& coluna) -> std::optional<plataforma::FieldInfo> {
            const esquema::Coluna* c = nullptr;
            if (!tabela.isEmpty()) c = esquema::coluna(tabela, coluna);
            if (!c) c = esquema::coluna(coluna);
            if (!c) return std::nullopt;
            plataforma::FieldInfo i;
            i.kind = tipoParaKind(c->tipo);
            i.size = c->tamanho;
            i.required = c->obrigatorio;
            i.label = QString::fromUtf8(c->rotulo);
            i.displayFormat = QString::fromUtf8(c->formato);
            i.mask = QString::fromUtf8(c->mascara);
            // Quantities: a whole number as the column's format says ("005"), a fraction with
            // its decimals and no trailing zeros ("2,5").
            if (c->tipo == esquema::Tipo::Quantidade) {
                const QString formato = i.displayFormat;
                i.formatter = [formato](const QVariant& v) {
                    const qint64 mil = qRound64(v.toDouble() * 1000.0);
                    if (mil % 1000 == 0) {
                        const QString n = QString::number(qAbs(mil / 1000));
                        return (mil < 0 ? QStringLiteral("-") : QString()) +
                               n.rightJustified(formato.size(), QLatin1Char('0'));
                    }
                    QString s = QString::number(qAbs(mil) / 1000) + QLatin1Char(',') +
                                QString::number(qAbs(mil) % 1000).rightJustified(3, QLatin1Char('0'));
                    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
                    return (mil < 0 ? QStringLiteral("-") : QString()) + s;
                };
            }
            // Taxpayer numbers are stored as digits and shown as CPF or CNPJ.
            if (coluna.endsWith(QLatin1String("_DOC_FIN"), Qt::CaseInsensitive) && i.mask.isEmpty())
                i.formatter = [](const QVariant& v) {
                    const QString s = v.toString();
                    if (s.size() == 11) return funcaoCNPJCPF::formatarCPF(s);
                    if (s.size() == 14) return funcaoCNPJCPF::formatarCNPJ(s);
                    return s;
                };
            return i;
        });
}
