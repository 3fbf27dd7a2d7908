#include "academic/binders/binder.h"
#include "academic/creation/inotecreationhost.h"
#include "academic/creation/notecreationcontroller.h"
#include "support/fixturefiles.h"
#include "window/viewapi/ifiletab.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// A tab page that reports its first modification like the note and test views do.
class FakePage : public QWidget, public IFileTab
{
    Q_OBJECT

public:
    explicit FakePage(const QString &path)
        : m_path(path)
    {}
    QString filePath() const override { return m_path; }
    QString title() const override { return QFileInfo(m_path).fileName(); }

signals:
    void modifiedChanged(bool modified);

private:
    QString m_path;
};

class Host : public QMainWindow, public INoteCreationHost
{
public:
    explicit Host(const QString &root)
        : root(root)
        , target(root)
    {
        tabs = new QTabWidget(this);
        setCentralWidget(tabs);
    }

    QMainWindow *creationWindow() override { return this; }
    QString workspaceRoot() const override { return root; }
    QString targetFolder() const override { return target; }
    void openInTab(const QString &path, int mode) override
    {
        opened << path;
        for (int i = 0; i < tabs->count(); ++i) {
            if (static_cast<FakePage *>(tabs->widget(i))->filePath() == path) {
                tabs->setCurrentIndex(i);
                return;
            }
        }
        tabs->addTab(new FakePage(path), QFileInfo(path).fileName());
        Q_UNUSED(mode);
    }
    void showExplorerHome() override {}
    void selectInTree(const QString &path) override { selected << path; }
    void renameSelectedInline() override { ++renames; }
    void refreshGitStatus() override { ++gitRefreshes; }
    void showStatus(const QString &text, int) override { statuses << text; }
    QList<QWidget *> mainTabPages() const override
    {
        QList<QWidget *> pages;
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i);
        return pages;
    }
    QWidget *codeEditorOf(QWidget *) const override { return nullptr; }
    InlineRenameHandler inlineRenameHandler() const override { return handler; }
    void setFocusEditorAfterRename(bool on) override { focusAfterRename = on; }
    QHash<QString, QByteArray> &bornFiles() override { return born; }
    QHash<QString, BornTemplate> &bornFromTemplate() override { return fromTemplate; }
    NoteCreationController *noteCreation() override
    {
        if (!controller)
            controller = new NoteCreationController(this);
        return controller;
    }

    FakePage *page(const QString &path) const
    {
        for (QWidget *w : mainTabPages()) {
            if (static_cast<FakePage *>(w)->filePath() == path)
                return static_cast<FakePage *>(w);
        }
        return nullptr;
    }
    // What the window does when a tab of an untouched new file closes.
    void closeTab(const QString &path)
    {
        FakePage *p = page(path);
        tabs->removeTab(tabs->indexOf(p));
        delete p;
        QByteArray bytes;
        if (born.contains(path)) {
            bytes = born.take(path);
            noteCreation()->discardBornFile(path, bytes);
        }
    }
    QList<QPushButton *> undoButtons() const
    {
        return statusBar()->findChildren<QPushButton *>(QStringLiteral("bornUndoBtn"));
    }

    QString root;
    QString target;
    QTabWidget *tabs = nullptr;
    QStringList opened;
    QStringList selected;
    QStringList statuses;
    int renames = 0;
    int gitRefreshes = 0;
    bool focusAfterRename = false;
    InlineRenameHandler handler;
    QHash<QString, QByteArray> born;
    QHash<QString, BornTemplate> fromTemplate;
    NoteCreationController *controller = nullptr;
};

