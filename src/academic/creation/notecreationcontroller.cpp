#include "academic/creation/notecreationcontroller.h"

#include "academic/binders/binder.h"
#include "academic/creation/inotecreationhost.h"
#include "academic/templates/notetemplate.h"
#include "academic/templates/templateplaceholders.h"
#include "app/files/fileio.h"
#include "app/files/pathutil.h"
#include "app/text/textcodec.h"
#include "platform/regularfile.h"
#include "window/viewapi/ifiletab.h"
#include "workspace/search/specialfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int kStatusMs = 4000;
constexpr int kUndoMs = 15000;
constexpr int kMaxCounter = 10000;
constexpr int kMaxTitleCounter = 1000;
// New files are small; anything larger is not kept in memory for an undo.
constexpr qint64 kMaxTrackedBytes = 64 * 1024 * 1024;
const char kUndoButtonName[] = "bornUndoBtn";

QString pathKey(const QString &path)
{
    return pathutil::cleanAbsolute(path);
}

QMutex &hookLock()
{
    static QMutex lock;
    return lock;
}

std::function<void(const QString &)> &scriptDiscardedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Calls back once when the watched page first reports a modification; dies with the page.
class FirstModificationWatch : public QObject
{
    Q_OBJECT

public:
    FirstModificationWatch(QObject *source, std::function<void()> onModified)
        : QObject(source)
        , m_onModified(std::move(onModified))
    {}

public slots:
    void modifiedChanged(bool modified)
    {
        if (modified && m_onModified)
            m_onModified();
    }

private:
    std::function<void()> m_onModified;
};

bool watchSignal(QObject *source, const char *signature, std::function<void()> onModified)
{
    if (!source || source->metaObject()->indexOfSignal(signature) < 0)
        return false;
    auto *watch = new FirstModificationWatch(source, std::move(onModified));
    const QByteArray signal = QByteArray("2") + signature;
    return QObject::connect(source, signal.constData(), watch, SLOT(modifiedChanged(bool)));
}

bool sameBytesOnDisk(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QByteArray current;
    return regularfile::read(path, bytes.size() + 1, &current) && current == bytes;
}

} // namespace

NoteCreationController::NoteCreationController(INoteCreationHost *host)
    : QObject(host->creationWindow())
    , m_host(host)
{
    setObjectName(QStringLiteral("noteCreationController"));
}

void NoteCreationController::setScriptDiscardedHook(std::function<void(const QString &)> hook)
{
    QMutexLocker locker(&hookLock());
    scriptDiscardedHook() = std::move(hook);
}

QString NoteCreationController::cleanTitle(const QString &title)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([\\/:*?"<>|])"));
    QString cleaned = title.trimmed();
    cleaned.replace(forbidden, QStringLiteral("-"));
    return cleaned;
}

QString
NoteCreationController::numberedName(const QString &base, int counter, const QString &extension)
{
    return QStringLiteral("%1 %2%3").arg(
        base, QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0')), extension);
}

// ---- the creation primitives

QString NoteCreationController::createNewEntry(const QString &baseName,
                                               const QString &suffix,
                                               const QByteArray &content,
                                               bool asFolder,
                                               const QString &folder)
{
    const QString where = folder.isEmpty() ? m_host->targetFolder() : folder;
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QDir dir(where);
    QString name;
    for (int counter = 1; counter < kMaxCounter; ++counter) {
        name = numberedName(baseName, counter, extension);
        const QFileInfo candidate(dir.filePath(name));
        if (!candidate.exists() && !candidate.isSymLink())
            break;
    }
    const QString path = where.isEmpty() ? name : dir.filePath(name);
    if (where.isEmpty()) {
        m_host->showStatus(tr("Falha ao criar arquivo: %1").arg(path), kStatusMs);
        return {};
    }
    if (asFolder) {
        if (QFileInfo::exists(path) || !QDir().mkpath(path)) {
            m_host->showStatus(tr("Falha ao criar: %1").arg(path), kStatusMs);
            return {};
        }
        return path;
    }
    QFile file(path);
    // NewOnly: an existing file is never replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_host->showStatus(tr("Falha ao criar arquivo: %1").arg(path), kStatusMs);
        return {};
    }
    if (!content.isEmpty() && file.write(content) != content.size()) {
        file.close();
        file.remove();
        m_host->showStatus(tr("Falha ao criar arquivo: %1").arg(path), kStatusMs);
        return {};
    }
    file.close();
    return path;
}

QString NoteCreationController::createTitledFile(const QString &folder, const QString &cleanedTitle)
{
    const QDir dir(folder);
    QString path = dir.filePath(cleanedTitle + QStringLiteral(".md"));
    for (int counter = 2; QFileInfo::exists(path) && counter < kMaxTitleCounter; ++counter)
        path = dir.filePath(QStringLiteral("%1 %2.md").arg(cleanedTitle).arg(counter));
    QFile file(path);
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_host->showStatus(tr("Falha ao criar arquivo: %1").arg(path), kStatusMs);
        return {};
    }
    file.close();
    return path;
}

