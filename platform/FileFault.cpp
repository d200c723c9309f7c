// The fault-injection hook shared by both platforms' file layers.
#include "platform/FileSystem.h"

namespace plat {

namespace {
FileFaultHook faultHook = nullptr;
}

void SetFileFaultHook(FileFaultHook hook) { faultHook = hook; }

bool FileStepFails(FileStep step, const std::u16string& path) {
  return faultHook != nullptr && faultHook(step, path);
}

}  // namespace plat
