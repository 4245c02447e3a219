#include "CamposLigados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QValidator>
#include <QWidget>

#include "Dataset.h"
#include "Dinheiro.h"

namespace plataforma {

namespace {

using K = FieldInfo::Kind;

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// An entry mask as the catalogue writes it ("(99) 999999999;0;_": a digit may be left blank
// where it says 9 and must be typed where it says 0; the second part tells whether the
// literals are stored with the digits; the third is the blank character).
struct Mascara {
    QString qt;                  // the same mask in QLineEdit's notation
    bool guardaLiterais = true;  // false: the column holds only what was typed
    bool vazia() const { return qt.isEmpty(); }
};

Mascara converterMascara(const QString& catalogo) {
    Mascara m;
    if (catalogo.isEmpty()) return m;
    const QStringList partes = catalogo.split(QLatin1Char(';'));
    const QString formato = partes.value(0);
    m.guardaLiterais = partes.value(1) != QLatin1String("0");
    const QString branco = partes.value(2, QStringLiteral("_")).left(1);
    static const QString especiais = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    for (const QChar c : formato) {
        if (c == QLatin1Char('9'))
            m.qt += QLatin1Char('0');  // a digit or blank
        else if (c == QLatin1Char('0'))
            m.qt += QLatin1Char('9');  // a digit that must be typed
        else if (c == QLatin1Char('#'))
            m.qt += QLatin1Char('#');
        else if (especiais.contains(c))
            m.qt += QLatin1Char('\\') + c;
        else
            m.qt += c;
    }
    m.qt += QLatin1Char(';') + (branco.isEmpty() ? QStringLiteral(" ") : branco);
    return m;
}

QString digitos(const QString& s) {
    QString r;
    for (const QChar c : s)
        if (c.isDigit() && c.unicode() < 128) r += c;
    return r;
}

// The database counts characters, not UTF-16 units: an emoji is one character but two units,
// so the box's own length limit (in units) is set wide and this counts the characters.
class LimiteDeCaracteres : public QValidator {
public:
    LimiteDeCaracteres(int limite, QObject* pai) : QValidator(pai), m_limite(limite) {}
    State validate(QString& texto, int&) const override {
        return int(texto.toUcs4().size()) <= m_limite ? Acceptable : Invalid;
    }

private:
    int m_limite;
};

FieldInfo infoDe(const Dataset* d, const QString& coluna) {
    if (d && d->hasField(coluna)) return d->info(coluna);
    if (auto i = fieldInfo(d ? d->updateTable() : QString(), coluna)) return *i;
    return {};
}

}  // namespace

CamposLigados::CamposLigados(Dataset* dados, QWidget* janela) : m_dados(dados) {
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        const QVariant c = w->property(kPropriedade);
        if (!c.isValid() || c.toString().isEmpty()) continue;
        Ligacao l{c.toString().trimmed().toUpper(), w, {}, {}};
        preparar(l);
        m_ligacoes.append(l);
    }
}

