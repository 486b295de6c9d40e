#include "gamepad.h"

#include <algorithm>
#include <cmath>

namespace host {

Gamepads::Gamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    started_ = true;
    // the devices present are announced as added at the first poll too
}

Gamepads::~Gamepads() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* p = SDL_GameControllerOpen(device_index);
    if (!p) return;
    if (std::find(pads_.begin(), pads_.end(), p) != pads_.end()) {
        SDL_GameControllerClose(p);  // already open: SDL counts the opens
        return;
    }
    pads_.push_back(p);
}

bool Gamepads::handle(const SDL_Event& e, const std::function<void(const char*)>& key) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* p = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(pads_.begin(), pads_.end(), p);
        if (it != pads_.end()) {
            SDL_GameControllerClose(p);
            pads_.erase(it);
        }
        buttons_ = 0;  // what a pad that went held is let go
        for (SDL_GameController* q : pads_) {
            buttons_ |= SDL_GameControllerGetButton(q, SDL_CONTROLLER_BUTTON_A) ? 1 : 0;
            buttons_ |= SDL_GameControllerGetButton(q, SDL_CONTROLLER_BUTTON_B) ? 2 : 0;
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        int bit = e.cbutton.button == SDL_CONTROLLER_BUTTON_A ? 1 : e.cbutton.button == SDL_CONTROLLER_BUTTON_B ? 2 : 0;
        if (bit) buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
        if (down && e.cbutton.button == SDL_CONTROLLER_BUTTON_START) key("Enter");
        if (down && e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) key("Esc");
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
    }
}

void Gamepads::motion(double seconds, double& dx, double& dy) const {
    dx = dy = 0;
    for (SDL_GameController* p : pads_) {
        double x = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0;
        double y = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0;
        double lean = std::min(1.0, std::hypot(x, y));
        if (lean <= dead_zone) continue;  // a stick at rest moves nothing
        // past the dead zone from 0, then the square: fine aim when leaning
        // a little, the whole picture in a second or so at full lean
        double t = (lean - dead_zone) / (1 - dead_zone);
        double speed = top_speed * t * t * seconds / lean;
        dx += x * speed;
        dy += y * speed;
    }
}

}  // namespace host
