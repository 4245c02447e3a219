#pragma once
// The company data window: edits the one EMPRESA row (created by its first save) with the
// salon's names, taxpayer number, contacts, address, the slogan printed on documents and
// the logo, and on its "PIX" page the salon's PIX key and the receiver's name and city.

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <functional>

namespace plataforma {
class ConflitoDeGravacao;
}

class QComboBox;
class QLabel;
class QTabWidget;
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
    QTabWidget* abas = nullptr;
    // The "PIX" page: the key, the kind recognised as it is typed, the receiver's name and
    // city (shown as the codes carry them), and a free-amount code made of them.
    QWidget* paginaPix = nullptr;
    QLineEdit* ed_pix_chave = nullptr;
    QLabel* lb_pix_tipo = nullptr;
    QLineEdit* ed_pix_nome = nullptr;
    QLineEdit* ed_pix_cidade = nullptr;
    QLabel* qr_pix = nullptr;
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
    void montarPaginaPix();
    // The kind of the key as typed and the preview code, again after every change.
    void atualizarPix();
    // The key as it will be stored: normalised when valid, as typed otherwise.
    QString chavePixDigitada() const;
    // Refuses a bad key or a key without a receiver (message, focus on the box) and, when the
    // key changes, asks for the password of an employee with full access. False stops the save.
    bool conferirPix(const QVariantMap& valores);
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
    QString m_chavePixLida;  // the key as stored when the window read the row
    bool m_mostrado = false;
};

// Opens the window modally over pai and frees it.
void abrirModuloEmpresa(QWidget* pai);