QString NoteCreationController::createNoteWithTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString path = createTitledFile(m_host->targetFolder(), cleanTitle(trimmed));
    if (path.isEmpty())
        return {};
    const QByteArray heading = (QStringLiteral("# ") + trimmed + QStringLiteral("\n\n")).toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(heading) != heading.size()) {
        m_host->showStatus(tr("Não foi possível escrever o título em %1").arg(path), kStatusMs);
    }
    file.close();
    m_host->openInTab(path, 0);
    m_host->showExplorerHome();
    m_host->selectInTree(path);
    return path;
}

QString NoteCreationController::createNoteFromTemplate(const QString &titleOrName,
                                                       const QString &templateName,
                                                       const QString &templateText,
                                                       bool named,
                                                       const QString &folder)
{
    QString path;
    if (named && !cleanTitle(titleOrName).isEmpty()) {
        const QString where = folder.isEmpty() ? m_host->targetFolder() : folder;
        path = createTitledFile(where, cleanTitle(titleOrName));
    } else {
        const QString base = named ? tr("Nota") : titleOrName;
        path = createNewEntry(base, QStringLiteral("md"), QByteArray(), false, folder);
    }
    if (path.isEmpty() || templateText.isEmpty())
        return path;

    const QDateTime when = QDateTime::currentDateTime();
    const QString text
        = notetemplate::render(templateText, QFileInfo(path).completeBaseName(), when);
    QString why;
    // The note was made empty a moment ago; it gets the whole text or keeps being empty, and
    // the user is told which file did not get its template.
    if (!fileio::saveAtomically(path, text.toUtf8(), &why)) {
        m_host->showStatus(tr("Não foi possível escrever o modelo em %1: %2").arg(path, why),
                           kStatusMs);
        return path;
    }
    m_host->bornFromTemplate().insert(pathKey(path), BornTemplate{templateName, when});
    return path;
}

QString NoteCreationController::templateNoteFolder() const
{
    const QString folder = m_host->targetFolder();
    const QString root = m_host->workspaceRoot();
    if (folder.isEmpty() || root.isEmpty())
        return folder;
    const vaultwalk::SpecialFolders special(root);
    if (special.isFolder(folder) || special.isTemplate(folder))
        return root;
    return folder;
}

// ---- the plain creation commands

void NoteCreationController::newFile()
{
    openAndRenameInline(createNewEntry(tr("Novo"), QStringLiteral("txt"), QByteArray(), false));
}

void NoteCreationController::newCodeFile(const QString &suffix)
{
    QString clean = suffix.trimmed();
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    // Only a plain extension: anything with a separator would leave the target folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+-]{1,16}$"));
    if (!plain.match(clean).hasMatch()) {
        m_host->showStatus(tr("Extensão inválida: %1").arg(suffix), kStatusMs);
        return;
    }
    openAndRenameInline(createNewEntry(tr("Novo"), clean, QByteArray(), false));
}

void NoteCreationController::newNote()
{
    const QString folder = m_host->targetFolder();
    const QString templateName = binder::templateName(folder);
    QString templateText;
    if (!templateName.isEmpty()) {
        QStringList candidates;
        const QString templatePath
            = notetemplate::resolvePath(m_host->workspaceRoot(), templateName, &candidates);
        if (!templatePath.isEmpty()) {
            templateText = textcodec::readUtf8File(templatePath);
        } else if (!candidates.isEmpty()) {
            m_host->showStatus(tr("Há mais de um modelo chamado \"%1\" (%2) — a nota nasceu em "
                                  "branco.")
                                   .arg(templateName, candidates.join(QStringLiteral(", "))),
                               kStatusMs);
        } else {
            m_host->showStatus(tr("O modelo \"%1\" desta pasta não foi encontrado — a nota "
                                  "nasceu em branco.")
                                   .arg(templateName),
                               kStatusMs);
        }
    }
    const QString path = createNoteFromTemplate(tr("Nota"), templateName, templateText, false);
    if (!path.isEmpty())
        binder::declareChapter(folder, QFileInfo(path).fileName(), nullptr);
    openAndRenameInline(path);
}

// ---- right after creation

void NoteCreationController::startTreeRename(const QString &path)
{
    m_host->showExplorerHome();
    m_host->selectInTree(path);
    m_host->renameSelectedInline();
}

