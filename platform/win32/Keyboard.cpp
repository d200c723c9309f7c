// The Escape key's state from the asynchronous key state.
#include "platform/Keyboard.h"

#include <windows.h>

namespace plat {

namespace {
int escapeOverride = -1;  // -1: ask the system
}

bool EscapeKeyHeld() {
  if (escapeOverride >= 0) return escapeOverride == 1;
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

void SetEscapeOverride(int state) { escapeOverride = state < 0 ? -1 : (state != 0 ? 1 : 0); }

}  // namespace plat
