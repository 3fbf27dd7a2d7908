#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class QsciScintillaBase;

// Records what the user does in one Scintilla editor as the messages the component reports
// while recording, keeps them as a line of text and plays them back.
class MacroRecorder
{
public:
    struct Step
    {
        unsigned int message = 0;
        quint64 wParam = 0;
        qint64 lParam = 0;
        QByteArray text;
        bool hasText = false;
        bool relative = false;
    };

    explicit MacroRecorder(QsciScintillaBase *editor);
    ~MacroRecorder();
    MacroRecorder(const MacroRecorder &) = delete;
    MacroRecorder &operator=(const MacroRecorder &) = delete;

    void start();
    void stop();
    bool isRecording() const { return m_recording; }
    void recordStep(unsigned int message, unsigned long wParam, void *lParam);
    QString serialize() const;
    bool load(const QString &text);
    void playOnce();
    // Plays until the caret reaches the end, a pass brings it no nearer, the limit is reached
    // or progress answers false; the number of passes played.
    int playUntilDone(int limit, const std::function<bool(int passes)> &progress);
    QList<Step> steps() const { return m_steps; }

private:
    QPointer<QsciScintillaBase> m_editor;
    QList<Step> m_steps;
    QMetaObject::Connection m_connection;
    bool m_recording = false;
};
