#pragma once
namespace engine {
class GameObject;
}
// Plays the tray door's "work" clip once, on track 2.
void PlayTrayDoor(engine::GameObject* door);
