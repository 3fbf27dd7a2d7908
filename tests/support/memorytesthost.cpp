#include "support/memorytesthost.h"

#include "app/files/fileio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

TestTextPage::TestTextPage(const QString &path, MemoryHost::PageKind kind, QWidget *parent)
    : QWidget(parent)
    , path(path)
    , kind(kind)
{
    auto *layout = new QVBoxLayout(this);
    editor = new QPlainTextEdit(this);
    layout->addWidget(editor);
}

bool TestTextPage::load()
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    diskText = QString::fromUtf8(f.readAll());
    editor->setPlainText(diskText);
    editor->document()->setModified(false);
    return true;
}

bool TestTextPage::save(QString *error)
{
    const QString t = text();
    if (!fileio::saveAtomically(path, t.toUtf8(), error))
        return false;
    diskText = t;
    editor->document()->setModified(false);
    return true;
}

void TestTextPage::setText(const QString &t)
{
    QTextCursor c(editor->document());
    c.select(QTextCursor::Document);
    c.insertText(t);
    editor->document()->setModified(true);
}

TestHost::TestHost(int count)
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < count; ++i) {
        auto *tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        panes << tabs;
    }
}

TestTextPage *TestHost::open(const QString &path, PageKind kind, int pane)
{
    auto *page = new TestTextPage(path, kind);
    page->load();
    panes.at(pane)->addTab(page, path.section('/', -1));
    return page;
}

void TestHost::runAfterSaveHooks(const QString &path, bool explicitSave)
{
    hooks << path + '|' + (explicitSave ? "1" : "0");
}

void TestHost::closeTabsUnder(const QString &path)
{
    closed << path;
    for (QTabWidget *tabs : std::as_const(panes)) {
        for (int i = tabs->count() - 1; i >= 0; --i) {
            if (filePathOf(tabs->widget(i)) == path) {
                QWidget *page = tabs->widget(i);
                tabs->removeTab(i);
                page->deleteLater();
            }
        }
    }
}

bool TestHost::isPinned(QTabWidget *tabs, int index)
{
    return pinned.contains(tabs->widget(index));
}

QString TestHost::documentPathOf(QWidget *page)
{
    if (auto *t = qobject_cast<TestTextPage *>(page))
        return t->documentPath.isEmpty() ? t->path : t->documentPath;
    return {};
}

QWidget *
TestHost::releasePage(QTabWidget *tabs, int index, const QString &key, const QJsonObject &state)
{
    auto *ph = new TestPlaceholder(key, state);
    QWidget *current = tabs->currentWidget();
    const QString text = tabs->tabText(index);
    const QSignalBlocker block(tabs);
    tabs->removeTab(index);
    tabs->insertTab(index, ph, text);
    tabs->setCurrentWidget(current);
    return ph;
}

MemoryHost::PageKind TestHost::kindOf(QWidget *page)
{
    if (auto *t = qobject_cast<TestTextPage *>(page))
        return t->kind;
    if (qobject_cast<TestPlaceholder *>(page))
        return PageKind::Placeholder;
    return PageKind::Other;
}

QString TestHost::filePathOf(QWidget *page)
{
    if (auto *t = qobject_cast<TestTextPage *>(page))
        return t->path;
    if (auto *p = qobject_cast<TestPlaceholder *>(page))
        return p->key;
    return {};
}

bool TestHost::isModified(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t && t->isModified();
}

void TestHost::setModified(QWidget *page, bool modified)
{
    if (auto *t = qobject_cast<TestTextPage *>(page))
        t->editor->document()->setModified(modified);
}

bool TestHost::save(QWidget *page, QString *error)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t && t->save(error);
}

bool TestHost::keepLoaded(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t && t->keepLoaded;
}

QJsonObject TestHost::viewState(QWidget *page)
{
    if (auto *t = qobject_cast<TestTextPage *>(page))
        return {{"cursor", t->editor->textCursor().position()}};
    return {};
}

void TestHost::applyViewState(QWidget *page, const QJsonObject &state)
{
    if (auto *t = qobject_cast<TestTextPage *>(page)) {
        QTextCursor c = t->editor->textCursor();
        c.setPosition(qMin(state.value("cursor").toInt(), t->text().size()));
        t->editor->setTextCursor(c);
    }
}

QWidget *TestHost::editorWidgetOf(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t ? t->editor : nullptr;
}

QString TestHost::currentText(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t ? t->text() : QString();
}

QString TestHost::diskText(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t ? t->diskText : QString();
}

void TestHost::setDiskText(QWidget *page, const QString &text)
{
    if (auto *t = qobject_cast<TestTextPage *>(page))
        t->diskText = text;
}

int TestHost::encodingOf(QWidget *)
{
    return QStringConverter::Utf8;
}

bool TestHost::reloadFromDisk(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t && t->load();
}

void TestHost::applyMergedText(QWidget *page, const QString &text)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    if (!t)
        return;
    const int pos = t->editor->textCursor().position();
    QTextCursor c(t->editor->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(text);
    c.endEditBlock();
    QTextCursor back = t->editor->textCursor();
    back.setPosition(qMin(pos, text.size()));
    t->editor->setTextCursor(back);
}

bool TestHost::isMonitoring(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t && t->monitoring;
}

bool TestHost::isBlockEditing(QWidget *page)
{
    auto *t = qobject_cast<TestTextPage *>(page);
    return t && t->blockEditing;
}

namespace memorytest {

bool shell(const QString &command)
{
    QProcess p;
    p.start("sh", {"-c", command});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString quote(const QString &path)
{
    QString q = path;
    q.replace("'", "'\\''");
    return "'" + q + "'";
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

BoxAnswerer::BoxAnswerer(const QString &text)
    : buttonText(text)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    timer->start(20);
}

void BoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box->property("answered").toBool())
        return;
    for (QAbstractButton *b : box->buttons()) {
        if (b->text().remove(QLatin1Char('&')) == buttonText) {
            box->setProperty("answered", true);
            ++boxes;
            texts << box->text();
            b->click();
            return;
        }
    }
}

} // namespace memorytest
