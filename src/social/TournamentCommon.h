#pragma once
// What the tournament dialogs, the team chest and the leaderboards share: the season's hours,
// the season countdown, pooled list rows stacked in a scroll content, sprites with a neutral
// stand-in, and coin payments.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ClaimTimerObject;

namespace tournament {

// Whole hours of the running season; 0 (logged once) when the clock is before its start.
long long SeasonHours();
// The season countdown: the play page's tournamentTime, or the season rule's timer of the
// current phase without a play page (gallery, tests).
ClaimTimerObject* SeasonTimer();
// The season start the dialogs saw when they opened: a claim after it moved pays what the
// dialog showed and sets nothing of the new season.
long long SeasonStart();

// A pooled row of template path under container, placed below the rows already there.
engine::GameObject* TakeRow(const std::string& path, engine::GameObject* container);
// Returns every row under container to its pool.
void ReturnRows(engine::GameObject* container);
// Stacks the container's active children from its top, rowHeight apart, and sizes it to hold
// them (so the scroll view scrolls over all of them), scrolled so that row focus (the
// player's) is in view, or back to the top.
void StackRows(engine::GameObject* container, float rowHeight, float gap = 8, int focus = -1);

// Sets a sprite, or the neutral stand-in (logged) when no such sprite exists.
void SetSprite(engine::Image* img, const std::string& path, const std::string& fallback);
void SetText(engine::Text* t, const std::string& s);
void SetShown(engine::GameObject* g, bool on);
std::string Tr(const std::string& key);
std::string Tr(const std::string& key, const std::string& arg);
// A marker or empty name: the row still has to be generated.
bool IsMarker(const std::string& name);
// A table reward read as a payment: a negative value is logged and pays 0.
int Reward(int value, const char* what);
// Adds coins to the profile and tells the home screen (also for 0 when always is set).
void PayCoins(int amount, bool always, const std::string& why);

}  // namespace tournament
