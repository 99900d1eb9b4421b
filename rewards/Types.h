#pragma once
// The reward component types in the one registry: the wheel, its pointer and the collection progress.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterRewardsTypes();

}  // namespace qb
