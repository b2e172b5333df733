// The rating of a completed level on its panel: the stars won, lit one after another with a
// pop, the others left unlit; the moves used against the fewest; the level's best stars. And
// the confetti that falls over the panel as it comes up.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "Scripts/Main/LevelStars.h"
#include "Scripts/Main/MB.h"

namespace pl {

class Image;
class Text;

class StarRating : public MB {
public:
    static constexpr const char* kClassName = "StarRating";

    std::vector<Ref<Image>> stars;      // the stars won this time, left to right
    std::vector<Ref<Image>> bestStars;  // the level's best, left to right
    Ref<Text> movesTxt;                 // "12 MOVES · FEWEST 10"
    Ref<Text> bestTxt;                  // "BEST", "NEW BEST"
    Color lit{1.0f, 0.77f, 0.1f, 1};
    Color unlit{0.3f, 0.34f, 0.47f, 1};
    float firstDelay = 0.25f;  // seconds from the panel to the first star
    float step = 0.3f;         // seconds between stars
    float pop = 0.3f;          // the length of one star's pop

    void Show(const LevelResult& r);
    void Update() override;

    // The moves line: "12 MOVES · FEWEST 10" (just the moves when the fewest is not known).
    static std::string MovesText(const LevelResult& r);

    int shownStars() const { return won_; }

private:
    int won_ = 0;
    float clock_ = 0;
    bool running_ = false;
};

// Paper pieces that burst from the top of their rectangle and tumble down through it.
class Confetti : public MB {
public:
    static constexpr const char* kClassName = "Confetti";

    int pieces = 70;
    float lifetime = 2.6f;
    std::vector<Color> colors{{1.0f, 0.77f, 0.1f, 1}, {0.2f, 0.72f, 0.37f, 1}, {0.95f, 0.36f, 0.3f, 1},
                              {0.26f, 0.6f, 0.96f, 1}, {0.75f, 0.4f, 0.95f, 1}, {1, 1, 1, 1}};

    // Starts a new burst (the pieces of an older one are replaced).
    void Burst();
    void Update() override;
    size_t liveCount() const { return live_.size(); }

private:
    struct Piece {
        Ref<SceneObject> go;
        Vector2 pos, vel;
        float spin, phase, age;
    };
    std::vector<Piece> live_;
    std::mt19937 rng_{20240611u};
    void Clear();
};

}  // namespace pl
