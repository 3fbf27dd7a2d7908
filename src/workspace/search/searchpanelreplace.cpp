#include "workspace/search/searchpanel.h"

#include "app/files/fileio.h"
#include "app/runtime/askaction.h"
#include "app/runtime/inflight.h"
#include "app/text/textcodec.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

// ---- Replace all: open tabs first, then the other files on a background job

bool SearchPanel::buildReplaceSpec(ReplaceSpec *spec)
{
    ReplaceSpec out;
    out.find = m_query->text();
    out.replacement = m_replaceField->text();
    if (out.find.isEmpty())
        return false;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!m_caseToggle->isChecked())
        options |= QRegularExpression::CaseInsensitiveOption;
    if (m_regexToggle->isChecked()) {
        const QString pattern
            = m_wordToggle->isChecked() ? QStringLiteral("\\b(?:%1)\\b").arg(out.find) : out.find;
        // ripgrep matches line by line, so ^ and $ of the listed matches are line anchors.
        out.regex = QRegularExpression(pattern, options | QRegularExpression::MultilineOption);
        if (!out.regex.isValid()) {
            setStatus(tr("Regex inválida: %1").arg(out.regex.errorString()));
            return false;
        }
        if (out.regex.match(QString()).hasMatch()) {
            setStatus(tr("A regex também casa um texto vazio: a substituição entraria entre "
                         "cada caractere. Ajuste a expressão."));
            return false;
        }
    } else if (m_wordToggle->isChecked()) {
        out.regex = QRegularExpression(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(out.find)), options);
    }
    out.caseSensitivity = m_caseToggle->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (spec)
        *spec = out;
    return true;
}

QString SearchPanel::applyReplace(const ReplaceSpec &spec, const QString &text)
{
    QString result = text;
    if (spec.regex.pattern().isEmpty())
        return result.replace(spec.find, spec.replacement, spec.caseSensitivity);
    return result.replace(spec.regex, spec.replacement);
}

QList<QString> SearchPanel::replaceInOpenTabs(const ReplaceSpec &spec,
                                              const QList<QString> &files,
                                              ReplaceReport *report)
{
    QList<QString> disk;
    const Transform transform = [spec](const QString &text) {
        return applyReplace(spec, text);
    };
    for (const QString &file : files) {
        if (SearchLabel::forPath(file).kind != 0) {
            ++report->ownFormat;
            continue;
        }
        if (!m_bufferEdit) {
            disk.append(file);
            continue;
        }
        switch (m_bufferEdit(file, transform)) {
        case Edited:
            ++report->changed;
            ++report->inOpenTab;
            break;
        case Unchanged:
            break;
        case Refused:
            ++report->notChanged;
            break;
        case NotOpen:
        default:
            disk.append(file);
            break;
        }
    }
    return disk;
}

void SearchPanel::replaceOnDisk(const ReplaceSpec &spec,
                                const QList<QString> &files,
                                ReplaceReport *report)
{
    for (const QString &path : files) {
        if (QFileInfo(path).size() > kLargestRewrite) {
            ++report->tooLarge;
            continue;
        }
        // Never opened as a plain file: a path that became a FIFO would block the pass.
        QByteArray bytes;
        if (!regularfile::read(path, kLargestRewrite, &bytes)) {
            ++report->notChanged;
            continue;
        }
        QString before;
        TextFileFormat format;
        if (!textcodec::decodeVerbatim(bytes, &before, &format)) {
            ++report->binary;
            continue;
        }
        const QString after = applyReplace(spec, before);
        if (after == before)
            continue;
        // Text that does not encode back into the bytes it was read from (a sequence cut off
        // at the end, a byte the code page does not map) would change outside the matches.
        QByteArray same;
        if (!textcodec::encode(before, format, &same) || same != bytes) {
            ++report->notChanged;
            continue;
        }
        QByteArray out;
        if (!textcodec::encode(after, format, &out)
            || QString(textcodec::makeDecoder(format.encoding).decode(out)) != after) {
            ++report->notChanged;
            continue;
        }
        if (fileio::saveAtomically(path, out))
            ++report->changed;
        else
            ++report->notChanged;
    }
}

QString SearchPanel::replaceSummary(const ReplaceReport &report)
{
    QStringList parts;
    parts << tr("%n arquivo(s) alterado(s)", nullptr, report.changed);
    if (report.inOpenTab > 0)
        parts << tr("%n em aba aberta, ainda não salvo(s)", nullptr, report.inOpenTab);
    if (report.binary > 0)
        parts << tr("%n binário(s) pulado(s)", nullptr, report.binary);
    if (report.tooLarge > 0)
        parts << tr("%n grande(s) demais pulado(s) (acima de %1 MB)", nullptr, report.tooLarge)
                     .arg(32);
    if (report.ownFormat > 0)
        parts << tr(
            "%n em formato do Orvelle pulado(s) (edite na própria aba)", nullptr, report.ownFormat);
    if (report.notChanged > 0)
        parts << tr("%n não alterado(s) (sem permissão, aba ocupada ou caractere fora da "
                    "codificação)",
                    nullptr,
                    report.notChanged);
    return parts.join(QStringLiteral(" · "));
}

void SearchPanel::replaceAll()
{
    if (m_query->text().isEmpty())
        return;
    if (m_matchedFiles.isEmpty() || m_replaceRunning)
        return;
    if (m_searching) {
        setStatus(tr("Espere a busca terminar para substituir."));
        return;
    }
    const RipgrepSearch::Query now = currentQuery();
    if (!m_snapshotTaken || m_snapshot.pattern != now.pattern || m_snapshot.regex != now.regex
        || m_snapshot.caseSensitive != now.caseSensitive || m_snapshot.wholeWord != now.wholeWord) {
        setStatus(tr("A busca mudou desde a lista: tecle Enter para buscar de novo antes de "
                     "substituir."));
        return;
    }
    const int count = int(m_matchedFiles.size());
    const bool confirmed
        = confirmReplace
              ? confirmReplace(count)
              : askaction::ask(
                    this,
                    tr("Substituir em arquivos"),
                    tr("Substituir todas as ocorrências em %n arquivo(s)?", nullptr, count),
                    tr("Substituir"),
                    askaction::Destructive,
                    QMessageBox::Question)
                    == QMessageBox::Yes;
    if (!confirmed)
        return;
    ReplaceSpec spec;
    if (!buildReplaceSpec(&spec))
        return;
    ReplaceReport report;
    const QList<QString> disk = replaceInOpenTabs(spec, m_matchedFiles.values(), &report);

    m_replaceRunning = true;
    setStatus(tr("Substituindo…"));
    const QPointer<SearchPanel> guard(this);
    const bool started = inflight::start("SearchPanel::replaceAll", [guard, spec, disk, report] {
        ReplaceReport done = report;
        const bool ended = inflight::runLabelled("SearchPanel::replaceOnDisk",
                                                 [&] { replaceOnDisk(spec, disk, &done); });
        if (!ended)
            done.notChanged += int(disk.size());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done] {
                if (guard)
                    guard->finishReplace(done);
            },
            Qt::QueuedConnection);
    });
    if (!started) {
        m_replaceRunning = false;
        setStatus(tr("Não foi possível iniciar a substituição."));
    }
}

void SearchPanel::finishReplace(const ReplaceReport &report)
{
    m_replaceRunning = false;
    const QString summary = replaceSummary(report);
    runSearch();
    setStatus(summary);
    emit replaceFinished(report.changed);
}
