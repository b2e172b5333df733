// Car sensors, bumps and the queue: the contact rules by side and state, the pass into the
// car's own space, obstacles, the lock, the bounce, the physics set-up of the car template,
// the sensors' return, the queue slots and the tap target's start.
#include "tests/game/CarTestFixture.h"

#include "Scripts/Main/CarChild.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "content/Content.h"

namespace pl {
namespace {

// Two cars far apart: car 0 at (0, 0), car 1 at (2, 1).
constexpr const char* kLot = R"({
  "turnC": 9, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 9}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

// One board car and two waiting queue cars.
constexpr const char* kQueue = R"({
  "turnC": 9, "type": "I", "columns": 3, "rows": 3,
  "cars": [{"cell": 0}],
  "queue": [{"recentCell": 4}, {"recentCell": 1}],
  "spaces": [{"cell": 5, "side": "top", "car": 0}, {"cell": 2, "side": "top", "queueCar": 0},
             {"cell": 8, "side": "top", "queueCar": 1}]
})";

// The sensors are children of pumpSensorParent, found by object name; the same words serve as
// their collider tags and as the log entries of a bump. The result of Find is used unchecked, so
// the name has to be one of Front, Back, Left or Right.
BoxCollider* SensorOf(Car* c, const char* tag) {
    return c->pumpSensorParent->Find(tag)->gameObject()->GetComponent<BoxCollider>();
}

struct CarSensorTest : ::testing::Test, test::PlayFixture {
    Car* e = nullptr;  // the car whose collider met the sensor
    Car* o = nullptr;  // the sensor's owner

    // Both cars with an order in progress (a road, a line, the final approach allowed).
    void Setup(CarState oState, CarMovingState oMoving, CarMovingState eMoving) {
        Play(kLot);
        e = CarAt(0);
        o = CarAt(1);
        for (Car* c : {e, o}) {
            // Road, canGo, line and a lineIdx other than 0 are all given a value that a bump has
            // to clear. Without them the checks after a contact would pass even if nothing had
            // happened.
            c->road = {CellAt(1, 1)->go()};
            c->canGo = true;
            c->moveLine = Instantiate(ls->linePf)->GetComponent<LineRenderer>();
            c->lineIdx = 2;
        }
        o->currentState = oState;
        o->movingState = oMoving;
        e->movingState = eMoving;
        // A heading other than 0 shows that a bump only adds a tilt and keeps the yaw.
        o->tf()->SetEulerAngles({0, 70, 0});
        // Emptied last, so that Logged finds only what the contact itself writes and nothing from
        // the start of the level.
        logLines.clear();
    }
    // A bump cancels the orders of both cars, so all four conditions are needed. A false result
    // alone does not prove that nothing changed, which is why the contact test also checks that
    // both roads are still there.
    bool Bumped() const { return e->road.empty() && o->road.empty() && !e->canGo && !o->canGo; }
};

// One contact: the sensor touched, the state of its owner O, the movement of both cars, and what
// must follow. For rows without a bump oEuler and psBump are placeholders that are not checked.
struct ContactCase {
    const char* tag;
    CarState oState;
    CarMovingState oMoving, eMoving;
    bool bump, upset;
    Vector3 oEuler;   // after a bump
    int psBump;       // O's bump effect
    bool oFrontP;     // O's isFrontP afterwards
};

