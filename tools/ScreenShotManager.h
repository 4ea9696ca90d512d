#pragma once
// ScreenShotManager: press C to save the whole screen as a PNG file named after the local
// date and time, "Screenshot_20240303_90507.png" for 9:05:07 on 3 March 2024, in the
// folder above the persistent data folder (next to the game's own data, not inside it).
//
// One per application: the first instance is kept across scene loads and later ones
// remove themselves. The capture is requested at the end of the frame in which C went
// down, so it holds everything that frame drew. Two captures within the same second
// write the same file.

#include "base/Singleton.h"
#include "platform/time/Routine.h"

class ScreenShotManager : public MyGame::Singleton<ScreenShotManager> {
protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::Routine Capture();
};
