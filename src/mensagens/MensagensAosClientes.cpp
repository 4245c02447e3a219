#include "MensagensAosClientes.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "Configuracao.h"
#include "Consultas.h"
#include "Esquema.h"
#include "Transaction.h"

namespace mensageria {

namespace {

QString soDigitos(const QString& t) {
    QString d;
    for (const QChar ch : t)
        if (ch.isDigit() && ch.unicode() < 128) d += ch;
    return d;
}

bool dddValido(const QString& ddd) {
    return ddd.size() == 2 && ddd[0] != QLatin1Char('0') && ddd[1] != QLatin1Char('0');
}

// "MARIA DA SILVA" -> "Maria da Silva".
QString comIniciais(const QString& nome) {
    static const QSet<QString> pequenas = {QStringLiteral("da"), QStringLiteral("de"), QStringLiteral("do"),
                                           QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("e")};
    QStringList partes = nome.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i)
        if (i == 0 || !pequenas.contains(partes[i])) partes[i][0] = partes[i][0].toUpper();
    return partes.join(QLatin1Char(' '));
}

QString primeiroNome(const QString& nome) {
    const QStringList p = nome.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return p.isEmpty() ? QString() : comIniciais(p.first());
}

// "(11) 3333-4444", "(11) 98765-4321"; anything else as stored.
QString telefoneLegivel(const QString& guardado) {
    const QString d = soDigitos(guardado);
    if (d.size() == 10) return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 4), d.mid(6));
    if (d.size() == 11) return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 5), d.mid(7));
    return guardado.trimmed();
}

