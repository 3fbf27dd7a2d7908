#pragma once

#include <QObject>

#include <array>
#include <functional>

class HotkeyFilter;

// The five Ctrl+Alt shortcuts that reach the program while another application has the focus:
// N quick capture, S new sticky note, H show or hide the sticky notes, R audio recording,
// P screen capture. GUI thread only.
class AppHotkeys : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCount = 5;
    static constexpr char kLetters[kCount + 1] = "NSHRP";

    explicit AppHotkeys(QObject *parent = nullptr);
    ~AppHotkeys() override;

    // Registers each letter that has an action (an empty action skips it); the ids of the
    // letters are 1 to 5, -1 for one skipped or refused. Run once; later changes of the
    // switches take effect at the next start.
    void registerAll(const std::array<std::function<void()>, kCount> &actions);
    // Releases the registered shortcuts; the ids stay as they are.
    void unregisterAll();

    // The id of a letter's shortcut (1 to 5), or -1 when it is not registered.
    int id(int index) const { return m_ids[index]; }
    bool isRegistered(QChar letter) const;

    // Runs the action of a registered id; nothing for any other id.
    void dispatch(int id);

private:
    std::array<int, kCount> m_ids{-1, -1, -1, -1, -1};
    std::array<std::function<void()>, kCount> m_actions;
    HotkeyFilter *m_filter = nullptr;
};
