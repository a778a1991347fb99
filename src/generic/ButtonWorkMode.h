#pragma once
// When an editor button made from a ButtonInspector is offered. Editor tooling
// gives the values their meaning; the game only carries them.

enum class ButtonWorkMode : int {
  EditorOnly = 1,
  RuntimeOnly = 2,
  EditorOnlyAndAsk = 3,
  RuntimeOnlyAndAsk = 4,
  Both = 5,
  BothAndAsk = 6,
};
