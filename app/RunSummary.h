#pragma once
// The run summary the program prints as one line of JSON on standard output when it ends
// (at the end of --frames, on a quit, after SIGINT or SIGTERM):
//
//   {"frames":N,"scene":"Main","state":"None|Playing|GameOver","score":S,"best":B,
//    "games":G,"coins":C,"lives":L,"continues":K}
//
// frames: frames run; scene: the active scene; state, score, lives, continues: of the run
// controller of that scene (None, 0, 0, 0 in a scene without one); best, games, coins: as
// stored. Also the progress lines of --progress.

#include <string>

namespace app {

struct RunSummary {
    int frames = 0;
    std::string scene;
    std::string state = "None";
    int score = 0;
    int best = 0;
    int games = 0;
    int coins = 0;
    int lives = 0;
    int continues = 0;
};

// The summary of the game as it stands (the engine still running).
RunSummary ReadRunSummary(int frames);
std::string SummaryJson(const RunSummary& summary);
// "t 35 s  score 12  coins 9  lives 2  continues 0  fps 5400"
std::string ProgressLine(const RunSummary& summary, double gameSeconds, double framesPerSecond);

}  // namespace app
