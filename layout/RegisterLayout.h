#pragma once
// The layout component types as scene data, buttons, delayed calls and the console see them.

namespace qb {

void RegisterLayoutTypes();

}  // namespace qb