QString texto(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

struct Salao {
    QString nome, telefone, ddd;
};

Salao salao(const QString& c) {
    const sql::Linhas l =
        sql::linhas(c, QStringLiteral("SELECT FIRST 1 EMP_APELIDO, EMP_NOME, EMP_TELEFONE FROM EMPRESA"));
    Salao s;
    if (l.vazio()) return s;
    s.nome = l.linhas[0][0].toString().trimmed();
    if (s.nome.isEmpty()) s.nome = l.linhas[0][1].toString().trimmed();
    s.nome = comIniciais(s.nome);
    s.telefone = telefoneLegivel(l.linhas[0][2].toString());
    s.ddd = dddDoSalao(l.linhas[0][2].toString());
    return s;
}

// The client's columns every list reads, in this order, from C.
const QString COLUNAS_CLIENTE =
    QStringLiteral("C.CLI_CODIGO, C.CLI_NOME, C.CLI_CELULAR, C.CLI_TELEFONE, C.CLI_NAO_ENVIAR_MENSAGENS");
// The sent message M and its employee F, in this order.
const QString COLUNAS_ENVIO = QStringLiteral("M.MENV_QUANDO, F.FUN_NOME");

// Fills the client's part of a message from a row whose columns start at `i`.
void cliente(Mensagem& m, const std::vector<QVariant>& r, int i, const Salao& s) {
    m.cliente = r[i].toInt();
    m.nomeDoCliente = r[i + 1].toString().trimmed();
    const QString celular = r[i + 2].toString().trimmed();
    const QString telefone = r[i + 3].toString().trimmed();
    m.numero = numeroDoCliente(celular, telefone, s.ddd);
    // The number shown is the one the message goes to (the mobile unless only the phone serves).
    const bool telefoneServe = !numeroParaWhatsApp(celular, s.ddd).celular() && numeroParaWhatsApp(telefone, s.ddd).celular();
    m.telefone = telefoneServe || celular.isEmpty() ? telefone : celular;
    m.campos.insert(QStringLiteral("nome"), primeiroNome(m.nomeDoCliente));
    m.campos.insert(QStringLiteral("salao"), s.nome);
    m.campos.insert(QStringLiteral("telefone_salao"), s.telefone);
    if (r[i + 4].toInt() == 1)
        m.situacao = Situacao::NaoQuer;
    else if (!m.numero.celular())
        m.situacao = Situacao::SemCelular;
}

void envio(Mensagem& m, const std::vector<QVariant>& r, int i) {
    if (r[i].isNull()) return;
    m.situacao = Situacao::Enviada;
    m.enviadaEm = r[i].toDateTime();
    m.enviadaPor = r[i + 1].toString().trimmed();
}

// The first sent message of kind `tipo` matching `condicao` (on M2), joined as M with its
// employee F.
QString juntarEnvio(int tipo, const QString& condicao) {
    return QStringLiteral(" LEFT JOIN MENSAGENS_ENVIADAS M ON M.MENV_CODIGO = (SELECT FIRST 1 M2.MENV_CODIGO FROM "
                          "MENSAGENS_ENVIADAS M2 WHERE %2 AND M2.MENV_TIPO = %1 AND M2.MENV_ENVIADA = 1 "
                          "ORDER BY M2.MENV_QUANDO) LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = M.MENV_FUNCIONARIO")
        .arg(tipo)
        .arg(condicao);
}

void confirmacoes(const QString& c, const QDate& dia, const Salao& s, const QString& modelo,
                  std::vector<Mensagem>& saida) {
    // Bookings of the day by IX_HAGE_DATA; their services and the message sent, by key.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT H.HAGE_CODIGO, H.HAGE_INICIO, H.HAGE_STATUS, P.FUN_NOME, "
                       "(SELECT CAST(LIST(L.N, ', ') AS VARCHAR(2000)) FROM (SELECT TRIM(S.SER_NOME) AS N FROM "
                       "AGENDA_SERVICOS X JOIN SERVICOS S ON S.SER_CODIGO = X.HAGS_SERVICO WHERE X.HAGS_AGENDAMENTO = "
                       "H.HAGE_CODIGO ORDER BY X.HAGS_CODIGO + 0) L), "
                       "(SELECT SUM(S.SER_PRECO) FROM AGENDA_SERVICOS X JOIN SERVICOS S ON S.SER_CODIGO = "
                       "X.HAGS_SERVICO WHERE X.HAGS_AGENDAMENTO = H.HAGE_CODIGO), ") +
            COLUNAS_CLIENTE + QStringLiteral(", ") + COLUNAS_ENVIO +
            QStringLiteral(" FROM HORARIOS_AGENDADOS H JOIN CLIENTES C ON C.CLI_CODIGO = H.HAGE_CLIENTE "
                           "LEFT JOIN FUNCIONARIOS P ON P.FUN_CODIGO = H.HAG_PROFISSIONAL") +
            juntarEnvio(int(Tipo::Confirmacao), QStringLiteral("M2.MENV_AGENDAMENTO = H.HAGE_CODIGO")) +
            QStringLiteral(" WHERE H.HAGE_DATA = :d AND COALESCE(H.HAGE_STATUS, 1) NOT IN (5, 6) "
                           "ORDER BY H.HAGE_INICIO, C.CLI_NOME, H.HAGE_CODIGO"),
        {{QStringLiteral("d"), dia}});
    for (const auto& r : l.linhas) {
        Mensagem m;
        m.tipo = Tipo::Confirmacao;
        m.agendamento = r[0].toInt();
        m.statusDoAgendamento = r[2].toInt();
        cliente(m, r, 6, s);
        m.campos.insert(QStringLiteral("data"), data(dia));
        m.campos.insert(QStringLiteral("hora"), r[1].toTime().toString(QStringLiteral("HH:mm")));
        m.campos.insert(QStringLiteral("profissional"), comIniciais(r[3].toString()));
        m.campos.insert(QStringLiteral("servicos"), r[4].toString().trimmed());
        if (!r[5].isNull()) m.campos.insert(QStringLiteral("valor"), Dinheiro::doBanco(r[5]).exibicao());
        envio(m, r, 11);
        m.texto = preencher(modelo, m.campos);
        saida.push_back(std::move(m));
    }
}

