#pragma once
// The update check: the maker's page for this program, its version and its build date,
// shown inside the window; the link opens the same address in the user's browser.

#include <QDateTime>
#include <QString>
#include <functional>

#include "JanelaPagina.h"

class TformModuloAtualizoes : public JanelaPagina {
    Q_OBJECT
public:
    explicit TformModuloAtualizoes(QWidget* parent = nullptr);

    QString data_antiga;      // the build date, set by whoever opens the window
    QString url_atualizacao;  // the address asked for (empty: no server configured)

    // The clock the token is made from; tests fix it.
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_mostrado = false;
};

void abrirModuloAtualizacoes(QWidget* pai);
