/*
 * Draws a day's agenda as a scrollable grid, with one column per professional-and-date, one row
 * per time slot and each booking as a rounded block over the rows it spans. definirGrade sets the
 * columns and slots, and definirBlocos sets the bookings. medir sizes rows and scroll ranges from
 * the font and viewport, and distribuir turns the bookings into m_desenhos, the rectangles that
 * painting and hit tests use, putting overlapping blocks side by side. Arrows and clicks move the
 * focused cell, and Ctrl+arrows or drags emit moverPedido. The window decides on the move and may
 * answer with mostrarRecusa.
 */
#include "VisaoDoDia.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace atendimento_janelas {

namespace {

// Minutes since midnight: 09:30 gives 570. Slots and block spans are compared in these units.
int minutosDe(const QTime& t) { return t.hour() * 60 + t.minute(); }
// An invalid time prints as empty, so a block with no valid end reads "09:00–".
QString hhmm(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

const QColor kLinhaDaHora(200, 200, 200);
const QColor kLinhaDoHorario(232, 232, 232);
const QColor kFaixa(250, 248, 243);
const QColor kFalta(236, 236, 236);
const QColor kTextoDaFalta(120, 120, 120);

}  // namespace

VisaoDoDia::VisaoDoDia(QWidget* pai) : QAbstractScrollArea(pai) {
    setObjectName(QStringLiteral("visaoDoDia"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    medir();
}

// Block fill by status. No-show and cancelled share the grey used for absences, and any unlisted
// status falls to the MARCADO colour.
QColor VisaoDoDia::corDoStatus(int status) {
    switch (status) {
    case agenda::kConfirmado: return QColor(160, 167, 253);
    case agenda::kEmAtendimento: return QColor(190, 240, 190);
    case agenda::kFinalizado: return QColor(200, 200, 200);
    case agenda::kNaoCompareceu:
    case agenda::kCancelado: return kFalta;
    default: return QColor(235, 190, 250);  // MARCADO (and a status not set)
    }
}

// Tooltip text: the description, the services when there are any, then the span, with the status
// in brackets when it has a name.
QString VisaoDoDia::textoCompleto(const agenda::BlocoDaAgenda& b) {
    QStringList linhas{b.descricao};
    if (!b.servicos.isEmpty()) linhas << b.servicos.join(QStringLiteral(", "));
    const QString status = agenda::nomeDoStatus(b.status);
    linhas << QStringLiteral("das %1 às %2").arg(hhmm(b.inicio), hhmm(b.fim)) +
                  (status.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(status));
    return linhas.join(QLatin1Char('\n'));
}

// ---- geometry ----

void VisaoDoDia::medir() {
    // All sizes here derive from the current font and viewport, so this reruns on resize and
    // whenever the grid changes.
    const QFontMetrics fm(font());
    // The header holds two text lines, the column title and its booking count, plus margin.
    m_alturaCabecalho = fm.height() * 2 + 12;
    // A short day fills the height it has (up to three lines a slot); a long one scrolls.
    const int minima = fm.height() + 10;
    // Example: a 600 px viewport, a 40 px header and 14 slots give 40 px per slot. With a 16 px
    // font the clamp range is 26..56, so rows stay 40 px. With no slots the minimum is used.
    const int cabe = m_horarios.empty() ? minima : (viewport()->height() - m_alturaCabecalho) / int(m_horarios.size());
    m_alturaLinha = std::clamp(cabe, minima, fm.height() * 3 + 8);
    // The hour gutter fits "00:00" plus margin. A column is never narrower than a sample name, so
    // many columns scroll sideways instead of shrinking.
    m_larguraHoras = fm.horizontalAdvance(QStringLiteral("00:00")) + 18;
    m_larguraMinima = fm.horizontalAdvance(QStringLiteral("MARIA DA SILVA")) + 16;
    const int largura = std::max(1, int(m_colunas.size())) * larguraDaColuna();
    const int altura = int(m_horarios.size()) * m_alturaLinha;
    const QSize v = viewport()->size();
    // The ranges cover only the grid, because the gutter and header stay fixed. For example, 5
    // columns of 150 px in a 700 px viewport with a 50 px gutter give a horizontal range of
    // 0..100.
    horizontalScrollBar()->setRange(0, std::max(0, largura - (v.width() - m_larguraHoras)));
    horizontalScrollBar()->setPageStep(std::max(1, v.width() - m_larguraHoras));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, altura - (v.height() - m_alturaCabecalho)));
    verticalScrollBar()->setPageStep(std::max(1, v.height() - m_alturaCabecalho));
    verticalScrollBar()->setSingleStep(m_alturaLinha);
    // Block rectangles depend on column width and row height, so they are rebuilt after every
    // measure.
    distribuir();
}

int VisaoDoDia::larguraDaColuna() const {
    const int n = std::max(1, int(m_colunas.size()));
    // Columns share the width right of the gutter evenly, down to the minimum width. With no
    // columns the width is divided by one.
    return std::max(m_larguraMinima, (viewport()->width() - m_larguraHoras) / n);
}

QPoint VisaoDoDia::origem() const {
    // Viewport position of content point (0,0), the top-left of the first slot in the first
    // column: the fixed gutter and header less the current scroll.
    return {m_larguraHoras - horizontalScrollBar()->value(), m_alturaCabecalho - verticalScrollBar()->value()};
}

// Maps minutes to a content y offset. With slots 540, 570 and 600 (09:00, 09:30, 10:00), interval
// 30 and 40 px rows, 09:15 (555) gives i=0, passo 30, dentro 15 and y=20. Anything at or before
// the first slot gives 0.
int VisaoDoDia::yDe(int minutos) const {
    if (m_minutos.empty()) return 0;
    if (minutos <= m_minutos.front()) return 0;
    const auto depois = std::upper_bound(m_minutos.begin(), m_minutos.end(), minutos);
    const size_t i = size_t(depois - m_minutos.begin()) - 1;
    // Inside a slot the time runs evenly; past a break's first interval it waits at the end
    // of the slot before it.
    int passo = m_intervalo > 0 ? m_intervalo : 15;
    // The step is the gap to the next slot, capped at the interval, so a break does not stretch
    // the row. With slots 12:00 and 14:00 and a 30-minute interval, 13:00 gets dentro = min(60,30)
    // = 30, the bottom of the 12:00 row. The last slot uses the interval as its step.
    if (i + 1 < m_minutos.size()) passo = std::clamp(m_minutos[i + 1] - m_minutos[i], 1, passo);
    const int dentro = std::min(minutos - m_minutos[i], passo);
    return int(i) * m_alturaLinha + dentro * m_alturaLinha / passo;
}

// Blocks that do not occupy their time (no-shows, cancellations) are drawn only while absences are
// shown.
bool VisaoDoDia::desenhado(const agenda::BlocoDaAgenda& b) const { return m_mostrarFaltas || b.ocupa(); }

// A linear search by professional and date. It returns -1 when the block's column is not on the
// grid, and such blocks are neither drawn nor found by cell.
int VisaoDoDia::colunaDoBloco(const agenda::BlocoDaAgenda& b) const {
    for (size_t c = 0; c < m_colunas.size(); ++c)
        if (m_colunas[c].profissional == b.profissional && m_colunas[c].data == b.data) return int(c);
    return -1;
}

// The slot at or before the block's start; a start before the first slot gives row 0.
int VisaoDoDia::linhaDoInicio(const agenda::BlocoDaAgenda& b) const {
    const auto depois = std::upper_bound(m_minutos.begin(), m_minutos.end(), minutosDe(b.inicio));
    return std::max(0, int(depois - m_minutos.begin()) - 1);
}

// Rebuilds m_desenhos from scratch. Its entries index m_blocos, so it must rerun whenever the
// blocks, the absence setting or the sizes change.
void VisaoDoDia::distribuir() {
    m_desenhos.clear();
    const int w = larguraDaColuna();
    // Every block is at least half a row tall, and at least 8 px, so a zero or very short span
    // still shows and can be clicked.
    const int minimo = std::max(8, m_alturaLinha / 2);
    for (int c = 0; c < int(m_colunas.size()); ++c) {
        struct Item {
            size_t bloco;
            int y1, y2;
        };
        std::vector<Item> itens;
        for (size_t i = 0; i < m_blocos.size(); ++i) {
            const auto& b = m_blocos[i];
            if (!desenhado(b) || colunaDoBloco(b) != c) continue;
            const auto [ini, fim] = agenda::intervaloEmMinutos(b.inicio, b.fim);
            const int y1 = yDe(ini);
            itens.push_back({i, y1, std::max(yDe(fim), y1 + minimo)});
        }
        // Live bookings first at a shared start, so they take the left lane.
        std::stable_sort(itens.begin(), itens.end(), [this](const Item& a, const Item& b) {
            // Ties left after these two keys keep their m_blocos order, because the sort is
            // stable.
            if (a.y1 != b.y1) return a.y1 < b.y1;
            return m_blocos[a.bloco].ocupa() && !m_blocos[b.bloco].ocupa();
        });
        // Blocks that overlap share the column side by side (an old overlap, or a no-show
        // beside the booking that took its time).
        size_t inicioDoGrupo = 0;
        // A group is a run of blocks chained by overlap, and fimDoGrupo is the lowest bottom
        // reached so far. A block whose top is at or below it starts a new group.
        int fimDoGrupo = -1;
        std::vector<int> fimDaFaixa, faixaDe(itens.size());
        auto fecharGrupo = [&](size_t ate) {
            // A closed group is split into as many equal lanes as it needed. For example, a 154 px
            // column with 3 lanes gives (154-4)/3 = 50 px lanes drawn 48 wide. A lone block fills
            // the column less 2 px on each side.
            const int faixas = std::max(1, int(fimDaFaixa.size()));
            const int larg = (w - 4) / faixas;
            for (size_t k = inicioDoGrupo; k < ate; ++k) {
                // Rectangles are in content coordinates and inset 1 px at top and bottom; painting
                // and hit tests add origem().
                const QRect r(c * w + 2 + faixaDe[k] * larg, itens[k].y1 + 1, larg - (faixas > 1 ? 2 : 0),
                              itens[k].y2 - itens[k].y1 - 2);
                m_desenhos.push_back({itens[k].bloco, c, r});
            }
            fimDaFaixa.clear();
            inicioDoGrupo = ate;
        };
        for (size_t k = 0; k < itens.size(); ++k) {
            // The first item of a group never closes anything, because k equals inicioDoGrupo.
            if (itens[k].y1 >= fimDoGrupo && k > inicioDoGrupo) fecharGrupo(k);
            // A new group's end starts at its first block's bottom, and each later block can only
            // extend it.
            fimDoGrupo = k == inicioDoGrupo ? itens[k].y2 : std::max(fimDoGrupo, itens[k].y2);
            size_t f = 0;
            while (f < fimDaFaixa.size() && fimDaFaixa[f] > itens[k].y1) ++f;
            if (f == fimDaFaixa.size()) fimDaFaixa.push_back(0);
            fimDaFaixa[f] = itens[k].y2;
            faixaDe[k] = int(f);
        }
        // Closes the last group. With no items it only clears the lanes.
        fecharGrupo(itens.size());
    }
}

// ---- contents ----

void VisaoDoDia::definirGrade(std::vector<ColunaDaVisao> colunas, std::vector<QTime> horarios, int intervalo) {
    // m_minutos must be ascending for the upper_bound searches in yDe, linhaDoInicio and the
    // neighbour lookups in blocoNaCelula.
    m_colunas = std::move(colunas);
    m_horarios = std::move(horarios);
    m_minutos.clear();
    for (const QTime& t : m_horarios) m_minutos.push_back(minutosDe(t));
    // A non-positive interval falls back to 15 minutes.
    m_intervalo = intervalo > 0 ? intervalo : 15;
    // The focused cell is kept inside the new grid; an empty grid puts it at 0,0.
    m_coluna = std::clamp(m_coluna, 0, std::max(0, int(m_colunas.size()) - 1));
    m_linha = std::clamp(m_linha, 0, std::max(0, int(m_horarios.size()) - 1));
    medir();
    viewport()->update();
}

void VisaoDoDia::definirBlocos(std::vector<agenda::BlocoDaAgenda> blocos) {
    m_blocos = std::move(blocos);
    // A drag in progress is dropped, since its booking may no longer be in the list.
    m_arrasto.reset();
    m_recusa.clear();  // it told of the bookings drawn before
    distribuir();
    viewport()->update();
}

void VisaoDoDia::definirMostrarFaltas(bool mostrar) {
    m_mostrarFaltas = mostrar;
    distribuir();
    viewport()->update();
}

QTime VisaoDoDia::horaDaLinha(int linha) const {
    // Outside the slot range this returns an invalid QTime.
    return linha >= 0 && linha < int(m_horarios.size()) ? m_horarios[size_t(linha)] : QTime();
}

void VisaoDoDia::definirCelula(int coluna, int linha) {
    // With an empty grid the focus is left as it is.
    if (m_colunas.empty() || m_horarios.empty()) return;
    m_coluna = std::clamp(coluna, 0, int(m_colunas.size()) - 1);
    m_linha = std::clamp(linha, 0, int(m_horarios.size()) - 1);
    garantirVisivel(m_coluna, m_linha);
    viewport()->update();
}

// Focuses the start cell of that booking's first drawn block. It returns false when the booking is
// absent, is a hidden absence, or lies in a column not on the grid.
bool VisaoDoDia::localizar(int agendamento) {
    for (const auto& b : m_blocos) {
        if (b.agendamento != agendamento || !desenhado(b)) continue;
        const int c = colunaDoBloco(b);
        if (c < 0) return false;
        definirCelula(c, linhaDoInicio(b));
        return true;
    }
    return false;
}

const agenda::BlocoDaAgenda* VisaoDoDia::blocoNaCelula(int coluna, int linha) const {
    // Decides which block a cell stands for. A live block covering the slot's start wins, then the
    // first live block starting inside the slot, then, while absences show, an absence starting in
    // it. The last slot ends one interval later.
    if (coluna < 0 || coluna >= int(m_colunas.size()) || linha < 0 || linha >= int(m_minutos.size())) return nullptr;
    const int s = m_minutos[size_t(linha)];
    const int proximo = linha + 1 < int(m_minutos.size()) ? m_minutos[size_t(linha) + 1] : s + m_intervalo;
    const agenda::BlocoDaAgenda *cobre = nullptr, *comeca = nullptr, *falta = nullptr;
    for (const auto& b : m_blocos) {
        if (colunaDoBloco(b) != coluna) continue;
        const auto [ini, fim] = agenda::intervaloEmMinutos(b.inicio, b.fim);
        if (b.ocupa()) {
            // Example: slot 09:00 with next slot 09:30 and a live block 09:10–09:40. The block
            // does not cover 540, but it starts at 550, inside 540..570, so it becomes comeca.
            if (ini <= s && s < fim) {
                if (!cobre) cobre = &b;
            } else if (ini > s && ini < proximo && !comeca) {
                comeca = &b;
            }
        } else if (m_mostrarFaltas && ini >= s && ini < proximo && !falta) {
            falta = &b;
        }
    }
    return cobre ? cobre : comeca ? comeca : falta;
}

QRect VisaoDoDia::retanguloDaCelula(int coluna, int linha) const {
    if (coluna < 0 || coluna >= int(m_colunas.size()) || linha < 0 || linha >= int(m_horarios.size())) return {};
    const int w = larguraDaColuna();
    return QRect(origem() + QPoint(coluna * w, linha * m_alturaLinha), QSize(w, m_alturaLinha));
}

QRect VisaoDoDia::retanguloDoBloco(int agendamento) const {
    // Returns the booking's first drawn rectangle in viewport pixels, or an empty rect when the
    // booking is not drawn.
    for (const Desenho& d : m_desenhos)
        if (m_blocos[d.bloco].agendamento == agendamento) return d.area.translated(origem());
    return {};
}

QRect VisaoDoDia::retanguloDoCabecalho(int coluna) const {
    if (coluna < 0 || coluna >= int(m_colunas.size())) return {};
    const int w = larguraDaColuna();
    return QRect(origem().x() + coluna * w, 0, w, m_alturaCabecalho);
}

int VisaoDoDia::colunaEm(int x) const {
    // x is in viewport pixels. The gutter and anything past the last column give -1.
    if (x < m_larguraHoras) return -1;
    const int c = (x - origem().x()) / larguraDaColuna();
    return c >= 0 && c < int(m_colunas.size()) ? c : -1;
}

int VisaoDoDia::linhaEm(int y) const {
    if (y < m_alturaCabecalho) return -1;
    const int l = (y - origem().y()) / m_alturaLinha;
    return l >= 0 && l < int(m_horarios.size()) ? l : -1;
}

const VisaoDoDia::Desenho* VisaoDoDia::desenhoEm(const QPoint& p) const {
    // Points over the gutter or header never hit a block, even where a scrolled block lies beneath
    // them.
    if (p.x() < m_larguraHoras || p.y() < m_alturaCabecalho) return nullptr;
    // The last drawn is on top.
    for (auto it = m_desenhos.rbegin(); it != m_desenhos.rend(); ++it)
        if (it->area.translated(origem()).contains(p)) return &*it;
    return nullptr;
}

// Moves the block by whole slots and keeps its offset from its start slot. For example, a 09:10
// start in slot 09:00 moved two 30-minute slots gives 10:10. Leaving the slot list or passing
// midnight gives nothing.
std::optional<QTime> VisaoDoDia::inicioMovido(const agenda::BlocoDaAgenda& b, int linhas) const {
    if (m_minutos.empty()) return std::nullopt;
    const int l0 = linhaDoInicio(b);
    const int l = l0 + linhas;
    if (l < 0 || l >= int(m_minutos.size())) return std::nullopt;
    // A booking off the slot grid keeps its minutes past the slot.
    const int minutos = m_minutos[size_t(l)] + (minutosDe(b.inicio) - m_minutos[size_t(l0)]);
    if (minutos < 0 || minutos >= 24 * 60) return std::nullopt;
    return QTime(minutos / 60, minutos % 60);
}

// Scrolls as little as needed to show the whole cell. Positions are in content coordinates, like
// the scroll values.
void VisaoDoDia::garantirVisivel(int coluna, int linha) {
    const int w = larguraDaColuna();
    const int larguraVisivel = viewport()->width() - m_larguraHoras;
    const int alturaVisivel = viewport()->height() - m_alturaCabecalho;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int x = coluna * w, y = linha * m_alturaLinha;
    if (x < h->value()) h->setValue(x);
    else if (x + w > h->value() + larguraVisivel) h->setValue(x + w - larguraVisivel);
    if (y < v->value()) v->setValue(y);
    else if (y + m_alturaLinha > v->value() + alturaVisivel) v->setValue(y + m_alturaLinha - alturaVisivel);
}

void VisaoDoDia::mostrarRecusa(const QRect& onde, const QString& texto) {
    // An empty rect places the message under the focused cell, and an empty text hides it.
    m_recusa = texto;
    m_ondeRecusa = onde;
    viewport()->update();
}

// ---- painting ----

void VisaoDoDia::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect todo = viewport()->rect();
    // The viewport is opaque (WA_OpaquePaintEvent), so the whole area is filled before drawing.
    p.fillRect(todo, Qt::white);
    const QPoint o = origem();
    const int w = larguraDaColuna();
    const int n = int(m_colunas.size());
    const int linhas = int(m_horarios.size());
    const QRect grade(m_larguraHoras, m_alturaCabecalho, todo.width() - m_larguraHoras,
                      todo.height() - m_alturaCabecalho);
    // Only rows meeting the visible grid are drawn; with 40 px rows scrolled by 100 the first is
    // row 2. With no slots ultima is -1 and nothing is drawn.
    const int primeira = std::max(0, (grade.top() - o.y()) / m_alturaLinha);
    const int ultima = std::min(linhas - 1, (grade.bottom() - o.y()) / m_alturaLinha);
    const int direita = std::min(o.x() + n * w, todo.width());

