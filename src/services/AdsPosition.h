/*
 * Gives fixed numbers to three points of a game.
 */
#pragma once

enum class AdsPosition { GameStart = 0, GameMiddle = 1, GameEnd = 2 };
