#include "tasks/views/quickadd.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <functional>

namespace quickadd {

namespace {

using Options = QRegularExpression::PatternOptions;

const QRegularExpression &cachedRegex(const QString &pattern, Options options)
{
    static QMutex mutex;
    static QHash<QString, QRegularExpression *> cache;
    const QString key = QString::number(options.toInt()) + QLatin1Char('|') + pattern;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return **it;
    // Kept until the process ends; other threads hold references to them.
    auto *re = new QRegularExpression(pattern, options);
    cache.insert(key, re);
    return *re;
}

const Options kNone = QRegularExpression::NoPatternOption;
const Options kCase = QRegularExpression::CaseInsensitiveOption;
const Options kUni = QRegularExpression::UseUnicodePropertiesOption;

void stripMatches(QString &text,
                  const QRegularExpression &re,
                  const std::function<void(const QRegularExpressionMatch &)> &handler)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    bool any = false;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        any = true;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QLatin1Char(' ');
        last = m.capturedEnd();
        handler(m);
    }
    if (!any)
        return;
    out += QStringView(text).mid(last);
    text = out;
}

int priorityFromWord(const QString &word)
{
    const QString w = word.toLower();
    if (w == u"urgente" || w == u"urgent" || w == u"4")
        return 4;
    if (w == u"alta" || w == u"high" || w == u"3")
        return 3;
    if (w == u"media" || w == u"média" || w == u"medium" || w == u"med" || w == u"2")
        return 2;
    if (w == u"baixa" || w == u"low" || w == u"1")
        return 1;
    return 0;
}

int weekdayNumber(const QString &word)
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const char *const names[7][5] = {
            {"segunda", "seg", "monday", "mon", nullptr},
            {"terça", "terca", "ter", "tuesday", "tue"},
            {"quarta", "qua", "wednesday", "wed", nullptr},
            {"quinta", "qui", "thursday", "thu", nullptr},
            {"sexta", "sex", "friday", "fri", nullptr},
            {"sábado", "sabado", "sab", "saturday", "sat"},
            {"domingo", "dom", "sunday", "sun", nullptr},
        };
        for (int day = 0; day < 7; ++day)
            for (const char *name : names[day])
                if (name)
                    t.insert(QString::fromUtf8(name), day + 1);
        return t;
    }();
    return table.value(word.toLower(), 0);
}

const QRegularExpression &relativePattern(int kind)
{
    switch (kind) {
    case 0:
        return cachedRegex(QStringLiteral("\\b(depois de amanhã|depois de amanha|day after "
                                          "tomorrow|overmorrow)\\b"),
                           kCase | kUni);
    case 1:
        return cachedRegex(QStringLiteral("\\b(próxima semana|proxima semana|next week)\\b"),
                           kCase | kUni);
    case 2:
        return cachedRegex(QStringLiteral("\\b(?:em|in)\\s+(\\d{1,3})\\s+(?:dias?|days?)\\b"),
                           kCase);
    case 3:
        return cachedRegex(QStringLiteral("\\b(hoje|today)\\b"), kCase);
    case 4:
        return cachedRegex(QStringLiteral("\\b(amanhã|amanha|tomorrow)\\b"), kCase | kUni);
    default:
        return cachedRegex(
            QStringLiteral("\\b(segunda|seg|monday|mon|terça|terca|ter|tuesday|tue|quarta|qua|"
                           "wednesday|wed|quinta|qui|thursday|thu|sexta|sex|friday|fri|sábado|"
                           "sabado|sab|saturday|sat|domingo|dom|sunday|sun)\\b"),
            kCase | kUni);
    }
}

QDate relativeDate(int kind, const QRegularExpressionMatch &m, const QDate &today)
{
    switch (kind) {
    case 0:
        return today.addDays(2);
    case 1:
        return today.addDays(7);
    case 2:
        return today.addDays(m.captured(1).toInt());
    case 3:
        return today;
    case 4:
        return today.addDays(1);
    default: {
        const int w = weekdayNumber(m.captured(1));
        if (w < 1)
            return {};
        const int k = (w - today.dayOfWeek() + 7) % 7;
        return today.addDays(k == 0 ? 7 : k);
    }
    }
}

} // namespace

Parsed parse(const QString &text, const QDate &today)
{
    Parsed r;
    QString work = QLatin1Char(' ') + text + QLatin1Char(' ');

    stripMatches(work, cachedRegex(QStringLiteral("#([\\w\\-]+)"), kNone), [&](const auto &m) {
        const QString tag = m.captured(1);
        if (!tag.isEmpty() && !r.tags.contains(tag, Qt::CaseInsensitive))
            r.tags << tag;
    });
    stripMatches(work, cachedRegex(QStringLiteral("!([\\wáéíóúâ]+)"), kUni), [&](const auto &m) {
        const int p = priorityFromWord(m.captured(1));
        if (p > 0)
            r.priority = p;
    });
    stripMatches(work,
                 cachedRegex(QStringLiteral("\\b(\\d{1,2})\\s*(?:h(\\d{2})?|:(\\d{2}))\\b"), kCase),
                 [&](const auto &m) {
                     if (r.time.isValid())
                         return;
                     const int hour = m.captured(1).toInt();
                     int minutes = 0;
                     if (!m.captured(2).isEmpty())
                         minutes = m.captured(2).toInt();
                     else if (!m.captured(3).isEmpty())
                         minutes = m.captured(3).toInt();
                     if (hour <= 23 && minutes < 60)
                         r.time = QTime(hour, minutes);
                 });
    stripMatches(work,
                 cachedRegex(QStringLiteral("\\b(\\d{1,2})\\s*(am|pm)\\b"), kCase),
                 [&](const auto &m) {
                     if (r.time.isValid())
                         return;
                     int hour = m.captured(1).toInt() % 12;
                     if (m.captured(2).toLower() == u"pm")
                         hour += 12;
                     r.time = QTime(hour, 0);
                 });
    stripMatches(work,
                 cachedRegex(QStringLiteral("\\b(\\d{4})-(\\d{1,2})-(\\d{1,2})\\b"), kNone),
                 [&](const auto &m) {
                     const QDate d(
                         m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
                     if (!r.due.isValid() && d.isValid())
                         r.due = d;
                 });
    stripMatches(work,
                 cachedRegex(QStringLiteral("\\b(\\d{1,2})/(\\d{1,2})(?:/(\\d{2,4}))?\\b"), kNone),
                 [&](const auto &m) {
                     int year = today.year();
                     if (!m.captured(3).isEmpty()) {
                         year = m.captured(3).toInt();
                         if (year < 100)
                             year += 2000;
                     }
                     const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
                     if (!r.due.isValid() && d.isValid())
                         r.due = d;
                 });
    r.explicitDate = r.due.isValid();
    for (int kind = 0; kind <= 5; ++kind) {
        stripMatches(work, relativePattern(kind), [&](const auto &m) {
            const QDate d = relativeDate(kind, m, today);
            if (!r.due.isValid() && d.isValid())
                r.due = d;
        });
    }
    r.title = work.simplified();
    return r;
}

} // namespace quickadd
