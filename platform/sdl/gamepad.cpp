// Gamepads on SDL's game controller API: the first two controllers attached
// take the two slots; a slot is freed when its pad is taken away. Button
// presses are noted from the events as well as read from the state, so that
// a press shorter than a frame still counts, and presses while input is
// dropped stay unseen until the button is released.
#include "platform/gamepad.h"

#include "platform/shared/input_backend.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {
namespace {

struct Slot {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  std::uint32_t tapped = 0;  // went down since the last read
  std::uint32_t hidden = 0;  // pressed while input was dropped; unseen until released
};

Slot slots[PadSlots];
bool opened = false;

std::uint32_t ButtonBit(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButtonA;
    case SDL_CONTROLLER_BUTTON_B: return PadButtonB;
    case SDL_CONTROLLER_BUTTON_X: return PadButtonX;
    case SDL_CONTROLLER_BUTTON_Y: return PadButtonY;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButtonBack;
    case SDL_CONTROLLER_BUTTON_START: return PadButtonStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButtonUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButtonDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButtonLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButtonRight;
    default: return 0;
  }
}

Slot* SlotOf(SDL_JoystickID id) {
  for (Slot& slot : slots)
    if (slot.controller != nullptr && slot.id == id) return &slot;
  return nullptr;
}

void Attach(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (SlotOf(id) != nullptr) return;
  for (Slot& slot : slots) {
    if (slot.controller != nullptr) continue;
    slot.controller = SDL_GameControllerOpen(deviceIndex);
    if (slot.controller == nullptr) return;
    slot.id = id;
    slot.tapped = slot.hidden = 0;
    return;
  }
}

void Detach(SDL_JoystickID id) {
  if (Slot* slot = SlotOf(id)) {
    SDL_GameControllerClose(slot->controller);
    *slot = Slot{};
  }
}

}  // namespace

namespace sdl {

void NotePadEvent(const SDL_Event& event) {
  if (!opened) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Attach(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Detach(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Slot* slot = SlotOf(event.cbutton.which)) {
        const std::uint32_t bit = ButtonBit(event.cbutton.button);
        if (event.type == SDL_CONTROLLERBUTTONUP) {
          slot->hidden &= ~bit;
        } else if (DroppingInput()) {
          slot->hidden |= bit;
        } else {
          slot->tapped |= bit;
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace sdl

bool OpenPads() {
  if (opened) return true;
  sdl::WaitForMixerOpeningsSdlWork();  // the game controllers add to SDL's hints
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  opened = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Attach(i);
  return true;
}

void ReadPads(PadState pads[PadSlots]) {
  for (int i = 0; i < PadSlots; ++i) {
    pads[i] = PadState{};
    Slot& slot = slots[i];
    if (slot.controller == nullptr) continue;
    pads[i].connected = true;
    std::uint32_t down = slot.tapped;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
      if (SDL_GameControllerGetButton(slot.controller, static_cast<SDL_GameControllerButton>(button)))
        down |= ButtonBit(button);
    pads[i].buttons = down & ~slot.hidden;
    slot.tapped = 0;
    pads[i].stickX = SDL_GameControllerGetAxis(slot.controller, SDL_CONTROLLER_AXIS_LEFTX);
    pads[i].stickY = SDL_GameControllerGetAxis(slot.controller, SDL_CONTROLLER_AXIS_LEFTY);
  }
}

}  // namespace platform
