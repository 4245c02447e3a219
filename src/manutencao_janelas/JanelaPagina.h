#pragma once
// What the help menu's page windows share: a light HTML view, the link label that opens the
// page in the user's browser, and the loading of a server page without blocking.

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

#include "PaginasWeb.h"

class QLabel;

// Opens an address in the user's browser or mail program; tests replace it.
std::function<bool(const QUrl&)>& abrirNoNavegador();

// The HTML view: a server page never makes it read local files (its pictures stay out);
// a local page (the help) loads its pictures from beside it.
class VisaoPagina : public QTextBrowser {
    Q_OBJECT
public:
    explicit VisaoPagina(QWidget* pai = nullptr);
    void setLocal(bool local) { m_local = local; }
    QVariant loadResource(int tipo, const QUrl& nome) override;

private:
    bool m_local = false;
};

class JanelaPagina : public QDialog {
    Q_OBJECT
public:
    // nomeVisao: the view's objectName; textoLink empty: no link label.
    JanelaPagina(const QString& nomeVisao, const QString& textoLink, QWidget* pai);
    ~JanelaPagina() override;

    VisaoPagina* visao() const { return m_visao; }
    QLabel* lb_link = nullptr;
    bool carregando() const { return m_carregador.carregando(); }
    // The address the link label opens (empty: the link is disabled).
    QUrl enderecoDoLink() const { return m_link; }

signals:
    // The view shows its final content (the page, or the page that replaces it).
    void paginaMostrada();

protected:
    // Shows the server page at endereco; an empty address shows semEndereco. oQue names the
    // page in the failure pages ("a página de atualizações"); alternativa is added to them.
    void mostrarPagina(const QUrl& endereco, const QString& semEndereco, const QString& oQue,
                       const QString& alternativa);
    void mostrarHtml(const QString& html);

private:
    void linkAtivado();
    void ancoraClicada(const QUrl& url);

    VisaoPagina* m_visao = nullptr;
    paginas::CarregadorPagina m_carregador;
    QUrl m_link;
    QUrl m_base;
    QString m_oQue, m_alternativa, m_textoLink;
};
