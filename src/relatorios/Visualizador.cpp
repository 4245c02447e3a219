/*
 * Shows a prepared Relatorio in a modal preview dialog and drives its printing, PDF saving and CSV
 * export. mostrarRelatorio prepares the report from a template and record sets, then opens
 * TformVisualizarRelatorio. The dialog paginates a first step at once and the rest in steps of 40
 * pages from zero-delay timers. VistaPagina paints the current page from a small
 * most-recently-used cache of page images, emptied when the zoom changes or pagination ends.
 * Printing and export first finish pagination under a progress dialog, then draw on the window's
 * thread, pumping events between pages so "Cancelar" is heard.
 */
#include "Visualizador.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "MessageBoxes.h"
#include "Modelo.h"
#include "Plataforma.h"

namespace relatorios {

namespace {

const QString kLegenda = QStringLiteral("Mensagem");
// At most six rendered page images stay in the cache; the one viewed least recently is removed
// first.
constexpr int kPaginasNaMemoria = 6;

// A function-local static, created on first use. By default it runs a print dialog and returns
// true only when the dialog is accepted.
EscolhaImpressora& escolhaImpressora() {
    static EscolhaImpressora e = [](QPrinter& impressora, QWidget* pai) {
        QPrintDialog dialogo(&impressora, pai);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        return dialogo.exec() == QDialog::Accepted;
    };
    return e;
}

void erro(const QString& texto) { plataforma::mensagens().show(plataforma::MessageBoxes::Kind::Error, kLegenda, texto); }

}  // namespace

// Replaces the chooser for every later print in the process.
void definirEscolhaDeImpressora(EscolhaImpressora escolher) { escolhaImpressora() = std::move(escolher); }

// The page being shown, painted from the preview's cache.
class VistaPagina : public QWidget {
public:
    // Created without a parent; the scroll area takes ownership in setWidget.
    explicit VistaPagina(TformVisualizarRelatorio* v) : QWidget(nullptr), m_v(v) {
        setObjectName(QStringLiteral("VistaPagina"));
    }
    // The widget is the page size times the zoom, plus 40 pixels for the 20-pixel margin painted
    // on each side. Example: a page 2100 units wide at scale 0.378 gives 794 + 40 = 834 pixels.
    void ajustar() {
        const QSizeF s = m_v->relatorio().tamanhoPagina() * m_v->escala();
        setFixedSize(s.toSize() + QSize(40, 40));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // Until a page is ready only the grey background is painted. The darker rectangle, offset
        // 4 pixels under the page, forms its shadow.
        if (m_v->relatorio().paginasProntas() == 0) return;
        const QImage im = m_v->imagem(m_v->paginaAtual());
        p.fillRect(QRect(QPoint(24, 24), im.size()), QColor(60, 60, 60));
        p.drawImage(QPoint(20, 20), im);
    }

private:
    // The preview that owns this widget through its scroll area. It supplies the report, the zoom,
    // the current page and the cached images.
    TformVisualizarRelatorio* m_v;
};

// Takes ownership of the report. Toolbar widgets appear left to right in the order they are added
// below.
TformVisualizarRelatorio::TformVisualizarRelatorio(std::unique_ptr<Relatorio> relatorio, QWidget* parent)
    : QDialog(parent), m_relatorio(std::move(relatorio)) {
    setObjectName(QStringLiteral("formVisualizarRelatorio"));
    setWindowTitle(QStringLiteral("Visualizar Impressão - ") + m_relatorio->titulo());
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* barra = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(false);
        barra->addWidget(b);
        return b;
    };
    bntPrimeira = botao("bntPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página (Home)"));
    bntAnterior = botao("bntAnterior", QStringLiteral("<"), QStringLiteral("Página anterior (Page Up)"));
    lb_pagina = new QLabel(this);
    lb_pagina->setObjectName(QStringLiteral("lb_pagina"));
    // Wide enough for five-digit counts, so the bar does not shift as the count grows.
    lb_pagina->setMinimumWidth(lb_pagina->fontMetrics().horizontalAdvance(QStringLiteral("Página 00000 de 00000")) + 8);
    lb_pagina->setAlignment(Qt::AlignCenter);
    barra->addWidget(lb_pagina);
    bntProxima = botao("bntProxima", QStringLiteral(">"), QStringLiteral("Próxima página (Page Down)"));
    bntUltima = botao("bntUltima", QStringLiteral(">|"), QStringLiteral("Última página (End)"));
    barra->addSpacing(12);
    ComboZoom = new QComboBox(this);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    // Items 0 and 1 are fitted sizes. escala parses every later item from its text, so each must
    // end in "%".
    ComboZoom->addItems({QStringLiteral("Largura da página"), QStringLiteral("Página inteira"), QStringLiteral("50%"),
                         QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    barra->addWidget(ComboZoom);
    barra->addStretch();
    bntImprimir = botao("bntImprimir", QStringLiteral("&Imprimir..."), QStringLiteral("Imprimir numa impressora"));
    bntPdf = botao("bntPdf", QStringLiteral("&Salvar PDF..."), QStringLiteral("Salvar o relatório como PDF"));
    bntCsv = botao("bntCsv", QStringLiteral("&Exportar CSV..."),
                   QStringLiteral("Exportar as linhas para planilha (CSV, separado por ponto e vírgula)"));
    bntFechar = botao("bntFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar a visualização (Esc)"));

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("AreaPagina"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_vista = new VistaPagina(this);
    m_area->setWidget(m_vista);
    // The page follows the room it has ("Largura da página", "Página inteira").
    m_area->viewport()->installEventFilter(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(barra);
    l->addWidget(m_area, 1);

    // The buttons do not check bounds because irPara clamps. "Last" means the last page counted so
    // far.
    connect(bntPrimeira, &QToolButton::clicked, this, [this] { irPara(0); });
    connect(bntAnterior, &QToolButton::clicked, this, [this] { irPara(m_pagina - 1); });
    connect(bntProxima, &QToolButton::clicked, this, [this] { irPara(m_pagina + 1); });
    connect(bntUltima, &QToolButton::clicked, this, [this] { irPara(m_relatorio->paginasProntas() - 1); });
    connect(bntImprimir, &QToolButton::clicked, this, &TformVisualizarRelatorio::bntImprimirClick);
    connect(bntPdf, &QToolButton::clicked, this, &TformVisualizarRelatorio::bntPdfClick);
    connect(bntCsv, &QToolButton::clicked, this, &TformVisualizarRelatorio::bntCsvClick);
    connect(bntFechar, &QToolButton::clicked, this, &QDialog::reject);
    // A zoom change only resizes and repaints; imagem notices the new scale and empties the cache.
    connect(ComboZoom, &QComboBox::currentIndexChanged, this, [this] { atualizar(); });
    // Stops any pending pagination step once the dialog is finishing.
    connect(this, &QDialog::finished, this, [this] { m_fechando = true; });

    resize(1000, 760);
    // The first page at once; the rest are counted while the user reads it.
    m_relatorio->paginar(0);
    atualizar();
    // The zero-delay timer fires only once an event loop runs, which happens in exec.
    QTimer::singleShot(0, this, &TformVisualizarRelatorio::continuarPaginacao);
    bntProxima->setFocus();
}

TformVisualizarRelatorio::~TformVisualizarRelatorio() = default;

// Each step paginates 40 more pages, then reschedules itself through the event loop so the window
// keeps answering. The report's error is shown once, when pagination is complete.
void TformVisualizarRelatorio::continuarPaginacao() {
    if (m_fechando || m_relatorio->paginacaoCompleta()) return;
    m_relatorio->paginar(40);
    // Pages drawn while the count was not known say "de …": drawn again with the count.
    if (m_relatorio->paginacaoCompleta()) {
        m_cache.clear();
        m_usoCache.clear();
    }
    atualizar();
    if (!m_relatorio->paginacaoCompleta()) QTimer::singleShot(0, this, &TformVisualizarRelatorio::continuarPaginacao);
    else if (!m_relatorio->erro().isEmpty()) erro(m_relatorio->erro());
}

// Returns pixels per page unit. The fitted modes use the viewport minus 60 pixels, never below
// 200. Example: a 1000-pixel viewport and a page 2100 wide under "Largura da página" give 940 /
// 2100 ≈ 0.448. For "150%", chopped(1) leaves 150, giving 1.5, times DPI over 254; at 96 DPI that
// is about 0.567.
double TformVisualizarRelatorio::escala() const {
    const QSizeF pag = m_relatorio->tamanhoPagina();
    const double largura = qMax(200, m_area->viewport()->width() - 60);
    const double altura = qMax(200, m_area->viewport()->height() - 60);
    switch (ComboZoom->currentIndex()) {
        case 0: return largura / pag.width();
        case 1: return qMin(largura / pag.width(), altura / pag.height());
        default: {
            const double pct = ComboZoom->currentText().chopped(1).toDouble() / 100.0;
            return pct * logicalDpiX() / 254.0;
        }
    }
}

// A change of scale empties the cache first, since images at another zoom cannot be reused. The
// page moves to the back of the use list even on a hit. After a new page is inserted, the oldest
// entries are evicted down to six. The image is rendered at devicePixelRatioF times the scale.
QImage TformVisualizarRelatorio::imagem(int pagina) {
    const double e = escala();
    if (!qFuzzyCompare(e, m_escalaCache)) {
        m_cache.clear();
        m_usoCache.clear();
        m_escalaCache = e;
    }
    m_usoCache.removeOne(pagina);
    m_usoCache.append(pagina);
    if (auto it = m_cache.constFind(pagina); it != m_cache.constEnd()) return *it;
    const QImage im = m_relatorio->imagemDaPagina(pagina, e * devicePixelRatioF());
    m_cache.insert(pagina, im);
    while (m_usoCache.size() > kPaginasNaMemoria) m_cache.remove(m_usoCache.takeFirst());
    return im;
}

// Until totalPaginas is positive the count shows "…", as in "Página 3 de …".
QString TformVisualizarRelatorio::textoPagina() const {
    const int total = m_relatorio->totalPaginas();
    return QStringLiteral("Página %1 de %2")
        .arg(m_pagina + 1)
        .arg(total > 0 ? QString::number(total) : QStringLiteral("…"));
}

// The forward buttons depend on the pages counted so far, so they become enabled as pagination
// advances.
void TformVisualizarRelatorio::atualizar() {
    lb_pagina->setText(textoPagina());
    const int prontas = m_relatorio->paginasProntas();
    bntPrimeira->setEnabled(m_pagina > 0);
    bntAnterior->setEnabled(m_pagina > 0);
    bntProxima->setEnabled(m_pagina + 1 < prontas);
    bntUltima->setEnabled(m_pagina + 1 < prontas);
    m_vista->ajustar();
}

void TformVisualizarRelatorio::irPara(int pagina) {
    // Clamped to the ready pages. With 5 ready, 7 becomes 4 and -1 becomes 0; with none ready, the
    // result is 0.
    const int p = qBound(0, pagina, qMax(0, m_relatorio->paginasProntas() - 1));
    if (p == m_pagina) return;
    m_pagina = p;
    // A new page starts scrolled to its top.
    m_area->verticalScrollBar()->setValue(0);
    atualizar();
}

void TformVisualizarRelatorio::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_PageDown: irPara(m_pagina + 1); return;
        case Qt::Key_PageUp: irPara(m_pagina - 1); return;
        case Qt::Key_Home: irPara(0); return;
        case Qt::Key_End: irPara(m_relatorio->paginasProntas() - 1); return;
        // Other keys, Esc included, go to QDialog, which rejects on Esc.
        default: QDialog::keyPressEvent(e);
    }
}

