#pragma once
// The register search window: one implementation for clients, suppliers, employees,
// products and services, each a configuration (ConfigPesquisa). From the main menu it is
// the register's browser (editar true); from another window it is a picker.

#include <QDialog>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "ConfigPesquisa.h"

class QMenu;
namespace plataforma {
class GradeJanelada;
}

namespace Ui {
class TformPesquisaCadastro;
}

namespace cadastros {

class TformPesquisaCadastro : public QDialog {
    Q_OBJECT
public:
    TformPesquisaCadastro(Cadastro cadastro, QWidget* parent = nullptr);
    ~TformPesquisaCadastro() override;

    // The opening steps; false when the search permission is refused (the window must not
    // be shown: the refusal was already told).
    bool FormShow();
    void bntPesquisarClick();
    void bntTodosClick();
    void bntCadastrarClick();
    void bntEditarClick();
    void bntApagarClick();
    void ExibeDadosCellClick(const QModelIndex& indice);
    void ComboCampoChange();
    void bntAjustaDBGridClick();

    // After a save: reads the list again and makes the row with this key current when the
    // current filter includes it; otherwise the list keeps its filter and nothing is said.
    void mostrarRegistro(const QVariant& chave);

    const ConfigPesquisa& config() const { return m_config; }
    // The grid's rows: read by windows from the register's table, never all at once.
    plataforma::GradeJanelada* grade() const { return m_grade; }
    // The key of the current row (null: no row).
    QVariant chaveAtual() const;
    // The record current when the window closed, read by its key, or nothing.
    std::optional<QVariantMap> registroEscolhido();

    bool editar = false;
    // Set before FormShow: the window opens listing only the rows of this filter ("Exibir
    // Todos" lists every row again).
    std::optional<FiltroFixo> filtroInicial;
    std::unique_ptr<Ui::TformPesquisaCadastro> ui;
    QMenu* PopMenu;
    QMenu* PopRelatorios;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Reads the list again, keeping the current row on its key; false (told) when it failed.
    bool atualizarLista();
    void abrirCadastro(bool novo);
    void mostrar(const QString& texto, plataforma::MessageBoxes::Kind icone = plataforma::MessageBoxes::Kind::Information);
    void aplicarPadroes();
    // Opens the grid on a listing; false when the database refused it (already told).
    bool listar(const plataforma::OrdemGrade& ordem);
    void irParaPrimeira();
    int linhaAtual() const;
    int grupoEscolhido() const;
    void largurasPadrao();
    void focarTexto();
    // The search text's tip says how the chosen field is searched.
    void dicaDoTexto();
    const CampoPesquisa* campoAtual() const;
    // Fits the columns to the rows in sight (only widening the catalogue's widths when
    // soAlargar), each up to forty characters.
    void ajustarColunas(bool soAlargar);

    const ConfigPesquisa& m_config;
    bool m_mostrada = false;
    plataforma::GradeJanelada* m_grade = nullptr;
};

// Shows a register's search over the parent as its browser.
void abrirPesquisa(Cadastro cadastro, QWidget* pai);
// The browser opened on the rows of a filter the program sets.
void abrirPesquisaFiltrada(Cadastro cadastro, const FiltroFixo& filtro, QWidget* pai);
// Shows a register's search as a picker; the chosen record (the row current when it
// closes), or nothing when the register has no row to choose.
std::optional<QVariantMap> escolherNaPesquisa(Cadastro cadastro, QWidget* pai);
// As a picker, but only a record the user chose (a row confirmed in the window): closing
// the window without choosing chooses nothing.
std::optional<QVariantMap> escolherNaPesquisaConfirmada(Cadastro cadastro, QWidget* pai);

// Opens a register's window on one record (chave null: a new record) over `pai`, modal.
// Returns the key of the record saved in it (the last one when several were saved through
// "Salvar Cadastro e Cadastrar Novo"), or nothing when nothing was saved. Installed by the
// register windows; while none is installed "Cadastar" and "Editar" are disabled.
using AbridorCadastro = std::function<std::optional<QVariant>(QWidget* pai, const QVariant& chave)>;
void definirJanelaDeCadastro(Cadastro cadastro, AbridorCadastro abridor);  // empty: none
// Prints the simple list of a register over the window's current statement and its bound
// values (the rows the window shows); while none is installed the item is disabled.
using ImpressaoDeLista =
    std::function<void(const QString& modelo, const QString& sql, const QVariantMap& valores, QWidget* pai)>;
void definirImpressaoDeLista(ImpressaoDeLista imprimir);
// An action on the current record that a higher library provides (the client's card):
// installed at start-up, it shows in the search's menu of that register, after "Apagar";
// empty: none again.
struct AcaoDoRegistro {
    QString texto;  // with its mnemonic
    std::function<void(QWidget* pai, const QVariant& chave)> executar;
};
void definirAcaoDoRegistro(Cadastro cadastro, AcaoDoRegistro acao);

}  // namespace cadastros
