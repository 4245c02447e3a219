#include "uModuloReceberParcelas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Consultas.h"
#include "Dinheiro.h"
#include "DbError.h"
#include "Textos.h"
#include "InputHelpers.h"
#include "JanelaContas.h"
#include "MessageBoxes.h"
#include "Salvamento.h"
#include "PrepararGrade.h"
#include "PagamentoFuncionarios.h"
#include "RascunhoDoPlano.h"
#include "Transaction.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::mensagens;

namespace {
QString conexao() { return TformBanco::CONEXAO_BANCO; }
QString temp() { return TformBanco::CONEXAO_TEMP; }

// The plan as the rest of the program shows dates and money: the scratch table keeps ISO
// dates and amounts in reais. Columns: instalment, issue day and time, due day, then the
// money: the receivables' total and commission, the payables' cost and total.
class ModeloDoPlano : public QSqlQueryModel {
public:
    explicit ModeloDoPlano(bool comComissao, QObject* pai) : QSqlQueryModel(pai), m_comComissao(comComissao) {}
    enum Coluna { Parcela, Emissao, Hora, Vencimento, Dinheiro1, Dinheiro2 };
    QVariant data(const QModelIndex& i, int papel) const override {
        const int c = i.column();
        const bool dinheiro = c == Dinheiro1 || c == Dinheiro2;
        if (papel == Qt::TextAlignmentRole && dinheiro) return int(Qt::AlignRight | Qt::AlignVCenter);
        const QVariant v = QSqlQueryModel::data(i, papel);
        if (papel != Qt::DisplayRole || v.isNull()) return v;
        if (c == Emissao || c == Vencimento) {
            const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v;
        }
        if (dinheiro) {
            // The commission's title carries the currency: its cells show the figure alone.
            const QString t = Dinheiro::doBanco(v).exibicao();
            return m_comComissao && c == Dinheiro2 ? t.mid(3) : t;
        }
        return v;
    }

private:
    bool m_comComissao;
};
}  // namespace

TformModuloReceberParcelas::TformModuloReceberParcelas(QWidget* parent)
    : TformModuloReceberParcelas(janelaReceber(), parent) {}