TEST_F(CarSensorTest, ContactsFollowTheSideAndBothCarsStates) {
    using S = CarMovingState;
    const CarState road = CarState::NotInPark, park = CarState::InPark;
    // The mover has to be driving for a bump. A parked owner is still bumped at its side, but its
    // front and back let the mover be. The mover is upset only when the owner stood still, not
    // when both were driving. A hit tilts the owner by 15 degrees: around x for back (+) and front
    // (-), around z for right (+) and left (-).
    const ContactCase cases[] = {
        {"Back", road, S::Idle, S::GoPath, true, true, {15, 70, 0}, 3, false},
        {"Front", road, S::Idle, S::GoPath, true, true, {-15, 70, 0}, 1, true},
        {"Right", road, S::Idle, S::GoPath, true, true, {0, 70, 15}, 2, true},
        {"Left", park, S::Idle, S::GoPath, true, true, {0, 70, -15}, 0, true},
        {"Back", park, S::Idle, S::GoPath, false, false, {}, 0, false},
        {"Front", park, S::Idle, S::GoPath, false, false, {}, 0, true},
        {"Back", road, S::GoPath, S::GoPath, true, false, {15, 70, 0}, 3, false},
        {"Front", road, S::GoPath, S::Idle, false, false, {}, 0, true},
        {"Back", road, S::GoIn, S::Idle, false, false, {}, 0, false},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " owner " + ToString(c.oState) + "/" + ToString(c.oMoving) + ", mover " +
                     ToString(c.eMoving));
        Setup(c.oState, c.oMoving, c.eMoving);
        // Starts as the opposite of the expected value, so the check proves that the contact wrote
        // it. The back sensor sets it to false and the others to true, with or without a bump.
        o->isFrontP = !c.oFrontP;
        Cell* claimed = CellAt(0, 3);
        e->inCell = claimed;
        claimed->isClicked = true;
        // A bump clears moveLine on both cars, so the line objects must be held here to see later
        // whether they are destroyed.
        Ref<SceneObject> eLine = e->moveLine->gameObject(), oLine = o->moveLine->gameObject();

        // Called directly rather than through the physics, so each row is exactly one contact with
        // known states and no movement before it.
        e->OnTriggerEnter(SensorOf(o, c.tag));
        EXPECT_FALSE(claimed->isClicked) << "every sensor contact releases the mover's space";
        EXPECT_EQ(o->isFrontP, c.oFrontP);
        EXPECT_EQ(Bumped(), c.bump);
        EXPECT_EQ(Logged(c.tag), c.bump);
        EXPECT_EQ(e->emotes[2]->isPlaying(), c.upset);
        EXPECT_EQ(o->emotes[4]->isPlaying(), c.bump);
        if (c.bump) {
            EXPECT_TRUE(e->carInWay);
            EXPECT_FALSE(e->moveLine);
            EXPECT_FALSE(o->moveLine);
            EXPECT_EQ(e->lineIdx, 0);
            EXPECT_EQ(o->lineIdx, 0);
            EXPECT_LT(Q::Ang(o->tf()->rotation(), Q::Euler(c.oEuler)), 0.01f);
            EXPECT_TRUE(o->psBumps[size_t(c.psBump)]->isPlaying());
            EXPECT_EQ(e->go, c.eMoving != S::Idle) << "a moving car is pushed";
            // The lines are destroyed by the end of this frame; until then the cars have merely
            // let go of them.
            Frame();
            EXPECT_FALSE(eLine);
            EXPECT_FALSE(oLine);
        } else {
            EXPECT_FALSE(e->road.empty());
            EXPECT_FALSE(o->road.empty());
            EXPECT_LT(Q::Ang(o->tf()->rotation(), Q::Euler(0, 70, 0)), 0.01f);
        }
    }
}

