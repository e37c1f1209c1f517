// The timetable against the stage clock, the events, the background scroll
// and the order of the update and collision passes over the stage's lists.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/sprite.h"
#include "game/objects/item_box.h"
#include "game/stage/background.h"
#include "game/stage/stage.h"

namespace {

struct E {
  int frame, type, param;
};

// A stage with the given timetable and no game.
void SetEvents(Stage& stage, std::initializer_list<E> list) {
  stage.events.reset(new ScriptEvent[list.size()]);
  int i = 0;
  for (const E& e : list) stage.events[i++] = ScriptEvent{e.frame, e.type, e.param};
  stage.eventCount = static_cast<int>(list.size());
  stage.nextEvent = 0;
}

// Runs the event step over frames, as the stage frame advances its clock.
void StepFrames(Stage& stage, int frames) {
  for (int i = 0; i < frames; ++i) {
    stage.FireDueEvents();
    ++stage.frame;
  }
}

std::vector<int> ItemNumbers(Stage& stage) {
  std::vector<int> numbers;
  for (GameObject* o = stage.items.Head(); o != stage.items.End(); o = o->next) {
    numbers.push_back(static_cast<ItemBox*>(o)->itemNumber);
  }
  return numbers;
}

TEST(EventStep, AnEventAtTheFirstFrameFiresInTheFirstStep) {
  Stage stage;
  stage.CreateLists();
  ASSERT_NE(stage.Background(), nullptr);
  EXPECT_EQ(stage.Background()->speed, 1);
  EXPECT_EQ(stage.frame, -300);
  SetEvents(stage, {{-300, EventScroll, 5}});
  stage.FireDueEvents();
  EXPECT_EQ(stage.Background()->speed, 5);
}

TEST(EventStep, EventsOfOneFrameFireInFileOrder) {
  Stage stage;
  stage.CreateLists();
  stage.frame = 40;
  SetEvents(stage, {{40, EventItem, 1}, {40, EventItem, 4}, {40, EventScroll, 2},
                    {40, EventScroll, 3}, {41, EventItem, 0}});
  stage.FireDueEvents();
  // The later box was added later and so is at the head.
  EXPECT_EQ(ItemNumbers(stage), (std::vector<int>{4, 1}));
  EXPECT_EQ(stage.Background()->speed, 3);
  EXPECT_EQ(stage.nextEvent, 4);
}

TEST(EventStep, TheLastEventWrapsTheClockToZeroAtOnce) {
  Stage stage;
  stage.CreateLists();
  SetEvents(stage, {{0, EventScroll, 7}, {10, EventItem, 2}});
  stage.frame = 10;
  stage.nextEvent = 1;
  stage.FireDueEvents();
  // The box, the wrap, then the first event compared with frame 0 at once.
  EXPECT_EQ(ItemNumbers(stage), std::vector<int>{2});
  EXPECT_EQ(stage.frame, 0);
  EXPECT_EQ(stage.nextEvent, 1);
  EXPECT_EQ(stage.Background()->speed, 7);
  // And the timetable goes round again.
  StepFrames(stage, 12);
  EXPECT_EQ(ItemNumbers(stage), (std::vector<int>{2, 2}));
  EXPECT_EQ(stage.frame, 2);
}

TEST(EventStep, AnEventListedOutOfOrderStallsTheTimetable) {
  Stage stage;
  stage.CreateLists();
  SetEvents(stage, {{10, EventScroll, 1}, {5, EventScroll, 2}, {20, EventScroll, 3}});
  StepFrames(stage, 600);
  EXPECT_EQ(stage.Background()->speed, 1);
  EXPECT_EQ(stage.nextEvent, 1);
  EXPECT_EQ(stage.frame, 300);
}

TEST(EventStep, EndStopsTheTimetableFromTheNextFrameOn) {
  Stage stage;
  stage.CreateLists();
  // END's own step goes on with the events of its frame; nothing fires after.
  SetEvents(stage, {{0, EventItem, 0}, {0, EventEnd, 0}, {0, EventItem, 5}, {3, EventScroll, 9}});
  StepFrames(stage, 310);
  EXPECT_EQ(stage.scriptEnded, 1);
  EXPECT_EQ(ItemNumbers(stage), (std::vector<int>{5, 0}));
  EXPECT_EQ(stage.Background()->speed, 1);
  EXPECT_EQ(stage.nextEvent, 3);
}

TEST(EventStep, EndAsTheLastEventStillWrapsTheClock) {
  Stage stage;
  stage.CreateLists();
  stage.frame = 40;
  SetEvents(stage, {{-300, EventScroll, 2}, {40, EventEnd, 0}});
  stage.nextEvent = 1;  // the lead-in's event has fired
  StepFrames(stage, 1);
  EXPECT_EQ(stage.scriptEnded, 1);
  EXPECT_EQ(stage.nextEvent, 0);
  EXPECT_EQ(stage.frame, 1);  // back to 0 in the step, then one frame on
  StepFrames(stage, 400);
  EXPECT_EQ(stage.Background()->speed, 1);  // the first event never fires again
}

TEST(EventStep, ATimetableAllAtFrameZeroFiresEachEventOnce) {
  Stage stage;
  stage.CreateLists();
  stage.frame = 0;
  SetEvents(stage, {{0, EventItem, 1}, {0, EventItem, 2}});
  StepFrames(stage, 1);  // must not keep wrapping within the step
  EXPECT_EQ(ItemNumbers(stage), (std::vector<int>{2, 1}));
  EXPECT_EQ(stage.frame, 1);
  StepFrames(stage, 5);
  EXPECT_EQ(stage.items.count, 2);
}

TEST(EventStep, NumbersNamingNothingCreateNothing) {
  Stage stage;
  stage.CreateLists();
  stage.enemyDefs.reset(new EnemyDef[1]);
  stage.enemyDefCount = 1;
  stage.enemyDefs[0].kind = MovementNormal;
  stage.enemyDefs[0].image = 5;  // no such picture
  stage.frame = 0;
  SetEvents(stage, {{0, EventEnemy, 0}, {0, EventEnemy, 2}, {0, EventEnemy, -7}, {0, EventEnemy, 1},
                    {0, EventItem, -1}, {0, EventItem, 6}, {0, 9, 1}, {0, -1, 1}});
  stage.FireDueEvents();
  EXPECT_EQ(stage.enemies.count, 0);
  EXPECT_EQ(stage.items.count, 0);
  EXPECT_EQ(stage.scriptEnded, 0);
  EXPECT_EQ(stage.Background()->speed, 1);
  // No events at all: nothing happens.
  Stage empty;
  empty.CreateLists();
  empty.FireDueEvents();
  EXPECT_EQ(empty.frame, -300);
}

TEST(Background, WrapsWhileScrollingDownAndDriftsWhenScrollingUp) {
  Sprite picture;
  picture.width = 500;
  picture.height = 600;
  ScrollingBackground down(&picture, 1);
  EXPECT_EQ(down.kind, KindBackground);
  EXPECT_EQ(down.x, 0.0);
  EXPECT_EQ(down.y, -120.0);  // bottom edge on the bottom of the screen
  for (int i = 0; i < 120; ++i) EXPECT_EQ(down.Update(), 1);
  EXPECT_EQ(down.y, 0.0);  // 0 is kept
  down.Update();
  EXPECT_EQ(down.y, -599.0);
  down.speed = 7;
  for (int i = 0; i < 1000; ++i) {
    down.Update();
    ASSERT_GT(down.y, -600.0);
    ASSERT_LE(down.y, 0.0);
  }
  ScrollingBackground up(&picture, -2);
  for (int i = 0; i < 400; ++i) up.Update();
  EXPECT_EQ(up.y, -920.0);  // no wrap upwards
  ScrollingBackground stopped(&picture, 0);
  stopped.Update();
  EXPECT_EQ(stopped.y, -120.0);

  // A stage without a background picture gets one that draws nothing.
  ScrollingBackground none(nullptr, 1);
  EXPECT_EQ(none.Update(), 1);
  none.Draw();
}

std::vector<std::string> journal;

class Probe : public GameObject {
 public:
  Probe(std::string n, int keep = 1) : name(std::move(n)), answer(keep) {}
  ~Probe() override { journal.push_back("delete " + name); }
  int Update() override {
    journal.push_back("update " + name);
    return answer;
  }
  int CheckCollisions() override {
    journal.push_back("collide " + name);
    return answer;
  }
  std::string name;
  int answer;
};

TEST(StagePasses, ListsAreWalkedInTheirOrder) {
  Stage stage;
  stage.CreateLists();
  stage.background.Add(new Probe("background"));
  stage.items.Add(new Probe("item"));
  stage.coins.Add(new Probe("coin", 0));
  stage.enemyShots.Add(new Probe("enemy shot"));
  stage.playerShots.Add(new Probe("player shot"));
  stage.enemies.Add(new Probe("enemy"));
  journal.clear();
  stage.UpdatePass();
  stage.CollisionPass();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "update background", "update item", "update coin", "delete coin",
                         "update enemy shot", "update player shot", "update enemy",
                         // Shots are not walked for collisions.
                         "collide item", "collide enemy"}));
  journal.clear();
  stage.End();  // no game: no pauses, only the lists emptied, enemies first
  EXPECT_EQ(journal, (std::vector<std::string>{"delete enemy", "delete player shot",
                                               "delete enemy shot", "delete item",
                                               "delete background"}));
}

}  // namespace
