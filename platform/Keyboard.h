// The Escape key's state at the moment of the call.
#pragma once

namespace plat {

bool EscapeKeyHeld();
// Scripted key state for drivers and tests: -1 asks the platform, 0 released,
// 1 held.
void SetEscapeOverride(int state);

}  // namespace plat
