/*
 * Builds the salon datasets on the Banco connection and wires their relations in two stages. The
 * constructor creates each dataset as a child of the module, ties the three detail datasets to
 * qAtendimentos through ATE_CODIGO, and attaches the one lookup whose source it creates itself.
 * ligar() later adds the lookups whose sources are formBanco's datasets, so it has to run after
 * formBanco exists. The destructor deletes the datasets and clears the global pointer when it
 * names this instance.
 */
#include "uBancoExclusivo.h"

#include "uBanco.h"

using plataforma::Dataset;

// The instance in use; the destructor clears it only when it points at the object being destroyed,
// so a second instance cannot null out the first.
TformBancoExclusivo* formBancoExclusivo = nullptr;

TformBancoExclusivo::TformBancoExclusivo(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("formBancoExclusivo"));
    qAtendimentos = criar("qAtendimentos", QStringLiteral("SELECT * FROM ATENDIMENTOS"));
    qAtendimentosPagamentos =
        criar("qAtendimentosPagamentos", QStringLiteral("SELECT * FROM ATENDIMENTOS_PAGAMENTOS"));
    qAtendimentosProdutos =
        criar("qAtendimentosProdutos", QStringLiteral("SELECT * FROM ATENDIMENTOS_PRODUTOS"));
    qAtendimentosServicos =
        criar("qAtendimentosServicos", QStringLiteral("SELECT * FROM ATENDIMENTOS_SERVICOS"));
    qAtendimentosPagamentosDetalhe = criar("qAtendimentosPagamentosDetalhe",
                                           QStringLiteral("SELECT * FROM ATENDIMENTOS_PAGAMENTOS"));
    qAtendimentosProdutosDetalhe = criar("qAtendimentosProdutosDetalhe",
                                         QStringLiteral("SELECT * FROM ATENDIMENTOS_PRODUTOS"));
    qAtendimentosServicosDetalhe = criar("qAtendimentosServicosDetalhe",
                                         QStringLiteral("SELECT * FROM ATENDIMENTOS_SERVICOS"));
    qProdutos = criar("qProdutos", QStringLiteral("SELECT * FROM PRODUTOS ORDER BY PRO_CODIGO"));
    qServicos = criar("qServicos", QStringLiteral("SELECT * FROM SERVICOS ORDER BY SER_CODIGO"));
    qServicosGrupos =
        criar("qServicosGrupos", QStringLiteral("SELECT * FROM SERVICOS_GRUPO ORDER BY SER_GRUPO_ID"));
    qHorariosAgendados =
        criar("qHorariosAgendados", QStringLiteral("SELECT * FROM \"HORARIOS_AGENDADOS\""));

    // Pairs the master's ATE_CODIGO with each detail's own field; the plain datasets over the same
    // three tables above carry no such link.
    qAtendimentosPagamentosDetalhe->setMaster(qAtendimentos, QStringLiteral("ATE_CODIGO"),
                                              QStringLiteral("APAG_ATENDIMENTO"));
    qAtendimentosProdutosDetalhe->setMaster(qAtendimentos, QStringLiteral("ATE_CODIGO"),
                                            QStringLiteral("APROD_ATENDIMENTO"));
    qAtendimentosServicosDetalhe->setMaster(qAtendimentos, QStringLiteral("ATE_CODIGO"),
                                            QStringLiteral("ASER_ATENDIMENTO"));
    // qServicosGrupos is created a few lines above, so this lookup can be attached in the
    // constructor, unlike the ones in ligar() whose sources live in formBanco.
    qServicos->addLookup({QStringLiteral("GRUPO_NOME"), QStringLiteral("Nome do Gurpo"),
                          QStringLiteral("SER_GRUPO"), qServicosGrupos,
                          QStringLiteral("SER_GRUPO_ID"), QStringLiteral("SER_GRUPO_NOME")});
}

TformBancoExclusivo::~TformBancoExclusivo() {
    // findChildren searches recursively by default, so this reaches every dataset made by criar(),
    // since each has this module as parent.
    qDeleteAll(findChildren<Dataset*>());
    if (formBancoExclusivo == this) formBancoExclusivo = nullptr;
}

Dataset* TformBancoExclusivo::criar(const char* nome, const QString& sql) {
    // Every dataset is bound to the Banco connection by name and owned by the module, which is how
    // the destructor finds them.
    auto* d = new Dataset(TformBanco::CONEXAO_BANCO, this);
    d->setObjectName(QLatin1String(nome));
    d->setSql(sql);
    return d;
}

void TformBancoExclusivo::ligar(TformBanco* banco) {
    // The body runs at most once per instance; a null call returns before setting m_ligado, so a
    // later call with formBanco still attaches the lookups.
    if (m_ligado || !banco) return;
    m_ligado = true;
    // The professional's name is read from formBanco->qFuncionarios by FUN_CODIGO; this source
    // only exists after the connect step, hence the delay until ligar().
    qAtendimentos->addLookup({QStringLiteral("PROFISSIONAL_NOME"),
                              QStringLiteral("Nome do Profissional"),
                              QStringLiteral("ATE_PROFISSIONAL"), banco->qFuncionarios,
                              QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME")});
    qProdutos->addLookup({QStringLiteral("FORNECEDOR_NOME"), QStringLiteral("Fornecedor"),
                          QStringLiteral("PRO_FORNECEDOR"), banco->qFornecedores,
                          QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME")});
    qHorariosAgendados->addLookup({QStringLiteral("PROFISSIONAL_NOME"),
                                   QStringLiteral("Profissional Nome"),
                                   QStringLiteral("HAG_PROFISSIONAL"), banco->qFuncionarios,
                                   QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME")});
}
