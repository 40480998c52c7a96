#pragma once

namespace engine {

// The keys the app reacts to; text itself arrives as typed text.
enum class Key { Backspace, Delete, Left, Right, Home, End, Return, Back };

} // namespace engine
