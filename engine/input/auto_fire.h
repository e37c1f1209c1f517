// Auto-fire: a control held down counts as pressed on the poll it goes down
// and then on every period-th poll while it stays down.
#pragma once

class AutoFire {
 public:
  // One poll: whether the control is down and whether it went down at this
  // poll; answers whether it counts as pressed.
  bool Press(bool held, bool pressed, int period) {
    if (!held) {
      polls = 0;
      return false;
    }
    if (pressed || polls == 0) {
      polls = 1;
      return true;
    }
    return period > 0 && polls++ % period == 0;
  }

 private:
  int polls = 0;  // polls since the control went down, counting that one as 1
};
