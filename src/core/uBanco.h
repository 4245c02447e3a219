#pragma once
// The main data module: the connection to the salon's Firebird database ("Banco"), the
// scratch SQLite database temp.db ("ConexaoTemp"), the shared register and finance
// datasets and the free statement runners; and the connect step of the start-up chain.

#include <QObject>
#include <QSqlDatabase>
#include <functional>

#include "Dataset.h"
#include "Firebird.h"

namespace plataforma {
class IniFile;
}

// The six connection settings of section Banco_Dados, with their defaults applied.
struct ConfigConexao {
    QString database;
    QString hostName;
    QString password;
    QString port;  // as typed in the INI file
    QString protocol;
    QString user;

    static ConfigConexao ler(const plataforma::IniFile& ini, const QString& caminhoPadrao);
    // The port as a number (0: the server's standard one); nullopt when it is not a number.
    std::optional<int> portaNumerica() const;
};

class TformBanco : public QObject {
    Q_OBJECT
public:
    static const QString CONEXAO_BANCO;  // "Banco"
    static const QString CONEXAO_TEMP;   // "ConexaoTemp"

    // Reads the connection settings and applies them to Banco (without connecting), and
    // opens ConexaoTemp on temp.db, creating its tables when missing.
    explicit TformBanco(QObject* parent = nullptr);
    ~TformBanco() override;

    QSqlDatabase Banco() const;
    QSqlDatabase ConexaoTemp() const;
    const plataforma::FirebirdTarget& alvo() const { return m_alvo; }
    // The settings could not be applied whole (a non-numeric port); the reason.
    const QString& erroConfiguracao() const { return m_erroConfiguracao; }

    plataforma::Dataset* qConfiguracoes;
    plataforma::Dataset* qClientes;
    plataforma::Dataset* qFornecedores;
    plataforma::Dataset* qClientesGrupo;
    plataforma::Dataset* qFuncionarios;
    plataforma::Dataset* qCaixa;
    plataforma::Dataset* qCaixaStatus;
    plataforma::Dataset* qReceber;
    plataforma::Dataset* qPagar;
    plataforma::Dataset* qFuncionariosPagamentos;
    plataforma::Dataset* qEmpresa;
    plataforma::Dataset* qPermissoes;
    plataforma::Dataset* qTempReceber;
    plataforma::Dataset* qTempPagar;
    plataforma::Dataset* TempoQuery;
    plataforma::Dataset* qExecuta;
    plataforma::Dataset* qExecuta2;
    plataforma::Dataset* qExecuta3;

private:
    plataforma::Dataset* criar(const char* nome, const QString& conexao, const QString& sql);
    plataforma::FirebirdTarget m_alvo;
    QString m_erroConfiguracao;
};

// The data module in use; created by the connect step, alive until the program ends.
extern TformBanco* formBanco;

// Creates the tables of a SQLite database (temp.db, gerador_dados.db3) that are missing.
void garantirTabelasSqlite(const QSqlDatabase& db, bool gerador);
// Opens (creating when missing) gerador_dados.db3 in the program folder under the given
// connection name.
QSqlDatabase abrirGeradorDados(const QString& nomeConexao);

// --- the connect step -------------------------------------------------------------------

enum class CasoFalhaConexao { Servidor, ArquivoExistente, PrimeiraVez };
// Why a failed connection failed, in the order the program checks: a server other than
// this machine; a database file that exists but could not be opened; otherwise a new
// installation.
CasoFalhaConexao classificarFalhaConexao(const QString& hostIni, const QString& databaseIni,
                                         const QString& caminhoPadrao);

enum class ResultadoConexao { Conectado, Reiniciando, Encerrando };

// Opens the main connection with the settings of config-local.ini; on a new installation
// offers to create the database from the empty backup and restarts; otherwise explains
// the failure and asks the program to end.
ResultadoConexao conectarBanco();

// The local setting ("sim") by which a database this workstation has just created on its
// first run waits for the offer of the default employee's password, made once after the
// login.
inline const char* const SECAO_OFERTA_SENHA = "Outras_Config";
inline const char* const CHAVE_OFERTA_SENHA = "OferecerSenhaInicial";

// An installed copy starting in a data folder of its own that has never held a salon creates
// the database from the empty one without asking (there is nothing else it could open).
void definirCriacaoDoBancoSemPergunta(bool semPergunta);

// Brings the open database up to the program's schema (backing it up first when anything is
// missing); on failure says why and returns false: the program must not go on with it.
bool atualizarEsquemaDoBanco();

// The empty database delivered with the program, beside the default database.
QString caminhoBancoVazio();

// Opens the connection settings window (when it exists); the connect step and the login
// call it when the database cannot be used.
void definirAberturaConfigConexao(std::function<void()> abrir);
void abrirConfigConexao();

// Plays a sound file of the program folder (the connection sound); set by the program, so
// this library plays nothing itself. Silent while unset.
void definirTocadorDeSom(std::function<void(const QString& caminho)> tocar);
