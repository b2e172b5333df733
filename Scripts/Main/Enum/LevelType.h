// The layout kind of a level; it picks the camera framing.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

// Eight layout kinds numbered from 0, so each number is one below its numeral (III is 2), with a
// text for each and a list for code that walks the kinds.
enum class LevelType : int32_t { I = 0, II = 1, III = 2, IV = 3, V = 4, VI = 5, VII = 6, VIII = 7 };

constexpr const char* ToString(LevelType t) {
    switch (t) {
        case LevelType::I: return "I";
        case LevelType::II: return "II";
        case LevelType::III: return "III";
        case LevelType::IV: return "IV";
        case LevelType::V: return "V";
        case LevelType::VI: return "VI";
        case LevelType::VII: return "VII";
        case LevelType::VIII: return "VIII";
    }
    return "?";
}

// Filled by hand: a new kind left out here would not be reached by code that walks the list.
template <>
struct EnumMembers<LevelType> {
    static constexpr std::array values{LevelType::I,  LevelType::II,  LevelType::III, LevelType::IV,
                                       LevelType::V,  LevelType::VI,  LevelType::VII, LevelType::VIII};
};

}  // namespace pl
