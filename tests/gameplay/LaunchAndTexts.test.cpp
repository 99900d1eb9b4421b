#include "tests/gameplay/GameScenario.h"