void aniversarios(const QString& c, const QDate& dia, const Salao& s, const QString& modelo,
                  std::vector<Mensagem>& saida) {
    const int chave = dia.month() * 100 + dia.day();
    // In a year without 29 February, those born on it are greeted on the 28th.
    const bool tambem29 = dia.month() == 2 && dia.day() == 28 && !QDate::isLeapYear(dia.year());
    const QString expressao = esquema::EXPRESSAO_ANIVERSARIO;
    QString filtro = expressao + QStringLiteral(" = :a");
    if (tambem29) filtro = QStringLiteral("(") + filtro + QStringLiteral(" OR ") + expressao + QStringLiteral(" = :b)");
    QVariantMap valores{{QStringLiteral("a"), chave}, {QStringLiteral("ano"), dia.year()}};
    if (tambem29) valores.insert(QStringLiteral("b"), 229);
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT ") + COLUNAS_CLIENTE + QStringLiteral(", ") + COLUNAS_ENVIO +
            QStringLiteral(" FROM CLIENTES C") +
            juntarEnvio(int(Tipo::Aniversario),
                        QStringLiteral("M2.MENV_CLIENTE = C.CLI_CODIGO AND M2.MENV_ANO = :ano")) +
            QStringLiteral(" WHERE ") + filtro + QStringLiteral(" ORDER BY C.CLI_NOME, C.CLI_CODIGO"),
        valores);
    for (const auto& r : l.linhas) {
        Mensagem m;
        m.tipo = Tipo::Aniversario;
        m.ano = dia.year();
        cliente(m, r, 0, s);
        m.campos.insert(QStringLiteral("data"), data(dia));
        envio(m, r, 5);
        m.texto = preencher(modelo, m.campos);
        saida.push_back(std::move(m));
    }
}

void lembretes(const QString& c, const QDate& dia, const Salao& s, const QString& modelo,
               std::vector<Mensagem>& saida) {
    const QDate limite = dia.addDays(-diasDeAtraso(c));
    // The open receivables overdue on the day, by the open-receivable index (its expression
    // exactly) and the due-date index; whether each had a reminder since its due date, by the
    // reminders that included it.
    const sql::Linhas l = sql::linhas(
        c,
        QStringLiteral("SELECT REC_CODIGO, REC_DT_VENCIMENTO, REC_VR_TOTAL, COALESCE(REC_VR_RECEBIDO, 0), "
                       "IIF(EXISTS(SELECT 1 FROM MENSAGENS_CONTAS X JOIN MENSAGENS_ENVIADAS M ON M.MENV_CODIGO = "
                       "X.MCON_MENSAGEM WHERE X.MCON_RECEBER = RECEBER.REC_CODIGO AND M.MENV_ENVIADA = 1 AND "
                       "M.MENV_QUANDO >= CAST(RECEBER.REC_DT_VENCIMENTO AS TIMESTAMP)), 1, 0), ") +
            COLUNAS_CLIENTE +
            QStringLiteral(" FROM RECEBER JOIN CLIENTES C ON C.CLI_CODIGO = RECEBER.REC_CLIENTE "
                           "WHERE IIF(COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL, 1, 0) = 1 "
                           "AND REC_DT_VENCIMENTO < :d ORDER BY C.CLI_NOME, C.CLI_CODIGO, REC_DT_VENCIMENTO, REC_CODIGO"),
        {{QStringLiteral("d"), dia}});
    std::vector<Mensagem> doDia;
    for (std::size_t i = 0; i < l.linhas.size();) {
        const int codigoCliente = l.linhas[i][5].toInt();
        Mensagem m;
        m.tipo = Tipo::Lembrete;
        cliente(m, l.linhas[i], 5, s);
        Dinheiro total;
        QDate maisAntigo;
        bool devido = false;
        for (; i < l.linhas.size() && l.linhas[i][5].toInt() == codigoCliente; ++i) {
            const auto& r = l.linhas[i];
            m.contas.push_back(r[0].toInt());
            total += Dinheiro::doBanco(r[2]) - Dinheiro::doBanco(r[3]);
            const QDate venc = r[1].toDate();
            if (!maisAntigo.isValid() || venc < maisAntigo) maisAntigo = venc;
            if (venc <= limite && r[4].toInt() == 0) devido = true;
        }
        if (!devido) continue;
        m.campos.insert(QStringLiteral("valor"), total.exibicao());
        m.campos.insert(QStringLiteral("vencimento"), data(maisAntigo));
        m.texto = preencher(modelo, m.campos);
        doDia.push_back(std::move(m));
    }
    // The reminders sent on the day, as sent.
    const sql::Linhas enviadas = sql::linhas(
        c,
        QStringLiteral("SELECT M.MENV_TEXTO, ") + COLUNAS_CLIENTE + QStringLiteral(", ") + COLUNAS_ENVIO +
            QStringLiteral(" FROM MENSAGENS_ENVIADAS M JOIN CLIENTES C ON C.CLI_CODIGO = M.MENV_CLIENTE "
                           "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = M.MENV_FUNCIONARIO "
                           "WHERE M.MENV_QUANDO >= :d0 AND M.MENV_QUANDO < :d1 AND M.MENV_TIPO = 3 AND M.MENV_ENVIADA = 1"),
        {{QStringLiteral("d0"), QDateTime(dia, QTime(0, 0))}, {QStringLiteral("d1"), QDateTime(dia.addDays(1), QTime(0, 0))}});
    for (const auto& r : enviadas.linhas) {
        Mensagem m;
        m.tipo = Tipo::Lembrete;
        cliente(m, r, 1, s);
        m.situacao = Situacao::AEnviar;
        envio(m, r, 6);
        m.texto = texto(r[0]);
        doDia.push_back(std::move(m));
    }
    std::stable_sort(doDia.begin(), doDia.end(), [](const Mensagem& a, const Mensagem& b) {
        return a.nomeDoCliente.localeAwareCompare(b.nomeDoCliente) < 0;
    });
    for (Mensagem& m : doDia) saida.push_back(std::move(m));
}

}  // namespace

