/*
 * Builds a whole salon database from a seed. gerar restores the empty backup into a temporary
 * file, Gerador fills it section by section, and the file takes the final name only when every
 * step succeeded. Each section draws from its own Aleatorio made from the seed and a section
 * number, so the same options always give the same rows. Sections share in-memory lists (clients,
 * employees, suppliers, services, products, accounts and cash events), and later sections read
 * what earlier ones left, which makes executar's order binding. Rows go through Escrita, which
 * prepares one INSERT per table and commits in batches, and Linha, which binds a row's values in
 * column order and checks their count.
 */
#include "GeradorDados.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <map>
#include <set>
#include <vector>

#include "Esquema.h"
#include "Senhas.h"
#include "FbCliente.h"
#include "Firebird.h"
#include "Plataforma.h"
#include "funcaoVerificarPermissao.h"

namespace gerador {

// --- the source of choices -----------------------------------------------------------------

Aleatorio::Aleatorio(uint64_t semente) : m_motor(semente) {}

// Every draw below comes from this engine, so the order of calls fixes every value: adding or
// removing one draw changes everything drawn after it in the same stream.
uint64_t Aleatorio::bruto() {
    return m_motor();
}

// Inclusive range taken modulo one draw: entre(1, 6) adds 1 to the draw mod 6. A range with ate
// not above de returns de without using a draw.
int64_t Aleatorio::entre(int64_t de, int64_t ate) {
    if (ate <= de) return de;
    const uint64_t faixa = uint64_t(ate - de) + 1;
    return de + int64_t(bruto() % faixa);
}

// Keeps the top 53 bits of one draw and scales them to a fraction below one; chance(p) is true
// when that fraction is below p, so chance(0) is never true and chance(1) always is.
double Aleatorio::unitario() {
    return double(bruto() >> 11) * (1.0 / 9007199254740992.0);
}

bool Aleatorio::chance(double p) {
    return unitario() < p;
}

// --- taxpayer numbers --------------------------------------------------------------------

namespace {

// Modulo-11 check digit: the digits are weighted from pesoInicial down to 2, after which the
// weight restarts at pesoMaximo; a remainder below 2 gives 0, otherwise 11 minus the remainder.
char digitoVerificador(const std::string& digitos, int pesoInicial, int pesoMaximo) {
    int soma = 0, peso = pesoInicial;
    for (char c : digitos) {
        soma += (c - '0') * peso;
        peso = peso == 2 ? pesoMaximo : peso - 1;
    }
    const int resto = soma % 11;
    return char('0' + (resto < 2 ? 0 : 11 - resto));
}

}  // namespace

// For 123456789 the first digit is 0 (weights 10 to 2 sum to 210, remainder 1) and the second is 9
// (weights 11 to 2 over ten digits sum to 255, remainder 2), giving 12345678909.
std::string completarCPF(const std::string& nove) {
    std::string s = nove;
    s += digitoVerificador(s, 10, 10);
    s += digitoVerificador(s, 11, 11);
    return s;
}

// Over twelve digits the weights run 5, 4, 3, 2 and then wrap to 9 down to 2; the second digit
// starts at 6 over thirteen digits.
std::string completarCNPJ(const std::string& doze) {
    std::string s = doze;
    s += digitoVerificador(s, 5, 9);
    s += digitoVerificador(s, 6, 9);
    return s;
}

// --- scales ----------------------------------------------------------------------------------

std::optional<Escala> escalaPorNome(const QString& nome) {
    // Names must match exactly, in lower case and without accents; any other text gives no scale.
    if (nome == QLatin1String("minima")) return Escala::Minima;
    if (nome == QLatin1String("pequena")) return Escala::Pequena;
    if (nome == QLatin1String("grande")) return Escala::Grande;
    return std::nullopt;
}

QString nomeDaEscala(Escala e) {
    switch (e) {
        case Escala::Minima:
            return QStringLiteral("minima");
        case Escala::Pequena:
            return QStringLiteral("pequena");
        case Escala::Grande:
            return QStringLiteral("grande");
    }
    return {};
}

// Each scale's fixed quantities; quantidadesDe may replace the client count, while the number of
// years is always read from here.
Quantidades quantidades(Escala e) {
    switch (e) {
        case Escala::Minima:
            return {60, 4, 6, 12, 20, 120, 60, 40, 600, 1};
        case Escala::Pequena:
            return {2000, 8, 40, 60, 400, 8000, 6000, 1200, 20000, 3};
        case Escala::Grande:
            return {100000, 40, 800, 300, 6000, 200000, 300000, 60000, 1000000, 10};
    }
    return {};
}

// The scale's quantities, with the count of clients asked for in place of the scale's.
Quantidades quantidadesDe(const Opcoes& o) {
    Quantidades q = quantidades(o.escala);
    if (o.clientes > 0) q.clientes = o.clientes;
    return q;
}

namespace {

// --- word lists ----------------------------------------------------------------------------

const std::vector<std::string> NOMES_F = {
    "MARIA",    "ANA",      "FRANCISCA", "ANTÔNIA",   "ADRIANA", "JULIANA", "MÁRCIA",
    "FERNANDA", "PATRÍCIA", "ALINE",     "SANDRA",    "CAMILA",  "AMANDA",  "BRUNA",
    "JÉSSICA",  "LETÍCIA",  "JÚLIA",     "LUCIANA",   "VANESSA", "MARIANA", "GABRIELA",
    "VERA",     "VITÓRIA",  "LARISSA",   "CLÁUDIA",   "BEATRIZ", "RITA",    "LUANA",
    "SÔNIA",    "RENATA",   "ELIANE",    "JOSEFA",    "SIMONE",  "NATÁLIA", "CRISTIANE",
    "CARLA",    "DÉBORA",   "ROSÂNGELA", "JAQUELINE", "ROSANA",  "DANIELA", "ALICE",
    "ISABELA",  "LÍVIA",    "HELENA",    "LAURA",     "SOFIA",   "MANUELA", "VALENTINA",
    "CECÍLIA",  "TAÍS",     "KARINA",    "PRISCILA",  "RAQUEL",  "TATIANA", "MICHELE",
    "ELAINE",   "REGINA",   "LÚCIA",     "CONCEIÇÃO"};
const std::vector<std::string> NOMES_M = {
    "JOSÉ",     "JOÃO",   "ANTÔNIO",  "FRANCISCO", "CARLOS", "PAULO",   "PEDRO",   "LUCAS",
    "LUIZ",     "MARCOS", "LUÍS",     "GABRIEL",   "RAFAEL", "DANIEL",  "MARCELO", "BRUNO",
    "EDUARDO",  "FELIPE", "RAIMUNDO", "RODRIGO",   "MATEUS", "GUSTAVO", "THIAGO",  "ANDRÉ",
    "FERNANDO", "FÁBIO",  "LEONARDO", "DIEGO",     "SÉRGIO", "RICARDO"};
const std::vector<std::string> SOBRENOMES = {
    "SILVA",    "SANTOS",     "OLIVEIRA",   "SOUZA",     "RODRIGUES", "FERREIRA", "ALVES",
    "PEREIRA",  "LIMA",       "GOMES",      "COSTA",     "RIBEIRO",   "MARTINS",  "CARVALHO",
    "ALMEIDA",  "LOPES",      "SOARES",     "FERNANDES", "VIEIRA",    "BARBOSA",  "ROCHA",
    "DIAS",     "NASCIMENTO", "ANDRADE",    "MOREIRA",   "NUNES",     "MARQUES",  "MACHADO",
    "MENDES",   "FREITAS",    "CARDOSO",    "RAMOS",     "GONÇALVES", "SANTANA",  "TEIXEIRA",
    "ARAÚJO",   "MELO",       "CAVALCANTI", "MONTEIRO",  "MOURA",     "CORREIA",  "PINTO",
    "BEZERRA",  "CUNHA",      "CASTRO",     "CAMPOS",    "BATISTA",   "FARIAS",   "AZEVEDO",
    "MEDEIROS", "BRAGA",      "DUARTE",     "XAVIER",    "PIRES",     "MIRANDA",  "SAMPAIO",
    "FONSECA",  "QUEIROZ",    "BRANDÃO",    "TAVARES"};

// cep holds a city's first five digits as a number; generated codes add 0–999 to it and pad it to
// five digits, so 1000 yields 01000 to 01999, followed by three random digits.
struct Cidade {
    const char* nome;
    const char* uf;
    int ddd;
    int cep;  // first five digits
};
// The salon's own city comes first: most clients live there.
const std::vector<Cidade> CIDADES = {{"RECIFE", "PE", 81, 50000},
                                     {"OLINDA", "PE", 81, 53000},
                                     {"JABOATÃO DOS GUARARAPES", "PE", 81, 54000},
                                     {"SÃO PAULO", "SP", 11, 1000},
                                     {"CAMPINAS", "SP", 19, 13000},
                                     {"RIO DE JANEIRO", "RJ", 21, 20000},
                                     {"NITERÓI", "RJ", 21, 24000},
                                     {"BELO HORIZONTE", "MG", 31, 30100},
                                     {"UBERLÂNDIA", "MG", 34, 38400},
                                     {"SALVADOR", "BA", 71, 40000},
                                     {"FORTALEZA", "CE", 85, 60000},
                                     {"CURITIBA", "PR", 41, 80000},
                                     {"PORTO ALEGRE", "RS", 51, 90000},
                                     {"GOIÂNIA", "GO", 62, 74000},
                                     {"BRASÍLIA", "DF", 61, 70000},
                                     {"MANAUS", "AM", 92, 69000},
                                     {"BELÉM", "PA", 91, 66000},
                                     {"FLORIANÓPOLIS", "SC", 48, 88000},
                                     {"NATAL", "RN", 84, 59000},
                                     {"JOÃO PESSOA", "PB", 83, 58000},
                                     {"MACEIÓ", "AL", 82, 57000},
                                     {"SÃO LUÍS", "MA", 98, 65000},
                                     {"TERESINA", "PI", 86, 64000},
                                     {"VITÓRIA", "ES", 27, 29000},
                                     {"CAMPO GRANDE", "MS", 67, 79000},
                                     {"CUIABÁ", "MT", 65, 78000},
                                     {"ARACAJU", "SE", 79, 49000},
                                     {"PALMAS", "TO", 63, 77000},
                                     {"PORTO VELHO", "RO", 69, 76800},
                                     {"RIO BRANCO", "AC", 68, 69900},
                                     {"MACAPÁ", "AP", 96, 68900},
                                     {"BOA VISTA", "RR", 95, 69300}};
const std::vector<std::string> BAIRROS = {
    "BOA VIAGEM",     "CENTRO",    "CASA AMARELA", "ESPINHEIRO",  "GRAÇAS",
    "MADALENA",       "PINA",      "TORRE",        "AFLITOS",     "DERBY",
    "ENCRUZILHADA",   "IPUTINGA",  "VÁRZEA",       "SANTO AMARO", "ROSARINHO",
    "JARDIM AMÉRICA", "VILA NOVA", "BELA VISTA",   "SÃO JOSÉ",    "LIBERDADE"};
const std::vector<std::string> LOGRADOUROS = {"RUA DAS FLORES",
                                              "AVENIDA BRASIL",
                                              "RUA SETE DE SETEMBRO",
                                              "RUA QUINZE DE NOVEMBRO",
                                              "RUA DO SOL",
                                              "AVENIDA CONSELHEIRO AGUIAR",
                                              "RUA DA AURORA",
                                              "AVENIDA BOA VIAGEM",
                                              "RUA DOS NAVEGANTES",
                                              "TRAVESSA DO CARMO",
                                              "ALAMEDA DAS ROSAS",
                                              "RUA DA HORA",
                                              "AVENIDA NORTE",
                                              "RUA DO PRÍNCIPE",
                                              "RUA BARÃO DE SOUZA LEÃO",
                                              "RUA DA PAZ"};
const std::vector<std::string> PROFISSOES = {
    "PROFESSORA", "ENFERMEIRA", "ADVOGADA",       "ESTUDANTE", "COMERCIANTE",
    "ENGENHEIRA", "MÉDICA",     "DO LAR",         "VENDEDORA", "SECRETÁRIA",
    "AUTÔNOMA",   "APOSENTADA", "ADMINISTRADORA", "CONTADORA", "SERVIDORA PÚBLICA",
    "DENTISTA",   "ARQUITETA",  "PSICÓLOGA",      "BANCÁRIA",  "EMPRESÁRIA"};
const std::vector<std::string> EMPREGADORES = {
    "PREFEITURA MUNICIPAL",           "HOSPITAL SÃO LUCAS",
    "ESCOLA ESTADUAL JOAQUIM NABUCO", "BANCO DO NORDESTE",
    "SUPERMERCADO BOM PREÇO",         "CLÍNICA VIDA",
    "ESCRITÓRIO SILVA & ASSOCIADOS",  "LOJAS MODERNAS",
    "UNIVERSIDADE FEDERAL",           "TRIBUNAL DE JUSTIÇA"};
const std::vector<std::string> CIVIS = {"SOLTEIRO(A)",   "CASADO(A)", "SEPARADO(A)",
                                        "DIVORCIADO(A)", "VIÚVO(A)",  "OUTRO"};
const std::vector<std::string> CASAS = {"PRÓPRIA", "ALUGADA", "REPÚBLICA", "PARENTES"};
const std::vector<std::string> GRUPOS_CLIENTES = {
    "VIP",       "FREQUENTE",        "OCASIONAL",      "NOIVAS",
    "ESTUDANTE", "CONVÊNIO EMPRESA", "TERCEIRA IDADE", "INFANTIL"};
const std::vector<std::string> OBS_CLIENTES = {"ALÉRGICA A AMÔNIA",
                                               "PREFERE ATENDIMENTO PELA MANHÃ",
                                               "CABELO QUIMICAMENTE TRATADO",
                                               "GESTANTE - EVITAR PRODUTOS COM FORMOL",
                                               "SENSIBILIDADE NO COURO CABELUDO",
                                               "INDICADA POR OUTRA CLIENTE",
                                               "GOSTA DE CAFÉ SEM AÇÚCAR"};

struct ServicoBase {
    const char* grupo;
    const char* nome;
    int precoMin, precoMax;  // reais
};
const std::vector<std::string> GRUPOS_SERVICOS = {"CABELO", "UNHAS", "ESTÉTICA", "MAQUIAGEM",
                                                  "BARBEARIA"};
const std::vector<ServicoBase> SERVICOS_BASE = {{"CABELO", "CORTE FEMININO", 60, 120},
                                                {"CABELO", "CORTE MASCULINO", 35, 60},
                                                {"CABELO", "CORTE INFANTIL", 30, 50},
                                                {"CABELO", "ESCOVA", 40, 80},
                                                {"CABELO", "ESCOVA PROGRESSIVA", 180, 350},
                                                {"CABELO", "HIDRATAÇÃO", 60, 120},
                                                {"CABELO", "CAUTERIZAÇÃO", 90, 160},
                                                {"CABELO", "COLORAÇÃO", 120, 250},
                                                {"CABELO", "MECHAS", 200, 400},
                                                {"CABELO", "LUZES", 220, 450},
                                                {"CABELO", "RELAXAMENTO", 100, 180},
                                                {"CABELO", "PENTEADO", 80, 200},
                                                {"CABELO", "BOTOX CAPILAR", 150, 280},
                                                {"CABELO", "RECONSTRUÇÃO", 100, 180},
                                                {"CABELO", "TONALIZAÇÃO", 80, 140},
                                                {"UNHAS", "MANICURE", 25, 40},
                                                {"UNHAS", "PEDICURE", 30, 45},
                                                {"UNHAS", "MANICURE E PEDICURE", 50, 80},
                                                {"UNHAS", "UNHA DE GEL", 100, 180},
                                                {"UNHAS", "ALONGAMENTO DE UNHAS", 120, 200},
                                                {"UNHAS", "ESMALTAÇÃO EM GEL", 50, 80},
                                                {"UNHAS", "SPA DOS PÉS", 60, 100},
                                                {"ESTÉTICA", "LIMPEZA DE PELE", 100, 180},
                                                {"ESTÉTICA", "DESIGN DE SOBRANCELHAS", 30, 50},
                                                {"ESTÉTICA", "HENNA", 35, 60},
                                                {"ESTÉTICA", "DEPILAÇÃO BUÇO", 15, 25},
                                                {"ESTÉTICA", "DEPILAÇÃO AXILAS", 20, 35},
                                                {"ESTÉTICA", "DEPILAÇÃO PERNA INTEIRA", 60, 90},
                                                {"ESTÉTICA", "DEPILAÇÃO VIRILHA", 40, 70},
                                                {"ESTÉTICA", "EXTENSÃO DE CÍLIOS", 150, 250},
                                                {"ESTÉTICA", "MASSAGEM RELAXANTE", 100, 160},
                                                {"ESTÉTICA", "DRENAGEM LINFÁTICA", 110, 170},
                                                {"MAQUIAGEM", "MAQUIAGEM SOCIAL", 90, 150},
                                                {"MAQUIAGEM", "MAQUIAGEM PARA NOIVAS", 300, 600},
                                                {"MAQUIAGEM", "DIA DA NOIVA", 800, 1500},
                                                {"BARBEARIA", "BARBA", 30, 50},
                                                {"BARBEARIA", "CORTE E BARBA", 60, 90},
                                                {"BARBEARIA", "PIGMENTAÇÃO DE BARBA", 50, 80}};
const std::vector<std::string> VARIANTES_SERVICO = {
    " - CABELO CURTO",      " - CABELO LONGO", " - PACOTE 4 SESSÕES", " - PROMOCIONAL",
    " - A DOMICÍLIO",       " - VIP",          " - CABELO MÉDIO",     " - RETOQUE",
    " - PACOTE 10 SESSÕES", " - SÁBADO",       " - EXPRESSA"};

const std::vector<std::string> TIPOS_PRODUTO = {"SHAMPOO",
                                                "CONDICIONADOR",
                                                "MÁSCARA DE HIDRATAÇÃO",
                                                "ÓLEO CAPILAR",
                                                "LEAVE-IN",
                                                "TINTURA",
                                                "ÁGUA OXIGENADA",
                                                "ESMALTE",
                                                "REMOVEDOR DE ESMALTE",
                                                "CREME PARA AS MÃOS",
                                                "PROTETOR TÉRMICO",
                                                "POMADA MODELADORA",
                                                "GEL FIXADOR",
                                                "SÉRUM",
                                                "AMPOLA DE TRATAMENTO",
                                                "CERA DEPILATÓRIA",
                                                "BASE FORTALECEDORA",
                                                "SPRAY FIXADOR",
                                                "MOUSSE",
                                                "BALM PARA BARBA"};
const std::vector<std::string> MARCAS = {"BELLAFLOR",    "CAPILLUS",  "NATURELLE", "VIVA COR",
                                         "FIOS DE OURO", "AQUARELA",  "JASMIM",    "LUMINA",
                                         "RAIZ FORTE",   "SEDA PURA", "CAMOMILA",  "ORVALHO"};
const std::vector<std::string> LINHAS = {"NUTRIÇÃO", "RECONSTRUÇÃO", "HIDRATAÇÃO", "LISO PERFEITO",
                                         "CACHOS",   "BRILHO",       "ANTIQUEDA",  "MATIZADOR",
                                         "DETOX",    "KIDS"};
const std::vector<std::string> TAMANHOS = {"60ML", "250ML", "500ML", "1L"};

const std::vector<std::string> FORMAS = {"DINHEIRO",         "CARTÃO DE CRÉDITO",
                                         "CARTÃO DE DÉBITO", "DEPÓSITO BANCÁRIO",
                                         "BOLETO",           "CARNÊ",
                                         "CHEQUE",           "OUTROS"};
// Written as the payment form when an attendance's payment is deferred to accounts receivable; it
// is not one of FORMAS.
const char* const FORMA_RECEBER = "CONTAS À RECEBER";

const std::vector<std::string> CONTAS_RECEBER = {"PACOTE DE SERVIÇOS", "VENDA DE PRODUTOS", "CARNÊ",
                                                 "DIA DA NOIVA", "CURSO DE AUTOMAQUIAGEM"};
const std::vector<std::string> CONTAS_PAGAR_FIXAS = {
    "ALUGUEL",       "ENERGIA ELÉTRICA", "ÁGUA E ESGOTO", "TELEFONE E INTERNET",
    "CONTABILIDADE", "IMPOSTOS",         "MANUTENÇÃO"};

// Employees' jobs, with how many of them the salon has in every hundred.
struct Funcao {
    const char* nome;
    int peso;
    bool profissional;  // performs services
    bool operador;      // books the cash and receives payments
    int salarioMin, salarioMax;
};
// The weights sum to 100, so funcionarios() draws from 0 to 99. Positions matter: the fixed first
// employees and the default employee's index 6 refer to them.
const std::vector<Funcao> FUNCOES = {
    {"CABELEIREIRA", 34, true, false, 1412, 2500}, {"MANICURE", 24, true, false, 1412, 1900},
    {"ESTETICISTA", 14, true, false, 1600, 2600},  {"MAQUIADORA", 6, true, false, 1500, 2400},
    {"BARBEIRO", 6, true, false, 1412, 2200},      {"RECEPCIONISTA", 11, false, true, 1600, 2200},
    {"GERENTE", 5, false, true, 3500, 5000}};

// --- small helpers -------------------------------------------------------------------------

template <typename T>
const T& um(Aleatorio& a, const std::vector<T>& v) {
    // A uniform element drawn with entre; v must not be empty, which is why fornecedores() leaves
    // at least one supplier in each of its lists.
    return v[size_t(a.entre(0, int64_t(v.size()) - 1))];
}

// n digits drawn one by one, so leading zeros occur.
std::string digitos(Aleatorio& a, int n) {
    std::string s(size_t(n), '0');
    for (char& c : s) c = char('0' + a.entre(0, 9));
    return s;
}

// Left-pads with zeros to the width; a longer number is kept whole, so zeros(12345, 3) stays
// "12345".
std::string zeros(int64_t v, int largura) {
    std::string s = std::to_string(v);
    if (int(s.size()) < largura) s.insert(0, size_t(largura) - s.size(), '0');
    return s;
}

fbc::Data data(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}
// Days are kept in memory as Julian day numbers; day 0 stands for no date in Linha.
fbc::Data data(int64_t jd) {
    return data(QDate::fromJulianDay(jd));
}
// 37815 seconds gives 10:30:15.
fbc::Hora hora(int segundos) {
    return {segundos / 3600, (segundos / 60) % 60, segundos % 60};
}

// dd/mm/yyyy with day and month padded to two digits.
std::string dataBr(int64_t jd) {
    const QDate d = QDate::fromJulianDay(jd);
    return zeros(d.day(), 2) + "/" + zeros(d.month(), 2) + "/" + std::to_string(d.year());
}

// Lower-case ASCII for e-mail addresses.
std::string paraEmail(const std::string& s) {
    // NFD splits an accented letter into its base letter and a combining mark, and the filter
    // keeps only ASCII letters, digits and dots: "JOSÉ" becomes "jose".
    QString t = QString::fromUtf8(s.c_str()).normalized(QString::NormalizationForm_D).toLower();
    std::string out;
    for (QChar c : t) {
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.')))
            out += char(c.unicode());
    }
    return out;
}

// Any amount of cents in the range, unlike reaisEntre.
int64_t centavosEntre(Aleatorio& a, int reaisMin, int reaisMax) {
    return a.entre(int64_t(reaisMin) * 100, int64_t(reaisMax) * 100);
}

// Amount rounded to whole reais (how prices are set).
int64_t reaisEntre(Aleatorio& a, int reaisMin, int reaisMax) {
    // entre(15, 25) × 100 gives 1500 to 2500 cents in steps of 100.
    return a.entre(reaisMin, reaisMax) * 100;
}

int64_t proporcao(int64_t valor, int64_t parte, int64_t todo) {
    if (todo == 0) return 0;
    return int64_t(std::llround(double(valor) * double(parte) / double(todo)));
}

// A business timestamp: day and seconds since midnight.
struct Momento {
    int64_t jd = 0;
    int seg = 0;
    // Compares by day and then by second; events and instalments are sorted this way before they
    // get their codes.
    bool operator<(const Momento& o) const { return jd != o.jd ? jd < o.jd : seg < o.seg; }
};

// --- writing -------------------------------------------------------------------------------

// The statements of one section, in one transaction committed every so many rows.
class Escrita {
public:
    // Opens a transaction at once; every statement this Escrita prepares runs in it.
    explicit Escrita(fbc::Banco& b) : m_banco(b), m_t(std::make_unique<fbc::Transacao>(b)) {}
    // Builds "INSERT INTO T (A, B) VALUES (?, ?)" for the columns given and prepares it. The
    // returned reference stays valid until concluir drops every statement.
    fbc::Comando& insercao(const char* tabela, const std::vector<const char*>& colunas) {
        std::string sql = std::string("INSERT INTO ") + tabela + " (";
        std::string marcas;
        for (size_t i = 0; i < colunas.size(); ++i) {
            sql += (i ? ", " : "") + std::string(colunas[i]);
            marcas += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marcas + ")";
        m_comandos.push_back(std::make_unique<fbc::Comando>(*m_t, sql));
        return *m_comandos.back();
    }
    // Counts rows across all of its statements. Every 40000th row commits and gives each prepared
    // statement a new transaction, so no transaction grows without limit and nothing is prepared
    // again.
    void executar(fbc::Comando& c) {
        c.executar();
        if (++m_linhas % 40000 == 0) {
            m_t->commit();
            m_t = std::make_unique<fbc::Transacao>(m_banco);
            for (auto& k : m_comandos) k->usar(*m_t);
        }
    }
    // Statements are dropped before the final commit; no row may run through this Escrita
    // afterwards.
    void concluir() {
        m_comandos.clear();
        m_t->commit();
    }
    int64_t linhas() const { return m_linhas; }

private:
    fbc::Banco& m_banco;
    std::unique_ptr<fbc::Transacao> m_t;
    std::vector<std::unique_ptr<fbc::Comando>> m_comandos;
    int64_t m_linhas = 0;
};

// Binds the parameters of a row in column order.
class Linha {
public:
    // A Linha is made for each row so the position starts again at 0; each call binds the next
    // position.
    explicit Linha(fbc::Comando& c) : m_c(c) {}
    Linha& nulo() {
        m_c.nulo(m_i++);
        return *this;
    }
    Linha& inteiro(int64_t v) {
        m_c.inteiro(m_i++, v);
        return *this;
    }
    // Zero stands for no value: inteiroOuNulo(0) binds NULL, as do textoOuNulo with empty text and
    // data or dataHora with day 0.
    Linha& inteiroOuNulo(int64_t v) { return v ? inteiro(v) : nulo(); }
    Linha& texto(const std::string& v) {
        m_c.texto(m_i++, v);
        return *this;
    }
    Linha& textoOuNulo(const std::string& v) { return v.empty() ? nulo() : texto(v); }
    Linha& centavos(int64_t v) {
        m_c.centavos(m_i++, v);
        return *this;
    }
    Linha& real(double v) {
        m_c.real(m_i++, v);
        return *this;
    }
    Linha& data(int64_t jd) { return jd ? (m_c.data(m_i++, gerador::data(jd)), *this) : nulo(); }
    Linha& hora(int seg) {
        m_c.hora(m_i++, gerador::hora(seg));
        return *this;
    }
    Linha& dataHora(int64_t jd, int seg) {
        if (!jd) return nulo();
        m_c.dataHora(m_i++, gerador::data(jd), gerador::hora(seg));
        return *this;
    }
    // Called after a row's last value. A count that differs from the statement's parameters means
    // the values and the column list have drifted apart, and the row is refused before it runs.
    void conferir() const {
        if (m_i != m_c.parametros()) throw fbc::Erro("colunas e valores não conferem");
    }

private:
    fbc::Comando& m_c;
    int m_i = 0;
};

// --- the salon in memory -------------------------------------------------------------------

struct Cliente {
    std::string nome;
    int64_t cadastro;
};

struct Funcionario {
    int codigo;
    std::string nome;
    int funcao;  // index into FUNCOES
    int64_t admissao;
    int64_t salario;
    bool ativo;
};

struct Servico {
    std::string nome;
    int64_t preco, custo;
    double comissao;
    int duracao;  // minutes
};

struct Produto {
    std::string nome;
    int64_t preco, custo;
    int controle;
};

struct Conta {  // one receivable or payable instalment
    Momento emissao;
    int64_t vencimento;
    std::string conta, documento, parcela, obs;
    int pessoa;       // client or supplier code
    int funcionario;  // employee credited (receivables)
    // quitado grows with every settlement quitar reports; quitar reads it back to work out what is
    // left to settle.
    int64_t total, custo, comissao, quitado = 0;
    Momento quitacao;  // last receipt or payment (jd 0: none)
    uint32_t ordem;    // creation order, breaks ties
};

// Chooses how caixa() fills the account, document and note of each event's row.
enum class Tipo : uint8_t {
    Atendimento,
    Recebimento,
    Pagamento,
    PagamentoFuncionario,
    Retirada,
    Avulso
};

struct Avulso {
    const char* conta;
    int peso;
    bool entrada;
    int min, max;  // reais
    int custoPct;  // cost as a share of the amount
    const char* obs;
};
// The weights sum to 100. custoPct is the share of the amount written as cost: 100 for expenses,
// 50 for counter sales, 0 for plain cash moves.
const std::vector<Avulso> AVULSOS = {
    {"VENDA DE PRODUTOS", 35, true, 15, 250, 50, "VENDA DE PRODUTOS NO BALCÃO"},
    {"DESPESAS DIVERSAS", 25, false, 5, 150, 100, "CAFÉ, AÇÚCAR E COPOS PARA A RECEPÇÃO"},
    {"TAXAS DE CARTÃO", 10, false, 10, 300, 100, "TAXA DA MAQUININHA DE CARTÃO"},
    {"SANGRIA", 8, false, 50, 500, 0, "SANGRIA DO CAIXA PARA O COFRE"},
    {"SUPRIMENTO DE CAIXA", 7, true, 50, 300, 0, "TROCO PARA O CAIXA"},
    {"GORJETAS", 5, true, 5, 50, 0, "GORJETA DEIXADA PELA CLIENTE"},
    {"VALE FUNCIONÁRIO", 5, false, 50, 400, 100, "ADIANTAMENTO DE SALÁRIO"},
    {"MATERIAL DE LIMPEZA", 5, false, 20, 200, 100, "PRODUTOS DE LIMPEZA"}};

// One future cash-book row. ref points into a different list for each tipo: attendance code, index
// into m_receber or m_pagar, index into m_fpag, or index into AVULSOS. ordem orders events that
// share a moment.
struct Evento {
    Momento quando;
    uint32_t ordem;
    Tipo tipo;
    uint8_t forma;
    int32_t funcionario;
    int32_t ref;  // attendance code, receivable or payable index, employee payment...
    int64_t entrada = 0, saida = 0, rjuros = 0, pjuros = 0, vcusto = 0, vcomissao = 0;
};

struct Atendido {  // what the cash book needs of an attendance
    int cliente;
};

struct PagamentoFunc {
    int codigo;
    int funcionario;
};

class Gerador {
public:
    // The period ends on dataFinal and starts the scale's number of years earlier; both ends are
    // Julian days and both are included.
    Gerador(const Opcoes& o, fbc::Banco& b)
        : m_o(o),
          m_q(quantidadesDe(o)),
          m_banco(b),
          m_fim(o.dataFinal.toJulianDay()),
          m_inicio(o.dataFinal.addYears(-quantidades(o.escala).anos).toJulianDay()) {}

