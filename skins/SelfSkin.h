#pragma once
// The placement data of one skin part (a face, hair, eyes, eyebrows or an accessory), on every part
// template and on every copy. Positions are local positions in the skin's slots, in the layout units
// of the skin root.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace qb {

class SelfSkin : public Component {
public:
    // The category number is also the index of its tab, page, template list and slot.
    enum class Category { Faces, Hairs, Eyes, Eyesbrow, Accessories };
    enum class Accessories { Hat, Glass, Mustache, Beard, Other };

    std::int32_t id = 0;  // the index of the part's template in its list; what Data.dat stores
    Category category = Category::Faces;
    Vec3 position{};       // hairs: place in the hair slot; faces: place in the store preview
    float sizeDeltaX = 0;  // hairs: the width when the part was created
    Vec3 eyesPosition{};   // faces, from here on
    Vec3 eyesbrowPosition{};
    float eyesScale = 1;  // the skin's eye size, saved from the face
    float eyesbrowScale = 1;
    Accessories accessories = Accessories::Hat;  // accessories: the kind
    Vec3 hatPosition{};
    Vec3 glassPosition{};
    Vec3 mustachePosition{};
    Vec3 beardPosition{};
    Vec3 otherPosition{};  // kept for the art; an Other accessory stays where its template puts it

protected:
    void Awake() override;
};

template <>
struct EnumNames<SelfSkin::Category> {
    static constexpr std::array<const char*, 5> names{"Faces", "Hairs", "Eyes", "Eyesbrow", "Accessories"};
};
template <>
struct EnumNames<SelfSkin::Accessories> {
    static constexpr std::array<const char*, 5> names{"Hat", "Glass", "Mustache", "Beard", "Other"};
};

}  // namespace qb
