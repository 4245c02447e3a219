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
        case T::Numero: return K::Number;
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