QString nomeDoTipo(Tipo tipo) {
    switch (tipo) {
        case Tipo::Confirmacao: return QStringLiteral("Confirmação");
        case Tipo::Aniversario: return QStringLiteral("Aniversário");
        case Tipo::Lembrete: return QStringLiteral("Lembrete");
    }
    return {};
}

const std::vector<Tipo>& tipos() {
    static const std::vector<Tipo> t = {Tipo::Confirmacao, Tipo::Aniversario, Tipo::Lembrete};
    return t;
}

QString dddDoSalao(const QString& telefoneDoSalao) {
    QString d = soDigitos(telefoneDoSalao);
    if (d.startsWith(QLatin1Char('0'))) d = d.mid(1);
    if ((d.size() == 12 || d.size() == 13) && d.startsWith(QStringLiteral("55"))) d = d.mid(2);
    if (d.size() == 12 || d.size() == 13) d = d.mid(2);  // a carrier code after the trunk 0
    if (d.size() != 10 && d.size() != 11) return {};
    const QString ddd = d.left(2);
    return dddValido(ddd) ? ddd : QString();
}

Numero numeroParaWhatsApp(const QString& guardado, const QString& ddd) {
    Numero n;
    const QString bruto = guardado.trimmed();
    QString d = soDigitos(bruto);
    if (d.isEmpty()) return n;
    // Written as international: "+1 212 555 1234", "0044 20 7946 0000". Brazil's own go on below.
    const bool internacional = bruto.startsWith(QLatin1Char('+')) || d.startsWith(QStringLiteral("00"));
    if (internacional) {
        if (d.startsWith(QStringLiteral("00"))) d = d.mid(2);
        if (!d.startsWith(QStringLiteral("55"))) {
            if (d.size() >= 8 && d.size() <= 15) {
                n.situacao = Numero::Celular;
                n.digitos = d;
            }
            return n;
        }
        d = d.mid(2);
    } else if (d.startsWith(QLatin1Char('0'))) {
        d = d.mid(1);
        // A carrier code between the trunk 0 and the area code: "0 21 11 98765-4321".
        if (d.size() == 12 || d.size() == 13) d = d.mid(2);
    } else if ((d.size() == 12 || d.size() == 13) && d.startsWith(QStringLiteral("55"))) {
        d = d.mid(2);
    }
    if (d.size() == 8 || d.size() == 9) {
        if (!dddValido(ddd)) return n;
        d = ddd + d;
    }
    if (d.size() != 10 && d.size() != 11) return n;
    if (!dddValido(d.left(2))) return n;
    const QChar primeiro = d[2];
    if (d.size() == 10) {
        if (primeiro >= QLatin1Char('6') && primeiro <= QLatin1Char('9')) {
            d.insert(2, QLatin1Char('9'));
        } else {
            if (primeiro >= QLatin1Char('2') && primeiro <= QLatin1Char('5')) n.situacao = Numero::Fixo;
            return n;
        }
    } else if (primeiro != QLatin1Char('9')) {
        return n;
    }
    n.situacao = Numero::Celular;
    n.digitos = QStringLiteral("55") + d;
    return n;
}

Numero numeroDoCliente(const QString& celular, const QString& telefone, const QString& ddd) {
    const Numero doCelular = numeroParaWhatsApp(celular, ddd);
    if (doCelular.celular()) return doCelular;
    const Numero doTelefone = numeroParaWhatsApp(telefone, ddd);
    if (doTelefone.celular()) return doTelefone;
    return soDigitos(celular).isEmpty() ? doTelefone : doCelular;
}

