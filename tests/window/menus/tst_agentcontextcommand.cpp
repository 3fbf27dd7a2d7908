#include "window/menus/agentcontextcommand.h"
#include "window/viewapi/iapphost.h"

#include <QtTest>

#include <QMainWindow>
#include <QStatusBar>

namespace {

class Host : public QMainWindow, public IAppHost
{
public:
    QString root;
    QStringList opened;

    void openInTab(const QString &path, bool preview) override
    {
        QVERIFY(!preview);
        opened << path;
    }
    void openDiff(const QString &,
                  const QString &,
                  const QString &,
                  const QString &,
                  const QString &) override
    {}
    void openAiSettings() override {}
    void showHelpTopic(const QString &) override {}
    QString workspaceRoot() const override { return root; }
    bool isWorkspaceWindow() const override { return true; }
};

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A command whose questions answer as given and that asks nothing else.
AgentContextCommand *quiet(Host &host, const QString &name, bool overwrite = false)
{
    auto *command = new AgentContextCommand(&host, &host);
    command->askName = [name](QString *out) {
        if (name.isNull())
            return false;
        *out = name;
        return true;
    };
    command->confirmOverwrite = [overwrite](const QString &) {
        return overwrite;
    };
    command->offerSkeleton = [](const QString &) {
        return false;
    };
    return command;
}

} // namespace

class TestAgentContextCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeProject()
    {
        const QString root = m_tmp.filePath(QStringLiteral("projeto%1").arg(++m_counter));
        write(root + "/src/main.cpp", "int main() {}\n");
        return root;
    }

private slots:
    void noWorkspace()
    {
        Host host;
        int asked = 0;
        AgentContextCommand *command = quiet(host, QStringLiteral("x.md"));
        command->askName = [&asked](QString *) {
            ++asked;
            return true;
        };
        command->run();
        QCOMPARE(host.statusBar()->currentMessage(),
                 QStringLiteral("Abra um espaço para gerar o arquivo de contexto."));
        host.root = m_tmp.filePath("nada");
        command->run();
        QCOMPARE(asked, 0);
    }

    // Without an assistant the skeleton is written at once and opened.
    void skeletonWithoutAssistant()
    {
        Host host;
        host.root = makeProject();
        quiet(host, QStringLiteral("   "))->run();
        const QString path = host.root + "/AGENTS.md";
        QCOMPARE(host.opened, QStringList{path});
        QVERIFY(read(path).startsWith("# " + QFileInfo(host.root).fileName().toUtf8()
                                      + " — agent instructions\n"));
        QVERIFY(host.statusBar()->currentMessage().isEmpty());
    }

    void cancelAndOverwrite()
    {
        Host host;
        host.root = makeProject();
        quiet(host, QString())->run(); // cancelled
        QVERIFY(!QFile::exists(host.root + "/AGENTS.md"));

        write(host.root + "/CLAUDE.md", "meu");
        quiet(host, QStringLiteral("CLAUDE.md"), false)->run();
        QCOMPARE(read(host.root + "/CLAUDE.md"), QByteArray("meu"));
        quiet(host, QStringLiteral("CLAUDE.md"), true)->run();
        QVERIFY(read(host.root + "/CLAUDE.md").startsWith("# "));
    }

    void subfolder()
    {
        Host host;
        host.root = makeProject();
        quiet(host, QStringLiteral("src/AGENTS.md"))->run();
        QVERIFY(read(host.root + "/src/AGENTS.md").startsWith("# src — agent instructions"));
        quiet(host, QStringLiteral("falta/AGENTS.md"))->run();
        QVERIFY(!QFile::exists(host.root + "/falta/AGENTS.md"));
        QVERIFY(host.statusBar()->currentMessage().startsWith(
            QStringLiteral("Não foi possível gravar \"%1/falta/AGENTS.md\": ").arg(host.root)));
    }

    void draftedByAssistant()
    {
        Host host;
        host.root = makeProject();
        QByteArray readme = "# Projeto\n" + QByteArray(1989, 'a') + "ção e mais";
        write(host.root + "/README.md", readme);
        AgentContextCommand *command = quiet(host, QStringLiteral("AGENTS.md"));
        QString prompt;
        QString folder;
        command->chooseAssistant = [] {
            return QStringLiteral("api:local");
        };
        command->runAssistant = [&](const QString &assistant,
                                    const QString &p,
                                    const QString &f,
                                    const AgentContextCommand::Done &done) {
            QCOMPARE(assistant, QStringLiteral("api:local"));
            prompt = p;
            folder = f;
            QTimer::singleShot(10, [done] { done(true, QStringLiteral("\n# Contexto\n")); });
        };
        command->run();
        QCOMPARE(host.statusBar()->currentMessage(),
                 QStringLiteral("Gerando arquivo de contexto…"));
        QCOMPARE(host.cursor().shape(), Qt::WaitCursor);
        QTRY_VERIFY(QFile::exists(host.root + "/AGENTS.md"));
        QCOMPARE(read(host.root + "/AGENTS.md"), QByteArray("\n# Contexto\n"));
        QCOMPARE(host.opened.size(), 1);
        QVERIFY(host.statusBar()->currentMessage().isEmpty());
        QCOMPARE(host.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(folder, host.root);
        QVERIFY(prompt.contains("Project name: " + QFileInfo(host.root).fileName()));
        QVERIFY(prompt.contains("\nsrc/\n  main.cpp\n"));
        // The README is cut at byte 2000, inside the "ç".
        QVERIFY(prompt.contains("# README excerpt\n# Projeto\n" + QString(1989, u'a')
                                + QChar(0xFFFD) + "\n\n"));
    }

    void assistantFails()
    {
        Host host;
        host.root = makeProject();
        for (bool useSkeleton : {false, true}) {
            AgentContextCommand *command = quiet(host, QStringLiteral("AGENTS.md"));
            QString offered = QStringLiteral("none");
            command->offerSkeleton = [&](const QString &error) {
                offered = error;
                return useSkeleton;
            };
            command->chooseAssistant = [] {
                return QStringLiteral("cli:x");
            };
            command->runAssistant = [](const QString &,
                                       const QString &p,
                                       const QString &,
                                       const AgentContextCommand::Done &done) {
                QVERIFY(!p.contains("# README excerpt"));
                done(false, QStringLiteral("HTTP 401"));
            };
            command->run();
            QCOMPARE(offered, QStringLiteral("HTTP 401"));
            QCOMPARE(QFile::exists(host.root + "/AGENTS.md"), useSkeleton);
        }
    }

    void windowClosedBeforeAnswer()
    {
        const QString root = makeProject();
        AgentContextCommand::Done pending;
        {
            Host host;
            host.root = root;
            AgentContextCommand *command = quiet(host, QStringLiteral("AGENTS.md"));
            command->chooseAssistant = [] {
                return QStringLiteral("api:x");
            };
            command->runAssistant = [&pending](const QString &,
                                               const QString &,
                                               const QString &,
                                               const AgentContextCommand::Done &done) {
                pending = done;
            };
            command->run();
        }
        QVERIFY(pending);
        pending(true, QStringLiteral("# tarde"));
        QVERIFY(!QFile::exists(root + "/AGENTS.md"));
    }
};

QTEST_MAIN(TestAgentContextCommand)
#include "tst_agentcontextcommand.moc"
