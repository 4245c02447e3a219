#include "PesquisaNomes.h"

#include "Consultas.h"
#include "Esquema.h"
#include "funcaoRemoverAcentos.h"
#include "uBanco.h"

namespace cadastros {

namespace {

// As the database's PALAVRAS_DO_NOME parts a name (its first reading: an apostrophe parts
// words too).
bool separa(QChar ch) {
    static const QString separadores = QStringLiteral("-.,/()\";&_\t\n\r'\u00B4\u2019`");
    return separadores.contains(ch);
}

// The longest piece the table keeps.
constexpr int TAMANHO_PALAVRA = 100;

}  // namespace

QString normalizarNome(const QString& texto) {
    QString s = funcaoRemoverAcentos(texto.toUpper());
    for (QChar& ch : s)
        if (separa(ch)) ch = QLatin1Char(' ');
    return s.simplified();
}

bool pesquisaPorPalavras(const ConfigPesquisa& c, const QString& campo) {
    const CampoPesquisa* f = c.campo(campo);
    return c.cadastro == Cadastro::Clientes && f && f->coluna == c.colunaNome;
}

QString textoEmQualquerParte(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char('*')) ++i;
    return texto.mid(i);
}

ConsultaPesquisa montarPesquisaPorPalavras(const ConfigPesquisa& c, const QString& texto,
                                           int grupoCodigo, const QString& ordenar,
                                           const QString& direcao, bool lerDasPalavras) {
    ConsultaPesquisa r;
    const QString palavras = normalizarNome(texto);
    if (palavras.isEmpty() || palavras.toUcs4().size() > TAMANHO_PALAVRA) r.semResultado = true;
    QString filtro;
    if (lerDasPalavras) {
        r.tabela = QLatin1String(esquema::VISAO_CLIENTES_POR_PALAVRA);
        // Each read of the view finds and sorts every match: the grid reads them once.
        r.lerTodasAte = LIMITE_LER_DAS_PALAVRAS;
        // A client with two pieces that begin with the text ("MARIA MARIANA" for "MARI")
        // comes once: by the first of them.
        filtro = QStringLiteral(
                     "CLIP_PALAVRA STARTING WITH :palavra AND NOT EXISTS (SELECT 1 FROM "
                     "CLIENTES_PALAVRAS Q WHERE Q.CLIP_CLIENTE = %1.%2 AND Q.CLIP_PALAVRA "
                     "STARTING WITH :palavra AND Q.CLIP_PALAVRA < %1.CLIP_PALAVRA)")
                     .arg(r.tabela, c.colunaChave);
    } else {
        r.tabela = c.tabela;
        filtro = QStringLiteral(
                     "EXISTS (SELECT 1 FROM CLIENTES_PALAVRAS P WHERE P.CLIP_CLIENTE = %1.%2 "
                     "AND P.CLIP_PALAVRA STARTING WITH :palavra)")
                     .arg(c.tabela, c.colunaChave);
    }
    r.valores.insert(QStringLiteral(":palavra"), r.semResultado ? QString() : palavras);
    QString categoria;
    if (grupoCodigo > 0 && !c.colunaGrupo.isEmpty()) {
        categoria = QStringLiteral(" AND ") + c.colunaGrupo + QStringLiteral(" = :grupo");
        r.valores.insert(QStringLiteral(":grupo"), grupoCodigo);
    }
    const CampoPesquisa* o = c.campo(ordenar);
    r.sql = QStringLiteral("SELECT * FROM ") + r.tabela + QStringLiteral(" WHERE ") + filtro +
            categoria + QStringLiteral(" ORDER BY ") + (o ? o->coluna : c.colunaChave) +
            (direcao == QLatin1String("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    comMarcas(filtro + categoria, r.valores, r.filtro, r.valoresFiltro);
    // Many clients match: the list walks the clients checking each one's words, which is
    // quick for a screenful but, for the background count, every client of the salon. All the
    // matches are found faster through the pieces that begin with the text.
    if (!lerDasPalavras && !r.semResultado) {
        const ConsultaPesquisa pelasPalavras =
            montarPesquisaPorPalavras(c, texto, grupoCodigo, ordenar, direcao, true);
        r.tabelaTodas = pelasPalavras.tabela;
        r.filtroTodas = pelasPalavras.filtro;
        r.valoresTodas = pelasPalavras.valoresFiltro;
    }
    return r;
}

ConsultaPesquisa pesquisarPorPalavras(const ConfigPesquisa& c, const QString& texto,
                                      int grupoCodigo, const QString& ordenar,
                                      const QString& direcao) {
    const QString palavras = normalizarNome(texto);
    bool poucas = true;
    if (!palavras.isEmpty() && palavras.toUcs4().size() <= TAMANHO_PALAVRA) {
        // Counting stops past the limit: it never reads more than that many index entries.
        const int achadas =
            sql::valor(TformBanco::CONEXAO_BANCO,
                       QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS UM FROM "
                                      "CLIENTES_PALAVRAS WHERE CLIP_PALAVRA STARTING WITH :palavra)")
                           .arg(LIMITE_LER_DAS_PALAVRAS + 1),
                       {{QStringLiteral("palavra"), palavras}})
                .toInt();
        poucas = achadas <= LIMITE_LER_DAS_PALAVRAS;
    }
    return montarPesquisaPorPalavras(c, texto, grupoCodigo, ordenar, direcao, poucas);
}

}  // namespace cadastros
