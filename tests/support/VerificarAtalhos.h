#pragma once
// What a window offers the keyboard's Alt+letter: every visible button with text, tab title,
// menu title and menu item has a mnemonic, unique within its window (or its menu).
//
// Accepted without a mnemonic or with a shared one, and why:
//  - captions without a letter or digit ("...", "?", "<"): there is nothing to underline;
//  - a caption every letter of which another caption of the same window (or menu) already
//    uses: no free letter exists, so the letter is shared (Alt+letter then moves the focus
//    from one to the next, as Qt does with a repeated mnemonic) or left out;
//  - widgets of another window (a date box's calendar) and of item views (grid editors);
//  - Qt's own standard dialogs and message boxes, which carry Qt's translated captions.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include "Atalhos.h"

namespace teste {

namespace detalhe {

inline bool letraDeTeclado(QChar c) {
    const char16_t u = c.toLower().unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

struct Legenda {
    QString onde;   // what the problem names: the object's name and its caption
    QString texto;  // the caption as written, with its "&"
};

// Checks a group of captions that share the keyboard (a window, a menu).
inline void verificarGrupo(const QString& grupo, const QList<Legenda>& legendas, QStringList& problemas) {
    QHash<QChar, QStringList> porLetra;
    QSet<QChar> usadas;
    for (const Legenda& l : legendas) {
        const QChar c = plataforma::letraDoAtalho(l.texto);
        if (c.isNull()) continue;
        porLetra[c] << l.onde;
        usadas.insert(c);
    }
    // Whether a caption has a letter no caption of the group uses.
    auto letraLivre = [&](const QString& texto) -> QChar {
        for (const QChar c : plataforma::semAtalho(texto))
            if (letraDeTeclado(c) && !usadas.contains(c.toLower())) return c.toLower();
        return QChar();
    };
    for (const Legenda& l : legendas) {
        const QString visivel = plataforma::semAtalho(l.texto);
        bool temLetra = false;
        for (const QChar c : visivel) temLetra = temLetra || letraDeTeclado(c);
        if (!temLetra) continue;
        const QChar c = plataforma::letraDoAtalho(l.texto);
        const QChar livre = letraLivre(l.texto);
        if (c.isNull()) {
            if (!livre.isNull())
                problemas << QStringLiteral("%1: %2 sem atalho ('%3' está livre)").arg(grupo, l.onde, livre);
            continue;
        }
        if (porLetra.value(c).size() > 1 && !livre.isNull())
            problemas << QStringLiteral("%1: Alt+%2 repetido em %3 ('%4' está livre para %5)")
                             .arg(grupo, c.toUpper(), porLetra.value(c).join(QStringLiteral(", ")), livre, l.onde);
    }
}

inline bool deOutraJanela(const QWidget* w, const QWidget* janela) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == janela) return false;
        if (p->isWindow() || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    }
    return true;
}

inline void verificarMenu(const QString& nome, const QMenu* menu, QStringList& problemas) {
    QList<Legenda> itens;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty()) continue;
        itens << Legenda{a->objectName().isEmpty() ? QStringLiteral("\"%1\"").arg(a->text())
                                                   : QStringLiteral("%1 \"%2\"").arg(a->objectName(), a->text()),
                         a->text()};
        if (a->menu()) verificarMenu(nome + QStringLiteral(" > ") + plataforma::semAtalho(a->text()), a->menu(), problemas);
    }
    verificarGrupo(nome, itens, problemas);
}

}  // namespace detalhe

// What is missing or repeated in the window and its menus (menu bar, pop-up menus it owns,
// the menus of its buttons); empty when all is well. Call it with the window shown.
inline QStringList problemasDeAtalhos(QWidget* janela) {
    using namespace detalhe;
    QStringList problemas;
    const QString nomeJanela = QStringLiteral("%1 (%2)").arg(janela->objectName(), QString::fromLatin1(janela->metaObject()->className()));
    QList<Legenda> controles;
    auto nomear = [](const QObject* o, const QString& texto) {
        return QStringLiteral("%1 \"%2\"").arg(o->objectName(), texto);
    };
    if (auto* principal = qobject_cast<QMainWindow*>(janela); principal && principal->menuWidget()) {
        // The menu bar's titles take precedence: the window's buttons must not repeat them.
        if (auto* barra = qobject_cast<QMenuBar*>(principal->menuWidget()))
            for (QAction* a : barra->actions())
                if (a->isVisible() && a->menu()) {
                    controles << Legenda{nomear(a->menu(), a->text()), a->text()};
                    verificarMenu(nomeJanela + QStringLiteral(" > ") + plataforma::semAtalho(a->text()), a->menu(), problemas);
                }
    }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (deOutraJanela(b, janela) || !b->isVisibleTo(janela) || b->text().isEmpty()) continue;
        controles << Legenda{nomear(b, b->text()), b->text()};
    }
    for (QTabBar* t : janela->findChildren<QTabBar*>()) {
        if (deOutraJanela(t, janela) || !t->isVisibleTo(janela)) continue;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) controles << Legenda{QStringLiteral("aba \"%1\"").arg(t->tabText(i)), t->tabText(i)};
    }
    // A label's mnemonic takes its letter too (it puts the focus in its box).
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        if (deOutraJanela(l, janela) || !l->isVisibleTo(janela) || !l->buddy()) continue;
        if (!plataforma::letraDoAtalho(l->text()).isNull()) controles << Legenda{nomear(l, l->text()), l->text()};
    }
    verificarGrupo(nomeJanela, controles, problemas);
    for (QMenu* m : janela->findChildren<QMenu*>()) {
        if (qobject_cast<QMenuBar*>(m->parentWidget())) continue;  // seen above
        if (m->parentWidget() && deOutraJanela(m->parentWidget(), janela)) continue;
        bool daBarra = false;
        for (QWidget* p = m->parentWidget(); p; p = p->parentWidget()) daBarra = daBarra || qobject_cast<QMenuBar*>(p);
        if (daBarra || m->actions().isEmpty()) continue;
        verificarMenu(nomeJanela + QStringLiteral(" > menu ") + m->objectName(), m, problemas);
    }
    return problemas;
}

}  // namespace teste
