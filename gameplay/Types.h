#pragma once
// The run's component types in the one registry: GameManager with its gameplay fields and
// operations, Player, AI, Generator, GeneratePanel, Score and the run's smaller helpers.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterGameplayTypes();

}  // namespace qb
