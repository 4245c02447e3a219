#pragma once
// The main window: the frame every other window opens over, the start-up chain and the
// invisible trace log.

#include <QMainWindow>
#include <QTimer>

class QFrame;
class QLabel;
class QPlainTextEdit;

class TformInicial : public QMainWindow {
    Q_OBJECT
public:
    explicit TformInicial(QWidget* parent = nullptr);
    ~TformInicial() override;

    // The start-up chain, run once by TimerComeca after the window is first shown.
    void TimerComecaTimer();
    // Status bar panels and the caption, before and after the company is known.
    void atualizarBarraStatus();

    // Notices panel and button bar follow their settings.
    void atualizarAvisos();
    void aplicarMenuBotoes();

    QTimer* TimerComeca;
    QTimer* TimerRelogio;
    QPlainTextEdit* log;
    QLabel* painelStatus[4];
    QWidget* formPrincipal_MENU_BOTOES;
    QFrame* panelAvisos;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void TimerRelogioTimer();
    bool m_mostrado = false;
};

extern TformInicial* formInicial;