    void executar();

private:
    // Each section gets its own stream made from the seed and its section number, so the draws of
    // one section never shift those of another.
    Aleatorio rng(uint64_t secao) { return Aleatorio(m_o.semente * 0x9E3779B97F4A7C15ull + secao); }
    // Reports progress, with the seconds since executar started to one decimal, only when a
    // callback was given.
    void aviso(const QString& texto) {
        if (m_o.progresso)
            m_o.progresso(QStringLiteral("[%1 s] %2")
                              .arg(m_relogio.elapsed() / 1000.0, 0, 'f', 1)
                              .arg(texto));
    }
    std::string nomePessoa(Aleatorio& a, bool feminino);
    std::string telefone(Aleatorio& a, int ddd, bool celular);
    std::string cpfUnico(int64_t i);
    std::string cnpjUnico(int64_t i);
    int64_t nascimento(Aleatorio& a);
    // Closed on Sundays (dayOfWeek 7) and open every other day.
    bool aberto(int64_t jd) const { return QDate::fromJulianDay(jd).dayOfWeek() != 7; }
    int operador(Aleatorio& a, int64_t jd);
    int profissional(Aleatorio& a, int64_t jd);
    int clienteEm(Aleatorio& a, int64_t jd);

    void indices(bool ativos);
    void grupos();
    void clientes();
    void funcionarios();
    void permissoes();
    void fornecedores();
    void servicos();
    void produtos();
    void empresaEHorarios();
    void atendimentos();
    void receber();
    void pagar();
    void pagamentosFuncionarios();
    void caixa();
    void estatisticas();
    void geradores();

