// The running executable's full name.
#pragma once

#include <string>

namespace plat {

std::u16string ExecutableFullName();

}  // namespace plat
