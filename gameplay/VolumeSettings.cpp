/*
 * Carries two volumes between the stored preferences, the audio groups and the sliders. At start
 * the stored values go to the audio first and then to the sliders; later each slider change is
 * applied and stored at once.
 */
#include "gameplay/VolumeSettings.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "gameplay/GameAccess.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Slider.h"

namespace qb {
namespace {

// A stored percentage as 0..1; a missing or unreadable key is full volume.
float Stored(const Component& c, std::string_view key) {
    const auto value = Prefs(c).Find(key);
    if (!value || !std::holds_alternative<std::int32_t>(*value)) return 1;
    const int percent = std::get<std::int32_t>(*value);
    // Clamped first, so 150 gives 1 and -20 gives 0. The cast comes before the division, or 50
    // would divide to 0.
    return static_cast<float>(percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100;
}

void Apply(const Component& c, AudioGroup group, float volume) {
    if (auto* audio = c.engine().Service<AudioSystem>()) audio->SetGroupVolume(group, volume);
}

}  // namespace

void VolumeSettings::Start() {
    const float music = Stored(*this, keys::kMusicVolume), effects = Stored(*this, keys::kEffectsVolume);
    Apply(*this, AudioGroup::Music, music);
    Apply(*this, AudioGroup::Effects, effects);
    // Without notice, or positioning the slider could call the setter and write the preference
    // again.
    if (musicSlider != nullptr) musicSlider->SetValueWithoutNotify(music);
    if (effectsSlider != nullptr) effectsSlider->SetValueWithoutNotify(effects);
}

void VolumeSettings::SetMusicVolume(float volume) {
    Apply(*this, AudioGroup::Music, volume);
    // Rounded to whole percent: 0.337 plays as is, but is stored as 34 and returns as 0.34.
    Prefs(*this).SetInt(keys::kMusicVolume, static_cast<int>(std::lround(volume * 100)));
}

void VolumeSettings::SetEffectsVolume(float volume) {
    Apply(*this, AudioGroup::Effects, volume);
    Prefs(*this).SetInt(keys::kEffectsVolume, static_cast<int>(std::lround(volume * 100)));
}

}  // namespace qb
