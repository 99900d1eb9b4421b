#pragma once
// The reward component types (wheel, pointer, collection progress) in the one registry.

namespace qb {

void RegisterRewardsTypes();

}  // namespace qb