QUrl enderecoWhatsApp(const QString& numero, const QString& texto) {
    const QByteArray e = QByteArrayLiteral("https://wa.me/") + numero.toLatin1() + QByteArrayLiteral("?text=") +
                         QUrl::toPercentEncoding(texto);
    return QUrl::fromEncoded(e, QUrl::StrictMode);
}

const QStringList& camposDosModelos() {
    static const QStringList c = {QStringLiteral("nome"),     QStringLiteral("data"),
                                  QStringLiteral("hora"),     QStringLiteral("profissional"),
                                  QStringLiteral("servicos"), QStringLiteral("valor"),
                                  QStringLiteral("vencimento"), QStringLiteral("salao"),
                                  QStringLiteral("telefone_salao")};
    return c;
}

QString preencher(const QString& modelo, const Campos& campos) {
    static const QRegularExpression campo(QStringLiteral("\\{([A-Za-z_]+)\\}"));
    QString saida;
    qsizetype desde = 0;
    bool vazio = false;
    for (auto it = campo.globalMatch(modelo); it.hasNext();) {
        const auto m = it.next();
        saida += modelo.mid(desde, m.capturedStart() - desde);
        const QString valor = campos.value(m.captured(1).toLower()).trimmed();
        if (valor.isEmpty()) vazio = true;
        saida += valor;
        desde = m.capturedEnd();
    }
    saida += modelo.mid(desde);
    if (!vazio) return saida;
    // What an empty field leaves: empty brackets, blanks piled up or before punctuation.
    static const QRegularExpression parenteses(QStringLiteral("[ \\t]*\\([ \\t]*\\)"));
    static const QRegularExpression brancos(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression antesDaPontuacao(QStringLiteral("[ \\t]+([,.;:!?])"));
    static const QRegularExpression fimDeLinha(QStringLiteral("[ \\t]+(\\n|$)"));
    saida.replace(parenteses, QString());
    saida.replace(brancos, QStringLiteral(" "));
    saida.replace(antesDaPontuacao, QStringLiteral("\\1"));
    saida.replace(fimDeLinha, QStringLiteral("\\1"));
    return saida;
}

QString modeloPadrao(Tipo tipo) {
    switch (tipo) {
        case Tipo::Confirmacao:
            return QStringLiteral("Olá, {nome}! Aqui é do {salao}. Passando para confirmar seu horário de {data} às "
                                  "{hora} com {profissional} ({servicos}). Podemos confirmar?");
        case Tipo::Aniversario:
            return QStringLiteral("Feliz aniversário, {nome}! Toda a equipe do {salao} deseja a você um dia lindo "
                                  "e um ano cheio de alegrias.");
        case Tipo::Lembrete:
            return QStringLiteral("Olá, {nome}! Aqui é do {salao}. Consta em aberto o valor de {valor}, com "
                                  "vencimento em {vencimento}. Se já pagou, por favor desconsidere. Qualquer dúvida, "
                                  "fale com a gente: {telefone_salao}.");
    }
    return {};
}

std::map<Tipo, QString> modelos(const QString& conexao) {
    std::map<Tipo, QString> m;
    for (Tipo t : tipos()) m[t] = modeloPadrao(t);
    const sql::Linhas l = sql::linhas(conexao, QStringLiteral("SELECT MMOD_TIPO, MMOD_TEXTO FROM MENSAGENS_MODELOS"));
    for (const auto& r : l.linhas) {
        const int t = r[0].toInt();
        const QString tx = texto(r[1]);
        if (t >= 1 && t <= 3 && !tx.trimmed().isEmpty()) m[Tipo(t)] = tx;
    }
    return m;
}

void gravarModelo(const QString& conexao, Tipo tipo, const QString& t) {
    plataforma::inTransaction(conexao, [&] {
        if (t.trimmed().isEmpty() || t == modeloPadrao(tipo)) {
            sql::executar(conexao, QStringLiteral("DELETE FROM MENSAGENS_MODELOS WHERE MMOD_TIPO = :t"),
                          {{QStringLiteral("t"), int(tipo)}});
            return;
        }
        sql::executar(conexao,
                      QStringLiteral("UPDATE OR INSERT INTO MENSAGENS_MODELOS (MMOD_TIPO, MMOD_TEXTO) VALUES (:t, :x) "
                                     "MATCHING (MMOD_TIPO)"),
                      {{QStringLiteral("t"), int(tipo)}, {QStringLiteral("x"), t.toUtf8()}});
    });
}

QString chaveDiasSemExpediente() { return QStringLiteral("DIAS_SEM_EXPEDIENTE"); }
QString chaveDiasDeAtraso() { return QStringLiteral("MENSAGENS_DIAS_ATRASO"); }

QSet<int> diasSemExpediente(const QString& configuracao, QStringList* desconhecidos) {
    if (configuracao.trimmed().isEmpty()) return {7};
    static const QStringList nomes = {QStringLiteral("SEG"), QStringLiteral("TER"), QStringLiteral("QUA"),
                                      QStringLiteral("QUI"), QStringLiteral("SEX"), QStringLiteral("SAB"),
                                      QStringLiteral("DOM")};
    QSet<int> dias;
    static const QRegularExpression separador(QStringLiteral("[,;/\\s]+"));
    for (const QString& escrito : configuracao.split(separador, Qt::SkipEmptyParts)) {
        QString p = escrito.normalized(QString::NormalizationForm_D).toUpper();
        p.remove(QRegularExpression(QStringLiteral("[^A-Z]")));
        const int i = p.size() >= 3 ? nomes.indexOf(p.left(3)) : -1;
        if (i >= 0)
            dias.insert(i + 1);
        else if (desconhecidos)
            *desconhecidos << escrito;
    }
    return dias;
}

QDate proximoDiaDeExpediente(const QDate& dia, const QSet<int>& fechado) {
    for (int i = 1; i <= 7; ++i)
        if (!fechado.contains(dia.addDays(i).dayOfWeek())) return dia.addDays(i);
    return dia.addDays(1);
}

QDate proximoDiaDeExpediente(const QString& conexao, const QDate& dia) {
    return proximoDiaDeExpediente(dia, diasSemExpediente(atendimento::configuracaoGravada(conexao, chaveDiasSemExpediente())));
}

int diasDeAtraso(const QString& conexao) {
    bool ok = false;
    const int n = atendimento::configuracaoGravada(conexao, chaveDiasDeAtraso()).trimmed().toInt(&ok);
    return ok && n >= 0 ? n : 3;
}

QString Mensagem::descricaoDaSituacao() const {
    switch (situacao) {
        case Situacao::AEnviar: return QStringLiteral("a enviar");
        case Situacao::Enviada:
            return enviadaPor.isEmpty()
                       ? QStringLiteral("enviada em %1").arg(enviadaEm.toString(QStringLiteral("dd/MM HH:mm")))
                       : QStringLiteral("enviada em %1 por %2")
                             .arg(enviadaEm.toString(QStringLiteral("dd/MM HH:mm")), enviadaPor);
        case Situacao::SemCelular: return QStringLiteral("sem celular");
        case Situacao::NaoQuer: return QStringLiteral("cliente não quer mensagens");
    }
    return {};
}

std::vector<Mensagem> mensagensDoDia(const QString& conexao, const QDate& dia, const QDate& diaDosAgendamentos) {
    std::vector<Mensagem> saida;
    plataforma::inTransaction(conexao, [&] {
        saida.clear();
        const Salao s = salao(conexao);
        const auto textos = modelos(conexao);
        confirmacoes(conexao, diaDosAgendamentos, s, textos.at(Tipo::Confirmacao), saida);
        aniversarios(conexao, dia, s, textos.at(Tipo::Aniversario), saida);
        lembretes(conexao, dia, s, textos.at(Tipo::Lembrete), saida);
    });
    return saida;
}

bool registrarEnvio(const QString& conexao, const Mensagem& m, bool enviada, int funcionario, const QDateTime& quando) {
    bool gravou = false;
    plataforma::inTransaction(conexao, [&] {
        gravou = false;
        if (enviada) {
            // Never twice: the same booking, birthday year, or a receivable reminded since
            // its due date.
            QString repetida;
            QVariantMap v{{QStringLiteral("t"), int(m.tipo)}, {QStringLiteral("c"), m.cliente}};
            if (m.tipo == Tipo::Confirmacao) {
                repetida = QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_ENVIADAS WHERE MENV_AGENDAMENTO = :a AND "
                                          "MENV_TIPO = :t AND MENV_ENVIADA = 1 AND MENV_CLIENTE = :c");
                v.insert(QStringLiteral("a"), m.agendamento);
            } else if (m.tipo == Tipo::Aniversario) {
                repetida = QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_ENVIADAS WHERE MENV_CLIENTE = :c AND "
                                          "MENV_TIPO = :t AND MENV_ANO = :a AND MENV_ENVIADA = 1");
                v.insert(QStringLiteral("a"), m.ano);
            }
            if (!repetida.isEmpty() && sql::valor(conexao, repetida, v).toInt() > 0) return;
            if (m.tipo == Tipo::Lembrete) {
                if (m.contas.empty()) return;
                bool algumaPendente = false;
                for (int conta : m.contas) {
                    const bool lembrada =
                        sql::valor(conexao,
                                   QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_CONTAS X JOIN MENSAGENS_ENVIADAS M ON "
                                                  "M.MENV_CODIGO = X.MCON_MENSAGEM JOIN RECEBER R ON R.REC_CODIGO = "
                                                  "X.MCON_RECEBER WHERE X.MCON_RECEBER = :r AND M.MENV_ENVIADA = 1 AND "
                                                  "M.MENV_QUANDO >= CAST(R.REC_DT_VENCIMENTO AS TIMESTAMP)"),
                                   {{QStringLiteral("r"), conta}})
                            .toInt() > 0;
                    if (!lembrada) algumaPendente = true;
                }
                if (!algumaPendente) return;
            }
        }
        const QVariant codigo = sql::inserirRetornando(
            conexao,
            QStringLiteral("INSERT INTO MENSAGENS_ENVIADAS (MENV_TIPO, MENV_CLIENTE, MENV_AGENDAMENTO, MENV_ANO, "
                           "MENV_QUANDO, MENV_FUNCIONARIO, MENV_ENVIADA, MENV_TELEFONE, MENV_TEXTO) VALUES (:t, :c, "
                           ":a, :ano, :q, :f, :e, :tel, :x) RETURNING MENV_CODIGO"),
            {{QStringLiteral("t"), int(m.tipo)},
             {QStringLiteral("c"), m.cliente},
             {QStringLiteral("a"), m.agendamento ? QVariant(m.agendamento) : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("ano"), m.ano ? QVariant(m.ano) : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("q"), quando},
             {QStringLiteral("f"), funcionario},
             {QStringLiteral("e"), enviada ? 1 : 0},
             {QStringLiteral("tel"), m.numero.digitos},
             {QStringLiteral("x"), m.texto.toUtf8()}});
        if (enviada)
            for (int conta : m.contas)
                sql::executar(conexao,
                              QStringLiteral("INSERT INTO MENSAGENS_CONTAS (MCON_MENSAGEM, MCON_RECEBER) VALUES (:m, :r)"),
                              {{QStringLiteral("m"), codigo}, {QStringLiteral("r"), conta}});
        gravou = true;
    });
    return gravou;
}

