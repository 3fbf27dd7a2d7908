#include "git/ui/gituicontroller.h"

#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

GitUiController::GitUiController(const Hooks &hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(hooks)
{
    askTracked = [this](const QStringList &tracked, bool *untrack) {
        return askTrackedBox(tracked, untrack);
    };
    explainHandWritten = [this](const QStringList &entries) {
        return explainHandWrittenBox(entries);
    };
}

QString GitUiController::repositoryRoot() const
{
    return m_hooks.repositoryRoot ? m_hooks.repositoryRoot() : QString();
}

void GitUiController::ignoreFromTree(const QStringList &absolutePaths)
{
    const QString root = repositoryRoot();
    if (root.isEmpty())
        return;
    QStringList relative;
    for (const QString &path : absolutePaths) {
        const QString rel = gitnested::relativePath(root, path);
        if (!gitnested::isOutsideRequest(rel))
            relative << rel;
    }
    if (relative.isEmpty())
        return;
    QPointer<GitUiController> guarded(this);
    gitnested::trackedAsync(
        root, relative, this, [guarded, relative](bool ok, const QStringList &tracked) {
            if (guarded)
                guarded->finishIgnore(relative, ok ? tracked : QStringList());
        });
}

void GitUiController::finishIgnore(const QStringList &relative, const QStringList &tracked)
{
    bool untrack = false;
    if (!tracked.isEmpty() && !(askTracked && askTracked(tracked, &untrack)))
        return;
    const QString root = repositoryRoot();
    if (root.isEmpty() || !appendIgnoreRules(relative))
        return;
    QString message = tr("Acrescentado ao .gitignore: %1").arg(relative.join(QStringLiteral(", ")));
    if (untrack) {
        QStringList arguments{QStringLiteral("--literal-pathspecs"),
                              QStringLiteral("rm"),
                              QStringLiteral("--cached"),
                              QStringLiteral("-r"),
                              QStringLiteral("--ignore-unmatch"),
                              QStringLiteral("--")};
        arguments += tracked;
        QPointer<GitUiController> guarded(this);
        gitnested::runGitAsync(root, arguments, this, [guarded](bool, int, const QByteArray &) {
            if (guarded && guarded->m_hooks.refreshStatus)
                guarded->m_hooks.refreshStatus();
        });
        message += tr(" (parou de ser acompanhado)");
    } else if (!tracked.isEmpty()) {
        message += tr(" (continua acompanhado: o .gitignore não vale para ele)");
    }
    if (m_hooks.showStatus)
        m_hooks.showStatus(message, 4000);
    emit ignoreFinished();
}

bool GitUiController::appendIgnoreRules(const QStringList &relativePaths)
{
    const QString root = repositoryRoot();
    if (root.isEmpty() || relativePaths.isEmpty())
        return false;
    const bool ok = gitnested::appendToGitignore(root, relativePaths);
    if (m_hooks.refreshStatus)
        m_hooks.refreshStatus();
    return ok;
}

void GitUiController::unignoreFromTree(const QList<gitnested::IgnoreHit> &hits)
{
    const QString root = repositoryRoot();
    if (root.isEmpty() || hits.isEmpty())
        return;
    QStringList removed;
    QStringList handWritten;
    QString fileToOpen;
    int lineToOpen = 1;
    for (const gitnested::IgnoreHit &hit : hits) {
        const bool own = hit.source == QLatin1String(".gitignore")
                         && hit.pattern.toUtf8() == gitnested::ignoreLine(hit.path);
        bool changed = false;
        if (own && gitnested::removeFromGitignore(root, hit.path, &changed) && changed) {
            removed << hit.path;
            continue;
        }
        if (handWritten.isEmpty()) {
            fileToOpen
                = QDir::isAbsolutePath(hit.source) ? hit.source : QDir(root).filePath(hit.source);
            lineToOpen = hit.line < 2 ? 1 : hit.line;
        }
        handWritten << QStringLiteral("%1: %2:%3:%4")
                           .arg(hit.path, hit.source, QString::number(hit.line), hit.pattern);
    }
    if (m_hooks.refreshStatus)
        m_hooks.refreshStatus();
    if (!removed.isEmpty() && m_hooks.showStatus)
        m_hooks.showStatus(tr("Removido do .gitignore: %1").arg(removed.join(QStringLiteral(", "))),
                           4000);
    if (!handWritten.isEmpty() && explainHandWritten && explainHandWritten(handWritten)
        && !fileToOpen.isEmpty() && m_hooks.openFileAtLine)
        m_hooks.openFileAtLine(fileToOpen, lineToOpen);
}

bool GitUiController::askTrackedBox(const QStringList &tracked, bool *untrack)
{
    QMessageBox box(
        QMessageBox::Question,
        tr("Ignorar no Git"),
        tr("%n item(ns) já é(são) acompanhado(s) pelo Git.", nullptr, int(tracked.size())),
        QMessageBox::NoButton,
        m_hooks.dialogParent);
    box.setInformativeText(
        tr("O .gitignore não tem efeito em arquivo já acompanhado. Para ignorá-lo de verdade, ele "
           "precisa deixar de ser acompanhado; o arquivo continua no disco.\n\n%1")
            .arg(tracked.join(QLatin1Char('\n'))));
    auto *check = new QCheckBox(tr("Também parar de acompanhar no Git (o arquivo fica no disco)"));
    check->setChecked(true);
    box.setCheckBox(check);
    QPushButton *ignore = box.addButton(tr("Ignorar"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(ignore);
    box.exec();
    if (box.clickedButton() != ignore)
        return false;
    if (untrack)
        *untrack = check->isChecked();
    return true;
}

bool GitUiController::explainHandWrittenBox(const QStringList &entries)
{
    QMessageBox box(QMessageBox::Information,
                    tr("Deixar de ignorar no Git"),
                    tr("%n item(ns) está(ão) ignorado(s) por uma regra que não é a linha que o "
                       "Orvelle escreve.",
                       nullptr,
                       int(entries.size())),
                    QMessageBox::NoButton,
                    m_hooks.dialogParent);
    box.setInformativeText(tr("O Orvelle não reescreve regra que você escreveu à mão. Ajuste o "
                              "arquivo e a linha abaixo.\n\n%1")
                               .arg(entries.join(QLatin1Char('\n'))));
    QPushButton *open = box.addButton(tr("Abrir o arquivo na linha"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Close);
    box.exec();
    return box.clickedButton() == open;
}
