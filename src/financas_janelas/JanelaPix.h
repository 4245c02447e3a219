#pragma once
// A PIX code on the screen, for the client to scan with a phone at arm's length: the QR drawn
// with whole pixels per module (never a scaled picture), the "copia e cola" text and a button
// that copies it. Used by the attendance's payments (the "Mostrar PIX" window) and by the
// receipt of a receivable (a panel beside the amounts).

#include <QDialog>
#include <QString>
#include <optional>

#include "BrCode.h"
#include "Qr.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The QR of one code: the modules and their quiet zone in the largest square that fits, each
// module a whole number of pixels (at least kPixelsMinimos once the window has its size).
class QrPix : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPixelsMinimos = 6;
    static constexpr int kPixelsPreferidos = 8;
    explicit QrPix(QWidget* parent = nullptr);
    void definir(const pix::ModulosQr& modulos);
    const pix::ModulosQr& modulos() const { return m_modulos; }
    // Pixels per module as drawn now.
    int pixelsPorModulo() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    pix::ModulosQr m_modulos;
};

// The QR, the "copia e cola" text and "Copiar". Shows one charge's code, or a line saying why
// there is none.
class PainelPix : public QWidget {
    Q_OBJECT
public:
    explicit PainelPix(QWidget* parent = nullptr);
    // Shows the code of the charge; false (with the reason shown in place of the code) when it
    // cannot be written.
    bool mostrar(const pix::DadosPix& dados, const pix::Cobranca& cobranca);
    // No code: the reason in its place.
    void semCodigo(const QString& motivo);
    // The code shown and what it charges; empty when none is shown.
    QString payload() const { return m_payload; }
    std::optional<Dinheiro> valorMostrado() const { return m_valor; }
    QString identificadorMostrado() const { return m_identificador; }
    // Why no code is shown (empty while one is).
    QString motivo() const;

    QrPix* qr = nullptr;
    QPlainTextEdit* copiaECola = nullptr;
    QPushButton* bntCopiar = nullptr;

private:
    QLabel* m_motivo = nullptr;
    QLabel* m_copiado = nullptr;
    QString m_payload, m_identificador;
    std::optional<Dinheiro> m_valor;
};

// The "Mostrar PIX" window: the amount in large type, the identifier and the panel.
class TformMostrarPix : public QDialog {
    Q_OBJECT
public:
    TformMostrarPix(const pix::DadosPix& dados, const pix::Cobranca& cobranca, QWidget* parent = nullptr);
    bool valido() const { return m_valido; }
    PainelPix* painel = nullptr;
    QPushButton* bntFechar = nullptr;

private:
    bool m_valido = false;
};

// Shows the window for the charge (modal) over `pai`; false, after saying why, when the code
// cannot be written (an invalid amount, a key stored wrong).
bool mostrarPix(QWidget* pai, const pix::DadosPix& dados, const pix::Cobranca& cobranca);
