#pragma once
// The main window: the menu of every function, the button bar, the notices panel, the
// status bar and clock, the start-up chain and the invisible trace log.

#include <QDate>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class TformInicial;
}

class TformInicial : public QMainWindow {
    Q_OBJECT
public:
    explicit TformInicial(QWidget* parent = nullptr);
    ~TformInicial() override;

    // The start-up chain, run once by TimerComeca after the window is first shown.
    void TimerComecaTimer();
    // Refreshes, run again when what they show changed.
    void atualizarBarraStatus();  // status bar and caption
    void atualizarAvisos(const QDate& hoje);  // notices panel, counted for that day
    void atualizarAvisos();
    void aplicarMenuBotoes();     // button bar
    void carregarImagemDeFundo(); // logo.jpg, read again

    QTimer* TimerComeca;
    QTimer* TimerRelogio;
    QLabel* painelStatus[4];
    std::unique_ptr<Ui::TformInicial> ui;

    // What closing does before the window goes (the backup question); never cancels it.
    static void definirAoFechar(std::function<void(QWidget*)> aoFechar);
    // Runs once the start-up chain has logged the user in (checks that warn at start-up).
    static void definirAoIniciar(std::function<void(QWidget*)> aoIniciar);
    // Runs at the start of the start-up chain, before the database is opened (a closing
    // backup still running is waited for).
    static void definirAntesDeConectar(std::function<void(QWidget*)> antes);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void TimerRelogioTimer();
    void ligarMenus();
    void habilitarItens();
    void abrirMenuPrincipal();  // F10
    void abrirCalculadora();
    bool m_mostrado = false;
    bool m_fechando = false;
};

extern TformInicial* formInicial;

// Widens a status-bar panel to its text: the text's width in the bar's font, twice the
// bar's border between panels and 20 pixels. The last panel keeps its width.
void funcaoAjustaStatusBar(QLabel* painel, bool ultimo);

