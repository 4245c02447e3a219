/*
 * Builds and shows bar charts of the cash book and of open receivables, and prints them through a
 * report template. `lerDadosGrafico` queries the finance layer for the chosen `TipoGrafico` and
 * fills one `DadosGrafico` with categories, one series of cents per figure, table rows and their
 * column headings; `montarCaixa` does this for the three cash kinds. The dialog keeps that result
 * in `m_dados`. `FormShow` sets the period and calls `bntAtualizarClick`, which reloads the data;
 * `mostrar` then swaps in a new chart and refills the grid, adding a totals row. Printing redraws
 * the same data off screen with `montarGrafico`. `registrarOperacoesDeGraficos` connects the
 * controller's operations and the cash window's callback to `abrirModuloGraficos`.
 */
#include "uModuloGraficos.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "Consultas.h"
#include "Dataset.h"
#include "DbError.h"
#include "GraficosCaixa.h"
#include "ImpressaoFinanceira.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Textos.h"
#include "Visualizador.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "ui_uModuloGraficos.h"

namespace {

using plataforma::FieldInfo;

// Every literal goes through `fromUtf8`, so accented text such as "Saídas" is decoded from the
// source's UTF-8 bytes.
QString q(const char* s) { return QString::fromUtf8(s); }

// One Brazilian Portuguese locale, built on first use. It supplies the month names, the chart's
// number localisation and the long date in the daily subtitle.
const QLocale& brasil() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// Capitalises only the first character, because the locale's month names come in lower case; an
// empty string is returned unchanged.
QString maiuscula(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}
QString nomeDoMes(int mes) { return maiuscula(brasil().standaloneMonthName(mes, QLocale::LongFormat)); }
// The short month name with every dot removed, then capitalised, so a short name such as "fev."
// shows as "Fev" on the axis.
QString mesCurto(int mes) {
    return maiuscula(brasil().standaloneMonthName(mes, QLocale::ShortFormat).remove(QLatin1Char('.')));
}

// A `FieldInfo` that carries only its kind; the kind decides how `mostrar` formats, aligns and
// totals that column.
FieldInfo info(FieldInfo::Kind k) {
    FieldInfo i;
    i.kind = k;
    return i;
}

// `kSaidas` and `kVencido` are the same red.
const QColor kEntradas(0x2e, 0x7d, 0x32), kSaidas(0xc6, 0x28, 0x28), kLucro(0x15, 0x65, 0xc0),
    kAVencer(0xf9, 0xa8, 0x25), kVencido(0xc6, 0x28, 0x28);

// The cash charts share their series and the columns of their table.
void montarCaixa(DadosGrafico& g, const std::vector<financas::PontoCaixa>& pontos,
                 const std::function<QString(const financas::PontoCaixa&)>& categoria,
                 const std::function<QString(const financas::PontoCaixa&)>& rotulo, bool soComLancamentos) {
    // The series order is fixed: index 0 holds entries, 1 exits and 2 profit, and the loop below
    // fills them by those indices.
    g.series = {{q("Entradas"), kEntradas, {}}, {q("Saídas"), kSaidas, {}}, {q("Lucro"), kLucro, {}}};
    // `colunas`, `info` and `titulosTabela` are parallel lists of five, matched index by index;
    // `mostrar` relies on `info[c]` describing column `c`.
    g.tabela.colunas = {q("PERIODO"), q("LANCAMENTOS"), q("ENTRADA"), q("SAIDA"), q("LUCRO")};
    g.tabela.info = {info(FieldInfo::Kind::Text), info(FieldInfo::Kind::Integer), info(FieldInfo::Kind::Money),
                     info(FieldInfo::Kind::Money), info(FieldInfo::Kind::Money)};
    // The first heading copies `g.eixoX`, so callers must set `eixoX` before calling.
    g.titulosTabela = {g.eixoX, q("Lançamentos"), q("Entradas"), q("Saídas"), q("Lucro")};
    // Each point adds one category and one value to every series, so all series stay as long as
    // `categorias`. The stacked sum in `montarGrafico` indexes them that way.
    for (const auto& p : pontos) {
        g.categorias << categoria(p);
        g.series[0].centavos.push_back(p.entrada.centavos());
        g.series[1].centavos.push_back(p.saida.centavos());
        g.series[2].centavos.push_back(p.lucro.centavos());
        // `vazio` turns false as soon as any point has entries. A period where every point has
        // zero entries keeps the "no entries" status text.
        if (p.lancamentos > 0) g.vazio = false;
        // With `soComLancamentos`, a point without entries still gets its zero bars on the chart
        // but no table row.
        if (soComLancamentos && p.lancamentos == 0) continue;
        // Money cells hold `fromCents` values; `mostrar` converts them back with `toCents` to
        // total whole cents.
        g.tabela.linhas << QVariantList{rotulo(p), p.lancamentos, plataforma::fromCents(p.entrada.centavos()),
                                        plataforma::fromCents(p.saida.centavos()),
                                        plataforma::fromCents(p.lucro.centavos())};
    }
}

}  // namespace

