#pragma once
// The group registers (client groups, service groups): one window that lists, searches,
// adds, renames and deletes groups in place, and serves the register windows as a picker.

#include <QDialog>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "Grupos.h"
#include "MessageBoxes.h"

class QTableView;

namespace Ui {
class TformGruposCadastro;
}
namespace plataforma {
class CamposLigados;
class Dataset;
class GradeDados;
}

namespace cadastros {

class TformGruposCadastro : public QDialog {
    Q_OBJECT
public:
    TformGruposCadastro(Grupo grupo, QWidget* parent = nullptr);
    ~TformGruposCadastro() override;

    bool FormShow();  // false when the search permission is refused
    void bntPesquisarClick();
    void bntAdicionarClick();
    void bntEditarClick();
    void bntSalvarClick();
    void bntExcluirClick();
    void bntCancelarClick();
    void gradeGruposCellClick(const QModelIndex& indice);

    plataforma::Dataset* dados() const;
    plataforma::GradeDados* grade() const { return m_grade; }
    // The group current when the window closed (found by its code), or nothing.
    std::optional<QVariantMap> registroEscolhido();
    std::unique_ptr<Ui::TformGruposCadastro> ui;
    struct Config;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTableView* gradeGrupos() const;  // the groups listed
    const Config& m_config;
    void mostrar(plataforma::MessageBoxes::Kind icone, const QString& texto);
    bool permitido(const QString& acao);
    void navegando();
    void editando(bool adicionando);
    bool temLinha();  // false (after saying so) when no group is current
    void mostrarLinha();
    void recarregar(const ConsultaDeGrupos& consulta);
    const TabelaDoGrupo& m_tabela;
    bool m_editando = false;
    QVariant m_codigoEditado;  // the group being edited (null: a new one)
    plataforma::GradeDados* m_grade = nullptr;
    std::unique_ptr<plataforma::CamposLigados> m_campos;
};

void abrirGrupos(Grupo grupo, QWidget* pai);
// The group current when the picker closes, or nothing when there is none.
std::optional<QVariantMap> escolherGrupo(Grupo grupo, QWidget* pai);

}  // namespace cadastros
