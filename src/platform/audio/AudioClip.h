#pragma once

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace Torvane::Platform {

// A decoded sound, shared by the sources that play it. It frees itself in the backend when the last
// holder lets go, unless the backend is already gone.
class AudioClip {
public:
    AudioClip(std::string name, ClipHandle handle, std::weak_ptr<AudioBackend> backend)
        : m_name(std::move(name)), m_handle(handle), m_backend(std::move(backend)) {}
    ~AudioClip() {
        if (auto backend = m_backend.lock()) backend->FreeClip(m_handle);
    }
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    ClipHandle Handle() const { return m_handle; }

private:
    std::string m_name;
    ClipHandle m_handle;
    std::weak_ptr<AudioBackend> m_backend;
};

} // namespace Torvane::Platform
