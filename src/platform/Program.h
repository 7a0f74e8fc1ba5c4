#pragma once

// The end of the program's life.
namespace Program {
// Ends the program at once: no further handler of the program runs, every window that is still
// open goes without running any code of its own, and the event loop returns.
void End();

// While one exists, End is recorded instead of carried out.
class EndRecorder {
public:
  EndRecorder();
  ~EndRecorder();
  EndRecorder(const EndRecorder &) = delete;
  EndRecorder &operator=(const EndRecorder &) = delete;

  int ends = 0;
};
} // namespace Program
