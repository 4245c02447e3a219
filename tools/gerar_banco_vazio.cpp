// Writes the isql script that creates the empty salon database from the catalogue:
//   gerar_banco_vazio <database file to create> <script to write>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "Esquema.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "uso: gerar_banco_vazio <banco.fdb> <script.sql>\n";
        return 2;
    }
    QFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream s(&out);
    QString caminho = args[1];
    caminho.replace(QLatin1Char('\''), QStringLiteral("''"));
    s << "SET SQL DIALECT 3;\n";
    s << "CREATE DATABASE '" << caminho << "' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n";
    s << "SET TERM ^ ;\n";
    for (const QString& stmt : esquema::ddlPrincipal()) s << stmt << "^\n";
    s << "SET TERM ; ^\n";
    s << "COMMIT;\n";
    return out.flush() ? 0 : 1;
}
