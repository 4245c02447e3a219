/*
 * Owns the program's database connections and their datasets, and drives start-up connection.
 * TformBanco registers two named Qt connections: Firebird ("Banco") and a local SQLite file
 * ("ConexaoTemp"). It also creates the Dataset children on them, and the global formBanco points
 * at the one instance. conectarBanco creates that instance on first use and probes a server target
 * with a time limit. It then opens the database and brings its schema up to date; on failure it
 * classifies the cause and routes to recovery, first-run creation from an empty backup, or
 * termination. The hooks for sound, the connection-settings window and creation without asking
 * live in function-local statics that callers set beforehand.
 */
#include "uBanco.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "Consultas.h"
#include "Textos.h"
#include "ConfigLocal.h"
#include "Engine.h"
#include "Esquema.h"
#include "EtapasEsquema.h"
#include "LeituraFirebird.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "RecuperacaoBanco.h"
#include "funcaoVersaoExe.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::Dataset;
using plataforma::mensagens;

// Null until conectarBanco creates it; the destructor clears it again.
TformBanco* formBanco = nullptr;

const QString TformBanco::CONEXAO_BANCO = QStringLiteral("Banco");
const QString TformBanco::CONEXAO_TEMP = QStringLiteral("ConexaoTemp");

namespace {

// The password used when the local settings give none.
const char* const SENHA_BANCO_PADRAO = "quartzpin";

// An empty value counts as missing, so a key written as "Port=" still falls back to its default.
QString ouPadrao(const QString& v, const QString& padrao) { return v.isEmpty() ? padrao : v; }

// Function-local statics are built on first use, so they exist whatever order files are
// initialized in, and they keep their value between calls.
bool& criarSemPergunta() {
    static bool b = false;
    return b;
}

std::function<void()>& aberturaConfigConexao() {
    static std::function<void()> f;
    return f;
}

std::function<void(const QString&)>& tocadorDeSom() {
    static std::function<void(const QString&)> f;
    return f;
}

}  // namespace

// Every key is read from section Banco_Dados. With no settings at all this gives the default path,
// host "localhost", port "0", protocol "firebird-2.5" and user SYSDBA.
ConfigConexao ConfigConexao::ler(const plataforma::IniFile& ini, const QString& caminhoPadrao) {
    const QString s = QStringLiteral("Banco_Dados");
    ConfigConexao c;
    c.database = ouPadrao(ini.readString(s, QStringLiteral("Database")), caminhoPadrao);
    c.hostName = ouPadrao(ini.readString(s, QStringLiteral("HostName")), QStringLiteral("localhost"));
    c.password = ouPadrao(ini.readString(s, QStringLiteral("Password")),
                          QString::fromLatin1(SENHA_BANCO_PADRAO));
    c.port = ouPadrao(ini.readString(s, QStringLiteral("Port")), QStringLiteral("0"));
    c.protocol = ouPadrao(ini.readString(s, QStringLiteral("Protocol")), QStringLiteral("firebird-2.5"));
    c.user = ouPadrao(ini.readString(s, QStringLiteral("User")), QStringLiteral("SYSDBA"));
    return c;
}

// Surrounding spaces are ignored: " 3050 " gives 3050, while "abc", "-1" or "70000" give no value.
// "0" is accepted.
std::optional<int> ConfigConexao::portaNumerica() const {
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    if (!ok || p < 0 || p > 65535) return std::nullopt;
    return p;
}