const CamposLigados::Ligacao* CamposLigados::ligacao(const QString& coluna) const {
    for (const Ligacao& l : m_ligacoes)
        if (l.coluna.compare(coluna, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

QWidget* CamposLigados::caixa(const QString& coluna) const {
    const Ligacao* l = ligacao(coluna);
    return l ? l->caixa.data() : nullptr;
}

QStringList CamposLigados::colunas() const {
    QStringList r;
    for (const Ligacao& l : m_ligacoes) r.append(l.coluna);
    return r;
}

void CamposLigados::regraDeDinheiro(const QString& coluna, MoneyKeys regra) {
    if (auto* e = qobject_cast<QLineEdit*>(caixa(coluna))) applyMoneyKeys(e, regra);
}

void CamposLigados::preparar(Ligacao& l) {
    const FieldInfo info = infoDe(m_dados, l.coluna);
    // A box may name its own mask (a taxpayer number is a CPF or a CNPJ as the window says).
    const QVariant propria = l.caixa->property(kPropriedadeMascara);
    l.mascara = propria.isValid() ? propria.toString() : info.mask;
    if (auto* e = qobject_cast<QLineEdit*>(l.caixa)) {
        const Mascara m = converterMascara(l.mascara);
        if ((info.kind == K::Text || info.kind == K::FixedText || info.kind == K::Date) && !m.vazia())
            e->setInputMask(m.qt);
        else if ((info.kind == K::Text || info.kind == K::FixedText) && info.size > 0) {
            e->setMaxLength(2 * info.size);
            if (!e->validator()) e->setValidator(new LimiteDeCaracteres(info.size, e));
            setCharacterLimit(e, info.size);  // a longer paste is refused with a message
        }
        if (info.kind == K::Money || info.kind == K::Number || info.kind == K::Integer)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (auto* c = qobject_cast<QComboBox*>(l.caixa)) {
        if (c->isEditable() && info.size > 0 && c->lineEdit()) c->lineEdit()->setMaxLength(info.size);
    } else if (auto* de = qobject_cast<QDateEdit*>(l.caixa)) {
        // An empty date shows as a blank box (the first day the box allows stands for it).
        if (de->specialValueText().isEmpty()) de->setSpecialValueText(QStringLiteral(" "));
    }
}

void CamposLigados::mostrar(Ligacao& l, const QVariant& valor) {
    QWidget* w = l.caixa;
    if (!w) return;
    const FieldInfo info = infoDe(m_dados, l.coluna);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QString texto;
        switch (info.kind) {
            case K::Money: texto = Dinheiro::doBanco(valor).entrada(); break;
            case K::Date:
                texto = valor.isNull() ? QString() : valor.toDate().toString(kFormatoData);
                break;
            case K::Number:
                texto = valor.isNull() ? QString() : QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                         .toString(valor.toDouble(), 'g', 15);
                break;
            default: texto = valor.isNull() ? QString() : valor.toString();
        }
        if (!e->inputMask().isEmpty() && info.kind != K::Date) {
            // Digits fill the mask's places; a value stored with its literals gives its digits.
            e->setText(converterMascara(l.mascara).guardaLiterais ? texto : digitos(texto));
        } else {
            e->setText(texto);
        }
        e->setCursorPosition(0);
    } else if (auto* de = qobject_cast<QDateEdit*>(w)) {
        de->setDate(valor.isNull() || !valor.toDate().isValid() ? de->minimumDate() : valor.toDate());
    } else if (auto* sb = qobject_cast<QSpinBox*>(w)) {
        sb->setValue(valor.toInt());
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        cb->setChecked(valor.toInt() != 0);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString texto = valor.toString();
        if (c->isEditable())
            c->setEditText(texto);
        else
            c->setCurrentIndex(c->findText(texto));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(valor.toString());
    }
}

QVariant CamposLigados::ler(const Ligacao& l, bool* valido) const {
    if (valido) *valido = true;
    QWidget* w = l.caixa;
    if (!w) return {};
    const FieldInfo info = infoDe(m_dados, l.coluna);
    auto recusar = [&] {
        if (valido) *valido = false;
        return QVariant();
    };
    QString texto;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        texto = e->text();
        if (!e->inputMask().isEmpty()) {
            const QString so = digitos(texto);
            if (so.isEmpty()) return {};
            if (info.kind != K::Date && !converterMascara(l.mascara).guardaLiterais) return so;
            // A partly typed mask keeps its blanks out of what is stored.
            texto = e->displayText().replace(QLatin1Char('_'), QString()).trimmed();
        }
    } else if (auto* de = qobject_cast<QDateEdit*>(w)) {
        if (de->date() == de->minimumDate() && !de->specialValueText().isEmpty()) return {};
        return de->date();
    } else if (auto* sb = qobject_cast<QSpinBox*>(w)) {
        return sb->value();
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        return cb->isChecked() ? 1 : 0;
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        texto = c->currentText();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        texto = p->toPlainText();
    } else {
        return {};
    }

    switch (info.kind) {
        case K::Money: {
            // An empty money box holds zero: money cells are never left null. What the column
            // cannot hold exactly is refused, never rounded.
            const ValorDigitado d = lerValorDigitado(texto);
            return d ? d->paraBanco() : recusar();
        }
        case K::Integer: {
            if (texto.trimmed().isEmpty()) return {};
            bool ok = false;
            const qlonglong n = texto.trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : recusar();
        }
        case K::Number: {
            if (texto.trimmed().isEmpty()) return {};
            bool ok = false;
            double n = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto.trimmed(), &ok);
            if (!ok) n = texto.trimmed().toDouble(&ok);
            return ok ? QVariant(n) : recusar();
        }
        case K::Date: {
            if (digitos(texto).isEmpty()) return {};
            const QDate d = QDate::fromString(texto.trimmed(), kFormatoData);
            return d.isValid() ? QVariant(d) : recusar();
        }
        default: break;
    }
    if (texto.isEmpty()) return {};
    // What the box would have made of it had it been typed (a value put there by the program).
    switch (letterCase(w)) {
        case LetterCase::Upper:
            if (!qobject_cast<QPlainTextEdit*>(w)) texto = texto.toUpper();
            break;
        case LetterCase::Lower: texto = texto.toLower(); break;
        case LetterCase::None: break;
    }
    return texto;
}

QVariant CamposLigados::valorDaCaixa(const QString& coluna, bool* valido) const {
    const Ligacao* l = ligacao(coluna);
    if (!l) {
        if (valido) *valido = false;
        return {};
    }
    return ler(*l, valido);
}

void CamposLigados::mostrarValor(const QString& coluna, const QVariant& valor) {
    for (Ligacao& l : m_ligacoes)
        if (l.coluna.compare(coluna, Qt::CaseInsensitive) == 0) mostrar(l, valor);
}

void CamposLigados::lerDoRegistro() {
    const bool temLinha = m_dados && m_dados->isOpen() &&
                          (m_dados->state() != Dataset::State::Browse || m_dados->currentRow() >= 0);
    for (Ligacao& l : m_ligacoes) {
        const QVariant v = temLinha && m_dados->hasField(l.coluna) ? m_dados->value(l.coluna) : QVariant();
        mostrar(l, v);
        l.lido = ler(l, nullptr);
    }
}

QStringList CamposLigados::gravarNoRegistro() {
    QStringList invalidas;
    if (!m_dados) return invalidas;
    for (Ligacao& l : m_ligacoes) {
        bool valido = true;
        const QVariant v = ler(l, &valido);
        if (!valido) {
            invalidas.append(l.coluna);
            continue;
        }
        const bool igual = v.isNull() == l.lido.isNull() && (v.isNull() || v == l.lido);
        if (igual || !m_dados->hasField(l.coluna)) continue;
        m_dados->setValue(l.coluna, v);
        l.lido = v;
    }
    return invalidas;
}

QStringList CamposLigados::vazias(const QStringList& obrigatorias) const {
    QStringList r;
    for (const Ligacao& l : m_ligacoes) {
        const bool pedida = obrigatorias.isEmpty()
                                ? infoDe(m_dados, l.coluna).required
                                : obrigatorias.contains(l.coluna, Qt::CaseInsensitive);
        if (!pedida) continue;
        bool valido = true;
        const QVariant v = ler(l, &valido);
        if (!valido) continue;  // something is there, just not a value
        bool vazia = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
        if (auto* e = qobject_cast<QLineEdit*>(l.caixa.data());
            e && infoDe(m_dados, l.coluna).kind == K::Money)
            vazia = e->text().trimmed().isEmpty();
        if (vazia) r.append(l.coluna);
    }
    return r;
}

}  // namespace plataforma
