#pragma once
// The register windows (clients, suppliers, employees, products, services): one behaviour
// for all, each register a description (ConfigCadastro) plus its own .ui and the handlers
// that are its alone. The window reads its one record by key (lerRegistro), shows it in its
// boxes, and hands the registers' rules the record as read and as typed (gravarRegistro),
// which write only the columns the user changed.

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ConfigPesquisa.h"
#include "Registros.h"
#include "funcaoCNPJCPF.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;

namespace plataforma {
class CamposLigados;
class ConflitoDeGravacao;
class Dataset;
}  // namespace plataforma

namespace cadastros {

// A default written into an empty box when the user enters it.
struct Padrao {
    enum class Tipo {
        Texto,        // the setting's text
        Pais,         // the setting's text, "BRASIL" when there is none
        Dinheiro,     // the setting as an amount
        Numero,       // the setting as a number (percentages)
        Hoje,         // today's date
        Escolha,      // the setting as the key of an item of a list box (group, supplier)
    };
    QString coluna;
    QString chave;        // settings key
    Tipo tipo = Tipo::Texto;
    bool facilitaPesquisa = false;  // created with the description "DESCRICAO-FACILITA-PESQUISA"
};

// A list box whose items are another table's rows (key and name).
struct Escolha {
    QString coluna;  // the register's column holding the other row's key
    QString caixa;   // the list box's objectName
    Lista lista;     // what it offers
};

// The register's table and its key, name, dates and status columns are the rules' own
// (tabelaDoCadastro).
struct ConfigCadastro {
    Cadastro cadastro;
    QString nomeJanela;
    QString legenda;
    std::function<QString()> legendaMensagens;
    QString caixaBloqueio;  // a check box "blocked": ticked stores 0 in the status column
    QString caixaPrimeira = QStringLiteral("ed_nome");  // focus when the window opens

    QString mensagemNomeVazio;
    QString sucesso;                     // "Cliente salvo com sucesso!"
    bool aspaDeAbertura = true;          // the error box's technical line opens with a quote
    QString perguntaCancelar =
        QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!");

    bool checarNomeRepetido = true;      // a new record's name must not be another's
    QString colunaDocumento;             // CPF/CNPJ column (digits only stored)
    QString rotuloDocumento;             // the small label showing "CPF" or "CNPJ"
    funcaoCNPJCPF::Variante varianteDocumento = funcaoCNPJCPF::Variante::Cadastro;
    bool formatarDocumentoAoAbrir = false;
    QString colunaFantasia;              // suggested from the name when entered empty
    QString colunaFoto;                  // JPEG blob; the picture box is "foto", its label "lb_foto"

    std::vector<Padrao> padroes;
    std::vector<Escolha> escolhas;
};

class TformCadastroBase : public QDialog {
    Q_OBJECT
public:
    ~TformCadastroBase() override;

    // Loads the record (null key: a new one). False, after saying why, when the record is
    // no longer there.
    bool abrir(const QVariant& chave);
    // The key of the last record saved in the window, or nothing when none was.
    std::optional<QVariant> chaveSalva() const { return m_chaveSalva; }

    void bntSalvarCadastroClick();
    void bntSalvarNovoClick();
    void bntCancelarEdicaoClick();
    void fotoClick();
    // A new picture (JPEG) for the record, shown at once and saved with the rest.
    void definirFoto(const QByteArray& jpeg);

    plataforma::CamposLigados* campos() const { return m_campos.get(); }
    const ConfigCadastro& config() const { return m_c; }
    // The record as read (a new one: as started), before what is typed in the boxes.
    const Registro& registro() const { return m_registro; }
    bool novo() const { return m_lido.novo(); }
    // A list box's items (key, name) read again, keeping its choice.
    void recarregarEscolha(const QString& coluna);
    // Chooses a list box's item by its key (nothing changes when no item has it).
    bool escolher(const QString& coluna, const QVariant& chave);

protected:
    explicit TformCadastroBase(const ConfigCadastro& config, QWidget* parent = nullptr);
    // Called by the window's constructor once its .ui is set up.
    void iniciar();

    // What each register adds. mostrarRegistro: the record is in the boxes (opening, a new
    // record after "Salvar e Cadastrar Novo"). novoRegistro: a new row was started.
    // validar: false (after saying why) refuses the save. antesDeGravar: the register's
    // own columns into the record to be saved. caixaEntrou: a box received the focus.
    virtual void mostrarRegistro() {}
    virtual void novoRegistro() {}
    virtual bool validar(bool /*salvarENovo*/) { return true; }
    virtual void antesDeGravar(Registro& /*depois*/) {}
    virtual void caixaEntrou(QWidget*) {}

    void mostrar(const QString& texto, plataforma::MessageBoxes::Kind icone);
    QString textoDe(const QString& coluna) const;  // what the column's box holds
    // Whether a box holds nothing (an amount box: nothing or zero).
    bool vazia(const QString& coluna) const;
    void aplicarPadrao(const Padrao& p);
    // A check run when the focus leaves the box for another input box of the window; false
    // keeps the focus there. Moving to a button (Cancelar) or closing never runs it.
    void checarAoSair(QWidget* caixa, std::function<bool()> checagem);

    // Esc, the close box and "Cancelar" all come here.
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool gravar(bool novoDepois);
    // The record as it will be saved: as read, with what the boxes changed since they showed it.
    Registro registroDigitado();
    // A save refused because another workstation changed a field meanwhile: says which, with
    // what is stored and what was typed, and reloads the record when the user asks.
    void conflito(const plataforma::ConflitoDeGravacao& c);
    void novaLinha();
    void mostrarTudo();
    bool nomeRepetido();
    QVariant valorDaEscolha(const Escolha& e) const;
    bool podeFechar();
    void focoMudou(QWidget* antes, QWidget* agora);
    QComboBox* caixaEscolha(const Escolha& e) const;
    // The window's control of that name; none for an empty name (findChild would take the
    // first control of the kind).
    template <typename W>
    W* filho(const QString& nome) const {
        return nome.isEmpty() ? nullptr : findChild<W*>(nome);
    }

    const ConfigCadastro& m_c;
    const TabelaDoCadastro& m_t;
    Registro m_lido;      // as stored (a new record: as started)
    Registro m_registro;  // as read, with the picture chosen since
    // Names the table for the boxes' catalogue descriptions; it is never opened.
    plataforma::Dataset* m_catalogo = nullptr;
    std::unique_ptr<plataforma::CamposLigados> m_campos;
    QHash<QString, QVariant> m_mostrados;  // each box's value as the record was shown
    QPointer<funcaoCNPJCPF::CaixaCNPJCPF> m_documento;
    std::vector<std::pair<QPointer<QWidget>, std::function<bool()>>> m_checagens;
    std::optional<QVariant> m_chaveSalva;
    QVariant m_bloqueioLido;
    QHash<QString, QVariant> m_escolhasLidas;
    bool m_fechar = false;
    bool m_checando = false;
};

// Shows a register window over the parent on one record (null key: a new one); the key of
// the record saved there, or nothing.
template <typename Janela>
std::optional<QVariant> abrirJanelaDeCadastro(QWidget* pai, const QVariant& chave) {
    Janela janela(pai);
    if (!janela.abrir(chave)) return std::nullopt;
    janela.exec();
    return janela.chaveSalva();
}

}  // namespace cadastros