// The finance queries run on the main database connection. A query failure leaves this function by
// exception, and the caller keeps its previous data.
DadosGrafico lerDadosGrafico(TipoGrafico tipo, QDate ref) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    DadosGrafico g;
    switch (tipo) {
        case TipoGrafico::CaixaAnual: {
            g.titulo = q("Caixa Anual");
            g.subtitulo = q("Entradas, saídas e lucro por mês de %1").arg(ref.year());
            g.eixoX = q("Mês");
            // Annual view: the axis shows short month names of `ref`'s year, while the table shows
            // full names. Every month keeps its row, even one without entries.
            montarCaixa(
                g, financas::caixaPorMes(conexao, ref.year()), [](const auto& p) { return mesCurto(p.periodo); },
                [](const auto& p) { return nomeDoMes(p.periodo); }, false);
            break;
        }
        case TipoGrafico::CaixaMensal: {
            g.titulo = q("Caixa Mensal");
            // The month name is lowered because it sits mid-sentence in the subtitle.
            g.subtitulo = q("Entradas, saídas e lucro por dia de %1 de %2").arg(nomeDoMes(ref.month()).toLower()).arg(ref.year());
            g.eixoX = q("Dia");
            // `ano` and `mes` are captured by value so the row-label lambda can rebuild each day's
            // date as dd/MM/yyyy from `p.periodo`.
            const int ano = ref.year(), mes = ref.month();
            montarCaixa(
                g, financas::caixaPorDia(conexao, ano, mes), [](const auto& p) { return QString::number(p.periodo); },
                [ano, mes](const auto& p) { return QDate(ano, mes, p.periodo).toString(q("dd/MM/yyyy")); }, true);
            break;
        }
        case TipoGrafico::CaixaDiario: {
            g.titulo = q("Caixa Diário");
            g.subtitulo = q("Entradas, saídas e lucro por forma de pagamento em %1")
                              .arg(brasil().toString(ref, q("dddd, d 'de' MMMM 'de' yyyy")));
            g.eixoX = q("Forma de pagamento");
            // For forms of payment, the category text serves both as axis label and as table
            // label.
            const auto nome = [](const financas::PontoCaixa& p) { return p.categoria; };
            montarCaixa(g, financas::caixaPorForma(conexao, ref), nome, nome, false);
            break;
        }
        case TipoGrafico::Inadimplencia: {
            g.titulo = q("Inadimplência");
            g.subtitulo = q("Contas a receber em aberto por mês de vencimento, em %1").arg(ref.toString(q("dd/MM/yyyy")));
            g.eixoX = q("Mês de vencimento");
            // Stacked bars: the overdue amount sits below the not-yet-due amount, so each bar's
            // height is the total open for that due month.
            g.empilhado = true;
            g.series = {{q("Vencido"), kVencido, {}}, {q("A vencer"), kAVencer, {}}};
            g.tabela.colunas = {q("PERIODO"), q("CONTAS_VENCIDAS"), q("VENCIDO"), q("CONTAS_A_VENCER"), q("A_VENCER"),
                                q("TOTAL")};
            g.tabela.info = {info(FieldInfo::Kind::Text),  info(FieldInfo::Kind::Integer),
                             info(FieldInfo::Kind::Money), info(FieldInfo::Kind::Integer),
                             info(FieldInfo::Kind::Money), info(FieldInfo::Kind::Money)};
            g.titulosTabela = {g.eixoX, q("Contas vencidas"), q("Vencido"), q("Contas a vencer"), q("A vencer"),
                               q("Total em aberto")};
            // Every month returned here clears `vazio`. Unlike the cash charts, no entry count is
            // checked.
            for (const auto& p : financas::inadimplenciaPorMes(conexao, ref)) {
                // The axis label is the short month, a slash and the year; the table uses the full
                // month name "de" the year.
                const QString mes = mesCurto(p.mes) + QLatin1Char('/') + QString::number(p.ano);
                g.categorias << mes;
                g.series[0].centavos.push_back(p.vencido.centavos());
                g.series[1].centavos.push_back(p.aVencer.centavos());
                g.vazio = false;
                // The last column adds `vencido` and `aVencer` as money before converting, so it
                // matches the sum of the two figure columns.
                g.tabela.linhas << QVariantList{nomeDoMes(p.mes) + q(" de ") + QString::number(p.ano), p.contasVencidas,
                                                plataforma::fromCents(p.vencido.centavos()), p.contasAVencer,
                                                plataforma::fromCents(p.aVencer.centavos()),
                                                plataforma::fromCents((p.vencido + p.aVencer).centavos())};
            }
            break;
        }
    }
    return g;
}

