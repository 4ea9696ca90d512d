#pragma once
// The named physics layers the game tells contacts apart by.

enum class Layer { Coin = 10, Obstacles = 12 };
