/*
 * Packs a gbak backup into a ZIP archive holding one entry under a fixed name, takes that entry
 * back out of a ZIP or RAR archive, and tells these kinds of file apart by their first bytes.
 * compactarBackup writes to a hidden partial file beside the destination and gives it the
 * destination's name only after libarchive has closed the archive whole. extrairBackup reads the
 * entries in order and stops at the first regular file with the fixed name. Each libarchive handle
 * is owned by a unique_ptr whose deleter frees it. Failures come back as user-facing text in erro,
 * which must not be null.
 */
#include "Compactacao.h"

#include <archive.h>
#include <archive_entry.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "ArquivosBanco.h"

namespace manutencao {

// Both functions use this name, so an archive whose entry has any other name is rejected by
// extrairBackup as not being a backup of this program.
const char* const ENTRADA_BACKUP_COMPACTADO = "vorn_controle_financeiro_backup.fbk";

namespace {

// These deleters free the libarchive handle on every early return, so no path leaks a handle or
// leaves its file open.
struct FecharLeitura {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct FecharEscrita {
    void operator()(archive* a) const { archive_write_free(a); }
};

// libarchive may have no message to give, so a fixed text stands in for it.
QString textoErro(archive* a) {
    const char* e = archive_error_string(a);
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("erro desconhecido");
}

}  // namespace

// At most 8 bytes are read. A file that cannot be opened is Outro, while an empty or shorter file
// falls through to Firebird. The two ZIP signatures cover an archive with entries and an empty
// one, and the RAR prefix matches both RAR4 and RAR5 headers.
TipoArquivoBackup tipoArquivoBackup(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return TipoArquivoBackup::Outro;
    const QByteArray inicio = f.read(8);
    if (inicio.startsWith("PK\x03\x04") || inicio.startsWith("PK\x05\x06"))
        return TipoArquivoBackup::Zip;
    if (inicio.startsWith("Rar!\x1a\x07")) return TipoArquivoBackup::Rar;
    // A gbak backup starts with its attribute record: any other content is for gbak to judge.
    return TipoArquivoBackup::Firebird;
}

// For example, destino "/b/x.zip" in process 4321 is first written as "/b/.x.zip.parcial-4321". An
// earlier file named x.zip is left untouched until the final rename.
bool compactarBackup(const QString& backupFbk, const QString& destino, QString* erro) {
    QFile origem(backupFbk);
    if (!origem.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("Não foi possível ler \"%1\" (%2).")
                    .arg(QDir::toNativeSeparators(backupFbk), origem.errorString());
        return false;
    }
    const QFileInfo fi(destino);
    // Named after this process, so that a later run can remove it if this one is killed.
    const QString parcial = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                            QStringLiteral(".parcial-%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<archive, FecharEscrita> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    archive_write_zip_set_compression_deflate(a.get());
    const QByteArray nomeParcial = QFile::encodeName(parcial);
    bool ok = archive_write_open_filename(a.get(), nomeParcial.constData()) == ARCHIVE_OK;
    if (ok) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, ENTRADA_BACKUP_COMPACTADO);
        // The entry's size is the source size read here, after the source was opened.
        archive_entry_set_size(e, origem.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_mtime(e, QFileInfo(backupFbk).lastModified().toSecsSinceEpoch(), 0);
        ok = archive_write_header(a.get(), e) == ARCHIVE_OK;
        archive_entry_free(e);
        QByteArray bloco;
        // The source is copied in 1 MiB blocks. The loop also stops as soon as libarchive accepts
        // fewer bytes than it was given.
        while (ok && !origem.atEnd()) {
            bloco = origem.read(1 << 20);
            // An empty block with an error set means a read failure rather than the end of the
            // file.
            if (bloco.isEmpty() && origem.error() != QFile::NoError) {
                *erro = QStringLiteral("Falha ao ler \"%1\" (%2).")
                            .arg(QDir::toNativeSeparators(backupFbk), origem.errorString());
                QFile::remove(parcial);
                return false;
            }
            ok = archive_write_data(a.get(), bloco.constData(), size_t(bloco.size())) ==
                 bloco.size();
        }
        // Only a successful close writes the rest of the ZIP, so a failed close also counts as a
        // failed archive.
        if (ok) ok = archive_write_close(a.get()) == ARCHIVE_OK;
    }
    if (!ok) {
        *erro = QStringLiteral("Não foi possível gravar o arquivo compactado \"%1\" (%2).")
                    .arg(QDir::toNativeSeparators(destino), textoErro(a.get()));
        // The disk-full note is added when libarchive reports ENOSPC or when the folder's disk is
        // found to be full.
        if (archive_errno(a.get()) == ENOSPC || plataforma::diskFull(fi.absolutePath()))
            *erro += QStringLiteral(" Não há espaço livre no disco.");
        // The handle is freed first so the partial file is closed before it is removed.
        a.reset();
        QFile::remove(parcial);
        return false;
    }
    a.reset();
    // The destination gets its name only after the complete archive exists.
    if (std::rename(nomeParcial.constData(),
                    QFile::encodeName(fi.absoluteFilePath()).constData()) != 0) {
        *erro = QStringLiteral("Não foi possível dar ao arquivo compactado o nome \"%1\".")
                    .arg(QDir::toNativeSeparators(destino));
        QFile::remove(parcial);
        return false;
    }
    return true;
}

// Accepts ZIP, RAR and RAR5, with any compression filter libarchive knows, and reads the file in
// 64 KiB blocks.
bool extrairBackup(const QString& arquivo, const QString& destinoFbk, QString* erro) {
    std::unique_ptr<archive, FecharLeitura> a(archive_read_new());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_filter_all(a.get());
    const QByteArray nome = QFile::encodeName(arquivo);
    if (archive_read_open_filename(a.get(), nome.constData(), 1 << 16) != ARCHIVE_OK) {
        *erro = QStringLiteral("O arquivo \"%1\" não é um arquivo compactado válido (%2).")
                    .arg(QDir::toNativeSeparators(arquivo), textoErro(a.get()));
        return false;
    }
    const QString procurado = QString::fromLatin1(ENTRADA_BACKUP_COMPACTADO);
    archive_entry* e = nullptr;
    int r;
    // An entry that comes with ARCHIVE_WARN is still examined as usable.
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char* caminho = archive_entry_pathname(e);
        QString nomeEntrada = caminho ? QString::fromUtf8(caminho) : QString();
        // Only the last path component counts, split on either kind of slash and compared without
        // case. So "pasta\\VORN_CONTROLE_FINANCEIRO_BACKUP.FBK" matches.
        nomeEntrada = nomeEntrada.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
        if (archive_entry_filetype(e) != AE_IFREG ||
            nomeEntrada.compare(procurado, Qt::CaseInsensitive) != 0) {
            archive_read_data_skip(a.get());
            continue;
        }
        // An encrypted entry fails at once instead of producing unreadable data.
        if (archive_entry_is_encrypted(e)) {
            *erro = QStringLiteral("O arquivo compactado está protegido por senha.");
            return false;
        }
        QFile saida(destinoFbk);
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *erro = QStringLiteral("Não foi possível gravar \"%1\" (%2).")
                        .arg(QDir::toNativeSeparators(destinoFbk), saida.errorString());
            return false;
        }
        QByteArray bloco(1 << 20, Qt::Uninitialized);
        for (;;) {
            // n is the number of bytes read, and 0 marks the end of the entry.
            const la_ssize_t n = archive_read_data(a.get(), bloco.data(), size_t(bloco.size()));
            if (n == 0) break;
            if (n < 0) {
                *erro = QStringLiteral("O arquivo compactado \"%1\" está danificado (%2).")
                            .arg(QDir::toNativeSeparators(arquivo), textoErro(a.get()));
                saida.close();
                // After destinoFbk has been opened, every failure removes it, so no truncated
                // backup is left behind.
                saida.remove();
                return false;
            }
            if (saida.write(bloco.constData(), n) != n) {
                *erro = QStringLiteral("Não foi possível gravar \"%1\" (%2).")
                            .arg(QDir::toNativeSeparators(destinoFbk), saida.errorString());
                if (plataforma::diskFull(QFileInfo(destinoFbk).absolutePath(), *erro))
                    *erro += QStringLiteral(" Não há espaço livre no disco.");
                saida.close();
                saida.remove();
                return false;
            }
        }
        // Flushing brings out write errors still held in QFile's buffer before success is
        // reported.
        if (!saida.flush()) {
            *erro = QStringLiteral("Não foi possível gravar \"%1\" (%2).")
                        .arg(QDir::toNativeSeparators(destinoFbk), saida.errorString());
            if (plataforma::diskFull(QFileInfo(destinoFbk).absolutePath(), *erro))
                *erro += QStringLiteral(" Não há espaço livre no disco.");
            saida.close();
            saida.remove();
            return false;
        }
        return true;
    }
    // The loop ended without a match: anything other than end of archive is a read error, while a
    // clean end means the entry is missing.
    if (r != ARCHIVE_EOF) {
        *erro = QStringLiteral("O arquivo compactado \"%1\" está danificado (%2).")
                    .arg(QDir::toNativeSeparators(arquivo), textoErro(a.get()));
        return false;
    }
    *erro = QStringLiteral(
                "O arquivo compactado \"%1\" não contém o arquivo \"%2\": não é um "
                "backup deste programa.")
                .arg(QDir::toNativeSeparators(arquivo), procurado);
    return false;
}

}  // namespace manutencao
