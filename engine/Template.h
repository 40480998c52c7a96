#pragma once

#include "engine/Node.h"

#include <functional>

namespace engine {

// A reusable subtree (a card, a row, a pop-up): a builder that fills the
// root it is given, like a scene builder.
using Template = std::function<void(Node& root)>;

// Builds the template into a new node, adds it as the last child of
// `parent`, and only then runs Awake/OnEnable on it, so hooks see every value
// the template set. A template that throws leaves `parent` untouched.
Node& Instantiate(const Template& tmpl, Node& parent);

} // namespace engine
