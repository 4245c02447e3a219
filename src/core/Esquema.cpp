#include "Esquema.h"

#include "EtapasEsquema.h"
#include "Senhas.h"

#include <QHash>

namespace esquema {

const std::vector<Tabela>& tabelasDefinidas();

const char* const SENHA_PADRAO = "147";
const QString EXPRESSAO_ANIVERSARIO = QStringLiteral(
    "(EXTRACT(MONTH FROM CLI_NASCIMENTO) * 100 + EXTRACT(DAY FROM CLI_NASCIMENTO))");
const char* const NOME_FUNCIONARIO_PADRAO = "FUNCIONARIO PADRAO";

namespace {

// The generator database keeps copies of some main tables with its own, wider fields.
Tabela copiaParaGerador(const Tabela& origem, std::initializer_list<const char*> inteirosGrandes,
                        std::initializer_list<const char*> textosLongos) {
    Tabela t{origem.nome, origem.chave, Base::Gerador, origem.colunas};
    for (Coluna& c : t.colunas) {
        for (const char* n : inteirosGrandes)
            if (qstrcmp(c.nome, n) == 0) c.tipo = Tipo::InteiroGrande;
        for (const char* n : textosLongos)
            if (qstrcmp(c.nome, n) == 0) {
                c.tipo = Tipo::Texto;
                c.tamanho = 255;
            }
        if (c.tipo == Tipo::Texto || c.tipo == Tipo::TextoFixo) c.tamanho *= 2;
    }
    return t;
}

std::vector<Tabela> montarTabelas() {
    std::vector<Tabela> todas = tabelasDefinidas();
    const Tabela* clientes = nullptr;
    const Tabela* receber = nullptr;
    const Tabela* empresa = nullptr;
    for (const Tabela& t : todas) {
        if (t.base != Base::Principal) continue;
        if (qstrcmp(t.nome, "CLIENTES") == 0) clientes = &t;
        if (qstrcmp(t.nome, "RECEBER") == 0) receber = &t;
        if (qstrcmp(t.nome, "EMPRESA") == 0) empresa = &t;
    }
    Tabela gClientes =
        copiaParaGerador(*clientes, {"CLI_CODIGO", "CLI_GRUPO", "CLI_STATUS"}, {"CLI_OBS"});
    for (Coluna& c : gClientes.colunas)
        if (qstrcmp(c.nome, "CLI_CEP") == 0) c.mascara = "99999-999;0;_";
    gClientes.colunas.push_back(
        {"CLI_AV1", Tipo::Texto, 200, false, "Primeiro: Avaslista 01 e CPF", "", ""});
    gClientes.colunas.push_back(
        {"CLI_AV2", Tipo::Texto, 200, false, "Segundo: Avaslista 02 e CPF", "", ""});
    Tabela gReceber =
        copiaParaGerador(*receber, {"REC_CODIGO", "REC_CLIENTE", "REC_FUNCIONARIO"}, {"REC_OBS"});
    Tabela gEmpresa{empresa->nome, empresa->chave, Base::Gerador, empresa->colunas};
    todas.push_back(std::move(gClientes));
    todas.push_back(std::move(gReceber));
    todas.push_back(std::move(gEmpresa));
    return todas;
}

QString tipoFirebird(const Coluna& c) {
    switch (c.tipo) {
        case Tipo::Texto: return QStringLiteral("VARCHAR(%1)").arg(c.tamanho);
        case Tipo::TextoFixo: return QStringLiteral("CHAR(%1)").arg(c.tamanho);
        case Tipo::Inteiro: return QStringLiteral("INTEGER");
        case Tipo::InteiroGrande: return QStringLiteral("BIGINT");
        case Tipo::Data: return QStringLiteral("DATE");
        case Tipo::Hora: return QStringLiteral("TIME");
        case Tipo::DataHora: return QStringLiteral("TIMESTAMP");
        case Tipo::Moeda: return QStringLiteral("DECIMAL(15,2) DEFAULT 0");
        case Tipo::Numero: return QStringLiteral("DOUBLE PRECISION");
        case Tipo::Quantidade: return QStringLiteral("DECIMAL(15,3) DEFAULT 0");
        case Tipo::TextoLongo: return QStringLiteral("BLOB SUB_TYPE 1");
        case Tipo::Imagem: return QStringLiteral("BLOB SUB_TYPE 0");
    }
    return {};
}

QString tipoSqlite(const Coluna& c) {
    switch (c.tipo) {
        case Tipo::Texto:
        case Tipo::TextoFixo: return QStringLiteral("VARCHAR(%1)").arg(c.tamanho);
        case Tipo::Inteiro:
        case Tipo::InteiroGrande: return QStringLiteral("INTEGER");
        case Tipo::Data: return QStringLiteral("DATE");
        case Tipo::Hora: return QStringLiteral("TIME");
        case Tipo::DataHora: return QStringLiteral("DATETIME");
        case Tipo::Moeda: return QStringLiteral("NUMERIC(15,2)");
        case Tipo::Numero:
        case Tipo::Quantidade: return QStringLiteral("DOUBLE");
        case Tipo::TextoLongo: return QStringLiteral("TEXT");
        case Tipo::Imagem: return QStringLiteral("BLOB");
    }
    return {};
}

}  // namespace

const Coluna* Tabela::coluna(const QString& n) const {
    for (const Coluna& c : colunas)
        if (n.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const std::vector<Tabela>& tabelas() {
    static const std::vector<Tabela> t = montarTabelas();
    return t;
}

const std::vector<Indice>& indices() {
    // What the windows search, order by and join on. Descending where the program orders or
    // takes the maximum descending: Firebird cannot walk an ascending index backwards.
    static const std::vector<Indice> i = {
        {"IX_CLIENTES_NOME", "CLIENTES", "CLI_NOME", false, false},
        {"IX_CLIENTES_APELIDO", "CLIENTES", "CLI_APELIDO", false, false},
        {"IX_CLIENTES_DOC_FIN", "CLIENTES", "CLI_DOC_FIN", false, false},
        {"IX_CLIENTES_NASCIMENTO", "CLIENTES", "CLI_NASCIMENTO", false, false},
        {"IX_CLIENTES_ANIVERSARIO", "CLIENTES",
         "COMPUTED BY (EXTRACT(MONTH FROM CLI_NASCIMENTO) * 100 + EXTRACT(DAY FROM CLI_NASCIMENTO))",
         false, false},
        {"IX_CLIENTES_GRUPO", "CLIENTES", "CLI_GRUPO", false, false},
        {"IX_CLIENTES_GRUPO_NOME", "CLIENTES_GRUPO", "CLI_GRUPO_NOME", false, false},
        {"IX_FORNECEDORES_NOME", "FORNECEDORES", "FOR_NOME", false, false},
        {"IX_FORNECEDORES_DOC_FIN", "FORNECEDORES", "FOR_DOC_FIN", false, false},
        {"IX_FUNCIONARIOS_NOME", "FUNCIONARIOS", "FUN_NOME", false, false},
        {"IX_SERVICOS_NOME", "SERVICOS", "SER_NOME", false, false},
        {"IX_SERVICOS_GRUPO", "SERVICOS", "SER_GRUPO", false, false},
        {"IX_SERVICOS_GRUPO_NOME", "SERVICOS_GRUPO", "SER_GRUPO_NOME", false, false},
        {"IX_PRODUTOS_NOME", "PRODUTOS", "PRO_NOME", false, false},
        {"IX_PRODUTOS_BARRAS", "PRODUTOS", "PRO_BARRAS", false, false},
        {"IX_PRODUTOS_FORNECEDOR", "PRODUTOS", "PRO_FORNECEDOR", false, false},
        {"IX_CONFIGURACOES_CHAVE_UP", "CONFIGURACOES", "COMPUTED BY (UPPER(CHAVE))", false, false},
        {"UQ_PERMISSOES_FUN_ACAO", "PERMISSOES", "PER_FUNCIONARIO, PER_ACAO", false, true},
        {"IX_HORARIOS_CONFIG_HORA", "HORARIOS_CONFIG", "HOR_HORA", false, false},
        {"IX_ATENDIMENTOS_CLIENTE", "ATENDIMENTOS", "ATE_CLIENTE", false, false},
        {"IX_ATENDIMENTOS_PROFISSIONAL", "ATENDIMENTOS", "ATE_PROFISSIONAL", false, false},
        {"IX_ATENDIMENTOS_INICIO", "ATENDIMENTOS", "ATE_INICIO", false, false},
        {"IX_ATENDIMENTOS_INICIO_D", "ATENDIMENTOS", "ATE_INICIO", true, false},
        {"IX_ATENDIMENTOS_HORARIO", "ATENDIMENTOS", "ATE_HORARIO", false, false},
        {"IX_ASER_ATENDIMENTO", "ATENDIMENTOS_SERVICOS", "ASER_ATENDIMENTO", false, false},
        {"IX_ASER_SERVICO", "ATENDIMENTOS_SERVICOS", "ASER_SERVICO", false, false},
        {"IX_APROD_ATENDIMENTO", "ATENDIMENTOS_PRODUTOS", "APROD_ATENDIMENTO", false, false},
        {"IX_APROD_PRODUTO", "ATENDIMENTOS_PRODUTOS", "APROD_PRODUTO", false, false},
        {"IX_APAG_ATENDIMENTO", "ATENDIMENTOS_PAGAMENTOS", "APAG_ATENDIMENTO", false, false},
        {"IX_HAGE_DATA", "HORARIOS_AGENDADOS", "HAGE_DATA", false, false},
        {"IX_HAGE_PROFISSIONAL", "HORARIOS_AGENDADOS", "HAG_PROFISSIONAL", false, false},
        {"IX_HAGE_CLIENTE", "HORARIOS_AGENDADOS", "HAGE_CLIENTE", false, false},
        {"IX_CAIXA_CODIGO_D", "CAIXA", "CAIXA_CODIGO", true, false},
        {"IX_CAIXA_DATA", "CAIXA", "CAIXA_DATA", false, false},
        {"IX_CAIXA_FUNCIONARIO", "CAIXA", "CAIXA_FUNCIONARIO", false, false},
        {"IX_CAIXA_VPAGAMENTO", "CAIXA", "CAIXA_VPAGAMENTO", false, false},
        {"IX_CAIXA_FPAGAMENTO", "CAIXA", "CAIXA_FPAGAMENTO", false, false},
        {"IX_CAIXA_CONTA", "CAIXA", "CAIXA_CONTA", false, false},
        {"IX_CAIXA_DOCUMENTO", "CAIXA", "CAIXA_DOCUMENTO", false, false},
        {"IX_RECEBER_EMISSAO_D", "RECEBER", "REC_DT_EMISSAO", true, false},
        {"IX_RECEBER_VENCIMENTO", "RECEBER", "REC_DT_VENCIMENTO", false, false},
        {"IX_RECEBER_CLIENTE", "RECEBER", "REC_CLIENTE", false, false},
        {"IX_RECEBER_FUNCIONARIO", "RECEBER", "REC_FUNCIONARIO", false, false},
        // The account lists of the receivables and payables windows walk these, one value
        // at a time.
        {"IX_RECEBER_CONTA", "RECEBER", "REC_CONTA", false, false},
        {"IX_PAGAR_CONTA", "PAGAR", "PAG_CONTA", false, false},
        {"IX_PAGAR_EMISSAO_D", "PAGAR", "PAG_DT_EMISSAO", true, false},
        {"IX_PAGAR_VENCIMENTO", "PAGAR", "PAG_DT_VENCIMENTO", false, false},
        {"IX_PAGAR_FORNECEDOR", "PAGAR", "PAG_FORNECEDOR", false, false},
        {"IX_FPAG_DATA_D", "FUNCIONARIOS_PAGAMENTOS", "FPAG_DATA_PAG, FPAG_CODIGO", true, false},
        {"IX_FPAG_FUNCIONARIO", "FUNCIONARIOS_PAGAMENTOS", "FPAG_FUNCIONARIO", false, false},
        {"IX_VENDAS_SERVICOS_SERVICO", "VENDAS_SERVICOS", "VENS_SERVICO", false, false},
        {"IX_ORCAMENTOS_SERVICOS_SERVICO", "ORCAMENTOS_SERVICOS", "ORCS_SERVICO", false, false},
        // The lists' orders, (column, code): each read starts where the last one ended,
        // straight from the index, both ways, at any size of the table.
        {"IX_CLIENTES_NOME_CODIGO", "CLIENTES", "CLI_NOME, CLI_CODIGO", false, false},
        {"IX_CLIENTES_NOME_CODIGO_D", "CLIENTES", "CLI_NOME, CLI_CODIGO", true, false},
        {"IX_CLIENTES_CODIGO_D", "CLIENTES", "CLI_CODIGO", true, false},
        {"IX_FORNECEDORES_NOME_CODIGO", "FORNECEDORES", "FOR_NOME, FOR_CODIGO", false, false},
        {"IX_FORNECEDORES_NOME_CODIGO_D", "FORNECEDORES", "FOR_NOME, FOR_CODIGO", true, false},
        {"IX_FORNECEDORES_CODIGO_D", "FORNECEDORES", "FOR_CODIGO", true, false},
        {"IX_FUNCIONARIOS_NOME_CODIGO", "FUNCIONARIOS", "FUN_NOME, FUN_CODIGO", false, false},
        {"IX_FUNCIONARIOS_NOME_CODIGO_D", "FUNCIONARIOS", "FUN_NOME, FUN_CODIGO", true, false},
        {"IX_FUNCIONARIOS_CODIGO_D", "FUNCIONARIOS", "FUN_CODIGO", true, false},
        {"IX_PRODUTOS_NOME_CODIGO", "PRODUTOS", "PRO_NOME, PRO_CODIGO", false, false},
        {"IX_PRODUTOS_NOME_CODIGO_D", "PRODUTOS", "PRO_NOME, PRO_CODIGO", true, false},
        {"IX_PRODUTOS_CODIGO_D", "PRODUTOS", "PRO_CODIGO", true, false},
        {"IX_SERVICOS_NOME_CODIGO", "SERVICOS", "SER_NOME, SER_CODIGO", false, false},
        {"IX_SERVICOS_NOME_CODIGO_D", "SERVICOS", "SER_NOME, SER_CODIGO", true, false},
        {"IX_SERVICOS_CODIGO_D", "SERVICOS", "SER_CODIGO", true, false},
        {"IX_RECEBER_EMISSAO_CODIGO_D", "RECEBER", "REC_DT_EMISSAO, REC_CODIGO", true, false},
        // The same order the other way: the list, newest first, also reads its last row (the
        // oldest), which without this index meant sorting the whole table at every opening.
        {"IX_RECEBER_EMISSAO_CODIGO", "RECEBER", "REC_DT_EMISSAO, REC_CODIGO", false, false},
        // Whether a receivable is open compares two of its columns, which no plain index
        // serves: the status filters of the list use exactly this expression.
        {"IX_RECEBER_ABERTA", "RECEBER",
         "COMPUTED BY (IIF(COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL, 1, 0))", false, false},
        // An employee's commission over a period: one range of this index, whatever the size
        // of the cash book.
        {"IX_CAIXA_FUNCIONARIO_DATA", "CAIXA", "CAIXA_FUNCIONARIO, CAIXA_DATA", false, false},
        // The cash book's filter by PIX identifier: one lookup, whatever the size of the book.
        {"IX_CAIXA_PIX_ID", "CAIXA", "CAIXA_PIX_ID", false, false},
        // The services' commissions over a period read the finalized attendances by the
        // moment they were finalized (or, on older ones, their end or start): exactly this
        // expression, one range of the index.
        {"IX_ATENDIMENTOS_FINALIZACAO", "ATENDIMENTOS",
         "COMPUTED BY (COALESCE(ATE_FINALIZADO, ATE_FIM, ATE_INICIO))", false, false},
        // The service lines an employee payment paid: cancelling it unmarks them.
        {"IX_ASER_COMISSAO_FPAG", "ATENDIMENTOS_SERVICOS", "ASER_COMISSAO_FPAG", false, false},
        // The payables list reads the same way as the receivables one.
        {"IX_PAGAR_EMISSAO_CODIGO_D", "PAGAR", "PAG_DT_EMISSAO, PAG_CODIGO", true, false},
        {"IX_PAGAR_EMISSAO_CODIGO", "PAGAR", "PAG_DT_EMISSAO, PAG_CODIGO", false, false},
        {"IX_PAGAR_ABERTA", "PAGAR",
         "COMPUTED BY (IIF(COALESCE(PAG_VR_PAGO, 0) < PAG_VR_TOTAL, 1, 0))", false, false},
        // A professional's bookings of a day, by start: the book's day and the overlap rule
        // read one range of it.
        {"IX_HAGE_PROF_DATA_INICIO", "HORARIOS_AGENDADOS", "HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO",
         false, false},
        // A client's bookings by day: the no-shows and cancellations of the last months.
        {"IX_HAGE_CLIENTE_DATA", "HORARIOS_AGENDADOS", "HAGE_CLIENTE, HAGE_DATA", false, false},
        {"IX_HAGS_AGENDAMENTO", "AGENDA_SERVICOS", "HAGS_AGENDAMENTO", false, false},
        // One attendance per booking (attendances without one are not limited).
        {"UQ_ATENDIMENTOS_HORARIO", "ATENDIMENTOS", "ATE_HORARIO, ATE_HORARIO_REPETIDO", false, true},
        // The attendance list by start and code, both ways; and its unfinished attendances
        // (open, or stored at the header step without a status) by exactly the expression
        // the list filters with: they are few, the table is every visit the salon ever had.
        {"IX_ATENDIMENTOS_INICIO_CODIGO", "ATENDIMENTOS", "ATE_INICIO, ATE_CODIGO", false, false},
        {"IX_ATENDIMENTOS_INICIO_CODIGO_D", "ATENDIMENTOS", "ATE_INICIO, ATE_CODIGO", true, false},
        {"IX_ATENDIMENTOS_NAO_FINALIZADOS", "ATENDIMENTOS", "COMPUTED BY (COALESCE(ATE_STATUS, 0))", false, false},
        // The receivables an attendance made: its reversal finds them by this link.
        {"IX_RECEBER_ATENDIMENTO", "RECEBER", "REC_ATENDIMENTO", false, false},
        // A client's receivables by due date: the open and overdue money of the card.
        {"IX_RECEBER_CLIENTE_VENCIMENTO", "RECEBER", "REC_CLIENTE, REC_DT_VENCIMENTO", false, false},
        // A client's visits newest first, ties by code: a page of the client's card reads
        // its fifty rows straight off this index (and the next page starts right after the
        // last one), and its last twelve months one range of it, however many visits the
        // client has.
        {"IX_ATE_CLIENTE_INICIO_CODIGO_D", "ATENDIMENTOS", "ATE_CLIENTE, ATE_INICIO, ATE_CODIGO", true, false},
        // The messages sent to a client, newest first (the card's history); those about a
        // booking; those of a day (the reminders already sent show in the day's outbox); the
        // reminders that included a receivable.
        {"IX_MENV_CLIENTE_QUANDO_D", "MENSAGENS_ENVIADAS", "MENV_CLIENTE, MENV_QUANDO, MENV_CODIGO", true, false},
        {"IX_MENV_AGENDAMENTO", "MENSAGENS_ENVIADAS", "MENV_AGENDAMENTO", false, false},
        {"IX_MENV_QUANDO", "MENSAGENS_ENVIADAS", "MENV_QUANDO", false, false},
        {"IX_MCON_RECEBER", "MENSAGENS_CONTAS", "MCON_RECEBER", false, false},
        {"IX_MCON_MENSAGEM", "MENSAGENS_CONTAS", "MCON_MENSAGEM", false, false},
        // The lists ordered by another column (a date, a name) estimate their row count from
        // their smallest and greatest code at every opening: the greatest is read off these
        // (the registers have theirs above).
        {"IX_ATENDIMENTOS_CODIGO_D", "ATENDIMENTOS", "ATE_CODIGO", true, false},
        {"IX_RECEBER_CODIGO_D", "RECEBER", "REC_CODIGO", true, false},
        {"IX_PAGAR_CODIGO_D", "PAGAR", "PAG_CODIGO", true, false},
        // The receivables an attendance booked, found by its document (its details window).
        {"IX_RECEBER_DOCUMENTO", "RECEBER", "REC_DOCUMENTO", false, false},
    };
    return i;
}

const Tabela* tabela(const QString& nome, Base base) {
    for (const Tabela& t : tabelas())
        if (t.base == base && nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const Coluna* coluna(const QString& nomeTabela, const QString& nomeColuna, Base base) {
    const Tabela* t = tabela(nomeTabela, base);
    return t ? t->coluna(nomeColuna) : nullptr;
}

const Coluna* coluna(const QString& nomeColuna) {
    static const QHash<QString, const Coluna*> porNome = [] {
        QHash<QString, const Coluna*> h;
        // Main tables win over the scratch and generator copies of the same column.
        for (Base b : {Base::Gerador, Base::Temp, Base::Principal})
            for (const Tabela& t : tabelas())
                if (t.base == b)
                    for (const Coluna& c : t.colunas) h.insert(QString::fromLatin1(c.nome), &c);
        return h;
    }();
    return porNome.value(nomeColuna.toUpper(), nullptr);
}

QString geradorDe(const Tabela& t) {
    return QStringLiteral("GEN_%1_ID").arg(QLatin1String(t.nome));
}

namespace {

QString ddlTabelaFuncionarios() {
    const QStringList tabela = {
        QStringLiteral("CREATE TABLE \"FUNCIONARIOS\" ("),
        QStringLiteral("\"FUN_CODIGO\" integer PRIMARY KEY,"),
        QStringLiteral("\"FUN_NOME\" varchar(100),"),
        QStringLiteral("\"FUN_SEXO\" varchar(9),"),
        QStringLiteral("\"FUN_CIVIL\" varchar(25),"),
        QStringLiteral("\"FUN_DOC_FIN\" varchar(19),"),
        QStringLiteral("\"FUN_DOC_ID\" varchar(25),"),
        QStringLiteral("\"FUN_NASCIMENTO\" date,"),
        QStringLiteral("\"FUN_TELEFONE\" varchar(15),"),
        QStringLiteral("\"FUN_FAX\" varchar(15),"),
        QStringLiteral("\"FUN_CELULAR\" varchar(15),"),
        QStringLiteral("\"FUN_EMAIL\" varchar(100),"),
        QStringLiteral("\"FUN_CADASTRO\" date,"),
        QStringLiteral("\"FUN_ALTERACAO\" date,"),
        QStringLiteral("\"FUN_LOGADOURO\" varchar(100),"),
        QStringLiteral("\"FUN_NUMERO\" varchar(15),"),
        QStringLiteral("\"FUN_COMPLEMENTO\" varchar(25),"),
        QStringLiteral("\"FUN_BAIRRO\" varchar(100),"),
        QStringLiteral("\"FUN_CEP\" varchar(11),"),
        QStringLiteral("\"FUN_CIDADE\" varchar(100),"),
        QStringLiteral("\"FUN_ESTADO\" varchar(50),"),
        QStringLiteral("\"FUN_PAIS\" varchar(50),"),
        QStringLiteral("\"FUN_FUNCAO\" varchar(100),"),
        QStringLiteral("\"FUN_SALARIO\" decimal(15, 2),"),
        QStringLiteral("\"FUN_ADMISSAO\" date,"),
        QStringLiteral("\"FUN_CARTEIRA\" varchar(20),"),
        QStringLiteral("\"FUN_PIS\" varchar(20),"),
        QStringLiteral("\"FUN_SENHA\" varchar(128),"),
        QStringLiteral("\"FUN_OBS\" blob sub_type 1,"),
        QStringLiteral("\"FUN_STATUS\" integer"),
        QStringLiteral(")"),
    };
    return tabela.join(QLatin1Char('\n'));
}

QString ddlGatilhoFuncionarios() {
    const QStringList gatilho = {
        QStringLiteral("CREATE TRIGGER \"FUNCIONARIOS_BI\""),
        QStringLiteral("ACTIVE"),
        QStringLiteral("BEFORE INSERT"),
        QStringLiteral("POSITION 0"),
        QStringLiteral("ON \"FUNCIONARIOS\""),
        QStringLiteral("as"),
        QStringLiteral("begin"),
        QStringLiteral("if (new.fun_codigo is null) then"),
        QStringLiteral("new.fun_codigo = gen_id(gen_funcionarios_id,1);"),
        QStringLiteral("end"),
    };
    return gatilho.join(QLatin1Char('\n'));
}

}  // namespace

QStringList funcionariosDDL() {
    // The default password is stored as its digest, like every other (a digest holds no quote).
    const QString padrao =
        QStringLiteral("INSERT INTO \"FUNCIONARIOS\" (\"FUN_CODIGO\",\"FUN_NOME\",\"FUN_SEXO\","
                       "\"FUN_SENHA\",\"FUN_STATUS\") VALUES (1,'FUNCIONARIO PADRAO',0,'") +
        senhas::cifrar(QLatin1String(SENHA_PADRAO)) + QStringLiteral("',1);");
    return {ddlTabelaFuncionarios(), ddlGatilhoFuncionarios(), padrao};
}

QString ddlColuna(const Tabela& t, const Coluna& c) {
    QString d = QLatin1String(c.nome) + QLatin1Char(' ') + tipoFirebird(c);
    if (qstrcmp(c.nome, t.chave) == 0) d += QStringLiteral(" NOT NULL PRIMARY KEY");
    return d;
}

QString ddlTabela(const Tabela& t) {
    if (qstrcmp(t.nome, "FUNCIONARIOS") == 0) return ddlTabelaFuncionarios();
    QStringList defs;
    for (const Coluna& c : t.colunas) defs << ddlColuna(t, c);
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(QLatin1String(t.nome), defs.join(QStringLiteral(",\n  ")));
}

bool temGerador(const Tabela& t) {
    const Coluna* chave = t.coluna(QLatin1String(t.chave));
    return chave && (chave->tipo == Tipo::Inteiro || chave->tipo == Tipo::InteiroGrande);
}

QString ddlGatilhoChave(const Tabela& t) {
    if (qstrcmp(t.nome, "FUNCIONARIOS") == 0) return ddlGatilhoFuncionarios();
    return QStringLiteral(
               "CREATE TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS\n"
               "BEGIN\n"
               "  IF (NEW.%2 IS NULL) THEN NEW.%2 = GEN_ID(%3, 1);\n"
               "END")
        .arg(QLatin1String(t.nome), QLatin1String(t.chave), geradorDe(t));
}

QString ddlIndice(const Indice& i) {
    const QString cols = QLatin1String(i.colunas);
    return QStringLiteral("CREATE %1%2INDEX %3 ON %4 %5")
        .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(),
             i.descendente ? QStringLiteral("DESCENDING ") : QString(), QLatin1String(i.nome),
             QLatin1String(i.tabela),
             cols.startsWith(QLatin1String("COMPUTED")) ? cols
                                                         : QLatin1Char('(') + cols + QLatin1Char(')'));
}

QString ddlTabelaControleCaixa() {
    return QStringLiteral(
        "CREATE TABLE CAIXA_CONTROLE (\n"
        "  CTRL_CODIGO INTEGER NOT NULL PRIMARY KEY,\n"
        "  CTRL_LANCAMENTOS BIGINT DEFAULT 0 NOT NULL\n"
        ")");
}

QString ddlLinhaControleCaixa() {
    return QStringLiteral(
        "UPDATE OR INSERT INTO CAIXA_CONTROLE (CTRL_CODIGO) VALUES (1) MATCHING (CTRL_CODIGO)");
}

QString ddlGatilhoCaixa() {
    // Whoever books holds the control row until its transaction ends. The key is drawn and
    // the newest balance read only after that lock, so a later key always carries the
    // balance of every booking committed before it, whatever the writer's isolation level
    // and whether it retries or not. Stored balances are never recomputed afterwards.
    // A READ COMMITTED writer that waited for another booking is told "update conflict" when
    // that one commits; it takes the lock again at once (it reads what was committed), so
    // a tool that never retries books after it instead of failing. A SNAPSHOT writer cannot
    // see the other booking: its conflict goes to the caller, which retries the operation.
    // The statement carries no colons: the program runs it through a driver that would take
    // them for parameters.
    return QStringLiteral(
        "CREATE OR ALTER TRIGGER CAIXA_BI FOR CAIXA ACTIVE BEFORE INSERT POSITION 0 AS\n"
        "  DECLARE VARIABLE TENTATIVAS INTEGER = 0;\n"
        "  DECLARE VARIABLE ANTERIOR DECIMAL(15,2);\n"
        "BEGIN\n"
        "  WHILE (TENTATIVAS >= 0) DO\n"
        "  BEGIN\n"
        "    BEGIN\n"
        "      UPDATE CAIXA_CONTROLE SET CTRL_LANCAMENTOS = CTRL_LANCAMENTOS + 1\n"
        "        WHERE CTRL_CODIGO = 1;\n"
        "      IF (ROW_COUNT = 0) THEN\n"
        "        INSERT INTO CAIXA_CONTROLE (CTRL_CODIGO, CTRL_LANCAMENTOS) VALUES (1, 1);\n"
        "      TENTATIVAS = -1;\n"
        "      WHEN GDSCODE DEADLOCK DO\n"
        "      BEGIN\n"
        "        TENTATIVAS = TENTATIVAS + 1;\n"
        "        IF (RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED'\n"
        "            OR TENTATIVAS > 50) THEN EXCEPTION;\n"
        "      END\n"
        "    END\n"
        "  END\n"
        "  IF (NEW.CAIXA_CODIGO IS NULL) THEN NEW.CAIXA_CODIGO = GEN_ID(GEN_CAIXA_ID, 1);\n"
        "  NEW.CAIXA_VCUSTO = COALESCE(NEW.CAIXA_VCUSTO, 0);\n"
        "  NEW.CAIXA_ENTRADA = COALESCE(NEW.CAIXA_ENTRADA, 0);\n"
        "  NEW.CAIXA_SAIDA = COALESCE(NEW.CAIXA_SAIDA, 0);\n"
        "  NEW.CAIXA_RJUROS = COALESCE(NEW.CAIXA_RJUROS, 0);\n"
        "  NEW.CAIXA_PJUROS = COALESCE(NEW.CAIXA_PJUROS, 0);\n"
        "  NEW.CAIXA_VCOMISSAO = COALESCE(NEW.CAIXA_VCOMISSAO, 0);\n"
        "  ANTERIOR = (SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC);\n"
        "  NEW.CAIXA_VATUAL = COALESCE(ANTERIOR, 0) + NEW.CAIXA_ENTRADA + NEW.CAIXA_RJUROS\n"
        "                     - NEW.CAIXA_SAIDA - NEW.CAIXA_PJUROS;\n"
        "END");
}

QString ddlTabelaControleAgenda() {
    return QStringLiteral(
        "CREATE TABLE AGENDA_CONTROLE (\n"
        "  AGC_PROFISSIONAL INTEGER NOT NULL PRIMARY KEY,\n"
        "  AGC_VEZES BIGINT DEFAULT 0 NOT NULL\n"
        ")");
}

QString ddlLinhasControleAgenda() {
    return QStringLiteral(
        "INSERT INTO AGENDA_CONTROLE (AGC_PROFISSIONAL) SELECT F.FUN_CODIGO FROM FUNCIONARIOS F "
        "WHERE NOT EXISTS (SELECT 1 FROM AGENDA_CONTROLE C WHERE C.AGC_PROFISSIONAL = F.FUN_CODIGO)");
}

QString ddlExcecaoHorarioOcupado() {
    return QStringLiteral("CREATE OR ALTER EXCEPTION HORARIO_OCUPADO 'HORARIO_OCUPADO'");
}

QString ddlGatilhoControleAgenda() {
    return QStringLiteral(
        "CREATE OR ALTER TRIGGER FUNCIONARIOS_AI_AGENDA FOR FUNCIONARIOS ACTIVE AFTER INSERT "
        "POSITION 10 AS\n"
        "BEGIN\n"
        "  UPDATE OR INSERT INTO AGENDA_CONTROLE (AGC_PROFISSIONAL) VALUES (NEW.FUN_CODIGO)\n"
        "    MATCHING (AGC_PROFISSIONAL);\n"
        "END");
}

QString ddlGatilhoSobreposicao() {
    // Every transaction of the program reads a snapshot, so looking for an overlap alone
    // would let two racing bookings both commit. A booking that takes time first updates
    // its professional's control row: whoever comes second waits for the first and, once
    // it commits, gets an update conflict; the program then runs the whole operation again
    // on a fresh snapshot, sees the winner and is refused with its code. Bookings that do
    // not take time (no-show, cancelled) and changes of status only or of client or name
    // take no lock and meet no rule, so overlaps an older version stored stay as they were.
    // Times are half-open: 10:00-11:00 and 11:00-12:00 do not overlap; an end not after
    // its start is midnight. No colons: see the cash book's trigger.
    return QStringLiteral(
        "CREATE OR ALTER TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO FOR HORARIOS_AGENDADOS ACTIVE\n"
        "BEFORE INSERT OR UPDATE POSITION 10 AS\n"
        "  DECLARE VARIABLE OUTRO INTEGER;\n"
        "BEGIN\n"
        "  IF (COALESCE(NEW.HAGE_STATUS, 0) IN (5, 6) OR NEW.HAG_PROFISSIONAL IS NULL\n"
        "      OR NEW.HAGE_DATA IS NULL OR NEW.HAGE_INICIO IS NULL) THEN EXIT;\n"
        "  IF (UPDATING) THEN\n"
        "    IF (OLD.HAG_PROFISSIONAL IS NOT DISTINCT FROM NEW.HAG_PROFISSIONAL\n"
        "        AND OLD.HAGE_DATA IS NOT DISTINCT FROM NEW.HAGE_DATA\n"
        "        AND OLD.HAGE_INICIO IS NOT DISTINCT FROM NEW.HAGE_INICIO\n"
        "        AND OLD.HAGE_FIM IS NOT DISTINCT FROM NEW.HAGE_FIM\n"
        "        AND COALESCE(OLD.HAGE_STATUS, 0) NOT IN (5, 6)) THEN EXIT;\n"
        "  UPDATE AGENDA_CONTROLE SET AGC_VEZES = AGC_VEZES + 1\n"
        "    WHERE AGC_PROFISSIONAL = NEW.HAG_PROFISSIONAL;\n"
        "  IF (ROW_COUNT = 0) THEN\n"
        "    INSERT INTO AGENDA_CONTROLE (AGC_PROFISSIONAL, AGC_VEZES) VALUES (NEW.HAG_PROFISSIONAL, 1);\n"
        "  OUTRO = (SELECT FIRST 1 A.HAGE_CODIGO FROM HORARIOS_AGENDADOS A\n"
        "    WHERE A.HAG_PROFISSIONAL = NEW.HAG_PROFISSIONAL AND A.HAGE_DATA = NEW.HAGE_DATA\n"
        "      AND A.HAGE_CODIGO IS DISTINCT FROM NEW.HAGE_CODIGO\n"
        "      AND COALESCE(A.HAGE_STATUS, 0) NOT IN (5, 6)\n"
        "      AND (NEW.HAGE_FIM IS NULL OR NEW.HAGE_FIM <= NEW.HAGE_INICIO OR A.HAGE_INICIO < NEW.HAGE_FIM)\n"
        "      AND (A.HAGE_FIM IS NULL OR A.HAGE_FIM <= A.HAGE_INICIO OR NEW.HAGE_INICIO < A.HAGE_FIM)\n"
        "    ORDER BY A.HAGE_INICIO, A.HAGE_CODIGO);\n"
        "  IF (OUTRO IS NOT NULL) THEN\n"
        "    EXCEPTION HORARIO_OCUPADO 'HORARIO_OCUPADO ' || OUTRO;\n"
        "END");
}

QStringList ddlRegraDaAgenda() {
    return {ddlExcecaoHorarioOcupado(), ddlGatilhoControleAgenda(), ddlGatilhoSobreposicao()};
}

const char* const VISAO_CLIENTES_POR_PALAVRA = "CLIENTES_POR_PALAVRA";

QString ddlTabelaPalavrasClientes() {
    return QStringLiteral(
        "CREATE TABLE CLIENTES_PALAVRAS (\n"
        "  CLIP_CLIENTE INTEGER NOT NULL,\n"
        "  CLIP_PALAVRA VARCHAR(100) NOT NULL\n"
        ")");
}

QString ddlProcedimentoPalavras() {
    // The same letters lose their accents as in funcaoRemoverAcentos, so the text a user types
    // is folded the same way by the program (normalizarNome). An apostrophe parts words
    // ("D ARC") and is also dropped ("DARC"), so both spellings find the name. Letters beyond
    // ASCII are written as UTF-8 literals, whatever the character set of the script's reader.
    return QStringLiteral(
        "CREATE OR ALTER PROCEDURE PALAVRAS_DO_NOME (NOME VARCHAR(1000))\n"
        "RETURNS (PALAVRA VARCHAR(100))\n"
        "AS\n"
        "  DECLARE VARIABLE S VARCHAR(1000);\n"
        "  DECLARE VARIABLE T VARCHAR(1000);\n"
        "  DECLARE VARIABLE P INTEGER;\n"
        "  DECLARE VARIABLE VEZ INTEGER = 1;\n"
        "BEGIN\n"
        "  S = UPPER(COALESCE(NOME, ''));\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(S, _UTF8'Á', 'A'), _UTF8'À', 'A'), _UTF8'Â', 'A'), _UTF8'Ä', 'A'), _UTF8'Ã', 'A');\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(S, _UTF8'É', 'E'), _UTF8'È', 'E'), _UTF8'Ê', 'E'), _UTF8'Ë', 'E');\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(S, _UTF8'Í', 'I'), _UTF8'Ì', 'I'), _UTF8'Î', 'I'), _UTF8'Ï', 'I');\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(S, _UTF8'Ó', 'O'), _UTF8'Ò', 'O'), _UTF8'Ô', 'O'), _UTF8'Ö', 'O'), _UTF8'Õ', 'O');\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(S, _UTF8'Ú', 'U'), _UTF8'Ù', 'U'), _UTF8'Û', 'U'), _UTF8'Ü', 'U');\n"
        "  S = REPLACE(REPLACE(S, _UTF8'Ñ', 'N'), _UTF8'Ç', 'C');\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(S, '-', ' '), '.', ' '), ',', ' '), '/', ' '), '(', ' '), ')', ' ');\n"
        "  S = REPLACE(REPLACE(REPLACE(REPLACE(S, '\"', ' '), ';', ' '), '&', ' '), '_', ' ');\n"
        "  S = REPLACE(REPLACE(REPLACE(S, ASCII_CHAR(9), ' '), ASCII_CHAR(10), ' '), ASCII_CHAR(13), ' ');\n"
        "  S = REPLACE(REPLACE(REPLACE(S, _UTF8'´', ''''), _UTF8'’', ''''), '`', '''');\n"
        "  WHILE (VEZ <= 2) DO\n"
        "  BEGIN\n"
        "    T = '';\n"
        "    IF (VEZ = 1) THEN T = REPLACE(S, '''', ' ');\n"
        "    ELSE IF (POSITION('''' IN S) > 0) THEN T = REPLACE(S, '''', '');\n"
        "    WHILE (POSITION('  ' IN T) > 0) DO T = REPLACE(T, '  ', ' ');\n"
        "    T = TRIM(T);\n"
        "    WHILE (T <> '') DO\n"
        "    BEGIN\n"
        "      PALAVRA = SUBSTRING(T FROM 1 FOR 100);\n"
        "      SUSPEND;\n"
        "      P = POSITION(' ' IN T);\n"
        "      IF (P = 0) THEN T = '';\n"
        "      ELSE T = SUBSTRING(T FROM P + 1);\n"
        "    END\n"
        "    VEZ = VEZ + 1;\n"
        "  END\n"
        "END");
}

QStringList ddlIndicesPalavrasClientes() {
    return {QStringLiteral("ALTER TABLE CLIENTES_PALAVRAS ADD CONSTRAINT PK_CLIENTES_PALAVRAS "
                           "PRIMARY KEY (CLIP_CLIENTE, CLIP_PALAVRA)"),
            QStringLiteral("CREATE INDEX IX_CLIENTES_PALAVRAS_PALAVRA ON CLIENTES_PALAVRAS "
                           "(CLIP_PALAVRA, CLIP_CLIENTE)")};
}

QString ddlGatilhoPalavrasClientes() {
    // Every writer of CLIENTES (this program, another workstation, a tool) keeps the words:
    // the old name's go with it, the new name's come in the same transaction.
    return QStringLiteral(
        "CREATE OR ALTER TRIGGER CLIENTES_AIUD_PALAVRAS FOR CLIENTES ACTIVE\n"
        "AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS\n"
        "BEGIN\n"
        "  IF (UPDATING) THEN\n"
        "    IF (OLD.CLI_CODIGO = NEW.CLI_CODIGO AND OLD.CLI_NOME IS NOT DISTINCT FROM NEW.CLI_NOME) THEN EXIT;\n"
        "  IF (NOT INSERTING) THEN\n"
        "    DELETE FROM CLIENTES_PALAVRAS WHERE CLIP_CLIENTE = OLD.CLI_CODIGO;\n"
        "  IF (NOT DELETING) THEN\n"
        "    INSERT INTO CLIENTES_PALAVRAS (CLIP_CLIENTE, CLIP_PALAVRA)\n"
        "      SELECT DISTINCT NEW.CLI_CODIGO, PALAVRA FROM PALAVRAS_DO_NOME(NEW.CLI_NOME);\n"
        "END");
}

QString ddlVisaoClientesPorPalavra() {
    // Every column of the client, so a search read from the words shows what the register's
    // grid shows (a step that adds a client column builds the view again). The key is joined
    // through an expression so the engine always reads from the words typed and sorts what it
    // found, whatever the order asked: it never walks the whole table in that order instead.
    QStringList colunas{QStringLiteral("P.CLIP_PALAVRA")};
    for (const Coluna& c : tabela(QStringLiteral("CLIENTES"))->colunas)
        colunas << QStringLiteral("C.") + QLatin1String(c.nome);
    return QStringLiteral("CREATE OR ALTER VIEW %1 AS SELECT %2 FROM CLIENTES_PALAVRAS P "
                          "JOIN CLIENTES C ON C.CLI_CODIGO = P.CLIP_CLIENTE + 0")
        .arg(QLatin1String(VISAO_CLIENTES_POR_PALAVRA), colunas.join(QStringLiteral(", ")));
}

QString ddlPreencherPalavrasClientes() {
    return QStringLiteral(
        "INSERT INTO CLIENTES_PALAVRAS (CLIP_CLIENTE, CLIP_PALAVRA) "
        "SELECT DISTINCT C.CLI_CODIGO, P.PALAVRA FROM CLIENTES C "
        "LEFT JOIN PALAVRAS_DO_NOME(C.CLI_NOME) P ON 1 = 1 WHERE P.PALAVRA IS NOT NULL AND "
        "NOT EXISTS (SELECT 1 FROM CLIENTES_PALAVRAS X WHERE X.CLIP_CLIENTE = C.CLI_CODIGO)");
}

// A client's pending reminder, kept by the database itself: one row per client with an open
// receivable (due date given) that had no reminder since its due date, holding the oldest
// such due date and the client's name (the outbox lists them by name, a page at a time, and
// counts them by due date). Every write path of the receivables, of the reminders' records
// and of the clients' names goes through these triggers, in the writer's own transaction;
// the money stays where the finance and attendance operations put it: this is only a
// summary of it.
//
// Each change of a client's pending receivables writes the client's row, so two
// workstations changing the same client's receivables at once meet an update conflict and
// the program runs the later operation again on fresh data; two that would both create the
// row get the same conflict (a repeated key becomes LEMBRETE_CONCORRENTE, whose text the
// program reads as an update conflict).
namespace {

// Whether the receivable named by `r` (an alias or a context: "R", "OLD", "NEW") is pending:
// a client, a due date, open, and no reminder sent since its due date.
QString pendente(const QString& r) {
    return QStringLiteral(
               "%1.REC_CLIENTE IS NOT NULL AND %1.REC_DT_VENCIMENTO IS NOT NULL "
               "AND COALESCE(%1.REC_VR_RECEBIDO, 0) < %1.REC_VR_TOTAL "
               "AND NOT EXISTS (SELECT 1 FROM MENSAGENS_CONTAS LX JOIN MENSAGENS_ENVIADAS LM "
               "ON LM.MENV_CODIGO = LX.MCON_MENSAGEM WHERE LX.MCON_RECEBER = %1.REC_CODIGO "
               "AND LM.MENV_ENVIADA = 1 AND LM.MENV_QUANDO >= CAST(%1.REC_DT_VENCIMENTO AS TIMESTAMP))")
        .arg(r);
}

// For every receivable REC of a reminder's records: its client's row is set right (the
// receivable may have stopped or started being pending).
QString acertarContasDoLembrete() {
    return QStringLiteral(
               "  FOR SELECT R.REC_CLIENTE, R.REC_DT_VENCIMENTO, IIF(%1, 1, 0) FROM RECEBER R\n"
               "      WHERE R.REC_CODIGO = :REC AND R.REC_CLIENTE IS NOT NULL\n"
               "        AND R.REC_DT_VENCIMENTO IS NOT NULL\n"
               "        AND COALESCE(R.REC_VR_RECEBIDO, 0) < R.REC_VR_TOTAL\n"
               "      INTO :CLIENTE, :VENCIMENTO, :AGORA DO\n"
               "    EXECUTE PROCEDURE LEMBRETES_PENDENTES_ACERTAR(:CLIENTE, :VENCIMENTO,\n"
               "      IIF(:AGORA = 1, :VENCIMENTO, NULL));\n")
        .arg(pendente(QStringLiteral("R")));
}

}  // namespace

QStringList ddlLembretesPendentes() {
    QStringList d;
    d << QStringLiteral(
        "CREATE TABLE LEMBRETES_PENDENTES (\n"
        "  LPEN_CLIENTE INTEGER NOT NULL PRIMARY KEY,\n"
        "  LPEN_VENCIMENTO DATE NOT NULL,\n"
        "  LPEN_NOME VARCHAR(100) DEFAULT '' NOT NULL\n"
        ")");
    d << QStringLiteral("CREATE OR ALTER EXCEPTION LEMBRETE_CONCORRENTE "
                        "'update conflicts with concurrent update (LEMBRETES_PENDENTES)'");
    // SAIU: the due date of a receivable of the client that may have stopped being pending;
    // ENTROU: the due date of one that is pending now. Nothing pending is ever due before the
    // row's date, so a receivable that left from that date on makes the oldest one be
    // looked for again from there (a range of the client's due-date index, however long the
    // client's history); one that came in can only make it older.
    d << QStringLiteral(
             "CREATE OR ALTER PROCEDURE LEMBRETES_PENDENTES_ACERTAR (CLIENTE INTEGER, SAIU DATE, ENTROU DATE)\n"
             "AS\n"
             "  DECLARE VARIABLE TEM INTEGER = 0;\n"
             "  DECLARE VARIABLE ATUAL DATE;\n"
             "  DECLARE VARIABLE NOVO DATE;\n"
             "BEGIN\n"
             "  IF (CLIENTE IS NULL) THEN EXIT;\n"
             "  SELECT 1, LPEN_VENCIMENTO FROM LEMBRETES_PENDENTES WHERE LPEN_CLIENTE = :CLIENTE\n"
             "    INTO :TEM, :ATUAL;\n"
             "  NOVO = ATUAL;\n"
             "  IF (SAIU IS NOT NULL AND ATUAL IS NOT NULL AND SAIU <= ATUAL) THEN\n"
             "    NOVO = (SELECT FIRST 1 R.REC_DT_VENCIMENTO FROM RECEBER R\n"
             "      WHERE R.REC_CLIENTE = :CLIENTE AND R.REC_DT_VENCIMENTO >= :ATUAL AND %1\n"
             "      ORDER BY R.REC_CLIENTE, R.REC_DT_VENCIMENTO);\n"
             "  IF (ENTROU IS NOT NULL AND (NOVO IS NULL OR ENTROU < NOVO)) THEN NOVO = ENTROU;\n"
             "  IF (NOVO IS NULL) THEN\n"
             "    DELETE FROM LEMBRETES_PENDENTES WHERE LPEN_CLIENTE = :CLIENTE;\n"
             "  ELSE IF (TEM = 1) THEN\n"
             "    UPDATE LEMBRETES_PENDENTES SET LPEN_VENCIMENTO = :NOVO WHERE LPEN_CLIENTE = :CLIENTE;\n"
             "  ELSE\n"
             "  BEGIN\n"
             "    INSERT INTO LEMBRETES_PENDENTES (LPEN_CLIENTE, LPEN_VENCIMENTO, LPEN_NOME)\n"
             "      SELECT C.CLI_CODIGO, :NOVO, COALESCE(C.CLI_NOME, '') FROM CLIENTES C\n"
             "      WHERE C.CLI_CODIGO = :CLIENTE;\n"
             "    WHEN GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE NO_DUP DO\n"
             "      EXCEPTION LEMBRETE_CONCORRENTE;\n"
             "  END\n"
             "END")
             .arg(pendente(QStringLiteral("R")));
    d << QStringLiteral(
             "CREATE OR ALTER TRIGGER RECEBER_AIUD_LEMBRETES FOR RECEBER ACTIVE\n"
             "AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS\n"
             "  DECLARE VARIABLE ANTES DATE;\n"
             "  DECLARE VARIABLE DEPOIS DATE;\n"
             "BEGIN\n"
             "  IF (NOT INSERTING) THEN\n"
             "    IF (%1) THEN ANTES = OLD.REC_DT_VENCIMENTO;\n"
             "  IF (NOT DELETING) THEN\n"
             "    IF (%2) THEN DEPOIS = NEW.REC_DT_VENCIMENTO;\n"
             "  IF (UPDATING AND OLD.REC_CLIENTE IS NOT DISTINCT FROM NEW.REC_CLIENTE) THEN\n"
             "  BEGIN\n"
             "    IF (ANTES IS DISTINCT FROM DEPOIS) THEN\n"
             "      EXECUTE PROCEDURE LEMBRETES_PENDENTES_ACERTAR(NEW.REC_CLIENTE, :ANTES, :DEPOIS);\n"
             "    EXIT;\n"
             "  END\n"
             "  IF (ANTES IS NOT NULL) THEN\n"
             "    EXECUTE PROCEDURE LEMBRETES_PENDENTES_ACERTAR(OLD.REC_CLIENTE, :ANTES, NULL);\n"
             "  IF (DEPOIS IS NOT NULL) THEN\n"
             "    EXECUTE PROCEDURE LEMBRETES_PENDENTES_ACERTAR(NEW.REC_CLIENTE, NULL, :DEPOIS);\n"
             "END")
             .arg(pendente(QStringLiteral("OLD")), pendente(QStringLiteral("NEW")));
    d << QStringLiteral(
             "CREATE OR ALTER TRIGGER MCON_AIUD_LEMBRETES FOR MENSAGENS_CONTAS ACTIVE\n"
             "AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS\n"
             "  DECLARE VARIABLE REC INTEGER;\n"
             "  DECLARE VARIABLE CLIENTE INTEGER;\n"
             "  DECLARE VARIABLE VENCIMENTO DATE;\n"
             "  DECLARE VARIABLE AGORA INTEGER;\n"
             "BEGIN\n"
             "  IF (NOT INSERTING) THEN\n"
             "  BEGIN\n"
             "    REC = OLD.MCON_RECEBER;\n"
             "%1"
             "  END\n"
             "  IF (NOT DELETING) THEN\n"
             "  BEGIN\n"
             "    REC = NEW.MCON_RECEBER;\n"
             "%1"
             "  END\n"
             "END")
             .arg(acertarContasDoLembrete());
    d << QStringLiteral(
             "CREATE OR ALTER TRIGGER MENV_AUD_LEMBRETES FOR MENSAGENS_ENVIADAS ACTIVE\n"
             "AFTER UPDATE OR DELETE POSITION 20 AS\n"
             "  DECLARE VARIABLE REC INTEGER;\n"
             "  DECLARE VARIABLE CLIENTE INTEGER;\n"
             "  DECLARE VARIABLE VENCIMENTO DATE;\n"
             "  DECLARE VARIABLE AGORA INTEGER;\n"
             "BEGIN\n"
             "  IF (UPDATING) THEN\n"
             "    IF (OLD.MENV_ENVIADA IS NOT DISTINCT FROM NEW.MENV_ENVIADA\n"
             "        AND OLD.MENV_QUANDO IS NOT DISTINCT FROM NEW.MENV_QUANDO) THEN EXIT;\n"
             "  FOR SELECT X.MCON_RECEBER FROM MENSAGENS_CONTAS X WHERE X.MCON_MENSAGEM = OLD.MENV_CODIGO\n"
             "    INTO :REC DO\n"
             "  BEGIN\n"
             "%1"
             "  END\n"
             "END")
             .arg(acertarContasDoLembrete());
    d << QStringLiteral(
        "CREATE OR ALTER TRIGGER CLIENTES_AUD_LEMBRETES FOR CLIENTES ACTIVE\n"
        "AFTER UPDATE OR DELETE POSITION 20 AS\n"
        "BEGIN\n"
        "  IF (DELETING) THEN\n"
        "    DELETE FROM LEMBRETES_PENDENTES WHERE LPEN_CLIENTE = OLD.CLI_CODIGO;\n"
        "  ELSE IF (OLD.CLI_NOME IS DISTINCT FROM NEW.CLI_NOME OR OLD.CLI_CODIGO <> NEW.CLI_CODIGO) THEN\n"
        "    UPDATE LEMBRETES_PENDENTES SET LPEN_NOME = COALESCE(NEW.CLI_NOME, ''), LPEN_CLIENTE = NEW.CLI_CODIGO\n"
        "      WHERE LPEN_CLIENTE = OLD.CLI_CODIGO;\n"
        "END");
    d << QStringLiteral("CREATE INDEX IX_LPEN_NOME_CLIENTE ON LEMBRETES_PENDENTES (LPEN_NOME, LPEN_CLIENTE)");
    d << QStringLiteral("CREATE INDEX IX_LPEN_VENCIMENTO ON LEMBRETES_PENDENTES (LPEN_VENCIMENTO)");
    return d;
}

QStringList ddlRecontarLembretesPendentes() {
    return {QStringLiteral("DELETE FROM LEMBRETES_PENDENTES"),
            QStringLiteral("INSERT INTO LEMBRETES_PENDENTES (LPEN_CLIENTE, LPEN_VENCIMENTO, LPEN_NOME) "
                           "SELECT C.CLI_CODIGO, P.VENCIMENTO, COALESCE(C.CLI_NOME, '') FROM "
                           "(SELECT R.REC_CLIENTE AS CLIENTE, MIN(R.REC_DT_VENCIMENTO) AS VENCIMENTO FROM RECEBER R "
                           "WHERE IIF(COALESCE(R.REC_VR_RECEBIDO, 0) < R.REC_VR_TOTAL, 1, 0) = 1 AND %1 "
                           "GROUP BY R.REC_CLIENTE) P JOIN CLIENTES C ON C.CLI_CODIGO = P.CLIENTE")
                .arg(pendente(QStringLiteral("R")))};
}

QStringList ddlPrincipal() {
    QStringList tabelasDdl, geradores, gatilhos, extras;
    for (const Tabela& t : tabelas()) {
        if (t.base != Base::Principal) continue;
        tabelasDdl << ddlTabela(t);
        if (!temGerador(t)) continue;
        geradores << QStringLiteral("CREATE SEQUENCE %1").arg(geradorDe(t));
        if (qstrcmp(t.nome, "CAIXA") == 0) {
            tabelasDdl << ddlTabelaControleCaixa();
            extras << ddlLinhaControleCaixa();
            gatilhos << ddlGatilhoCaixa();
            continue;
        }
        gatilhos << ddlGatilhoChave(t);
        if (qstrcmp(t.nome, "FUNCIONARIOS") == 0) {
            // The default employee takes code 1 by hand: the next key must come after it.
            const QStringList f = funcionariosDDL();
            extras << f[2] << QStringLiteral("ALTER SEQUENCE GEN_FUNCIONARIOS_ID RESTART WITH 1");
        }
    }
    tabelasDdl << ddlTabelaControleAgenda() << ddlTabelaPalavrasClientes();
    gatilhos << ddlRegraDaAgenda() << ddlProcedimentoPalavras() << ddlGatilhoPalavrasClientes()
             << ddlVisaoClientesPorPalavra();
    QStringList idx = ddlIndicesPalavrasClientes();
    for (const Indice& i : indices()) idx << ddlIndice(i);
    return geradores + tabelasDdl + gatilhos + idx + ddlLembretesPendentes() + extras + ddlEtapasAplicadas();
}

QStringList ddlSqlite(Base base) {
    QStringList out;
    for (const Tabela& t : tabelas()) {
        if (t.base != base) continue;
        QStringList defs;
        for (const Coluna& c : t.colunas) {
            if (qstrcmp(c.nome, t.chave) == 0)
                defs << QLatin1String(c.nome) + QStringLiteral(" INTEGER PRIMARY KEY");
            else
                defs << QLatin1String(c.nome) + QLatin1Char(' ') + tipoSqlite(c);
        }
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                   .arg(QLatin1String(t.nome), defs.join(QStringLiteral(", ")));
    }
    return out;
}

}  // namespace esquema
