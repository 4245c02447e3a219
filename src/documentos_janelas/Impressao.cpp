#include "Impressao.h"

#include "MessageBoxes.h"
#include "Relatorio.h"
#include "Visualizador.h"

namespace gerador {

bool imprimir(const QString& modelo, const QMap<QString, Conjunto>& conjuntos, QWidget* pai) {
    relatorios::Fontes f;
    for (auto it = conjuntos.cbegin(); it != conjuntos.cend(); ++it)
        f.insert(it.key(), relatorios::Fonte{it->sql, it->valores, it->conexao, {}});
    return relatorios::mostrarRelatorio(modelo, f, pai);
}

void mostrarErro(const QString& texto, const QString& tecnico) {
    plataforma::mensagens().error(QStringLiteral("Mensagem"),
                                  texto + QStringLiteral("\r\n\r\nDados técnicos do erro: \" ") + tecnico + QLatin1Char('"'));
}

}  // namespace gerador
