#pragma once
// Why something the game saves did not reach the disk, in the few kinds a player can act on: the disk is
// full, the data folder cannot be written (read-only, no permission), or anything else. The game tells
// the player once per kind; the log keeps the full error.
#include "platform/core/Result.h"

namespace qb {

enum class SaveProblem { DiskFull, ReadOnly, Other };

// From the errno an Error carries (Error::systemError); an error without one is Other.
SaveProblem SaveProblemOf(const Error& error);

}  // namespace qb
