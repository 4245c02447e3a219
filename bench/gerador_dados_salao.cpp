// gerador_dados_salao: fills a program folder's database with a made-up salon.
//
//   gerador_dados_salao --pasta DIR --escala pequena|grande [--semente N]
//                       [--data-final AAAA-MM-DD] [--vazio ARQUIVO.fbk] [--substituir]
//                       [--clientes N]   (N clients in place of the scale's; e.g. a million
//                                         clients with --escala minima, to measure the name
//                                         search at that size)

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "GeradorDados.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gerador_dados_salao"));
    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Preenche o banco de uma pasta do programa com um salão fictício."));
    args.addHelpOption();
    args.addOption({QStringLiteral("pasta"),
                    QStringLiteral("Pasta do programa que recebe o SALAO_DADOS.FDB."),
                    QStringLiteral("DIR")});
    args.addOption({QStringLiteral("escala"), QStringLiteral("minima, pequena ou grande."),
                    QStringLiteral("ESCALA"), QStringLiteral("pequena")});
    args.addOption({QStringLiteral("semente"),
                    QStringLiteral("Semente dos sorteios (mesma semente, mesmos dados)."),
                    QStringLiteral("N"), QStringLiteral("1")});
    args.addOption({QStringLiteral("data-final"),
                    QStringLiteral("Último dia do histórico do salão."),
                    QStringLiteral("AAAA-MM-DD"), QStringLiteral("2026-11-30")});
    args.addOption(
        {QStringLiteral("vazio"), QStringLiteral("Banco vazio de onde o banco gerado parte."),
         QStringLiteral("ARQUIVO"), QStringLiteral(VORN_PROGRAMA_DIR "/SALAO_DADOS_VAZIO.fbk")});
    args.addOption({QStringLiteral("clientes"),
                    QStringLiteral("Quantidade de clientes no lugar da quantidade da escala."),
                    QStringLiteral("N"), QStringLiteral("0")});
    args.addOption({QStringLiteral("substituir"),
                    QStringLiteral("Substitui um SALAO_DADOS.FDB que já exista.")});
    args.process(app);

    auto falhar = [](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
        // Each check prints its message on stderr and makes main return 1. The first check that
        // fails ends the run, so the options after it are never read.
        return 1;
    };
    gerador::Opcoes o;
    o.pasta = args.value(QStringLiteral("pasta"));
    if (o.pasta.isEmpty())
        return falhar(QStringLiteral("Informe a pasta do programa com --pasta."));
    // escalaPorNome gives an empty optional for a name it does not know, and that becomes the
    // error here. The default "pequena" always reaches this call, because --escala has a default.
    const auto escala = gerador::escalaPorNome(args.value(QStringLiteral("escala")));
    if (!escala)
        return falhar(QStringLiteral("Escala desconhecida: use minima, pequena ou grande."));
    o.escala = *escala;
    bool numero = false;
    // toULongLong clears numero for text that is not an unsigned integer, such as "-3" or "abc".
    // The same flag is used again for --clientes below.
    o.semente = args.value(QStringLiteral("semente")).toULongLong(&numero);
    if (!numero)
        return falhar(QStringLiteral("A semente deve ser um número inteiro não negativo."));
    // Text that is not in AAAA-MM-DD form gives an invalid QDate, which stops the run.
    o.dataFinal = QDate::fromString(args.value(QStringLiteral("data-final")), Qt::ISODate);
    if (!o.dataFinal.isValid())
        return falhar(QStringLiteral("Data final inválida: use AAAA-MM-DD."));
    o.bancoVazio = args.value(QStringLiteral("vazio"));
    o.substituir = args.isSet(QStringLiteral("substituir"));
    o.clientes = args.value(QStringLiteral("clientes")).toInt(&numero);
    // The default 0 passes this check, so a negative count is the only number that is refused.
    if (!numero || o.clientes < 0)
        return falhar(QStringLiteral("A quantidade de clientes deve ser um número inteiro não negativo."));
    // Each progress line is flushed as soon as it is printed, so it shows up while the generation
    // runs, even when stdout is piped.
    o.progresso = [](const QString& m) { std::printf("%s\n", qPrintable(m)), std::fflush(stdout); };

    // The timer starts only after every option has been checked, so the seconds reported cover
    // just gerar.
    QElapsedTimer relogio;
    relogio.start();
    const gerador::Resultado r = gerador::gerar(o);
    if (!r.ok) return falhar(r.erro);
    // Elapsed milliseconds are divided by 1000.0 to print seconds with one decimal. For example,
    // 12345 ms prints as 12.3 s.
    std::printf("Banco gerado em %s (escala %s, semente %llu) em %.1f s\n", qPrintable(r.banco),
                qPrintable(gerador::nomeDaEscala(o.escala)),
                static_cast<unsigned long long>(o.semente), relogio.elapsed() / 1000.0);
    return 0;
}
