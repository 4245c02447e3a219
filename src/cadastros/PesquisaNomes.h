#pragma once
// The clients' name search by words. Each client's name is kept, by the database, as the
// name from each of its words on (CLIENTES_PALAVRAS: upper case, no accents, punctuation as
// blanks), so "what was typed begins at a word of the name" is an index range: a word, the
// beginning of a word or consecutive words ("FONSECA XAV") are found in a few milliseconds
// however many clients the salon has. Anywhere inside the name (the register's "contains"
// search) stays available: a text typed after "*", or by itself when no name has a word
// that begins with the text.

#include <QString>

#include "ConfigPesquisa.h"

namespace cadastros {

// The text as the database keeps the names' words: upper case, accents removed as
// funcaoRemoverAcentos does, the punctuation that parts words (apostrophes, hyphens, dots,
// commas, slashes, brackets, quotes...) as blanks, one blank between words, none at the ends.
QString normalizarNome(const QString& texto);

// Whether the search of this field of this register goes by the words of the name.
bool pesquisaPorPalavras(const ConfigPesquisa& c, const QString& campo);

// The text of a search anywhere in the name typed after "*" ("*ANA" searches "ANA"
// anywhere): the text without its leading asterisks.
QString textoEmQualquerParte(const QString& texto);

// Up to this many pieces of names beginning with the text, the search reads them and sorts
// what it found, all in one statement (the grid keeps them all and knows their count);
// beyond it, it walks the list in its order and checks each client's words (each window of
// rows then finds its rows among the first few thousand clients).
constexpr int LIMITE_LER_DAS_PALAVRAS = 1000;

// The statement of a search by words. lerDasPalavras: read the pieces that begin with the
// text (few of them) and the clients they belong to, through the view; otherwise read the
// clients in the list's order, each checked by its pieces. semResultado when the text holds
// no word or is longer than any name.
ConsultaPesquisa montarPesquisaPorPalavras(const ConfigPesquisa& c, const QString& texto,
                                           int grupoCodigo, const QString& ordenar,
                                           const QString& direcao, bool lerDasPalavras);

// The search by words as the window runs it: counts (up to the limit) the pieces that begin
// with the text and builds the statement that reads them fastest. Throws DbError.
ConsultaPesquisa pesquisarPorPalavras(const ConfigPesquisa& c, const QString& texto,
                                      int grupoCodigo, const QString& ordenar,
                                      const QString& direcao);

}  // namespace cadastros
