#include "academic/binders/binder.h"
#include "ai/aicontext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/editor/markdownhighlighter.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "workspace/links/outlinepanel.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

class TestMarkdownView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;
    QTemporaryDir m_dir;
    QVariantMap m_config;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray sampleNote()
    {
        QByteArray note = "---\ntitle: Exemplo\n---\n# Título da nota\n\nTexto com **negrito**, "
                          "_itálico_ e `código`.\n\n## Lista\n\n- primeiro item\n- segundo item\n"
                          "- [ ] tarefa aberta\n\n> uma citação\n\n```cpp\nint main() { return 0; "
                          "}\n```\n\n| Coluna | Valor |\n|---|---|\n| a | 1 |\n";
        for (int i = 0; i < 40; ++i)
            note += "\nParágrafo " + QByteArray::number(i)
                    + " com um [link](https://exemplo.org).\n";
        return note;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_dir.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownHost::instance().configSource = [this](const QString &key) {
            return m_config.value(key);
        };
    }
    void init()
    {
        m_config.clear();
        m_config.insert("markdownDefaultView", 0);
    }

    void bytesSurviveOpenAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf8 bom crlf nbsp ls")
            << QByteArray("\xEF\xBB\xBF# T\xC3\xADtulo\r\nfoo\xC2\xA0"
                          "bar\xE2\x80\xA8"
                          "baz\r\n");
        QTest::newRow("utf8 lf no final break") << QByteArray("a\nb\xC2\xA0"
                                                              "c");
        QTest::newRow("cr") << QByteArray("# a\rb\r");
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE"
                                                   "a\0\r\0\n\0\xA0\0"
                                                   "b\0",
                                                   10);
        QTest::newRow("ansi") << QByteArray("caf\xE9\n\xA0\n");
    }
    void bytesSurviveOpenAndSave()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile("roundtrip.md", bytes);
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        QVERIFY(!view.isModified());
        QCOMPARE(view.encodedBytes(), bytes);
        // Through every mode and back the text stays as read.
        for (int mode : {1, 2, 3, 0})
            view.setMode(mode);
        QCOMPARE(view.encodedBytes(), bytes);
        QVERIFY(view.save());
        QCOMPARE(readFile(path), bytes);
        QVERIFY(view.writeToDisk());
        QCOMPARE(readFile(path), bytes);

        MarkdownView fromBytes;
        QVERIFY(fromBytes.loadBytes(bytes, path));
        QCOMPARE(fromBytes.encodedBytes(), bytes);
        QCOMPARE(fromBytes.filePath(), path);
    }

    void noteThemeInFrontMatter()
    {
        const QString path
            = writeFile("themed.md",
                        "---\ntheme:\n  text: \"#123456\"\n  link: \"#654321\"\n---\n"
                        "# T\n");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        view.setMode(MarkdownView::BothMode);
        QVERIFY(view.readingView());
        QCOMPARE(view.readingView()->effectiveColors().text, QColor("#123456"));
        QCOMPARE(view.readingView()->effectiveColors().link, QColor("#654321"));

        // The note may stop following its own theme, and the setting can switch it off.
        m_config.insert("respectNoteTheme", false);
        emit MarkdownHost::instance().configChanged();
        QVERIFY(view.readingView()->effectiveColors().text != QColor("#123456"));
        m_config.insert("respectNoteTheme", true);
        emit MarkdownHost::instance().configChanged();
        QCOMPARE(view.readingView()->effectiveColors().text, QColor("#123456"));
    }

    void namedNoteThemeFollowsEdits()
    {
        const QString path = writeFile("named.md", "# T\n");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        view.setMode(MarkdownView::BothMode);
        const QColor before = view.readingView()->effectiveColors().text;
        view.replaceText("---\ntema: Serif-Book\n---\n# T\n");
        QTRY_COMPARE(view.readingView()->effectiveColors().text, QColor("#2a2622"));
        QVERIFY(view.missingNoteTheme().isEmpty());
        view.replaceText("# T\n");
        QTRY_COMPARE(view.readingView()->effectiveColors().text, before);
    }

    void specialCharactersReachText()
    {
        const QString path = writeFile("special.md",
                                       "a\xC2\xA0"
                                       "b\xE2\x80\xA8"
                                       "c\r\nd");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        QCOMPARE(view.markdownText(), QString("a") + QChar(0xA0) + "b" + QChar(0x2028) + "c\nd");
    }

    void failedSaveKeepsTheOldFileAndTheModifiedFlag()
    {
        const QString path = writeFile("ansi.md", "caf\xE9");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        QSignalSpy modified(&view, &MarkdownView::modifiedChanged);
        view.sourceEditor()->moveCursor(QTextCursor::End);
        view.sourceEditor()->insertPlainText(QString::fromUcs4(U" \U0001F600"));
        QCOMPARE(modified.count(), 1);
        QVERIFY(!view.save());
        QVERIFY(!view.writeToDisk());
        QVERIFY(!view.saveError().isEmpty());
        QVERIFY(view.isModified());
        QCOMPARE(modified.count(), 1);
        QCOMPARE(readFile(path), QByteArray("caf\xE9"));

        // A target that is a folder: the write fails, the path and the flag stay.
        const QString good = writeFile("ok.md", "x");
        MarkdownView other;
        QVERIFY(other.loadFile(good));
        other.sourceEditor()->insertPlainText("y");
        QVERIFY(QDir(m_dir.path()).mkpath("pasta.md"));
        QVERIFY(!other.saveTo(m_dir.filePath("pasta.md")));
        QCOMPARE(other.filePath(), good);
        QVERIFY(other.isModified());
        QCOMPARE(readFile(good), QByteArray("x"));

        MarkdownView untitled;
        QVERIFY(!untitled.writeToDisk());
        QVERIFY(!untitled.save());
        QCOMPARE(untitled.title(), QString("sem título"));
    }

    void unreadableFileLeavesTheViewUnchanged()
    {
        const QString path = writeFile("keep.md", "keep");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        QVERIFY(!view.loadFile(m_dir.filePath("missing.md")));
        QCOMPARE(view.filePath(), path);
        QCOMPARE(view.markdownText(), QString("keep"));
    }

    void replaceTextIsOneUndoStep()
    {
        const QString path = writeFile("replace.md", "um\r\ndois\r\n");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        view.replaceText("três\r\nquatro\n");
        QCOMPARE(view.markdownText(), QString("três\nquatro\n"));
        QVERIFY(view.isModified());
        view.sourceEditor()->undo();
        QCOMPARE(view.markdownText(), QString("um\ndois\n"));
        view.sourceEditor()->redo();
        QVERIFY(view.save());
        QCOMPARE(readFile(path), QByteArray("três\r\nquatro\r\n"));
        view.setModified(true);
        QVERIFY(view.isModified());
        view.setModified(false);
        QVERIFY(!view.isModified());
    }

    // A silent merge of another program's change on line 49 leaves the caret on line 14,
    // where the user is typing.
    void mergedTextKeepsTheCaretOnItsLine()
    {
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QString("linha %1").arg(i);
        const QString path = writeFile("merge.md", lines.join('\n').toUtf8() + "\n");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        QTextCursor c = view.sourceEditor()->textCursor();
        c.setPosition(view.sourceEditor()->document()->findBlockByNumber(13).position() + 3);
        view.sourceEditor()->setTextCursor(c);
        view.sourceEditor()->insertPlainText("X");

        QStringList merged = lines;
        merged[13] = "linXha 14";
        merged[48] = "linha 49 mudada lá fora";
        view.replaceText(merged.join('\n') + "\n");
        QCOMPARE(view.markdownText(), merged.join('\n') + "\n");
        const QTextCursor after = view.sourceEditor()->textCursor();
        QCOMPARE(after.blockNumber(), 13);
        QCOMPARE(after.positionInBlock(), 4);
        view.sourceEditor()->insertPlainText("Y");
        QCOMPARE(view.sourceEditor()->document()->findBlockByNumber(13).text(),
                 QString("linXYha 14"));
    }

    void defaultModeFromConfiguration_data()
    {
        QTest::addColumn<QVariant>("configured");
        QTest::addColumn<int>("mode");
        QTest::newRow("missing") << QVariant() << 3;
        QTest::newRow("seven") << QVariant(7) << 3;
        QTest::newRow("minus one") << QVariant(-1) << 3;
        QTest::newRow("editor") << QVariant(0) << 0;
        QTest::newRow("reading") << QVariant(2) << 2;
    }
    void defaultModeFromConfiguration()
    {
        QFETCH(QVariant, configured);
        QFETCH(int, mode);
        m_config.remove("markdownDefaultView");
        if (configured.isValid())
            m_config.insert("markdownDefaultView", configured);
        MarkdownView view;
        QCOMPARE(view.mode(), mode);
        QCOMPARE(view.readingView() != nullptr, mode == 2);
    }

    void modesShowTheCurrentText()
    {
        const QString path = writeFile("modes.md", "# Título\n\nTexto **forte**.\n");
        MarkdownView view;
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.loadFile(path));
        QCOMPARE(view.mode(), 0);
        QVERIFY(!view.readingView());
        view.sourceEditor()->moveCursor(QTextCursor::End);
        view.sourceEditor()->insertPlainText("\n- item novo\n");

        view.setMode(1);
        MarkdownPreview *reading = view.readingView();
        QVERIFY(reading);
        QVERIFY(reading->isVisible());
        QVERIFY(view.sourceEditor()->isVisible());
        QCOMPARE(reading->markdownSource(), view.markdownText());
        QVERIFY(reading->toPlainText().contains("item novo"));
        QVERIFY(!reading->toPlainText().contains("**"));

        // Typing in mode 1 reaches the reading view after its short delay.
        view.sourceEditor()->insertPlainText("mais texto");
        QTRY_VERIFY(reading->toPlainText().contains("mais texto"));

        view.setMode(2);
        QVERIFY(!view.sourceEditor()->isVisible());
        QVERIFY(reading->isVisible());
        QVERIFY(!view.canFold());
        QVERIFY(!view.sourceEditor()->highlighter()->document());

        // The formatted mode shows the formatted editor loaded from the source text.
        view.setMode(3);
        QCOMPARE(view.mode(), 3);
        QVERIFY(view.formattedEditor());
        QVERIFY(view.formattedEditor()->isVisible());
        QVERIFY(!view.sourceEditor()->isVisible());
        QVERIFY(!reading->isVisible());
        QVERIFY(reading->markdownSource().isEmpty());
        QVERIFY(view.formattedEditor()->toPlainText().contains("mais texto"));
        QCOMPARE(view.fileTabViewState().value("mode").toString(), QString("wysiwyg"));

        view.setMode(0);
        QVERIFY(!reading->isVisible());
        QVERIFY(view.canFold());
        // Edits in mode 0 do not render.
        view.sourceEditor()->insertPlainText("oculto");
        QTest::qWait(350);
        QVERIFY(reading->markdownSource().isEmpty());
    }

    void rehighlightingStartsNoTimer()
    {
        const QString path = writeFile("quiet.md", sampleNote());
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        view.setMode(1);
        const auto timers = view.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(!timers.isEmpty());
        view.sourceEditor()->highlighter()->rehighlight();
        for (QTimer *timer : timers)
            QVERIFY(!timer->isActive());
        view.sourceEditor()->insertPlainText("x");
        QVERIFY(
            std::any_of(timers.cbegin(), timers.cend(), [](QTimer *t) { return t->isActive(); }));
    }

    void ctrlECyclesTheModes()
    {
        const QString path = writeFile("cycle.md", "# Um\n\ntexto\n");
        MarkdownView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Without a window manager (plain Xvfb) nothing activates the window on its own.
        view.activateWindow();
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QVERIFY(view.loadFile(path));
        view.sourceEditor()->setFocus();
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
            seen << view.mode();
        }
        QCOMPARE(seen, QList<int>({1, 3, 2, 0}));
        // The key moved no caret: Ctrl+E is the mode key here, not "end of line".
        QCOMPARE(view.sourceEditor()->textCursor().position(), 0);

        view.setReadOnly(true, "Prévia de texto — sem a formatação do documento original");
        QCOMPARE(view.mode(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(view.mode(), 2);
        view.setMode(0);
        QCOMPARE(view.mode(), 2);
        view.setReadOnly(false);
        QCOMPARE(view.mode(), 2);
        view.setMode(0);
        QCOMPARE(view.mode(), 0);
    }

    void viewStateRoundTrip()
    {
        const QString path = writeFile("state.md", sampleNote());
        QJsonObject state;
        int scroll = 0;
        {
            MarkdownView view;
            view.resize(900, 300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(view.loadFile(path));
            view.setMode(1);
            view.fileTabApplyViewState(QJsonObject{{"splitRatio", 30}});
            QTextCursor c = view.sourceEditor()->textCursor();
            c.setPosition(120);
            c.setPosition(135, QTextCursor::KeepAnchor);
            view.sourceEditor()->setTextCursor(c);
            view.setZoomPercent(130);
            QCOMPARE(view.readingView()->zoom(), 1.3);
            const QJsonObject both = view.fileTabViewState();
            QCOMPARE(both.value("mode").toString(), QString("ambos"));
            QVERIFY(qAbs(both.value("splitRatio").toInt() - 30) <= 1);

            // Leaving mode 1 keeps the ratio the splitter had.
            view.setMode(0);
            QTest::qWait(50);
            view.sourceEditor()->verticalScrollBar()->setValue(25);
            scroll = view.sourceEditor()->verticalScrollBar()->value();
            QVERIFY(scroll > 0);
            state = view.fileTabViewState();
            QCOMPARE(state.value("mode").toString(), QString("editor"));
            QCOMPARE(state.value("caret").toInt(), 135);
            QCOMPARE(state.value("anchor").toInt(), 120);
            QCOMPARE(state.value("zoom").toDouble(), 1.3);
            QCOMPARE(state.value("splitRatio").toInt(), both.value("splitRatio").toInt());
            QCOMPARE(state.value("scrollV").toInt(), scroll);
        }
        MarkdownView view;
        view.resize(900, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.loadFile(path));
        view.setMode(2);
        QTest::qWait(50);
        view.fileTabApplyViewState(state);
        QCOMPARE(view.mode(), 0);
        QCOMPARE(view.zoomPercent(), 130);
        QCOMPARE(view.sourceEditor()->textCursor().position(), 135);
        QCOMPARE(view.sourceEditor()->textCursor().anchor(), 120);
        QCOMPARE(view.sourceEditor()->verticalScrollBar()->value(), scroll);
        QCOMPARE(view.fileTabViewState(), state);

        // Back in mode 1 the splitter takes the restored ratio, and the reading view the zoom.
        view.fileTabApplyViewState(QJsonObject{{"mode", "ambos"}});
        QCOMPARE(view.mode(), 1);
        QCOMPARE(view.readingView()->zoom(), 1.3);
        QTest::qWait(50);
        QCOMPARE(view.fileTabViewState().value("splitRatio"), state.value("splitRatio"));
    }

    void viewStateEdges()
    {
        const QByteArray hundred(100, 'x');
        const QString path = writeFile("edges.md", "# Um\ntexto\n# Dois\nmais\n" + hundred);
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        const int last = view.sourceEditor()->document()->characterCount() - 1;

        view.fileTabApplyViewState(QJsonObject{{"caret", 500}});
        QCOMPARE(view.sourceEditor()->textCursor().position(), last);
        QCOMPARE(view.sourceEditor()->textCursor().anchor(), last);
        view.fileTabApplyViewState(QJsonObject{{"anchor", 3}});
        QCOMPARE(view.sourceEditor()->textCursor().anchor(), last);

        view.fileTabApplyViewState(QJsonObject{{"splitRatio", 0}});
        QCOMPARE(view.splitRatio(), 5);
        view.fileTabApplyViewState(QJsonObject{{"splitRatio", 100}});
        QCOMPARE(view.splitRatio(), 95);
        view.fileTabApplyViewState(QJsonObject{{"caret", 0}});
        QCOMPARE(view.splitRatio(), 95);

        view.fileTabApplyViewState(QJsonObject{{"mode", "Leitura"}});
        QCOMPARE(view.mode(), 0);
        view.fileTabApplyViewState(QJsonObject{{"mode", "wysiwyg"}});
        QCOMPARE(view.mode(), 3);
        view.fileTabApplyViewState(QJsonObject{{"mode", "editor"}});

        // Folds: heading blocks 0 and 2; numbers beyond the text are ignored.
        view.fileTabApplyViewState(QJsonObject{{"folded", QJsonArray{2, 0, 999}}});
        QCOMPARE(view.fileTabViewState().value("folded").toArray(), QJsonArray({0, 2}));
        view.fileTabApplyViewState(QJsonObject{{"folded", QJsonArray{}}});
        QVERIFY(!view.fileTabViewState().contains("folded"));

        QVERIFY(!view.fileTabViewState().contains("zoom"));
        view.setZoomPercent(400);
        QCOMPARE(view.zoomPercent(), 300);
        view.setZoomPercent(50);
        view.zoomOut();
        QCOMPARE(view.zoomPercent(), 50);
        view.zoomIn();
        QCOMPARE(view.zoomPercent(), 60);
        QCOMPARE(view.fileTabViewState().value("zoom").toDouble(), 0.6);
        view.setZoomPercent(100);
        QVERIFY(!view.fileTabViewState().contains("zoom"));
    }

    void headingOrdinalFollowsTheCaret()
    {
        const QString path = writeFile("ordinal.md", "intro\n# Um\na\n## Dois\nb\n");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        const int expected[] = {-1, 0, 0, 1, 1};
        for (int line = 0; line < 5; ++line) {
            view.sourceEditor()->setTextCursor(
                QTextCursor(view.sourceEditor()->document()->findBlockByNumber(line)));
            QCOMPARE(view.currentHeadingOrdinal(), expected[line]);
        }
    }

    void aiSurfaceNamesTheRecording()
    {
        const QString note = writeFile("audio/Reunião (2).md", "# Pauta\n");
        writeFile("audio/Reunião.m4a", "RIFF");
        MarkdownView view;
        QVERIFY(view.loadFile(note));
        const aicontext::SurfaceContext context = view.aiSurface();
        QCOMPARE(context.kind, QString("note"));
        QCOMPARE(context.title, QString("Reunião (2).md"));
        QCOMPARE(context.path, note);
        QVERIFY(context.hasEditor);
        QCOMPARE(context.facts.value("recording").toString(), QString("Reunião.m4a"));

        const QString other = writeFile("audio/Reunião.markdown", "x");
        QVERIFY(view.loadFile(other));
        QVERIFY(!view.aiSurface().facts.contains("recording"));
    }

    void templatesFolderFlag()
    {
        const QString root = m_dir.filePath("vault");
        const QString inside = writeFile("vault/Modelos/reuniao.md", "{{pergunta:Assunto}}\n");
        const QString outside = writeFile("vault/Modelos2/nota.md", "x\n");
        MarkdownView view;
        QVERIFY(view.loadFile(inside));
        QVERIFY(!view.isInTemplatesFolder());
        view.setWorkspaceRoot(root);
        QVERIFY(view.isInTemplatesFolder());
        QVERIFY(view.sourceEditor()->templateMode());
        QVERIFY(view.setFilePath(outside));
        QVERIFY(!view.isInTemplatesFolder());
        QVERIFY(!view.sourceEditor()->templateMode());
    }

    void templateFieldsWithTab()
    {
        const QString path
            = writeFile("campos.md",
                        "# Ata\nQuem: {{pergunta:Quem?}}\n`{{ask:código}}`\n"
                        "Aprovado: {{escolha:Sim|Não}}\nPor: {{ask:Quem assina?}}\n");
        MarkdownView view;
        QVERIFY(view.loadFile(path));
        view.show();
        QSignalSpy hints(&view, &MarkdownView::statusMessage);
        MarkdownEditor *editor = view.sourceEditor();
        QVERIFY(view.selectFirstTemplateField());
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("{{pergunta:Quem?}}"));
        QVERIFY(hints.last().first().toString().startsWith("Campo 1 de 3"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("{{escolha:Sim|Não}}"));
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("{{ask:Quem assina?}}"));
        QVERIFY(hints.last().first().toString().startsWith("Campo 3 de 3"));
        // Typing replaces the field; the next Tab counts one field less.
        QTest::keyClicks(editor, "Ana");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("{{pergunta:Quem?}}"));
        QVERIFY(hints.last().first().toString().startsWith("Campo 1 de 2"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(hints.last().first().toString().isEmpty());
        QVERIFY(!editor->isFieldNavigationOn());
        // Outside the mode Tab is an ordinary key again.
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(editor->rawText().contains("Quem: \t\n"));
        QVERIFY(editor->rawText().endsWith("Por: Ana\n"));

        MarkdownView plain;
        QVERIFY(plain.loadFile(writeFile("sem campos.md", "`{{ask:x}}` {{escolha:|}}\n")));
        QVERIFY(!plain.selectFirstTemplateField());
    }

    void chapterControls()
    {
        binder::invalidateCaches();
        writeFile("livro/index.md", "---\nchapters: [Um.md, Parte, Tres.md, Falta.md]\n---\n");
        writeFile("livro/Um.md", "# Primeiro");
        writeFile("livro/Parte/index.md", "---\nchapters: [A.md, B.md]\n---\n# A parte");
        writeFile("livro/Parte/A.md", "# Parte A");
        writeFile("livro/Parte/B.md", "# Parte B");
        const QString last = writeFile("livro/Tres.md", "# Terceiro");
        writeFile("livro/Solta.md", "# Solta");
        MarkdownView view;
        QVERIFY(view.loadFile(last));
        view.show();
        auto *pos = view.findChild<QToolButton *>("mdChapterPos");
        auto *prev = view.findChild<QAction *>("mdChapterPrev");
        auto *next = view.findChild<QAction *>("mdChapterNext");
        QVERIFY(pos && prev && next);
        QVERIFY(pos->isVisible());
        QCOMPARE(pos->text(), QStringLiteral("Capítulo 4 de 4"));
        QVERIFY(prev->isEnabled());
        QVERIFY(!next->isEnabled());

        QSignalSpy opened(&view, &MarkdownView::openNote);
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.sourceEditor()->setFocus();
        QTest::keyClick(view.sourceEditor(), Qt::Key_PageUp, Qt::AltModifier);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.last().first().toString(), m_dir.filePath("livro/Parte/B.md"));

        QMenu *menu = pos->menu();
        emit menu->aboutToShow();
        QStringList labels;
        for (QAction *a : menu->actions())
            labels << (a->isSeparator() ? QStringLiteral("--") : a->text());
        QCOMPARE(labels,
                 (QStringList{"1. Primeiro",
                              "2. A parte",
                              "    Parte A",
                              "    Parte B",
                              "3. Terceiro",
                              "Falta.md",
                              "--",
                              "Fora da ordem",
                              "Solta"}));
        QVERIFY(menu->actions().at(4)->isChecked());
        QVERIFY(!menu->actions().at(5)->isEnabled());
        QCOMPARE(menu->actions().at(5)->toolTip(),
                 QStringLiteral("Falta.md — o arquivo não está na pasta"));
        menu->actions().at(1)->trigger();
        QCOMPARE(opened.last().first().toString(), m_dir.filePath("livro/Parte/index.md"));

        // The outline lists the chapters and offers to write the missing one.
        view.setOutlineShown(true);
        OutlinePanel *outline = view.outlinePanel();
        QVERIFY(outline && outline->isVisible());
        auto *create = outline->findChild<QPushButton *>("outlineCreateMissing");
        QVERIFY(create && create->isVisible());
        QCOMPARE(create->text(), QStringLiteral("Criar os 1 capítulo(s) que falta(m)"));
        QTreeWidgetItem *first = outline->tree()->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("1. Primeiro"));
        outline->tree()->itemClicked(first, 0);
        QCOMPARE(opened.last().first().toString(), m_dir.filePath("livro/Um.md"));
        QSignalSpy messages(&view, &MarkdownView::statusMessage);
        create->click();
        QCOMPARE(messages.last().first().toString(), QStringLiteral("1 capítulo(s) criado(s)."));
        QCOMPARE(readFile(m_dir.filePath("livro/Falta.md")), QByteArray("# Falta\n\n"));
        QCOMPARE(pos->text(), QStringLiteral("Capítulo 4 de 5"));
        QVERIFY(!create->isVisible());
        view.createMissingChapters();
        QCOMPARE(messages.last().first().toString(), QStringLiteral("Nenhum capítulo a criar."));

        // A note the binder does not list hides the controls.
        MarkdownView loose;
        QVERIFY(loose.loadFile(m_dir.filePath("livro/Solta.md")));
        loose.show();
        QVERIFY(!loose.findChild<QToolButton *>("mdChapterPos")->isVisible());
    }

    // Grabs the source and reading modes; NOTETAB_GRAB_DIR keeps the pictures for a look.
    void grabsBothModes()
    {
        const QString path = writeFile("grab.md", sampleNote());
        MarkdownView view;
        view.resize(900, 640);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.loadFile(path));
        view.setMode(0);
        QCoreApplication::processEvents();
        const QImage source = view.grab().toImage();
        view.setMode(2);
        QCoreApplication::processEvents();
        const QImage reading = view.grab().toImage();
        view.setMode(1);
        QCoreApplication::processEvents();
        const QImage both = view.grab().toImage();
        QVERIFY(!source.isNull());
        QVERIFY(source != reading);
        const QString out = qEnvironmentVariable("NOTETAB_GRAB_DIR");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            QVERIFY(source.save(out + "/source.png"));
            QVERIFY(reading.save(out + "/reading.png"));
            QVERIFY(both.save(out + "/both.png"));
        }
    }
};

QTEST_MAIN(TestMarkdownView)
#include "tst_markdownview.moc"
