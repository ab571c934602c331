#pragma once

// How long a test waits for something it is sure to see: a window becoming
// active, a timer's refresh, a child process ending or printing a line, a
// print job finishing. A wait ends as soon as its event comes, so the
// deadline costs nothing when the build is sound; it is generous because a
// sanitized build on a machine busy with other work can be many times slower
// than on a quiet one, and a slow machine must only make the tests slower.
namespace waits {

constexpr int kLongMs = 240000;

} // namespace waits
