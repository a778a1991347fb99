#pragma once
// Asks editor tooling for a button that invokes a method: its caption, when it is
// offered and the arguments of the call. Pure data; nothing in the game reads it.
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "generic/ButtonWorkMode.h"

class ButtonInspector {
 public:
  std::string buttonName;                  // "" when not given
  ButtonWorkMode mode = ButtonWorkMode::Both;
  std::vector<std::any> args;              // trailing call arguments; empty when not given

  ButtonInspector() = default;
  ButtonInspector(std::string buttonName, ButtonWorkMode mode, std::vector<std::any> args)
      : buttonName(std::move(buttonName)), mode(mode), args(std::move(args)) {}
  explicit ButtonInspector(std::string buttonName) : buttonName(std::move(buttonName)) {}
  explicit ButtonInspector(ButtonWorkMode mode) : mode(mode) {}
  explicit ButtonInspector(std::vector<std::any> args) : args(std::move(args)) {}
  ButtonInspector(std::string buttonName, ButtonWorkMode mode) : buttonName(std::move(buttonName)), mode(mode) {}
  ButtonInspector(ButtonWorkMode mode, std::vector<std::any> args) : mode(mode), args(std::move(args)) {}
  ButtonInspector(std::string buttonName, std::vector<std::any> args)
      : buttonName(std::move(buttonName)), args(std::move(args)) {}
};