    p.save();
    p.setClipRect(grade);
    // Every other hour a light band, so a row's hour reads at a glance.
    for (int l = primeira; l <= ultima; ++l) {
        const int y = o.y() + l * m_alturaLinha;
        // Slots in odd hours get the band: 09:xx is shaded and 10:xx is not.
        if ((m_minutos[size_t(l)] / 60) % 2 == 1) p.fillRect(QRect(o.x(), y, n * w, m_alturaLinha), kFaixa);
        // Whole-hour slots get the darker line.
        p.setPen(m_minutos[size_t(l)] % 60 == 0 ? kLinhaDaHora : kLinhaDoHorario);
        p.drawLine(grade.left(), y, direita, y);
    }
    p.setPen(kLinhaDaHora);
    for (int c = 0; c <= n; ++c) p.drawLine(o.x() + c * w, grade.top(), o.x() + c * w, o.y() + linhas * m_alturaLinha);

    // The blocks.
    QFont normal = font();
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics fmN(normal), fmB(negrito);
    for (const Desenho& d : m_desenhos) {
        const QRect r = d.area.translated(o);
        // Blocks scrolled out of the grid are skipped.
        if (!r.intersects(grade)) continue;
        const auto& b = m_blocos[d.bloco];
        const bool falta = !b.ocupa();
        const QColor cor = corDoStatus(b.status);
        p.setPen(falta ? QColor(170, 170, 170) : cor.darker(150));
        p.setBrush(cor);
        p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
        // The block being dragged is washed out, while the ghost shows its target.
        const bool arrastando = m_arrasto && m_arrasto->andando && m_arrasto->agendamento == b.agendamento;
        if (arrastando) p.fillRect(r, QColor(255, 255, 255, 140));
        // As many lines as the block holds: the client, the services, the times and status.
        QStringList textos{b.descricao};
        if (!b.servicos.isEmpty()) textos << b.servicos.join(QStringLiteral(", "));
        const QString status = agenda::nomeDoStatus(b.status);
        textos << hhmm(b.inicio) + QStringLiteral("–") + hhmm(b.fim) + (status.isEmpty() ? QString() : QStringLiteral(" ") + status);
        const QRect texto = r.adjusted(5, 2, -4, -2);
        int y = texto.top();
        for (int i = 0; i < textos.size(); ++i) {
            QFont f = i == 0 ? negrito : normal;
            f.setStrikeOut(falta);
            const QFontMetrics& fm = i == 0 ? fmB : fmN;
            // The description line is always drawn; later lines only while they fit, so a short
            // block shows just its first line.
            if (y + fm.height() > texto.bottom() + 2 && i > 0) break;
            p.setFont(f);
            p.setPen(falta ? kTextoDaFalta : QColor(Qt::black));
            p.drawText(QRect(texto.left(), y, texto.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(textos[i], Qt::ElideRight, texto.width()));
            y += fm.height();
        }
    }
    p.setBrush(Qt::NoBrush);

    // Where a dragged block would go.
    if (m_arrasto && m_arrasto->andando && !m_arrasto->fantasma.isNull()) {
        p.setPen(QPen(QColor(0, 90, 200), 2, Qt::DashLine));
        p.fillRect(m_arrasto->fantasma, QColor(0, 120, 255, 50));
        p.drawRect(m_arrasto->fantasma.adjusted(1, 1, -1, -1));
    }

    // The focused cell.
    if (n > 0 && linhas > 0) {
        const QRect r = retanguloDaCelula(m_coluna, m_linha);
        // Focus shows as a thick highlight; without focus the cell gets a thin dashed grey frame.
        p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(120, 120, 120), hasFocus() ? 3 : 1,
                      hasFocus() ? Qt::SolidLine : Qt::DashLine));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    // Ends the grid clip, so the gutter and header below are drawn over the scrolled content.
    p.restore();

