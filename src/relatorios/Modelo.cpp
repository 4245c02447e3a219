/*
 * Reads a report template from its JSON file into a Modelo, and maps a template name onto its
 * file. Leitor holds the file name and the first error message. Each of its methods returns false
 * through falhar, so callers can stop with `return falhar(...)` and the message still names the
 * first fault. Modelo::ler resets the target, checks the document, reads the top-level keys, then
 * the bands, groups and sub-details, and finally requires the detail to print something.
 */
#include "Modelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace relatorios {

namespace {

// Millimetres in the file, tenths of a millimetre inside.
double mm(const QJsonValue& v, double padrao = 0) { return v.isDouble() ? v.toDouble() * 10 : padrao; }

// Parsing state shared by the band, item and column readers; erro stays empty until the first
// failure.
struct Leitor {
    QString arquivo;
    QString erro;

    // Only the first failure is kept, so later failures of the same read never overwrite the
    // message that points at the real fault.
    bool falhar(const QString& onde, const QString& motivo) {
        if (erro.isEmpty())
            erro = QStringLiteral("O modelo de relatório \"%1\" está com defeito: %2 (%3).")
                       .arg(arquivo, motivo, onde);
        return false;
    }

    // Case-insensitive; a missing, unknown or non-text value gives Esquerda.
    Alinhar alinhar(const QJsonValue& v) {
        const QString s = v.toString().toLower();
        if (s == QLatin1String("direita")) return Alinhar::Direita;
        if (s == QLatin1String("centro")) return Alinhar::Centro;
        return Alinhar::Esquerda;
    }

    // Sizes are converted from millimetres to tenths, and a missing coordinate counts as 0. The
    // item's kind comes from the first key found, in the order texto, imagem, qr, linha, empresa,
    // so an object with both "texto" and "qr" is a text item.
    bool item(const QJsonValue& v, const QString& onde, Item& it) {
        if (!v.isObject()) return falhar(onde, QStringLiteral("cada item deve ser um objeto"));
        const QJsonObject o = v.toObject();
        it.area = QRectF(mm(o.value(QLatin1String("x"))), mm(o.value(QLatin1String("y"))),
                         mm(o.value(QLatin1String("largura"))), mm(o.value(QLatin1String("altura"))));
        it.fonte = o.value(QLatin1String("fonte")).toDouble(9);
        it.negrito = o.value(QLatin1String("negrito")).toBool();
        it.italico = o.value(QLatin1String("italico")).toBool();
        it.borda = o.value(QLatin1String("borda")).toBool();
        it.umaLinha = o.value(QLatin1String("umaLinha")).toBool();
        it.alinhar = alinhar(o.value(QLatin1String("alinhar")));
        it.se = o.value(QLatin1String("se")).toString();
        it.seNao = o.value(QLatin1String("seNao")).toString();
        if (o.contains(QLatin1String("texto"))) {
            it.tipo = Item::Tipo::Texto;
            it.texto = o.value(QLatin1String("texto")).toString();
        } else if (o.contains(QLatin1String("imagem"))) {
            it.tipo = Item::Tipo::Imagem;
            it.imagem = o.value(QLatin1String("imagem")).toString();
            // Only a dot is checked here; the part before it names the record set the picture
            // comes from.
            if (!it.imagem.contains(QLatin1Char('.')))
                return falhar(onde, QStringLiteral("a imagem deve ser \"Conjunto.COLUNA\""));
        } else if (o.contains(QLatin1String("qr"))) {
            it.tipo = Item::Tipo::Qr;
            it.texto = o.value(QLatin1String("qr")).toString();
        } else if (o.value(QLatin1String("linha")).toBool()) {
            it.tipo = Item::Tipo::Linha;
        } else if (o.value(QLatin1String("empresa")).toBool()) {
            it.tipo = Item::Tipo::Empresa;
            // A company block without a height gets 220 tenths, that is 22 mm.
            if (it.area.height() <= 0) it.area.setHeight(220);
        } else {
            return falhar(onde, QStringLiteral("item sem \"texto\", \"imagem\", \"qr\", \"linha\" ou \"empresa\""));
        }
        // Every kind but the company block needs a positive width; the company block may leave it
        // at 0.
        if (it.tipo != Item::Tipo::Empresa && it.area.width() <= 0)
            return falhar(onde, QStringLiteral("item sem largura"));
        return true;
    }

