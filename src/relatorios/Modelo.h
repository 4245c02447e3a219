#pragma once
// A report template: a text file (JSON) a technician can edit, naming the record sets it
// reads and laying out bands (title, page header, group header and footer, detail with
// sub-bands, summary, page footer) or fixed-position documents (several records a page).
// Positions and sizes are in millimetres in the file and in tenths of a millimetre here.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace relatorios {

enum class Alinhar { Esquerda, Centro, Direita };

struct Item {
    enum class Tipo { Texto, Imagem, Linha, Empresa, Qr };
    Tipo tipo = Tipo::Texto;
    QRectF area;         // inside its band; a text grows down when it does not fit
    QString texto;       // with [expressions]; a QR code's text ("qr": "[PIX_QR]")
    QString imagem;      // "Conjunto.COLUNA" of a picture
    double fonte = 9;    // points
    bool negrito = false;
    bool italico = false;
    bool borda = false;
    bool umaLinha = false;  // an amount or a number: never wrapped, printed smaller when too wide
    Alinhar alinhar = Alinhar::Esquerda;
    // Printed only when this expression is not empty (se), or only when it is (seNao): a slip
    // lays its boxes out narrower beside a QR code, and as wide as ever without one.
    QString se;
    QString seNao;
};

struct Coluna {
    QString campo;
    QString titulo;
    double largura = 0;  // 0: what is left of the line
    Alinhar alinhar = Alinhar::Esquerda;
    QString total;       // "SOMA" or "CONTAGEM" in the footers that print totals
};

struct Banda {
    bool existe = false;
    double altura = 0;
    std::vector<Item> itens;
    // Totals drawn in the detail's columns (group footer, summary), with this label first.
    bool totais = false;
    QString rotulo;
    bool novaPagina = false;  // group header: every group starts a page
};

struct Grupo {
    QString coluna;
    Banda cabecalho;
    Banda rodape;
};

// Rows of another record set for each detail row (master–detail).
struct SubDetalhe {
    QString conjunto;
    QString titulo;
    std::vector<Coluna> colunas;
};

struct Modelo {
    QString arquivo;  // the file it came from, for messages
    QString titulo;
    bool paisagem = false;
    double margem = 100;  // tenths of a millimetre, on every side
    double fonte = 8;     // the detail's text
    QString principal;    // the record set the detail runs over
    QStringList conjuntos;  // every record set named (validated before printing)
    Banda tituloRelatorio, cabecalhoPagina, rodapePagina, resumo, detalhe;
    std::vector<Coluna> colunas;  // a tabular detail
    bool zebra = true;
    int porPagina = 0;            // documents: records per page at fixed positions
    std::vector<Grupo> grupos;
    std::vector<SubDetalhe> subDetalhes;
    QString textoVazio = QStringLiteral("Nenhum registro");

    // Reads a template; on failure returns false and a Portuguese message naming the file.
    static bool ler(const QString& caminho, Modelo& m, QString& erro);
};

// The file of a template given with the names the program uses ("relatorios/modulo/
// ClientesLista.fr3"): same folder and base name, with our own extension.
QString arquivoDoModelo(const QString& pastaPrograma, const QString& relativo);
inline constexpr const char* EXTENSAO_MODELO = ".vrel";

}  // namespace relatorios
