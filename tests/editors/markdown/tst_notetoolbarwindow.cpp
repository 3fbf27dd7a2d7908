#include "app/config/appconfig.h"
#include "app/core/subsystemregistry.h"
#include "app/text/frontmatter.h"
#include "documents/export/exporttheme.h"
#include "documents/print/pagepainter.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/seams/windowcommand.h"
#include "workspace/links/outlinepanel.h"
#include "workspace/properties/propertiesnotepanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QSplitter>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

QAction *find(QMenu *menu, const QString &prefix)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(prefix))
            return action;
    }
    return nullptr;
}

QMenu *shownMenu(MarkdownView *note, const QString &button)
{
    auto *tool = note->findChild<QToolButton *>(button);
    QMenu *menu = tool ? tool->menu() : nullptr;
    if (menu)
        emit menu->aboutToShow();
    return menu;
}

} // namespace

// The note tab's toolbar on the real window: editing controls and their lock, the mode switch,
// view options, and printing through the reading view.
class TestNoteToolbarWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_tmp.filePath("ws/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void modeSwitchAndLock()
    {
        const QString path = write("modes.md", "word\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);

        auto *segment = note->findChild<QWidget *>(QStringLiteral("markdownViewSegment"));
        QVERIFY(segment && segment->isVisible());
        auto *text = note->findChild<QToolButton *>(QStringLiteral("mdModeText"));
        auto *split = note->findChild<QToolButton *>(QStringLiteral("mdModeSplit"));
        auto *formatted = note->findChild<QToolButton *>(QStringLiteral("mdModeFormatted"));
        auto *read = note->findChild<QToolButton *>(QStringLiteral("mdModeRead"));
        QVERIFY(text && split && formatted && read);
        // The configured mode's button is checked from the start.
        QCOMPARE(note->mode(), int(MarkdownView::FormattedMode));
        QVERIFY(formatted->isChecked());

        text->click();
        QCOMPARE(note->mode(), int(MarkdownView::EditorMode));
        QVERIFY(text->isChecked());
        split->click();
        QCOMPARE(note->mode(), int(MarkdownView::BothMode));

        // The AI menu shows when the window runs the inline AI requests.
        auto *ai = note->findChild<QToolButton *>(QStringLiteral("mdAiButton"));
        QVERIFY(ai);
        QCOMPARE(ai->isVisible(),
                 w.hasCommand(WindowCommand::AiInlineAssist)
                     && w.hasCommand(WindowCommand::AiInlineEdit));

        auto *bold = note->findChild<QAction *>(QStringLiteral("mdBoldAction"));
        auto *format = note->findChild<QToolButton *>(QStringLiteral("mdFormatButton"));
        auto *heading = note->findChild<QToolButton *>(QStringLiteral("mdHeadButton"));
        auto *hint = note->findChild<QLabel *>(QStringLiteral("mdReadOnlyHint"));
        QVERIFY(bold && format && heading && hint);
        const QString ownTip = format->toolTip();

        // Ctrl+E moves on to the formatted mode and checks its button.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        note->sourceEditor()->setFocus();
        QTest::keyClick(note->sourceEditor(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(note->mode(), int(MarkdownView::FormattedMode));
        QVERIFY(formatted->isChecked());

        read->click();
        QCOMPARE(note->mode(), int(MarkdownView::ReadingMode));
        QVERIFY(!bold->isEnabled());
        QVERIFY(!format->isEnabled());
        QVERIFY(!heading->isEnabled());
        QVERIFY(format->toolTip().contains(QStringLiteral("Ctrl+E")));
        QTRY_VERIFY(hint->isVisible());

        text->click();
        QVERIFY(format->isEnabled());
        QCOMPARE(format->toolTip(), ownTip);
        QTRY_VERIFY(!hint->isVisible());

        // The forced lock keeps only the checked mode button enabled, and shows its reason.
        note->setReadOnly(true, QStringLiteral("Prévia de texto"));
        QCOMPARE(note->mode(), int(MarkdownView::ReadingMode));
        QVERIFY(read->isChecked() && read->isEnabled());
        QVERIFY(!text->isEnabled() && !split->isEnabled() && !formatted->isEnabled());
        QCOMPARE(hint->text(), QStringLiteral("Prévia de texto"));
        text->click();
        QCOMPARE(note->mode(), int(MarkdownView::ReadingMode));
        note->setReadOnly(false);
        QVERIFY(text->isEnabled());
        w.currentMarkdownView()->setModified(false);
    }

    void boldItalicAndHeadings()
    {
        const QString path = write("bold.md", "word here\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        auto *bold = note->findChild<QAction *>(QStringLiteral("mdBoldAction"));
        auto *italic = note->findChild<QAction *>(QStringLiteral("mdItalicAction"));

        // Source editor: the markers go around the selection.
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *source = note->sourceEditor();
        QTextCursor c(source->document());
        c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        source->setTextCursor(c);
        italic->trigger();
        QCOMPARE(source->toPlainText(), QStringLiteral("*word* here\n"));
        QVERIFY(!italic->isChecked());

        QMenu *headings = shownMenu(note, QStringLiteral("mdHeadButton"));
        QVERIFY(headings);
        QVERIFY(find(headings, QStringLiteral("Parágrafo"))->isChecked());
        find(headings, QStringLiteral("Cabeçalho 2 (##)"))->trigger();
        QCOMPARE(source->toPlainText(), QStringLiteral("## *word* here\n"));
        headings = shownMenu(note, QStringLiteral("mdHeadButton"));
        QVERIFY(find(headings, QStringLiteral("Cabeçalho 2"))->isChecked());
        find(headings, QStringLiteral("Parágrafo"))->trigger();
        QCOMPARE(source->toPlainText(), QStringLiteral("*word* here\n"));

        // Formatted editor: bold is a format there, and the action follows the caret.
        note->setMode(MarkdownView::FormattedMode);
        WysiwygEditor *rich = note->formattedEditor();
        QVERIFY(rich);
        QTextCursor r(rich->document());
        r.movePosition(QTextCursor::EndOfBlock);
        r.movePosition(QTextCursor::StartOfWord);
        r.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        rich->setTextCursor(r);
        QCOMPARE(rich->textCursor().selectedText(), QStringLiteral("here"));
        bold->trigger();
        QVERIFY(bold->isChecked());
        QCOMPARE(note->markdownText(), QStringLiteral("*word* **here**\n"));
        QTextCursor start(rich->document());
        start.movePosition(QTextCursor::NextCharacter);
        rich->setTextCursor(start);
        QVERIFY(!bold->isChecked());
        QVERIFY(italic->isChecked());

        // The text commands need the note's characters on screen.
        QMenu *menu = shownMenu(note, QStringLiteral("mdFormatButton"));
        QAction *table = find(menu, QStringLiteral("Formatar tabela"));
        QVERIFY(table && !table->isEnabled());
        QVERIFY(table->toolTip().contains(QStringLiteral("Ctrl+E")));
        note->setMode(MarkdownView::EditorMode);
        menu = shownMenu(note, QStringLiteral("mdFormatButton"));
        QVERIFY(find(menu, QStringLiteral("Formatar tabela"))->isEnabled());
        note->setModified(false);
    }

    void viewOptions()
    {
        const QString path = write("view.md", "text\n");
        AppConfig::instance().setMarkdownReadingColumn(false);
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        QMenu *menu = shownMenu(note, QStringLiteral("mdViewOptsButton"));
        QVERIFY(menu);
        QAction *column = note->findChild<QAction *>(QStringLiteral("mdReadingColumnAct"));
        QAction *conceal = note->findChild<QAction *>(QStringLiteral("mdConcealAct"));
        QVERIFY(column && conceal);
        QVERIFY(!column->isChecked());
        column->trigger();
        QVERIFY(AppConfig::instance().markdownReadingColumn);

        // In the formatted mode the markup is not on screen.
        QCOMPARE(note->mode(), int(MarkdownView::FormattedMode));
        emit menu->aboutToShow();
        QVERIFY(!conceal->isEnabled());
        note->setMode(MarkdownView::EditorMode);
        emit menu->aboutToShow();
        QVERIFY(conceal->isEnabled());
        const bool dimmed = note->sourceEditor()->markupDimmed();
        QCOMPARE(conceal->isChecked(), dimmed);
        conceal->trigger();
        QCOMPARE(note->sourceEditor()->markupDimmed(), !dimmed);

        // A tab opened afterwards starts with the stored column.
        const QString other = write("view2.md", "more\n");
        w.openInTab(other, false);
        MarkdownView *second = w.currentMarkdownView();
        QVERIFY(second && second != note);
        QVERIFY(second->findChild<QAction *>(QStringLiteral("mdReadingColumnAct"))->isChecked());
        column->trigger();
        QVERIFY(!AppConfig::instance().markdownReadingColumn);
    }

    void printsThroughTheReadingView()
    {
        const QString path = write("print.md", "# Title\n\nSome printed text.\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        QVERIFY(note->findChild<QAction *>(QStringLiteral("viewPrintAction")));
        QVERIFY(note->canPrint(nullptr));
        QCOMPARE(note->printInfo().title, QStringLiteral("print"));
        QCOMPARE(note->printInfo().fileName, QStringLiteral("print.md"));

        const QString pdf = m_tmp.filePath("print.pdf");
        {
            QPdfWriter writer(pdf);
            pageprint::HeaderFooter bands;
            pageprint::PagePainter painter(&writer, bands, note->printInfo());
            QVERIFY(note->render(painter));
            QCOMPARE(painter.pagesEnded(), 1);
            painter.finish();
        }
        QVERIFY(QFileInfo(pdf).size() > 500);
        // The formatted mode gets its reading view emptied again.
        QCOMPARE(note->mode(), int(MarkdownView::FormattedMode));

        // A theme with light text never prints: the light colours take its place.
        ContentTheme dark;
        dark.group = 1;
        dark.hasMarkdownTheme = true;
        dark.markdownColors.text = QColor(230, 230, 230);
        note->applyContentTheme(dark);
        QVERIFY(note->isDarkCanvas());
        bool changed = false;
        const ContentTheme printed = note->printTheme(QString(), &changed);
        QVERIFY(changed);
        QVERIFY(printed.markdownColors.text.lightness() < 128);
        QVERIFY(printed.markdownColors.canvasLight.isEmpty());
        ContentTheme light;
        light.hasMarkdownTheme = true;
        light.markdownColors.text = QColor(20, 20, 20);
        note->applyContentTheme(light);
        QVERIFY(!note->isDarkCanvas());
        note->printTheme(QString(), &changed);
        QVERIFY(!changed);
        QVERIFY(!note->isPrintThemeInUse(QString()));
    }

    void outlineAndJumps()
    {
        QByteArray text = "# Um\n\ntexto\n\n## Dois\n\nmais\n\n## Tres\n\nfim\n";
        text += "linha com Palavra aqui\n"; // line 12
        const QString path = write("jumps.md", text);
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);

        auto *toggle = note->findChild<QAction *>(QStringLiteral("mdOutlineToggle"));
        QVERIFY(toggle);
        toggle->trigger();
        OutlinePanel *outline = note->outlinePanel();
        QVERIFY(outline && outline->isVisible());
        auto *splitter = qobject_cast<QSplitter *>(outline->parentWidget());
        QVERIFY(splitter && splitter->indexOf(outline) == 0);
        QTreeWidgetItem *um = outline->tree()->topLevelItem(0);
        QCOMPARE(um->text(0), QStringLiteral("Um"));
        QTreeWidgetItem *tres = um->child(1);
        QCOMPARE(tres->text(0), QStringLiteral("Tres"));
        emit outline->tree()->itemClicked(tres, 0);
        QCOMPARE(note->sourceEditor()->textCursor().blockNumber(), 8);
        QVERIFY(tres->font(0).bold());

        // In the reading view the caret goes to the heading without leaving the mode.
        note->setMode(MarkdownView::ReadingMode);
        QTRY_COMPARE(outline->headings().size(), 3);
        emit outline->tree()->itemClicked(outline->tree()->topLevelItem(0)->child(1), 0);
        QCOMPARE(note->mode(), int(MarkdownView::ReadingMode));
        QCOMPARE(note->readingView()->textCursor().block().text(), QStringLiteral("Tres"));

        // A line jump from the formatted mode goes to the source, selecting the term.
        note->setMode(MarkdownView::FormattedMode);
        QSignalSpy status(note, &MarkdownView::statusMessage);
        note->goToLine(12, QStringLiteral("PALAVRA"));
        QCOMPARE(note->mode(), int(MarkdownView::BothMode));
        QCOMPARE(note->sourceEditor()->textCursor().selectedText(), QStringLiteral("Palavra"));
        QCOMPARE(note->sourceEditor()->textCursor().blockNumber(), 11);
        QCOMPARE(status.size(), 1);
        note->goToLine(0);
        QCOMPARE(note->sourceEditor()->textCursor().blockNumber(), 0);
        // Past the end nothing happens.
        note->setMode(MarkdownView::ReadingMode);
        note->goToLine(400, QStringLiteral("x"));
        QCOMPARE(note->mode(), int(MarkdownView::ReadingMode));

        toggle->trigger();
        QVERIFY(!outline->isVisible());
    }

    void propertiesPanelEditsTheFrontMatter()
    {
        const QString path
            = write("props.md", "---\ntitle: Um\ntags: [a]\nstatus: x\n---\ncorpo da nota\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);
        QTextCursor body(note->sourceEditor()->document()->findBlockByNumber(5));
        body.movePosition(QTextCursor::EndOfWord);
        note->sourceEditor()->setTextCursor(body);
        const int caret = body.position();

        auto *toggle = note->findChild<QAction *>(QStringLiteral("mdPropsToggle"));
        toggle->trigger();
        PropertiesNotePanel *props = note->propertiesPanel();
        QVERIFY(props && props->isVisible());
        // Opened after the outline would be, it sits right of the content.
        auto *splitter = qobject_cast<QSplitter *>(props->parentWidget());
        QVERIFY(splitter->indexOf(props) > 0);
        auto *title = props->findChild<QLineEdit *>(QStringLiteral("prop:title"));
        QVERIFY(title);
        title->setText(QStringLiteral("Dois"));
        emit title->editingFinished();
        QCOMPARE(note->markdownText(),
                 QStringLiteral("---\ntitle: Dois\ntags: [a]\nstatus: x\n---\ncorpo da nota\n"));
        QCOMPARE(note->sourceEditor()->textCursor().position(), caret + 2);
        note->sourceEditor()->undo();
        QCOMPARE(note->markdownText(),
                 QStringLiteral("---\ntitle: Um\ntags: [a]\nstatus: x\n---\ncorpo da nota\n"));

        // A theme name is written trimmed and in lower case; one with a space removes the key.
        note->editFrontMatter([](const QString &text) {
            return exporttheme::setNamed(text, QStringLiteral("Serif-Book "));
        });
        QVERIFY(note->markdownText().contains(QStringLiteral("\ntheme: serif-book\n")));
        note->editFrontMatter([](const QString &text) {
            return exporttheme::setNamed(text, QStringLiteral("two words"));
        });
        QVERIFY(!note->markdownText().contains(QStringLiteral("theme")));

        // The theme button writes the named theme's colours into the note, which keeps its look.
        note->editFrontMatter([](const QString &text) {
            return exporttheme::setNamed(text, QStringLiteral("serif-book"));
        });
        auto *custom = props->findChild<QToolButton *>(QStringLiteral("propsThemeCustomBtn"));
        QVERIFY(custom && custom->isEnabled());
        QVERIFY(note->missingNoteTheme().isEmpty());
        custom->click();
        const exporttheme::NoteTheme written = exporttheme::fromFrontMatter(note->markdownText());
        QCOMPARE(written.kind, quint32(exporttheme::NoteTheme::Inline));
        QVERIFY(!written.theme.font.isEmpty());
        QVERIFY(note->markdownText().endsWith(QStringLiteral("corpo da nota\n")));
        QVERIFY(!custom->isEnabled());
        note->editFrontMatter([](const QString &text) { return exporttheme::removeKeys(text); });

        // A theme no one has is named in the panel.
        note->editFrontMatter([](const QString &text) {
            return exporttheme::setNamed(text, QStringLiteral("ninguem-tem"));
        });
        QTRY_COMPARE(note->missingNoteTheme(), QStringLiteral("ninguem-tem"));
        QTRY_VERIFY(props->findChild<QLabel *>(QStringLiteral("propsThemeHint"))->isVisible());
        note->editFrontMatter([](const QString &text) { return exporttheme::removeKeys(text); });

        // The same value again is no edit; the reading mode locks the panel.
        QCOMPARE(note->applyFrontMatterEdit([](const QString &text) {
            return frontmatter::setValue(text, QStringLiteral("status"), QStringLiteral("x"));
        }),
                 1);
        note->setMode(MarkdownView::ReadingMode);
        QVERIFY(!props->isEnabled());
        note->setMode(MarkdownView::EditorMode);
        QVERIFY(props->isEnabled());
        note->setModified(false);

        // A note that is only its front matter, without a final line break, is rewritten whole.
        note->replaceText(QStringLiteral("---\na: 1\n---"));
        note->editFrontMatter([](const QString &text) {
            return frontmatter::setValue(text, QStringLiteral("a"), QStringLiteral("2"));
        });
        QCOMPARE(note->markdownText().count(QStringLiteral("---")), 2);
        QVERIFY(note->markdownText().startsWith(QStringLiteral("---\na: 2\n---")));
        note->setModified(false);
    }

    void templateBar()
    {
        const QString path = write("Modelos/aula.md", "# {{titulo}}\n\nCorpo\n");
        const QString sibling = write("ModelosVelhos/nota.md", "texto\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        auto *bar = note->findChild<QWidget *>(QStringLiteral("templateBar"));
        auto *field = note->findChild<QToolButton *>(QStringLiteral("templateInsertField"));
        auto *syntax = note->findChild<QToolButton *>(QStringLiteral("templateShowSyntax"));
        QVERIFY(bar && field && syntax);
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(note->isInTemplatesFolder());
        QCOMPARE(note->mode(), int(MarkdownView::FormattedMode));
        QVERIFY(syntax->isEnabled() && syntax->isChecked());

        // Turning the syntax off reloads the formatted editor; the note keeps its fields.
        syntax->click();
        QVERIFY(!note->showsTemplateFields());
        QCOMPARE(note->markdownText(), QStringLiteral("# {{titulo}}\n\nCorpo\n"));
        QVERIFY(!note->isModified());

        note->setMode(MarkdownView::BothMode);
        QVERIFY(!syntax->isEnabled());
        QVERIFY(syntax->toolTip().startsWith(QStringLiteral("Vale no editor formatado")));
        QVERIFY(field->isEnabled());
        QTextCursor end(note->sourceEditor()->document());
        end.movePosition(QTextCursor::End);
        note->sourceEditor()->setTextCursor(end);
        QMenu *fields = field->menu();
        QVERIFY(fields && !fields->actions().isEmpty());
        const QString snippet = fields->actions().first()->data().toString();
        QVERIFY(snippet.startsWith(QStringLiteral("{{")));
        fields->actions().first()->trigger();
        QVERIFY(note->markdownText().endsWith(snippet));

        note->setMode(MarkdownView::ReadingMode);
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->toolTip(),
                 QStringLiteral("Troque para um modo de edição para inserir campos"));

        // The preview renders the fields it can fill and leaves the note alone.
        const QString before = note->markdownText();
        QDialog *dialog = note->createTemplatePreviewDialog();
        auto *body = dialog->findChild<MarkdownPreview *>(QStringLiteral("templatePreviewBody"));
        QVERIFY(body);
        QVERIFY(body->markdownSource().startsWith(QStringLiteral("# Título da nota")));
        delete dialog;
        QCOMPARE(note->markdownText(), before);
        note->setModified(false);

        // A folder whose name only begins with the templates folder's is not one.
        w.openInTab(sibling, false);
        MarkdownView *plain = w.currentMarkdownView();
        QVERIFY(plain && plain != note);
        QVERIFY(!plain->isInTemplatesFolder());
        QVERIFY(!plain->findChild<QWidget *>(QStringLiteral("templateBar"))->isVisible());
    }

    void writesPdfFiles()
    {
        const QString note = write("pdf/capitulo.md", "# Capítulo\n\ntexto <!-- nota -->\n");
        MarkdownView view;
        view.setWorkspaceRoot(m_tmp.filePath("ws"));
        const QString a4 = m_tmp.filePath("a4.pdf");
        QVERIFY(view.writePdfFor(QStringLiteral("# Capítulo\n\ntexto\n"), note, a4));
        {
            QPdfDocument pdf;
            QCOMPARE(pdf.load(a4), QPdfDocument::Error::None);
            QCOMPARE(pdf.pageCount(), 1);
            QCOMPARE(qRound(pdf.pagePointSize(0).width()), 595);
        }
        MarkdownView::PdfChoices letter;
        letter.paper = 1;
        letter.pageNumbers = true;
        view.setPdfChoices(letter);
        const QString us = m_tmp.filePath("letter.pdf");
        QVERIFY(view.writePdf(us, QStringLiteral("t"), QString()));
        {
            QPdfDocument pdf;
            QCOMPARE(pdf.load(us), QPdfDocument::Error::None);
            QCOMPARE(qRound(pdf.pagePointSize(0).width()), 612);
        }

        // A folder that cannot be written: false, and nothing left behind.
        const QString locked = m_tmp.filePath("locked");
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool root = QFileInfo(locked).isWritable();
        if (!root) {
            QVERIFY(!view.writePdfFor(QStringLiteral("x\n"), note, locked + "/out.pdf"));
            QVERIFY(QDir(locked)
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
        }
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void darkPaletteRecoloursGlyphs()
    {
        MarkdownView view;
        auto *bold = view.findChild<QAction *>(QStringLiteral("mdBoldAction"));
        QVERIFY(bold);
        if (bold->icon().isNull())
            QSKIP("no icon theme glyph for bold");
        const QImage before = bold->icon().pixmap(16, 16).toImage();
        QPalette dark = view.palette();
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(250, 0, 0));
        view.setPalette(dark);
        const QImage after
            = bold->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        bool red = false;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QColor c = after.pixelColor(x, y);
                red = red || (c.alpha() >= 128 && c.red() > 200 && c.green() < 50);
            }
        }
        QVERIFY(red);
        view.setPalette(QPalette());
        QCOMPARE(bold->icon().pixmap(16, 16).toImage(), before);
    }
};

QTEST_MAIN(TestNoteToolbarWindow)
#include "tst_notetoolbarwindow.moc"
