#pragma once

#include <windows.h>

namespace qordale {

// Lets the window handle its waiting events (repaints, scrolling) during a long walk over
// the rows, so it stays responsive; the window's own gate keeps a click from starting
// another action meanwhile. Pumping after every row would cost more than the walk itself on
// a million rows, so Due() says when a few milliseconds have passed.
class EventPump {
  public:
    explicit EventPump(HWND window);
    bool Due();
    // False when the window was closed meanwhile: the walk must stop.
    bool Pump();

  private:
    HWND window_;
    LONGLONG interval_;
    LONGLONG last_;
    unsigned calls_ = 0;
};

}  // namespace qordale
