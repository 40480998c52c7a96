/*
 * Provides a component that logs the hooks it receives, in order, so tests can compare the whole
 * sequence with an expected list. Several recorders share one journal, and their labels tell them
 * apart.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"

#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

// Writes "<label>.<Hook>" into a shared journal for every hook it receives.
class HookRecorder : public engine::Component {
public:
    // Frame hooks are off by default, so stepping extra frames does not fill the journal with
    // updates.
    HookRecorder(Journal& journal, std::string label, bool recordFrames = false)
        : m_journal(journal)
        , m_label(std::move(label))
        , m_recordFrames(recordFrames)
    {
    }

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override
    {
        if (m_recordFrames)
            Write("Update");
    }
    void LateUpdate() override
    {
        if (m_recordFrames)
            Write("LateUpdate");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { m_journal.push_back(m_label + "." + hook); }

    // Borrowed, so the journal must outlive the recorder, including hooks that run while the
    // engine shuts down.
    Journal& m_journal;
    std::string m_label;
    bool m_recordFrames;
};

} // namespace enginetest
