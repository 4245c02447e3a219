/*
 * Edits the salon's working hours: opening and closing times, the slot interval and up to three
 * optional breaks. The constructor fills the boxes with default values and lists the slots already
 * saved. quadro() reads and checks the boxes into a QuadroDeHorarios, and bntSalvarCadastroClick()
 * turns it into slots with agenda::gerarHorarios and hands them to agenda::substituirHorarios.
 * Once the boxes have been read, the list is reloaded from the database whether the save worked or
 * not, so it shows what is stored.
 */
#include "uHorariosConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "InputHelpers.h"
#include "Atendimentos.h"
#include "DbError.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uAgendaSalao.h"
#include "uBanco.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {
// Caption of every warning this window shows, and of the prompt before unsaved changes are
// discarded.
const QString MENSAGEM = QStringLiteral("Mensagem");
}

TformHorariosConfig::TformHorariosConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formHorariosConfig"));
    setWindowTitle(QStringLiteral(".:: Configurações do Quadro de Horários ::."));
    // Builds a time box. The mask requires two digits on each side of the colon and shows blanks
    // as '_'. It still lets out-of-range times such as 25:70 through, so quadro() checks them. The
    // width fits "000:000" plus a margin.
    auto hora = [this](const char* nome, const QString& texto) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setInputMask(QStringLiteral("99:99;_"));
        e->setText(texto);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 16);
        return e;
    };
    edInicio = hora("edInicio", QStringLiteral("08:00"));
    edFim = hora("edFim", QStringLiteral("18:00"));
    edIntervaloMinutos = new QComboBox(this);
    edIntervaloMinutos->setObjectName(QStringLiteral("edIntervaloMinutos"));
    edIntervaloMinutos->setEditable(true);
    // Offers 05, 10, … 120 in steps of five, 24 items in all. The padding only adds a leading zero
    // below 10, and 120 stays three digits.
    for (int m = 5; m <= 120; m += 5) edIntervaloMinutos->addItem(QString::number(m).rightJustified(2, QLatin1Char('0')));
    edIntervaloMinutos->setCurrentText(QStringLiteral("15"));
    // The box takes exactly what is typed: a typed "0" or "3" is not completed to a listed value.
    edIntervaloMinutos->setCompleter(nullptr);
    // A typed value is used as it is and never added to the list of choices.
    edIntervaloMinutos->setInsertPolicy(QComboBox::NoInsert);
    edIntervaloMinutos->setFixedWidth(edIntervaloMinutos->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 50);

    // Default times for the three breaks. They are only used when the matching box is ticked.
    const std::array<std::pair<QString, QString>, 3> iniciais = {
        std::make_pair(QStringLiteral("09:00"), QStringLiteral("09:30")),
        std::make_pair(QStringLiteral("12:00"), QStringLiteral("13:00")),
        std::make_pair(QStringLiteral("15:00"), QStringLiteral("15:30"))};
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Horário de Abertura"), this), 0, 0);
    grade->addWidget(edInicio, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Horário de Fechamento"), this), 1, 0);
    grade->addWidget(edFim, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Intervalo (minutos)"), this), 2, 0);
    grade->addWidget(edIntervaloMinutos, 2, 1);
    for (int i = 0; i < 3; ++i) {
        // The '&' before the number makes Alt+1, Alt+2 and Alt+3 toggle the breaks, while the
        // label reads "Parada 01" and so on.
        paradas[size_t(i)] = new QCheckBox(QStringLiteral("Parada 0&%1").arg(i + 1), this);
        paradas[size_t(i)]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        paradasInicio[size_t(i)] = hora("", iniciais[size_t(i)].first);
        // Overrides the empty name given to hora(). The number is padded to two digits, giving
        // parada01Inicio.
        paradasInicio[size_t(i)]->setObjectName(QStringLiteral("parada%1Inicio").arg(i + 1, 2, 10, QLatin1Char('0')));
        paradasFim[size_t(i)] = hora("", iniciais[size_t(i)].second);
        paradasFim[size_t(i)]->setObjectName(QStringLiteral("parada%1Fim").arg(i + 1, 2, 10, QLatin1Char('0')));
        auto* linha = new QHBoxLayout;
        linha->addWidget(paradasInicio[size_t(i)]);
        linha->addWidget(new QLabel(QStringLiteral("até"), this));
        linha->addWidget(paradasFim[size_t(i)]);
        linha->addStretch();
        grade->addWidget(paradas[size_t(i)], 3 + i, 0);
        grade->addLayout(linha, 3 + i, 1);
    }
    // The empty row below the breaks takes the spare height, which keeps the fields at the top.
    grade->setRowStretch(6, 1);

    DBGrid1 = new QListWidget(this);
    listaHorarios()->setObjectName(QStringLiteral("DBGrid1"));
    listaHorarios()->setFixedWidth(listaHorarios()->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 60);
    // The list is only a display, so Tab skips it.
    listaHorarios()->setFocusPolicy(Qt::NoFocus);
    bntSalvarCadastro = new QPushButton(QStringLiteral("&Modificar Horários"), this);
    bntSalvarCadastro->setObjectName(QStringLiteral("bntSalvarCadastro"));
    bntSalvarCadastro->setAutoDefault(false);

    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(grade);
    esquerda->addWidget(bntSalvarCadastro, 0, Qt::AlignLeft);
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Horários atuais"), this));
    direita->addWidget(listaHorarios(), 1);
    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 1);
    tudo->addLayout(direita);
    resize(520, 420);

    connect(bntSalvarCadastro, &QPushButton::clicked, this, [this] { bntSalvarCadastroClick(); });
    // The saved slots are shown before the dialog opens.
    lerHorarios();
    edInicio->setFocus();
    // Registered once the boxes hold their starting values, as it is again after each successful
    // save.
    plataforma::askBeforeDiscarding(this, MENSAGEM);
}

