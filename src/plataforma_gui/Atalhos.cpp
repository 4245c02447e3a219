/*
 * Reads and gives Alt mnemonics in captions. semAtalho and letraDoAtalho parse the "&" marks.
 * darAtalhos first collects the letters already taken by a window's buttons, labels with a buddy
 * and tab titles. It then gives each unmarked button, and after them each unmarked tab, the first
 * free letter that posicaoLivre finds, and adds that letter to the shared set so no two captions
 * get the same one.
 */
#include "Atalhos.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QTabBar>
#include <QWidget>

namespace plataforma {

// A lone "&" is dropped, including a trailing one, and "&&" becomes "&": "Ca&ncelar && Sair" gives
// "Cancelar & Sair".
QString semAtalho(const QString& legenda) {
    QString texto;
    texto.reserve(legenda.size());
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        if (legenda.at(i) != QLatin1Char('&')) {
            texto += legenda.at(i);
            continue;
        }
        if (i + 1 < legenda.size() && legenda.at(i + 1) == QLatin1Char('&')) {
            texto += QLatin1Char('&');
            ++i;
        }
    }
    return texto;
}

QChar letraDoAtalho(const QString& legenda) {
    // Stops before the last character, since a trailing "&" marks nothing. Only the first real
    // mark counts, and "&&" pairs are stepped over.
    for (qsizetype i = 0; i + 1 < legenda.size(); ++i) {
        if (legenda.at(i) != QLatin1Char('&')) continue;
        const QChar c = legenda.at(i + 1);
        if (c == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // "&Salvar" gives 's'. A mark followed by punctuation, as in "&-x", gives a null QChar,
        // without looking further.
        return c.isLetterOrNumber() ? c.toLower() : QChar();
    }
    return QChar();
}

namespace {

// A letter the keyboard types with Alt as it is: an unaccented Latin letter or a digit.
bool letraDeTeclado(QChar c) {
    // Lower-cased first, so 'S' counts; an accented letter such as 'é' never does.
    const char16_t u = c.toLower().unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// Where the mnemonic goes in `legenda`, or -1: a word's first letter, then any other letter,
// then a digit, among those not in `usadas`.
qsizetype posicaoLivre(const QString& legenda, const QSet<QChar>& usadas) {
    auto livre = [&](qsizetype i) {
        const QChar c = legenda.at(i);
        return letraDeTeclado(c) && !usadas.contains(c.toLower());
    };
    // Three passes in order of preference. Example: "Novo item" with 'n' taken: N is taken, and
    // the 'i' that starts "item" is free, so the result is 5.
    for (qsizetype i = 0; i < legenda.size(); ++i)
        if (legenda.at(i).isLetter() && (i == 0 || !legenda.at(i - 1).isLetterOrNumber()) && livre(i)) return i;
    for (qsizetype i = 0; i < legenda.size(); ++i)
        if (legenda.at(i).isLetter() && livre(i)) return i;
    for (qsizetype i = 0; i < legenda.size(); ++i)
        if (legenda.at(i).isDigit() && livre(i)) return i;
    return -1;
}

QString comAtalho(const QString& legenda, QSet<QChar>& usadas) {
    QString texto = legenda;
    const qsizetype i = posicaoLivre(texto, usadas);
    // No free letter: the caption is returned without a mnemonic and nothing is added to usadas.
    if (i < 0) return legenda;
    usadas.insert(texto.at(i).toLower());
    // insert changes texto in place and returns it; the letter is recorded in lower case to match
    // letraDoAtalho.
    return texto.insert(i, QLatin1Char('&'));
}

}  // namespace

void darAtalhos(QWidget* janela) {
    if (!janela) return;
    QSet<QChar> usadas;
    const auto botoes = janela->findChildren<QAbstractButton*>();
    const auto abas = janela->findChildren<QTabBar*>();
    for (QAbstractButton* b : botoes)
        if (const QChar c = letraDoAtalho(b->text()); !c.isNull()) usadas.insert(c);
    // A label's mnemonic only moves focus when the label has a buddy, so only those labels claim
    // their letter.
    for (QLabel* l : janela->findChildren<QLabel*>())
        if (const QChar c = letraDoAtalho(l->text()); l->buddy() && !c.isNull()) usadas.insert(c);
    for (QTabBar* t : abas)
        for (int i = 0; i < t->count(); ++i)
            if (const QChar c = letraDoAtalho(t->tabText(i)); !c.isNull()) usadas.insert(c);
    for (QAbstractButton* b : botoes) {
        const QString texto = b->text();
        // Any "&", even a literal "&&", marks the caption as already handled, and it is skipped.
        if (texto.isEmpty() || texto.contains(QLatin1Char('&'))) continue;
        const QString novo = comAtalho(texto, usadas);
        if (novo != texto) b->setText(novo);
    }
    // Tabs are handled after every button, so buttons get the first pick of the free letters.
    for (QTabBar* t : abas)
        for (int i = 0; i < t->count(); ++i) {
            const QString texto = t->tabText(i);
            if (texto.isEmpty() || texto.contains(QLatin1Char('&'))) continue;
            const QString novo = comAtalho(texto, usadas);
            if (novo != texto) t->setTabText(i, novo);
        }
}

}  // namespace plataforma