    // The times, beside the rows.
    p.fillRect(QRect(0, m_alturaCabecalho, m_larguraHoras, grade.height()), palette().color(QPalette::Window));
    p.setFont(normal);
    for (int l = primeira; l <= ultima; ++l) {
        const int y = o.y() + l * m_alturaLinha;
        // Rows wholly under the header are skipped, and a partly hidden row's label is pinned just
        // below the header.
        if (y + m_alturaLinha <= m_alturaCabecalho) continue;
        QFont f = normal;
        // The focused row's time is bold.
        f.setBold(l == m_linha);
        p.setFont(f);
        p.setPen(m_minutos[size_t(l)] % 60 == 0 ? QColor(Qt::black) : QColor(90, 90, 90));
        p.drawText(QRect(0, std::max(y, m_alturaCabecalho), m_larguraHoras - 6, m_alturaLinha),
                   Qt::AlignRight | Qt::AlignVCenter, hhmm(m_horarios[size_t(l)]));
    }
    p.setPen(kLinhaDaHora);
    p.drawLine(m_larguraHoras - 1, m_alturaCabecalho, m_larguraHoras - 1, todo.bottom());

    // The header: each column's professional (or day), with its live bookings counted.
    p.fillRect(QRect(0, 0, todo.width(), m_alturaCabecalho), palette().color(QPalette::Button));
    p.save();
    p.setClipRect(QRect(m_larguraHoras, 0, todo.width() - m_larguraHoras, m_alturaCabecalho));
    for (int c = 0; c < n; ++c) {
        const QRect r = retanguloDoCabecalho(c);
        // Headers scrolled fully out of view are skipped.
        if (r.right() < m_larguraHoras || r.left() > todo.width()) continue;
        if (c == m_coluna) p.fillRect(r, palette().color(QPalette::Button).darker(112));
        p.setPen(kLinhaDaHora);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Counted straight from m_blocos, so the count ignores absences and the show-absences
        // setting.
        int vivos = 0;
        for (const auto& b : m_blocos)
            if (b.ocupa() && b.profissional == m_colunas[size_t(c)].profissional && b.data == m_colunas[size_t(c)].data)
                ++vivos;
        const QRect texto = r.adjusted(6, 4, -6, -4);
        p.setFont(negrito);
        p.setPen(QColor(0, 50, 140));
        p.drawText(QRect(texto.left(), texto.top(), texto.width(), fmB.height()), Qt::AlignCenter,
                   fmB.elidedText(m_colunas[size_t(c)].titulo, Qt::ElideRight, texto.width()));
        p.setFont(normal);
        p.setPen(QColor(80, 80, 80));
        const QString conta = vivos == 0   ? QStringLiteral("livre")
                              : vivos == 1 ? QStringLiteral("1 agendamento")
                                           : QStringLiteral("%1 agendamentos").arg(vivos);
        p.drawText(QRect(texto.left(), texto.top() + fmB.height(), texto.width(), fmN.height()), Qt::AlignCenter,
                   fmN.elidedText(conta, Qt::ElideRight, texto.width()));
    }
    p.restore();
    p.setPen(kLinhaDaHora);
    p.drawLine(0, m_alturaCabecalho - 1, todo.width(), m_alturaCabecalho - 1);