TEST_F(CarSensorTest, ACarOnItsLastFreeCellIntoItsSpaceIsLetThrough) {
    struct PassCase {
        const char* what;
        bool twice, fake, cellTaken;
        bool through;
    };
    // A car in GoIn passes when its road names a single cell, that cell is free and fakeGo is not
    // set. The second row shows that the entries are compared and not just counted: two entries of
    // (1, 2) are still one cell.
    const PassCase cases[] = {
        {"one free entry", false, false, false, true},
        {"the same entry twice", true, false, false, true},
        {"through cars", false, true, false, false},
        {"the cell is taken", false, false, true, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        Setup(CarState::NotInPark, CarMovingState::Idle, CarMovingState::GoIn);
        Cell* last = CellAt(1, 2);
        e->road = {last->go()};
        if (c.twice) e->road.push_back(last->go());
        e->fakeGo = c.fake;
        last->haveCar = c.cellTaken;
        e->OnTriggerEnter(SensorOf(o, "Back"));
        // Being let through means the mover switches off its own sensors and body, so it can slide
        // past the neighbour without further contacts. It also keeps its road; otherwise the
        // normal bump rules apply and the road is dropped.
        EXPECT_EQ(!e->pumpSensorParent->gameObject()->activeSelf(), c.through);
        EXPECT_EQ(!e->BodyCollider()->enabled(), c.through);
        EXPECT_EQ(Bumped(), !c.through);
        EXPECT_EQ(e->road.empty(), !c.through);
    }
}

TEST_F(CarSensorTest, AnObstacleBouncesTheCarAndDropsItsOrder) {
    Setup(CarState::NotInPark, CarMovingState::Idle, CarMovingState::GoIn);
    SceneObject* cone = SceneObject::Create("Cone");
    cone->tag = "Obstacle";
    auto* box = cone->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(1, 1, 1), true);
    Cell* space = CellAt(0, 3);
    e->inCell = space;
    // Space, claim and fakeGo are set so that their release can be seen. The obstacle has to free
    // the space, or it would stay marked as taken by a car that is no longer coming.
    space->isClicked = true;
    e->fakeGo = true;
    e->OnTriggerEnter(box);
    EXPECT_TRUE(e->carInWay);
    EXPECT_TRUE(e->go);
    EXPECT_FALSE(e->fakeGo);
    EXPECT_TRUE(e->road.empty());
    EXPECT_FALSE(e->canGo);
    EXPECT_FALSE(e->moveLine);
    EXPECT_TRUE(e->psBumps[1]->isPlaying());
    EXPECT_TRUE(e->emotes[2]->isPlaying());
    EXPECT_FALSE(space->isClicked);
    EXPECT_FALSE(e->inCell);
    EXPECT_FALSE(o->road.empty()) << "nobody else is touched";
}

TEST_F(CarSensorTest, OnlyACarLeavingReleasesTheLock) {
    Setup(CarState::NotInPark, CarMovingState::Idle, CarMovingState::Idle);
    e->carInWay = true;
    // Leaving a sensor is not enough, because the bodies may still be close together. The lock
    // falls when the other car's body collider has left.
    e->OnTriggerExit(SensorOf(o, "Back"));
    EXPECT_TRUE(e->carInWay);
    e->OnTriggerExit(o->BodyCollider());
    EXPECT_FALSE(e->carInWay);
}

TEST_F(CarSensorTest, TheBounceJumpsBackTowardsTheCellAndPushesForAMoment) {
    Setup(CarState::NotInPark, CarMovingState::Idle, CarMovingState::GoPath);
    const Vector3 home = e->currentCell->tf()->position();
    e->tf()->SetEulerAngles({0, 0, 0});
    // The car faces +z and stands 2 units past its cell, as after a hit at the front. With
    // isFrontP set, both the jump and the push go backwards, which here means towards the cell.
    e->tf()->SetPosition(home + Vector3(0, 0, 2));
    e->isFrontP = true;
    // The order is dropped as in a real bump; otherwise normal driving would add to the distances
    // measured below.
    e->road.clear();
    e->canGo = false;
    // The jump happens within this call, before the first wait, so it can be measured without
    // running a frame. What remains of the 2 units is 2 - 3 × spd.
    e->StartRoutine(e->BumpBack());
    EXPECT_NEAR(glm::distance(e->tf()->position(), home), 2 - 3 * e->spd, 1e-4f) << "one jump of 3 × spd";
    EXPECT_TRUE(e->go);
    const float z0 = e->tf()->position().z;
    World::Get().RunFrame(0.02f);
    // At 8 units per second a frame of 0.02 s moves the car 0.16.
    EXPECT_NEAR(e->tf()->position().z, z0 - 8 * 0.02f, 1e-4f) << "pushed backwards at 8 units per second";
    // Six frames are 0.1 s, which together with the 0.02 s above is past the end of the push.
    Frame(6);
    EXPECT_FALSE(e->go) << "the push ends after 0.08 s";
}

