#pragma once
// GameManager: the two game statistics kept on the device (the best score and the
// number of games played), and the announcement of a new best score. It is a singleton
// that lives from the first scene on; it sets the target frame rate when it starts.
//
// Nothing is cached: both statistics are read from and written to the stored settings
// on every access.

#include <string>

#include "base/Singleton.h"
#include "platform/core/Event.h"

class LoadingPanel;

namespace MyGame {

class GameManager : public Singleton<GameManager> {
public:
    // Raised with the new best score whenever BEST_SCORE rises.
    static inline engine::Event<int> TopScoreChanged;

    // The stored best score, 0 on a fresh device.
    static int BEST_SCORE();
    // Stores `value` and raises TopScoreChanged only when it beats the stored best: the
    // best score never goes down, and an equal score changes nothing.
    static void SetBEST_SCORE(int value);

    // The number of games played, 0 on a fresh device.
    static int TOTAL_GAME_COUNT();
    static void SetTOTAL_GAME_COUNT(int value);

    static constexpr int TARGET_FRAME_RATE = 60;

    // Switches to `sceneName`. With showLoading and a shared loading panel, the loading
    // screen (at `loadingScreenSpeed`) animates in first; the switch happens when it has, and
    // the screen then animates out over the new scene. Otherwise the switch is requested at
    // once (it happens at the end of the frame). Asked for while the loading screen is still
    // animating in, the switch waiting behind it goes to this scene instead; while it is
    // animating out, this switch is requested at once.
    static void LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);

    // Where LoadScene finds the loading screen: the shared UI (above the run) sets it when
    // it registers; null, or no panel there, switches without a screen.
    static inline LoadingPanel* (*LoadingScreen)() = nullptr;

protected:
    void OnInit() override;
};

}  // namespace MyGame
