// A program that restores a backup over a database and nothing else, so that a test can kill
// it at any moment: ajudante_restauracao <program folder> <backup> <database>.

#include <QCoreApplication>
#include <cstdio>

#include "Backup.h"
#include "Plataforma.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    plataforma::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    plataforma::FirebirdTarget alvo;
    alvo.database = QString::fromLocal8Bit(argv[3]);
    const manutencao::ResultadoRestauracao r =
        manutencao::restaurarBackup(QString::fromLocal8Bit(argv[2]), alvo);
    if (r.situacao != manutencao::SituacaoRestauracao::Substituido)
        fprintf(stderr, "%s %s\n", qPrintable(r.erro), qPrintable(r.detalhes));
    return r.situacao == manutencao::SituacaoRestauracao::Substituido ? 0 : 1;
}
