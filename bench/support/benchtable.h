#pragma once

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// What every benchmark shares: runs that alternate between our path and its floor, the
// peak memory of one run, and the lines that `make bench` gathers into one table.
namespace benchtable {

// Lowest and median of a set of runs.
struct Figures
{
    double min = 0;
    double median = 0;
};

inline Figures figures(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

// Runs `ours` and `floor` in turn, `runs` times each, and gives their times in ms.
inline void alternate(int runs,
                      const std::function<double()> &ours,
                      const std::function<double()> &floor,
                      std::vector<double> *oursMs,
                      std::vector<double> *floorMs)
{
    for (int i = 0; i < runs; ++i) {
        oursMs->push_back(ours());
        floorMs->push_back(floor());
    }
}

inline double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

inline qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    return text.mid(at + qsizetype(strlen(key))).trimmed().split(' ').value(0).toLongLong();
}

// Measures how far the resident memory rises above where it stood at construction.
class PeakMemory
{
public:
    PeakMemory()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly))
            f.write("5");
        m_base = statusKb("VmRSS:");
    }
    double riseMb() const { return double(statusKb("VmHWM:") - m_base) / 1024.0; }
    static double peakMb() { return double(statusKb("VmHWM:")) / 1024.0; }

private:
    qint64 m_base = 0;
};

inline std::string ms(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, value < 10 ? "%.2f ms" : "%.0f ms", value);
    return text;
}

inline std::string mb(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f MB", value);
    return text;
}

// One row of the table that `make bench` prints; `goal` is the ratio to stay within.
inline void row(const std::string &path,
                const std::string &ours,
                const std::string &floor,
                double ratio,
                double goal,
                const std::string &note = {})
{
    std::printf("@row\t%s\t%s\t%s\t%.2fx\t%s %.1fx\t%s\n",
                path.c_str(),
                ours.c_str(),
                floor.c_str(),
                ratio,
                ratio <= goal ? "within" : "OVER",
                goal,
                note.c_str());
    std::fflush(stdout);
}

} // namespace benchtable
