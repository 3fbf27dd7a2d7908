#include "capture/stickynotes/stickynotesmanager.h"

#include "app/store/store.h"
#include "capture/stickynotes/stickynotes.h"
#include "capture/stickynotes/stickynotewidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kSaveDelayMs = 600;
constexpr int kNewSide = 260;
constexpr int kCascadeStep = 28;
constexpr int kCascadeSteps = 8;

} // namespace

StickyNotesManager::StickyNotesManager(QObject *parent)
    : QObject(parent)
{
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &StickyNotesManager::save);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenRemoved, this, [this] {
            QTimer::singleShot(0, this, [this] {
                for (StickyNoteWidget *w : std::as_const(m_widgets))
                    fitToScreens(w, w->geometry());
            });
        });
    }
}

StickyNotesManager::~StickyNotesManager()
{
    flush();
    qDeleteAll(m_widgets);
    m_widgets.clear();
}

void StickyNotesManager::load()
{
    const QByteArray json = Store::instance()
                                .value(QLatin1String(stickynotes::kSettingKey), QString())
                                .toString()
                                .toUtf8();
    const stickynotes::Snapshot snapshot = stickynotes::parse(json);
    m_visible = snapshot.visible;
    for (const stickynotes::Note &note : snapshot.notes)
        createWidget(note, m_visible);
    emit visibilityChanged(m_visible);
}

void StickyNotesManager::save()
{
    stickynotes::Snapshot snapshot;
    snapshot.version = 1;
    snapshot.visible = m_visible;
    for (StickyNoteWidget *w : std::as_const(m_widgets))
        snapshot.notes.append(w->toNote());
    Store::instance().setValue(QLatin1String(stickynotes::kSettingKey),
                               QString::fromUtf8(stickynotes::serialize(snapshot)));
}

void StickyNotesManager::flush()
{
    if (!m_saveTimer->isActive())
        return;
    m_saveTimer->stop();
    save();
}

bool StickyNotesManager::savePending() const
{
    return m_saveTimer->isActive();
}

void StickyNotesManager::newNote()
{
    if (!m_visible)
        setAllVisible(true);
    const QList<stickynotes::Theme> themes = stickynotes::themes();
    stickynotes::Note note;
    note.id = stickynotes::newId();
    note.color = themes.at(m_newCount % themes.size()).name;
    QRect rect(120, 120, kNewSide, kNewSide);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        rect.moveCenter(screen->availableGeometry().center());
    const int offset = (m_newCount % kCascadeSteps) * kCascadeStep;
    note.x = rect.left() + offset;
    note.y = rect.top() + offset;
    note.w = kNewSide;
    note.h = kNewSide;
    ++m_newCount;
    createWidget(note, true)->showAndFocus();
    save();
}

void StickyNotesManager::removeNote(const QString &id)
{
    StickyNoteWidget *w = widgetFor(id);
    if (!w)
        return;
    m_widgets.removeOne(w);
    w->hide();
    w->deleteLater();
    save();
}

void StickyNotesManager::setAllVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    for (StickyNoteWidget *w : std::as_const(m_widgets))
        w->setVisible(on);
    emit visibilityChanged(on);
    save();
}

void StickyNotesManager::toggleVisible()
{
    setAllVisible(!m_visible);
}

StickyNoteWidget *StickyNotesManager::createWidget(const stickynotes::Note &note, bool show)
{
    auto *w = new StickyNoteWidget(note);
    connectWidget(w);
    fitToScreens(w, QRect(QPoint(note.x, note.y), w->size()));
    if (show)
        w->show();
    w->setPlaced(true);
    m_widgets.append(w);
    return w;
}

void StickyNotesManager::connectWidget(StickyNoteWidget *w)
{
    connect(w, &StickyNoteWidget::newRequested, this, &StickyNotesManager::newNote);
    connect(w, &StickyNoteWidget::deleteRequested, this, &StickyNotesManager::removeNote);
    connect(w, &StickyNoteWidget::changed, this, [this] { m_saveTimer->start(); });
    connect(w, &StickyNoteWidget::sendToDailyRequested, this, [this](const QString &id) {
        if (StickyNoteWidget *found = widgetFor(id))
            emit sendToDailyRequested(id, found->toNote().text);
    });
}

// Two stored notes with one id (a hand-edited setting) resolve to the first; the others keep
// their windows and are saved as they are.
StickyNoteWidget *StickyNotesManager::widgetFor(const QString &id) const
{
    for (StickyNoteWidget *w : m_widgets) {
        if (w->noteId() == id)
            return w;
    }
    return nullptr;
}

void StickyNotesManager::fitToScreens(StickyNoteWidget *widget, const QRect &desired)
{
    QList<QRect> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    QScreen *primary = QGuiApplication::primaryScreen();
    const QRect fallback = primary ? primary->availableGeometry() : QRect();
    widget->setGeometry(fitRect(desired, screens, fallback));
}

QRect StickyNotesManager::fitRect(const QRect &desired,
                                  const QList<QRect> &screens,
                                  const QRect &fallback)
{
    QRect target;
    qint64 best = 0;
    for (const QRect &screen : screens) {
        const QRect overlap = screen.intersected(desired);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > best) {
            best = area;
            target = screen;
        }
    }
    const bool centre = best == 0;
    if (centre)
        target = fallback;
    if (target.isEmpty())
        return desired;
    const int width = qMin(desired.width(), target.width());
    const int height = qMin(desired.height(), target.height());
    int x = desired.x();
    int y = desired.y();
    if (centre) {
        x = (target.left() + target.right()) / 2 - width / 2;
        y = (target.top() + target.bottom()) / 2 - height / 2;
    }
    x = qMax(target.left(), qMin(x, target.left() + target.width() - width));
    y = qMax(target.top(), qMin(y, target.top() + target.height() - height));
    return QRect(x, y, width, height);
}