void TformVisualizarRelatorio::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    m_vista->ajustar();
}

bool TformVisualizarRelatorio::eventFilter(QObject* o, QEvent* e) {
    // Resizes of the viewport itself also refit the page, since the fitted zooms depend on the
    // viewport's size.
    if (o == m_area->viewport() && e->type() == QEvent::Resize) m_vista->ajustar();
    return QDialog::eventFilter(o, e);
}

// Loops on paginar(100) until it reports completion, under a progress dialog with no set range
// that appears only after 300 ms. Returns false on cancel, leaving pagination partial, or when the
// report has an error. The cache is emptied because pages drawn earlier may say "de …".
bool TformVisualizarRelatorio::completarComProgresso(const QString& texto) {
    if (m_relatorio->paginacaoCompleta()) return m_relatorio->erro().isEmpty();
    QProgressDialog prog(texto, QStringLiteral("&Cancelar"), 0, 0, this);
    prog.setWindowTitle(kLegenda);
    prog.setMinimumDuration(300);
    while (!m_relatorio->paginar(100)) {
        prog.setLabelText(texto + QStringLiteral("\n%1 páginas").arg(m_relatorio->paginasProntas()));
        QApplication::processEvents();
        if (prog.wasCanceled()) return false;
    }
    m_cache.clear();
    m_usoCache.clear();
    atualizar();
    if (!m_relatorio->erro().isEmpty()) {
        erro(m_relatorio->erro());
        return false;
    }
    return true;
}