// Records every trigger contact of a car's root: the other collider's tag and whether it
// belongs to the car's own rigid body.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> enters;
    int own = 0;
    void OnTriggerEnter(Collider* other) override {
        enters.push_back(other->gameObject()->tag);
        // Colliders of one car share its rigid body, so comparing bodies tells a contact with the
        // car's own parts from one with another car.
        if (other->attachedRigidbody() == GetComponent<Rigidbody>()) ++own;
    }
};

TEST_F(CarSensorTest, TheTemplateReportsABodyInASensorOnceToEachCarAndNeverItsOwn) {
    Play(kLot);
    e = CarAt(0);
    o = CarAt(1);
    // The log is a component of its own and keeps receiving contacts while Car is disabled.
    for (Car* c : {e, o}) c->SetEnabled(false);  // the contacts only, no driving or bumping
    o->tf()->SetEulerAngles({0, 0, 0});
    e->tf()->SetEulerAngles({0, 0, 0});
    auto* eLog = e->gameObject()->AddComponent<ContactLog>();
    auto* oLog = o->gameObject()->AddComponent<ContactLog>();
    // E comes up behind O along O's forward axis, its nose first.
    const Vector3 target = o->tf()->position();
    e->tf()->SetPosition(target - Vector3(0, 0, 9));
    // Contacts caused by putting the cars in place are reported in this frame and then thrown
    // away, so that only those of the approach are counted.
    Frame();
    eLog->enters.clear();
    oLog->enters.clear();
    // 20 moves of 0.25 bring E from 9 units behind O to 4. The small moves let E pass through the
    // sensor before the bodies meet, and a contact reported again while it lasts would raise the
    // counts above one.
    for (int i = 0; i < 20; ++i) {
        e->tf()->SetPosition(e->tf()->position() + Vector3(0, 0, 0.25f));
        World::Get().RunFrame(0.02f);
    }
    auto count = [](const std::vector<std::string>& v, const char* t) { return std::count(v.begin(), v.end(), t); };
    EXPECT_EQ(count(eLog->enters, "Back"), 1) << "E's body in O's back sensor, once";
    EXPECT_EQ(count(oLog->enters, "Front"), 1) << "O's body in E's front sensor, once";
    EXPECT_EQ(count(eLog->enters, "Car"), 1);
    EXPECT_EQ(count(oLog->enters, "Car"), 1);
    EXPECT_EQ(count(eLog->enters, "CarChild") + count(oLog->enters, "CarChild"), 0) << "tap targets meet no sensor";
    EXPECT_EQ(eLog->own + oLog->own, 0);
}

TEST_F(CarSensorTest, TapsAndTheCellsProbesPassTheBodyAndHitTheTapTarget) {
    Play(kLot);
    Car* c = CarAt(1);
    RaycastHit hit;
    const Vector3 top = c->tf()->position() + Vector3(0, 30, 0);
    // The ray falls from 30 units above the car and may hit cars or cells. The first hit must be
    // the tap target, or a tap on the car would find the body or the cell beneath it.
    ASSERT_TRUE(Physics::Raycast(top, {0, -1, 0}, hit, 100, LayerMask::GetMask({"Car", "Cell"})));
    EXPECT_TRUE(hit.transform->gameObject()->CompareTag("CarChild"));
    // Along the ground, as a cell's backward probe runs, nothing of the car is in the way.
    const Vector3 side = c->tf()->position() + Vector3(-8, 0, 0);
    // The ray starts 8 units to the left and is 16 long, so it crosses the car's position and ends
    // 8 units beyond. Nothing is masked out here, so any part of the car in its way would be
    // listed.
    for (const RaycastHit& h : Physics::RaycastAll(side, {1, 0, 0}, 16))
        EXPECT_FALSE(h.transform->IsChildOf(c->tf())) << h.transform->gameObject()->name;
}

