// The game's physics layers and the collision rules between them.
//
// The engine names only its built-in layers; the game's start at 8. The names are looked up at
// run time (taps cast against "Car" and "Cell", cells probe for "Ground"), so they are set up
// with the templates that use them: content::RegisterAll and the car and board templates'
// registrations call SetUp. A physics reset (Physics::ResetToDefaults, between tests) clears
// them; registering the templates again brings them back. Calling it again is harmless.
#pragma once

namespace pl::GameLayers {

inline constexpr int Car = 8;      // cars' tap targets and models
inline constexpr int Cell = 9;     // the board's cells
inline constexpr int Ground = 10;  // the ground around the board, where drivers walk to
inline constexpr int Sensor = 11;  // the cars' contact sensors

// Names the four layers. Sensors see car bodies (on "Ignore Raycast") and nothing else, so two
// cars' sensors never report each other; the cars' tap targets and models meet only the cells.
void SetUp();

}  // namespace pl::GameLayers
