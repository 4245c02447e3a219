#pragma once
// Brazilian taxpayer numbers: the CPF (11 digits, a person) and the CNPJ (14 digits, a
// company). Their check-digit tests, their display forms, and the behaviour every CPF/CNPJ
// input box shares when the user enters and leaves it.

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;

namespace funcaoCNPJCPF {

// True when the text has exactly 11 characters, the first nine are the digits "0" to "9"
// and the last two are the two check digits (a check digit that computes to 10 or 11 is 0).
// Numbers made of one repeated digit pass.
bool validarCPF(const QString& texto);
// The same for 14 characters, twelve digits and two check digits.
bool validarCNPJ(const QString& texto);

// "999.999.999-99" of an 11-character text; any other text is returned unchanged.
QString formatarCPF(const QString& texto);
// "99.999.999/9999-99" of a 14-character text; any other text is returned unchanged.
QString formatarCNPJ(const QString& texto);
// How a stored number is shown: 11 digits as a CPF, 14 digits as a CNPJ; anything else
// (another length, a number stored with its punctuation, letters) exactly as stored.
QString formatarDocumento(const QString& texto);

// What leaving a box with this text gives (no widgets involved).
struct Verificacao {
    enum class Resultado { Vazio, CPF, CNPJ, CPFInvalido, CNPJInvalido, TamanhoErrado };
    Resultado resultado = Resultado::Vazio;
    QString texto;     // the display form when valid, else the text as given
    QString rotulo;    // "CPF" or "CNPJ" when valid, else empty
    QString mensagem;  // the warning to show, empty when there is none
    bool aceito() const { return mensagem.isEmpty(); }
};
Verificacao verificar(const QString& texto);

extern const QString MENSAGEM_CPF_INVALIDO;
extern const QString MENSAGEM_CNPJ_INVALIDO;
extern const QString MENSAGEM_TAMANHO;

// The members of the family of CPF/CNPJ boxes.
enum class Variante {
    // Client and supplier registers: entering reduces the text to its digits; leaving tests
    // and formats it.
    Cadastro,
    // Company data: leaving tests and formats; entering changes nothing.
    Empresa,
    // Receipt and booklet: the text is reduced to its digits before the test of leaving.
    Documento,
    // Employee register: CPF only, typed through the mask "999.999.999-99" (set when the
    // box has none). Leaving tests exactly 11 digits; a valid number is left as it is and
    // any other length, the empty text included, is accepted silently.
    SomenteCPF,
};

// Attaches the shared behaviour to a box; lives as long as the box (its child).
class CaixaCNPJCPF : public QObject {
    Q_OBJECT
public:
    CaixaCNPJCPF(QLineEdit* caixa, QLabel* rotulo, Variante variante);

    // Leaving the box (also run by the client register when it opens): tests the text,
    // formats it and sets the kind label when valid; otherwise shows the warning (caption
    // "Mensagem"), gives the focus back to the box (selecting its whole text after the
    // length message) and returns false.
    bool sair();
    // Entering the box: in the Cadastro variant its text becomes its digits.
    void entrar();

    // Shows a stored value. In the SomenteCPF variant an empty value or one of 11 digits goes
    // through the mask; any other value (an older record, a CNPJ typed elsewhere) is shown as
    // it is, without the mask, which would cut it.
    void mostrarValor(const QString& valor);
    // The value to store: the value shown by mostrarValor while the user has not edited the
    // box; otherwise the digits of what the box holds (SomenteCPF) or its text.
    QString valorParaGravar() const;

    QLineEdit* caixa() const;

signals:
    // After every leave: whether the number was accepted.
    void verificado(bool aceito);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QLineEdit> m_caixa;
    QPointer<QLabel> m_rotulo;
    Variante m_variante;
    QString m_valorMostrado;
    bool m_avisando = false;
    bool m_repassando = false;
};

// Convenience: creates the behaviour for the box (owned by the box) and returns it.
CaixaCNPJCPF* instalarCaixaCNPJCPF(QLineEdit* caixa, QLabel* rotulo, Variante variante);

}  // namespace funcaoCNPJCPF
