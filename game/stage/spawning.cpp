// Spawning: the stage's lists and background, the timetable walked against
// the stage clock, and the events that create enemies and item boxes.
#include "game/enemies/enemy.h"
#include "game/objects/item_box.h"
#include "game/stage/background.h"
#include "game/stage/stage.h"

void Stage::ClearLists() {
  enemies.Clear();
  playerShots.Clear();
  enemyShots.Clear();
  items.Clear();
  background.Clear();
  coins.Clear();
}

void Stage::CreateLists() {
  ClearLists();
  // Without a background picture the background draws nothing.
  background.Add(new ScrollingBackground(backgroundImages.Get(0), 1));
}

ScrollingBackground* Stage::Background() {
  for (GameObject* o = background.Head(); o != background.End(); o = o->next) {
    if (o->kind == KindBackground) return static_cast<ScrollingBackground*>(o);
  }
  return nullptr;
}

void Stage::FireDueEvents() {
  if (scriptEnded == 1 || eventCount <= 0 || !events) return;
  // An event fires only on the very frame it names, and the timetable is
  // walked in file order: one listed after a later one never fires. Each
  // event fires at most once per step, so a timetable whose events all sit
  // at frame 0 cannot keep wrapping within one frame. END stops the step
  // from the next frame on; within its own step the walk goes on like after
  // any event, so when END is the last event the clock still returns to 0
  // (and "Scv" sounds again three frames later).
  int fired = 0;
  while (fired < eventCount && nextEvent < eventCount && events[nextEvent].frame == frame) {
    const ScriptEvent& event = events[nextEvent];
    FireEvent(event.type, event.param);
    ++fired;
    ++nextEvent;
    if (nextEvent >= eventCount) {
      nextEvent = 0;
      frame = 0;
    }
  }
}

void Stage::FireEvent(int type, int param) {
  switch (type) {
    case EventEnemy:
    case EventBoss: {
      // A number naming no definition, or a definition whose picture the
      // stage does not have, creates nothing.
      if (param < 1 || param > enemyDefCount || !enemyDefs) return;
      const EnemyDef& def = enemyDefs[param - 1];
      if (def.image < 0 || def.image >= enemyImages.count) return;
      Enemy* enemy = CreateEnemy(def);
      if (enemy != nullptr) enemies.Add(enemy);
      return;
    }
    case EventItem:
      if (param < 0 || param >= ItemBox::ItemCount) return;
      items.Add(new ItemBox(param));
      return;
    case EventEnd:
      scriptEnded = 1;
      return;
    case EventScroll:
      if (ScrollingBackground* scroller = Background()) scroller->speed = param;
      return;
    default:
      return;
  }
}
