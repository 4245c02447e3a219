#pragma once
// The salon data module: attendances and their lines, products, services, service groups
// and appointments, all on formBanco's connection.

#include <QObject>

#include "Dataset.h"

class TformBanco;

class TformBancoExclusivo : public QObject {
    Q_OBJECT
public:
    // The lookups into formBanco's datasets are attached by ligar(), once formBanco exists.
    explicit TformBancoExclusivo(QObject* parent = nullptr);
    ~TformBancoExclusivo() override;
    void ligar(TformBanco* banco);

    plataforma::Dataset* qAtendimentos;
    plataforma::Dataset* qAtendimentosPagamentos;
    plataforma::Dataset* qAtendimentosProdutos;
    plataforma::Dataset* qAtendimentosServicos;
    plataforma::Dataset* qAtendimentosPagamentosDetalhe;
    plataforma::Dataset* qAtendimentosProdutosDetalhe;
    plataforma::Dataset* qAtendimentosServicosDetalhe;
    plataforma::Dataset* qProdutos;
    plataforma::Dataset* qServicos;
    plataforma::Dataset* qServicosGrupos;
    plataforma::Dataset* qHorariosAgendados;

private:
    plataforma::Dataset* criar(const char* nome, const QString& sql);
    bool m_ligado = false;
};

extern TformBancoExclusivo* formBancoExclusivo;
