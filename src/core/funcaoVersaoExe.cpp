/*
 * The version text comes from VORN_VERSAO at build time and is empty without it. Each caption
 * starts with the global title, or with TITULO_PROGRAMA while that title is empty.
 */
#include "funcaoVersaoExe.h"

#include "uModuloVariaveisGlobais.h"

QString funcaoVersaoExe() {
#ifdef VORN_VERSAO
    return QStringLiteral(VORN_VERSAO);
#else
    return {};
#endif
}

namespace {
QString titulo() {
    const QString t = globais().titulo;
    return t.isEmpty() ? QString::fromUtf8(TITULO_PROGRAMA) : t;
}
}  // namespace

QString legendaComVersao() {
    return titulo() + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" - Mensagem");
}
QString legendaComVersaoDoisEspacos() {
    return titulo() + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" -  Mensagem");
}
QString legendaComTitulo() { return titulo() + QStringLiteral(" - Mensagem"); }
QString legendaSimples() { return QStringLiteral("Mensagem"); }
