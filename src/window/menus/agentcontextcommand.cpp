#include "window/menus/agentcontextcommand.h"

#include "ai/agents/agentsmd.h"
#include "app/files/fileio.h"
#include "app/runtime/askaction.h"
#include "platform/regularfile.h"
#include "window/viewapi/iapphost.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

QString title()
{
    return AgentContextCommand::tr("Gerar arquivo de contexto do espaço");
}

// The first bytes of the first README of the folder that can be read; a cut inside a
// character decodes as a replacement character.
QString readmeExcerpt(const QString &folder)
{
    for (const char *name : {"README.md", "README.html"}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (!QFileInfo::exists(path))
            continue;
        // Never open a pipe or a device; of a larger README only the head is wanted.
        if (!regularfile::check(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.read(AgentContextCommand::kReadmeBytes);
        return QString::fromUtf8(bytes);
    }
    return QString();
}

} // namespace

AgentContextCommand::AgentContextCommand(QMainWindow *window, IAppHost *host)
    : QObject(window)
    , m_window(window)
    , m_host(host)
{
    askName = [this](QString *name) {
        bool ok = false;
        const QString answer = QInputDialog::getText(m_window,
                                                     title(),
                                                     tr("Nome do arquivo:"),
                                                     QLineEdit::Normal,
                                                     QLatin1String(agentsmd::defaultFileName),
                                                     &ok);
        if (ok)
            *name = answer;
        return ok;
    };
    confirmOverwrite = [this](const QString &name) {
        return askaction::ask(m_window,
                              title(),
                              tr("\"%1\" já existe nesta pasta. Sobrescrever?").arg(name),
                              tr("Sobrescrever"),
                              askaction::Destructive,
                              QMessageBox::Question)
               == QMessageBox::Yes;
    };
    offerSkeleton = [this](const QString &error) {
        QMessageBox box(QMessageBox::Warning,
                        title(),
                        tr("Falha ao gerar via IA: %1").arg(error),
                        QMessageBox::NoButton,
                        m_window);
        box.setInformativeText(tr("Usar o esqueleto padrão em vez disso?"));
        QPushButton *skeleton = box.addButton(tr("Usar esqueleto"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == skeleton;
    };
}

void AgentContextCommand::run()
{
    const QString root = m_host ? m_host->workspaceRoot() : QString();
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        showStatus(tr("Abra um espaço para gerar o arquivo de contexto."), kStatusMs);
        return;
    }
    QString name;
    if (!askName || !askName(&name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        name = QLatin1String(agentsmd::defaultFileName);
    const QString path = QDir::cleanPath(QDir(root).filePath(name));
    if (QFileInfo::exists(path) && !(confirmOverwrite && confirmOverwrite(name)))
        return;
    generateTo(path);
}

void AgentContextCommand::generateTo(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString projectName = QFileInfo(folder).fileName();
    const QString assistant = chooseAssistant ? chooseAssistant() : QString();
    if (assistant.isEmpty() || !runAssistant) {
        write(path, agentsmd::skeleton(projectName));
        return;
    }
    const QString prompt = agentsmd::draftPrompt(
        agentsmd::shallowTree(folder, kMaxTreeLines), readmeExcerpt(folder), projectName);
    showStatus(tr("Gerando arquivo de contexto…"), 0);
    if (m_window)
        m_window->setCursor(Qt::WaitCursor);
    QPointer<AgentContextCommand> self(this);
    runAssistant(
        assistant, prompt, folder, [self, path, projectName](bool ok, const QString &text) {
            // The window (and this command with it) may be gone by now.
            if (self)
                self->answered(path, projectName, ok, text);
        });
}

void AgentContextCommand::answered(const QString &path,
                                   const QString &projectName,
                                   bool ok,
                                   const QString &text)
{
    if (!m_window)
        return;
    m_window->unsetCursor();
    if (m_window->statusBar())
        m_window->statusBar()->clearMessage();
    if (ok && !text.trimmed().isEmpty()) {
        write(path, text);
        return;
    }
    if (offerSkeleton && offerSkeleton(ok ? QString() : text))
        write(path, agentsmd::skeleton(projectName));
}

void AgentContextCommand::write(const QString &path, const QString &text)
{
    if (!m_window)
        return;
    QString error;
    if (!fileio::saveAtomically(path, text.toUtf8(), &error)) {
        showStatus(
            tr("Não foi possível gravar \"%1\": %2").arg(QDir::toNativeSeparators(path), error),
            kStatusMs);
        return;
    }
    if (m_host)
        m_host->openInTab(path, false);
}

void AgentContextCommand::showStatus(const QString &text, int timeoutMs)
{
    if (m_window && m_window->statusBar())
        m_window->statusBar()->showMessage(text, timeoutMs);
}
