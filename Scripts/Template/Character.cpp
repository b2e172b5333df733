#include "Scripts/Template/Character.h"

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Template/BotSpawner.h"

namespace pl {

void Character::Init() { tf()->SetParent(A::BS()->tf()); }

void Character::CreateName(std::shared_ptr<LeaderBoardData> lbd) {
    data = std::move(lbd);
    if (A::FollowType() == FollowType::None) return;
    // The follow modes put the name on the character's HUD pointer and on a floating label
    // ("Main/FollowName"); both widgets come with the HUD-pointer issue.
}

void Character::RemoveName() {
    if (A::FollowType() == FollowType::None) return;
    // The follow modes clear the HUD pointer's text and the floating label here; both widgets
    // come with the HUD-pointer issue.
}

}  // namespace pl