TformModuloReceberParcelas::TformModuloReceberParcelas(const JanelaContas& j, QWidget* parent)
    : QDialog(parent), m_j(j) {
    const financas::DescricaoContas& dc = *j.dados;
    setObjectName(dc.saida ? QStringLiteral("TformModuloPagarParcelas") : QStringLiteral("TformModuloReceberParcelas"));
    setWindowTitle(j.tituloParcelas);
    resize(900, 640);
    auto* principal = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    ed_conta = new QComboBox;
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setEditable(true);
    ed_conta->lineEdit()->setMaxLength(30);
    // The field takes no more than the column holds: a plan is never cut when stored.
    ed_documento = caixaDeTexto("ed_documento", dc.tamanhoDocumento);
    ed_codigo_cliente = caixaDeTexto("", 9);
    ed_codigo_cliente->setObjectName(j.nomeCodigoParteParcelas);
    ed_codigo_cliente->setToolTip(QStringLiteral("Código..."));
    ed_nome_cliente = caixaDeTexto("");
    ed_nome_cliente->setObjectName(j.nomeNomeParteParcelas);
    ed_nome_cliente->setToolTip(j.rotuloParteNome);
    ed_funcionario_codigo = caixaDeTexto("ed_funcionario_codigo", 9);
    ed_funcionario_nome = caixaDeTexto("ed_funcionario_nome");
    prepararCodigoENome(ed_codigo_cliente, ed_nome_cliente);
    prepararCodigoENome(ed_funcionario_codigo, ed_funcionario_nome);
    ImageCliente = new QToolButton;
    ImageCliente->setObjectName(j.nomeBotaoParteParcelas);
    ImageCliente->setText(QStringLiteral("..."));
    ImageFuncionario = new QToolButton;
    ImageFuncionario->setObjectName(QStringLiteral("ImageFuncionario"));
    ImageFuncionario->setText(QStringLiteral("..."));
    ed_valor_custo = caixaDeTexto("ed_valor_custo", 20);
    ed_valor_total = caixaDeTexto("ed_valor_total", 20);
    ed_vr_comissao = caixaDeTexto("ed_vr_comissao", 20);
    for (QLineEdit* c : {ed_valor_custo, ed_valor_total, ed_vr_comissao}) {
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setText(QStringLiteral("0,00"));
    }
    ed_obs = new QPlainTextEdit;
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setMaximumHeight(70);
    f->addRow(QStringLiteral("Conta"), ed_conta);
    f->addRow(QStringLiteral("Documento"), ed_documento);
    f->addRow(j.rotuloParteParcelas, linhaComBotao(ed_codigo_cliente, ed_nome_cliente, ImageCliente));
    auto* valores = new QHBoxLayout;
    for (auto [rotulo, caixa] : {std::pair{"Vr. de Custo", ed_valor_custo}, std::pair{"Vr. Total", ed_valor_total},
                                 std::pair{"Comissão", ed_vr_comissao}}) {
        if (caixa == ed_vr_comissao && !dc.temFuncionario()) continue;
        valores->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        valores->addWidget(caixa);
    }
    f->addRow(QString(), valores);
    f->addRow(QStringLiteral("Observação/Descrição/Motivo:"), ed_obs);
    if (dc.temFuncionario()) {
        f->addRow(QStringLiteral("Funcionario"), linhaComBotao(ed_funcionario_codigo, ed_funcionario_nome, ImageFuncionario));
    } else {
        // A side with no employee nor commission: the boxes exist, never shown nor read.
        for (QWidget* w : std::initializer_list<QWidget*>{ed_funcionario_codigo, ed_funcionario_nome, ImageFuncionario, ed_vr_comissao}) {
            w->setParent(this);
            w->hide();
        }
    }
    principal->addLayout(f);

    auto* grupo = new QGroupBox(QStringLiteral("Configure as opções abaixo para gerar pagamento parcelado para esta Venda"));
    grupo->setObjectName(QStringLiteral("grupo_parcelado"));
    auto* g = new QHBoxLayout(grupo);
    parcelas = caixaDeTexto("parcelas", 2);
    parcelas->setText(QStringLiteral("1"));
    parcelas->setToolTip(QStringLiteral("N° Parc."));
    parcelas->setValidator(new QIntValidator(0, 99, parcelas));
    parcelas->setMaximumWidth(50);
    vencimento = new QDateEdit;
    vencimento->setObjectName(QStringLiteral("vencimento"));
    vencimento->setCalendarPopup(true);
    vencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Intervalo = new QComboBox;
    Intervalo->setObjectName(QStringLiteral("Intervalo"));
    Intervalo->addItems(financas::nomesDosCiclos());
    Intervalo->setCurrentText(QStringLiteral("MENSAL"));
    bntAddPagmento = new QPushButton(QStringLiteral("Confirmar &Parcelas"));
    bntAddPagmento->setObjectName(QStringLiteral("bntAddPagmento"));
    bntLimpar = new QPushButton(QStringLiteral("&Limpar Parcelas"));
    bntLimpar->setObjectName(QStringLiteral("bntLimpar"));
    g->addWidget(new QLabel(QStringLiteral("Parc.:")));
    g->addWidget(parcelas);
    g->addWidget(new QLabel(QStringLiteral("1° Vencimento")));
    g->addWidget(vencimento);
    g->addWidget(new QLabel(QStringLiteral("Clico")));
    g->addWidget(Intervalo);
    g->addStretch(1);
    g->addWidget(bntAddPagmento);
    g->addWidget(bntLimpar);
    principal->addWidget(grupo);

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    plataforma::prepararGrade(DBGrid1, {.selecao = QAbstractItemView::ExtendedSelection});
    m_modelo = new ModeloDoPlano(dc.temFuncionario(), this);
    DBGrid1->setModel(m_modelo);
    principal->addWidget(DBGrid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bntConfirmar = new QPushButton(QStringLiteral("&Confirmar (Salvar)"));
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setEnabled(false);
    bntCancelar = new QPushButton(QStringLiteral("Ca&ncelar"));
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    botoes->addWidget(bntConfirmar);
    botoes->addWidget(bntCancelar);
    principal->addLayout(botoes);
    for (QPushButton* b : {bntAddPagmento, bntLimpar, bntConfirmar, bntCancelar}) b->setAutoDefault(false);
    QWidget* ordem[] = {ed_conta, ed_documento, ed_codigo_cliente, ImageCliente, ed_valor_custo, ed_valor_total,
                        ed_vr_comissao, ed_obs, ed_funcionario_codigo, ImageFuncionario, parcelas, vencimento,
                        Intervalo, bntAddPagmento, bntLimpar, bntConfirmar, bntCancelar};
    for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    connect(ed_codigo_cliente, &QLineEdit::textChanged, this, [this] {
        bool ok = false;
        const int c = ed_codigo_cliente->text().toInt(&ok);
        QString nome;
        if (ok && c > 0) {
            try {
                if (const auto p = financas::lerParte(*m_j.dados, conexao(), c))
                    nome = p->nome + QStringLiteral(" (") + p->apelido + QLatin1Char(')');
            } catch (const plataforma::DbError&) {
            }
        }
        ed_nome_cliente->setText(nome);
    });
    connect(ed_funcionario_codigo, &QLineEdit::textChanged, this, [this] {
        bool ok = false;
        const int c = ed_funcionario_codigo->text().toInt(&ok);
        QString nome;
        if (ok && c > 0) {
            try {
                nome = financas::nomeDoFuncionario(conexao(), c);
            } catch (const plataforma::DbError&) {
            }
        }
        ed_funcionario_nome->setText(nome);
    });
    connect(ImageCliente, &QToolButton::clicked, this, [this] {
        if (!m_j.escolherParte) return;
        if (const auto c = m_j.escolherParte(this)) ed_codigo_cliente->setText(QString::number(c->first));
    });
    connect(ImageFuncionario, &QToolButton::clicked, this, [this] {
        if (controller::escolherFuncionario(this) && formBanco && formBanco->qFuncionarios)
            ed_funcionario_codigo->setText(formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO")).toString());
    });
    connect(Intervalo, &QComboBox::currentTextChanged, this, [this](const QString& nome) {
        vencimento->setDate(financas::vencimentoDaParcela(QDate::currentDate(), financas::cicloDoNome(nome), 2));
    });
    connect(bntAddPagmento, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntAddPagmentoClick);
    connect(bntLimpar, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntLimparClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloReceberParcelas::reject);
}

TformModuloReceberParcelas::~TformModuloReceberParcelas() = default;

void TformModuloReceberParcelas::FormShow() {
    vencimento->setDate(QDate::currentDate().addMonths(1));
    bntLimparClick();
    try {
        ed_conta->addItems(financas::contasEmUso(*m_j.dados, conexao()));
    } catch (const plataforma::DbError&) {
    }
    ed_conta->setCurrentIndex(-1);
    ed_conta->setEditText(QString());
    if (m_j.dados->temFuncionario() && globais().funcionarioCodigo > 0) ed_funcionario_codigo->setText(QString::number(globais().funcionarioCodigo));
    ed_conta->setFocus();
}

void TformModuloReceberParcelas::travarDivida(bool travar) {
    for (QWidget* w : std::initializer_list<QWidget*>{ed_conta, ed_documento, ed_codigo_cliente, ImageCliente, ed_valor_custo,
                                                      ed_valor_total, ed_vr_comissao, ed_obs, ed_funcionario_codigo,
                                                      ImageFuncionario})
        w->setEnabled(!travar);
}

void TformModuloReceberParcelas::limparRascunho() {
    try {
        financas::limparRascunho(*m_j.dados, temp());
    } catch (const plataforma::DbError&) {
        // Errors in this step are ignored: the plan is made again over what is left.
    }
}

void TformModuloReceberParcelas::mostrarPlano() {
    QSqlQuery q(QSqlDatabase::database(temp()));
    q.exec(financas::consultaRascunho(*m_j.dados));
    m_modelo->setQuery(std::move(q));
    while (m_modelo->canFetchMore()) m_modelo->fetchMore();
    DBGrid1->resizeColumnsToContents();
}

void TformModuloReceberParcelas::bntLimparClick() {
    limparRascunho();
    m_plano.clear();
    m_gerado = false;
    bntConfirmar->setEnabled(false);
    travarDivida(false);
    mostrarPlano();
}

void TformModuloReceberParcelas::bntAddPagmentoClick() {
    const QString legenda = legendaComVersao();
    const auto recusar = [&](QWidget* foco, const QString& texto) {
        mensagens().warning(legenda, texto);
        foco->setFocus();
    };
    if (m_gerado) {
        recusar(bntLimpar, QStringLiteral("ATENÇÃO: As parcelas para este laçamento já foram geradas, caso deseje mudar clique em \"Limpar Parcelas\" e gere novamente!"));
        return;
    }
    if (ed_conta->currentText().trimmed().isEmpty()) return recusar(ed_conta, QStringLiteral("Preencha a conta de lançamento."));
    if (ed_documento->text().trimmed().isEmpty()) return recusar(ed_documento, QStringLiteral("Preencha o campo \"Documento\"."));
    if (ed_codigo_cliente->text().isEmpty() || ed_nome_cliente->text().isEmpty())
        return recusar(ed_codigo_cliente, m_j.informeParte);
    const financas::DescricaoContas& dc = *m_j.dados;
    const bool temFuncionario = dc.temFuncionario();
    const auto custo = financas::valorDigitado(ed_valor_custo->text());
    const auto total = financas::valorDigitado(ed_valor_total->text());
    const auto comissao = temFuncionario ? financas::valorDigitado(ed_vr_comissao->text()) : lerValorDigitado({});
    using Lido = std::pair<QWidget*, const ValorDigitado*>;
    for (const auto& [caixa, v] : {Lido{ed_valor_custo, &custo}, Lido{ed_valor_total, &total}, Lido{ed_vr_comissao, &comissao}})
        if (!*v) return recusar(caixa, v->erro);
    if (ed_valor_custo->text().isEmpty() || !custo || custo->centavos() < 0)
        return recusar(ed_valor_custo, QStringLiteral("Informe se houve valor de custo, ou deixe zerado!"));
    if (ed_valor_total->text().isEmpty() || !total || !total->positivo())
        return recusar(ed_valor_total, QStringLiteral("Informe o valor total da dívida."));
    if (temFuncionario && (ed_vr_comissao->text().isEmpty() || !comissao || comissao->centavos() < 0))
        return recusar(ed_vr_comissao, QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"));
    if (ed_obs->toPlainText().trimmed().isEmpty()) return recusar(ed_obs, QStringLiteral("Informe o motivo do lançamento."));
    if (temFuncionario && (ed_funcionario_codigo->text().isEmpty() || ed_funcionario_nome->text().isEmpty()))
        return recusar(ed_funcionario_codigo, QStringLiteral("Informe o funcionário responsável por este lançamento."));
    if (parcelas->text().trimmed().isEmpty())
        return recusar(parcelas, QStringLiteral("Informe a quantidade de parcelas que queira dividir."));
    const auto r = financas::gerarPlano({*total, *custo, *comissao, parcelas->text().toInt(), vencimento->date(),
                                           financas::cicloDoNome(Intervalo->currentText()), dc.parcelasAoCentavo});
    if (const auto* recusa = std::get_if<plataforma::Recusa>(&r))
        return recusar(parcelas, recusa->texto());
    const auto& plano = std::get<std::vector<financas::ParcelaDoPlano>>(r);
    // The plan goes to the scratch table whole or not at all: the first instalment that
    // fails stops it and leaves no plan.
    financas::ContaDoRascunho conta{ed_conta->currentText().trimmed(), ed_documento->text().trimmed(),
                                      ed_obs->toPlainText(), ed_codigo_cliente->text().toInt(),
                                      temFuncionario ? ed_funcionario_codigo->text().toInt() : 0,
                                      QDateTime::currentDateTime()};
    try {
        financas::gravarRascunho(dc, temp(), conta, plano);
    } catch (const plataforma::DbError& e) {
        bntLimparClick();
        plataforma::erroDeBanco(legenda, QStringLiteral("Erro ao gerar parcelas, verifique suas informações."), e);
        return;
    }
    m_plano = plano;
    m_gerado = true;
    bntConfirmar->setEnabled(true);
    travarDivida(true);
    mostrarPlano();
}

void TformModuloReceberParcelas::bntConfirmarClick() {
    const QString legenda = legendaComVersao();
    if (!m_gerado) {
        mensagens().warning(legenda, QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"));
        parcelas->setFocus();
        return;
    }
    financas::PlanoAGravar p{ed_conta->currentText().trimmed(), ed_documento->text().trimmed(),
                               ed_obs->toPlainText(), ed_codigo_cliente->text().toInt(),
                               m_j.dados->temFuncionario() ? ed_funcionario_codigo->text().toInt() : 0, m_plano};
    // On a failure nothing was stored; the plan stays on screen to try again.
    if (!plataforma::salvar({legenda, QStringLiteral("Erro salvar dados.")},
                            [&] { financas::gravarPlano(*m_j.dados, conexao(), p, QDateTime::currentDateTime()); }))
        return;
    m_gravado = true;
    accept();
}

void TformModuloReceberParcelas::done(int r) {
    if (!m_gravado &&
        !mensagens().question(legendaComVersao(),
                              QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
        return;
    limparRascunho();
    QDialog::done(r);
}

void abrirContaParcelas(const JanelaContas& j, QWidget* pai) {
    TformModuloReceberParcelas janela(j, pai);
    janela.FormShow();
    janela.exec();
}

void abrirReceberParcelas(QWidget* pai) { abrirContaParcelas(janelaReceber(), pai); }
