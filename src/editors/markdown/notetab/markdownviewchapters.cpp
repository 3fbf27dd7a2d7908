// The note tab's chapter controls: the note's place among the chapters of its binder, the
// previous and next chapter, the chapter menu and the writing of missing chapters.

#include "academic/binders/binder.h"
#include "academic/binders/binderoutline.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void MarkdownView::buildChapterBar()
{
    m_chapterPrev = m_toolbar->addAction(icons::icon(QStringLiteral("chapter-prev")),
                                         tr("Capítulo anterior"));
    m_chapterPrev->setObjectName(QStringLiteral("mdChapterPrev"));
    m_chapterPrev->setShortcut(QKeySequence(Qt::ALT | Qt::Key_PageUp));
    m_chapterPrev->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_chapterPrev);
    connect(m_chapterPrev, &QAction::triggered, this, [this] { goToAdjacentChapter(-1); });

    m_chapterPos = new QToolButton(this);
    m_chapterPos->setObjectName(QStringLiteral("mdChapterPos"));
    m_chapterPos->setAutoRaise(true);
    m_chapterPos->setPopupMode(QToolButton::InstantPopup);
    m_chapterPos->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(m_chapterPos);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillChapterMenu(menu); });
    m_chapterPos->setMenu(menu);
    m_chapterPosAction = m_toolbar->addWidget(m_chapterPos);

    m_chapterNext
        = m_toolbar->addAction(icons::icon(QStringLiteral("chapter-next")), tr("Próximo capítulo"));
    m_chapterNext->setObjectName(QStringLiteral("mdChapterNext"));
    m_chapterNext->setShortcut(QKeySequence(Qt::ALT | Qt::Key_PageDown));
    m_chapterNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_chapterNext);
    connect(m_chapterNext, &QAction::triggered, this, [this] { goToAdjacentChapter(1); });

    m_toolbar->addSeparator();
    updateChapterBar();
}

void MarkdownView::updateChapterBar()
{
    if (!m_chapterPos)
        return;
    const binder::Position position = binder::position(filePath());
    const bool visible = position.index >= 1 && position.count >= 1;
    m_chapterPrev->setVisible(visible);
    m_chapterPosAction->setVisible(visible);
    m_chapterNext->setVisible(visible);
    if (!visible)
        return;
    m_chapterPos->setText(tr("Capítulo %1 de %2").arg(position.index).arg(position.count));
    m_chapterPos->setToolTip(tr("Ir para outro capítulo desta pasta"));
    m_chapterPrev->setEnabled(!position.previous.isEmpty());
    m_chapterNext->setEnabled(!position.next.isEmpty());
}

void MarkdownView::goToAdjacentChapter(int step)
{
    const QString path = filePath();
    if (path.isEmpty())
        return;
    const QString target = step < 0 ? binder::previousChapter(path) : binder::nextChapter(path);
    if (!target.isEmpty())
        emit openNote(target);
}

void MarkdownView::fillChapterMenu(QMenu *menu)
{
    menu->clear();
    const QString path = filePath();
    if (path.isEmpty())
        return;
    const QString root = binder::rootOf(path);
    const QString base = root.isEmpty() ? QFileInfo(path).absolutePath() : root;
    const QList<binder::Entry> rows
        = root.isEmpty() ? binder::entries(base, true) : binder::tableOfContents(root, true);
    const QDir dir(base);
    const QFileInfo shown(path);
    int number = 0;
    bool outOfOrderShown = false;
    for (const binder::Entry &row : rows) {
        if (!row.inOrder && !outOfOrderShown) {
            menu->addSeparator();
            menu->addAction(tr("Fora da ordem"))->setEnabled(false);
            outOfOrderShown = true;
        }
        QString label;
        if (row.inOrder && !row.missing && row.depth == 0)
            label = QStringLiteral("%1. %2").arg(++number).arg(row.title);
        else if (row.inOrder && !row.missing)
            label = QStringLiteral("    ") + row.title;
        else
            label = row.title;
        if (row.missing) {
            QAction *item = menu->addAction(label);
            item->setEnabled(false);
            item->setToolTip(tr("%1 — o arquivo não está na pasta").arg(row.name));
            continue;
        }
        QString target = dir.absoluteFilePath(row.name);
        if (row.isFolder) {
            target = binder::indexPath(target);
            if (!QFileInfo::exists(target)) {
                menu->addAction(label)->setEnabled(false);
                continue;
            }
        }
        QAction *item = menu->addAction(label);
        item->setCheckable(true);
        item->setChecked(QFileInfo(target) == shown);
        connect(item, &QAction::triggered, this, [this, target] { emit openNote(target); });
    }
    menu->setToolTipsVisible(true);
}

void MarkdownView::createMissingChapters()
{
    const QString path = filePath();
    const QString root = path.isEmpty() ? QString() : binder::rootOf(path);
    if (root.isEmpty())
        return;
    QString error;
    const QStringList written = binder::createMissingChapters(
        root, m_workspaceRoot, QDateTime::currentDateTime(), &error);
    updateChapterBar();
    refreshOutline();
    if (!written.isEmpty())
        emit statusMessage(tr("%n capítulo(s) criado(s).", nullptr, int(written.size())));
    else if (error.isEmpty())
        emit statusMessage(tr("Nenhum capítulo a criar."));
    else
        emit statusMessage(tr("Não foi possível criar os capítulos."));
}

void MarkdownView::openChapterEntry(const QString &name)
{
    const QString path = filePath();
    if (path.isEmpty() || name.isEmpty())
        return;
    const QString root = binder::rootOf(path);
    if (root.isEmpty())
        return;
    QString target = QDir(root).absoluteFilePath(name);
    if (QFileInfo(target).isDir())
        target = binder::indexPath(target);
    if (QFileInfo::exists(target) && QFileInfo(target) != QFileInfo(path))
        emit openNote(target);
}
