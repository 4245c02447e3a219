#pragma once
// A print as a user makes it in tests: an action opens the report preview, which is written
// to a PDF and closed; the PDF's text comes back, or what went wrong.

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <functional>

#include "Impressos.h"
#include "TestePrograma.h"
#include "Visualizador.h"

namespace teste {

// `captura`: the name of a picture of the preview (none when empty).
inline QString imprimirPelaVisualizacao(const std::function<void()>& acao, const QString& destino,
                                        const QString& captura = {}) {
    QString problema;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
        if (!v) {
            problema = QStringLiteral("<a visualização não abriu>");
            return;
        }
        if (!captura.isEmpty()) capturar(v, captura);
        QString erro;
        if (!v->relatorio().gravarPdf(destino, erro)) problema = QStringLiteral("<pdf: %1>").arg(erro);
        v->bntFechar->click();
    });
    acao();
    return problema.isEmpty() ? textoDoPdf(destino) : problema;
}

}  // namespace teste
