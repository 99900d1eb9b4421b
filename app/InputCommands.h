#pragma once
// Console commands for the keyboard, the gamepad and the window's focus, as a player would use them:
//   key NAME        a key or gamepad button goes down in the next frame (names in Input.h)
//   focus on|off    the window gains or loses the focus
namespace qb {

class Console;
class Engine;

void AddInputCommands(Console& console, Engine& engine);

}  // namespace qb