    const Opcoes& m_o;
    Quantidades m_q;
    fbc::Banco& m_banco;
    int64_t m_fim, m_inicio;
    QElapsedTimer m_relogio;
    uint32_t m_ordem = 0;

    std::vector<Cliente> m_clientes;
    std::vector<int64_t> m_cadastros;  // clients' registration days, in code order
    std::vector<Funcionario> m_funcionarios;
    std::vector<Servico> m_servicos;
    std::vector<Produto> m_produtos;
    std::vector<int> m_distribuidores;  // suppliers of products
    std::vector<int> m_prestadores;     // suppliers of services and bills
    std::vector<Conta> m_receber, m_pagar;
    std::vector<Evento> m_eventos;
    std::vector<Atendido> m_atendidos;  // by attendance code - 1
    std::vector<PagamentoFunc> m_fpag;
    std::vector<std::string> m_inativos;
};

// A first name, a second first name a quarter of the time, the particle DE or DA a fifth of the
// time, then one or two surnames, in upper case like the lists.
std::string Gerador::nomePessoa(Aleatorio& a, bool feminino) {
    std::string n = feminino ? um(a, NOMES_F) : um(a, NOMES_M);
    if (a.chance(0.25)) n += " " + (feminino ? um(a, NOMES_F) : um(a, NOMES_M));
    if (a.chance(0.2)) n += a.chance(0.5) ? " DE" : " DA";
    n += " " + um(a, SOBRENOMES);
    if (a.chance(0.6)) n += " " + um(a, SOBRENOMES);
    return n;
}

// Mobiles are the area code, 9, then 8 or 9 and seven digits (81 gives eleven digits in all);
// landlines are the area code, 2 or 3 and seven digits.
std::string Gerador::telefone(Aleatorio& a, int ddd, bool celular) {
    if (celular) return std::to_string(ddd) + "9" + std::to_string(a.entre(8, 9)) + digitos(a, 7);
    return std::to_string(ddd) + std::to_string(a.entre(2, 3)) + digitos(a, 7);
}

// Distinct numbers for every index: an odd multiplier prime to ten walks all nine-digit
// bases once; numbers of one repeated digit are skipped.
std::string Gerador::cpfUnico(int64_t i) {
    // The seed moves every base by the same offset. A base of a single repeated digit is skipped
    // by moving k on by 1000003 and trying again.
    const uint64_t desloc = (m_o.semente * 7919u) % 1000000000u;
    for (int64_t k = i;; k += 1000003) {
        const uint64_t base = (uint64_t(k) * 387420489u + desloc) % 1000000000u;
        const std::string nove = zeros(int64_t(base), 9);
        if (nove.find_first_not_of(nove[0]) == std::string::npos) continue;
        return completarCPF(nove);
    }
}

// An eight-digit root from the same kind of walk, the branch 0001 and two check digits: fourteen
// digits in all.
std::string Gerador::cnpjUnico(int64_t i) {
    const uint64_t desloc = (m_o.semente * 104729u) % 100000000u;
    const uint64_t base = (uint64_t(i) * 43046721u + desloc) % 100000000u;
    return completarCNPJ(zeros(int64_t(base), 8) + "0001");
}

// Birthdays on every day of the year, 29 February included (in a leap year).
int64_t Gerador::nascimento(Aleatorio& a) {
    // The day of the year is drawn against 2000, a leap year, so index 59 falls on 29 February.
    // For that day the year moves forward to the next leap year: 2001 becomes 2004. Years span
    // 1945–2012, and 60% are drawn again within 1970–2000.
    const int diaDoAno = int(a.entre(0, 365));
    const QDate bissexto = QDate(2000, 1, 1).addDays(diaDoAno);
    int ano = int(a.entre(1945, 2012));
    if (a.chance(0.6)) ano = int(a.entre(1970, 2000));
    if (bissexto.month() == 2 && bissexto.day() == 29)
        while (!QDate::isLeapYear(ano)) ++ano;
    return QDate(ano, bissexto.month(), bissexto.day()).toJulianDay();
}

// Employees with a cash job admitted by that day. Employee 1 answers when there are none, and one
// time in ten anyway. The candidate list is rebuilt on every call.
int Gerador::operador(Aleatorio& a, int64_t jd) {
    std::vector<int> c;
    for (const Funcionario& f : m_funcionarios)
        if (FUNCOES[size_t(f.funcao)].operador && f.admissao <= jd) c.push_back(f.codigo);
    if (c.empty() || a.chance(0.1)) return 1;
    return um(a, c);
}

// Employees who perform services and were admitted by that day, or employee 1 when there are none;
// ativo is not consulted.
int Gerador::profissional(Aleatorio& a, int64_t jd) {
    std::vector<int> c;
    for (const Funcionario& f : m_funcionarios)
        if (FUNCOES[size_t(f.funcao)].profissional && f.admissao <= jd) c.push_back(f.codigo);
    if (c.empty()) return 1;
    return um(a, c);
}

// Clients already registered on that day; regulars come back more often than others, and
// the newest clients keep arriving.
int Gerador::clienteEm(Aleatorio& a, int64_t jd) {
    // m_cadastros never decreases, so upper_bound counts the clients registered on or before jd.
    // With 1000 of them, a quarter of calls pick one of the newest 50 (codes 951–1000), and the
    // rest take int(1000 × u^1.4) + 1, which favours low codes, the migrated regulars. With nobody
    // registered yet the answer is code 1.
    const int64_t k =
        std::upper_bound(m_cadastros.begin(), m_cadastros.end(), jd) - m_cadastros.begin();
    const int64_t n = std::max<int64_t>(k, 1);
    if (a.chance(0.25)) {
        const int64_t recentes = std::max<int64_t>(1, n / 20);
        return int(n - recentes + a.entre(0, recentes - 1)) + 1;
    }
    return int(double(n) * std::pow(a.unitario(), 1.4)) + 1;
}

// --- sections ------------------------------------------------------------------------------

// Indexes are built once at the end (much faster than keeping them up to date row by row,
// and their statistics come out right); keys and unique indexes stay on.
void Gerador::indices(bool ativos) {
    // With ativos true it picks indexes now inactive (flag 1) and activates them; with false it
    // picks active ones and deactivates them. System, unique and constraint-backed indexes are
    // never touched.
    fbc::Transacao t(m_banco);
    fbc::Comando q(
        t,
        "SELECT TRIM(i.RDB$INDEX_NAME) FROM RDB$INDICES i "
        "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(i.RDB$UNIQUE_FLAG, 0) = 0 "
        "AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = ? "
        "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
        "WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)");
    q.inteiro(0, ativos ? 1 : 0);
    q.executar();
    // All names are read first, so the cursor over RDB$INDICES has run to its end before any ALTER
    // INDEX changes the metadata.
    std::vector<std::string> nomes;
    while (q.proxima()) nomes.push_back(q.lerTexto(0));
    for (const std::string& n : nomes)
        t.executar("ALTER INDEX " + n + (ativos ? " ACTIVE" : " INACTIVE"));
    t.commit();
}

// Group codes follow list order from 1; services point to their group by that position plus one.
void Gerador::grupos() {
    Escrita e(m_banco);
    auto& c = e.insercao("CLIENTES_GRUPO", {"CLI_GRUPO_ID", "CLI_GRUPO_NOME"});
    for (size_t i = 0; i < GRUPOS_CLIENTES.size(); ++i) {
        Linha(c).inteiro(int64_t(i) + 1).texto(GRUPOS_CLIENTES[i]);
        e.executar(c);
    }
    auto& s = e.insercao("SERVICOS_GRUPO", {"SER_GRUPO_ID", "SER_GRUPO_NOME"});
    for (size_t i = 0; i < GRUPOS_SERVICOS.size(); ++i) {
        Linha(s).inteiro(int64_t(i) + 1).texto(GRUPOS_SERVICOS[i]);
        e.executar(s);
    }
    e.concluir();
}

// Clients get codes 1 to n in creation order, and their name and registration day stay in memory
// for every later section.
void Gerador::clientes() {
    Aleatorio a = rng(1);
    const int n = m_q.clientes;
    // Registration days grow with the code: a tenth came with the system, the rest arrived
    // over the years.
    m_cadastros.resize(size_t(n));
    // With 60 clients, codes 1–6 register on the first day; code 7 registers 1/55 of the period
    // later and code 60 at 54/55. Nobody registers on the last day itself, and the list never
    // decreases, which clienteEm depends on.
    const int migrados = std::max(1, n / 10);
    for (int i = 0; i < n; ++i)
        m_cadastros[size_t(i)] =
            i < migrados ? m_inicio
                         : m_inicio + (m_fim - m_inicio) * (i - migrados + 1) / (n - migrados + 1);
    Escrita e(m_banco);
    auto& c = e.insercao(
        "CLIENTES",
        {"CLI_CODIGO",    "CLI_NOME",    "CLI_APELIDO",     "CLI_SEXO",     "CLI_CIVIL",
         "CLI_DOC_FIN",   "CLI_DOC_ID",  "CLI_NASCIMENTO",  "CLI_TELEFONE", "CLI_FAX",
         "CLI_CELULAR",   "CLI_EMAIL",   "CLI_GRUPO",       "CLI_CASA",     "CLI_PROFISSAO",
         "CLI_EMPRESA",   "CLI_SALARIO", "CLI_LIMITE",      "CLI_CADASTRO", "CLI_ALTERACAO",
         "CLI_LOGADOURO", "CLI_NUMERO",  "CLI_COMPLEMENTO", "CLI_BAIRRO",   "CLI_CEP",
         "CLI_CIDADE",    "CLI_ESTADO",  "CLI_PAIS",        "CLI_PAI",      "CLI_MAE",
         "CLI_CONJUGUE",  "CLI_OBS",     "CLI_STATUS"});
    m_clientes.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // About 82% of clients are women.
        const bool fem = a.chance(0.82);
        const std::string nome = nomePessoa(a, fem);
        // 85% live in one of the first three cities, the rest anywhere in the list.
        const Cidade& cid = a.chance(0.85) ? CIDADES[size_t(a.entre(0, 2))] : um(a, CIDADES);
        const int64_t cadastro = m_cadastros[size_t(i)];
        // The alteration day equals the registration day unless a 30% draw moves it later, never
        // past the last day.
        const int64_t alteracao = a.chance(0.3) ? a.entre(cadastro, m_fim) : cadastro;
        const bool endereco = a.chance(0.8);
        const std::string primeiro = nome.substr(0, nome.find(' '));
        Linha l(c);
        l.inteiro(i + 1).texto(nome);
        l.textoOuNulo(a.chance(0.4) ? primeiro : std::string());
        l.texto(fem ? "FEMININO" : "MASCULINO");
        l.textoOuNulo(a.chance(0.7) ? um(a, CIVIS) : std::string());
        // Clients use their own index for the CPF; employees use indexes from 5000000, so the two
        // stay apart while there are fewer clients than that.
        l.textoOuNulo(a.chance(0.9) ? cpfUnico(i) : std::string());
        l.textoOuNulo(a.chance(0.6) ? digitos(a, int(a.entre(7, 9))) : std::string());
        l.data(a.chance(0.92) ? nascimento(a) : 0);
        l.textoOuNulo(a.chance(0.4) ? telefone(a, cid.ddd, false) : std::string());
        l.textoOuNulo(a.chance(0.02) ? telefone(a, cid.ddd, false) : std::string());
        l.textoOuNulo(a.chance(0.95) ? telefone(a, cid.ddd, true) : std::string());
        l.textoOuNulo(a.chance(0.55) ? paraEmail(primeiro) + "." + paraEmail(um(a, SOBRENOMES)) +
                                           std::to_string(a.entre(1, 999)) + "@exemplo.com.br"
                                     : std::string());
        l.inteiroOuNulo(a.chance(0.8) ? a.entre(1, int64_t(GRUPOS_CLIENTES.size())) : 0);
        l.textoOuNulo(a.chance(0.5) ? um(a, CASAS) : std::string());
        l.textoOuNulo(a.chance(0.6) ? um(a, PROFISSOES) : std::string());
        l.textoOuNulo(a.chance(0.3) ? um(a, EMPREGADORES) : std::string());
        // A declared income of R$1412 to R$15000 in whole reais for 30% of clients; otherwise 0.
        l.centavos(a.chance(0.3) ? reaisEntre(a, 1412, 15000) : 0);
        // A credit limit of R$50 to R$1000 in steps of R$50 for 20% of clients.
        l.centavos(a.chance(0.2) ? reaisEntre(a, 1, 20) * 50 : 0);
        l.data(cadastro).data(alteracao);
        if (endereco) {
            l.texto(um(a, LOGRADOUROS)).texto(std::to_string(a.entre(1, 3500)));
            l.textoOuNulo(a.chance(0.3) ? "APTO " + std::to_string(a.entre(101, 2404))
                                        : std::string());
            l.texto(um(a, BAIRROS)).texto(zeros(cid.cep + a.entre(0, 999), 5) + digitos(a, 3));
            l.texto(cid.nome).texto(cid.uf).texto("BRASIL");
        } else {
            // Without an address, all eight columns from street to country go as NULL, keeping the
            // count that conferir checks.
            l.nulo().nulo().nulo().nulo().nulo().nulo().nulo().nulo();
        }
        l.textoOuNulo(a.chance(0.2) ? nomePessoa(a, false) : std::string());
        l.textoOuNulo(a.chance(0.2) ? nomePessoa(a, true) : std::string());
        // The spouse's name is drawn for the opposite sex.
        l.textoOuNulo(a.chance(0.15) ? nomePessoa(a, !fem) : std::string());
        l.textoOuNulo(a.chance(0.1) ? um(a, OBS_CLIENTES) : std::string());
        // Status 1 for 95% of clients, 0 for the rest.
        l.inteiro(a.chance(0.95) ? 1 : 0);
        l.conferir();
        e.executar(c);
        m_clientes.push_back({nome, cadastro});
    }
    e.concluir();
}

void Gerador::funcionarios() {
    // Employees get codes from 2. The default employee 1 only enters the in-memory list, with job
    // index 6 and salary 0: operador() may pick it, and permissoes and pagamentosFuncionarios skip
    // it.
    Aleatorio a = rng(2);
    // Employee 1 is the default employee of every installation: the automatic login uses it.
    m_funcionarios.push_back({1, esquema::NOME_FUNCIONARIO_PADRAO, 6, m_inicio, 0, true});
    int pesoTotal = 0;
    for (const Funcao& f : FUNCOES) pesoTotal += f.peso;
    Escrita e(m_banco);
    auto& c =
        e.insercao("FUNCIONARIOS",
                   {"FUN_CODIGO",   "FUN_NOME",       "FUN_SEXO",      "FUN_CIVIL",   "FUN_DOC_FIN",
                    "FUN_DOC_ID",   "FUN_NASCIMENTO", "FUN_TELEFONE",  "FUN_CELULAR", "FUN_EMAIL",
                    "FUN_CADASTRO", "FUN_ALTERACAO",  "FUN_LOGADOURO", "FUN_NUMERO",  "FUN_BAIRRO",
                    "FUN_CEP",      "FUN_CIDADE",     "FUN_ESTADO",    "FUN_PAIS",    "FUN_FUNCAO",
                    "FUN_SALARIO",  "FUN_ADMISSAO",   "FUN_CARTEIRA",  "FUN_PIS",     "FUN_SENHA",
                    "FUN_STATUS"});
    for (int i = 0; i < m_q.funcionarios; ++i) {
        // The first few cover the jobs every salon has; the rest follow the usual mix.
        int funcao = 0;
        // The first five are a hairdresser, a receptionist, a manicurist, a beautician and a
        // manager, in that order.
        const int fixas[] = {0, 5, 1, 2, 6};
        if (i < 5) {
            funcao = fixas[i];
        } else {
            // A weighted choice among FUNCOES: for r = 60, subtracting 34 and then 24 leaves 2,
            // which is below 14, so the job is index 2.
            int r = int(a.entre(0, pesoTotal - 1));
            while (r >= FUNCOES[size_t(funcao)].peso) r -= FUNCOES[size_t(funcao++)].peso;
        }
        const Funcao& f = FUNCOES[size_t(funcao)];
        // Barbers are men; otherwise 90% are women.
        const bool fem = funcao == 4 ? false : a.chance(0.9);
        const std::string nome = nomePessoa(a, fem);
        // The first 60% (at least three) were hired 30 to 2000 days before the period; the rest
        // during it, at least 30 days before its end. With 10 employees, the first 6 come before.
        const int64_t admissao = i < std::max(3, m_q.funcionarios * 6 / 10)
                                     ? m_inicio - a.entre(30, 2000)
                                     : a.entre(m_inicio, m_fim - 30);
        const int64_t salario = reaisEntre(a, f.salarioMin, f.salarioMax);
        const bool ativo = a.chance(0.92);
        const Cidade& cid = CIDADES[size_t(a.entre(0, 2))];
        // Ten random digits weighted 3, 2, 9 down to 2; the check digit is 11 minus the sum mod
        // 11, with 10 and 11 becoming 0.
        const std::string pis = [&] {
            std::string d = digitos(a, 10);
            const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
            int s = 0;
            for (int k = 0; k < 10; ++k) s += (d[size_t(k)] - '0') * pesos[k];
            const int r = 11 - s % 11;
            return d + char('0' + (r >= 10 ? 0 : r));
        }();
        Linha l(c);
        // The code is i + 2 because code 1 belongs to the default employee.
        l.inteiro(i + 2).texto(nome).texto(fem ? "FEMININO" : "MASCULINO").texto(um(a, CIVIS));
        l.texto(cpfUnico(5000000 + i)).texto(digitos(a, 8)).data(nascimento(a));
        l.textoOuNulo(a.chance(0.3) ? telefone(a, cid.ddd, false) : std::string());
        l.texto(telefone(a, cid.ddd, true));
        l.texto(paraEmail(nome.substr(0, nome.find(' '))) + std::to_string(i + 2) +
                "@exemplo.com.br");
        // The alteration day is drawn between admission and the last day.
        l.data(admissao).data(std::max(admissao, a.entre(admissao, m_fim)));
        l.texto(um(a, LOGRADOUROS)).texto(std::to_string(a.entre(1, 3500))).texto(um(a, BAIRROS));
        l.texto(zeros(cid.cep + a.entre(0, 999), 5) + digitos(a, 3)).texto(cid.nome).texto(cid.uf);
        l.texto("BRASIL").texto(f.nome).centavos(salario).data(admissao);
        l.texto(digitos(a, 7) + "/" + digitos(a, 5)).texto(pis);
        // Passwords are stored as digests, as the program stores them; the salt comes from
        // the employee, so a seed always gives the same database.
        const std::string senha = digitos(a, 4);
        const QByteArray sal = "funcionario-" + QByteArray::number(i + 2) + "-" + QByteArray::fromStdString(pis);
        l.texto(senhas::cifrar(QString::fromStdString(senha), sal).toStdString());
        l.inteiro(ativo ? 1 : 0);
        l.conferir();
        e.executar(c);
        m_funcionarios.push_back({i + 2, nome, funcao, admissao, salario, ativo});
    }
    e.concluir();
}

void Gerador::permissoes() {
    Escrita e(m_banco);
    auto& c = e.insercao("PERMISSOES", {"PER_FUNCIONARIO", "PER_ACAO", "PER_PERMISSAO"});
    for (const Funcionario& f : m_funcionarios) {
        if (f.codigo == 1) continue;  // employee 1 may do anything without rows
        const QString funcao = QString::fromUtf8(FUNCOES[size_t(f.funcao)].nome);
        // Managers get the manager preset, receptionists the supervisor one, and every other job
        // the plain employee one.
        const PresetPermissoes preset =
            funcao == QLatin1String("GERENTE")         ? PresetPermissoes::Gerente
            : funcao == QLatin1String("RECEPCIONISTA") ? PresetPermissoes::Supervisor
                                                       : PresetPermissoes::Funcionario;
        const QSet<QString> concedidas = aplicarPreset(preset, {});
        // Every action gets a row. A granted one carries the token from tokenPermissao, and any
        // other one gets empty text rather than NULL.
        for (const QString& acao : acoesDaJanela()) {
            Linha l(c);
            l.inteiro(f.codigo).texto(acao.toStdString());
            l.texto(concedidas.contains(acao) ? tokenPermissao(f.codigo, acao).toStdString()
                                              : std::string());
            e.executar(c);
        }
    }
    e.concluir();
}

void Gerador::fornecedores() {
    Aleatorio a = rng(3);
    static const std::vector<std::string> prestadores = {
        "IMOBILIÁRIA PONTO CERTO LTDA", "COMPANHIA ENERGÉTICA ESTADUAL",
        "COMPANHIA DE SANEAMENTO",      "TELECOMUNICAÇÕES NORDESTE S/A",
        "ESCRITÓRIO CONTÁBIL EXATO",    "REFRIGERAÇÃO POLAR LTDA"};
    Escrita e(m_banco);
    auto& c = e.insercao(
        "FORNECEDORES",
        {"FOR_CODIGO",    "FOR_NOME",      "FOR_APELIDO", "FOR_DOC_FIN",     "FOR_DOC_ID",
         "FOR_TELEFONE",  "FOR_FAX",       "FOR_CELULAR", "FOR_EMAIL",       "FOR_CADASTRO",
         "FOR_ALTERACAO", "FOR_LOGADOURO", "FOR_NUMERO",  "FOR_COMPLEMENTO", "FOR_BAIRRO",
         "FOR_CEP",       "FOR_CIDADE",    "FOR_ESTADO",  "FOR_PAIS",        "FOR_OBS",
         "FOR_STATUS"});
    for (int i = 0; i < m_q.fornecedores; ++i) {
        std::string nome, apelido;
        // Service providers come first: up to the six names listed, but never more than half the
        // count, so small scales still have distributors. With 4 suppliers, codes 1–2 are
        // providers and 3–4 distributors.
        if (i < int(prestadores.size()) && i < m_q.fornecedores / 2) {
            nome = prestadores[size_t(i)];
            // The short name is the first two words: "IMOBILIÁRIA PONTO".
            apelido = nome.substr(0, nome.find(' ', nome.find(' ') + 1));
            m_prestadores.push_back(i + 1);
        } else {
            const std::string marca = um(a, MARCAS), sobrenome = um(a, SOBRENOMES);
            switch (a.entre(0, 3)) {
                case 0:
                    apelido = "DISTRIBUIDORA " + sobrenome;
                    nome = apelido + " LTDA";
                    break;
                case 1:
                    apelido = "COSMÉTICOS " + marca;
                    nome = apelido + " EIRELI";
                    break;
                case 2:
                    apelido = marca;
                    nome = marca + " INDÚSTRIA E COMÉRCIO LTDA";
                    break;
                default:
                    apelido = "BELEZA " + sobrenome;
                    nome = sobrenome + " & " + um(a, SOBRENOMES) + " COMÉRCIO DE COSMÉTICOS LTDA";
                    break;
            }
            // The code in the name keeps rows with the same drawn name apart, as in " - 0007" for
            // supplier 7.
            nome += " - " + zeros(i + 1, 4);  // distinct companies of the same group
            m_distribuidores.push_back(i + 1);
        }
        // 60% are in the first city of the list.
        const Cidade& cid = a.chance(0.6) ? CIDADES[0] : um(a, CIDADES);
        // Registered from a year before the period up to its last day.
        const int64_t cadastro = a.entre(m_inicio - 365, m_fim);
        Linha l(c);
        l.inteiro(i + 1).texto(nome).texto(apelido).texto(cnpjUnico(i)).texto(digitos(a, 9));
        l.texto(telefone(a, cid.ddd, false))
            .textoOuNulo(a.chance(0.1) ? telefone(a, cid.ddd, false) : std::string());
        l.textoOuNulo(a.chance(0.7) ? telefone(a, cid.ddd, true) : std::string());
        l.texto("contato" + std::to_string(i + 1) + "@" +
                paraEmail(apelido.substr(0, apelido.find(' '))) + ".com.br");
        l.data(cadastro).data(a.entre(cadastro, m_fim));
        l.texto(um(a, LOGRADOUROS)).texto(std::to_string(a.entre(1, 3500)));
        l.textoOuNulo(a.chance(0.3) ? "GALPÃO " + std::to_string(a.entre(1, 20)) : std::string());
        l.texto(um(a, BAIRROS)).texto(zeros(cid.cep + a.entre(0, 999), 5) + digitos(a, 3));
        l.texto(cid.nome).texto(cid.uf).texto("BRASIL");
        l.textoOuNulo(a.chance(0.2) ? "ENTREGA EM ATÉ 5 DIAS ÚTEIS" : std::string());
        l.inteiro(a.chance(0.95) ? 1 : 0);
        l.conferir();
        e.executar(c);
    }
    // Each list keeps at least one supplier so that later um() calls on them have something to
    // pick.
    if (m_distribuidores.empty()) m_distribuidores.push_back(1);
    if (m_prestadores.empty()) m_prestadores.push_back(1);
    e.concluir();
}

void Gerador::servicos() {
    Aleatorio a = rng(4);
    Escrita e(m_banco);
    auto& c =
        e.insercao("SERVICOS", {"SER_CODIGO", "SER_NOME", "SER_GRUPO", "SER_P_CUSTO", "SER_PRECO",
                                "SER_I_ISS", "SER_I_IPI", "SER_I_OUTROS", "SER_COMISSAO",
                                "SER_CADASTRO", "SER_ALTERACAO", "SER_STATUS", "SER_DURACAO"});
    for (int i = 0; i < m_q.servicos; ++i) {
        // Services go through SERVICOS_BASE again and again; rodada counts the completed passes.
        const ServicoBase& b = SERVICOS_BASE[size_t(i) % SERVICOS_BASE.size()];
        const size_t rodada = size_t(i) / SERVICOS_BASE.size();
        std::string nome = b.nome;
        // From the second pass on, a variant is appended: pass 1 adds " - CABELO CURTO", pass 2 "
        // - CABELO LONGO".
        if (rodada > 0) {
            nome += VARIANTES_SERVICO[(rodada - 1) % VARIANTES_SERVICO.size()];
            // After the variants run out they repeat with the pass number: pass 12 gives " -
            // CABELO CURTO 12".
            if (rodada > VARIANTES_SERVICO.size()) nome += " " + std::to_string(rodada);
        }
        // Price in whole reais within the base range; cost is 10–30% of it, truncated; the
        // commission rate is 30 to 50.
        const int64_t preco = reaisEntre(a, b.precoMin, b.precoMax);
        const int64_t custo = preco * a.entre(10, 30) / 100;
        const double comissao = double(a.entre(30, 50));
        // The group code is the position in GRUPOS_SERVICOS plus one, matching the codes grupos()
        // wrote.
        const int grupo = int(std::find(GRUPOS_SERVICOS.begin(), GRUPOS_SERVICOS.end(), b.grupo) -
                              GRUPOS_SERVICOS.begin()) +
                          1;
        const int64_t cadastro = a.entre(m_inicio - 365, m_inicio + 30);
        Linha l(c);
        l.inteiro(i + 1).texto(nome).inteiro(grupo).centavos(custo).centavos(preco);
        // ISS 2 to 5, IPI 0, other taxes 1.5 for 20% of services, then the commission rate.
        l.real(double(a.entre(2, 5))).real(0).real(a.chance(0.2) ? 1.5 : 0).real(comissao);
        l.data(cadastro).data(a.entre(cadastro, m_fim)).inteiro(a.chance(0.93) ? 1 : 0);
        const int duracao = int(a.entre(2, 8)) * 15;  // 30 minutes to 2 hours
        l.inteiro(duracao);
        l.conferir();
        e.executar(c);
        // In-memory index i matches code i + 1, which atendimentos uses to map picks to codes.
        m_servicos.push_back({nome, preco, custo, comissao, duracao});
    }
    e.concluir();
}

void Gerador::produtos() {
    Aleatorio a = rng(5);
    // Every combination of type, brand, line and size once, in a shuffled order.
    const size_t total = TIPOS_PRODUTO.size() * MARCAS.size() * LINHAS.size() * TAMANHOS.size();
    std::vector<uint32_t> combinacoes(total);
    for (size_t i = 0; i < total; ++i) combinacoes[i] = uint32_t(i);
    // A Fisher–Yates shuffle from the end: each position swaps with a drawn position at or before
    // it.
    for (size_t i = total - 1; i > 0; --i)
        std::swap(combinacoes[i], combinacoes[size_t(a.entre(0, int64_t(i)))]);
    Escrita e(m_banco);
    auto& c =
        e.insercao("PRODUTOS", {"PRO_CODIGO", "PRO_BARRAS", "PRO_NOME", "PRO_FORNECEDOR",
                                "PRO_QTD_ESTOQUE", "PRO_MIN_ESTOQUE", "PRO_CON_ESTOQUE",
                                "PRO_P_COMPRA", "PRO_P_VAREJO", "PRO_CADASTRO", "PRO_ALTERACAO",
                                "PRO_GRADE", "PRO_STATUS", "PRO_P_ATACADO", "PRO_P_PROMOCAO"});
    for (int i = 0; i < m_q.produtos; ++i) {
        // The combination number is read digit by digit in mixed radix: 123 gives size 123 mod 4 =
        // 3 ("1L"), then 30 mod 10 = 0 ("NUTRIÇÃO"), then 3 mod 12 = 3 ("VIVA COR"), and 0 left
        // picks "SHAMPOO".
        size_t k = combinacoes[size_t(i) % total];
        const std::string& tam = TAMANHOS[k % TAMANHOS.size()];
        k /= TAMANHOS.size();
        const std::string& linha = LINHAS[k % LINHAS.size()];
        k /= LINHAS.size();
        const std::string& marca = MARCAS[k % MARCAS.size()];
        k /= MARCAS.size();
        std::string nome = TIPOS_PRODUTO[k] + " " + marca + " " + linha + " " + tam;
        // Past the number of combinations names repeat, with " - LOTE 2", " - LOTE 3" and so on.
        if (size_t(i) >= total) nome += " - LOTE " + std::to_string(size_t(i) / total + 1);
        // EAN-13 with the Brazilian prefix 789 and its check digit.
        std::string barras =
            "789" + zeros((int64_t(i) * 7919 + int64_t(m_o.semente % 1000)) % 1000000000, 9);
        int soma = 0;
        // The twelve digits are weighted 1, 3, 1, 3 from the first; the check digit brings the sum
        // up to a multiple of ten, so a sum of 87 gives 3.
        for (size_t d = 0; d < 12; ++d) soma += (barras[d] - '0') * (d % 2 ? 3 : 1);
        barras += char('0' + (10 - soma % 10) % 10);
        const int64_t compra = centavosEntre(a, 5, 120);
        const int64_t varejo = compra * a.entre(160, 220) / 100 / 10 * 10 + 90;  // ends in ,90
        const int controle = a.chance(0.8) ? 1 : 2;
        const int64_t cadastro = a.entre(m_inicio - 365, m_fim);
        Linha l(c);
        l.inteiro(i + 1).texto(barras).texto(nome).inteiro(um(a, m_distribuidores));
        l.inteiro(a.entre(0, 80)).inteiro(a.entre(2, 10)).inteiro(controle);
        l.centavos(compra).centavos(varejo).data(cadastro).data(a.entre(cadastro, m_fim));
        // PRO_GRADE 0, status 1 for 95%, wholesale at 85% of retail, and a promotional price of
        // 90% for 30% of products, NULL otherwise.
        l.inteiro(0).inteiro(a.chance(0.95) ? 1 : 0).centavos(varejo * 85 / 100);
        if (a.chance(0.3))
            l.centavos(varejo * 90 / 100);
        else
            l.nulo();
        l.conferir();
        e.executar(c);
        // In-memory index i matches code i + 1.
        m_produtos.push_back({nome, varejo, compra, controle});
    }
    e.concluir();
}

void Gerador::empresaEHorarios() {
    Escrita e(m_banco);
    auto& c = e.insercao(
        "EMPRESA", {"EMP_NOME", "EMP_APELIDO", "EMP_DOC_FIN", "EMP_DOC_ID", "EMP_TELEFONE",
                    "EMP_CELULAR", "EMP_EMAIL", "EMP_LOGADOURO", "EMP_NUMERO", "EMP_COMPLEMENTO",
                    "EMP_BAIRRO", "EMP_CEP", "EMP_CIDADE", "EMP_ESTADO", "EMP_PAIS", "EMP_SLOGAN"});
    // The single company row; its CNPJ check digits are computed from the twelve-digit root.
    Linha(c)
        .texto("ESPAÇO BELEZA & ARTE LTDA")
        .texto("ESPAÇO BELEZA & ARTE")
        .texto(completarCNPJ("112223330001"))
        .texto("0123456-78")
        .texto("8133224455")
        .texto("81999887766")
        .texto("contato@espacobelezaearte.com.br")
        .texto("AVENIDA CONSELHEIRO AGUIAR")
        .texto("1500")
        .texto("LOJA 3")
        .texto("BOA VIAGEM")
        .texto("51020000")
        .texto("RECIFE")
        .texto("PE")
        .texto("BRASIL")
        .texto("Realçando a sua beleza natural");
    e.executar(c);
    auto& h = e.insercao("HORARIOS_CONFIG", {"HOR_CODIGO", "HOR_HORA", "HOR_STATUS"});
    // 24 half-hour slots from 08:00; the last starts at 8 × 3600 + 23 × 1800 seconds, 19:30.
    for (int i = 0; i < 24; ++i) {
        Linha(h).inteiro(i + 1).hora(8 * 3600 + i * 1800).inteiro(1);
        e.executar(h);
    }
    e.concluir();
}

// Years of visits: busier on Saturdays, quiet on Mondays, closed on Sundays, and the salon
// grows over time. Every finished visit is paid in full: received now (a cash row) or
// sent to accounts receivable (due in seven days). The last afternoon is still open.
void Gerador::atendimentos() {
    Aleatorio a = rng(6);
    // One weight per day from the first to the last, both included.
    const int64_t dias = m_fim - m_inicio + 1;
    std::vector<int64_t> pesos(static_cast<size_t>(dias));
    int64_t somaPesos = 0;
    for (int64_t d = 0; d < dias; ++d) {
        const int dia = QDate::fromJulianDay(m_inicio + d).dayOfWeek();
        // Sundays weigh 0, so they get no visits. At the start a Saturday weighs 160 × 600 = 96000
        // and a Monday 50 × 600 = 30000; toward the end the factor nears 1400.
        const int semana = dia == 7 ? 0 : dia == 1 ? 50 : dia == 6 ? 160 : 100;
        pesos[size_t(d)] = semana * (600 + 800 * d / dias);
        somaPesos += pesos[size_t(d)];
    }
    Escrita e(m_banco);
    auto& cAte = e.insercao(
        "ATENDIMENTOS", {"ATE_CODIGO", "ATE_CLIENTE", "ATE_NOME", "ATE_PROFISSIONAL",
                         "ATE_SUBTOTAL", "ATE_DESCONTO", "ATE_ACRESCIMO", "ATE_TOTAL", "ATE_INICIO",
                         "ATE_FIM", "ATE_STATUS", "ATE_OBS", "ATE_HORARIO", "ATE_FINALIZADO"});
    auto& cSer = e.insercao("ATENDIMENTOS_SERVICOS",
                            {"ASER_CODIGO", "ASER_ATENDIMENTO", "ASER_SERVICO", "ASER_NOME",
                             "ASER_QUANTIDADE", "ASER_VR_UNITARIO", "ASER_VR_TOTAL",
                             "ASER_COMISSAO"});
    // The salon updated the program 45 days before the data's last day: from then on each
    // service line keeps its commission rate and each attendance its moment of finalization;
    // older rows have neither.
    const int64_t registraComissao = m_fim - 45;
    auto& cPro =
        e.insercao("ATENDIMENTOS_PRODUTOS", {"APROD_CODIGO", "APROD_ATENDIMENTO", "APROD_PRODUTO",
                                             "APROD_NOME", "APROD_QUANTIDADE", "APROD_VR_UNITARIO",
                                             "APROD_VR_TOTAL", "APROD_CON_ESTOQUE"});
    auto& cPag = e.insercao("ATENDIMENTOS_PAGAMENTOS",
                            {"APAG_CODIGO", "APAG_ATENDIMENTO", "APAG_VALOR", "APAG_FORMA",
                             "APAG_CLIENTE", "APAG_NOME", "APAG_DESTINO"});
    auto& cAge = e.insercao("HORARIOS_AGENDADOS",
                            {"HAGE_CODIGO", "HAG_PROFISSIONAL", "HAGE_DATA", "HAGE_INICIO",
                             "HAGE_FIM", "HAGE_CLIENTE", "HAGE_DESCRICAO", "HAGE_STATUS",
                             "HAGE_STATUS_EM", "HAGE_STATUS_POR"});
    auto& cAgs = e.insercao("AGENDA_SERVICOS", {"HAGS_CODIGO", "HAGS_AGENDAMENTO", "HAGS_SERVICO"});
    // Running codes of each table; they also count the rows for the closing notice.
    int64_t ate = 0, aser = 0, aprod = 0, apag = 0, hage = 0, hags = 0, faltas = 0;
    // A professional's live bookings never overlap (the database refuses it): a visit whose
    // time is taken came without booking. No-shows and cancellations hold no time. The
    // overlap rule's trigger rests during the load (its index is off): the rule is kept here.
    m_banco.executar("ALTER TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO INACTIVE");
    // Booked time per professional and day, only for live bookings.
    std::map<int64_t, std::vector<std::pair<int, int>>> ocupados;
    auto agendar = [&](int prof, int64_t jd, int inicio, int fim, int cliente, int status,
                       const std::vector<int64_t>& servicos) -> int64_t {
        // A booking never ends after 23:45.
        fim = std::min(fim, 23 * 3600 + 45 * 60);
        // Statuses 5 and 6 are not live and hold no time.
        const bool vivo = status != 5 && status != 6;
        if (vivo) {
            // The key packs day and professional together and stays distinct while professional
            // codes are below 1000.
            auto& dia = ocupados[jd * 1000 + prof];
            // Half-open intervals: 09:00–10:00 and 10:00–11:00 do not clash. On a clash nothing is
            // written and 0 comes back.
            for (const auto& [de, ate_] : dia)
                if (de < fim && inicio < ate_) return 0;
            dia.push_back({inicio, fim});
        }
        Linha l(cAge);
        l.inteiro(++hage).inteiro(prof).data(jd).hora(inicio).hora(fim).inteiro(cliente);
        l.texto(m_clientes[size_t(cliente) - 1].nome).inteiro(status);
        if (vivo) {
            l.nulo().nulo();
        } else {
            ++faltas;
            // A no-show or cancellation is stamped at 08:00 of its day, or of the last day for
            // future bookings, by an operator of that day.
            l.dataHora(std::min(jd, m_fim), 8 * 3600).inteiro(operador(a, std::min(jd, m_fim)));
        }
        e.executar(cAge);
        for (int64_t sv : servicos) {
            Linha(cAgs).inteiro(++hags).inteiro(hage).inteiro(sv);
            e.executar(cAgs);
        }
        return hage;
    };
    // The end a booking of these services gets: their lengths, rounded up to the 15-minute slot.
    auto fimDosServicos = [&](int inicio, const std::vector<int64_t>& servicos) {
        // Services 30 and 45 minutes long give an end 75 minutes after the start; an empty list
        // counts as 30 minutes.
        int minutos = 0;
        for (int64_t sv : servicos) minutos += m_servicos[size_t(sv) - 1].duracao;
        if (minutos <= 0) minutos = 30;
        return inicio + (minutos + 14) / 15 * 15 * 60;
    };
    // Service codes from 1, skewed toward low codes the same way as the visits' own services.
    auto servicosAoAcaso = [&](int n) {
        std::vector<int64_t> v;
        for (int i = 0; i < n; ++i)
            v.push_back(int64_t(double(m_servicos.size()) * std::pow(a.unitario(), 1.5)) + 1);
        return v;
    };
    // Weights over FORMAS summing to 100. For r = 65, subtracting 30 and 30 leaves 5, below 25, so
    // the form is index 2.
    static const int pesosForma[] = {30, 30, 25, 5, 1, 1, 2, 6};
    auto forma = [&]() {
        int r = int(a.entre(0, 99)), f = 0;
        while (r >= pesosForma[f]) r -= pesosForma[f++];
        return f;
    };
    int64_t acumulado = 0;
    // Days are walked in order, so attendance codes follow the calendar.
    for (int64_t d = 0; d < dias; ++d) {
        const int64_t jd = m_inicio + d;
        const int64_t antes = acumulado;
        acumulado += pesos[size_t(d)];
        // Each day gets the difference of two truncated running totals, so no visit is lost to
        // rounding and the days sum to exactly m_q.atendimentos: 10 visits over three equal days
        // give 3, 3 and 4.
        const int64_t hoje = int64_t(m_q.atendimentos) * acumulado / somaPesos -
                             int64_t(m_q.atendimentos) * antes / somaPesos;
        std::vector<int> inicios(static_cast<size_t>(hoje));
        // 45 quarter-hour starts from 08:00 to 19:00, sorted so that codes follow start times
        // within the day.
        for (int& s : inicios) s = 8 * 3600 + int(a.entre(0, 44)) * 900;
        std::sort(inicios.begin(), inicios.end());
        // Each visit gets its code from ate before any of its lines is written, and that code ties
        // the lines together.
        for (int64_t k = 0; k < hoje; ++k) {
            const int64_t codigo = ++ate;
            const int cliente = clienteEm(a, jd);
            const std::string& nome = m_clientes[size_t(cliente) - 1].nome;
            const int prof = profissional(a, jd);
            // On the last day the final 30% of visits stay open: with 10 visits, the last 3.
            const bool emAberto = jd == m_fim && k >= hoje * 7 / 10;
            const int inicio = inicios[size_t(k)];
            int64_t subtotal = 0;
            // One service 55% of the time, otherwise two 66% of the time, else three.
            const int nServicos = a.chance(0.55) ? 1 : a.chance(0.66) ? 2 : 3;
            std::vector<int64_t> daVisita;
            for (int s = 0; s < nServicos; ++s) {
                // u^1.5 favours the low indexes, the base services; since u is below 1, idx stays
                // below the count.
                const size_t idx = size_t(double(m_servicos.size()) * std::pow(a.unitario(), 1.5));
                const Servico& sv = m_servicos[idx];
                daVisita.push_back(int64_t(idx) + 1);
                const int qtd = a.chance(0.95) ? 1 : 2;
                subtotal += sv.preco * qtd;
                Linha l(cSer);
                l.inteiro(++aser)
                    .inteiro(codigo)
                    .inteiro(int64_t(idx) + 1)
                    .texto(sv.nome)
                    .real(qtd)
                    .centavos(sv.preco)
                    .centavos(sv.preco * qtd);
                // Commission rates are kept only from registraComissao on; older lines get NULL.
                if (jd >= registraComissao)
                    l.real(sv.comissao);
                else
                    l.nulo();
                e.executar(cSer);
            }
            // A quarter of the visits also buy one or two products.
            if (a.chance(0.25)) {
                const int nProd = a.chance(0.7) ? 1 : 2;
                for (int p = 0; p < nProd; ++p) {
                    const size_t idx = size_t(a.entre(0, int64_t(m_produtos.size()) - 1));
                    const Produto& pr = m_produtos[idx];
                    const int qtd = a.chance(0.9) ? 1 : 2;
                    subtotal += pr.preco * qtd;
                    Linha(cPro)
                        .inteiro(++aprod)
                        .inteiro(codigo)
                        .inteiro(int64_t(idx) + 1)
                        .texto(pr.nome)
                        .real(qtd)
                        .centavos(pr.preco)
                        .centavos(pr.preco * qtd)
                        .inteiro(pr.controle);
                    e.executar(cPro);
                }
            }
            // 10% get a discount of 5–15% of the subtotal cut to whole reais: 12345 at 10% gives
            // 1234, written as 1200.
            const int64_t desconto =
                a.chance(0.1) ? subtotal * a.entre(5, 15) / 100 / 100 * 100 : 0;
            // 2% get a surcharge of R$5 to R$30.
            const int64_t acrescimo = a.chance(0.02) ? reaisEntre(a, 5, 30) : 0;
            const int64_t total = subtotal - desconto + acrescimo;
            // The end is 30 minutes plus 20–60 minutes per service after the start, no later than
            // 21:00.
            const int fim =
                std::min(inicio + 1800 + nServicos * int(a.entre(20, 60)) * 60, 21 * 3600);
            int64_t horario = 0;
            // 70% come with a booking; when the slot is taken, horario stays 0 and ATE_HORARIO
            // goes as NULL.
            if (a.chance(0.7))
                horario = agendar(prof, jd, inicio, fimDosServicos(inicio, daVisita), cliente,
                                  emAberto ? 3 : 4, daVisita);
            if (!emAberto) {
                // Totals above R$60 are split in two 15% of the time.
                const int partes = total > 6000 && a.chance(0.15) ? 2 : 1;
                int64_t restante = total;
                for (int p = 0; p < partes; ++p) {
                    // The first part is 30–70% of the total and the last takes what remains: 10000
                    // at 40% gives 4000 and 6000.
                    const int64_t valor =
                        p + 1 == partes ? restante : total * a.entre(30, 70) / 100;
                    restante -= valor;
                    // 8% of parts are deferred to accounts receivable instead of entering the cash
                    // book.
                    const bool adiado = a.chance(0.08);
                    const int f = forma();
                    Linha(cPag)
                        .inteiro(++apag)
                        .inteiro(codigo)
                        .centavos(valor)
                        .texto(adiado ? FORMA_RECEBER : FORMAS[size_t(f)])
                        .inteiro(cliente)
                        .texto(nome)
                        .inteiro(adiado ? 2 : 1);
                    e.executar(cPag);
                    // Drawn for every part, deferred or not, so the stream does not depend on that
                    // choice.
                    const int op = operador(a, jd);
                    if (adiado) {
                        Conta r;
                        // The receivable is issued at the visit's end and credited to the
                        // operator.
                        r.emissao = {jd, fim};
                        // Due seven days after the visit.
                        r.vencimento = jd + 7;
                        r.conta = "ATENDIMENTO";
                        r.documento = std::to_string(codigo);
                        r.parcela = "1/1";
                        r.obs = "Referente ao atendimento N°" + std::to_string(codigo) +
                                " do cliente " + nome + " (" + std::to_string(cliente) + ")";
                        r.pessoa = cliente;
                        r.funcionario = op;
                        r.total = valor;
                        r.custo = r.comissao = 0;
                        r.ordem = m_ordem++;
                        m_receber.push_back(std::move(r));
                    } else {
                        Evento ev;
                        ev.quando = {jd, fim};
                        ev.ordem = m_ordem++;
                        ev.tipo = Tipo::Atendimento;
                        ev.forma = uint8_t(f);
                        ev.funcionario = op;
                        ev.ref = int32_t(codigo);
                        ev.entrada = valor;
                        m_eventos.push_back(ev);
                    }
                }
            }
            Linha l(cAte);
            l.inteiro(codigo).inteiro(cliente).texto(nome).inteiro(prof).centavos(subtotal);
            l.centavos(desconto).centavos(acrescimo).centavos(total).dataHora(jd, inicio);
            // An open visit has no end and status 0.
            l.dataHora(emAberto ? 0 : jd, fim).inteiro(emAberto ? 0 : 1);
            l.textoOuNulo(a.chance(0.05) ? um(a, OBS_CLIENTES) : std::string());
            l.inteiroOuNulo(horario);
            // The moment of finalization goes only on finished visits from registraComissao on.
            if (!emAberto && jd >= registraComissao)
                l.dataHora(jd, fim);
            else
                l.nulo();
            l.conferir();
            e.executar(cAte);
            // Pushed in code order, so attendance code c is at index c - 1.
            m_atendidos.push_back({cliente});
        }
        // Bookings that nobody came to, and cancelled ones: about one visit in twenty.
        for (int64_t k = 0; k < hoje; k += 20) {
            // One try for every 20 visits, rounded up, each kept 90% of the time: 45 visits give
            // tries at k = 0, 20 and 40.
            if (!a.chance(0.9)) continue;
            const int cliente = clienteEm(a, jd);
            const int inicio = 8 * 3600 + int(a.entre(0, 44)) * 900;
            const std::vector<int64_t> sv = servicosAoAcaso(a.chance(0.7) ? 1 : 2);
            agendar(profissional(a, jd), jd, inicio, fimDosServicos(inicio, sv), cliente,
                    a.chance(0.5) ? 5 : 6, sv);
        }
    }
    // The coming two weeks of the appointment book.
    const int64_t porDia =
        std::max<int64_t>(1, int64_t(m_q.atendimentos) / std::max<int64_t>(1, dias) / 2);
    // The bookings per open day are half the average daily visits: 20000 visits over 1000 days
    // give 10.
    for (int64_t jd = m_fim + 1; jd <= m_fim + 14; ++jd) {
        if (!aberto(jd)) continue;
        for (int64_t k = 0; k < porDia; ++k) {
            const int inicio = 8 * 3600 + int(a.entre(0, 44)) * 900;
            const std::vector<int64_t> sv = servicosAoAcaso(a.chance(0.6) ? 1 : 2);
            // Status 6 for 8%, then 2 for 40% of the rest, else 1; the professional and client are
            // picked as of the last day.
            agendar(profissional(a, m_fim), jd, inicio, fimDosServicos(inicio, sv),
                    clienteEm(a, m_fim), a.chance(0.08) ? 6 : a.chance(0.4) ? 2 : 1, sv);
        }
    }
    e.concluir();
    // The trigger is active again only after concluir has committed every row.
    m_banco.executar("ALTER TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO ACTIVE");
    aviso(QStringLiteral("atendimentos: %1, serviços: %2, produtos: %3, pagamentos: %4, agenda: %5 "
                         "(%6 faltas e cancelamentos, %7 serviços agendados)")
              .arg(ate)
              .arg(aser)
              .arg(aprod)
              .arg(apag)
              .arg(hage)
              .arg(faltas)
              .arg(hags));
}

// Pays or receives one instalment the way the salon does: mostly on time, some late with
// interest, some in two parts, some never. Returns the cash events.
template <typename Booking>
void quitar(Aleatorio& a, Conta& c, int64_t fim, double quitadas, double parciais,
            Booking&& lancar) {
    // Clamps the window to the days from issue to fim. A Sunday moves to Monday, or to Saturday
    // when Monday is past fim. The time falls between 09:00 and 19:00, at least a minute after the
    // issue on the issue day, and no later than 23:00.
    auto momento = [&](int64_t de, int64_t ate) {
        int64_t jd =
            a.entre(std::max(de, c.emissao.jd), std::max(std::min(ate, fim), c.emissao.jd));
        if (QDate::fromJulianDay(jd).dayOfWeek() == 7) jd = jd + 1 <= fim ? jd + 1 : jd - 1;
        jd = std::max(jd, c.emissao.jd);
        int seg = 9 * 3600 + int(a.entre(0, 10 * 3600));
        if (jd == c.emissao.jd) seg = std::max(seg, c.emissao.seg + 60);
        return Momento{jd, std::min(seg, 23 * 3600)};
    };
    // 2% plus 0.03% per day late: R$100 (10000) paid 10 days late adds 10000 × 230 / 10000 = 230.
    auto juros = [&](int64_t valor, const Momento& m) {
        const int64_t atraso = m.jd - c.vencimento;
        return atraso > 0 ? valor * (200 + 3 * atraso) / 10000 : 0;  // 2% plus 0.03% a day
    };
    // Not yet due by the end: 5% are paid early in full, without interest, and the rest stay open.
    if (c.vencimento > fim) {
        if (a.chance(0.05)) {  // paid early
            const Momento m = momento(c.emissao.jd, fim);
            lancar(c, c.total, 0, m);
        }
        return;
    }
    // One draw picks the outcome: below quitadas settled in full, then partly settled up to
    // quitadas + parciais, otherwise left open.
    const double u = a.unitario();
    if (u < quitadas) {
        // The final payment comes from 5 days before the due day to 3 days after it (80%) or 30
        // days after it.
        Momento ultimo = momento(c.vencimento - 5, c.vencimento + (a.chance(0.8) ? 3 : 30));
        // 15% pay a first part earlier, when there is a day before the final one to use.
        if (a.chance(0.15) && ultimo.jd > c.emissao.jd) {
            const int64_t parte = c.total * a.entre(30, 70) / 100;
            Momento primeiro = momento(c.emissao.jd, ultimo.jd);
            // Swapping keeps the first part no later than the final payment.
            if (ultimo < primeiro) std::swap(primeiro, ultimo);
            lancar(c, parte, juros(parte, primeiro), primeiro);
        }
        // lancar must add each amount to c.quitado, otherwise the rest here would be the whole
        // total again.
        const int64_t resto = c.total - c.quitado;
        lancar(c, resto, juros(resto, ultimo), ultimo);
    } else if (u < quitadas + parciais) {
        // One payment of 20–80% near the due day, with interest if late.
        const int64_t parte = c.total * a.entre(20, 80) / 100;
        const Momento m = momento(c.vencimento - 5, c.vencimento + 20);
        lancar(c, parte, juros(parte, m), m);
    }
}

// Receivables: the deferred attendance payments, and instalment plans of packages, product
// sales and booklets ("1/3", "2/3", "3/3") to make up the total.
void Gerador::receber() {
    // Appends instalment plans to the deferred attendance payments already in m_receber until the
    // target count is reached.
    Aleatorio a = rng(7);
    int64_t documento = 1000;
    // A booklet of 24 instalments sold on the last day, none received yet, is added last.
    constexpr int kParcelasDoCarne = 24;
    // The booklet is added only when its 24 instalments still fit in the scale's count beside the
    // deferred payments; the plans fill the rest.
    const bool carne = int(m_receber.size()) + kParcelasDoCarne <= m_q.receber;
    const int alvo = carne ? m_q.receber - kParcelasDoCarne : m_q.receber;
    while (int(m_receber.size()) < alvo) {
        const int64_t restantes = alvo - int64_t(m_receber.size());
        // One instalment 20% of the time, then 2–3, 4–6 or 7–10.
        int64_t n = a.chance(0.2)   ? 1
                    : a.chance(0.4) ? a.entre(2, 3)
                    : a.chance(0.7) ? a.entre(4, 6)
                                    : a.entre(7, 10);
        // The last plan is cut short so the count lands exactly on the target.
        n = std::min(n, restantes);
        int64_t jd = a.entre(m_inicio, m_fim);
        // A Sunday issue moves to Monday, capped at the last day.
        if (!aberto(jd)) ++jd;
        jd = std::min(jd, m_fim);
        const Momento emissao{jd, 9 * 3600 + int(a.entre(0, 10 * 3600))};
        // R$150 to R$3000, with cost up to 30% and commission up to 15% of it.
        const int64_t total = reaisEntre(a, 150, 3000);
        const int64_t custo = total * a.entre(0, 30) / 100;
        const int64_t comissao = total * a.entre(0, 15) / 100;
        const std::string conta = um(a, CONTAS_RECEBER);
        const int cliente = clienteEm(a, jd);
        const int func = profissional(a, jd);
        const std::string doc = "PCT" + zeros(++documento, 6);
        const std::string obs = conta + " - " + m_clientes[size_t(cliente) - 1].nome;
        // Monthly due days from 30 days after the issue; QDate clamps days past the end of a
        // shorter month.
        const QDate primeiro = QDate::fromJulianDay(jd).addDays(30);
        // Each instalment takes the truncated share and the last one the remainder: 100000 in 3
        // gives 33333, 33333 and 33334. Cost and commission are split the same way.
        for (int64_t k = 0; k < n; ++k) {
            Conta r;
            r.emissao = emissao;
            r.vencimento = primeiro.addMonths(int(k)).toJulianDay();
            r.conta = conta;
            r.documento = doc;
            r.parcela = std::to_string(k + 1) + "/" + std::to_string(n);
            r.obs = obs;
            r.pessoa = cliente;
            r.funcionario = func;
            // The last instalment takes what the division leaves.
            r.total = k + 1 < n ? total / n : total - total / n * (n - 1);
            r.custo = k + 1 < n ? custo / n : custo - custo / n * (n - 1);
            r.comissao = k + 1 < n ? comissao / n : comissao - comissao / n * (n - 1);
            r.ordem = m_ordem++;
            m_receber.push_back(std::move(r));
        }
    }
    // Codes follow the moment each instalment was written down.
    std::sort(m_receber.begin(), m_receber.end(), [](const Conta& x, const Conta& y) {
        // Ties on the moment keep creation order.
        return x.emissao < y.emissao || (!(y.emissao < x.emissao) && x.ordem < y.ordem);
    });
    // Sorting comes before settling because each event keeps its instalment's index, and that
    // index is the row's code minus one.
    for (size_t i = 0; i < m_receber.size(); ++i) {
        // 78% settled in full, 8% in part, the rest still owed.
        quitar(a, m_receber[i], m_fim, 0.78, 0.08,
               [&](Conta& c, int64_t valor, int64_t juros, const Momento& m) {
                   c.quitado += valor;
                   if (c.quitacao < m) c.quitacao = m;
                   Evento ev;
                   ev.quando = m;
                   ev.ordem = m_ordem++;
                   ev.tipo = Tipo::Recebimento;
                   // The form is one of the first four of FORMAS.
                   ev.forma = uint8_t(a.entre(0, 3));
                   ev.funcionario = c.funcionario;
                   ev.ref = int32_t(i);
                   ev.entrada = valor;
                   ev.rjuros = juros;
                   // Cost and commission follow the settled share of the total.
                   ev.vcusto = proporcao(c.custo, valor, c.total);
                   ev.vcomissao = proporcao(c.comissao, valor, c.total);
                   m_eventos.push_back(ev);
               });
    }
    // The booklet goes to a client with no other account, so that client owes exactly its
    // 24 instalments: the latest registered such client. Issued at the end of the last day,
    // it takes the last codes.
    std::vector<bool> temConta(m_clientes.size() + 1, false);
    // Marks every client who already has an account; codes start at 1, hence the extra slot.
    for (const Conta& c : m_receber) temConta[size_t(c.pessoa)] = true;
    // Walks down from the newest client to the first without an account, stopping at code 1.
    int semConta = int(m_clientes.size());
    while (semConta > 1 && temConta[size_t(semConta)]) --semConta;
    // Added after settling, so none of its instalments is received; placed last, they take the
    // last codes.
    if (carne) {
        const Momento emissao{m_fim, 19 * 3600 + 1800};
        // 24 instalments of R$80 each.
        const int64_t total = int64_t(kParcelasDoCarne) * 8000;
        const std::string doc = "CRN" + zeros(++documento, 6);
        const QDate primeiro = QDate::fromJulianDay(m_fim).addDays(30);
        for (int k = 0; k < kParcelasDoCarne; ++k) {
            Conta r;
            r.emissao = emissao;
            r.vencimento = primeiro.addMonths(k).toJulianDay();
            r.conta = "CARNÊ";
            r.documento = doc;
            r.parcela = std::to_string(k + 1) + "/" + std::to_string(kParcelasDoCarne);
            r.obs = "CARNÊ - " + m_clientes[size_t(semConta) - 1].nome;
            r.pessoa = semConta;
            r.funcionario = profissional(a, m_fim);
            r.total = total / kParcelasDoCarne;
            r.custo = r.total * 20 / 100;
            r.comissao = r.total * 10 / 100;
            r.ordem = m_ordem++;
            m_receber.push_back(std::move(r));
        }
    }
    Escrita e(m_banco);
    auto& cr = e.insercao(
        "RECEBER", {"REC_CODIGO", "REC_CONTA", "REC_PARCELA", "REC_DOCUMENTO", "REC_CLIENTE",
                    "REC_DT_EMISSAO", "REC_HR_EMISSAO", "REC_DT_VENCIMENTO", "REC_DT_RECEBIMENTO",
                    "REC_HR_RECEBIMENTO", "REC_VR_CUSTO", "REC_VR_TOTAL", "REC_VR_RECEBIDO",
                    "REC_FUNCIONARIO", "REC_COMISSAO", "REC_OBS"});
    for (size_t i = 0; i < m_receber.size(); ++i) {
        const Conta& r = m_receber[i];
        Linha l(cr);
        l.inteiro(int64_t(i) + 1)
            .texto(r.conta)
            .texto(r.parcela)
            .texto(r.documento)
            .inteiro(r.pessoa);
        // An unsettled instalment has quitacao day 0, so its date and time go as NULL.
        l.data(r.emissao.jd).hora(r.emissao.seg).data(r.vencimento).data(r.quitacao.jd);
        if (r.quitacao.jd)
            l.hora(r.quitacao.seg);
        else
            l.nulo();
        l.centavos(r.custo).centavos(r.total).centavos(r.quitado).inteiro(r.funcionario);
        l.centavos(r.comissao).texto(r.obs);
        l.conferir();
        e.executar(cr);
    }
    e.concluir();
}

// Payables: the salon's bills (rent, power, water...) and purchases of products from the
// distributors, some in instalments.
void Gerador::pagar() {
    // Payables follow the same steps as receivables: plans until the count, a sort by issue
    // moment, then settlement and rows.
    Aleatorio a = rng(8);
    int64_t nota = 10000;
    while (int(m_pagar.size()) < m_q.pagar) {
        const int64_t restantes = m_q.pagar - int64_t(m_pagar.size());
        const bool compra = a.chance(0.5);
        // Purchases have one to four instalments; bills always one.
        int64_t n = compra ? a.entre(1, 4) : 1;
        n = std::min(n, restantes);
        int64_t jd = a.entre(m_inicio, m_fim);
        if (!aberto(jd)) ++jd;
        jd = std::min(jd, m_fim);
        const Momento emissao{jd, 9 * 3600 + int(a.entre(0, 10 * 3600))};
        const std::string conta = compra ? "COMPRA DE PRODUTOS" : um(a, CONTAS_PAGAR_FIXAS);
        // Purchases R$200 to R$6000, rent R$2500 to R$4000, other bills R$80 to R$900.
        const int64_t total = compra               ? reaisEntre(a, 200, 6000)
                              : conta == "ALUGUEL" ? reaisEntre(a, 2500, 4000)
                                                   : reaisEntre(a, 80, 900);
        const int fornecedor = compra ? um(a, m_distribuidores) : um(a, m_prestadores);
        const std::string doc = (compra ? "NF" : "BOL") + zeros(++nota, 6);
        const std::string obs =
            compra ? "COMPRA DE PRODUTOS PARA REVENDA E USO NO SALÃO" : conta + " DO MÊS";
        // First due day 30 days after the issue for purchases, 10 for bills.
        const QDate primeiro = QDate::fromJulianDay(jd).addDays(compra ? 30 : 10);
        for (int64_t k = 0; k < n; ++k) {
            Conta p;
            p.emissao = emissao;
            p.vencimento = primeiro.addMonths(int(k)).toJulianDay();
            p.conta = conta;
            p.documento = doc;
            p.parcela = std::to_string(k + 1) + "/" + std::to_string(n);
            p.obs = obs;
            p.pessoa = fornecedor;
            p.funcionario = 0;
            p.total = k + 1 < n ? total / n : total - total / n * (n - 1);
            // A payable's cost is its whole amount.
            p.custo = p.total;
            p.comissao = 0;
            p.ordem = m_ordem++;
            m_pagar.push_back(std::move(p));
        }
    }
    // Same order as receivables: the index after sorting is the code minus one and becomes each
    // event's ref.
    std::sort(m_pagar.begin(), m_pagar.end(), [](const Conta& x, const Conta& y) {
        return x.emissao < y.emissao || (!(y.emissao < x.emissao) && x.ordem < y.ordem);
    });
    // Indexes into FORMAS; 4 appears three times, so half the payments take it.
    static const uint8_t formas[] = {0, 3, 4, 4, 4, 6};
    for (size_t i = 0; i < m_pagar.size(); ++i) {
        // 90% paid in full, 3% in part.
        quitar(a, m_pagar[i], m_fim, 0.9, 0.03,
               [&](Conta& c, int64_t valor, int64_t juros, const Momento& m) {
                   c.quitado += valor;
                   if (c.quitacao < m) c.quitacao = m;
                   Evento ev;
                   ev.quando = m;
                   ev.ordem = m_ordem++;
                   ev.tipo = Tipo::Pagamento;
                   ev.forma = formas[a.entre(0, 5)];
                   ev.funcionario = operador(a, m.jd);
                   ev.ref = int32_t(i);
                   ev.saida = valor;
                   ev.pjuros = juros;
                   ev.vcusto = proporcao(c.custo, valor, c.total);
                   m_eventos.push_back(ev);
               });
    }
    Escrita e(m_banco);
    auto& cp = e.insercao(
        "PAGAR", {"PAG_CODIGO", "PAG_CONTA", "PAG_PARCELA", "PAG_DOCUMENTO", "PAG_FORNECEDOR",
                  "PAG_DT_EMISSAO", "PAG_HR_EMISSAO", "PAG_DT_VENCIMENTO", "PAG_DT_PAGAMENTO",
                  "PAG_HR_PAGAMENTO", "PAG_VR_CUSTO", "PAG_VR_TOTAL", "PAG_VR_PAGO", "PAG_OBS"});
    for (size_t i = 0; i < m_pagar.size(); ++i) {
        const Conta& p = m_pagar[i];
        Linha l(cp);
        l.inteiro(int64_t(i) + 1)
            .texto(p.conta)
            .texto(p.parcela)
            .texto(p.documento)
            .inteiro(p.pessoa);
        l.data(p.emissao.jd).hora(p.emissao.seg).data(p.vencimento).data(p.quitacao.jd);
        if (p.quitacao.jd)
            l.hora(p.quitacao.seg);
        else
            l.nulo();
        l.centavos(p.custo).centavos(p.total).centavos(p.quitado).texto(p.obs);
        l.conferir();
        e.executar(cp);
    }
    e.concluir();
}

// Every month each employee is paid the salary plus commissions for the month before.
void Gerador::pagamentosFuncionarios() {
    // Codes count the payments across months in the order written.
    Aleatorio a = rng(9);
    Escrita e(m_banco);
    auto& c = e.insercao(
        "FUNCIONARIOS_PAGAMENTOS",
        {"FPAG_CODIGO", "FPAG_FUNCIONARIO", "FPAG_DATA_PAG", "FPAG_HORA_PAG", "FPAG_DT_INICIAL",
         "FPAG_DT_FINAL", "FPAG_SALARIO", "FPAG_COMISSAO", "FPAG_CUSTO", "FPAG_OBS"});
    int codigo = 0;
    const QDate inicio = QDate::fromJulianDay(m_inicio);
    // One round per month from the first month of the period.
    for (QDate mes(inicio.year(), inicio.month(), 1);; mes = mes.addMonths(1)) {
        // Month M's payroll is paid on the 5th of the next month, or on the 6th when the 5th is a
        // Sunday.
        QDate dia = mes.addMonths(1).addDays(4);
        if (dia.dayOfWeek() == 7) dia = dia.addDays(1);
        // Stops at the first payday past the last day.
        if (dia.toJulianDay() > m_fim) break;
        int seg = 17 * 3600;
        for (const Funcionario& f : m_funcionarios) {
            // Skips the default employee, anyone hired after the month's first day, and inactive
            // employees.
            if (f.codigo == 1 || f.admissao > mes.toJulianDay() || !f.ativo) continue;
            const bool prof = FUNCOES[size_t(f.funcao)].profissional;
            // Commission only for service jobs: R$300 to R$3000.
            const int64_t comissao = prof ? reaisEntre(a, 300, 3000) : 0;
            const int64_t extras = a.chance(0.1) ? reaisEntre(a, 50, 300) : 0;
            Linha l(c);
            l.inteiro(++codigo).inteiro(f.codigo).data(dia.toJulianDay()).hora(seg);
            l.data(mes.toJulianDay()).data(mes.addMonths(1).addDays(-1).toJulianDay());
            l.centavos(f.salario).centavos(comissao).centavos(extras);
            l.textoOuNulo(extras ? "VALE-TRANSPORTE E BONIFICAÇÃO" : std::string());
            l.conferir();
            e.executar(c);
            Evento ev;
            ev.quando = {dia.toJulianDay(), seg};
            ev.ordem = m_ordem++;
            ev.tipo = Tipo::PagamentoFuncionario;
            ev.forma = 0;
            ev.funcionario = operador(a, dia.toJulianDay());
            ev.ref = int32_t(m_fpag.size());
            // Salary, commission and extras leave the cash book as one amount, also booked as
            // cost.
            ev.saida = ev.vcusto = f.salario + comissao + extras;
            m_eventos.push_back(ev);
            m_fpag.push_back({codigo, f.codigo});
            // Each following employee is paid two minutes later.
            seg += 120;
        }
        // The month's takings go to the bank on the last working day.
        QDate ultimo = mes.addMonths(1).addDays(-1);
        // The month's deposit goes on its last day, or on the Saturday before when that is a
        // Sunday; its amount is set in caixa() from the running balance.
        if (ultimo.dayOfWeek() == 7) ultimo = ultimo.addDays(-1);
        Evento r;
        r.quando = {ultimo.toJulianDay(), 19 * 3600 + 1800};
        r.ordem = m_ordem++;
        r.tipo = Tipo::Retirada;
        r.forma = 3;
        r.funcionario = operador(a, ultimo.toJulianDay());
        r.ref = 0;
        m_eventos.push_back(r);
    }
    e.concluir();
}

// The cash book: every movement above plus the day's small entries by hand, in the order
// they happened; each row's balance carries over from the row before.
void Gerador::caixa() {
    // The cash book is completed with small hand-written entries and then written in time order
    // with a running balance.
    Aleatorio a = rng(10);
    // Hand entries make up what the scale's count leaves after the generated movements; a negative
    // remainder stops the generation.
    const int64_t avulsos = int64_t(m_q.caixa) - int64_t(m_eventos.size());
    if (avulsos < 0)
        throw fbc::Erro("a escala pede menos linhas de caixa do que os movimentos já gerados");
    int pesoTotal = 0;
    for (const Avulso& v : AVULSOS) pesoTotal += v.peso;
    for (int64_t i = 0; i < avulsos; ++i) {
        int64_t jd = a.entre(m_inicio, m_fim);
        // A Sunday moves one day earlier, or one day later on the first day.
        if (!aberto(jd)) jd = jd > m_inicio ? jd - 1 : jd + 1;
        // Weighted pick over AVULSOS, whose weights sum to 100.
        int r = int(a.entre(0, pesoTotal - 1)), k = 0;
        while (r >= AVULSOS[size_t(k)].peso) r -= AVULSOS[size_t(k++)].peso;
        const Avulso& v = AVULSOS[size_t(k)];
        Evento ev;
        ev.quando = {jd, 8 * 3600 + int(a.entre(0, 11 * 3600))};
        ev.ordem = m_ordem++;
        ev.tipo = Tipo::Avulso;
        // 80% in cash, otherwise one of the next three forms.
        ev.forma = uint8_t(a.chance(0.8) ? 0 : a.entre(1, 3));
        ev.funcionario = operador(a, jd);
        ev.ref = k;
        // The amount goes in as money in or money out according to the entry's kind.
        const int64_t valor = centavosEntre(a, v.min, v.max);
        (v.entrada ? ev.entrada : ev.saida) = valor;
        ev.vcusto = valor * v.custoPct / 100;
        m_eventos.push_back(ev);
    }
    // Codes follow the moment; ties keep creation order.
    std::sort(m_eventos.begin(), m_eventos.end(), [](const Evento& x, const Evento& y) {
        return x.quando < y.quando || (!(y.quando < x.quando) && x.ordem < y.ordem);
    });
    // The rows carry their keys and balances already, as the cash book's trigger would give
    // them; the trigger reads the newest row through an index that is off during the load, so
    // it rests until the rows are in.
    m_banco.executar("ALTER TRIGGER CAIXA_BI INACTIVE");
    // CAIXA_CODIGO is the position in the sorted list plus one.
    Escrita e(m_banco);
    auto& c = e.insercao(
        "CAIXA", {"CAIXA_CODIGO", "CAIXA_CONTA", "CAIXA_DOCUMENTO", "CAIXA_DATA", "CAIXA_HORA",
                  "CAIXA_VCUSTO", "CAIXA_ENTRADA", "CAIXA_SAIDA", "CAIXA_RJUROS", "CAIXA_PJUROS",
                  "CAIXA_VATUAL", "CAIXA_FPAGAMENTO", "CAIXA_FUNCIONARIO", "CAIXA_VCOMISSAO",
                  "CAIXA_OBS", "CAIXA_VPAGAMENTO"});
    // The running balance, carried from row to row.
    int64_t saldo = 0;
    int64_t deposito = 0;
    // Events are read by reference because the deposit's amount is set here.
    for (size_t i = 0; i < m_eventos.size(); ++i) {
        Evento& ev = m_eventos[i];
        std::string conta, documento, fpag = FORMAS[ev.forma], obs;
        int64_t vpagamento = 0;
        switch (ev.tipo) {
            case Tipo::Atendimento: {
                const Atendido& at = m_atendidos[size_t(ev.ref) - 1];
                conta = "ATENDIMENTO";
                documento = std::to_string(ev.ref);
                obs = "Referente ao atendimento N°" + documento + " do cliente " +
                      m_clientes[size_t(at.cliente) - 1].nome + " (" + std::to_string(at.cliente) +
                      ")";
                // Only attendance rows carry their attendance code; 0 goes as NULL.
                vpagamento = ev.ref;
                break;
            }
            case Tipo::Recebimento: {
                const Conta& r = m_receber[size_t(ev.ref)];
                conta = r.conta;
                documento = r.documento;
                obs = r.obs;
                break;
            }
            case Tipo::Pagamento: {
                const Conta& p = m_pagar[size_t(ev.ref)];
                conta = p.conta;
                documento = p.documento;
                obs = p.obs;
                break;
            }
            case Tipo::PagamentoFuncionario: {
                const PagamentoFunc& fp = m_fpag[size_t(ev.ref)];
                conta = "PAGAMENTOS DE FUNCIONARIOS";
                documento = "*";
                // For payroll rows the form column holds the payment's code.
                fpag = std::to_string(fp.codigo);
                obs = "PAGAMENTO PARA O FUNCIONARIO: \"" +
                      m_funcionarios[size_t(fp.funcionario) - 1].nome + "\" NO DIA \"" +
                      dataBr(ev.quando.jd) + "\" DOCUMENTO: \"";
                break;
            }
            case Tipo::Retirada:
                // Most of what is in the drawer goes to the bank; an empty drawer gets change.
                if (saldo > 0) {
                    conta = "DEPÓSITO NO BANCO";
                    // 85% of a positive balance, cut to whole reais: 123456 gives 104937, written
                    // as 104900.
                    ev.saida = saldo * 85 / 100 / 100 * 100;
                    obs = "DEPÓSITO DO MOVIMENTO DO MÊS";
                    documento = "DEP" + zeros(++deposito, 5);
                } else {
                    conta = "SUPRIMENTO DE CAIXA";
                    // An empty or negative drawer gets R$500 in cash.
                    ev.entrada = 50000;
                    obs = "TROCO PARA O CAIXA";
                    fpag = FORMAS[0];
                }
                break;
            case Tipo::Avulso: {
                const Avulso& v = AVULSOS[size_t(ev.ref)];
                conta = v.conta;
                obs = v.obs;
                if (!v.entrada && a.chance(0.4)) documento = "NF" + digitos(a, 6);
                break;
            }
        }
        // Interest received adds to the balance and interest paid takes from it.
        saldo += ev.entrada + ev.rjuros - ev.saida - ev.pjuros;
        Linha l(c);
        l.inteiro(int64_t(i) + 1)
            .texto(conta)
            .textoOuNulo(documento)
            .data(ev.quando.jd)
            .hora(ev.quando.seg);
        l.centavos(ev.vcusto)
            .centavos(ev.entrada)
            .centavos(ev.saida)
            .centavos(ev.rjuros)
            .centavos(ev.pjuros);
        // CAIXA_VATUAL is the balance after this row.
        l.centavos(saldo).texto(fpag).inteiro(ev.funcionario).centavos(ev.vcomissao).texto(obs);
        // NULL unless the row is an attendance.
        l.inteiroOuNulo(vpagamento);
        l.conferir();
        e.executar(c);
    }
    e.concluir();
    m_banco.executar("ALTER TRIGGER CAIXA_BI ACTIVE");
}

// The optimizer's view of every index (keys included) matches the rows now in the tables.
void Gerador::estatisticas() {
    // Every non-system index gets its statistics recomputed, keys included.
    fbc::Transacao t(m_banco);
    std::vector<std::string> nomes;
    {
        fbc::Comando q(
            t,
            "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        q.executar();
        while (q.proxima()) nomes.push_back(q.lerTexto(0));
    }
    // Names were read in the block above, whose statement is gone before the first SET STATISTICS
    // runs.
    for (const std::string& n : nomes) t.executar("SET STATISTICS INDEX " + n);
    t.commit();
}

// Sequences continue after the highest key of each table, so the program's own inserts
// follow on.
void Gerador::geradores() {
    // Only main-base tables with an integer key have their generator set.
    fbc::Transacao tr(m_banco);
    for (const esquema::Tabela& t : esquema::tabelas()) {
        // A table with an empty key name is skipped.
        if (t.base != esquema::Base::Principal || !*t.chave) continue;
        const esquema::Coluna* k = t.coluna(QLatin1String(t.chave));
        if (!k || (k->tipo != esquema::Tipo::Inteiro && k->tipo != esquema::Tipo::InteiroGrande))
            continue;
        int64_t maximo = 0;
        {
            fbc::Comando q(tr,
                           std::string("SELECT COALESCE(MAX(") + t.chave + "), 0) FROM " + t.nome);
            q.executar();
            // An empty table gives 0.
            if (q.proxima()) maximo = q.lerInteiro(0);
        }
        // Sets the generator to the highest key, so its next value is one past it.
        tr.executar("SET GENERATOR " + esquema::geradorDe(t).toStdString() + " TO " +
                    std::to_string(maximo));
    }
    tr.commit();
}

// The order is binding: indexes go off first, registers come before the visits that use them,
// visits before receivables (which start from the deferred payments), every movement before the
// cash book, and indexes, statistics and generators last.
void Gerador::executar() {
    m_relogio.start();
    indices(false);
    grupos();
    clientes();
    aviso(QStringLiteral("clientes: %1").arg(m_q.clientes));
    funcionarios();
    permissoes();
    fornecedores();
    servicos();
    produtos();
    empresaEHorarios();
    aviso(QStringLiteral("cadastros prontos"));
    atendimentos();
    receber();
    aviso(QStringLiteral("contas a receber: %1").arg(m_receber.size()));
    pagar();
    aviso(QStringLiteral("contas a pagar: %1").arg(m_pagar.size()));
    pagamentosFuncionarios();
    caixa();
    aviso(QStringLiteral("caixa: %1 linhas").arg(m_eventos.size()));
    indices(true);
    estatisticas();
    aviso(QStringLiteral("índices reconstruídos"));
    geradores();
}

}  // namespace

Resultado gerar(const Opcoes& o) {
    Resultado r;
    // The generated file always goes to SALAO_DADOS.FDB in the absolute folder.
    const QString pasta = QDir(o.pasta).absolutePath();
    const QString destino = QDir(pasta).filePath(QStringLiteral("SALAO_DADOS.FDB"));
    r.banco = destino;
    // Without the empty backup there is nothing to restore.
    if (!QFileInfo::exists(o.bancoVazio)) {
        r.erro =
            QStringLiteral("O banco vazio \"%1\" não foi encontrado. Compile o programa primeiro.")
                .arg(o.bancoVazio);
        return r;
    }
    // An existing database is kept unless substituir allows replacing it.
    if (QFileInfo::exists(destino) && !o.substituir) {
        r.erro = QStringLiteral(
                     "Já existe um banco de dados em \"%1\". Use --substituir para trocá-lo "
                     "pelo banco gerado.")
                     .arg(destino);
        return r;
    }
    if (!QDir().mkpath(pasta)) {
        r.erro = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta);
        return r;
    }
    // Generation writes to a ".gerando" file, so a failed run never touches the destination; any
    // leftover from an earlier run is removed first.
    const QString novo = destino + QStringLiteral(".gerando");
    QFile::remove(novo);
    plataforma::ensureFirebirdLockFolder();
    plataforma::FirebirdTarget alvo;
    alvo.database = novo;
    // The empty backup is restored into the temporary file.
    const plataforma::GbakResult restaurado = plataforma::restoreDatabase(o.bancoVazio, alvo);
    if (!restaurado.ok) {
        r.erro = QStringLiteral("Não foi possível criar o banco a partir de \"%1\": %2")
                     .arg(o.bancoVazio, restaurado.error);
        QFile::remove(novo);
        return r;
    }
    try {
        {
            // A cache of 50000 pages. The inner scope closes the attachment before the file is
            // renamed.
            fbc::Banco banco(novo.toStdString(), 50000);
            Gerador g(o, banco);
            g.executar();
        }
    } catch (const std::exception& e) {
        // Any exception from the generation removes the temporary file and becomes the message.
        QFile::remove(novo);
        r.erro = QStringLiteral("A geração dos dados falhou: %1").arg(QString::fromUtf8(e.what()));
        return r;
    }
    // The old database is removed only after the new one is complete.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(novo);
        r.erro = QStringLiteral("Não foi possível substituir \"%1\".").arg(destino);
        return r;
    }
    // On a failed rename the temporary file is removed, and by then the old database is already
    // gone.
    if (!QFile::rename(novo, destino)) {
        QFile::remove(novo);
        r.erro = QStringLiteral("Não foi possível dar ao banco gerado o nome \"%1\".").arg(destino);
        return r;
    }
    const QString vazioNaPasta = QDir(pasta).filePath(QStringLiteral("SALAO_DADOS_VAZIO.fbk"));
    // A copy of the empty backup is left in the folder unless one is already there.
    if (!QFileInfo::exists(vazioNaPasta)) QFile::copy(o.bancoVazio, vazioNaPasta);
    r.ok = true;
    return r;
}

}  // namespace gerador
