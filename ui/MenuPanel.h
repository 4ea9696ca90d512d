#pragma once
// Game::MenuPanel: the start screen: the best score, and the play, skin-shop and quit
// buttons. Each time the main scene starts, the menu also checks in the background
// whether the store has a newer version than the one installed, and if so shows the
// shared update prompt (which may then appear over a run that began meanwhile).
//
// The check logs, in this order: that it started; the failure, when the client is not
// available or the fetch failed, else a marker that the value was read;
// "playStore_version_code --------------->" followed by the store version; then either
// "version is null" (no store version) or the two versions compared, with a second line
// of both numbers when the store's is newer. Versions compare part by part as whole
// numbers (1.10 is newer than 1.9, see VersionNumber.h); a version text that is not whole
// numbers joined by dots ("v1.2") ends the check with an error in the log.

#include <string>

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

namespace Game {

class MenuPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<MenuPanel>& f) {
        ShowHidable::DescribeFields(f);
        f.Add("_bestScoreTxt", &MenuPanel::_bestScoreTxt);
        f.Add("_bestScorePrefix", &MenuPanel::_bestScorePrefix);
    }
    static void DescribeMethods(engine::MethodList<MenuPanel>& m) {
        m.Add("OnClickPlay", &MenuPanel::OnClickPlay);
        m.Add("OnClickSkin", &MenuPanel::OnClickSkin);
        m.Add("OnClickExit", &MenuPanel::OnClickExit);
        m.Add("Exit", &MenuPanel::Exit);
    }

    // Hides the menu (and the settings, when they are up) and starts a run; a tap while
    // the menu is already hiding does nothing.
    void OnClickPlay();
    // Hides the settings when they are up and opens the skin shop (unless it is up).
    void OnClickSkin();
    void OnClickExit();

    // The store version read by this scene's check; empty until a fetch succeeded.
    std::string playStore_version_code;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    // The check runs on an object of its own, so that hiding the menu when a run starts
    // does not stop it; it ends with the scene. Both routines stop once the menu is gone.
    static engine::Routine CheckVersion(engine::Ref<MenuPanel> menu);
    static engine::Routine FetchRemoteConfig(engine::Ref<MenuPanel> menu);
    static void CompareVersions(const std::string& installed, const std::string& store);

    engine::Ref<engine::Text> _bestScoreTxt;
    std::string _bestScorePrefix;
};

}  // namespace Game
