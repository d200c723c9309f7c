// The Escape key on Linux: there is no console key state to ask, so the key
// counts as released unless a driver or test scripts it.
#include "platform/Keyboard.h"

namespace plat {

namespace {
int escapeOverride = -1;
}

bool EscapeKeyHeld() { return escapeOverride == 1; }

void SetEscapeOverride(int state) { escapeOverride = state; }

}  // namespace plat
