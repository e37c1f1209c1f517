// The intrusive object list and its one walk.
#include "game/objects/object_list.h"

// Keeps objects in a circle closed by the sentinel, so linking at either end needs no special
// case. Clear, the destructor and the removing walks all delete through Remove, so objects must
// come from new.
ObjectList::ObjectList() {
  sentinel.prev = &sentinel;
  sentinel.next = &sentinel;
}

ObjectList::~ObjectList() { Clear(); }

void ObjectList::Add(GameObject* object) {
  if (object == nullptr) return;
  object->prev = &sentinel;
  object->next = sentinel.next;
  // Must run before the head is replaced; on an empty list this sets the sentinel's own prev.
  sentinel.next->prev = object;
  sentinel.next = object;
  ++count;
}

void ObjectList::Remove(GameObject* object) {
  if (count == 0 || object == nullptr || object == &sentinel) return;
  --count;
  object->prev->next = object->next;
  object->next->prev = object->prev;
  delete object;
}

void ObjectList::Clear() {
  while (sentinel.next != &sentinel) Remove(sentinel.next);
  count = 0;
}

void ObjectList::Walk(int (*operation)(GameObject*), bool removing) {
  GameObject* current = sentinel.next;
  while (current != &sentinel) {
    // Read before the call: the call may delete the current object.
    GameObject* following = current->next;
    // Objects added during the call go in at the head, behind the walk, and wait for the next one.
    // The call must not delete following.
    if (operation(current) == 0 && removing) Remove(current);
    current = following;
  }
}

void ObjectList::DrawAll() {
  Walk([](GameObject* o) { o->Draw(); return 1; }, false);
}

void ObjectList::DrawShadowAll() {
  Walk([](GameObject* o) { o->DrawShadow(); return 1; }, false);
}

void ObjectList::CollideAll() {
  Walk([](GameObject* o) { return o->CheckCollisions(); }, true);
}

void ObjectList::UpdateAll() {
  Walk([](GameObject* o) { return o->Update(); }, true);
}
