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
            // The employee's CPF, read by the payment voucher and the payments list under
            // another name, is shown as every other taxpayer number.
            const bool cpfDoFuncionario = coluna.compare(QLatin1String("FUNCIONARIO_CPF"), Qt::CaseInsensitive) == 0;
            const esquema::Coluna* c = nullptr;
            if (cpfDoFuncionario) c = esquema::coluna(QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_DOC_FIN"));
            if (!c && !tabela.isEmpty()) c = esquema::coluna(tabela, coluna);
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
            // Only a number of 11 or 14 digits is formatted; anything else shows as stored.
            if (cpfDoFuncionario) i.mask.clear();
            if ((cpfDoFuncionario || coluna.endsWith(QLatin1String("_DOC_FIN"), Qt::CaseInsensitive)) && i.mask.isEmpty())
                i.formatter = [](const QVariant& v) { return funcaoCNPJCPF::formatarDocumento(v.toString()); };
            return i;
        });
}