std::vector<MensagemEnviada> historicoDoCliente(const QString& conexao, int cliente, int quantas) {
    const sql::Linhas l = sql::linhas(
        conexao,
        QStringLiteral("SELECT FIRST %1 M.MENV_QUANDO, M.MENV_TIPO, M.MENV_ENVIADA, F.FUN_NOME, M.MENV_TELEFONE, "
                       "M.MENV_TEXTO FROM MENSAGENS_ENVIADAS M LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = "
                       "M.MENV_FUNCIONARIO WHERE M.MENV_CLIENTE = :c ORDER BY M.MENV_CLIENTE DESC, M.MENV_QUANDO DESC, M.MENV_CODIGO DESC")
            .arg(quantas),
        {{QStringLiteral("c"), cliente}});
    std::vector<MensagemEnviada> h;
    for (const auto& r : l.linhas) {
        MensagemEnviada e;
        e.quando = r[0].toDateTime();
        e.tipo = Tipo(std::clamp(r[1].toInt(), 1, 3));
        e.enviada = r[2].toInt() == 1;
        e.funcionario = r[3].toString().trimmed();
        e.telefone = r[4].toString().trimmed();
        e.texto = texto(r[5]);
        h.push_back(std::move(e));
    }
    return h;
}

}  // namespace mensageria
