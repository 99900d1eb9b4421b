#pragma once
// Whether a file is there. Files are read and written through platform/core (ReadFile.h, WriteFile.h),
// which this header brings along.
#include <string>

#include "platform/core/ReadFile.h"
#include "platform/core/WriteFile.h"

namespace qb {

bool FileExists(const std::string& path);

}  // namespace qb
