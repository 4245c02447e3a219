#pragma once
// The help index: ajuda.html from the program folder (with its pictures) shown inside a
// resizable window. Links to other sites open in the user's browser.

#include <QDialog>
#include <QString>

class VisaoPagina;

class TformModuloAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloAjuda(QWidget* parent = nullptr);

    VisaoPagina* NavegaAjuda = nullptr;
    // The help file shown (where the program keeps the files it ships).
    static QString arquivoAjuda();

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_mostrado = false;
};

void abrirModuloAjuda(QWidget* pai);