TformModuloGraficos::TformModuloGraficos(TipoGrafico tipo, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloGraficos>()), m_tipo(tipo) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    plataforma::setInputConventionsEnabled(this, false);
    // `titulos` is indexed by `int(tipo)`, so its order must follow the enum's: CaixaAnual,
    // CaixaMensal, CaixaDiario, Inadimplencia. A new kind needs an entry here and in `modelos`.
    static const char* const titulos[] = {".:: Gráfico - Caixa Anual ::.", ".:: Gráfico - Caixa Mensal ::.",
                                          ".:: Gráfico - Caixa Diário ::.", ".:: Gráfico - Inadimplência ::."};
    setWindowTitle(q(titulos[int(tipo)]));
    switch (tipo) {
        case TipoGrafico::CaixaAnual:
            ui->lb_periodo->setText(q("Ano:"));
            ui->ed_periodo->setDisplayFormat(q("yyyy"));
            break;
        case TipoGrafico::CaixaMensal:
            ui->lb_periodo->setText(q("Mês/Ano:"));
            ui->ed_periodo->setDisplayFormat(q("MM/yyyy"));
            break;
        case TipoGrafico::CaixaDiario:
            ui->lb_periodo->setText(q("Dia:"));
            ui->ed_periodo->setDisplayFormat(q("dd/MM/yyyy"));
            break;
        case TipoGrafico::Inadimplencia:
            // Always what is open today: no period to choose.
            ui->lb_periodo->hide();
            ui->ed_periodo->hide();
            ui->grupoPeriodo->setTitle(q("Contas a receber em aberto"));
            break;
    }
    ui->ed_periodo->setMinimumDate(QDate(1900, 1, 1));
    // The filter lets Enter in the period field refresh the chart (see `eventFilter`).
    ui->ed_periodo->installEventFilter(this);

    // The view sits in `areaGrafico`'s layout and never takes keyboard focus; `mostrar` replaces
    // its chart on every refresh.
    m_vista = new QChartView(ui->areaGrafico);
    m_vista->setObjectName(q("grafico"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setFocusPolicy(Qt::NoFocus);
    ui->layoutGrafico->addWidget(m_vista);

    plataforma::prepararGrade(ui->grade, {.selecao = QAbstractItemView::ExtendedSelection,
                                          .folgaDaLinha = 6,
                                          .esticar = plataforma::OpcoesGrade::todasAsColunas});

    connect(ui->bntAtualizar, &QPushButton::clicked, this, &TformModuloGraficos::bntAtualizarClick);
    connect(ui->bntImprimir, &QPushButton::clicked, this, &TformModuloGraficos::bntImprimirClick);
    // Fechar only closes the dialog; `abrirModuloGraficos` runs it modally with `exec`.
    connect(ui->bntFechar, &QPushButton::clicked, this, &QDialog::close);
}

TformModuloGraficos::~TformModuloGraficos() = default;

QChart* TformModuloGraficos::grafico() const { return m_vista->chart(); }

// Return and Enter in the period editor refresh the chart and are consumed, so QDialog does not
// also treat them as pressing a default button.
bool TformModuloGraficos::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->ed_periodo && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            bntAtualizarClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloGraficos::FormShow(QDate referencia) {
    // An invalid `referencia` falls back to today. For Inadimplencia the editor is hidden, so
    // focus goes to Atualizar.
    ui->ed_periodo->setDate(referencia.isValid() ? referencia : QDate::currentDate());
    if (m_tipo == TipoGrafico::Inadimplencia)
        ui->bntAtualizar->setFocus();
    else
        ui->ed_periodo->setFocus();
    // Typing replaces the first part of the period at once.
    ui->ed_periodo->setSelectedSection(ui->ed_periodo->sectionAt(0));
    // Loads and draws immediately, so the window opens with a chart.
    bntAtualizarClick();
}

void TformModuloGraficos::bntAtualizarClick() {
    // Receivables always use today, ignoring the hidden editor.
    const QDate ref = m_tipo == TipoGrafico::Inadimplencia ? QDate::currentDate() : ui->ed_periodo->date();
    try {
        m_dados = lerDadosGrafico(m_tipo, ref);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(), q("Erro ao calcular os valores do gráfico."), e);
        return;
    }
    mostrar();
}

