/*
 * Tests and formats CPF and CNPJ numbers and attaches their enter and leave behaviour to line
 * edits. validar() recomputes both check digits from two weight lists. verificar() picks CPF or
 * CNPJ by length and returns either the display form or the warning. CaixaCNPJCPF filters the
 * box's focus events, running entrar() on focus in and sair() on focus out; sair() relies on
 * verificar() except in the SomenteCPF variant. mostrarValor() and valorParaGravar() hand back the
 * stored value unchanged until the user edits the box.
 */
#include "funcaoCNPJCPF.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>

#include "MessageBoxes.h"
#include "funcaoSoNumeros.h"

namespace funcaoCNPJCPF {

const QString MENSAGEM_CPF_INVALIDO = QStringLiteral("CPF inválido. Favor verificar...");
const QString MENSAGEM_CNPJ_INVALIDO = QStringLiteral("CNPJ inválido. Favor verificar...");
const QString MENSAGEM_TAMANHO = QStringLiteral(
    "Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\r"
    "Preencha todos os digitos usando apenas números ou deixe em branco!");

namespace {

// Only ASCII '0' to '9' count, so digits of other scripts are refused.
bool digito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// 11 − (sum mod 11), with 10 and 11 becoming 0.
int digitoVerificador(int soma) {
    // Example: a sum of 295 leaves 295 % 11 = 9, giving 11 − 9 = 2. A remainder of 0 or 1 gives 11
    // or 10, and thus 0.
    const int c = 11 - soma % 11;
    return c >= 10 ? 0 : c;
}

// Tests a number whose first n characters are digits and whose last two are the check
// digits, computed with the two weight lists.
template <size_t N>
bool validar(const QString& texto, const std::array<int, N>& pesos1,
             const std::array<int, N + 1>& pesos2) {
    // The length is checked first, which keeps the indexing below in range; N + 2 is 11 for a CPF
    // and 14 for a CNPJ.
    if (texto.size() != qsizetype(N) + 2) return false;
    // There is room for the N digits plus the first check digit, because the second weight list
    // weighs that digit too.
    std::array<int, N + 1> d{};
    for (size_t i = 0; i < N; ++i) {
        if (!digito(texto[i])) return false;
        d[i] = texto[i].unicode() - u'0';
    }
    int soma = 0;
    for (size_t i = 0; i < N; ++i) soma += pesos1[i] * d[i];
    // The first check digit is computed, not read from the text, and it feeds the second sum. For
    // the digits 529982247 the first sum is 295, which gives 2.
    d[N] = digitoVerificador(soma);
    soma = 0;
    for (size_t i = 0; i <= N; ++i) soma += pesos2[i] * d[i];
    const int c2 = digitoVerificador(soma);
    // Both computed digits are rendered as text and compared with the last two characters, so a
    // non-digit there simply fails.
    return texto.right(2) == QString::number(d[N]) + QString::number(c2);
}

}  // namespace

bool validarCPF(const QString& texto) {
    return validar<9>(texto, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool validarCNPJ(const QString& texto) {
    // The CNPJ weights run down from 5 and wrap round to 9; the second list starts one higher, at
    // 6.
    return validar<12>(texto, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                       {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

QString formatarCPF(const QString& t) {
    if (t.size() != 11) return t;
    return t.mid(0, 3) + QLatin1Char('.') + t.mid(3, 3) + QLatin1Char('.') + t.mid(6, 3) +
           QLatin1Char('-') + t.mid(9, 2);
}

QString formatarCNPJ(const QString& t) {
    if (t.size() != 14) return t;
    return t.mid(0, 2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') + t.mid(5, 3) +
           QLatin1Char('/') + t.mid(8, 4) + QLatin1Char('-') + t.mid(12, 2);
}

QString formatarDocumento(const QString& t) {
    // Text holding any non-digit, punctuation included, is left alone, so an already formatted
    // number is not punctuated again. Empty text also comes back as it is.
    if (!std::all_of(t.begin(), t.end(), digito)) return t;
    if (t.size() == 11) return formatarCPF(t);
    if (t.size() == 14) return formatarCNPJ(t);
    return t;
}

Verificacao verificar(const QString& texto) {
    using R = Verificacao::Resultado;
    Verificacao v;
    v.texto = texto;
    // Empty text stays Vazio with no message, so aceito() is true and a blank box is accepted.
    if (texto.isEmpty()) return v;
    // Only the length chooses the kind; validar() checks the characters themselves.
    if (texto.size() == 14) {
        if (validarCNPJ(texto)) {
            v.resultado = R::CNPJ;
            v.texto = formatarCNPJ(texto);
            v.rotulo = QStringLiteral("CNPJ");
        } else {
            v.resultado = R::CNPJInvalido;
            v.mensagem = MENSAGEM_CNPJ_INVALIDO;
        }
    } else if (texto.size() == 11) {
        if (validarCPF(texto)) {
            v.resultado = R::CPF;
            v.texto = formatarCPF(texto);
            v.rotulo = QStringLiteral("CPF");
        } else {
            v.resultado = R::CPFInvalido;
            v.mensagem = MENSAGEM_CPF_INVALIDO;
        }
    } else {
        // Any other length, including a number typed with its punctuation, gets the length
        // message.
        v.resultado = R::TamanhoErrado;
        v.mensagem = MENSAGEM_TAMANHO;
    }
    return v;
}

QLineEdit* CaixaCNPJCPF::caixa() const { return m_caixa; }

// The object is parented to the box, so it is deleted with the box. A mask set elsewhere is kept,
// because one is added only when the box has none.
CaixaCNPJCPF::CaixaCNPJCPF(QLineEdit* caixa, QLabel* rotulo, Variante variante)
    : QObject(caixa), m_caixa(caixa), m_rotulo(rotulo), m_variante(variante) {
    if (variante == Variante::SomenteCPF && caixa->inputMask().isEmpty())
        caixa->setInputMask(QStringLiteral("999.999.999-99;_"));
    caixa->installEventFilter(this);
}

bool CaixaCNPJCPF::sair() {
    // The QPointer becomes null once the box is destroyed; leaving then counts as accepted.
    if (!m_caixa) return true;
    Verificacao v;
    // SomenteCPF skips verificar(): only exactly 11 digits are tested, and a valid number keeps
    // its masked text. Otherwise v stays Vazio, so any other length passes.
    if (m_variante == Variante::SomenteCPF) {
        const QString digitos = funcaoSoNumeros(m_caixa->text());
        if (digitos.size() == 11 && !validarCPF(digitos)) {
            v.resultado = Verificacao::Resultado::CPFInvalido;
            v.mensagem = MENSAGEM_CPF_INVALIDO;
        }
    } else {
        if (m_variante == Variante::Documento) {
            const QString digitos = funcaoSoNumeros(m_caixa->text());
            // Punctuation is stripped first, so a number pasted with dots and a dash reaches
            // verificar() as 11 or 14 digits.
            if (digitos != m_caixa->text()) m_caixa->setText(digitos);
        }
        v = verificar(m_caixa->text());
        if (v.resultado == Verificacao::Resultado::CPF ||
            v.resultado == Verificacao::Resultado::CNPJ) {
            m_caixa->setText(v.texto);
            if (m_rotulo) m_rotulo->setText(v.rotulo);
        }
    }
    if (!v.aceito()) {
        // While the modal warning is up, m_avisando makes the filter ignore the focus changes it
        // causes.
        m_avisando = true;
        plataforma::mensagens().warning(QStringLiteral("Mensagem"), v.mensagem);
        m_avisando = false;
        // The box can be destroyed while the message box runs, so the QPointer is tested again.
        if (m_caixa) {
            m_caixa->setFocus(Qt::OtherFocusReason);
            if (v.resultado == Verificacao::Resultado::TamanhoErrado) m_caixa->selectAll();
        }
    }
    emit verificado(v.aceito());
    return v.aceito();
}

void CaixaCNPJCPF::mostrarValor(const QString& valor) {
    if (!m_caixa) return;
    // Remembered so that valorParaGravar() can return it untouched while the box is unedited.
    m_valorMostrado = valor;
    if (m_variante == Variante::SomenteCPF) {
        const bool cabeNaMascara =
            valor.isEmpty() || (valor.size() == 11 && funcaoSoNumeros(valor) == valor);
        // An empty mask removes the mask, so values that do not fit it are shown whole.
        const QString mascara = cabeNaMascara ? QStringLiteral("999.999.999-99;_") : QString();
        if (m_caixa->inputMask() != mascara) m_caixa->setInputMask(mascara);
    }
    m_caixa->setText(valor);
    m_caixa->setModified(false);
}

QString CaixaCNPJCPF::valorParaGravar() const {
    if (!m_caixa) return m_valorMostrado;
    // An unedited box returns the value exactly as stored, however the mask or formatting displays
    // it.
    if (!m_caixa->isModified()) return m_valorMostrado;
    // Edited SomenteCPF text keeps only its digits, dropping the mask's dots, dash and blanks.
    if (m_variante == Variante::SomenteCPF) return funcaoSoNumeros(m_caixa->text());
    return m_caixa->text();
}

void CaixaCNPJCPF::entrar() {
    // Only Cadastro strips the text on entry; the other variants leave it as shown.
    if (!m_caixa || m_variante != Variante::Cadastro) return;
    const QString digitos = funcaoSoNumeros(m_caixa->text());
    if (digitos != m_caixa->text()) m_caixa->setText(digitos);
}

bool CaixaCNPJCPF::eventFilter(QObject* objeto, QEvent* evento) {
    // Other objects, events arriving during a warning or during the resend below, and non-focus
    // events all pass straight through. This keeps sair() from running twice or re-entering
    // itself.
    if (objeto != m_caixa || m_avisando || m_repassando ||
        (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut))
        return QObject::eventFilter(objeto, evento);
    // A box being destroyed loses the focus too; it is no longer a line edit by then.
    if (!qobject_cast<QLineEdit*>(objeto)) return QObject::eventFilter(objeto, evento);
    // Only a move of the focus between the window's controls counts as entering or leaving:
    // not another window (a message box) taking it, nor a popup menu.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return QObject::eventFilter(objeto, evento);
    // Returning false lets the box handle its focus-in normally after entrar() has changed the
    // text.
    if (evento->type() == QEvent::FocusIn) {
        entrar();
        return false;
    }
    // The box finishes losing the focus first, so that giving it back afterwards leaves it
    // in a consistent state (caret shown, text selected).
    m_repassando = true;
    // m_repassando lets this resent event through the filter untouched, so the box gets it exactly
    // once.
    QCoreApplication::sendEvent(m_caixa, evento);
    m_repassando = false;
    sair();
    // True swallows the original event, since the resend has already delivered it.
    return true;
}

CaixaCNPJCPF* instalarCaixaCNPJCPF(QLineEdit* caixa, QLabel* rotulo, Variante variante) {
    // The object is a child of the box, so the caller need not delete it.
    return new CaixaCNPJCPF(caixa, rotulo, variante);
}

}  // namespace funcaoCNPJCPF