// Suggests the report's title in the Documents folder, with "/" replaced by "-", or "relatorio"
// when the title is empty. Returns an empty string when cancelled, which callers take as no
// action.
QString TformVisualizarRelatorio::arquivoParaSalvar(const QString& filtro, const QString& sufixo) {
    QFileDialog dialogo(this, QStringLiteral("Salvar como"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(filtro);
    dialogo.setDefaultSuffix(sufixo);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    QString nome = m_relatorio->titulo().isEmpty() ? QStringLiteral("relatorio") : m_relatorio->titulo();
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    dialogo.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialogo.selectFile(nome + QLatin1Char('.') + sufixo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

// The range starts at the ready pages and is reset from the total the task reports. andamento
// returns false once "Cancelar" is pressed, and the task stops on that. A cancel shows no error; a
// failure shows the task's message.
bool TformVisualizarRelatorio::desenharComProgresso(const QString& texto,
                                                    const std::function<bool(const Relatorio::Progresso&, QString&)>& tarefa) {
    // The pages are drawn here, on the window's own thread (the database and the printer are
    // used from it); between pages the windows paint and "Cancelar" is heard.
    QProgressDialog prog(texto, QStringLiteral("&Cancelar"), 0, qMax(1, m_relatorio->paginasProntas()), this);
    prog.setObjectName(QStringLiteral("ProgressoImpressao"));
    prog.setWindowTitle(kLegenda);
    prog.setWindowModality(Qt::WindowModal);
    prog.setAutoClose(false);
    prog.setAutoReset(false);
    prog.setMinimumDuration(300);
    const auto andamento = [&](int feitas, int total) {
        if (total > 0) {
            prog.setMaximum(total);
            prog.setLabelText(texto + QStringLiteral("\nPágina %1 de %2").arg(feitas).arg(total));
            prog.setValue(feitas);
        }
        QApplication::processEvents();
        return !prog.wasCanceled();
    };
    QString falha;
    const bool ok = tarefa(andamento, falha);
    prog.close();
    if (!ok && !prog.wasCanceled()) erro(falha);
    return ok;
}

namespace {
// The focus goes back to the button that started a save or a print once its dialogs close.
struct VoltaFoco {
    // Captured when the struct is built. QPointer becomes null if the widget is deleted meanwhile,
    // so the destructor skips it.
    QPointer<QWidget> w = QApplication::focusWidget();
    ~VoltaFoco() {
        if (!w || !w->isVisible()) return;
        w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
};
}  // namespace

// Order: file name, full pagination, then drawing. Cancelling any step ends with no message.
void TformVisualizarRelatorio::bntPdfClick() {
    const VoltaFoco foco;
    const QString arquivo = arquivoParaSalvar(QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"));
    if (arquivo.isEmpty() || !completarComProgresso(QStringLiteral("Contando as páginas..."))) return;
    // A cancelled or failed file is not left behind, half written.
    if (desenharComProgresso(QStringLiteral("Salvando o PDF..."), [&](const Relatorio::Progresso& andamento, QString& falha) {
            return m_relatorio->gravarPdf(arquivo, falha, andamento);
        }))
        plataforma::mensagens().information(kLegenda, QStringLiteral("Relatório salvo em \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
}

void TformVisualizarRelatorio::bntCsvClick() {
    const VoltaFoco foco;
    const QString arquivo = arquivoParaSalvar(QStringLiteral("Planilha CSV (*.csv)"), QStringLiteral("csv"));
    // The CSV is written without a progress dialog, once pagination is complete.
    if (arquivo.isEmpty() || !completarComProgresso(QStringLiteral("Lendo as linhas..."))) return;
    QString falha;
    if (!m_relatorio->gravarCsv(arquivo, falha)) erro(falha);
    else plataforma::mensagens().information(kLegenda, QStringLiteral("Linhas exportadas para \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
}

void TformVisualizarRelatorio::bntImprimirClick() {
    const VoltaFoco foco;
    if (!completarComProgresso(QStringLiteral("Contando as páginas..."))) return;
    // The range is set to every counted page before the chooser runs, so its dialog offers 1 to N.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(m_relatorio->titulo());
    impressora.setFullPage(true);
    impressora.setFromTo(1, m_relatorio->paginasProntas());
    if (!escolhaImpressora()(impressora, this)) return;
    desenharComProgresso(QStringLiteral("Imprimindo..."), [&](const Relatorio::Progresso& andamento, QString& falha) {
        // A cancelled job is dropped while it is being drawn, not sent with the pages so far.
        const auto ouDescarta = [&](int feitas, int total) {
            if (andamento(feitas, total)) return true;
            // Abort is called before false is returned, so the task stops on a printer job already
            // discarded.
            impressora.abort();
            return false;
        };
        return m_relatorio->imprimir(impressora, impressora.resolution(), falha, ouDescarta);
    });
}

// The template path is resolved under the shipped folder. The wait cursor covers only preparar. On
// failure the error is shown and false is returned without opening the preview. Otherwise exec
// blocks until the preview closes, and the report, owned by the dialog, is destroyed with it.
bool mostrarRelatorio(const QString& modelo, const Fontes& fontes, QWidget* pai) {
    auto r = std::make_unique<Relatorio>();
    QString falha;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = r->preparar(arquivoDoModelo(plataforma::shippedFolder(), modelo), fontes, falha);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        erro(falha);
        return false;
    }
    TformVisualizarRelatorio v(std::move(r), pai);
    v.exec();
    return true;
}

}  // namespace relatorios