TEST_F(CarSensorTest, SensorsComeBackUnlessTheCarIsAQueueCarOrTheirParentIsHidden) {
    Play(kLot);
    Car* c = CarAt(0);
    SceneObject* front = c->pumpSensorParent->Find("Front")->gameObject();
    front->SetActive(false);
    // 30 frames are half a second, a little more than the 0.4 s the sensors take to return. The
    // same wait is used below, so a sensor that stays off does so by rule and not for lack of
    // time.
    Frame(30);
    EXPECT_TRUE(front->activeSelf()) << "back 0.4 s later";

    c->isQueCar = true;
    front->SetActive(false);
    Frame(30);
    EXPECT_FALSE(front->activeSelf());

    c->isQueCar = false;
    c->pumpSensorParent->gameObject()->SetActive(false);
    Frame(30);
    // activeSelf reads an object's own flag and not that of its parents. The sensor left off above
    // is switched on again, but has no effect as long as the parent stays hidden.
    EXPECT_TRUE(front->activeSelf());
    EXPECT_FALSE(c->pumpSensorParent->gameObject()->activeSelf()) << "the parent is not touched";
}

TEST_F(CarSensorTest, WaitingQueueCarsStandSevenUnitsApartBehindTheHeadAndMoveUp) {
    Play(kQueue);
    ASSERT_EQ(ls->queCars.size(), 2u);
    const Vector3 head = ls->currentLevel->enterPoint->transform()->position();
    for (size_t k = 0; k < 2; ++k) {
        Car* q = ls->queCars[k].Get();
        EXPECT_TRUE(q->isPosSnap);
        // Slot k lies 7 × k units behind the enter point along z: the first car stands on the
        // point itself, the second 7 units back.
        EXPECT_LT(glm::distance(q->tf()->position(), head - Vector3(0, 0, 7.0f * float(k))), 1e-4f) << k;
    }
    // The first one is called in: the second moves up by at most spd per check.
    Car* second = ls->queCars[1].Get();
    ls->queCars.erase(ls->queCars.begin());
    // One check is started per physics step and each acts once, 0.1 s later.
    for (int i = 0; i < 10; ++i) World::Get().RunFrame(0.02f);
    // The car has 7 units to go, so 7 minus the remaining distance is what it has covered. The ten
    // frames last 0.2 s, and with the delay of 0.1 s only the earlier checks have acted.
    const float moved = 7.0f - glm::distance(second->tf()->position(), head);
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 11 * second->spd + 1e-3f) << "no jump to the new slot";
    Frame(60);
    EXPECT_LT(glm::distance(second->tf()->position(), head), 1e-4f);
}

TEST_F(CarSensorTest, TheShippedLevelThreeLinesItsQueueUpSevenUnitsApart) {
    content::RegisterAll();
    // The level number is stored before the scene is loaded, so the spawner finds it when it sets
    // up its level.
    ExtensionData::Set(Data::Level, 3);
    World::Get().LoadScene("Main");
    Frame();  // the scene is there before anything asks for its spawner
    // The level is set up over several frames. The wait ends at isCarSet or after 60 frames, and
    // the 20 frames that follow give the queue time to take its slots.
    for (int i = 0; i < 60 && !(A::LS()->isCarSet); ++i) Frame();
    Frame(20);
    LevelSpawner* spawner = A::LS();
    // With fewer than two cars the loop below would check no spacing at all and still pass.
    ASSERT_GE(spawner->queCars.size(), 2u);
    const Vector3 head = spawner->currentLevel->enterPoint->transform()->position();
    for (size_t k = 0; k < spawner->queCars.size(); ++k)
        EXPECT_LT(glm::distance(spawner->queCars[k]->tf()->position(), head - Vector3(0, 0, 7.0f * float(k))), 1e-4f) << k;
}

