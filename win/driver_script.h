// The driver's script: what the message loops of a test will see.
//
// In tests nothing blocks: a loop (GetMessage, WaitMessage, a dialog's or a
// message box's modal loop) with nothing to retrieve runs the next scripted
// action instead of waiting. The actions run in order, one per idle moment;
// a loop that waits with no action left throws session::LoopStalled, after
// telling the stall reporter, so that a test fails instead of hanging.
#pragma once
#include <functional>
#include <string>

#include "win/types.h"
#include "win/wait.h"

namespace win::driver {

using LoopStalled = session::LoopStalled;
using Action = std::function<void()>;

// Appends an action to the script.
void Then(Action action);
// Appends: click the control with this id in the foreground window (a
// dialog or a message box); the action throws LoopStalled when the window
// has no such control.
void ThenClick(int controlId);
// Appends: press and release a key with the MOD_ modifiers.
void ThenPress(UINT vk, UINT modifiers = 0);
// Appends: move the virtual clock forward (timers fall due).
void ThenAdvanceClock(DWORD ms);
// The number of actions not yet run; drops them all.
size_t ScriptLeft();
void ClearScript();

// Replaces the script while set: runs at every idle moment instead (it must
// make something happen, or throw). An empty hook puts the script back.
void SetIdleHook(std::function<void()> hook);
// Told, with a description, before LoopStalled is thrown (the test fixture
// reports a failure through it).
void OnStall(std::function<void(const std::string&)> report);

// Runs the loop of the calling thread until nothing is left to retrieve:
// delivers events, translates and dispatches every message. Never waits.
void ProcessMessages();

}  // namespace win::driver
