// The keys of the game's persistent data store. A key's store text is its member name exactly
// ("IsWin", "Score", ...); the number is never used as a key. The value type and default of
// each key live in GameController::Datas().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class Data : int32_t {
    IsWin = 0,
    Score = 1,
    Best = 2,
    Level = 3,
    Diamond = 4,
    Coin = 5,
    PlayerName = 6,
    IsVibration = 7,
    PlayerSkinIdx = 8,
    LevelIdx = 9,
    IsSlower = 10,
    LvlRndIdx = 11,
    // The best stars won per level, one digit a level from level 1 (0: none yet).
    Stars = 12,
    IsSound = 13,
};

template <>
struct EnumMembers<Data> {
    static constexpr std::array values{Data::IsWin,         Data::Score,    Data::Best,       Data::Level,
                                       Data::Diamond,       Data::Coin,     Data::PlayerName, Data::IsVibration,
                                       Data::PlayerSkinIdx, Data::LevelIdx, Data::IsSlower,   Data::LvlRndIdx,
                                       Data::Stars,
                                       Data::IsSound};
};

// The store key of a member; "" for a number that names no member.
constexpr const char* ToString(Data d) {
    switch (d) {
        case Data::IsWin: return "IsWin";
        case Data::Score: return "Score";
        case Data::Best: return "Best";
        case Data::Level: return "Level";
        case Data::Diamond: return "Diamond";
        case Data::Coin: return "Coin";
        case Data::PlayerName: return "PlayerName";
        case Data::IsVibration: return "IsVibration";
        case Data::PlayerSkinIdx: return "PlayerSkinIdx";
        case Data::LevelIdx: return "LevelIdx";
        case Data::IsSlower: return "IsSlower";
        case Data::LvlRndIdx: return "LvlRndIdx";
        case Data::Stars: return "Stars";
        case Data::IsSound: return "IsSound";
    }
    return "";
}

// The member whose store key is `key` (case-sensitive), if any.
constexpr std::optional<Data> DataFromKey(std::string_view key) {
    for (Data d : EnumMembers<Data>::values)
        if (key == ToString(d)) return d;
    return std::nullopt;
}

}  // namespace pl