class TestNoteCreationController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void init() { binder::invalidateCaches(); }

    void numberedFiles()
    {
        QTemporaryDir root;
        Host host(root.path());
        NoteCreationController *c = host.noteCreation();
        c->newFile();
        const QString first = root.path() + "/Novo 01.txt";
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(host.opened.last(), first);
        QCOMPARE(host.renames, 1);
        QVERIFY(host.focusAfterRename);
        QVERIFY(host.born.contains(first));
        c->newFile();
        QVERIFY(QFileInfo::exists(root.path() + "/Novo 02.txt"));
        QVERIFY(QFile::remove(first));
        c->newFile();
        QCOMPARE(host.opened.last(), first);
        c->newCodeFile("py");
        QCOMPARE(host.opened.last(), root.path() + "/Novo 01.py");
        c->newCodeFile("../fora");
        QCOMPARE(host.statuses.last(), QStringLiteral("Extensão inválida: ../fora"));

        QCOMPARE(c->createNewEntry("Novo", QString(), "conteúdo", false), root.path() + "/Novo 01");
        QCOMPARE(fixture::read(root.path() + "/Novo 01"), QByteArray("conteúdo"));
        QCOMPARE(c->createNewEntry("Tabela", "zud", {}, true), root.path() + "/Tabela 01.zud");
        QVERIFY(QFileInfo(root.path() + "/Tabela 01.zud").isDir());
        QCOMPARE(NoteCreationController::numberedName("Nota", 100, ".md"),
                 QStringLiteral("Nota 100.md"));
        QCOMPARE(NoteCreationController::numberedName("Nota", 7, ".md"),
                 QStringLiteral("Nota 07.md"));

        host.target = root.path() + "/não existe";
        QVERIFY(c->createNewEntry("Novo", "txt", {}, false).isEmpty());
        QVERIFY(host.statuses.last().startsWith("Falha ao criar arquivo: "));
    }

    void titledNotes()
    {
        QTemporaryDir root;
        Host host(root.path());
        NoteCreationController *c = host.noteCreation();
        QCOMPARE(c->createNoteWithTitle("  a/b: c  "), root.path() + "/a-b- c.md");
        QCOMPARE(fixture::readText(root.path(), "a-b- c.md"), QStringLiteral("# a/b: c\n\n"));
        QCOMPARE(host.selected.last(), root.path() + "/a-b- c.md");
        QCOMPARE(c->createNoteWithTitle("a/b: c"), root.path() + "/a-b- c 2.md");
        QCOMPARE(fixture::readText(root.path(), "a-b- c 2.md"), QStringLiteral("# a/b: c\n\n"));
        QVERIFY(c->createNoteWithTitle("   ").isEmpty());
    }

    void notesFromTemplates()
    {
        QTemporaryDir root;
        Host host(root.path());
        NoteCreationController *c = host.noteCreation();
        QVERIFY(fixture::write(root.path(), "Capítulo 01.md", "x"));
        const QString path
            = c->createNoteFromTemplate("Capítulo", "Capítulo", "# {{titulo}}\n", false);
        QCOMPARE(path, root.path() + "/Capítulo 02.md");
        QCOMPARE(fixture::readText(root.path(), "Capítulo 02.md"),
                 QStringLiteral("# Capítulo 02\n"));
        QCOMPARE(host.fromTemplate.value(path).templateName, QStringLiteral("Capítulo"));

        const QString named = c->createNoteFromTemplate("Reunião/1", "Ata", "# {{titulo}}", true);
        QCOMPARE(named, root.path() + "/Reunião-1.md");
        QCOMPARE(fixture::readText(root.path(), "Reunião-1.md"), QStringLiteral("# Reunião-1"));

        const QString empty = c->createNoteFromTemplate("Nota", QString(), QString(), false);
        QCOMPARE(fixture::read(empty), QByteArray());
        QVERIFY(!host.fromTemplate.contains(empty));
    }

    void unwritableTemplateIsReported()
    {
        QTemporaryDir root;
        Host host(root.path());
        // The empty note can be made, its text cannot: the file is named in the status bar.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tiny = old;
        tiny.rlim_cur = 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const QString path = host.noteCreation()->createNoteFromTemplate(
            "Ata", "Ata", "# {{titulo}} com um texto longo\n", false);
        setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(path, root.path() + "/Ata 01.md");
        QVERIFY(host.statuses.last().startsWith("Não foi possível escrever o modelo em " + path));
        QCOMPARE(fixture::read(path), QByteArray());
        QVERIFY(host.fromTemplate.isEmpty());
    }

    void newNoteInBinder()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QVERIFY(fixture::write(
            r, "Modelos/Capítulo de TCC.md", "---\ndescription: d\n---\n# {{titulo}}\n"));
        QVERIFY(fixture::write(
            r, "Tese/index.md", "---\nchapters: [01 Intro.md]\ntemplate: Capítulo de TCC\n---\n"));
        Host host(r);
        host.target = r + "/Tese";
        host.noteCreation()->newNote();
        QCOMPARE(host.opened.last(), r + "/Tese/Nota 01.md");
        QCOMPARE(fixture::readText(r, "Tese/Nota 01.md"), QStringLiteral("# Nota 01\n"));
        QCOMPARE(binder::chapters(r + "/Tese"), (QStringList{"01 Intro.md", "Nota 01.md"}));

        // An ordinary folder gets no index note.
        host.target = r;
        host.noteCreation()->newNote();
        QVERIFY(QFileInfo::exists(r + "/Nota 01.md"));
        QVERIFY(!QFileInfo::exists(r + "/index.md"));
    }

    void newNoteWithUnresolvedTemplate()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QVERIFY(fixture::write(r, "Modelos/A/Aula.md", "a"));
        QVERIFY(fixture::write(r, "Modelos/B/Aula.md", "b"));
        QVERIFY(fixture::write(r, "Curso/index.md", "---\nmodelo: Aula\n---\n"));
        Host host(r);
        host.target = r + "/Curso";
        host.noteCreation()->newNote();
        QCOMPARE(host.statuses.last(),
                 QStringLiteral("Há mais de um modelo chamado \"Aula\" (A/Aula, B/Aula) — a nota "
                                "nasceu em branco."));
        QCOMPARE(fixture::read(r + "/Curso/Nota 01.md"), QByteArray());
        QVERIFY(fixture::write(r, "Curso/index.md", "---\nmodelo: Sumido\n---\n"));
        host.noteCreation()->newNote();
        QCOMPARE(
            host.statuses.last(),
            QStringLiteral("O modelo \"Sumido\" desta pasta não foi encontrado — a nota nasceu "
                           "em branco."));
        QVERIFY(QFileInfo::exists(r + "/Curso/Nota 02.md"));
    }

    void templateFolderIsNotTheTarget()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("Modelos/Sub");
        Host host(root.path());
        host.target = root.path() + "/Modelos";
        QCOMPARE(host.noteCreation()->templateNoteFolder(), root.path());
        host.target = root.path() + "/modelos/Sub";
        QCOMPARE(host.noteCreation()->templateNoteFolder(), root.path());
        host.target = root.path() + "/Outra";
        QCOMPARE(host.noteCreation()->templateNoteFolder(), root.path() + "/Outra");
    }

    void discardAndUndo()
    {
        QTemporaryDir root;
        Host host(root.path());
        NoteCreationController *c = host.noteCreation();
        c->newFile();
        const QString first = host.opened.last();
        host.closeTab(first);
        QVERIFY(!QFileInfo::exists(first));
        QCOMPARE(host.undoButtons().size(), 1);
        QCOMPARE(host.undoButtons().first()->text(),
                 QStringLiteral("Arquivo novo descartado — Desfazer"));
        QCOMPARE(host.gitRefreshes, 1);

        c->newFile();
        const QString second = host.opened.last();
        QCOMPARE(second, first); // the name is free again
        host.closeTab(second);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(host.undoButtons().size(), 1);

        // A newer file of the same name is never overwritten by the undo.
        QVERIFY(fixture::write(second, "mais novo"));
        host.undoButtons().first()->click();
        QCOMPARE(fixture::read(second), QByteArray("mais novo"));
        QCOMPARE(host.statuses.last(), QStringLiteral("Não foi possível restaurar %1").arg(second));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(host.undoButtons().isEmpty());
    }

    void undoRestoresAnUntouchedFile()
    {
        QTemporaryDir root;
        Host host(root.path());
        NoteCreationController *c = host.noteCreation();
        c->createNewEntry("Teste", "sql", "select 1;\n", false);
        const QString path = root.path() + "/Teste 01.sql";
        QStringList hooked;
        NoteCreationController::setScriptDiscardedHook(
            [&hooked](const QString &p) { hooked << p; });
        c->openAndRenameInline(path);
        host.closeTab(path);
        NoteCreationController::setScriptDiscardedHook({});
        QCOMPARE(hooked, QStringList{path});
        QVERIFY(!QFileInfo::exists(path));
        host.undoButtons().first()->click();
        QCOMPARE(fixture::read(path), QByteArray("select 1;\n"));
        QCOMPARE(host.opened.last(), path);
        QVERIFY(host.born.contains(path));
        // Still untouched: closing again lets it go again.
        host.closeTab(path);
        QVERIFY(!QFileInfo::exists(path));
    }

    void modificationEndsUntouchedState()
    {
        QTemporaryDir root;
        Host host(root.path());
        NoteCreationController *c = host.noteCreation();
        c->newFile();
        const QString path = host.opened.last();
        emit host.page(path)->modifiedChanged(true);
        emit host.page(path)->modifiedChanged(false);
        QVERIFY(!host.born.contains(path));
        host.closeTab(path);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(host.undoButtons().isEmpty());
    }

    void changedBytesAreKept()
    {
        QTemporaryDir root;
        Host host(root.path());
        host.noteCreation()->newFile();
        const QString path = host.opened.last();
        QVERIFY(fixture::write(path, "escrito por outro programa"));
        host.closeTab(path);
        QCOMPARE(fixture::read(path), QByteArray("escrito por outro programa"));
        QVERIFY(host.undoButtons().isEmpty());
    }

    void sidePanelRename()
    {
        QTemporaryDir root;
        Host host(root.path());
        std::function<void(const QString &)> finish;
        QString asked;
        host.handler = [&](const QString &path, std::function<void(const QString &)> done) {
            asked = path;
            finish = done;
            return true;
        };
        host.noteCreation()->newFile();
        const QString path = root.path() + "/Novo 01.txt";
        QCOMPARE(asked, path);
        QCOMPARE(host.renames, 0);
        QVERIFY(!host.focusAfterRename);
        QVERIFY(host.born.contains(path));
        finish(path);
        QTRY_COMPARE(host.opened.size(), 1);
        QVERIFY(host.born.contains(path));
        QVERIFY(host.page(path));

        // A panel that reports the file gone ends its tracking.
        host.noteCreation()->newFile();
        const QString second = root.path() + "/Novo 02.txt";
        QFile::remove(second);
        finish(QString());
        QTRY_VERIFY(!host.born.contains(second));
    }
};

QTEST_MAIN(TestNoteCreationController)
#include "tst_notecreationcontroller.moc"