namespace {

// The chart of the figures; on paper the page carries the title.
QChart* montarGrafico(const DadosGrafico& g, bool comTitulo) {
    auto* chart = new QChart;
    // `mostrar` passes true; `imagemParaImpressao` passes false.
    if (comTitulo) chart->setTitle(g.titulo + q(" - ") + g.subtitulo);
    QFont ft = chart->titleFont();
    // The title font is made two points larger than the default, and bold.
    ft.setPointSizeF(ft.pointSizeF() + 2);
    ft.setBold(true);
    chart->setTitleFont(ft);
    chart->setLocalizeNumbers(true);
    chart->setLocale(brasil());
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

    QAbstractBarSeries* serie = g.empilhado ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    // `menor` and `maior` start at 0, so the value axis always includes zero; the low end drops
    // below zero only for a negative value, such as a loss.
    qint64 menor = 0, maior = 0;
    for (const auto& s : g.series) {
        auto* conjunto = new QBarSet(s.nome);
        conjunto->setColor(s.cor);
        conjunto->setBorderColor(s.cor.darker(120));
        for (qint64 c : s.centavos) {
            // Bars are drawn in reais: 12345 cents becomes 123.45.
            conjunto->append(double(c) / 100.0);
            menor = qMin(menor, c);
            maior = qMax(maior, c);
        }
        serie->append(conjunto);
    }
    // Stacked bars reach the sum of their series, so the top is recomputed per category. For
    // example, 300,00 overdue plus 200,00 to fall due gives a bar up to 500,00, while the
    // per-value maximum alone would be 300,00. `menor` keeps its per-value result.
    if (g.empilhado) {
        maior = 0;
        for (int i = 0; i < g.categorias.size(); ++i) {
            qint64 soma = 0;
            // Assumes every series has exactly one value per category.
            for (const auto& s : g.series) soma += s.centavos[size_t(i)];
            maior = qMax(maior, soma);
        }
    }
    chart->addSeries(serie);

    auto* eixoX = new QBarCategoryAxis;
    // With no categories, a single placeholder label keeps the axis from being empty.
    eixoX->append(g.categorias.isEmpty() ? QStringList{q("(sem valores)")} : g.categorias);
    eixoX->setTitleText(g.eixoX);
    // With more than 16 categories (a month's days, for instance), labels turn vertical so they do
    // not overlap.
    if (g.categorias.size() > 16) eixoX->setLabelsAngle(-90);
    eixoX->setTruncateLabels(false);
    chart->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);

