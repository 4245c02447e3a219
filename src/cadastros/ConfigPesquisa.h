#pragma once
// What makes each register search window what it is: its table, fields, match kinds,
// keyboard rules, grid columns, permission actions, deletion checks and texts. The five
// search windows are one implementation configured by these descriptions.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "GradeJanelada.h"
#include "MessageBoxes.h"

namespace plataforma {
class Dataset;
}

namespace cadastros {

enum class Cadastro { Clientes, Fornecedores, Funcionarios, Produtos, Servicos };

// How a field's search text is compared.
enum class Comparacao { Igual, Contem, Aniversario };
// What the search text accepts while the field is chosen.
enum class Teclas { Qualquer, Digitos, Valor, Data };

struct CampoPesquisa {
    QString item;     // caption in the field boxes ("NOME/RAZÃO SOCIAL")
    QString coluna;   // column searched and ordered by
    Comparacao comparacao = Comparacao::Contem;
    Teclas teclas = Teclas::Qualquer;
    QStringList valores;      // a fixed list of values offered by the search text
    bool minusculas = false;  // the search text is typed in lower case (e-mail)
    QString valorConfig;      // the stored setting that selects it, when not the caption
};

// A relation that forbids deleting a record while other rows use it.
struct Relacao {
    QString sql;  // returns rows while the record is used; ":codigo" is the record's key
    QString mensagem;
    plataforma::MessageBoxes::Kind icone = plataforma::MessageBoxes::Kind::Warning;
};

struct ConfigPesquisa {
    Cadastro cadastro;
    QString nomeJanela;  // objectName, like formModuloClientesPesquisa
    QString legenda;
    std::function<plataforma::Dataset*()> dataset;
    QString tabela;
    QString colunaChave;
    QString colunaNome;
    QString sqlAbertura;  // the listing shown when the window opens (ordered by colunaNome)
    QString sqlModulo;    // the data module's own statement, restored after a picker

    // Category box: groups of the register (no statement: only "TODAS AS CATEGORIAS").
    QString nomeCaixaCategoria;
    QString sqlGrupos;
    QString colunaGrupoId;
    QString colunaGrupoNome;
    QString colunaGrupo;  // the register's column holding the group code

    QString prefixoConfig;  // settings keys prefix_CAMPO, _ORDENAR, _FORMA
    std::vector<CampoPesquisa> campos;
    QString campoPadrao;
    QString ordenarPadrao;
    QStringList colunasGrade;
    QList<plataforma::ColunaCalculada> calculadas;  // grid columns from other tables

    QString acaoPesquisar;
    QString acaoCadastrar;
    QString acaoExcluir;
    std::function<QString()> legendaMensagens;

    QString perguntaExcluir;
    QString legendaPerguntaExcluir;
    QString sucessoExcluir;
    QString erroExcluir;           // first line of the deletion error box
    bool erroExcluirSemAspasAbrindo = false;
    std::vector<Relacao> relacoes;
    QString mensagemCodigoUm;      // non-empty: the record with code 1 is never deleted

    QString perguntaSelecionar;    // "Deseja selecionar o cliente "
    QString legendaSelecionar;     // empty: the messages' caption
    QString semLinhaSelecionar;
    QString erroSelecionar;

    QString relatorio;             // the simple list's template, relative to the program folder
    bool todosLimpaTexto = true;
    bool ajustarAoAbrir = true;
    // A record just added becomes the current row; false: the list stays on the row it was
    // on (it is read again all the same).
    bool novoVaiParaUltima = true;
    bool enterNaDataPesquisa = true;

    const CampoPesquisa* campo(const QString& item) const;
    int indiceCampo(const QString& item) const;
};

const ConfigPesquisa& configPesquisa(Cadastro c);

// The values the _CAMPO and _ORDENAR settings select a field by, in the fields' order.
QStringList valoresConfigCampos(const ConfigPesquisa& c);
// The values of the _FORMA setting, as the direction box offers them: ascending first.
QStringList formasDeOrdenar();
// The values of a group window's _ORDENAR setting, as its field box offers them: exactly
// "NOME" selects the name, anything else the code.
QStringList camposOrdenarGrupos();
// The housing types a client register offers ("PRÓPRIA", …).
QStringList tiposDeCasa();

// The statement of a search, with every typed value bound, never spliced.
struct ConsultaPesquisa {
    QString sql;          // the whole statement, with named values (for reports and tools)
    QVariantMap valores;
    QString filtro;       // the same condition with '?' marks, for the grid
    QVariantList valoresFiltro;
    bool semResultado = false;  // the text cannot match anything (letters in a number, …)
    QString erro;               // a plain explanation when the text is not acceptable
    QString tabela;             // the table or view read, when not the register's own
    // When set, the same rows read another way, faster as a whole (for the grid's background
    // count: plataforma::OrdemGrade::tabelaTodas and its condition with '?' marks).
    QString tabelaTodas;
    QString filtroTodas;
    QVariantList valoresTodas;
    // When set, at most this many rows are expected: the grid reads them all at once
    // (plataforma::OrdemGrade::lerTodasAte).
    int lerTodasAte = 0;
};
// The condition with its named values (":texto") turned into '?' marks, the values in their
// order (a name used twice is bound twice).
void comMarcas(const QString& filtro, const QVariantMap& valores, QString& saida,
               QVariantList& valoresSaida);
// grupoCodigo: 0 for "TODAS AS CATEGORIAS". direcao: exactly "DESC" orders descending.
ConsultaPesquisa montarPesquisa(const ConfigPesquisa& c, const QString& campo,
                                const QString& texto, int grupoCodigo, const QString& ordenar,
                                const QString& direcao);
QString montarListarTodos(const ConfigPesquisa& c, const QString& ordenar, const QString& direcao);
// The grid's order for a listing: the order field's column (none for the key's own), then the
// key, both in the direction; the register's grid columns. No filter.
plataforma::OrdemGrade ordemDaGrade(const ConfigPesquisa& c, const QString& ordenar,
                                    const QString& direcao);
// The grid's order for a search's result: the listing's order over the table or view the
// search reads, with its condition (none matching when the text cannot match), and the
// faster way to read all its rows when the search has one.
plataforma::OrdemGrade ordemDaPesquisa(const ConfigPesquisa& c, const ConsultaPesquisa& q,
                                       const QString& ordenar, const QString& direcao);
// The grid's order the window opens on: by name, ascending.
plataforma::OrdemGrade ordemDeAbertura(const ConfigPesquisa& c);
// LIKE pattern for "contains", with the wildcard characters of the text escaped.
QString padraoContem(const QString& texto);

// A filter the program sets on a search window when it opens it (never text the user typed):
// a condition over the register's table with named values, always bound.
struct FiltroFixo {
    QString condicao;
    QVariantMap valores;
    QString descricao;  // said in the window's title while the list shows it
};
// Active products whose stock is controlled and has a minimum above zero, holding less than
// that minimum (a product with no quantity recorded holds none): the main window's low-stock
// notice counts them and opens the product search on them.
FiltroFixo filtroEstoqueAbaixoDoMinimo();

}  // namespace cadastros