    // An absent or null band is not an error: it stays with existe false and is never printed.
    bool banda(const QJsonObject& pai, const char* nome, Banda& b) {
        const QJsonValue v = pai.value(QLatin1String(nome));
        if (v.isUndefined() || v.isNull()) return true;
        const QString onde = QStringLiteral("banda \"%1\"").arg(QLatin1String(nome));
        if (!v.isObject()) return falhar(onde, QStringLiteral("a banda deve ser um objeto"));
        const QJsonObject o = v.toObject();
        b.existe = true;
        b.altura = mm(o.value(QLatin1String("altura")));
        b.totais = o.value(QLatin1String("totais")).toBool();
        b.rotulo = o.value(QLatin1String("rotulo")).toString();
        b.novaPagina = o.value(QLatin1String("novaPagina")).toBool();
        const QJsonArray itens = o.value(QLatin1String("itens")).toArray();
        for (int i = 0; i < itens.size(); ++i) {
            Item it;
            // Positions in messages count from 1, for example "banda \"detalhe\", item 3".
            if (!item(itens.at(i), onde + QStringLiteral(", item %1").arg(i + 1), it)) return false;
            b.itens.push_back(it);
        }
        return true;
    }

    // An absent "colunas" is accepted. A non-object element reads as an empty object and then
    // fails on its missing "campo".
    bool colunas(const QJsonValue& v, const QString& onde, std::vector<Coluna>& cs) {
        if (v.isUndefined()) return true;
        if (!v.isArray()) return falhar(onde, QStringLiteral("\"colunas\" deve ser uma lista"));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject o = a.at(i).toObject();
            Coluna c;
            // Column names are upper-cased, so a template may write them in any case.
            c.campo = o.value(QLatin1String("campo")).toString().toUpper();
            if (c.campo.isEmpty())
                return falhar(onde, QStringLiteral("a coluna %1 não diz o \"campo\"").arg(i + 1));
            c.titulo = o.value(QLatin1String("titulo")).toString();
            c.largura = mm(o.value(QLatin1String("largura")));
            c.alinhar = alinhar(o.value(QLatin1String("alinhar")));
            c.total = o.value(QLatin1String("total")).toString().toUpper();
            // An empty total means no total. Any other value must be SOMA or CONTAGEM after
            // upper-casing, so "soma" is accepted.
            if (!c.total.isEmpty() && c.total != QLatin1String("SOMA") && c.total != QLatin1String("CONTAGEM"))
                return falhar(onde, QStringLiteral("total \"%1\" desconhecido (use SOMA ou CONTAGEM)").arg(c.total));
            cs.push_back(c);
        }
        return true;
    }
};

}  // namespace

// Keeps the folder and base name and swaps the last extension:
// "relatorios/modulo/ClientesLista.fr3" becomes "relatorios/modulo/ClientesLista.vrel" inside
// pastaPrograma.
QString arquivoDoModelo(const QString& pastaPrograma, const QString& relativo) {
    QString r = QDir::fromNativeSeparators(relativo);
    const QFileInfo f(r);
    // A bare name has path ".", which is dropped, so "Lista.fr3" becomes "Lista.vrel".
    // completeBaseName keeps every dot but the last, so "a.b.fr3" becomes "a.b.vrel".
    r = (f.path() == QLatin1String(".") ? QString() : f.path() + QLatin1Char('/')) + f.completeBaseName() +
        QLatin1String(EXTENSAO_MODELO);
    return QDir(pastaPrograma).filePath(r);
}

