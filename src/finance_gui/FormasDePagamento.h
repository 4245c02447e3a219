#pragma once
// The forms of payment every payment field offers, in this order.
#include <QStringList>

inline const QStringList& formasDePagamento() {
    static const QStringList f = {
        QStringLiteral("DINHEIRO"),         QStringLiteral("CARTÃO DE CRÉDITO"),
        QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("DEPÓSITO BANCÁRIO"),
        QStringLiteral("BOLETO"),           QStringLiteral("CARNÊ"),
        QStringLiteral("CHEQUE"),           QStringLiteral("OUTROS")};
    return f;
}
