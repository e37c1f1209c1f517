// The intrusive list in which a stage keeps its live objects: a circle
// threaded through the objects' own prev/next and closed by an embedded
// sentinel. The newest object is at the head; every walk goes from the head
// to the end and reads the next object before calling the current one, so
// the call may delete the object it is called on.
#pragma once
#include <cstdint>

#include "game/objects/game_object.h"

class ObjectList {
 public:
  ObjectList();
  ~ObjectList();
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  // Links the object in at the head; the list owns it from now on.
  void Add(GameObject* object);
  // Unlinks the object and deletes it. Ignored on an empty list; the object
  // must be in this list.
  void Remove(GameObject* object);
  // Removes (and deletes) every object, head to end.
  void Clear();

  void DrawAll();
  void DrawShadowAll();
  // Each object whose CheckCollisions answers 0 is removed at once.
  void CollideAll();
  // Each object whose Update answers 0 is removed at once.
  void UpdateAll();

  // For scans by other objects: for (o = Head(); o != End(); o = o->next).
  GameObject* Head() { return sentinel.next; }
  GameObject* End() { return &sentinel; }
  bool Empty() const { return count == 0; }

  std::int32_t count = 0;
  GameObject sentinel;

 private:
  void Walk(int (*operation)(GameObject*), bool removing);
};
