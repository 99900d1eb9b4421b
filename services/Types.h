#pragma once
// The service component types in the one registry: Launch, Loading and Share.
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterServiceTypes();

}  // namespace qb
