/*
 * Splits one debt into a plan of instalments and stores it. bntAddPagmentoClick validates the debt
 * and asks financas::gerarPlano for the instalments. It then writes them to a scratch table on the
 * temporary connection and shows them through ModeloDoPlano. Once a plan exists, the debt's fields
 * are locked and Confirm is enabled; Clear drops the scratch rows and unlocks them.
 * bntConfirmarClick stores the plan kept in m_plano on the main connection. m_gerado and m_gravado
 * carry the state between these steps, and done clears the scratch table whenever the window
 * closes.
 */
#include "uModuloReceberParcelas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>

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
// Two connections are used: the main one for stored accounts, parties and employees, and the
// temporary one for the scratch plan.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
QString temp() { return TformBanco::CONEXAO_TEMP; }

// The plan as the rest of the program shows dates and money: the scratch table keeps ISO
// dates and amounts in reais. Columns: instalment, issue day and time, due day, then the
// money: the receivables' total and commission, the payables' cost and total.
class ModeloDoPlano : public QSqlQueryModel {
public:
    // comComissao tells whether the second money column is the commission.
    explicit ModeloDoPlano(bool comComissao, QObject* pai) : QSqlQueryModel(pai), m_comComissao(comComissao) {}
    enum Coluna { Parcela, Emissao, Hora, Vencimento, Dinheiro1, Dinheiro2 };
    QVariant data(const QModelIndex& i, int papel) const override {
        const int c = i.column();
        const bool dinheiro = c == Dinheiro1 || c == Dinheiro2;
        // Alignment is answered for money cells before any data is read, so even empty cells are
        // right-aligned.
        if (papel == Qt::TextAlignmentRole && dinheiro) return int(Qt::AlignRight | Qt::AlignVCenter);
        const QVariant v = QSqlQueryModel::data(i, papel);
        // Only displayed, non-null values are rewritten; other roles and nulls pass through
        // unchanged.
        if (papel != Qt::DisplayRole || v.isNull()) return v;
        if (c == Emissao || c == Vencimento) {
            // The date comes either as a QDate or as text whose first ten characters are read as
            // ISO, so a time after the date is ignored. Text that cannot be read as a date is
            // shown as stored.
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
    setupUi(this);
    const financas::DescricaoContas& dc = *j.dados;
    if (dc.saida) setObjectName(QStringLiteral("TformModuloPagarParcelas"));
    setWindowTitle(j.tituloParcelas);
    // The party's boxes are the side's.
    rotuloParte->setText(j.rotuloParteParcelas);
    ed_codigo_cliente->setObjectName(j.nomeCodigoParteParcelas);
    ed_nome_cliente->setObjectName(j.nomeNomeParteParcelas);
    ed_nome_cliente->setToolTip(j.rotuloParteNome);
    ImageCliente->setObjectName(j.nomeBotaoParteParcelas);
    // The field takes no more than the column holds: a plan is never cut when stored.
    ed_documento->setMaxLength(dc.tamanhoDocumento);
    ed_conta->lineEdit()->setMaxLength(30);
    prepararCodigoENome(ed_codigo_cliente, ed_nome_cliente);
    prepararCodigoENome(ed_funcionario_codigo, ed_funcionario_nome);
    for (QLineEdit* c : {ed_valor_custo, ed_valor_total, ed_vr_comissao}) {
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        // Every money box starts at 0,00, so a box left alone counts as zero: that passes for cost
        // and commission, but the total must still be raised above zero.
        c->setText(QStringLiteral("0,00"));
    }
    if (!dc.temFuncionario()) {
        // A side with no employee nor commission: the boxes exist, never shown nor read.
        for (QWidget* w : std::initializer_list<QWidget*>{rotuloComissao, ed_vr_comissao})
            w->hide();
        formulario->setRowVisible(linhaFuncionario, false);
    }
    // The validator allows 0 to 99; whether a count is acceptable is left to gerarPlano, whose
    // refusal bntAddPagmentoClick shows.
    parcelas->setValidator(new QIntValidator(0, 99, parcelas));
    Intervalo->addItems(financas::nomesDosCiclos());
    // This is set before the connect below, so this first choice does not recompute the due day;
    // FormShow sets it instead.
    Intervalo->setCurrentText(QStringLiteral("MENSAL"));
    plataforma::prepararGrade(DBGrid1, {.selecao = QAbstractItemView::ExtendedSelection});
    // The dialog owns the model; the model's second money column is the commission when the side
    // has an employee.
    m_modelo = new ModeloDoPlano(dc.temFuncionario(), this);
    DBGrid1->setModel(m_modelo);

    // Shows the name with the nickname in parentheses. An unknown code, a text that is not a
    // positive integer, or a failed read clears it, and bntAddPagmentoClick refuses an empty name.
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
    // Writing the picked code triggers the handler above, which fills the name.
    connect(ImageCliente, &QToolButton::clicked, this, [this] {
        if (!m_j.escolherParte) return;
        if (const auto c = m_j.escolherParte(this)) ed_codigo_cliente->setText(QString::number(c->first));
    });
    // The employee picker leaves its choice as the current row of formBanco->qFuncionarios, read
    // only when the picker returns true and that query exists.
    connect(ImageFuncionario, &QToolButton::clicked, this, [this] {
        if (controller::escolherFuncionario(this) && formBanco && formBanco->qFuncionarios)
            ed_funcionario_codigo->setText(formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO")).toString());
    });
    // Each change of cycle resets the due day box from today, replacing any date typed by hand.
    connect(Intervalo, &QComboBox::currentTextChanged, this, [this](const QString& nome) {
        vencimento->setDate(financas::vencimentoDaParcela(QDate::currentDate(), financas::cicloDoNome(nome), 2));
    });
    connect(bntAddPagmento, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntAddPagmentoClick);
    connect(bntLimpar, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntLimparClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloReceberParcelas::reject);
}

TformModuloReceberParcelas::~TformModuloReceberParcelas() = default;

// Clears any scratch plan first, so the grid starts empty, then offers the accounts in use; a
// failure to read them leaves the list empty.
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

// Once a plan exists these fields are locked: bntConfirmarClick reads them again when saving, and
// the lock keeps them equal to what the plan was made from. The count, cycle and due day stay
// open, because Confirm takes the instalments from m_plano instead.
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
    // The grid reads the scratch rows on the temporary connection. All rows are fetched before
    // resizing, so the column widths fit every instalment and not only the first batch.
    QSqlQuery q(QSqlDatabase::database(temp()));
    q.exec(financas::consultaRascunho(*m_j.dados));
    m_modelo->setQuery(std::move(q));
    while (m_modelo->canFetchMore()) m_modelo->fetchMore();
    DBGrid1->resizeColumnsToContents();
}

// Returns to the state before any plan: scratch rows dropped, m_plano empty, Confirm disabled, the
// debt's fields unlocked and the grid reloaded.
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
    // Only one plan at a time: a second generation is refused until Clear is used.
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
    // Unlike cost and commission, the total must be above zero before a plan is made.
    if (ed_valor_total->text().isEmpty() || !total || !total->positivo())
        return recusar(ed_valor_total, QStringLiteral("Informe o valor total da dívida."));
    if (temFuncionario && (ed_vr_comissao->text().isEmpty() || !comissao || comissao->centavos() < 0))
        return recusar(ed_vr_comissao, QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"));
    if (ed_obs->toPlainText().trimmed().isEmpty()) return recusar(ed_obs, QStringLiteral("Informe o motivo do lançamento."));
    if (temFuncionario && (ed_funcionario_codigo->text().isEmpty() || ed_funcionario_nome->text().isEmpty()))
        return recusar(ed_funcionario_codigo, QStringLiteral("Informe o funcionário responsável por este lançamento."));
    // Only an empty count is refused here; a count such as 0 reaches gerarPlano.
    if (parcelas->text().trimmed().isEmpty())
        return recusar(parcelas, QStringLiteral("Informe a quantidade de parcelas que queira dividir."));
    // gerarPlano returns either a refusal, shown with the focus on the count, or the list of
    // instalments; the side's parcelasAoCentavo setting goes along.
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
        // Clearing removes any rows already written and unlocks the fields before the error is
        // shown.
        bntLimparClick();
        plataforma::erroDeBanco(legenda, QStringLiteral("Erro ao gerar parcelas, verifique suas informações."), e);
        return;
    }
    // The plan is also kept in memory; that copy is what bntConfirmarClick stores.
    m_plano = plano;
    m_gerado = true;
    bntConfirmar->setEnabled(true);
    travarDivida(true);
    mostrarPlano();
}

void TformModuloReceberParcelas::bntConfirmarClick() {
    const QString legenda = legendaComVersao();
    // Confirm stays disabled without a plan; this check covers a call made anyway.
    if (!m_gerado) {
        mensagens().warning(legenda, QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"));
        parcelas->setFocus();
        return;
    }
    // The debt's fields are read again from the locked boxes; the instalments come from m_plano,
    // not from the scratch table.
    financas::PlanoAGravar p{ed_conta->currentText().trimmed(), ed_documento->text().trimmed(),
                               ed_obs->toPlainText(), ed_codigo_cliente->text().toInt(),
                               m_j.dados->temFuncionario() ? ed_funcionario_codigo->text().toInt() : 0, m_plano};
    // On a failure nothing was stored; the plan stays on screen to try again.
    if (!plataforma::salvar({legenda, QStringLiteral("Erro salvar dados.")},
                            [&] { financas::gravarPlano(*m_j.dados, conexao(), p, QDateTime::currentDateTime()); }))
        return;
    // Set before accept, so done skips the discard question.
    m_gravado = true;
    accept();
}

// Every close, saved or not, clears the scratch table; answering no keeps the window and its plan.
void TformModuloReceberParcelas::done(int r) {
    if (!m_gravado &&
        !mensagens().question(legendaComVersao(),
                              QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
        return;
    limparRascunho();
    QDialog::done(r);
}

// The window lives on the stack for one modal run; FormShow has no failure result here.
void abrirContaParcelas(const JanelaContas& j, QWidget* pai) {
    TformModuloReceberParcelas janela(j, pai);
    janela.FormShow();
    janela.exec();
}

void abrirReceberParcelas(QWidget* pai) { abrirContaParcelas(janelaReceber(), pai); }