TformHorariosConfig::~TformHorariosConfig() = default;

// The list is cleared first, so a failed read leaves it empty rather than showing slots that may
// be stale.
void TformHorariosConfig::lerHorarios() {
    listaHorarios()->clear();
    try {
        for (const QTime& t : agenda::horariosGravados(TformBanco::CONEXAO_BANCO))
            listaHorarios()->addItem(t.toString(QStringLiteral("HH:mm")));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível ler os horários."), e);
    }
}

// Checks the boxes in this order: opening, closing, interval, then each ticked break. The first
// box that fails gets a warning and the focus, and nothing is returned.
std::optional<agenda::QuadroDeHorarios> TformHorariosConfig::quadro() {
    agenda::QuadroDeHorarios q;
    auto ler = [](QLineEdit* e, int& destino) {
        const auto m = agenda::minutosDe(e->text());
        if (!m) {
            mensagens().warning(MENSAGEM, QStringLiteral("Informe um horário válido (hh:mm, de 00:00 a "
                                                         "23:59). Os horários não foram modificados."));
            e->setFocus();
            return false;
        }
        destino = *m;
        return true;
    };
    // Short-circuits: the closing time is not read when the opening time fails, so only one
    // warning appears.
    if (!ler(edInicio, q.abertura) || !ler(edFim, q.fechamento)) return std::nullopt;
    const auto intervalo = agenda::intervaloDe(edIntervaloMinutos->currentText());
    // Text that cannot be read as a number, and zero or negative values, are refused here.
    if (!intervalo || *intervalo <= 0) {
        mensagens().warning(MENSAGEM, agenda::mensagens::intervaloInvalido());
        edIntervaloMinutos->setFocus();
        return std::nullopt;
    }
    q.intervalo = *intervalo;
    for (size_t i = 0; i < 3; ++i) {
        q.paradas[i].ativa = paradas[i]->isChecked();
        // An unchecked break is not read at all.
        if (q.paradas[i].ativa &&
            (!ler(paradasInicio[i], q.paradas[i].inicio) || !ler(paradasFim[i], q.paradas[i].fim)))
            return std::nullopt;
    }
    return q;
}

// Nothing touches the database when the boxes fail to read. A Recusa shows its own text, and a
// database error says the old slots were kept.
bool TformHorariosConfig::bntSalvarCadastroClick() {
    const auto q = quadro();
    if (!q) return false;
    bool feito = false;
    try {
        agenda::substituirHorarios(TformBanco::CONEXAO_BANCO, agenda::gerarHorarios(*q));
        feito = true;
        plataforma::askBeforeDiscarding(this, MENSAGEM);  // what is in the boxes now is saved
    } catch (const atendimento::Recusa& r) {
        mensagens().warning(MENSAGEM, r.texto());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(),
                                QStringLiteral("Não foi possível modificar os horários. Os horários anteriores "
                                               "foram mantidos."),
                                e);
    }
    // Reloads after both success and failure, so the list matches what the database now holds.
    lerHorarios();
    return feito;
}

// The dialog lives on the stack and is destroyed when exec() returns.
void abrirHorariosConfig(QWidget* pai) {
    TformHorariosConfig j(pai);
    j.exec();
}

}  // namespace atendimento_janelas