    auto* eixoY = new QValueAxis;
    // The top is at least 1,00, so a chart of all zeros still gets a real range;
    // `applyNiceNumbers` then rounds both ends to tidy ticks.
    eixoY->setRange(double(menor) / 100.0, qMax(double(maior) / 100.0, 1.0));
    eixoY->applyNiceNumbers();
    eixoY->setLabelFormat(q("R$ %.2f"));
    eixoY->setTitleText(q("Valor (R$)"));
    chart->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);

    return chart;
}

}  // namespace

void TformModuloGraficos::mostrar() {
    const DadosGrafico& g = m_dados;
    QChart* chart = montarGrafico(g, true);
    // The old chart is deleted only after the view holds the new one, so the view never points at
    // a freed chart.
    QChart* antigo = m_vista->chart();
    m_vista->setChart(chart);
    delete antigo;

    // The numbers under the chart, with their totals.
    QTableWidget* t = ui->grade;
    // `clear` drops both the items and the heading labels; they are set again below.
    t->clear();
    t->setColumnCount(int(g.titulosTabela.size()));
    t->setHorizontalHeaderLabels(g.titulosTabela);
    // One extra row for totals, added only when there is at least one row.
    t->setRowCount(int(g.tabela.linhas.size()) + (g.tabela.linhas.isEmpty() ? 0 : 1));
    // One running total per column. Text columns stay at zero and are never shown.
    std::vector<qint64> somas(size_t(g.tabela.colunas.size()), 0);
    int r = 0;
    for (const QVariantList& linha : g.tabela.linhas) {
        for (int c = 0; c < linha.size(); ++c) {
            const FieldInfo& i = g.tabela.info[size_t(c)];
            auto* item = new QTableWidgetItem(plataforma::formatValue(linha.at(c), i));
            if (i.kind != FieldInfo::Kind::Text) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Money is totalled in whole cents through `toCents`; counts go through
                // `toLongLong`.
                somas[size_t(c)] += i.kind == FieldInfo::Kind::Money ? plataforma::toCents(linha.at(c))
                                                                     : linha.at(c).toLongLong();
            }
            t->setItem(r, c, item);
        }
        ++r;
    }
    // The bold totals row: "Total" under text columns, summed cents formatted as money, and plain
    // sums of counts.
    if (!g.tabela.linhas.isEmpty()) {
        QFont negrito = t->font();
        negrito.setBold(true);
        for (int c = 0; c < g.tabela.colunas.size(); ++c) {
            const FieldInfo& i = g.tabela.info[size_t(c)];
            QString texto = q("Total");
            if (i.kind == FieldInfo::Kind::Money)
                texto = Dinheiro::deCentavos(somas[size_t(c)]).exibicao();
            else if (i.kind == FieldInfo::Kind::Integer)
                texto = QString::number(somas[size_t(c)]);
            auto* item = new QTableWidgetItem(texto);
            item->setFont(negrito);
            if (i.kind != FieldInfo::Kind::Text) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    }
    // When empty, the message depends on the chart kind; otherwise the status repeats the subtitle
    // with a full stop.
    ui->status->setText(g.vazio ? (m_tipo == TipoGrafico::Inadimplencia
                                       ? q("Nenhuma conta a receber em aberto.")
                                       : q("Nenhum lançamento no caixa neste período."))
                                : g.subtitulo + QLatin1Char('.'));
}

