#pragma once
// Every key the game keeps in the preference store. Integer keys read 0 and string keys read "" when
// they were never written; no key is used with both types.
#include <string>
#include <string_view>

namespace qb::keys {

constexpr std::string_view kScore = "score";                // int: best score ever
constexpr std::string_view kSausageCount = "sausageCount";  // int: collected and not yet spent
constexpr std::string_view kSoundStatus = "soundStatus";    // int: 1 sound off, anything else on
constexpr std::string_view kLaunchNet = "launchNet";        // int: 1 the launch probe succeeded
constexpr std::string_view kWinIndex = "winIndex";          // int: held prize 0..5, -1 none
constexpr std::string_view kWinTime = "winTime";            // string: when the prize runs out
constexpr std::string_view kOpenTime = "openTime";          // string: when the wheel may spin again
// The same two ends as full local dates and times ("2026-05-08T09:00:00"), written beside the short
// texts and read first (rewards/StoredEnd.h): a clock set back cannot make them look like last month's.
constexpr std::string_view kWinDateTime = "winDateTime";    // string: when the prize runs out, in full
constexpr std::string_view kOpenDateTime = "openDateTime";  // string: when the wheel may spin again, in full
constexpr std::string_view kLevelP = "levelP";              // int: collection level 1..4
constexpr std::string_view kOpenCount = "openCount";        // int: collection rewards opened
constexpr std::string_view kSkinType = "skinType";          // int: 0 ready-made, 1 custom
constexpr std::string_view kSkinTypeRemember = "skinTypeRemember";
constexpr std::string_view kSkinsCount = "skinsCount";  // int: custom skins in Data.dat

// Key families: a fixed prefix followed by a decimal index without leading zeros.
constexpr std::string_view kSkinsSimple = "SkinsSimple";
constexpr std::string_view kSkinsSubscribe = "SkinsSubscribe";
constexpr std::string_view kMySkinStatus = "mySkinStatus";
inline std::string Family(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

// The desktop's volume sliders (ours, beside the sound switch): ints 0..100, missing means 100.
constexpr std::string_view kMusicVolume = "musicVolume";
constexpr std::string_view kEffectsVolume = "effectsVolume";

// Prize numbers as "winIndex" holds them.
constexpr int kPrizeDoubleScore = 0;
constexpr int kPrizeNewBackground = 1;
constexpr int kPrizeNewFood = 2;
constexpr int kPrizeNewParticles = 3;
constexpr int kPrizeBot = 4;
constexpr int kPrizeExtraLife = 5;

}  // namespace qb::keys