TEST_F(CarSensorTest, TheTapTargetColoursTheCarAndReleasesTheLockAfterAMoment) {
    Play(kLot);
    World::Get().BeginBuild();
    SceneObject* o = Instantiate(World::Get().LoadTemplate(content::kCarTemplate));
    // Kept inactive while it is built, so that lotId is in place before the car starts. Start-up
    // picks the colour by it, and a later value would come too late.
    o->SetActive(false);
    World::Get().EndBuild();
    Car* c = o->GetComponent<Car>();
    c->lotId = 2;
    o->SetActive(true);
    // The car's first child is the tap target, and the tap target's first child is this object. It
    // is off in the template and has to be switched on by the start.
    SceneObject* shadow = c->tf()->GetChild(0)->GetChild(0)->gameObject();
    ASSERT_FALSE(shadow->activeSelf());
    Frame();
    EXPECT_TRUE(shadow->activeSelf()) << "the tap target's own first child is shown";
    // Colour 2 of the spawner's list, darkened to 70 %. The body, the parked model and the driver
    // must all match it, because the look changes from one to the other during a parking.
    const Color col = ls->cols[2] * 0.7f;
    EXPECT_EQ(c->changingMR->material()->color, col);
    EXPECT_EQ(c->inParkModel->GetComponent<MeshRenderer>()->material()->color, col);
    EXPECT_EQ(c->driver->tf()->GetChild(1)->gameObject()->GetComponent<SkinnedMeshRenderer>()->material()->color, col);
    auto* tap = c->child->GetComponent<CarChild>();
    EXPECT_TRUE(tap->isStarting);
    // While isStarting is set the start-up delay is still running, and a lock taken during it is
    // cleared at its end. The lock is set by hand here to stand for such a contact.
    c->carInWay = true;
    // With the first frame this makes 11, about 0.18 s and still within the delay. Twelve more
    // bring it to 23, about 0.38 s and past it.
    Frame(10);
    EXPECT_TRUE(c->carInWay);
    Frame(12);
    EXPECT_FALSE(tap->isStarting);
    EXPECT_FALSE(c->carInWay) << "a lock from the first 0.3 s is released";
}

// The wheels carry only the faces the board's camera can see: each wheel's outer face (a
// 12-sided disc) points away from the car on both sides, no face looks into the body, and no
// face points more than 60 degrees below the horizon, whichever side the wheel is on.
TEST_F(CarSensorTest, EveryWheelShowsItsOuterFaceAndNoFaceTheCameraCannotSee) {
    Play(kLot);
    Transform* model = CarAt(0)->modelParent.Get();
    int wheels = 0;
    for (int i = 0; i < model->childCount(); ++i) {
        Transform* t = model->GetChild(i);
        if (t->gameObject()->name != "Wheel") continue;
        ++wheels;
        SCOPED_TRACE(std::to_string(wheels));
        // Takes a corner from the wheel's space to the model's, so that wheels turned or mirrored
        // for the other side are judged in the same axes.
        const Matrix4 toModel = model->worldToLocalMatrix() * t->localToWorldMatrix();
        // The sign of the side the wheel is on. Multiplied by a normal's x it gives +1 for a face
        // pointing away from the car on either side: 1 × 1 on one, -1 × -1 on the other.
        const float out = t->localPosition().x > 0 ? 1.0f : -1.0f;
        const Mesh& m = *t->gameObject()->GetComponent<MeshRenderer>()->DrawnMesh();
        const auto& vs = m.vertices();
        const auto& ts = m.triangles();
        int outer = 0;
        for (size_t k = 0; k + 2 < ts.size(); k += 3) {
            const Vector3 a(toModel * Vector4(vs[size_t(ts[k])], 1)), b(toModel * Vector4(vs[size_t(ts[k + 1])], 1)),
                c(toModel * Vector4(vs[size_t(ts[k + 2])], 1));
            // The normal follows from the order of the corners, so a triangle wound the wrong way
            // counts as facing the opposite direction.
            const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
            // The sine of 30 degrees is 0.5, so a face may lean towards the body by up to 30
            // degrees and no more.
            EXPECT_GT(n.x * out, -0.5f) << "a face into the body";
            // The sine of 60 degrees is about 0.866, which is the limit below the horizon.
            EXPECT_GT(n.y, -0.866f) << "a face only seen from below";
            // Only faces pointing almost exactly outwards belong to the disc; a bevel or the tread
            // falls short of 0.999.
            if (n.x * out > 0.999f) ++outer;
        }
        EXPECT_EQ(outer, 10) << "the outer disc, 12 corners in 10 triangles";
    }
    // Wheels are found by name, so this count also guards against a renamed part, with which the
    // loop would check nothing.
    EXPECT_EQ(wheels, 4);
}

}  // namespace
}  // namespace pl