QImage TformModuloGraficos::imagemParaImpressao() const {
    // Drawn apart from the window, at a fixed size, so the page does not depend on how the
    // window was sized; twice the pixels for a sharp print.
    QGraphicsScene cena;
    // Built without a title, because the printed page shows title and subtitle itself.
    QChart* chart = montarGrafico(m_dados, false);
    cena.addItem(chart);  // the scene owns it
    const QRectF area(0, 0, 820, 367);  // the page's 190 by 85 mm
    chart->setGeometry(area);
    // A flat white background with no rounded border, matching the white image.
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);
    // 1640×734 is exactly twice 820×367; `render` scales the scene area onto the whole image.
    QImage img(1640, 734, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    cena.render(&p, QRectF(0, 0, img.width(), img.height()), area);
    // The painter is ended before the image is returned.
    p.end();
    return img;
}

void TformModuloGraficos::bntImprimirClick() {
    const DadosGrafico& g = m_dados;
    // The "Grafico" source has a single row: the image as a blob, then the title and subtitle.
    auto imagem = std::make_shared<relatorios::Tabela>();
    imagem->colunas = {q("IMAGEM"), q("TITULO"), q("SUBTITULO")};
    imagem->info = {info(FieldInfo::Kind::Blob), info(FieldInfo::Kind::Text), info(FieldInfo::Kind::Text)};
    imagem->linhas << QVariantList{QVariant::fromValue(imagemParaImpressao()), g.titulo, g.subtitulo};
    relatorios::Fontes fontes;
    fontes.insert(q("Grafico"), relatorios::Fonte{{}, {}, {}, {}, imagem});
    // "Numeros" receives a copy of the rows currently shown, so the page lists what the window
    // lists.
    fontes.insert(q("Numeros"), relatorios::Fonte{{}, {}, {}, {}, std::make_shared<relatorios::Tabela>(g.tabela)});
    fontes.insert(q("Empresa"), relatorios::fonteDaEmpresa());
    // Indexed by `int(m_tipo)`, in the same enum order as `titulos`.
    static const char* const modelos[] = {"graficos/CaixaAnual.fr3", "graficos/CaixaMensal.fr3",
                                          "graficos/CaixaDiario.fr3", "graficos/Inadimplencia.fr3"};
    relatorios::mostrarRelatorio(q(modelos[int(m_tipo)]), fontes, this);
}

void abrirModuloGraficos(TipoGrafico tipo, QDate referencia, QWidget* pai) {
    // The dialog lives on the stack: `exec` blocks until it closes, and the window is destroyed on
    // return.
    TformModuloGraficos janela(tipo, pai);
    janela.resize(1000, 670);  // room for a window manager's frame on a 1280×720 screen
    janela.FormShow(referencia);
    janela.exec();
}

void registrarOperacoesDeGraficos() {
    using controller::Operacao;
    const struct {
        Operacao op;
        TipoGrafico tipo;
    } itens[] = {{Operacao::GraficoCaixaAnual, TipoGrafico::CaixaAnual},
                 {Operacao::GraficoCaixaMensal, TipoGrafico::CaixaMensal},
                 {Operacao::GraficoCaixaDiario, TipoGrafico::CaixaDiario},
                 {Operacao::GraficoInadimplencia, TipoGrafico::Inadimplencia}};
    // Each operation captures its chart kind by value and opens on today's date.
    for (const auto& i : itens)
        controller::registrar(i.op, [tipo = i.tipo](QWidget* pai) { abrirModuloGraficos(tipo, QDate::currentDate(), pai); });
    // The cash balance window's range: one month shows its days, a longer range the months of
    // the year it ends in.
    financas::definirGraficosDoCaixa([](QDate inicio, QDate fim, QWidget* pai) {
        // Both year and month must match. A range from March of one year to March of the next is
        // therefore annual, showing the months of the later year.
        const bool umMes = inicio.year() == fim.year() && inicio.month() == fim.month();
        abrirModuloGraficos(umMes ? TipoGrafico::CaixaMensal : TipoGrafico::CaixaAnual, fim, pai);
    });
}