// The target is reset first, so a failed read never leaves parts of an earlier template behind.
bool Modelo::ler(const QString& caminho, Modelo& m, QString& erro) {
    m = Modelo();
    m.arquivo = caminho;
    QFile f(caminho);
    // A missing file and an unreadable one get separate messages; neither goes through Leitor, so
    // neither has a position.
    if (!f.exists()) {
        erro = QStringLiteral("O modelo de relatório \"%1\" não foi encontrado.").arg(caminho);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("O modelo de relatório \"%1\" não pode ser lido: %2.").arg(caminho, f.errorString());
        return false;
    }
    QJsonParseError pe;
    // Parse errors carry a byte offset, which becomes the "posição" in the message.
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    Leitor l{caminho, {}};
    // The comma expression records the message, copies it into erro and returns false in one
    // statement.
    if (pe.error != QJsonParseError::NoError)
        return l.falhar(QStringLiteral("posição %1").arg(pe.offset), pe.errorString()), erro = l.erro, false;
    if (!doc.isObject())
        return l.falhar(QStringLiteral("início"), QStringLiteral("o arquivo deve conter um objeto")), erro = l.erro, false;
    const QJsonObject o = doc.object();
    m.titulo = o.value(QLatin1String("titulo")).toString();
    m.paisagem = o.value(QLatin1String("orientacao")).toString() == QLatin1String("paisagem");
    // The default margin is 100 tenths, that is 10 mm.
    m.margem = mm(o.value(QLatin1String("margem")), 100);
    m.fonte = o.value(QLatin1String("fonte")).toDouble(8);
    m.principal = o.value(QLatin1String("principal")).toString();
    // Striping is on unless the template turns it off.
    m.zebra = o.value(QLatin1String("zebra")).toBool(true);
    m.porPagina = o.value(QLatin1String("porPagina")).toInt(0);
    // The empty-list text is replaced only when the key is present, so an explicit "" prints
    // nothing.
    if (o.contains(QLatin1String("vazio"))) m.textoVazio = o.value(QLatin1String("vazio")).toString();
    // Non-text entries become empty names.
    for (const QJsonValue& c : o.value(QLatin1String("conjuntos")).toArray()) m.conjuntos << c.toString();
    if (m.principal.isEmpty()) {
        l.falhar(QStringLiteral("início"), QStringLiteral("falta \"principal\", o conjunto de dados listado"));
        erro = l.erro;
        return false;
    }
    // The listed record set is always among the named sets; when it was absent it goes first.
    if (!m.conjuntos.contains(m.principal)) m.conjuntos.prepend(m.principal);
    const QJsonObject bandas = o.value(QLatin1String("bandas")).toObject();
    // The && chain stops at the first band that fails. The detail's columns are read only after
    // every band has read.
    bool ok = l.banda(bandas, "titulo", m.tituloRelatorio) && l.banda(bandas, "cabecalhoPagina", m.cabecalhoPagina) &&
              l.banda(bandas, "rodapePagina", m.rodapePagina) && l.banda(bandas, "resumo", m.resumo) &&
              l.banda(bandas, "detalhe", m.detalhe) &&
              l.colunas(bandas.value(QLatin1String("detalhe")).toObject().value(QLatin1String("colunas")),
                        QStringLiteral("banda \"detalhe\""), m.colunas);
    const QJsonArray grupos = bandas.value(QLatin1String("grupos")).toArray();
    // Groups are read only while everything before them succeeded, and a group without a column
    // stops the loop.
    for (int i = 0; ok && i < grupos.size(); ++i) {
        const QJsonObject g = grupos.at(i).toObject();
        Grupo gr;
        gr.coluna = g.value(QLatin1String("coluna")).toString().toUpper();
        if (gr.coluna.isEmpty()) {
            ok = l.falhar(QStringLiteral("grupo %1").arg(i + 1), QStringLiteral("falta a \"coluna\" do grupo"));
            break;
        }
        // The group is kept even when one of its bands failed; ok is false then, so the read fails
        // anyway.
        ok = l.banda(g, "cabecalho", gr.cabecalho) && l.banda(g, "rodape", gr.rodape);
        m.grupos.push_back(gr);
    }
    // Each sub-detail needs a record set. Its columns are optional here, and its set is added to
    // the named sets so the caller checks that it is offered.
    const QJsonArray subs = bandas.value(QLatin1String("subDetalhes")).toArray();
    for (int i = 0; ok && i < subs.size(); ++i) {
        const QJsonObject s = subs.at(i).toObject();
        SubDetalhe sd;
        sd.conjunto = s.value(QLatin1String("conjunto")).toString();
        sd.titulo = s.value(QLatin1String("titulo")).toString();
        const QString onde = QStringLiteral("subdetalhe %1").arg(i + 1);
        if (sd.conjunto.isEmpty()) {
            ok = l.falhar(onde, QStringLiteral("falta o \"conjunto\""));
            break;
        }
        ok = l.colunas(s.value(QLatin1String("colunas")), onde, sd.colunas);
        if (!m.conjuntos.contains(sd.conjunto)) m.conjuntos << sd.conjunto;
        m.subDetalhes.push_back(sd);
    }
    // The detail must print something: tabular columns or positioned items.
    if (ok && m.colunas.empty() && m.detalhe.itens.empty())
        ok = l.falhar(QStringLiteral("banda \"detalhe\""), QStringLiteral("o detalhe não tem colunas nem itens"));
    if (!ok) {
        erro = l.erro;
        return false;
    }
    return true;
}

}  // namespace relatorios
