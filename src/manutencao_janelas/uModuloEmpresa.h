#pragma once
// The company data window: edits the one EMPRESA row (created by its first save) with the
// salon's names, taxpayer number, contacts, address, the slogan printed on documents and
// the logo.

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <functional>

namespace plataforma {
class ConflitoDeGravacao;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace funcaoCNPJCPF {
class CaixaCNPJCPF;
}

class TformModuloEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloEmpresa(QWidget* parent = nullptr);
    ~TformModuloEmpresa() override;

    // Stores the row; true when it was written (the window then closes).
    bool bntSalvarCadastroClick();
    void bntCancelarEdicaoClick();
    // Stores a picture file as the logo (not yet written to the database: the save does).
    // False with a message when the file is not a picture.
    bool carregarLogo(const QString& arquivo);
    void fotoClick();

    // The box bound to a column, by the column's name.
    QLineEdit* campo(const QString& coluna) const { return m_campos.value(coluna); }
    QComboBox* ed_estado = nullptr;
    QLabel* lb_doc_fin = nullptr;
    QLabel* foto = nullptr;
    QPushButton* bntSalvarCadastro = nullptr;
    QPushButton* bntCancelarEdicao = nullptr;
    bool fechar = false;
    QByteArray imagem() const { return m_imagem; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ler();
    QVariantMap valoresDosCampos() const;
    // The first required column left empty: its box gets the focus and a message is shown.
    bool faltaObrigatorio(const QVariantMap& valores);
    // A save refused because another workstation changed a field meanwhile: says which, and
    // reads the row again when the user asks.
    void conflito(const plataforma::ConflitoDeGravacao& c);

    QMap<QString, QLineEdit*> m_campos;
    QVariantMap m_lidos;         // the boxes as read: a save writes what changed since...
    QVariantMap m_lidosNoBanco;  // ...on the condition that the row still holds these
    funcaoCNPJCPF::CaixaCNPJCPF* m_docFin = nullptr;
    QByteArray m_imagem;
    bool m_mostrado = false;
};

// Opens the window modally over pai and frees it.
void abrirModuloEmpresa(QWidget* pai);

