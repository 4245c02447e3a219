#pragma once
// The documents generator: prints payment documents for any payer from its own data file
// (booklets, promissory notes, trade bills, receipts) and offers the change calculator. It
// writes nothing to the salon's database.

#include <QDialog>

class QPushButton;

class TformProgramaGerador : public QDialog {
    Q_OBJECT
public:
    explicit TformProgramaGerador(QWidget* parent = nullptr);
    ~TformProgramaGerador() override;

    // Whether the generator's data file could be opened (the document buttons need it).
    bool dadosAbertos() const { return m_dadosAbertos; }

    QPushButton* bntGerarCarne;
    QPushButton* bntGerarRecibo;
    QPushButton* bntCalcularTroco;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_dadosAbertos = false;
    bool m_mostrado = false;
};

void abrirProgramaGerador(QWidget* pai);
