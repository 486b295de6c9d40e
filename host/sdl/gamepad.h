// Game controllers as a second mouse: the left stick moves the pointer
// (faster the further it leans, still inside a small dead zone), the south
// button is the left mouse button, the east one the right; Start types
// Enter and Back types Escape. Controllers come and go while the game
// runs; the mouse works beside them.
#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

namespace host {

class Gamepads {
public:
    Gamepads();  // opens those already plugged in
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Plugging and buttons; 'key' is called with "Enter" or "Esc". True
    // when the event was a controller's.
    bool handle(const SDL_Event& e, const std::function<void(const char* key)>& key);
    // Buttons held, as the mouse driver's bits (1 left, 2 right).
    int buttons() const { return buttons_; }
    // The pointer's motion over 'seconds', in heights of the picture.
    void motion(double seconds, double& dx, double& dy) const;
    int count() const { return int(pads_.size()); }

    // Full lean moves the pointer this many picture heights a second.
    static constexpr double top_speed = 1.2;
    static constexpr double dead_zone = 0.18;  // of the stick's travel

private:
    void open(int device_index);
    std::vector<SDL_GameController*> pads_;
    int buttons_ = 0;
    bool started_ = false;
};

}  // namespace host
