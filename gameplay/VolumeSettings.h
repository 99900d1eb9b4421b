#pragma once
// The settings panel's music and effects sliders (0..1). Each is remembered as a whole percentage
// under its own key and applied as the volume of its audio group, on top of the sound switch.
#include "platform/core/Component.h"

namespace qb {

class Slider;

class VolumeSettings : public Component {
public:
    Slider* musicSlider = nullptr;
    Slider* effectsSlider = nullptr;

    void SetMusicVolume(float volume);    // bound to the music slider
    void SetEffectsVolume(float volume);  // bound to the effects slider

protected:
    void Start() override;
};

}  // namespace qb
