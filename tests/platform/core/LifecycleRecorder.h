/*
 * Test component that turns lifecycle callbacks into journal text, so a test can compare the call
 * order of several objects that share one vector.
 */
#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace Torvane::Platform::Testing {

// Writes "<label>.<callback>" to a shared journal for every lifecycle call it receives.
class LifecycleRecorder : public Component {
public:
    LifecycleRecorder(std::vector<std::string>& journal, std::string label)
        : m_journal(journal), m_label(std::move(label)) {}

    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counts each update but journals just the first, so the journal does not grow with the
        // frames.
        if (updates++ == 0) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) { m_journal.push_back(m_label + "." + what); }
    // Held by reference, so the vector must outlive the recorders, whose last entries come while
    // they are destroyed.
    std::vector<std::string>& m_journal;
    std::string m_label;
};

} // namespace Torvane::Platform::Testing
