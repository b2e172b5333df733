// The developer switch: on for developers and testers (--dev on the command line, "?dev" in
// the page address on the web), off for players. Scenes show their developer aids (the
// settings panel's button, the frame counter) only while it is on.
#pragma once

namespace pl::DevSwitch {

// On the web the first call reads the page address; elsewhere it is off until Set.
bool On();
void Set(bool on);

}  // namespace pl::DevSwitch
