/*
 * Adds the window-side steps to the CSV export of Planilha.h. A save dialog picks the file, then a
 * window-modal progress box runs while exportarPlanilha writes. Its callback updates the count and
 * polls for a cancel, and one message box reports the cancel, the error or the number of rows.
 * exportarGradeParaPlanilha only checks that the grid is open and passes on its target and
 * statement.
 */
#include "ExportarPlanilha.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QStandardPaths>

#include "GradeJanelada.h"
#include "MessageBoxes.h"

namespace plataforma {

QString textoExportarPlanilha() { return QStringLiteral("&Exportar para planilha (CSV)..."); }

namespace {

QString escolherArquivo(QWidget* pai, const QString& nomeSugerido) {
    QFileDialog dialogo(pai, QStringLiteral("Exportar para planilha"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(QStringLiteral("Planilha CSV (*.csv)"));
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    // Qt's own dialog is forced because setLabelText only takes effect there, which is how the
    // buttons read "Salvar" and "Cancelar".
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    QString nome = nomeSugerido.isEmpty() ? QStringLiteral("planilha") : nomeSugerido;
    // A "/" in the suggested name would be read as a folder, so it becomes "-": "Vendas A/B" is
    // proposed as "Vendas A-B.csv".
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    dialogo.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialogo.selectFile(nome + QStringLiteral(".csv"));
    // An empty string means the user gave no file; the caller then returns false without any
    // message.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

}  // namespace

bool exportarParaPlanilha(QWidget* pai, const QString& legenda, const FirebirdTarget& alvo,
                          const ConsultaPlanilha& consulta, const QString& nomeSugerido) {
    const QString arquivo = escolherArquivo(pai, nomeSugerido);
    if (arquivo.isEmpty()) return false;

    // Shown only when the export takes a while; "Cancelar" stops it and leaves no file.
    QProgressDialog progresso(QStringLiteral("Exportando as linhas..."), QStringLiteral("Cancelar"), 0, 0, pai);
    progresso.setWindowTitle(legenda);
    progresso.setWindowModality(Qt::WindowModal);
    // With the range 0..0 the box is a busy indicator and appears only once the export has run 700
    // ms. With autoClose and autoReset off it stays until closed below.
    progresso.setMinimumDuration(700);
    progresso.setAutoClose(false);
    progresso.setAutoReset(false);
    progresso.setValue(0);
    // The wait cursor is restored right after the export returns, before any message box is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback gets the running row count, and its return value tells the export whether to go
    // on: it becomes false once "Cancelar" is pressed.
    const ResultadoPlanilha r = exportarPlanilha(alvo, consulta, arquivo, [&](qint64 linhas) {
        progresso.setLabelText(QStringLiteral("Exportando as linhas... %L1").arg(linhas));
        progresso.setValue(0);  // lets the box appear after its delay and take the cancel
        // processEvents lets the box paint and receive the Cancel click while the export holds the
        // thread.
        QCoreApplication::processEvents();
        return !progresso.wasCanceled();
    });
    QApplication::restoreOverrideCursor();
    progresso.close();

    const QString caminho = QDir::toNativeSeparators(arquivo);
    // Cancellation is tested before `ok`, so a cancelled run is reported as a cancel and not as an
    // error.
    if (r.cancelado) {
        mensagens().information(legenda, QStringLiteral("Exportação cancelada. Nenhum arquivo foi gravado."));
        return false;
    }
    if (!r.ok) {
        mensagens().error(legenda, QStringLiteral("Não foi possível exportar a lista para a planilha.") +
                                       QStringLiteral("\r\rDados técnicos do erro: \" ") + r.erro +
                                       QStringLiteral("\""));
        return false;
    }
    // Exactly one row takes the singular text. %L1 writes the count with the locale's digit
    // grouping.
    mensagens().information(legenda, r.linhas == 1
                                         ? QStringLiteral("1 linha exportada para \"%1\".").arg(caminho)
                                         : QStringLiteral("%L1 linhas exportadas para \"%2\".")
                                               .arg(r.linhas)
                                               .arg(caminho));
    return true;
}

bool exportarGradeParaPlanilha(QWidget* pai, const QString& legenda, const GradeJanelada& grade,
                               const QString& nomeSugerido) {
    // A closed grid gets a message and no file dialog.
    if (!grade.aberta()) {
        mensagens().information(legenda, QStringLiteral("Não há lista aberta para exportar."));
        return false;
    }
    return exportarParaPlanilha(pai, legenda, grade.alvo(), grade.consultaPlanilha(), nomeSugerido);
}

}  // namespace plataforma