    // A refused drop, told where the block fell.
    if (!m_recusa.isEmpty()) {
        p.setFont(normal);
        // The box is two columns wide, at least 260 px and never wider than the viewport less 8.
        // Its height comes from the wrapped text.
        const int largura = std::min(std::max(260, w * 2), todo.width() - 8);
        QRect caixa = fmN.boundingRect(QRect(0, 0, largura - 16, 1000), Qt::TextWordWrap, m_recusa);
        caixa.setSize(caixa.size() + QSize(16, 12));
        // With no place given, the box goes under the focused cell; otherwise 4 px below the given
        // rect.
        QPoint canto = m_ondeRecusa.isNull() ? retanguloDaCelula(m_coluna, m_linha).bottomLeft()
                                             : m_ondeRecusa.bottomLeft() + QPoint(0, 4);
        // The clamps keep the box inside the viewport and below the header.
        canto.setX(std::clamp(canto.x(), 4, std::max(4, todo.width() - caixa.width() - 4)));
        canto.setY(std::clamp(canto.y(), m_alturaCabecalho + 4, std::max(m_alturaCabecalho + 4, todo.height() - caixa.height() - 4)));
        caixa.moveTopLeft(canto);
        p.setPen(QPen(QColor(190, 0, 0), 2));
        p.setBrush(QColor(255, 245, 220));
        p.drawRect(caixa);
        p.setPen(QColor(130, 0, 0));
        p.drawText(caixa.adjusted(8, 6, -8, -6), Qt::TextWordWrap, m_recusa);
    }
}

