#include "app/config/appconfig.h"
#include "app/config/configmigrations.h"
#include "app/config/features.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "window/links/applinkhandler.h"
#include "window/links/linkopener.h"
#include "window/links/wikilinkopener.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

// Links of Markdown notes followed by the real window.
class TestLinkOpener : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_root;

    QString file(const QString &name) const { return m_root + QLatin1Char('/') + name; }

    void write(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QStringList openPaths(MainWindow &w) const
    {
        QStringList out;
        for (int i = 0; i < w.mainTabWidget()->count(); ++i)
            out << w.tabDocumentPath(w.mainTabWidget()->widget(i));
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QDir().mkpath(m_tmp.filePath(QStringLiteral("xdg-data")));
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        write(QStringLiteral("notas/inicio.md"),
              "# Início\n\nVeja [outra nota](reuniao-semanal.md) e [falta](nada.md).\n");
        write(QStringLiteral("notas/reuniao-semanal.md"), "# Reunião\n");
        write(QStringLiteral("notas/minha nota.md"), "x\n");
        write(QStringLiteral("notas/script.py"), "a = 1\nb = 2\nc = 3\nd = 4\n");
        write(QStringLiteral("arquivo/fundo/Projeto X.md"),
              "# Projeto X\n\ntexto\n\n## Prazos\n\nfim\n");
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("where");
        QTest::newRow("relative") << "reuniao-semanal.md" << int(linkopener::Kind::File)
                                  << file("notas/reuniao-semanal.md");
        QTest::newRow("heading") << "reuniao-semanal.md#pauta" << int(linkopener::Kind::File)
                                 << file("notas/reuniao-semanal.md");
        QTest::newRow("encoded space")
            << "minha%20nota.md" << int(linkopener::Kind::File) << file("notas/minha nota.md");
        QTest::newRow("up and back")
            << "../notas/./reuniao-semanal.md" << int(linkopener::Kind::File)
            << file("notas/reuniao-semanal.md");
        QTest::newRow("missing") << "nada.md" << int(linkopener::Kind::Missing)
                                 << file("notas/nada.md");
        QTest::newRow("web") << "https://exemplo.org/a" << int(linkopener::Kind::Web)
                             << "https://exemplo.org/a";
        QTest::newRow("other scheme")
            << "javascript:alert(1)" << int(linkopener::Kind::Refused) << "javascript:alert(1)";
        QTest::newRow("in-note anchor") << "#pauta" << int(linkopener::Kind::Nothing) << "";
        QTest::newRow("app link") << " orvelle://settings/ai" << int(linkopener::Kind::App)
                                  << "orvelle://settings/ai";
        QTest::newRow("line anchor")
            << "script.py#line=3" << int(linkopener::Kind::File) << file("notas/script.py");
        QTest::newRow("empty") << "  " << int(linkopener::Kind::Nothing) << "";
    }

    void resolve()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QFETCH(QString, where);
        const linkopener::Target t
            = linkopener::resolve(link, file(QStringLiteral("notas/inicio.md")), m_root);
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.where, where);
    }

    void anchorOfLink()
    {
        const QString note = file(QStringLiteral("notas/inicio.md"));
        QCOMPARE(linkopener::resolve(QStringLiteral("script.py#line=3"), note, m_root).anchor,
                 QStringLiteral("line=3"));
        QCOMPARE(linkopener::resolve(QStringLiteral("script.py#x=1;line=2;"), note, m_root).anchor,
                 QStringLiteral("x=1;line=2;"));
        // A heading fragment is not an anchor of the window.
        QCOMPARE(
            linkopener::resolve(QStringLiteral("reuniao-semanal.md#pauta"), note, m_root).anchor,
            QString());
    }

    void appLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        QTest::newRow("open inside") << "orvelle://open?file=notas/reuniao-semanal.md"
                                     << "" << file("notas/reuniao-semanal.md");
        QTest::newRow("open climbing out")
            << "orvelle://open?file=../profile/x"
            << "O link aponta para fora da pasta ou para um arquivo que não existe: ../profile/x"
            << "";
        QTest::newRow("open missing")
            << "orvelle://open?file=notas/nada.md"
            << "O link aponta para fora da pasta ou para um arquivo que não existe: notas/nada.md"
            << "";
        QTest::newRow("type not in table") << "orvelle://new?type=docx"
                                           << "Este tipo de arquivo não se cria por link: docx"
                                           << "";
        QTest::newRow("other wizard") << "orvelle://wizard/xyz"
                                      << ""
                                      << "";
        QTest::newRow("unknown settings page") << "orvelle://settings/nada"
                                               << "Seção das Configurações desconhecida: nada"
                                               << "";
        QTest::newRow("help without the section") << "orvelle://help/atalhos"
                                                  << "A Ajuda não tem a seção “atalhos”."
                                                  << "";
        QTest::newRow("unknown target") << "orvelle://coisa/x"
                                        << "Link do Orvelle inválido, ignorado: orvelle://coisa/x"
                                        << "";
    }

    void appLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        MainWindow w(m_root);
        w.resize(1000, 700);
        const int before = w.mainTabWidget()->count();
        QCOMPARE(applinkhandler::follow(&w, link), message);
        if (!opened.isEmpty())
            QCOMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()), opened);
        else
            QCOMPARE(w.mainTabWidget()->count(), before);
    }

    void appLinkOfAGroupThatIsOff()
    {
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, false);
        MainWindow w(m_root);
        QCOMPARE(applinkhandler::follow(&w, QStringLiteral("orvelle://new?type=zut")),
                 QStringLiteral("O recurso “%1” está desligado em Configurações → Recursos.")
                     .arg(features::label(Feature::Tasks)));
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, true);
    }

    void appLinkFromANoteShowsItsAnswer()
    {
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        auto *view = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(view);
        emit view->linkActivated(QStringLiteral("orvelle://new?type=docx"));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Este tipo de arquivo não se cria por link: docx"));
        emit view->linkActivated(QStringLiteral("orvelle://open?file=notas/reuniao-semanal.md"));
        QCOMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()),
                 file(QStringLiteral("notas/reuniao-semanal.md")));
    }

    void lineAnchorPutsTheCaretOnTheLine()
    {
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        auto *view = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(view);
        emit view->linkActivated(QStringLiteral("script.py#line=3"));
        QCOMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()),
                 file(QStringLiteral("notas/script.py")));
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 2);
        QCOMPARE(column, 0);

        // Line 0 opens the file and leaves the caret alone.
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        emit view->linkActivated(QStringLiteral("script.py#line=0"));
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 2);
    }

    void blockLinkUsesTheEditedText()
    {
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        auto *view = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(view);
        MarkdownEditor *editor = view->sourceEditor();
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("\nUm parágrafo novo ^bloco1\n"));
        const int marked = editor->document()->blockCount() - 2;
        editor->setTextCursor(QTextCursor(editor->document()));
        emit view->wikilinkActivated(QStringLiteral("#^bloco1"));
        QCOMPARE(editor->textCursor().blockNumber(), marked);
        emit view->wikilinkActivated(QStringLiteral("#^nada"));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Bloco não encontrado: ^nada"));
        emit view->wikilinkActivated(QStringLiteral("#Sem título"));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Seção não encontrada: Sem título"));
    }

    void wikilinkParts()
    {
        QCOMPARE(wikilinkopener::target(QStringLiteral(" Projeto X #Prazos|o projeto")),
                 QStringLiteral("Projeto X"));
        QCOMPARE(wikilinkopener::anchor(QStringLiteral("Projeto X#Prazos|o projeto")),
                 QStringLiteral("Prazos"));
        QCOMPARE(wikilinkopener::anchor(QStringLiteral("Projeto X|a#b")), QString());
        const QString from = file(QStringLiteral("notas/inicio.md"));
        QCOMPARE(wikilinkopener::resolve(m_root, from, QStringLiteral("reuniao-semanal")),
                 file(QStringLiteral("notas/reuniao-semanal.md")));
        QCOMPARE(wikilinkopener::resolve(m_root, from, QStringLiteral("projeto x")),
                 file(QStringLiteral("arquivo/fundo/Projeto X.md")));
        QCOMPARE(wikilinkopener::resolve(m_root, from, QStringLiteral("../../profile/x")),
                 QString());
        QCOMPARE(wikilinkopener::resolve(m_root, from, QStringLiteral("nada")), QString());
    }

    void wikilinkOpensTheNoteAtItsHeading()
    {
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        auto *view = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(view);
        emit view->wikilinkActivated(QStringLiteral("Projeto X#Prazos|o projeto"));
        QTRY_COMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()),
                     file(QStringLiteral("arquivo/fundo/Projeto X.md")));
        auto *target = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(target);
        QTRY_COMPARE(target->sourceEditor()->textCursor().blockNumber(), 4);
    }

    void ctrlClickInTheSourceOpensTheNote()
    {
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        auto *view = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(view);
        MarkdownEditor *editor = view->sourceEditor();
        QVERIFY(editor);
        editor->setFocus();
        QTRY_VERIFY(editor->document()->blockCount() >= 3);
        QTextCursor c(editor->document()->findBlockByNumber(2));
        c.setPosition(c.block().position() + 7);
        editor->setTextCursor(c);
        editor->ensureCursorVisible();
        const QPoint at = editor->cursorRect(c).center();

        // A plain click only moves the caret.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(w.mainTabWidget()->count(), 1);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTRY_VERIFY(openPaths(w).contains(file(QStringLiteral("notas/reuniao-semanal.md"))));

        // The reading view's click comes as the same signal; a missing file opens nothing.
        const int before = w.mainTabWidget()->count();
        emit view->linkActivated(QStringLiteral("nada.md"));
        QCOMPARE(w.mainTabWidget()->count(), before);
    }

    void clickInTheReadingViewOpensTheNote()
    {
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString target = file(QStringLiteral("notas/reuniao-semanal.md"));
        for (int i = w.mainTabWidget()->count() - 1; i >= 0; --i) {
            if (w.tabDocumentPath(w.mainTabWidget()->widget(i)) == target)
                w.closeTabAt(w.mainTabWidget(), i);
        }
        w.openInTab(file(QStringLiteral("notas/inicio.md")), false);
        auto *view = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(view);
        view->setMode(MarkdownView::ReadingMode);
        MarkdownPreview *reading = view->readingView();
        QVERIFY(reading);
        // Find the link's text in the rendered page and click it.
        QTextCursor at;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QTextBlock b = reading->document()->begin(); b.isValid(); b = b.next()) {
                    for (auto it = b.begin(); !it.atEnd(); ++it) {
                        const QTextFragment f = it.fragment();
                        if (f.charFormat().anchorHref().contains(
                                QLatin1String("reuniao-semanal"))) {
                            at = QTextCursor(reading->document());
                            at.setPosition(f.position() + 1);
                            return true;
                        }
                    }
                }
                return false;
            }(),
            5000);
        reading->setTextCursor(at);
        reading->ensureCursorVisible();
        const QPoint point = reading->cursorRect(at).center();
        QTest::mouseClick(reading->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTRY_COMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()), target);
    }
};

QTEST_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"
