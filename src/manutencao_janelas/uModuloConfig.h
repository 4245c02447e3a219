#pragma once
// The general settings window: the shared defaults of the search, register and list windows
// and the main window's two display switches (CONFIGURACOES, stored on confirm), this
// workstation's options (config-local.ini, stored at once: sounds, the closing backup
// question, automatic login) and the main window's background picture.

#include <QDialog>
#include <QMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QSpinBox;

class TformModuloConfig : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloConfig(QWidget* parent = nullptr);
    ~TformModuloConfig() override;

    // Stores the settings; true when every one was stored (the window then closes).
    bool bntOKClick();
    // Closes at once, dropping what was typed.
    void bntCancelarClick();
    // Esc and the close box: when a setting was changed and not confirmed, asks first.
    void reject() override;
    // Whether a setting stored on confirm differs from what the window read.
    bool alterado() const;
    void bntTrocarImagemClick();
    // Replaces the background picture by that file; false (with a message) when refused.
    bool trocarImagem(const QString& arquivo);

    // The box of a text setting, by the setting's name (an editable list or a text box).
    QWidget* campo(const QString& chave) const { return m_campos.value(chave); }
    QString textoDoCampo(const QString& chave) const;

    QTabWidget* paginas = nullptr;
    QCheckBox* formPrincipal_MENU_BOTOES = nullptr;
    QCheckBox* formPrincipal_AVISOS = nullptr;
    QComboBox* ComissaoSobre = nullptr;  // what the services' commission is worked out on
    // Messages to clients: the week days the salon does not open ("DOMINGO, SEGUNDA") and the
    // days a receivable is overdue before its reminder.
    QLineEdit* ed_dias_sem_expediente = nullptr;
    QSpinBox* ed_dias_atraso_lembrete = nullptr;
    QCheckBox* ChecaSomBemVindo = nullptr;
    QCheckBox* ChecaSomConexao = nullptr;
    QCheckBox* ChecaPeguntarBackup = nullptr;
    QCheckBox* ChecaAutoLogin = nullptr;
    QComboBox* ed_funcionario_nome = nullptr;
    QLineEdit* ed_funcionario_senha = nullptr;
    // "Profissionais da agenda": the columns of the team's book, in order (empty: every
    // active employee, by name).
    QListWidget* lista_profissionais_agenda = nullptr;
    QComboBox* ed_profissional_agenda = nullptr;  // the employee to add
    QPushButton *bntIncluirProfissional = nullptr, *bntRemoverProfissional = nullptr;
    QPushButton *bntSubirProfissional = nullptr, *bntDescerProfissional = nullptr;
    // The codes of the list as stored ("3;1;7").
    QString profissionaisDaAgendaTexto() const;
    void incluirProfissional();
    void removerProfissional();
    void moverProfissional(int passo);
    QLabel* ImagemFundoWeb = nullptr;
    QLabel* formClientesCadastro_GRUPO_TEXTO = nullptr;
    QPushButton* bntTrocarImagem = nullptr;
    QPushButton* bntOK = nullptr;
    QPushButton* bntCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* paginaPrincipal();
    QWidget* paginaPesquisas();
    QWidget* paginaCadastros();
    QComboBox* novaLista(const QString& chave, const QString& rotulo, const QStringList& valores);
    QLineEdit* novoTexto(const QString& chave, const QString& rotulo);
    void ler();
    void mostrarImagem();
    // Writes one key of config-local.ini; a failure is said once and retried on confirm.
    bool gravarIni(const QString& secao, const QString& chave, const QString& valor);
    void ChecaAutoLoginClick(bool marcado);

    QMap<QString, QWidget*> m_campos;
    QMap<QString, QString> m_rotulos;           // setting -> what the user calls it
    QMap<QString, QString> m_iniPendente;       // "secao/chave" -> value not yet written
    QString m_comissaoSobreLida;                 // the stored value of "Comissão sobre"
    QMap<QString, QString> m_lidos;             // setting -> value as read, to tell a change
    bool m_descartar = false;
    bool m_carregando = false;
    bool m_avisouIni = false;
    bool m_mostrado = false;
};

// Opens the window modally over pai and frees it.
void abrirModuloConfig(QWidget* pai);

// Runs when the background picture was replaced (the main window shows the new one).
std::function<void()>& aoTrocarImagemDeFundo();
