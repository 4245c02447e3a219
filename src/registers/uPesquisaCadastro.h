#pragma once
// The register search window: one implementation for clients, suppliers, employees,
// products and services, each a configuration (ConfigPesquisa). From the main menu it is
// the register's browser (editar true); from another window it is a picker.

#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "ConfigPesquisa.h"

class QMenu;
namespace plataforma {
class GradeDados;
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

    const ConfigPesquisa& config() const { return m_config; }
    plataforma::Dataset* dados() const;
    plataforma::GradeDados* grade() const { return m_grade; }
    // The record current when the window closed (found by its key), or nothing.
    std::optional<QVariantMap> registroEscolhido();

    bool editar = false;
    std::unique_ptr<Ui::TformPesquisaCadastro> ui;
    QMenu* PopMenu;
    QMenu* PopRelatorios;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abrirCadastro(bool novo);
    void mostrar(const QString& texto, plataforma::MessageBoxes::Kind icone = plataforma::MessageBoxes::Kind::Information);
    void aplicarPadroes();
    void listar(const QString& sql, const QVariantMap& valores);
    int grupoEscolhido() const;
    void largurasPadrao();
    void focarTexto();
    const CampoPesquisa* campoAtual() const;

    const ConfigPesquisa& m_config;
    plataforma::GradeDados* m_grade = nullptr;
    // The statement the grid shows, with its values, for the printed list.
    QString m_sqlAtual;
    QVariantMap m_valoresAtuais;
};

// Shows a register's search over the parent as its browser.
void abrirPesquisa(Cadastro cadastro, QWidget* pai);
// Shows a register's search as a picker; the chosen record (the row current when it
// closes), or nothing when the register has no row to choose.
std::optional<QVariantMap> escolherNaPesquisa(Cadastro cadastro, QWidget* pai);

// The register window that "Cadastar" and "Editar" open (novo: a new record), installed by
// the register windows; while none is installed those two buttons are disabled.
using AbridorCadastro = std::function<void(QWidget* pai, bool novo)>;
void definirJanelaDeCadastro(Cadastro cadastro, AbridorCadastro abridor);
// Prints the simple list of a register over the window's current statement and its bound
// values (the rows the window shows); while none is installed the item is disabled.
using ImpressaoDeLista =
    std::function<void(const QString& modelo, const QString& sql, const QVariantMap& valores, QWidget* pai)>;
void definirImpressaoDeLista(ImpressaoDeLista imprimir);

}  // namespace cadastros