TformBanco::TformBanco(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("formBanco"));
    // Runs only while the default path is still empty, before that path is read just below.
    if (globais().caminhoBancoPadrao.isEmpty()) definirTextosDoPrograma();
    const ConfigConexao c = ConfigConexao::ler(configLocal(), globais().caminhoBancoPadrao);
    m_alvo.database = c.database;
    m_alvo.host = c.hostName;
    m_alvo.password = c.password;
    m_alvo.user = QStringLiteral("SYSDBA");
    // A configured user is taken only together with a valid port; a port of 0 is kept, and the
    // connection below then sets no port.
    if (auto p = c.portaNumerica()) {
        m_alvo.port = *p;
        m_alvo.user = c.user;
    } else {
        // Port, protocol and user keep their built-in values.
        m_alvo.port = 3050;
        m_erroConfiguracao =
            QStringLiteral("'%1' não é um número de porta válido.").arg(c.port);
    }

    // Called before the first Firebird connection is declared.
    plataforma::ensureFirebirdLockFolder();
    {
        // The braces end this handle's life at once; only the named registration remains, for
        // Banco() and the destructor to reach.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), CONEXAO_BANCO);
        db.setDatabaseName(m_alvo.database);
        // A local target is a bare file path; host and port go in only for a server, and the port
        // only when above 0.
        if (!m_alvo.isLocal()) {
            db.setHostName(m_alvo.host);
            if (m_alvo.port > 0) db.setPort(m_alvo.port);
        }
        db.setUserName(m_alvo.user);
        db.setPassword(m_alvo.password);
        // UTF8 as the connection character set, so accented text is stored and read back
        // unchanged.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    }
    {
        QSqlDatabase temp = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CONEXAO_TEMP);
        temp.setDatabaseName(plataforma::inProgramFolder(QStringLiteral("temp.db")));
        // Tables are created only when the file opens; garantirTabelasSqlite throws on a failed
        // statement, and that error leaves the constructor.
        if (temp.open()) garantirTabelasSqlite(temp, false);
    }

    const QString B = CONEXAO_BANCO;
    // Datasets are only declared here with their SQL; none is opened, and localizar opens
    // qConfiguracoes when first needed.
    qConfiguracoes = criar("qConfiguracoes", B, QStringLiteral("SELECT * FROM CONFIGURACOES ORDER BY CHAVE"));
    qClientes = criar("qClientes", B, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
    qFornecedores = criar("qFornecedores", B, QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO"));
    qClientesGrupo = criar("qClientesGrupo", B, QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
    qFuncionarios = criar("qFuncionarios", B, QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
    qCaixa = criar("qCaixa", B, QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
    qCaixaStatus = criar(
        "qCaixaStatus", B,
        QStringLiteral("SELECT SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO, SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA, "
                       "SUM(CAIXA_SAIDA) AS CAIXA_SAIDA, SUM(CAIXA_RJUROS) AS CAIXA_RJUROS, "
                       "SUM(CAIXA_PJUROS) AS CAIXA_PJUROS, "
                       "SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)) AS CAIXA_LUCRO "
                       "FROM CAIXA"));
    qReceber = criar("qReceber", B, QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC"));
    qPagar = criar("qPagar", B, QStringLiteral("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC"));
    qFuncionariosPagamentos = criar(
        "qFuncionariosPagamentos", B,
        QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC"));
    qEmpresa = criar("qEmpresa", B, QStringLiteral("SELECT * FROM EMPRESA ORDER BY EMP_NOME"));
    qPermissoes = criar("qPermissoes", B, QStringLiteral("SELECT * FROM PERMISSOES ORDER BY PER_ACAO"));
    qTempReceber = criar("qTempReceber", CONEXAO_TEMP, QStringLiteral("SELECT * FROM RECEBER_TEMP"));
    qTempPagar = criar("qTempPagar", CONEXAO_TEMP, QStringLiteral("SELECT * FROM PAGAR_TEMP"));
    // Empty SQL: scratch datasets whose statements callers set before use.
    TempoQuery = criar("TempoQuery", CONEXAO_TEMP, {});
    qExecuta = criar("qExecuta", B, {});
    qExecuta2 = criar("qExecuta2", B, {});
    qExecuta3 = criar("qExecuta3", B, {});

    // The totals carry captions of their own.
    const struct {
        const char* campo;
        const char* rotulo;
    } totais[] = {{"CAIXA_VCUSTO", "Valor de Custo"}, {"CAIXA_ENTRADA", "Entrada"},
                  {"CAIXA_SAIDA", "Saída"},           {"CAIXA_RJUROS", "Juros Recebidos"},
                  {"CAIXA_PJUROS", "Juros Pagos"},    {"CAIXA_LUCRO", "Lucro"}};
    for (const auto& t : totais)
        qCaixaStatus->setFieldLabel(QLatin1String(t.campo), QString::fromUtf8(t.rotulo));

    // Each entry gives a field name and caption, this dataset's column holding the code, the
    // dataset and column where the code is matched, and the column taken from there.
    qCaixa->addLookup({QStringLiteral("FuncionarioNome"), QStringLiteral("Nome do Funcionario"),
                       QStringLiteral("CAIXA_FUNCIONARIO"), qFuncionarios,
                       QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME")});
    qReceber->addLookup({QStringLiteral("ClienteNome"), QStringLiteral("Nome do Cliente"),
                         QStringLiteral("REC_CLIENTE"), qClientes, QStringLiteral("CLI_CODIGO"),
                         QStringLiteral("CLI_NOME")});
    qReceber->addLookup({QStringLiteral("FuncionarioNome"), QStringLiteral("Nome do Funcionario"),
                         QStringLiteral("REC_FUNCIONARIO"), qFuncionarios,
                         QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME")});
    const struct {
        const char* coluna;
        const char* rotulo;
    } doCliente[] = {{"CLI_DOC_FIN", "CPF/CNPJ"}, {"CLI_LOGADOURO", "Logadouro"},
                     {"CLI_NUMERO", "Número"},    {"CLI_COMPLEMENTO", "Complemento"},
                     {"CLI_BAIRRO", "Bairro"},    {"CLI_CEP", "CEP"},
                     {"CLI_CIDADE", "Cidade"},    {"CLI_ESTADO", "Estado"}};
    // Client columns keep their own names here, so CLI_CEP appears in qReceber as CLI_CEP.
    for (const auto& c : doCliente)
        qReceber->addLookup({QLatin1String(c.coluna), QString::fromUtf8(c.rotulo),
                             QStringLiteral("REC_CLIENTE"), qClientes,
                             QStringLiteral("CLI_CODIGO"), QLatin1String(c.coluna)});
    qPagar->addLookup({QStringLiteral("FornecedorNome"), QStringLiteral("Nome do Fornecedor"),
                       QStringLiteral("PAG_FORNECEDOR"), qFornecedores,
                       QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME")});
    const struct {
        const char* nome;
        const char* rotulo;
        const char* origem;
    } doFuncionario[] = {{"FUNCIONARIO_NOME", "Nome do Funcionario", "FUN_NOME"},
                         {"FUNCIONARIO_CPF", "CPF", "FUN_DOC_FIN"},
                         {"FUNCIONARIO_SALARIO", "Salário", "FUN_SALARIO"},
                         {"FUNCIONARIO_ADMISSAO", "Dt. Admissão", "FUN_ADMISSAO"},
                         {"FUNCIONARIO_CARTEIRA", "Carteira de Trabalho", "FUN_CARTEIRA"},
                         {"FUNCIONARIO_PIS", "Número do PIS", "FUN_PIS"}};
    // Employee columns take a FUNCIONARIO_ name, so FUN_PIS appears as FUNCIONARIO_PIS.
    for (const auto& f : doFuncionario)
        qFuncionariosPagamentos->addLookup(
            {QLatin1String(f.nome), QString::fromUtf8(f.rotulo), QStringLiteral("FPAG_FUNCIONARIO"),
             qFuncionarios, QStringLiteral("FUN_CODIGO"), QLatin1String(f.origem)});
}

// Parented to this object, so the destructor finds every one through findChildren.
Dataset* TformBanco::criar(const char* nome, const QString& conexao, const QString& sql) {
    auto* d = new Dataset(conexao, this);
    d->setObjectName(QLatin1String(nome));
    d->setSql(sql);
    return d;
}

TformBanco::~TformBanco() {
    // Datasets hold statements of the connections: they go first.
    qDeleteAll(findChildren<Dataset*>());
    plataforma::liberarConexoesDeLeitura();  // the grids' kept attachments go with it
    // Cleared only when the global still points at this instance.
    if (formBanco == this) formBanco = nullptr;
    for (const QString& nome : {CONEXAO_BANCO, CONEXAO_TEMP}) {
        {
            // False: returns the registered handle without trying to open it; the inner scope ends
            // the handle before removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::database(nome, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
}

// Neither accessor opens the connection; callers see whatever state it is in.
QSqlDatabase TformBanco::Banco() const { return QSqlDatabase::database(CONEXAO_BANCO, false); }
QSqlDatabase TformBanco::ConexaoTemp() const { return QSqlDatabase::database(CONEXAO_TEMP, false); }

// The flag picks the set of statements (generator or temp). The first statement that fails throws
// DbError carrying its text, and the statements before it stay applied.
void garantirTabelasSqlite(const QSqlDatabase& db, bool gerador) {
    for (const QString& ddl :
         esquema::ddlSqlite(gerador ? esquema::Base::Gerador : esquema::Base::Temp)) {
        QSqlQuery q(db);
        if (!q.exec(ddl)) throw plataforma::DbError(q.lastError(), ddl);
    }
}

// An existing registration under this name is reused and pointed at the file again; it is opened
// only when closed, and its tables are ensured on every call.
QSqlDatabase abrirGeradorDados(const QString& nomeConexao) {
    QSqlDatabase db = QSqlDatabase::contains(nomeConexao)
                          ? QSqlDatabase::database(nomeConexao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    db.setDatabaseName(plataforma::inProgramFolder(QStringLiteral("gerador_dados.db3")));
    if (!db.isOpen() && !db.open()) throw plataforma::DbError(db.lastError());
    garantirTabelasSqlite(db, true);
    return db;
}

// Host is checked first: any non-empty host other than "localhost" is Servidor, even if a file
// exists. Otherwise a file at the configured or default path gives ArquivoExistente, and nothing
// found gives PrimeiraVez; an empty host counts as local.
CasoFalhaConexao classificarFalhaConexao(const QString& hostIni, const QString& databaseIni,
                                         const QString& caminhoPadrao) {
    if (!hostIni.isEmpty() && hostIni != QLatin1String("localhost"))
        return CasoFalhaConexao::Servidor;
    if ((!databaseIni.isEmpty() && QFileInfo::exists(databaseIni)) ||
        QFileInfo::exists(caminhoPadrao))
        return CasoFalhaConexao::ArquivoExistente;
    return CasoFalhaConexao::PrimeiraVez;
}

QString caminhoBancoVazio() {
    // An installed copy reads it where the package put it: a newer package brings a newer one.
    if (plataforma::installedCopy())
        return plataforma::inShippedFolder(QStringLiteral("SALAO_DADOS_VAZIO.fbk"));
    // Every ".FDB" (exact case) becomes "_VAZIO.fbk", so "X.FDB" gives "X_VAZIO.fbk"; a path
    // without ".FDB" comes back unchanged.
    QString p = globais().caminhoBancoPadrao;
    p.replace(QStringLiteral(".FDB"), QStringLiteral("_VAZIO.fbk"));
    return p;
}

void definirCriacaoDoBancoSemPergunta(bool semPergunta) { criarSemPergunta() = semPergunta; }

void definirAberturaConfigConexao(std::function<void()> abrir) {
    aberturaConfigConexao() = std::move(abrir);
}

// Does nothing when no window opener was set.
void abrirConfigConexao() {
    if (aberturaConfigConexao()) aberturaConfigConexao()();
}

void definirTocadorDeSom(std::function<void(const QString& caminho)> tocar) { tocadorDeSom() = std::move(tocar); }

namespace {

const QString ATENCAO_CONEXAO = QStringLiteral(
    "ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!");

using textos::dadosTecnicos;

// Shared end of every unrecoverable failure: log, error box with technical details, the settings
// window when hooked, then a termination request. It always returns Encerrando.
ResultadoConexao finalGenerico(const QString& m) {
    registrarLog(QStringLiteral(
        "## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!\r"));
    mensagens().error(legendaComVersao(), ATENCAO_CONEXAO + QStringLiteral("\r\r") + dadosTecnicos(m));
    abrirConfigConexao();
    plataforma::requestTermination();
    return ResultadoConexao::Encerrando;
}

ResultadoConexao primeiraExecucao(const QString& m) {
    // Read then cleared, so a failure on the way back through conectarBanco asks the question
    // instead of creating again without asking.
    const bool novaInstalacao = criarSemPergunta();
    criarSemPergunta() = false;  // once: a failure below must not loop
    const bool sim = novaInstalacao || mensagens().question(
        legendaComVersao(),
        QStringLiteral("Não foi localizado o Banco de Dados. É a primeira vez que você vai "
                       "utilizar o programa?\r"
                       "Caso seja a primeira vez que está executando o programa clique em sim "
                       "para que seu Banco de Dados seja criado.\r"
                       "Se estiver tendo alguma dificuldade entre em contato conosco pelo "
                       "e-mail: ") +
            QString::fromUtf8(EMAIL_SUPORTE));
    if (!sim) return finalGenerico(m);

    // Settings are read again instead of taking formBanco's target; an unreadable port becomes 0
    // here.
    const ConfigConexao c = ConfigConexao::ler(configLocal(), globais().caminhoBancoPadrao);
    plataforma::FirebirdTarget alvo;
    alvo.database = c.database;
    alvo.host = c.hostName;
    alvo.port = c.portaNumerica().value_or(0);
    alvo.user = c.user;
    alvo.password = c.password;
    registrarLog(QStringLiteral("Criando o banco de dados a partir de ") + caminhoBancoVazio());
    // The empty backup is restored under the configured path, host, user and password.
    const plataforma::GbakResult r = plataforma::restoreDatabase(caminhoBancoVazio(), alvo);
    if (!r.ok) {
        mensagens().error(legendaComVersao(),
                          QStringLiteral("Não foi possível criar o banco de dados em \"%1\".")
                                  .arg(c.database) +
                              QStringLiteral("\r\r") + dadosTecnicos(r.error));
        return finalGenerico(m);
    }
    configLocal().writeString(QLatin1String(SECAO_OFERTA_SENHA), QLatin1String(CHAVE_OFERTA_SENHA),
                              QStringLiteral("sim"));
    // A new installation reconnects in this process through conectarBanco; a user who answered yes
    // gets a restart instead.
    if (novaInstalacao) {
        registrarLog(QStringLiteral("Banco de dados novo criado em %1\r").arg(c.database));
        return conectarBanco();
    }
    plataforma::restartProgram();
    return ResultadoConexao::Reiniciando;
}

enum class Sondagem { Respondeu, Falhou, Abandonada };

// A server is asked first, with a time limit: one that accepts the connection and never
// answers would otherwise hold the start-up forever. The window keeps painting meanwhile.
Sondagem sondarServidor(const plataforma::FirebirdTarget& alvo, QString* mensagem) {
    // The result is held by shared ownership and the target captured by copy, because the work may
    // still be running after runAndWait returns early.
    auto resultado = std::make_shared<plataforma::ProbeResult>();
    // Left early: the program is ending (the attempt finishes by itself within its limit).
    if (!plataforma::runAndWait(
            [resultado, alvo] { *resultado = plataforma::probeDatabase(alvo); }))
        return Sondagem::Abandonada;
    // On success falhaSondagem stays empty, and conectarBanco goes on to open the database.
    if (resultado->ok) return Sondagem::Respondeu;
    // The server's own refusal (a wrong password, a missing file) needs no second attempt.
    *mensagem = resultado->unreachable
                    ? QStringLiteral("O servidor \"%1\" não foi alcançado ou não respondeu em %2 "
                                     "segundos. ")
                              .arg(alvo.host)
                              .arg(plataforma::kServerAnswerSeconds) +
                          resultado->message
                    : resultado->message;
    return Sondagem::Falhou;
}

}  // namespace

namespace {

// The other programs attached to the database through a server (this program's own
// connections, from this process and address, do not count).
QStringList outrasEstacoes(const QString& c) {
    const sql::Linhas l = sql::linhas(
        c, QStringLiteral(
               "SELECT TRIM(COALESCE(A.MON$REMOTE_HOST, '')), "
               "TRIM(COALESCE(A.MON$REMOTE_ADDRESS, '')) FROM MON$ATTACHMENTS A "
               "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0 "
               "AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS E WHERE "
               "E.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND "
               "E.MON$REMOTE_PID IS NOT DISTINCT FROM A.MON$REMOTE_PID AND "
               "E.MON$REMOTE_ADDRESS IS NOT DISTINCT FROM A.MON$REMOTE_ADDRESS)"));
    QStringList quem;
    for (const auto& linha : l.linhas) {
        const QString host = linha[0].toString();
        const QString endereco = linha[1].toString().section(QLatin1Char('/'), 0, 0);
        QString nome = host.isEmpty() ? endereco : host;
        if (nome.isEmpty()) nome = QStringLiteral("(estação sem nome)");
        if (!quem.contains(nome)) quem << nome;
    }
    return quem;
}

}  // namespace

// Steps in order: refuse a database from a newer program; return at once when no step is pending;
// on a server, wait until no other station is attached; run the steps after a backup; report what
// was added. Any stop returns false and conectarBanco ends the program; DbError is caught below.
bool atualizarEsquemaDoBanco() {
    const QString c = TformBanco::CONEXAO_BANCO;
    QString copia;
    try {
        // A database a newer program brought up to its schema: writing to it with this one
        // could leave it half-understood. Nothing is changed.
        if (const int doBanco = esquema::ultimaEtapaDoBanco(c); doBanco > esquema::ultimaEtapa()) {
            registrarLog(QStringLiteral("## Banco de dados de uma versão mais nova (etapa %1; "
                                        "este programa conhece até a %2).\r")
                             .arg(doBanco)
                             .arg(esquema::ultimaEtapa()));
            mensagens().error(
                legendaComVersao(),
                QStringLiteral("Este banco de dados já foi atualizado por uma versão mais nova do "
                               "programa, e esta versão (%1) não pode usá-lo sem o risco de "
                               "gravar dados incompletos.\r\r"
                               "Instale neste computador a mesma versão do programa usada nos "
                               "outros computadores (ou a mais nova) e abra-o novamente. Nada foi "
                               "alterado no banco de dados.\r\r")
                        .arg(QStringLiteral(VORN_VERSAO)) +
                    dadosTecnicos(QStringLiteral("Etapa do esquema no banco: %1; conhecida por "
                                                 "este programa: %2.")
                                      .arg(doBanco)
                                      .arg(esquema::ultimaEtapa())));
            return false;
        }
        const auto pendentes = esquema::etapasPendentes(c);
        if (pendentes.empty()) return true;
        // On a server, the steps change tables other workstations are using: they wait
        // until this one is alone.
        if (!formBanco->alvo().isLocal()) {
            const QStringList outras = outrasEstacoes(c);
            if (!outras.isEmpty()) {
                mensagens().warning(
                    legendaComVersao(),
                    QStringLiteral("Esta versão do programa precisa atualizar o banco de dados, "
                                   "mas ele está em uso por outras estações: %1.\r\r"
                                   "Feche o programa nas outras estações e abra-o novamente "
                                   "aqui; depois da atualização, as outras estações podem "
                                   "voltar a usá-lo (com esta mesma versão do programa). Nada "
                                   "foi alterado no banco de dados.")
                        .arg(outras.join(QStringLiteral(", "))));
                return false;
            }
        }
        // copia is captured by reference so the closing message can name the backup file; it stays
        // empty when the callback never runs.
        const QList<int> feitas = esquema::atualizarEsquema(c, [&copia] {
            // The database as it was, before anything changes in it.
            const QString pasta = plataforma::inProgramFolder(QStringLiteral("backups/atualizacoes"));
            QDir().mkpath(pasta);
            // The timestamp goes down to seconds, so each upgrade writes its own file.
            const QString arquivo =
                pasta + QStringLiteral("/SALAO_DADOS_antes_da_atualizacao_") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                QStringLiteral(".fbk");
            const plataforma::GbakResult r = plataforma::backupDatabase(formBanco->alvo(), arquivo);
            // A failed backup throws DbError from inside the upgrade call.
            if (!r.ok)
                throw plataforma::DbError(
                    QStringLiteral("Não foi possível fazer a cópia de segurança do banco de dados "
                                   "antes de atualizá-lo: ") +
                    r.error);
            copia = arquivo;
            registrarLog(QStringLiteral("Cópia de segurança antes da atualização: %1\r").arg(arquivo));
        });
        QStringList descricoes;
        // Every applied step is logged; a step number with no matching entry in etapas() adds no
        // description line.
        for (int n : feitas) {
            registrarLog(QStringLiteral("Banco de dados atualizado: etapa %1.\r").arg(n));
            for (const esquema::Etapa& e : esquema::etapas())
                if (e.numero == n) descricoes << QStringLiteral("- ") + QString::fromUtf8(e.descricao);
        }
        // The message appears only when at least one step was applied.
        if (!feitas.isEmpty())
            mensagens().information(
                legendaComVersao(),
                QStringLiteral("O banco de dados foi atualizado para esta versão do programa. "
                               "Os dados do salão foram mantidos; foi acrescentado:\r\r%1\r\r"
                               "Antes da atualização, uma cópia de segurança do banco foi "
                               "guardada em:\r%2")
                    .arg(descricoes.join(QLatin1Char('\r')), QDir::toNativeSeparators(copia)));
        return true;
    } catch (const plataforma::DbError& e) {
        mensagens().error(
            legendaComVersao(),
            QStringLiteral("O banco de dados não pôde ser atualizado para esta versão do programa. "
                           "Para não gravar dados incompletos, o programa será encerrado; nada "
                           "foi perdido.\r\r") +
                dadosTecnicos(e.message()));
        return false;
    }
}

// Order: refuse unreadable local settings; create formBanco when missing; close and drop old
// attachments; probe a server target; open and upgrade. On failure it classifies the cause, then
// recovers, creates or ends the program.
ResultadoConexao conectarBanco() {
    // A workstation set up for a server must not read its settings as empty and fall back
    // to this computer (where it would find no database and offer to create one).
    if (const QString erro = configLocal().readError(); !erro.isEmpty()) {
        registrarLog(QStringLiteral("## config-local.ini ilegível: ") + erro);
        mensagens().error(
            legendaComVersao(),
            erro + QStringLiteral("\r\rSem ele o programa não sabe onde está o banco de dados. "
                                  "Verifique as permissões do arquivo (quem usa o programa "
                                  "precisa poder lê-lo e gravá-lo) e abra o programa novamente."));
        plataforma::requestTermination();
        return ResultadoConexao::Encerrando;
    }
    if (!formBanco) {
        formBanco = new TformBanco();
        if (!formBanco->erroConfiguracao().isEmpty())
            mensagens().plain(formBanco->erroConfiguracao());
    }
    QSqlDatabase db = formBanco->Banco();
    // Closing first, so a reconnect never keeps using an old attachment.
    if (db.isOpen()) db.close();
    // A (re)connection starts the grids on fresh attachments too.
    plataforma::liberarConexoesDeLeitura();
    QString falhaSondagem;
    if (!formBanco->alvo().isLocal()) {
        registrarLog(QStringLiteral("Procurando o servidor ") + formBanco->alvo().host);
        switch (sondarServidor(formBanco->alvo(), &falhaSondagem)) {
            // Abandonada means the program is ending, so nothing else is attempted.
            case Sondagem::Abandonada: return ResultadoConexao::Encerrando;
            case Sondagem::Falhou:
            case Sondagem::Respondeu: break;
        }
    }
    // A failed probe leaves falhaSondagem set, so db.open() is skipped and the probe's text
    // becomes the error shown.
    if (falhaSondagem.isEmpty() && db.open()) {
        if (!atualizarEsquemaDoBanco()) {
            // Closed so the program ends without an attachment to a database it would not update.
            db.close();
            return ResultadoConexao::Encerrando;
        }
        plataforma::IniFile ini = configLocal();
        // The sound plays unless the key is exactly "nao" (a missing key plays it), and only when
        // a player was set.
        if (ini.readString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao")) !=
            QLatin1String("nao") && tocadorDeSom())
            tocadorDeSom()(plataforma::inShippedFolder(QStringLiteral("conectado.wav")));
        // Marks in the settings that the database no longer needs creating.
        ini.writeString(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco"),
                        QStringLiteral("nao"));
        registrarLog(QStringLiteral("Banco de Dados Conectado.\r"));
        return ResultadoConexao::Conectado;
    }
    const QString m =
        falhaSondagem.isEmpty() ? plataforma::DbError::describe(db.lastError()) : falhaSondagem;
    const plataforma::IniFile ini = configLocal();
    const QString s = QStringLiteral("Banco_Dados");
    // Raw settings are classified, not the defaults filled in by ConfigConexao::ler, so an empty
    // host counts as this computer.
    switch (classificarFalhaConexao(ini.readString(s, QStringLiteral("HostName")),
                                    ini.readString(s, QStringLiteral("Database")),
                                    globais().caminhoBancoPadrao)) {
        case CasoFalhaConexao::Servidor:
            mensagens().error(
                legendaComVersao(),
                QStringLiteral("Seu servidor não é \"localhost\", se o banco de dados estiver "
                               "neste computador, coloque \"localhost\" como servidor.\r"
                               "Caso o servidor esteja em outro computador, verifique a conexão "
                               "com este outro computador.\r\r") +
                    ATENCAO_CONEXAO + QStringLiteral("\r\r") + dadosTecnicos(m));
            return finalGenerico(m);
        case CasoFalhaConexao::ArquivoExistente: {
            // The embedded engine keeps the file for one program at a time: say so plainly.
            const bool emUso = m.contains(QLatin1String("already opened"), Qt::CaseInsensitive) ||
                               m.contains(QLatin1String("\"lock\" operation"), Qt::CaseInsensitive);
            mensagens().error(
                legendaComVersao(),
                (emUso ? QStringLiteral("O banco de dados está aberto por outro programa neste "
                                        "computador (outra cópia deste programa ou uma ferramenta "
                                        "do Firebird). Feche o outro programa e tente novamente; "
                                        "para usar o banco em várias estações, use um servidor "
                                        "Firebird.\r\r")
                       : QString()) +
                    QStringLiteral("Seu banco de dados existe no caminho informado. Mas não obtivemos "
                                   "sucesso na conexão, verifique o Firebird está instalado e "
                                   "iniciado.\r\r") +
                    ATENCAO_CONEXAO + QStringLiteral("\r\r") + dadosTecnicos(m));
            return finalGenerico(m);
        }
        case CasoFalhaConexao::PrimeiraVez: {
            // Copies a restore left beside the missing database come before a new, empty one.
            const ConfigConexao c = ConfigConexao::ler(configLocal(), globais().caminhoBancoPadrao);
            // A missing database first goes through copies a restore left behind; only SemCopias
            // leads on to creating a new one.
            switch (oferecerRecuperacaoDoBanco(c.database)) {
                case Recuperacao::SemCopias: return primeiraExecucao(m);
                case Recuperacao::Recuperado:
                    plataforma::restartProgram();
                    return ResultadoConexao::Reiniciando;
                case Recuperacao::NaoRecuperado: return finalGenerico(m);
            }
            // Reached only for a value outside the three handled above.
            return finalGenerico(m);
        }
    }
    // Reached only for a failure case outside the three handled above.
    return ResultadoConexao::Encerrando;
}
