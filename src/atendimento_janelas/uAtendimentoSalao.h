#pragma once
// The attendance list: the day's attendances opened, resumed and looked up. It opens on the
// unfinished ones of any day; an unfinished attendance opens in the attendance window, a
// finished one in its details. Read in windows, so a table of any size opens at once.

#include <QDialog>
#include <optional>

#include "ListaAtendimentos.h"

class QGroupBox;
class QThread;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
namespace plataforma {
class GradeJanelada;
}

namespace atendimento_janelas {

class TformAtendimentoSalao : public QDialog {
    Q_OBJECT
public:
    explicit TformAtendimentoSalao(QWidget* parent = nullptr);
    ~TformAtendimentoSalao() override;

    // The day filter set on today, and the unfinished attendances listed.
    void FormShow();
    void novoAtendimentoClick();     // "Novo Atendimento"
    void btnEncerrarClick();         // "Finalizar Atendimento", a double-click, Enter on the list
    void diaChange();                // a day typed (Enter) or picked in the calendar
    void filtroClienteClick();       // "Filtro por Cliente"
    void filtroProfissionalClick();  // "Filtro por Profissional"
    void mostrarTudoClick();         // "Mostrar Tudo"
    void btnNaoFinalizadosClick();
    void finalizadosClick();         // "Finalizados"
    void bntRelatoriosClick();
    // Reads the list again (an attendance window closed), the current row kept on its key.
    void recarregar();

    const atendimento::FiltroAtendimentos& filtro() const { return m_filtro; }
    plataforma::GradeJanelada* grade() const { return m_grade; }
    int codigoAtual() const;  // 0 when nothing is listed

    QTableView* DBCtrlGrid1 = nullptr;
    QLabel* exibindo = nullptr;
    QLabel* numeros = nullptr;  // the figures of the attendances listed
    QGroupBox* filtros = nullptr;
    QLineEdit* DateTimePicker1 = nullptr;
    QToolButton* calendario = nullptr;
    QPushButton* btnEstornar = nullptr;  // "Estornar atendimento", the current one
    QPushButton *Button2 = nullptr, *btnEncerrar = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *btnNaoFinalizados = nullptr, *Button6 = nullptr,
                *bntRelatorios = nullptr, *bntExportarPlanilha = nullptr, *Button1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The list and the day box by what they are (their object names follow the form's numbering).
    QTableView* lista() const { return DBCtrlGrid1; }
    QLineEdit* caixaDia() const { return DateTimePicker1; }
    // Shows a view; false (told) when the database refused it.
    bool listar(const atendimento::FiltroAtendimentos& f, const QString& nome = {});
    // The figures of the view, summed in the background on an attachment of their own; a
    // sum asked for while one runs follows it, for the view then shown.
    void mostrarNumeros();
    void numerosProntos(const std::optional<atendimento::NumerosDaLista>& n, const QString& erro);
    void ajustarColunas();

    plataforma::GradeJanelada* m_grade = nullptr;
    atendimento::FiltroAtendimentos m_filtro;
    QString m_nome;
    bool m_ajustada = false;
    QThread* m_somando = nullptr;
    bool m_somarDeNovo = false;
};

// The main window's "Atendimento..." and the appointment book's "Atendimento".
void abrirListaAtendimentos(QWidget* pai);

}  // namespace atendimento_janelas
