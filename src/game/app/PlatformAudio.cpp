/*
 * Connects the game's audio manager to the platform's audio engine by wrapping the engine's mixer
 * and sources in the interfaces the manager works with. AddPlatformAudioManager prepares the mixer
 * first, then builds one pool of wrapped sources per channel and hands everything to a new
 * AudioManager component. The wrappers share ownership of the engine, so it lives at least as long
 * as they do. The sources of both pools also share one record of clips that failed to load.
 */
#include "game/app/PlatformAudio.h"

#include "platform/core/Log.h"

#include <set>

namespace Torvane::App {

using Audio::AudioManager;
using Audio::AudioSettings;
using Audio::IAudioMixer;
using Audio::ISoundSource;

namespace {

class PlatformMixer final : public IAudioMixer {
public:
    explicit PlatformMixer(std::shared_ptr<Platform::AudioEngine> engine) : m_engine(std::move(engine)) {}
    void SetFloat(std::string_view parameter, float decibels) override {
        // The result of setting the parameter is dropped on purpose, so a parameter the mixer does
        // not accept leaves no trace here. The names must match those exposed in
        // AddPlatformAudioManager.
        static_cast<void>(m_engine->Mixer().SetFloat(parameter, decibels));
    }

private:
    std::shared_ptr<Platform::AudioEngine> m_engine;
};

class PlatformSource final : public ISoundSource {
public:
    PlatformSource(std::shared_ptr<Platform::AudioEngine> engine, Platform::AudioSource& source,
                   std::shared_ptr<std::set<std::string>> failedClips)
        : m_engine(std::move(engine)), m_source(source), m_failedClips(std::move(failedClips)) {}

    bool IsPlaying() const override { return m_source.IsPlaying(); }
    void Stop() override { m_source.Stop(); }
    void SetLoop(bool loop) override { m_source.SetLoop(loop); }
    void SetVolume(float volume) override { m_source.SetVolume(volume); }
    void Play() override {
        // After a failed load or an empty clip name the source holds no clip, and this check turns
        // the start into a no-op.
        if (m_source.Clip()) m_source.Play();
    }
    void SetClip(const std::string& clip) override {
        if (clip.empty()) {
            m_source.SetClip(nullptr);
            return;
        }
        // The load is tried again on each call; only the warning below is limited to the first
        // failure, because insert reports true just once per clip name.
        auto loaded = m_engine->LoadClip(clip);
        if (!loaded) {
            // Said once per clip: the sound is skipped on every later try as well.
            if (m_failedClips->insert(clip).second) {
                Platform::Log::Warning("[AudioManager] Clip cannot be loaded: " + loaded.Message());
            }
            // Clearing the clip keeps a failed load from replaying whatever the source held
            // before.
            m_source.SetClip(nullptr);
            return;
        }
        m_source.SetClip(loaded.Value());
    }

private:
    std::shared_ptr<Platform::AudioEngine> m_engine;
    // The reference comes from CreateSource on the engine held above, so the shared pointer must
    // stay beside it.
    Platform::AudioSource& m_source;
    // The clips this manager's sources could not load, shared by all of them.
    std::shared_ptr<std::set<std::string>> m_failedClips;
};

std::vector<AudioManager::Source> MakePool(const std::shared_ptr<Platform::AudioEngine>& engine,
                                           std::string_view group, int size,
                                           const std::shared_ptr<std::set<std::string>>& failedClips) {
    std::vector<AudioManager::Source> sources;
    // A size of zero or less gives an empty pool, and the manager then drops each play on that
    // channel.
    for (int i = 0; i < size; ++i) {
        sources.push_back(std::make_shared<PlatformSource>(engine, engine->CreateSource(group), failedClips));
    }
    return sources;
}

} // namespace

AudioManager& AddPlatformAudioManager(Platform::GameObject& object,
                                      std::shared_ptr<Platform::AudioEngine> engine, AudioSettings settings,
                                      PlatformAudioPools pools) {
    auto& mixer = engine->Mixer();
    // The groups come first because the parameters and the sources below refer to them by name.
    // The HasGroup check lets a second manager be added on the same engine without adding the
    // groups twice.
    for (std::string_view group : {std::string_view("Sfx"), std::string_view("GameMusic")}) {
        if (!mixer.HasGroup(group)) static_cast<void>(mixer.AddGroup(group));
    }
    static_cast<void>(mixer.ExposeParameter("Volume_Master", Platform::AudioMixer::MASTER));
    static_cast<void>(mixer.ExposeParameter("Volume_Sfx", "Sfx"));
    static_cast<void>(mixer.ExposeParameter("Volume_GameMusic", "GameMusic"));
    const auto failedClips = std::make_shared<std::set<std::string>>();
    auto sfx = MakePool(engine, "Sfx", pools.sfx, failedClips);
    auto music = MakePool(engine, "GameMusic", pools.gameMusic, failedClips);
    return object.AddComponent<AudioManager>(std::make_shared<PlatformMixer>(engine), std::move(sfx),
                                             std::move(music), std::move(settings));
}

} // namespace Torvane::App
