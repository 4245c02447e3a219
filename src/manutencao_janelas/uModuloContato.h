#pragma once
// The contact options: the maker's contact form for this program, shown inside the window;
// the form is filled in the user's browser, through the link.

#include <QString>

#include "JanelaPagina.h"

class TformModuloContato : public JanelaPagina {
    Q_OBJECT
public:
    explicit TformModuloContato(QWidget* parent = nullptr);

    QString endereco_html;  // the contact page's address (empty: no server configured)

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_mostrado = false;
};

void abrirModuloContato(QWidget* pai);