void VisaoDoDia::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The base class updates the viewport size first, and medir reads it.
    medir();
}

// Painting reads the scroll values through origem(), so a repaint is all scrolling needs.
void VisaoDoDia::scrollContentsBy(int, int) { viewport()->update(); }

void VisaoDoDia::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // A repaint switches the focused cell between its focused and unfocused frames.
    viewport()->update();
}

void VisaoDoDia::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

bool VisaoDoDia::viewportEvent(QEvent* e) {
    // Shows the block under the pointer, or over the header the column's title with a hint.
    // Returning true keeps the default tooltip handling away.
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        QString texto;
        if (const Desenho* d = desenhoEm(h->pos())) {
            texto = textoCompleto(m_blocos[d->bloco]);
        } else if (h->pos().y() < m_alturaCabecalho) {
            const int c = colunaEm(h->pos().x());
            if (c >= 0)
                texto = m_colunas[size_t(c)].titulo +
                        QStringLiteral("\nClique para abrir a agenda deste profissional no dia.");
        }
        // An empty text hides any tooltip left from before.
        if (texto.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(h->globalPos(), texto, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

// ---- keyboard ----

void VisaoDoDia::moverPeloTeclado(int dLinhas, int dColunas) {
    const agenda::BlocoDaAgenda* b = blocoAtual();
    // Only a live block at the focused cell can be moved; anything else beeps.
    if (!b || !b->ocupa()) {
        QApplication::beep();
        return;
    }
    const int c = colunaDoBloco(*b) + dColunas;
    const std::optional<QTime> inicio = inicioMovido(*b, dLinhas);
    // A move off the columns or the slot list also beeps.
    if (c < 0 || c >= int(m_colunas.size()) || !inicio) {
        QApplication::beep();
        return;
    }
    const int codigo = b->agendamento;
    const ColunaDaVisao destino = m_colunas[size_t(c)];
    // The move is only requested; the window decides and redraws through definirBlocos. The empty
    // rect and false mark it as a keyboard move, unlike a drop, which passes the ghost and true.
    emit moverPedido(codigo, destino.data, *inicio, destino.profissional, QRect(), false);
}

void VisaoDoDia::keyPressEvent(QKeyEvent* e) {
    // Any key hides a shown refusal.
    if (!m_recusa.isEmpty()) mostrarRecusa({}, {});
    // The keypad flag is dropped so keypad arrows count as plain arrows.
    const auto mod = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mod == Qt::ControlModifier;
    const bool nada = mod == Qt::NoModifier;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int dl = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
        const int dc = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        // Ctrl+arrow moves the booking, a plain arrow moves the focus, and other modifiers fall
        // through to ignore().
        if (ctrl) moverPeloTeclado(dl, dc);
        else if (nada) definirCelula(m_coluna + dc, m_linha + dl);
        else break;
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!nada) break;
        emit abrirPedido();
        return;
    case Qt::Key_Insert:
        if (!nada) break;
        emit novoPedido();
        return;
    case Qt::Key_Delete:
        if (!nada) break;
        emit cancelarPedido();
        return;
    case Qt::Key_F4:
        if (!nada) break;
        emit clientePedido();
        return;
    case Qt::Key_Menu:
    case Qt::Key_F10: {
        // The Menu key works only without modifiers, and F10 only with Shift alone.
        if (e->key() == Qt::Key_Menu ? !nada : mod != Qt::ShiftModifier) break;
        const QRect r = retanguloDaCelula(m_coluna, m_linha);
        // The menu opens at the focused cell's bottom-left, or at the viewport's top-left when
        // there is no cell.
        emit menuPedido(viewport()->mapToGlobal(r.isEmpty() ? QPoint() : r.bottomLeft()));
        return;
    }
    default:
        break;
    }
    // PageUp, PageDown and Home change the day: the window's.
    e->ignore();
}

// ---- mouse ----

void VisaoDoDia::contextMenuEvent(QContextMenuEvent* e) {
    // The keyboard's menu came as its key (keyPressEvent).
    if (e->reason() != QContextMenuEvent::Mouse) return;
    const QPoint p = viewport()->mapFromGlobal(e->globalPos());
    // Clicks on the gutter or header open no menu.
    if (colunaEm(p.x()) < 0 || linhaEm(p.y()) < 0) return;
    emit menuPedido(e->globalPos());
}

void VisaoDoDia::mousePressEvent(QMouseEvent* e) {
    // A click hides a shown refusal.
    if (!m_recusa.isEmpty()) mostrarRecusa({}, {});
    setFocus(Qt::MouseFocusReason);
    const QPoint p = e->position().toPoint();
    if (e->button() != Qt::LeftButton) {
        irParaOPonto(p);  // the menu that follows is the clicked block's
        return;
    }
    if (p.y() < m_alturaCabecalho) {
        // A header click names the column; clicks on the header's gutter part do nothing.
        const int c = colunaEm(p.x());
        if (c >= 0) emit cabecalhoClicado(c);
        return;
    }
    // A drag can start only from a live block. Its viewport rectangle is kept so the ghost has the
    // same height.
    if (const Desenho* d = irParaOPonto(p); d && m_blocos[d->bloco].ocupa())
        m_arrasto = Arrasto{m_blocos[d->bloco].agendamento, p, d->area.translated(origem()), false, {}};
}

// Focuses the cell under the point. If a block is there and that cell would stand for another
// block, it focuses the block's start cell instead. It returns the block, or null.
const VisaoDoDia::Desenho* VisaoDoDia::irParaOPonto(const QPoint& p) {
    const int c = colunaEm(p.x()), l = linhaEm(p.y());
    if (c >= 0 && l >= 0) definirCelula(c, l);
    const Desenho* d = desenhoEm(p);
    if (d) {
        const auto& b = m_blocos[d->bloco];
        // The cell clicked now shows this block (a block off the grid, or one beside another).
        if (blocoNaCelula(d->coluna, l) != &b) definirCelula(d->coluna, linhaDoInicio(b));
    }
    return d;
}

void VisaoDoDia::mouseMoveEvent(QMouseEvent* e) {
    if (!m_arrasto) return;
    const QPoint p = e->position().toPoint();
    // A drag begins only after the pointer travels the platform's drag distance; shorter moves
    // leave it a click.
    if (!m_arrasto->andando && (p - m_arrasto->inicio).manhattanLength() < QApplication::startDragDistance()) return;
    m_arrasto->andando = true;
    m_arrasto->fantasma = QRect();
    // The booking is looked up by its code on each move.
    const auto* b = [this]() -> const agenda::BlocoDaAgenda* {
        for (const auto& x : m_blocos)
            if (x.agendamento == m_arrasto->agendamento) return &x;
        return nullptr;
    }();
    const int c = colunaEm(p.x());
    if (b && c >= 0) {
        // The vertical travel is rounded to whole rows: with 40 px rows, 59 px down moves 1 row
        // and 61 px moves 2.
        const int dl = int(std::lround(double(p.y() - m_arrasto->inicio.y()) / m_alturaLinha));
        if (const auto inicio = inicioMovido(*b, dl)) {
            const int w = larguraDaColuna();
            const int y = origem().y() + yDe(minutosDe(*inicio));
            // The ghost sits in the hovered column at the new start's y and keeps the original
            // block's height.
            m_arrasto->fantasma = QRect(origem().x() + c * w + 2, y + 1, w - 4, m_arrasto->original.height());
        }
    }
    viewport()->update();
}

void VisaoDoDia::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_arrasto || e->button() != Qt::LeftButton) return;
    // The drag is copied and reset first, so it ends even when the drop is rejected below.
    const Arrasto a = *m_arrasto;
    m_arrasto.reset();
    viewport()->update();
    // A press without movement, or a drop where no ghost showed, changes nothing.
    if (!a.andando || a.fantasma.isNull()) return;
    const QPoint p = e->position().toPoint();
    const agenda::BlocoDaAgenda* b = nullptr;
    for (const auto& x : m_blocos)
        if (x.agendamento == a.agendamento) b = &x;
    const int c = colunaEm(p.x());
    if (!b || c < 0) return;
    const int dl = int(std::lround(double(p.y() - a.inicio.y()) / m_alturaLinha));
    const std::optional<QTime> inicio = inicioMovido(*b, dl);
    if (!inicio) return;
    const ColunaDaVisao destino = m_colunas[size_t(c)];
    // Dropping at the same professional, date and start requests nothing.
    if (destino.profissional == b->profissional && destino.data == b->data && *inicio == b->inicio) return;
    // Focus moves to the row under the ghost's top; the ghost starts 1 px below its row line, so 2
    // px in lands in that row.
    definirCelula(c, linhaEm(a.fantasma.top() + 2));
    // Passes the ghost and true, so the window knows the request came from a drop.
    emit moverPedido(a.agendamento, destino.data, *inicio, destino.profissional, a.fantasma, true);
}

void VisaoDoDia::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() != Qt::LeftButton || p.y() < m_alturaCabecalho) return;
    // A double click cancels any drag its first press started.
    m_arrasto.reset();
    if (colunaEm(p.x()) < 0 || linhaEm(p.y()) < 0) return;
    irParaOPonto(p);  // the cell under the pointer, whatever the presses before it did
    emit abrirPedido();
}

}  // namespace atendimento_janelas