void NoteCreationController::openAndRenameInline(const QString &path)
{
    if (path.isEmpty())
        return;
    if (const INoteCreationHost::InlineRenameHandler handler = m_host->inlineRenameHandler()) {
        const QString key = pathKey(path);
        QByteArray bytes;
        if (regularfile::read(path, kMaxTrackedBytes, &bytes))
            m_host->bornFiles().insert(key, bytes);
        INoteCreationHost *host = m_host;
        const QPointer<QMainWindow> window(m_host->creationWindow());
        auto done = [host, window, key](const QString &finalPath) {
            if (!window)
                return;
            QTimer::singleShot(0, window, [host, window, key, finalPath] {
                if (!window)
                    return;
                if (finalPath.isEmpty() || !QFileInfo::exists(finalPath)) {
                    host->bornFiles().remove(key);
                    return;
                }
                host->openInTab(finalPath, 0);
                if (host->bornFiles().contains(key) && pathKey(finalPath) == key)
                    host->noteCreation()->trackBornFile(finalPath);
            });
        };
        if (handler(path, done))
            return;
        m_host->bornFiles().remove(key);
    }
    m_host->openInTab(path, 0);
    trackBornFile(path);
    m_host->setFocusEditorAfterRename(true);
    startTreeRename(path);
}

void NoteCreationController::revealAndRename(const QString &path)
{
    if (!path.isEmpty())
        startTreeRename(path);
}

void NoteCreationController::trackBornFile(const QString &path)
{
    QByteArray bytes;
    if (!regularfile::read(path, kMaxTrackedBytes, &bytes))
        return;
    const QString key = pathKey(path);
    m_host->bornFiles().insert(key, bytes);
    for (QWidget *page : m_host->mainTabPages()) {
        IFileTab *tab = dynamic_cast<IFileTab *>(page);
        if (!tab || pathKey(tab->filePath()) != key)
            continue;
        const QPointer<QWidget> guarded(page);
        NoteCreationController *self = this;
        const QPointer<NoteCreationController> alive(self);
        auto forget = [alive, guarded] {
            if (alive)
                alive->forgetBornFile(guarded.data());
        };
        // The first modification ends the untouched state: a code editor tells it by its
        // own signal, the other views by their modifiedChanged.
        if (!watchSignal(m_host->codeEditorOf(page), "modificationChanged(bool)", forget)
            && !watchSignal(page, "modifiedChanged(bool)", forget))
            m_host->bornFiles().remove(key);
        return;
    }
    m_host->bornFiles().remove(key);
}

void NoteCreationController::forgetBornFile(QWidget *page)
{
    if (const IFileTab *tab = dynamic_cast<IFileTab *>(page))
        m_host->bornFiles().remove(pathKey(tab->filePath()));
}

void NoteCreationController::discardBornFile(const QString &path, const QByteArray &bytes)
{
    // Only a file that still holds exactly what it was created with goes; anything else is
    // the user's work, whatever the tables say.
    if (path.isEmpty() || !sameBytesOnDisk(path, bytes) || !QFile::moveToTrash(path))
        return;
    m_host->refreshGitStatus();
    if (QFileInfo(path).suffix().compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0) {
        std::function<void(const QString &)> hook;
        {
            QMutexLocker locker(&hookLock());
            hook = scriptDiscardedHook();
        }
        if (hook)
            hook(path);
    }
    showUndoButton(path, bytes);
}

void NoteCreationController::showUndoButton(const QString &path, const QByteArray &bytes)
{
    QMainWindow *window = m_host->creationWindow();
    QStatusBar *bar = window->statusBar();
    for (QPushButton *old : bar->findChildren<QPushButton *>(QLatin1String(kUndoButtonName))) {
        bar->removeWidget(old);
        old->deleteLater();
    }
    auto *button = new QPushButton(tr("Arquivo novo descartado — Desfazer"), window);
    button->setObjectName(QLatin1String(kUndoButtonName));
    button->setFlat(true);
    bar->addWidget(button, 0);
    button->show();
    INoteCreationHost *host = m_host;
    const QPointer<QPushButton> guarded(button);
    auto dismiss = [guarded] {
        if (!guarded)
            return;
        if (auto *owner = qobject_cast<QMainWindow *>(guarded->parentWidget()))
            owner->statusBar()->removeWidget(guarded);
        guarded->deleteLater();
    };
    connect(button, &QPushButton::clicked, window, [host, path, bytes, dismiss] {
        QFile file(path);
        // Only into a free place: a file made there since is never overwritten.
        const bool opened = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        const bool restored = opened && file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (restored) {
            host->refreshGitStatus();
            host->openInTab(path, 0);
            host->noteCreation()->trackBornFile(path);
        } else {
            if (opened)
                file.remove();
            host->showStatus(tr("Não foi possível restaurar %1").arg(path), kStatusMs);
        }
        dismiss();
    });
    QTimer::singleShot(kUndoMs, button, dismiss);
}

#include "notecreationcontroller.moc"
